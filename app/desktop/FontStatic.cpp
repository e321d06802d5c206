/*
 * Labels drawn in their own font over a transparent background. SetFont builds the font, colour
 * and alignment from a style mask. A dragger attached at construction moves the window only while
 * the drag flag is set.
 */
#include "app/desktop/FontStatic.h"

#include "app/desktop/Skin.h"

CFontStatic::CFontStatic(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAttribute(Qt::WA_TranslucentBackground);
    SetFont("MS Sans Serif", 8, Qt::black);
    // The lambda reads m_drag when it is called, not at construction, so SetDrag takes effect
    // later.
    new CWindowDragger(this, [this](const QPoint &) { return m_drag; });
}

void CFontStatic::SetFont(const QString &face, int height, const QColor &colour, int style)
{
    QFont font(face);
    font.setPixelSize(height);
    font.setBold(style & eBold);
    font.setItalic(style & eItalic);
    font.setUnderline(style & eUnderline);
    font.setStrikeOut(style & eStrikeOut);
    font.setStyleStrategy(style & eAntialiased ? QFont::PreferAntialias : QFont::PreferDefault);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
    Qt::Alignment horizontal = Qt::AlignLeft;
    // Centred wins over right when both bits are set; eLeft needs no test because left is the
    // default.
    if (style & eCentred)
        horizontal = Qt::AlignHCenter;
    else if (style & eRight)
        horizontal = Qt::AlignRight;
    setAlignment(horizontal | Qt::AlignVCenter);
}

void CFontStatic::SetSkinFont(int height)
{
    SetFont("Tahoma", height, QColor(60, 60, 60), eLeft);
}

void CFontStatic::SetDrag(bool drag)
{
    m_drag = drag;
}

