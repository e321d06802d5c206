// The about box: its shape from the alpha of its picture, its texts and link, the buttons
// that end it and the band that drags it.
#include "app/desktop/AboutDlg.h"
#include "app/desktop/Artwork.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/HyperLink.h"
#include "app/desktop/SkinDialog.h"

#include <QTest>

namespace {

// The window's child of type T whose object name is the one ControlName gives for id; null if
// there is none.
template <class T>
T *Control(QWidget &window, int id)
{
    return window.findChild<T *>(ControlName(id));
}

} // namespace

class CAboutTest : public QObject
{
    Q_OBJECT
private slots:
    // Every pixel of picture 204 with zero alpha must lie outside the mask, and every other pixel
    // inside it. cut counts the cleared pixels so that an all-opaque picture cannot pass, and two
    // corners of the 360 by 240 box must be cut.
    void ShapeFollowsThePicturesAlpha()
    {
        CAboutDlg about;
        about.show();
        const QImage picture = CArtwork::Image(204);
        QCOMPARE(about.size(), picture.size());
        QCOMPARE(about.objectName(), ControlName(135));
        QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
        const QRegion mask = about.mask();
        int cut = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const bool clear = picture.pixelColor(x, y).alpha() == 0;
                QCOMPARE(mask.contains(QPoint(x, y)), !clear);
                cut += clear;
            }
        }
        QVERIFY(cut > 0);
        QVERIFY(!mask.contains(QPoint(0, 0)) && !mask.contains(QPoint(359, 239)));
    }

    // Checks the title and name fonts by pixel size, that notices 1063 and 1064 are filled, and
    // that the link both shows and targets g_makerSite and lies inside the box.
    void ShowsNameVersionNoticesAndTheMakersSite()
    {
        CAboutDlg about;
        CFontStatic *title = Control<CFontStatic>(about, 1059);
        CFontStatic *name = Control<CFontStatic>(about, 1062);
        QCOMPARE(title->text(), QString("About Orvane PDF Converter"));
        QCOMPARE(title->font().family(), QString("Tahoma"));
        QCOMPARE(title->font().pixelSize(), 16);
        QCOMPARE(name->text(), QString("Orvane PDF Converter 5.0"));
        QCOMPARE(name->font().family(), QString("Tahoma"));
        QCOMPARE(name->font().pixelSize(), 24);
        QVERIFY(!Control<CFontStatic>(about, 1063)->text().isEmpty());
        QVERIFY(!Control<CFontStatic>(about, 1064)->text().isEmpty());
        CHyperLink *link = Control<CHyperLink>(about, 1065);
        QCOMPARE(link->Target(), QString(g_makerSite));
        QCOMPARE(link->text(), QString(g_makerSite));
        QVERIFY(QRect(QPoint(0, 0), about.size()).contains(link->geometry()));
    }

    // OK (control 1, picture 205) accepts the box; close (control 1047, picture 203) rejects it.
    void OkAndCloseEndIt_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << 1 << 205 << int(QDialog::Accepted);
        QTest::newRow("close") << 1047 << 203 << int(QDialog::Rejected);
    }
    void OkAndCloseEndIt()
    {
        QFETCH(int, button);
        QFETCH(int, image);
        QFETCH(int, result);
        CAboutDlg about;
        // open shows the box window-modal without blocking, so the click below can end it.
        about.open();
        CHoverButton *ender = Control<CHoverButton>(about, button);
        QCOMPARE(ender->Image(), image);
        // The button must lie inside the shaped mask, or part of it would be cut away.
        QVERIFY(about.mask().contains(ender->geometry()));
        QTest::mouseClick(ender, Qt::LeftButton);
        QCOMPARE(about.result(), result);
        QVERIFY(!about.isVisible());
    }

    void TitleBandDragsTheWindow()
    {
        CAboutDlg about;
        about.move(100, 100);
        about.show();
        const QPoint start = about.pos();
        // A press at (316, 14) lies in the title band; moving to (356, 44), a shift of (40, 30),
        // must drag the window by the same amount.
        QTest::mousePress(&about, Qt::LeftButton, {}, QPoint(316, 14));
        // The move event is built by hand so that it reports the left button as held, as a drag
        // needs.
        QMouseEvent move(QEvent::MouseMove, QPointF(356, 44), about.mapToGlobal(QPointF(356, 44)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(&about, &move);
        QTest::mouseRelease(&about, Qt::LeftButton, {}, QPoint(356, 44));
        QCOMPARE(about.pos(), start + QPoint(40, 30));

        // A press at y 100 is below the band, so moving by (20, 20) must leave the window where
        // the first drag put it.
        QTest::mousePress(&about, Qt::LeftButton, {}, QPoint(300, 100));
        QMouseEvent below(QEvent::MouseMove, QPointF(320, 120), about.mapToGlobal(QPointF(320, 120)), Qt::NoButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(&about, &below);
        QTest::mouseRelease(&about, Qt::LeftButton, {}, QPoint(320, 120));
        QCOMPARE(about.pos(), start + QPoint(40, 30));
    }
};

QTEST_MAIN(CAboutTest)
#include "desktop_about_tests.moc"
