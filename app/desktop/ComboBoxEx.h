#pragma once
// A drop-down list that opens its list right under its box, or over it when the box's screen
// has no room below, whatever the style would do. Some styles lay the list over the box so that
// the current item covers it, which puts the list's top far above the box for an item low in
// the list, and the window system may still hold an old place for our frameless, shaped
// windows; the list is therefore placed from the box's own place on its screen once shown.

#include <QComboBox>

class CComboBoxEx : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBoxEx(QWidget *parent = nullptr);

    // Where a list of the given size goes for a box at the given place (both in screen
    // coordinates): under the box, else over it, kept inside the screen's free area sideways.
    static QPoint PopupPlace(const QRect &box, const QSize &list, const QRect &screen);

    void showPopup() override;
};
