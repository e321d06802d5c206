/*
 * Builds window shapes from pictures and moves frameless windows. RunRegion turns an image into
 * one-pixel-high rectangles of kept pixels; KeyRegion and AlphaRegion differ only in which pixels
 * they keep. CenterOverOwner places a dialog over its owner. CWindowDragger filters its grip's
 * mouse events: it asks the window system to move the window and moves the window itself only when
 * that request fails.
 */
#include "app/desktop/Skin.h"

#include "app/desktop/Artwork.h"

#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// One rectangle per horizontal run of pixels that `keep` accepts, row by row from the top,
// brought to logical pixels.
template <class TKeep>
QRegion RunRegion(const QImage &image, qreal ratio, TKeep keep)
{
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && !keep(row[x]))
                ++x;
            const int start = x;
            while (x < image.width() && keep(row[x]))
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    // At a ratio of 2, a run at (10, 5) that is 6 wide becomes (5, 2.5) with size 3 by 0.5, which
    // toAlignedRect widens to (5, 2), 3 by 1; two picture rows fold into one logical row.
    if (ratio == 1.0)
        return region;
    QRegion scaled;
    for (const QRect &run : region)
        scaled += QRectF(QPointF(run.topLeft()) / ratio, QSizeF(run.size()) / ratio).toAlignedRect();
    return scaled;
}

} // namespace

void CenterOverOwner(QWidget *dialog)
{
    QWidget *parent = dialog->parentWidget();
    if (!parent)
        return;
    const QWidget *owner = parent->window();
    const QRect area = owner->frameGeometry();
    QRect placed(QPoint(0, 0), dialog->frameGeometry().size());
    placed.moveCenter(area.center());
    if (const QScreen *screen = owner->screen()) {
        const QRect available = screen->availableGeometry();
        // The centred rectangle is pushed back inside the screen's available area, left and top
        // edges first, so a dialog bigger than the screen keeps its top-left corner visible.
        placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() - placed.width())));
        placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() - placed.height())));
    }
    dialog->move(placed.topLeft());
}

QRegion KeyRegion(const QImage &picture)
{
    const QRgb key = g_keyColour.rgb();
    // RGB32 stores each pixel with full alpha, as QColor::rgb() also returns, so an exact
    // comparison finds the key colour.
    return RunRegion(picture.convertToFormat(QImage::Format_RGB32), picture.devicePixelRatio(),
                     [key](QRgb pixel) { return pixel != key; });
}

QRegion AlphaRegion(const QImage &picture)
{
    return RunRegion(picture.convertToFormat(QImage::Format_ARGB32), picture.devicePixelRatio(),
                     [](QRgb pixel) { return qAlpha(pixel) != 0; });
}

CWindowDragger::CWindowDragger(QWidget *grip, std::function<bool(const QPoint &)> grips)
    : QObject(grip), m_grip(grip), m_grips(std::move(grips))
{
    grip->installEventFilter(this);
}

void CWindowDragger::Press(const QPoint &globalPos)
{
    QWidget *window = m_grip->window();
    m_window = nullptr;
    // When the window system takes over the move, m_window stays null, so the MouseMove handler
    // below ignores the motion.
    if (window->windowHandle() && window->windowHandle()->startSystemMove())
        return;
    m_window = window;
    // The offset keeps the point that was grabbed under the cursor for the whole drag.
    m_offset = globalPos - window->frameGeometry().topLeft();
}

bool CWindowDragger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_grip)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton || !m_grips(mouse->position().toPoint()))
            return false;
        // The press is consumed so that the grip does not handle it as well.
        Press(mouse->globalPosition().toPoint());
        return true;
    case QEvent::MouseMove:
        if (!m_window)
            return false;
        m_window->move(mouse->globalPosition().toPoint() - m_offset);
        return true;
    case QEvent::MouseButtonRelease:
        // The release ends a manual drag, but it is not consumed, so the grip still receives it.
        m_window = nullptr;
        return false;
    default:
        return false;
    }
}
