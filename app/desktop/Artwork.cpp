#include "app/desktop/Artwork.h"

#include "app/desktop/Skin.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

const QColor g_keyColour(255, 0, 255);

namespace {

enum EArtKind {
    eBackground,  // rounded window with a title band
    eButton,      // normal, disabled, hovered
    eCloseButton, // the same three states with a cross
    ePageButton,  // normal, pressed, hovered; the button draws its own text
    eProgressFrame,
    eProgressFill,
    eProgressHead,
    eProgressBody,
    eProgressEnd,
};

struct SArt
{
    int m_resource;
    EArtKind m_kind;
    int m_width; // of one state for strips
    int m_height;
    const char *m_label;
};

const SArt s_art[] = {
    {137, eProgressFrame, 300, 14, ""},
    {138, eProgressFill, 300, 14, ""},
    {180, eBackground, 400, 300, ""},
    {181, eBackground, 400, 210, ""},
    {189, eButton, 90, 26, "Settings"},
    {191, eButton, 90, 26, "Browse"},
    {192, eButton, 90, 26, "Remove All"},
    {193, eButton, 90, 26, "Remove"},
    {195, eButton, 90, 26, "Add File(s)"},
    {200, eButton, 90, 26, "Convert"},
    {203, eCloseButton, 20, 20, ""},
    {205, eButton, 80, 26, "OK"},
    {206, eButton, 80, 26, "Cancel"},
    {207, eButton, 96, 26, "Open File"},
    {208, eButton, 80, 26, "Close"},
    {209, eButton, 96, 26, "Open Folder"},
    {210, eButton, 80, 26, "Default"},
    {217, eButton, 90, 26, "Stop"},
    {218, eBackground, 480, 400, ""},
    {219, eBackground, 420, 390, ""},
    {220, ePageButton, 100, 28, ""},
    {221, ePageButton, 100, 28, ""},
    {223, eBackground, 380, 170, ""},
    {224, eButton, 80, 26, "Yes"},
    {225, eButton, 80, 26, "No"},
    {230, eProgressEnd, 6, 10, ""},
    {231, eProgressBody, 8, 10, ""},
    {232, eProgressHead, 4, 10, ""},
};

const QColor s_accent(38, 110, 190);
const QColor s_accentDark(24, 78, 140);
const QColor s_face(246, 248, 251);
const QColor s_frame(150, 164, 182);
const QColor s_text(60, 60, 60);

const SArt *Find(int resource)
{
    for (const SArt &art : s_art) {
        if (art.m_resource == resource)
            return &art;
    }
    return nullptr;
}

bool IsStrip(EArtKind kind)
{
    return kind == eButton || kind == eCloseButton || kind == ePageButton;
}

// Outside the rounded outline stays key-coloured. The outline is the cut of the picture at
// one device pixel per logical pixel, so that finer renderings fill exactly the window's mask
// and no pink fringe survives the cut.
void DrawBackground(QPainter &painter, QSize size, const QRegion &shape)
{
    const QRectF whole(0, 0, size.width(), size.height());
    painter.fillRect(whole, g_keyColour);
    painter.save();
    painter.setClipRegion(shape);
    painter.fillRect(whole, s_frame);
    painter.restore();
    QPainterPath inner;
    inner.addRoundedRect(whole.adjusted(1, 1, -1, -1), 7, 7);
    painter.fillPath(inner, s_face);
    QLinearGradient band(0, 0, 0, 26);
    band.setColorAt(0, QColor(222, 233, 246));
    band.setColorAt(1, QColor(200, 216, 236));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.save();
    painter.setClipPath(inner);
    painter.fillRect(QRectF(0, 0, size.width(), 26), band);
    painter.fillRect(QRectF(0, 26, size.width(), 1), s_frame);
    painter.restore();
}

void DrawLabel(QPainter &painter, const QRectF &box, const char *label, const QColor &colour)
{
    QFont font("Tahoma");
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, QString::fromUtf8(label));
}

void DrawButtonFace(QPainter &painter, const QRectF &box, const QColor &top, const QColor &bottom,
                    const QColor &border)
{
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void DrawButtonState(QPainter &painter, const QRectF &box, int state, const SArt &art)
{
    if (state == 1) {
        DrawButtonFace(painter, box, QColor(236, 238, 241), QColor(222, 225, 229), QColor(190, 195, 202));
        DrawLabel(painter, box, art.m_label, QColor(160, 164, 170));
        return;
    }
    const bool hot = state == 2;
    DrawButtonFace(painter, box, hot ? QColor(84, 154, 228) : QColor(66, 134, 210),
                   hot ? s_accent : s_accentDark, s_accentDark);
    DrawLabel(painter, box, art.m_label, Qt::white);
}

void DrawCloseState(QPainter &painter, const QRectF &box, int state)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (state == 2) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(214, 64, 58));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
    }
    const QColor cross = state == 2 ? Qt::white : state == 1 ? QColor(170, 170, 170) : s_text;
    painter.setPen(QPen(cross, 2, Qt::SolidLine, Qt::RoundCap));
    const QRectF glyph = box.adjusted(6, 6, -6, -6);
    painter.drawLine(glyph.topLeft(), glyph.bottomRight());
    painter.drawLine(glyph.topRight(), glyph.bottomLeft());
}

// The page buttons: normal, pressed, hovered; 220 is the page shown, 221 the others.
void DrawPageState(QPainter &painter, const QRectF &box, int state, bool shown)
{
    const QColor top = shown || state == 1 ? Qt::white : state == 2 ? QColor(236, 243, 252) : QColor(226, 232, 240);
    DrawButtonFace(painter, box, top, shown ? Qt::white : QColor(214, 222, 232), s_frame);
    if (shown || state == 1)
        painter.fillRect(QRectF(box.left() + 4, box.bottom() - 3, box.width() - 8, 3), s_accent);
}

void DrawStrip(QPainter &painter, const SArt &art)
{
    for (int state = 0; state < 3; ++state) {
        const QRectF box(state * art.m_width, 0, art.m_width, art.m_height);
        painter.fillRect(box, Qt::transparent);
        if (art.m_kind == eButton)
            DrawButtonState(painter, box, state, art);
        else if (art.m_kind == eCloseButton)
            DrawCloseState(painter, box, state);
        else
            DrawPageState(painter, box, state, art.m_resource == 220);
    }
}

void DrawProgressPiece(QPainter &painter, const SArt &art)
{
    const QRectF box(0, 0, art.m_width, art.m_height);
    QLinearGradient fill(0, 0, 0, art.m_height);
    fill.setColorAt(0, QColor(120, 190, 250));
    fill.setColorAt(1, s_accent);
    switch (art.m_kind) {
    case eProgressFrame:
        painter.fillRect(box, g_keyColour);
        painter.setPen(s_frame);
        painter.setBrush(QColor(236, 240, 245));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        break;
    case eProgressFill:
        painter.fillRect(box, fill);
        break;
    case eProgressHead:
    case eProgressBody:
        painter.fillRect(box, fill);
        break;
    default: // the end cap: white around a rounded tip
        painter.fillRect(box, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 3, 3);
        break;
    }
}

QRegion OutlineShape(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(g_keyColour);
    QPainter painter(&image);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, size.width(), size.height()), 8, 8);
    painter.fillPath(outline, s_frame);
    painter.end();
    return KeyRegion(image);
}

} // namespace

QSize CArtwork::LogicalSize(int resource)
{
    const SArt *art = Find(resource);
    if (!art)
        return QSize();
    return QSize(IsStrip(art->m_kind) ? 3 * art->m_width : art->m_width, art->m_height);
}

QImage CArtwork::Image(int resource, qreal ratio)
{
    const SArt *art = Find(resource);
    if (!art)
        return QImage();
    const QSize logical = LogicalSize(resource);
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (art->m_kind == eBackground)
        DrawBackground(painter, logical, OutlineShape(logical));
    else if (IsStrip(art->m_kind))
        DrawStrip(painter, *art);
    else
        DrawProgressPiece(painter, *art);
    return image;
}
