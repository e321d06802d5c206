#pragma once
// A label with its own font, drawn transparent over the skin; with the drag flag a press on it
// moves its window, which makes title labels act as captions.

#include <QColor>
#include <QLabel>

class CFontStatic : public QLabel
{
    Q_OBJECT
public:
    enum EStyle {
        eBold = 0x01,
        eItalic = 0x02,
        eUnderline = 0x04,
        eStrikeOut = 0x08,
        eAntialiased = 0x10,
        eCentred = 0x20,
        eLeft = 0x40,
        eRight = 0x80,
    };

    explicit CFontStatic(QWidget *parent = nullptr);

    // The height is in pixels, as the skin's layouts are.
    void SetFont(const QString &face, int height, const QColor &colour, int style = eLeft);
    // Tahoma, height 16, grey 60, left: the titles and labels of the skinned windows.
    void SetSkinFont(int height = 16);
    void SetDrag(bool drag);

private:
    bool m_drag = false;
};
