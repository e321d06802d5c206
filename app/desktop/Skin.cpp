#include "app/desktop/Skin.h"

#include "app/desktop/Artwork.h"

#include <QImage>
#include <QWidget>
#include <QWindow>

QRegion KeyRegion(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    const QRgb key = g_keyColour.rgb();
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && row[x] == key)
                ++x;
            const int start = x;
            while (x < image.width() && row[x] != key)
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    if (ratio == 1.0)
        return region;
    QRegion scaled;
    for (const QRect &run : region)
        scaled += QRectF(QPointF(run.topLeft()) / ratio, QSizeF(run.size()) / ratio).toAlignedRect();
    return scaled;
}

void CWindowDragger::Press(QWidget *window, const QPoint &globalPos)
{
    m_window = nullptr;
    if (window->windowHandle() && window->windowHandle()->startSystemMove())
        return;
    m_window = window;
    m_offset = globalPos - window->frameGeometry().topLeft();
}

void CWindowDragger::Move(const QPoint &globalPos)
{
    if (m_window)
        m_window->move(globalPos - m_offset);
}

void CWindowDragger::Release()
{
    m_window = nullptr;
}

bool CWindowDragger::Dragging() const
{
    return m_window != nullptr;
}
