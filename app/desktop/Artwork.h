#pragma once
// The program's pictures, drawn by our own code when first asked for, under the resource
// numbers the windows use. Backgrounds carry the magenta key colour where the window is cut
// away; button pictures are strips of three equal states side by side.

#include <QColor>
#include <QImage>

extern const QColor g_keyColour;

class CArtwork
{
public:
    // The picture at the given device pixel ratio (its size in logical pixels does not
    // change with the ratio); a null image for an unknown number.
    static QImage Image(int resource, qreal ratio = 1.0);
    // A background or panel drawn at another logical size, for a window that can be resized;
    // other pictures keep their own size.
    static QImage Image(int resource, qreal ratio, QSize logical);
    // Size in logical pixels; empty for an unknown number.
    static QSize LogicalSize(int resource);
    // The words drawn on a button picture, '&' before the letter of its Alt key; empty for
    // pictures without words.
    static QString Label(int resource);
};
