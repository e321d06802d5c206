/*
 * Paints the frame picture over the whole widget. Once SetPos has shown the fill, it also paints
 * the left part of the fill picture in proportion to value over range. Reset hides the fill but
 * keeps the value.
 */
#include "app/desktop/BmpProgCtrl.h"

#include "app/desktop/Artwork.h"

#include <QPainter>

CBmpProgCtrl::CBmpProgCtrl(QWidget *parent)
    : QWidget(parent)
    , m_frame(CArtwork::Image(137, devicePixelRatioF()))
    , m_fill(CArtwork::Image(138, devicePixelRatioF()))
{
}

void CBmpProgCtrl::SetPos(int value, int range)
{
    m_value = value;
    m_range = range > 0 ? range : 1;
    m_shown = true;
    update();
}

void CBmpProgCtrl::Reset()
{
    m_shown = false;
    update();
}

bool CBmpProgCtrl::FillShown() const
{
    return m_shown;
}

int CBmpProgCtrl::Value() const
{
    return m_value;
}

void CBmpProgCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), m_frame, m_frame.rect());
    if (!m_shown || m_value <= 0)
        return;
    const int value = qMin(m_value, m_range);
    // The products are widened to 64 bits before dividing. For example, value 30 of 100 on a
    // 200-pixel fill takes 60 source pixels.
    const int source = static_cast<int>(static_cast<long long>(m_fill.width()) * value / m_range);
    const int target = static_cast<int>(static_cast<long long>(width()) * value / m_range);
    painter.drawImage(QRectF(0, 0, target, height()), m_fill, QRect(0, 0, source, m_fill.height()));
}
