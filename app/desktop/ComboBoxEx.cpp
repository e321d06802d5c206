#include "app/desktop/ComboBoxEx.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QScreen>

#include <algorithm>

CComboBoxEx::CComboBoxEx(QWidget *parent)
    : QComboBox(parent)
{
}

// A list that fits neither under nor over the box goes where more of it can be seen.
QPoint CComboBoxEx::PopupPlace(const QRect &box, const QSize &list, const QRect &screen)
{
    const int roomBelow = screen.bottom() - box.bottom();
    const int roomAbove = box.top() - screen.top();
    const bool above = list.height() > roomBelow && roomAbove > roomBelow;
    const int top = above ? box.top() - list.height() : box.bottom() + 1;
    const int rightmost = std::max(screen.left(), screen.right() + 1 - list.width());
    const int left = std::clamp(box.left(), screen.left(), rightmost);
    return QPoint(left, top);
}

// What the window system reported last (the window's place after a restore, its new state) is
// taken in first: a stale place would put the list far from its box, and a late state change
// would close the list as soon as it opens.
void CComboBoxEx::showPopup()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QComboBox::showPopup();
    QWidget *list = view()->window();
    if (!list->isVisible())
        return;
    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    list->move(PopupPlace(box, list->size(), screen()->availableGeometry()));
}
