#pragma once
// The look every window of the program shares: the parts of a background picture that are not
// the key colour (or, in a picture with alpha, not clear) make the window's shape, and a window
// without a system caption is moved by dragging its top band or its title label.

#include <QPoint>
#include <QPointer>
#include <QRegion>

class QImage;
class QWidget;

// The union of the picture's pixels that differ from magenta, one rectangle per horizontal
// run of such pixels, row by row from the top, in logical pixels.
QRegion KeyRegion(const QImage &picture);
// The union of the picture's pixels that are not fully transparent, in the same runs and
// logical pixels: the shape of a window whose picture cuts itself out by its alpha.
QRegion AlphaRegion(const QImage &picture);

// Height of the band at the top of a dialog by which it is dragged.
constexpr int g_dragBandHeight = 26;

// Moves a top-level window while the left button is held: the window system moves it where
// it can; elsewhere (X11 without a compositor's help, offscreen) the window follows the mouse.
class CWindowDragger
{
public:
    void Press(QWidget *window, const QPoint &globalPos);
    void Move(const QPoint &globalPos);
    void Release();
    bool Dragging() const;

private:
    QPointer<QWidget> m_window;
    QPoint m_offset;
};
