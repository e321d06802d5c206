/*
 * Draws a button from one third of a three-state picture strip, with its grey text centred on top.
 * SetImage loads the strip at the widget's pixel ratio and keeps the number, which sizeHint uses
 * to ask for the logical size. The enter and leave events set the hover flag that State reads, and
 * pressing takes precedence over hovering.
 */
#include "app/desktop/BmpHoverButton.h"

#include "app/desktop/Artwork.h"
#include "app/desktop/HoverButton.h"

#include <QPainter>

CBmpHoverButton::CBmpHoverButton(QWidget *parent)
    : QAbstractButton(parent)
{
    QFont face("Tahoma");
    face.setPixelSize(13);
    setFont(face);
    setFocusPolicy(Qt::TabFocus);
}

void CBmpHoverButton::SetImage(int resource)
{
    m_resource = resource;
    m_strip = CArtwork::Image(resource, devicePixelRatioF());
    update();
}

int CBmpHoverButton::Image() const
{
    return m_resource;
}

int CBmpHoverButton::State() const
{
    if (isDown())
        return 1;
    return m_hovered ? 2 : 0;
}

QSize CBmpHoverButton::sizeHint() const
{
    const QSize strip = CArtwork::LogicalSize(m_resource);
    return QSize(strip.width() / 3, strip.height());
}

void CBmpHoverButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_strip.isNull()) {
        const int third = m_strip.width() / 3;
        // With a 180-pixel-wide strip each third is 60 wide, so the hovered state (2) is read from
        // x 120 to 180.
        const QRect source(State() * third, 0, third, m_strip.height());
        painter.drawImage(QRectF(rect()), m_strip, source);
    }
    painter.setPen(QColor(100, 100, 100));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    if (hasFocus())
        DrawFocusFrame(painter, rect());
}

void CBmpHoverButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CBmpHoverButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
