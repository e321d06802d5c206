/*
 * Image buttons painted from a three-state strip that is loaded at the screen's pixel ratio,
 * together with the focus frame and the Enter rule shared by the dialogs. SetImage loads the strip
 * and sizes the button to one third of the strip's logical width. paintEvent picks that third from
 * State(), which hover and press change, each followed by update().
 */
#include "app/desktop/HoverButton.h"

#include "app/desktop/Artwork.h"
#include "app/desktop/SkinDialog.h"

#include <QPainter>

CHoverButton::CHoverButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

CHoverButton::CHoverButton(QWidget *parent, int id, int image, const QPoint &at)
    : CHoverButton(parent)
{
    setObjectName(ControlName(id));
    SetImage(image);
    move(at);
}

void CHoverButton::SetImage(int resource)
{
    m_resource = resource;
    // Loaded at the widget's pixel ratio; paintEvent divides by that ratio to draw at logical
    // size.
    m_strip = CArtwork::Image(resource, devicePixelRatioF());
    // The words are in the picture; as the button's text they give it its Alt key and its
    // name for screen readers.
    setText(CArtwork::Label(resource));
    resize(sizeHint());
    update();
}

int CHoverButton::Image() const
{
    return m_resource;
}

int CHoverButton::State() const
{
    if (!isEnabled())
        return 1;
    // Disabled takes precedence over hover and press.
    return isDown() || m_hovered ? 2 : 0;
}

QSize CHoverButton::sizeHint() const
{
    const QSize strip = CArtwork::LogicalSize(m_resource);
    // Uses the logical size, not the loaded pixels: a 240 by 30 strip gives an 80 by 30 button at
    // any ratio.
    return QSize(strip.width() / 3, strip.height());
}

void CHoverButton::paintEvent(QPaintEvent *)
{
    if (m_strip.isNull())
        return;
    const qreal ratio = m_strip.devicePixelRatio();
    const int third = m_strip.width() / 3;
    // For State() 2 and a strip 480 pixels wide, the source starts at x 320 and is 160 wide.
    const QRect source(State() * third, 0, third, m_strip.height());
    QPainter painter(this);
    // At ratio 2, a 160 by 60 pixel third fills 80 by 30 logical pixels.
    painter.drawImage(QRectF(0, 0, third / ratio, m_strip.height() / ratio), m_strip, source);
    if (hasFocus())
        DrawFocusFrame(painter, rect());
}

void DrawFocusFrame(QPainter &painter, const QRect &box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    QPen pen(QColor(20, 20, 20), 1, Qt::DotLine);
    painter.setPen(pen);
    // On an 80 by 30 box the rectangle starts at 2,2 and is 75 by 25; a 1-pixel pen draws its far
    // edges at 77 and 27, two pixels in from each side.
    painter.drawRect(box.adjusted(2, 2, -3, -3));
    painter.restore();
}

void CHoverButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CHoverButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool PressForEnter(QWidget *focus, QAbstractButton *mainAction)
{
    auto *focused = qobject_cast<CHoverButton *>(focus);
    // A focused image button wins; focus on any other widget falls back to the main action.
    QAbstractButton *button = focused ? focused : mainAction;
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}
