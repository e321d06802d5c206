#include "app/desktop/Artwork.h"

#include "app/desktop/Skin.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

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
    eMainBackground, // a background with the strip that holds the tab buttons
    ePanel,          // the tab pages: plain face in a frame, no key colour
    eTabShown,       // tab button of the page shown: normal, disabled, hovered
    eTabHidden,      // tab button of a hidden page
    eHelpButton,     // the title band's buttons: normal, disabled, hovered
    eAboutButton,
    eWebButton,
    eMinimizeButton,
    eTitleCloseButton,
    eLogo,      // the product's mark beside the main window's title
    eAboutCard, // the about box: its shape is its alpha
    eIcon,      // the application icon, with alpha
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
    {128, eIcon, 64, 64, ""},
    {137, eProgressFrame, 300, 14, ""},
    {138, eProgressFill, 300, 14, ""},
    {165, eTitleCloseButton, 20, 14, ""},
    {166, eWebButton, 22, 20, ""},
    {168, eHelpButton, 22, 20, ""},
    {172, eAboutButton, 22, 20, ""},
    {174, eMainBackground, 660, 540, ""},
    {175, ePanel, 640, 460, ""},
    {180, eBackground, 400, 300, ""},
    {181, eBackground, 400, 210, ""},
    {182, eTabHidden, 210, 32, "Convert &PDF To Word/RTF"},
    {183, eTabShown, 210, 32, "Convert &PDF To Word/RTF"},
    {184, eTabHidden, 210, 32, "Convert Word/E&xcel To PDF"},
    {185, eTabShown, 210, 32, "Convert Word/E&xcel To PDF"},
    {189, eButton, 90, 26, "S&ettings"},
    {191, eButton, 90, 26, "&Browse"},
    {192, eButton, 90, 26, "Remo&ve All"},
    {193, eButton, 90, 26, "&Remove"},
    {195, eButton, 90, 26, "&Add File(s)"},
    {200, eButton, 90, 26, "&Convert"},
    {201, eMinimizeButton, 20, 14, ""},
    {202, eLogo, 20, 20, ""},
    {203, eCloseButton, 20, 20, ""},
    {204, eAboutCard, 360, 240, ""},
    {205, eButton, 80, 26, "OK"},
    {206, eButton, 80, 26, "Cancel"},
    {207, eButton, 96, 26, "Open &File"},
    {208, eButton, 80, 26, "Close"},
    {209, eButton, 96, 26, "Open F&older"},
    {210, eButton, 80, 26, "&Default"},
    {217, eButton, 90, 26, "&Stop"},
    {218, eBackground, 480, 400, ""},
    {219, eBackground, 420, 382, ""},
    {220, ePageButton, 100, 28, ""},
    {221, ePageButton, 100, 28, ""},
    {223, eBackground, 380, 170, ""},
    {224, eButton, 80, 26, "&Yes"},
    {225, eButton, 80, 26, "&No"},
    {226, eButton, 80, 26, "Yes to &All"},
    {227, eButton, 80, 26, "No &to All"},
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
    return kind == eButton || kind == eCloseButton || kind == ePageButton ||
           (kind >= eTabShown && kind <= eTitleCloseButton);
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
    painter.drawText(box, Qt::AlignCenter | Qt::TextShowMnemonic, QString::fromUtf8(label));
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

// The main window's tab captions are longer than the buttons' labels and the face behind
// "Tahoma" differs from one system to another, so the font shrinks until the caption fits.
void DrawFittedLabel(QPainter &painter, const QRectF &box, const char *label, const QColor &colour)
{
    const QString text = QString::fromUtf8(label);
    QFont font("Tahoma");
    font.setBold(true);
    for (int size = 13; size > 9; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(QString(text).remove('&')) <= box.width())
            break;
    }
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter | Qt::TextShowMnemonic, text);
}

// Rounded at the top only; open at the bottom, where a shown tab runs into its page.
QPainterPath TabOutline(const QRectF &box)
{
    const qreal radius = 5;
    QPainterPath path;
    path.moveTo(box.bottomLeft());
    path.lineTo(box.left(), box.top() + radius);
    path.arcTo(QRectF(box.left(), box.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(box.right() - radius, box.top());
    path.arcTo(QRectF(box.right() - 2 * radius, box.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(box.bottomRight());
    return path;
}

// The main window's tab buttons: the shown page's tab is light like the page, with the accent
// line under its caption; the hidden page's tab is shaded like the strip it stands on.
void DrawTabState(QPainter &painter, const QRectF &box, int state, const SArt &art)
{
    const bool shown = art.m_kind == eTabShown;
    const bool hot = state == 2;
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, shown ? QColor(Qt::white) : hot ? QColor(242, 246, 252) : QColor(230, 235, 242));
    fill.setColorAt(1, shown ? s_face : hot ? QColor(224, 233, 245) : QColor(210, 219, 231));
    QPainterPath outline = TabOutline(box.adjusted(0.5, 0.5, -0.5, 0));
    if (!shown)
        outline.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(outline, fill);
    painter.strokePath(outline, QPen(s_frame, 1));
    if (shown)
        painter.fillRect(QRectF(box.left() + 1, box.bottom() - 3, box.width() - 2, 3), hot ? QColor(84, 154, 228) : s_accent);
    const QColor caption = state == 1 ? QColor(160, 164, 170) : shown || hot ? s_accentDark : s_text;
    DrawFittedLabel(painter, box.adjusted(6, 0, -6, shown ? -3 : 0), art.m_label, caption);
}

// Help and about: a ring around a question mark or an "i".
void DrawBadgeGlyph(QPainter &painter, const QPointF &centre, const QColor &colour, bool help)
{
    painter.setPen(QPen(colour, 1.4));
    painter.drawEllipse(centre, 7, 7);
    if (help) {
        QFont font("Tahoma");
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(centre - QPointF(7, 7), QSizeF(14, 14)), Qt::AlignCenter, "?");
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre + QPointF(0, -3.4), 1.2, 1.2);
    painter.setPen(QPen(colour, 1.9, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(centre + QPointF(0, -1), centre + QPointF(0, 4));
}

// The web site: a globe with its equator and one meridian.
void DrawGlobeGlyph(QPainter &painter, const QPointF &centre, const QColor &colour)
{
    const qreal radius = 7;
    painter.setPen(QPen(colour, 1.3));
    painter.drawEllipse(centre, radius, radius);
    painter.drawEllipse(centre, radius * 0.45, radius);
    painter.drawLine(centre - QPointF(radius, 0), centre + QPointF(radius, 0));
    painter.setPen(QPen(colour, 1));
    painter.drawLine(centre + QPointF(-radius * 0.8, -3.4), centre + QPointF(radius * 0.8, -3.4));
    painter.drawLine(centre + QPointF(-radius * 0.8, 3.4), centre + QPointF(radius * 0.8, 3.4));
}

// The title band's buttons show only their glyph until the mouse is over them; closing turns
// red like the dialogs' close button.
void DrawTitleState(QPainter &painter, const QRectF &box, int state, EArtKind kind)
{
    const bool closing = kind == eTitleCloseButton;
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (state == 2) {
        painter.setPen(closing ? QPen(Qt::NoPen) : QPen(s_frame, 1));
        painter.setBrush(closing ? QColor(214, 64, 58) : QColor(255, 255, 255, 210));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    const QColor glyph = state == 1 ? QColor(170, 170, 170) : state == 0 ? s_text : closing ? QColor(Qt::white) : s_accentDark;
    const QPointF centre = box.center();
    painter.setBrush(Qt::NoBrush);
    switch (kind) {
    case eMinimizeButton:
        painter.setPen(QPen(glyph, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(-4, 3), centre + QPointF(4, 3));
        break;
    case eTitleCloseButton:
        painter.setPen(QPen(glyph, 1.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(-3.5, -3.5), centre + QPointF(3.5, 3.5));
        painter.drawLine(centre + QPointF(3.5, -3.5), centre + QPointF(-3.5, 3.5));
        break;
    case eWebButton:
        DrawGlobeGlyph(painter, centre, glyph);
        break;
    default:
        DrawBadgeGlyph(painter, centre, glyph, kind == eHelpButton);
        break;
    }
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
        else if (art.m_kind == ePageButton)
            DrawPageState(painter, box, state, art.m_resource == 220);
        else if (art.m_kind == eTabShown || art.m_kind == eTabHidden)
            DrawTabState(painter, box, state, art);
        else
            DrawTitleState(painter, box, state, art.m_kind);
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
        // Filled rather than stroked, so that no other colour shows at any scale.
        painter.fillRect(box, s_frame);
        painter.fillRect(box.adjusted(1, 1, -1, -1), QColor(236, 240, 245));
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

// The strip under the title band where the tab buttons stand, a shade darker than the face.
void DrawTabStrip(QPainter &painter, QSize size)
{
    QLinearGradient strip(0, 27, 0, 70);
    strip.setColorAt(0, QColor(232, 237, 244));
    strip.setColorAt(1, QColor(218, 226, 237));
    painter.fillRect(QRectF(1, 27, size.width() - 2, 43), strip);
}

void DrawPanel(QPainter &painter, QSize size)
{
    painter.fillRect(QRectF(0, 0, size.width(), size.height()), s_frame);
    painter.fillRect(QRectF(1, 1, size.width() - 2, size.height() - 2), s_face);
}

// A sheet whose top right corner is turned down by `fold`.
QPainterPath FoldedPage(const QRectF &page, qreal fold)
{
    QPainterPath path;
    path.moveTo(page.topLeft());
    path.lineTo(page.right() - fold, page.top());
    path.lineTo(page.right(), page.top() + fold);
    path.lineTo(page.bottomRight());
    path.lineTo(page.bottomLeft());
    path.closeSubpath();
    return path;
}

void DrawFold(QPainter &painter, const QRectF &page, qreal fold, const QColor &fill)
{
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    corner.closeSubpath();
    painter.setBrush(fill);
    painter.drawPath(corner);
}

// The product's mark beside the main window's title: a page and a ring, no letters.
void DrawLogo(QPainter &painter)
{
    const QRectF page(3.5, 1.5, 13, 17);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(s_accentDark, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(FoldedPage(page, 5));
    DrawFold(painter, page, 5, QColor(200, 216, 236));
    painter.setPen(QPen(s_accent, 2.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(10, 12.5), 3.4, 3.4);
}

// The turned arrow of the icon: three quarters of a circle, clockwise, with its head.
void DrawTurnedArrow(QPainter &painter, const QPointF &centre, qreal radius, const QColor &colour)
{
    const qreal start = 100;
    const qreal sweep = -270;
    QPainterPath arc;
    arc.arcMoveTo(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), start);
    arc.arcTo(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), start, sweep);
    painter.setPen(QPen(colour, radius * 0.42, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);
    const qreal angle = qDegreesToRadians(start + sweep);
    const QPointF out(std::cos(angle), -std::sin(angle)); // from the centre to the arc's end
    const QPointF ahead(std::sin(angle), std::cos(angle)); // the clockwise direction there
    const QPointF end = centre + out * radius;
    const qreal size = radius * 0.55;
    QPolygonF head;
    head << end + out * size << end + ahead * size * 1.3 << end - out * size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(head);
}

// The application icon in a square of 64 units: a page with lines of text and a badge with
// the turned arrow of conversion. The shapes are bold enough to read at 16 pixels.
void DrawIcon(QPainter &painter, const QRectF &box)
{
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 64, box.height() / 64);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF page(8.5, 3.5, 38, 52);
    painter.fillPath(FoldedPage(page.translated(1.5, 2), 12), QColor(20, 40, 70, 70));
    painter.setPen(QPen(QColor(92, 108, 130), 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(FoldedPage(page, 12));
    DrawFold(painter, page, 12, QColor(212, 223, 238));
    painter.setPen(QPen(QColor(150, 168, 194), 3.6, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 4; ++line)
        painter.drawLine(QPointF(15, 22 + 6.5 * line), QPointF(line == 3 ? 26 : 38, 22 + 6.5 * line));
    const QPointF badge(44, 44);
    QLinearGradient fill(0, 28, 0, 60);
    fill.setColorAt(0, QColor(84, 154, 228));
    fill.setColorAt(1, s_accentDark);
    painter.setPen(QPen(Qt::white, 2.5));
    painter.setBrush(fill);
    painter.drawEllipse(badge, 16, 16);
    DrawTurnedArrow(painter, badge, 8.5, Qt::white);
    painter.restore();
}

// The about box: a rounded card on a soft shadow, clear outside; the window takes its shape
// from the alpha. The card has the skin's title band, and the icon sits above the texts.
void DrawAboutCard(QPainter &painter, QSize size)
{
    const QRectF card(8, 6, size.width() - 16, size.height() - 16);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 40, 70, 7));
    for (int spread = 8; spread >= 1; --spread)
        painter.drawRoundedRect(card.adjusted(-spread, 2 - spread, spread, 2 + spread), 8 + spread, 8 + spread);
    QPainterPath outer;
    outer.addRoundedRect(card, 8, 8);
    painter.fillPath(outer, s_frame);
    QPainterPath inner;
    inner.addRoundedRect(card.adjusted(1, 1, -1, -1), 7, 7);
    painter.fillPath(inner, s_face);
    QLinearGradient band(0, card.top(), 0, card.top() + 26);
    band.setColorAt(0, QColor(222, 233, 246));
    band.setColorAt(1, QColor(200, 216, 236));
    painter.save();
    painter.setClipPath(inner);
    painter.fillRect(QRectF(card.left(), card.top(), card.width(), 26), band);
    painter.fillRect(QRectF(card.left(), card.top() + 26, card.width(), 1), s_frame);
    painter.restore();
    DrawIcon(painter, QRectF(size.width() / 2.0 - 20, card.top() + 34, 40, 40));
}

void DrawPicture(QPainter &painter, const SArt &art, QSize size)
{
    switch (art.m_kind) {
    case ePanel:
        DrawPanel(painter, size);
        break;
    case eLogo:
        DrawLogo(painter);
        break;
    case eAboutCard:
        DrawAboutCard(painter, size);
        break;
    case eIcon:
        DrawIcon(painter, QRectF(0, 0, size.width(), size.height()));
        break;
    default:
        DrawProgressPiece(painter, art);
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

QString CArtwork::Label(int resource)
{
    const SArt *art = Find(resource);
    return art ? QString::fromUtf8(art->m_label) : QString();
}

QSize CArtwork::LogicalSize(int resource)
{
    const SArt *art = Find(resource);
    if (!art)
        return QSize();
    return QSize(IsStrip(art->m_kind) ? 3 * art->m_width : art->m_width, art->m_height);
}

QImage CArtwork::Image(int resource, qreal ratio)
{
    return Image(resource, ratio, LogicalSize(resource));
}

QImage CArtwork::Image(int resource, qreal ratio, QSize logical)
{
    const SArt *art = Find(resource);
    if (!art)
        return QImage();
    const bool sized = art->m_kind == eBackground || art->m_kind == eMainBackground || art->m_kind == ePanel;
    if (!sized || logical.isEmpty())
        logical = LogicalSize(resource);
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (art->m_kind == eBackground || art->m_kind == eMainBackground) {
        DrawBackground(painter, logical, OutlineShape(logical));
        if (art->m_kind == eMainBackground)
            DrawTabStrip(painter, logical);
    } else if (IsStrip(art->m_kind)) {
        DrawStrip(painter, *art);
    } else {
        DrawPicture(painter, *art, logical);
    }
    return image;
}
