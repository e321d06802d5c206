// The custom controls: the page edit's typing filter, the status line, the image buttons'
// states and the two progress bars, checked on what they paint.
#include "app/desktop/Artwork.h"
#include "app/desktop/BmpHoverButton.h"
#include "app/desktop/BmpProgCtrl.h"
#include "app/desktop/EditEx.h"
#include "app/desktop/EnableEdit.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/HyperLink.h"
#include "app/desktop/Progress.h"
#include "app/desktop/Skin.h"

#include <QEnterEvent>
#include <QPainter>
#include <QTest>

namespace {

// Converted to RGB32 so that a grab and an expected image compare pixel for pixel, whatever format
// each started in.
QImage Grab(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A button strip holds three equal states side by side, and state n is the nth third. A 60 px
// strip, for example, gives 20 px states at x 0, 20 and 40. The tests use 0 for normal, 1 for
// disabled or pressed, and 2 for hovered.
QImage StripState(int resource, int state)
{
    const QImage strip = CArtwork::Image(resource);
    const int third = strip.width() / 3;
    QImage part = strip.copy(state * third, 0, third, strip.height());
    // Over white, as the test window's background shows through transparent parts.
    QImage over(part.size(), QImage::Format_RGB32);
    over.fill(Qt::white);
    QPainter painter(&over);
    painter.drawImage(0, 0, part);
    return over;
}

// Sends the enter event (at 5, 5) or the leave event straight to the widget, so no real pointer is
// needed.
void Hover(QWidget &widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }
}

} // namespace

class CControlsTest : public QObject
{
    Q_OBJECT
private slots:
    // The filter keeps digits and at most one separator at a time. It drops a leading comma or
    // dash, a dash right after a comma, and a second comma in a row. Only one dash is allowed per
    // range until a comma starts the next one, and blanks and letters vanish.
    void EditFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("doubled comma, trailing dash") << "1,,2-" << "1,2-";
        QTest::newRow("range then list") << "1,3,5,7-10" << "1,3,5,7-10";
        QTest::newRow("second dash in one range") << "3-5-7" << "3-57";
        QTest::newRow("dash after comma") << "1,-2" << "1,2";
        QTest::newRow("letters and blanks") << "1a 2b" << "12";
        QTest::newRow("separators first are dropped") << ",-5" << "5";
        QTest::newRow("dash again after a comma") << "1-2,3-4" << "1-2,3-4";
    }
    void EditFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        CEditEx edit;
        edit.show();
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), shown);
    }

    // Backspace deletes the dash, after which the filter lets a dash be typed again, so the range
    // comes out whole.
    void EditBackspaceForgetsDash()
    {
        CEditEx edit;
        edit.show();
        QTest::keyClicks(&edit, "2-");
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, "-4");
        QCOMPARE(edit.text(), QString("2-4"));
    }

    // The example is a placeholder: the edit starts empty, and Ctrl+A selects what was typed,
    // so that typing replaces it.
    void EditHintIsNoValueAndCtrlASelects()
    {
        CEditEx edit;
        edit.setPlaceholderText("e.g. 1,3,5,7-10");
        edit.show();
        QCOMPARE(edit.text(), QString());
        QTest::keyClicks(&edit, "1-4");
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit.selectedText(), QString("1-4"));
        QTest::keyClicks(&edit, "7");
        QCOMPARE(edit.text(), QString("7"));
        // A comma at the start is a leading separator, so typing it after Home changes nothing.
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClicks(&edit, ",");
        QCOMPARE(edit.text(), QString("7"));
    }

    void EditDropsPasteAndRightButton()
    {
        CEditEx edit;
        edit.show();
        // Ctrl+V and Return must leave the text empty, and a right click must open no context
        // menu.
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(edit.text(), QString());
        QTest::mouseClick(&edit, Qt::RightButton);
        QVERIFY(!QApplication::activePopupWidget());
    }

    void StatusLineIgnoresTyping()
    {
        // The status line stays enabled yet drops typing, erasing and pasting alike.
        CEnableEdit status;
        status.setText("Ready");
        status.show();
        QTest::keyClicks(&status, "abc 12");
        QTest::keyClick(&status, Qt::Key_Backspace);
        QTest::keyClick(&status, Qt::Key_Delete);
        QTest::keyClick(&status, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(status.text(), QString("Ready"));
        QVERIFY(status.isEnabled());
    }

    void HoverButtonPaintsItsStates()
    {
        // A white parent stands behind the button, matching the white that StripState paints the
        // strip over.
        QWidget parent;
        parent.setAutoFillBackground(true);
        parent.setPalette(QPalette(Qt::white));
        CHoverButton button(&parent);
        button.SetImage(205);
        // The button takes one third of the strip's logical width and a fixed height of 26 px.
        QCOMPARE(button.size(), QSize(CArtwork::LogicalSize(205).width() / 3, 26));
        parent.show();
        QCOMPARE(Grab(button), StripState(205, 0));
        Hover(button, true);
        QCOMPARE(button.State(), 2);
        QCOMPARE(Grab(button), StripState(205, 2));
        Hover(button, false);
        QCOMPARE(Grab(button), StripState(205, 0));
        // A disabled button paints the second third, state 1.
        button.setEnabled(false);
        QCOMPARE(Grab(button), StripState(205, 1));
        // The states must differ, or the comparisons above could pass on a button that never
        // changes.
        QVERIFY(StripState(205, 0) != StripState(205, 2));
        QVERIFY(StripState(205, 0) != StripState(205, 1));
    }

    void BmpHoverButtonStates()
    {
        CBmpHoverButton button;
        button.SetImage(221);
        button.setText("Security");
        button.resize(button.sizeHint());
        button.show();
        const QImage normal = Grab(button);
        Hover(button, true);
        QCOMPARE(button.State(), 2);
        const QImage hovered = Grab(button);
        QVERIFY(normal != hovered);
        // Pressed reports state 1 even while hovered; after leaving and releasing, the button must
        // paint exactly as it did at first.
        button.setDown(true);
        QCOMPARE(button.State(), 1);
        Hover(button, false);
        button.setDown(false);
        QCOMPARE(Grab(button), normal);
    }

    // This 206 px bar fills 2 px per step of position: 0 at 0, 200 at 100 and 100 at 50. The empty
    // bar's colour at (50, 7) stands for unfilled, so at 50, x 150 still shows it while x 50 does
    // not.
    void ProgressFillFollowsPosition()
    {
        CProgress bar;
        bar.resize(206, 14);
        bar.show();
        const QImage empty = Grab(bar);
        const QRgb frameInside = empty.pixel(50, 7);
        QCOMPARE(bar.FillWidth(), 0);
        bar.SetPos(100);
        QCOMPARE(bar.FillWidth(), 200);
        const QImage full = Grab(bar);
        QVERIFY(full.pixel(50, 7) != frameInside);
        QVERIFY(full.pixel(150, 7) != frameInside);
        bar.SetPos(50);
        QCOMPARE(bar.FillWidth(), 100);
        const QImage half = Grab(bar);
        QVERIFY(half.pixel(50, 7) != frameInside);
        QCOMPARE(half.pixel(150, 7), frameInside);
    }

    void BmpProgCtrlShowsAndHidesFill()
    {
        // SetPos(50, 100) fills the left part of the bar, changing x 40 but not x 160. Reset must
        // bring back the exact empty picture.
        CBmpProgCtrl bar;
        bar.resize(200, 14);
        bar.show();
        const QImage empty = Grab(bar);
        bar.SetPos(50, 100);
        const QImage half = Grab(bar);
        QVERIFY(half.pixel(40, 7) != empty.pixel(40, 7));
        QCOMPARE(half.pixel(160, 7), empty.pixel(160, 7));
        bar.Reset();
        QCOMPARE(Grab(bar), empty);
    }

    // These are the logical sizes of the main window's pictures. A three-state button strip is
    // three button widths wide, so web site is 3 × 22 = 66.
    void MainWindowPicturesHaveTheirSizes_data()
    {
        QTest::addColumn<int>("resource");
        QTest::addColumn<QSize>("size");
        QTest::newRow("icon") << 128 << QSize(64, 64);
        QTest::newRow("close") << 165 << QSize(3 * 20, 14);
        QTest::newRow("web site") << 166 << QSize(3 * 22, 20);
        QTest::newRow("help") << 168 << QSize(3 * 22, 20);
        QTest::newRow("about") << 172 << QSize(3 * 22, 20);
        QTest::newRow("main window") << 174 << QSize(660, 540);
        QTest::newRow("tab page") << 175 << QSize(640, 460);
        QTest::newRow("PDF tab, hidden") << 182 << QSize(3 * 210, 32);
        QTest::newRow("PDF tab, shown") << 183 << QSize(3 * 210, 32);
        QTest::newRow("office tab, hidden") << 184 << QSize(3 * 210, 32);
        QTest::newRow("office tab, shown") << 185 << QSize(3 * 210, 32);
        QTest::newRow("minimize") << 201 << QSize(3 * 20, 14);
        QTest::newRow("logo") << 202 << QSize(20, 20);
        QTest::newRow("about box") << 204 << QSize(360, 240);
    }
    void MainWindowPicturesHaveTheirSizes()
    {
        QFETCH(int, resource);
        QFETCH(QSize, size);
        QCOMPARE(CArtwork::LogicalSize(resource), size);
        // At ratio 2 the image holds twice the pixels each way, but it still reports the logical
        // size as its device-independent size.
        for (qreal ratio : {1.0, 2.0}) {
            const QImage image = CArtwork::Image(resource, ratio);
            QCOMPARE(image.size(), size * ratio);
            QCOMPARE(image.deviceIndependentSize(), QSizeF(size));
        }
    }

    void MainWindowIsCutAtItsCornersAndTabPageIsNot()
    {
        // The main window's four corner pixels carry g_keyColour and fall outside KeyRegion. The
        // region must still hold the whole face, inset by 10 px either top and bottom or left and
        // right, so the cut stays within the corners.
        const QImage main = CArtwork::Image(174);
        const QRegion shape = KeyRegion(main);
        for (const QPoint corner : {QPoint(0, 0), QPoint(659, 0), QPoint(0, 539), QPoint(659, 539)}) {
            QCOMPARE(main.pixelColor(corner), g_keyColour);
            QVERIFY(!shape.contains(corner));
        }
        QVERIFY(shape.contains(QRect(0, 10, 660, 520)) && shape.contains(QRect(10, 0, 640, 540)));
        // The region at ratio 2 equals the one at ratio 1, so KeyRegion works in logical pixels.
        QCOMPARE(KeyRegion(CArtwork::Image(174, 2.0)), shape);
        // The tab strip is darker than the face below it, and the tabs sit on it.
        QVERIFY(main.pixelColor(300, 50).lightness() < main.pixelColor(300, 100).lightness());

        // The tab page has no key colour and full alpha everywhere, so its region is the whole 640
        // by 460 rectangle.
        const QImage page = CArtwork::Image(175);
        QCOMPARE(KeyRegion(page), QRegion(0, 0, 640, 460));
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x)
                QCOMPARE(page.pixelColor(x, y).alpha(), 255);
        }
    }

    void TabButtonsShowWhichPageIsShown()
    {
        // Same caption, two looks; different captions on the two buttons.
        QVERIFY(StripState(183, 0) != StripState(182, 0));
        QVERIFY(StripState(185, 0) != StripState(184, 0));
        QVERIFY(StripState(183, 0) != StripState(185, 0));
        // For each button strip, the hovered state and the second state must both differ from the
        // normal one.
        for (int resource : {182, 183, 184, 185, 165, 166, 168, 172, 201}) {
            QVERIFY2(StripState(resource, 0) != StripState(resource, 2), qPrintable(QString::number(resource)));
            QVERIFY2(StripState(resource, 0) != StripState(resource, 1), qPrintable(QString::number(resource)));
        }
    }

    void IconAndAboutBoxCarryAlpha()
    {
        // These pictures are shaped by alpha: the top-left pixel is transparent, and the opaque
        // centre is not the key colour.
        for (int resource : {128, 202, 204}) {
            const QImage image = CArtwork::Image(resource);
            QVERIFY(image.hasAlphaChannel());
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
            const QPoint centre(image.width() / 2, image.height() / 2);
            QCOMPARE(image.pixelColor(centre).alpha(), 255);
            QVERIFY(image.pixelColor(centre) != g_keyColour);
        }
    }

    void HyperLinkTakesTextAsTarget()
    {
        // A URL with an empty second argument becomes the target and the tooltip, drawn underlined
        // in (0, 0, 238). With an empty first argument, the second argument is shown as the text.
        CHyperLink link;
        link.SetLink("https://example.org/orvane", QString());
        QCOMPARE(link.Target(), QString("https://example.org/orvane"));
        QCOMPARE(link.toolTip(), link.Target());
        QVERIFY(link.font().underline());
        QCOMPARE(link.LinkColour(), QColor(0, 0, 238));
        link.SetLink(QString(), "https://example.org/");
        QCOMPARE(link.text(), QString("https://example.org/"));
    }
};

// QTEST_MAIN runs every private slot as a test, with each _data slot feeding rows to the slot of
// the same name.
QTEST_MAIN(CControlsTest)
#include "desktop_controls_tests.moc"
