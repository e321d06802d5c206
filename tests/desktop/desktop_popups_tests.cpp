// Where the drop-down lists of the settings dialog and the options window open: right under
// their box, or over it when the screen has no room below, whichever item is current, at the
// scale the test runs with (ctest runs it at 1 and at 2).
#include "app/desktop/ComboBoxEx.h"
#include "app/desktop/SettingDlg.h"
#include "app/desktop/SettingDlg2.h"
#include "platform/Settings.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const int s_settingLists = 7;
const int s_optionLists = 6;
const int s_pageButtons[] = {202, 203, 204};
// Frames and rounding at a scale other than 1 may shift the list by a pixel or two.
const int s_slack = 3;

// The place the list has to take: its top-left at the box's bottom-left when it fits under the
// box on the box's screen, else its bottom-left at the box's top-left; a list wider than the
// room right of the box ends at the screen's right edge instead.
QPoint Expected(const QComboBox &combo, const QSize &list)
{
    const QRect box(combo.mapToGlobal(QPoint(0, 0)), combo.size());
    const QRect screen = combo.screen()->availableGeometry();
    const int left = std::min(box.left(), screen.right() + 1 - list.width());
    if (box.bottom() + list.height() <= screen.bottom() || box.top() - list.height() < screen.top())
        return QPoint(left, box.bottom() + 1);
    return QPoint(left, box.top() - list.height());
}

// Opens the list with its first and with its last item current; returns the lists opened away
// from their box, one "name:index at x,y" entry each.
QStringList Misplaced(QComboBox &combo)
{
    QStringList misplaced;
    for (int index : {0, combo.count() - 1}) {
        combo.setCurrentIndex(index);
        combo.showPopup();
        QWidget *list = combo.view()->window();
        if (!QTest::qWaitForWindowExposed(list) ||
            (list->pos() - Expected(combo, list->size())).manhattanLength() > s_slack)
            misplaced << QString("%1:%2 at %3,%4, not %5,%6")
                             .arg(combo.objectName())
                             .arg(index)
                             .arg(list->x())
                             .arg(list->y())
                             .arg(Expected(combo, list->size()).x())
                             .arg(Expected(combo, list->size()).y());
        combo.hidePopup();
    }
    return misplaced;
}

// Checks every visible list of the window; returns how many there were.
int CheckVisibleLists(QWidget &window, QStringList &misplaced)
{
    int count = 0;
    for (QComboBox *combo : window.findChildren<QComboBox *>()) {
        if (!combo->isVisible())
            continue;
        misplaced += Misplaced(*combo);
        ++count;
    }
    return count;
}

} // namespace

class CPopupsTest : public QObject
{
    Q_OBJECT
private slots:
    void PlacesUnderThenOverThenInsideTheScreen_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QSize>("list");
        QTest::addColumn<QPoint>("expected");
        const QSize list(120, 100);
        QTest::newRow("room below") << QRect(100, 100, 120, 24) << list << QPoint(100, 124);
        QTest::newRow("room above only") << QRect(100, 500, 120, 24) << list << QPoint(100, 400);
        QTest::newRow("room on neither side, more below")
            << QRect(100, 250, 120, 24) << QSize(120, 500) << QPoint(100, 274);
        QTest::newRow("room on neither side, more above")
            << QRect(100, 330, 120, 24) << QSize(120, 500) << QPoint(100, -170);
        QTest::newRow("past the right edge") << QRect(750, 100, 120, 24) << list
                                             << QPoint(680, 124);
        QTest::newRow("past the left edge") << QRect(-30, 100, 120, 24) << list
                                            << QPoint(0, 124);
    }

    void PlacesUnderThenOverThenInsideTheScreen()
    {
        QFETCH(QRect, box);
        QFETCH(QSize, list);
        QFETCH(QPoint, expected);
        QCOMPARE(CComboBoxEx::PopupPlace(box, list, QRect(0, 0, 800, 600)), expected);
    }

    void SettingDialogListsOpenAtTheirBox()
    {
        QTemporaryDir dir;
        CSettingsStore store(dir.filePath("registry.ini").toStdString());
        CSettingDlg dialog(store);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList misplaced;
        QCOMPARE(CheckVisibleLists(dialog, misplaced), s_settingLists);
        QCOMPARE(misplaced.join("; "), QString());
    }

    // Minimised and restored, or hidden and shown again, the windows' lists still open on
    // their boxes.
    void ListsOpenAtTheirBoxAfterHideAndShow_data()
    {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("hidden and shown") << false;
        QTest::newRow("minimised and restored") << true;
    }
    void ListsOpenAtTheirBoxAfterHideAndShow()
    {
        QFETCH(bool, minimise);
        QTemporaryDir dir;
        CSettingsStore store(dir.filePath("registry.ini").toStdString());
        CSettingDlg settings(store);
        CSettingDlg2 options;
        QStringList misplaced;
        int count = 0;
        for (QDialog *dialog : {static_cast<QDialog *>(&settings), static_cast<QDialog *>(&options)}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            dialog->move(dialog->pos() + QPoint(37, 23));
            if (minimise) {
                dialog->showMinimized();
                dialog->showNormal();
            } else {
                dialog->hide();
                dialog->show();
            }
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            for (int page : s_pageButtons) {
                options.ShowPage(page);
                count += CheckVisibleLists(*dialog, misplaced);
                if (dialog == &settings)
                    break;
            }
        }
        QCOMPARE(count, s_settingLists + s_optionLists);
        QCOMPARE(misplaced.join("; "), QString());
    }

    void OptionsWindowListsOpenAtTheirBox()
    {
        CSettingDlg2 window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList misplaced;
        int count = 0;
        for (int page : s_pageButtons) {
            window.ShowPage(page);
            count += CheckVisibleLists(window, misplaced);
        }
        QCOMPARE(count, s_optionLists);
        QCOMPARE(misplaced.join("; "), QString());
    }
};

QTEST_MAIN(CPopupsTest)
#include "desktop_popups_tests.moc"
