/*
 * Draws the progress bar from artwork: a stretched frame, then a fill painted one pixel column at
 * a time. The fill takes head columns first and then tiled body columns, and an end piece caps it.
 * The images lose their key-coloured pixels once, at construction. SetRange and SetPos only store
 * values and schedule a repaint, and FillWidth turns them into pixels.
 */
#include "app/desktop/Progress.h"

#include "app/desktop/Artwork.h"
#include "app/desktop/Skin.h"

#include <QPainter>

namespace {

// Pixels whose RGB equals the colour become fully transparent; forcing alpha to ff on both sides
// ignores each pixel's own alpha.
QImage WithoutColour(const QImage &picture, QRgb colour)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] | 0xff000000u) == (colour | 0xff000000u))
                row[x] = 0;
        }
    }
    return image;
}

} // namespace

CProgress::CProgress(QWidget *parent)
    : QWidget(parent)
    , m_frame(WithoutColour(CArtwork::Image(137), g_keyColour.rgb()))
    , m_head(WithoutColour(CArtwork::Image(232), g_keyColour.rgb()))
    , m_body(WithoutColour(CArtwork::Image(231), g_keyColour.rgb()))
    , m_end(WithoutColour(CArtwork::Image(230), qRgb(255, 255, 255)))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CProgress::SetRange(int range)
{
    // A zero or negative range becomes 1, so FillWidth never divides by zero.
    m_range = range > 0 ? range : 1;
    update();
}

void CProgress::SetPos(int position)
{
    if (position == m_position)
        return;
    m_position = position;
    update();
}

int CProgress::Pos() const
{
    return m_position;
}

int CProgress::FillWidth() const
{
    // The position is clamped into 0..range and scaled over the width less 6 border pixels. With
    // range 100, position 50 and width 206, the fill is 100 pixels.
    const int position = qBound(0, m_position, m_range);
    return static_cast<int>(static_cast<double>(position) / m_range * (width() - 6));
}

void CProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), m_frame, m_frame.rect());
    const int fill = FillWidth();
    for (int g = 0; g < fill; ++g) {
        const bool head = g < m_head.width();
        const QImage &piece = head ? m_head : m_body;
        // Body columns tile by g modulo the body width.
        const int column = head ? g : g % m_body.width();
        painter.drawImage(QPoint(3 + g, 2), piece, QRect(column, 0, 1, piece.height()));
    }
    // The cap's left edge sits 6 pixels left of the fill's end at x 3 + fill.
    if (fill > 0)
        painter.drawImage(QPoint(3 + fill - 6, 2), m_end);
}

void CProgress::resizeEvent(QResizeEvent *event)
{
    setMask(KeyRegion(CArtwork::Image(137).scaled(size())));
    QWidget::resizeEvent(event);
}
