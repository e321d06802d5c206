#pragma once
// The look every window of the program shares: the parts of a background picture that are not
// the key colour (or, in a picture with alpha, not clear) make the window's shape, and a window
// without a system caption is moved by dragging its top band or its title label.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRegion>

#include <functional>

class QImage;
class QWidget;

// The union of the picture's pixels that differ from magenta, one rectangle per horizontal
// run of such pixels, row by row from the top, in logical pixels.
QRegion KeyRegion(const QImage &picture);
// The union of the picture's pixels that are not fully transparent, in the same runs and
// logical pixels: the shape of a window whose picture cuts itself out by its alpha.
QRegion AlphaRegion(const QImage &picture);

// Places a dialog centred over the window of its parent, kept on that window's screen; a
// window without a parent stays where it is.
void CenterOverOwner(QWidget *dialog);

// Height of the band at the top of a dialog by which it is dragged.
constexpr int g_dragBandHeight = 26;

// Moves a top-level window while the left button is held on a grip: the window system moves it
// where it can; elsewhere (X11 without a compositor's help, offscreen) the window follows the
// mouse. It watches the grip's mouse events, so the grip needs no handlers of its own.
class CWindowDragger : public QObject
{
public:
    // Belongs to `grip` (the window itself or a label on it); a press starts a drag where
    // `grips` says, given the press position in the grip's coordinates.
    CWindowDragger(QWidget *grip, std::function<bool(const QPoint &)> grips);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Press(const QPoint &globalPos);

    QWidget *m_grip;
    std::function<bool(const QPoint &)> m_grips;
    QPointer<QWidget> m_window;
    QPoint m_offset;
};
