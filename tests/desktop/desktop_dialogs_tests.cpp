// The skinned dialogs: the window's shape from the magenta key, the message box's kinds and
// results, the password prompt and the finish dialog's list.
#include "app/desktop/Artwork.h"
#include "app/desktop/EnterPassWordDlg.h"
#include "app/desktop/FinishDlg.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/Skin.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTest>

namespace {

// Finds the child whose object name ControlName gives for the id. The result is null when no child
// of type T has that name, and the tests below use it without a null check.
template <class T>
T *Control(QWidget &window, int id)
{
    return window.findChild<T *>(ControlName(id));
}

} // namespace

class CDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    // The image is 6×3 and filled with the key colour, with four pixels set to other colours. Row
    // 0 keeps x=1..2 as one run and x=4 as a second run, row 1 is all key, and row 2 keeps x=0.
    // That gives three rectangles.
    void KeyRegionCutsMagentaRuns()
    {
        QImage picture(6, 3, QImage::Format_RGB32);
        picture.fill(g_keyColour);
        picture.setPixel(1, 0, qRgb(0, 0, 0));
        picture.setPixel(2, 0, qRgb(10, 10, 10));
        // This colour is one step from magenta in one channel and must still count as part of the
        // shape, so only exact key pixels are cut.
        picture.setPixel(4, 0, qRgb(255, 0, 254));
        picture.setPixel(0, 2, qRgb(255, 255, 255));
        const QRegion region = KeyRegion(picture);
        QCOMPARE(region.rectCount(), 3);
        QVERIFY(region.contains(QPoint(1, 0)) && region.contains(QPoint(2, 0)));
        QVERIFY(region.contains(QPoint(4, 0)) && region.contains(QPoint(0, 2)));
        // (3,0) lies between two kept runs and row 1 is entirely key, so neither may be in the
        // region.
        QVERIFY(!region.contains(QPoint(3, 0)) && !region.contains(QPoint(0, 1)));
    }

    // Message box 0 must take the exact size of background image 223. Its mask must contain every
    // pixel of that image except the key-coloured ones.
    void WindowMaskFollowsBackground()
    {
        CMessageBox box("text", "caption", 0);
        box.show();
        const QImage background = CArtwork::Image(223);
        QCOMPARE(box.size(), background.size());
        const QRegion mask = box.mask();
        QVERIFY(!mask.isEmpty());
        int cut = 0;
        for (int y = 0; y < background.height(); ++y) {
            for (int x = 0; x < background.width(); ++x) {
                const bool key = background.pixelColor(x, y) == g_keyColour;
                QCOMPARE(mask.contains(QPoint(x, y)), !key);
                cut += key;
            }
        }
        // Requiring at least one cut pixel keeps a plain full-rectangle mask from passing the
        // per-pixel loop.
        QVERIFY(cut > 0);
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        // Qt::Tool shares flag bits with other window types, so the test compares the whole masked
        // type rather than testing one bit.
        QVERIFY((box.windowFlags() & Qt::WindowType_Mask) == Qt::Tool);
    }

    // The 2× rendering must be exactly twice the logical size and still give the same key region
    // as the 1× rendering.
    void BackgroundsAtDoubleScaleFillTheMask()
    {
        const QImage fine = CArtwork::Image(180, 2.0);
        QCOMPARE(fine.size(), CArtwork::LogicalSize(180) * 2);
        QCOMPARE(KeyRegion(fine), KeyRegion(CArtwork::Image(180)));
    }

    // Pressing at (200,10) and moving to (230,30) is a shift of (30,20), and the window must move
    // by exactly that much.
    void TopBandAndTitleDragTheWindow()
    {
        CMessageBox box("text", "caption", 0);
        box.move(100, 100);
        box.show();
        const QPoint start = box.pos();
        QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(200, 10));
        // The move event is built by hand so that it reports the left button as held during the
        // move.
        QMouseEvent move(QEvent::MouseMove, QPointF(230, 30), box.mapToGlobal(QPointF(230, 30)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&box, &move);
        QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(230, 30));
        QCOMPARE(box.pos(), start + QPoint(30, 20));
        QVERIFY(Control<CFontStatic>(box, 1059));
    }

    // Each row gives the message type, the control clicked and the result the box must return.
    // Control 1047 returns 8 for both type 0 and type 68.
    void MessageBoxKinds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << 0 << 1 << 6;
        QTest::newRow("Yes") << 4 << 1 << 6;
        QTest::newRow("No") << 68 << 1068 << 7;
        QTest::newRow("close, Yes/No") << 68 << 1047 << 8;
        QTest::newRow("close, OK") << 0 << 1047 << 8;
    }
    void MessageBoxKinds()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(int, result);
        CMessageBox box("Please enter the page numbers.", "Orvane PDF Converter", type);
        box.open();
        QCOMPARE(Control<CFontStatic>(box, 1066)->text(), QString("Please enter the page numbers."));
        QCOMPARE(Control<CFontStatic>(box, 1059)->text(), QString("Orvane PDF Converter"));
        CHoverButton *ok = Control<CHoverButton>(box, 1);
        CHoverButton *no = Control<CHoverButton>(box, 1068);
        // Type 0 shows only control 1 with image 205. Any other type switches control 1 to image
        // 224 and shows control 1068 110 pixels to its right.
        QCOMPARE(ok->Image(), type == 0 ? 205 : 224);
        QCOMPARE(no->isVisible(), type != 0);
        if (type != 0)
            QCOMPARE(no->x() - ok->x(), 110);
        QTest::mouseClick(Control<CHoverButton>(box, button), Qt::LeftButton);
        QCOMPARE(box.result(), result);
    }

    void ShowMessageReturnsTheAnswer()
    {
        // The queued call runs only once ShowMessage has entered its modal loop, so the box
        // already exists as the active modal widget when control 1068 is clicked.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QWidget *box = QApplication::activeModalWidget();
                QTest::mouseClick(box->findChild<CHoverButton *>(ControlName(1068)), Qt::LeftButton);
            },
            Qt::QueuedConnection);
        // ShowMessage returns whatever the box's result is, here 7 from control 1068.
        QCOMPARE(ShowMessage("Are you sure you want to stop the conversion?", "Orvane PDF Converter", 68), 7);
    }

    void PasswordPromptReturnsTheText()
    {
        CEnterPassWordDlg prompt;
        prompt.SetFileName("secret.pdf");
        prompt.open();
        // The file name is placed in quotes inside the prompt text.
        QCOMPARE(Control<CFontStatic>(prompt, 1044)->text(),
                 QString("The file \"secret.pdf\" is protected by a password. Please enter the password to "
                         "convert it."));
        QCOMPARE(Control<CFontStatic>(prompt, 1060)->text(), QString("Enter password:"));
        QLineEdit *edit = Control<QLineEdit>(prompt, 2022);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // The space in the typed password must survive unchanged into Password().
        QTest::keyClicks(edit, "p4ss word");
        QTest::mouseClick(Control<CHoverButton>(prompt, 1), Qt::LeftButton);
        QCOMPARE(prompt.result(), int(QDialog::Accepted));
        QCOMPARE(prompt.Password(), QString("p4ss word"));
    }

    // Controls 2 and 1047 both reject the prompt, and the typed "x" is not reported by Password()
    // afterwards.
    void PasswordPromptCancel()
    {
        for (int button : {2, 1047}) {
            CEnterPassWordDlg prompt;
            prompt.open();
            QTest::keyClicks(Control<QLineEdit>(prompt, 2022), "x");
            QTest::mouseClick(Control<CHoverButton>(prompt, button), Qt::LeftButton);
            QCOMPARE(prompt.result(), int(QDialog::Rejected));
            QCOMPARE(prompt.Password(), QString());
        }
    }

    void FinishDialogListsSortedAndSelectsFirst()
    {
        CFinishDlg finish;
        // The names are added out of order; the list must show them sorted and select the first
        // one.
        finish.Finished() << "zeta.rtf" << "alpha.doc";
        finish.SetOutputFolder("/tmp/out");
        finish.open();
        QListWidget *list = Control<QListWidget>(finish, 5024);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("alpha.doc"));
        // SelectedPath joins the output folder and the selected name with a "/".
        QCOMPARE(finish.SelectedPath(), QString("/tmp/out/alpha.doc"));
        list->clearSelection();
        QCOMPARE(finish.SelectedPath(), QString());
        QTest::mouseClick(Control<CHoverButton>(finish, 2), Qt::LeftButton);
        // Control 2 rejects the dialog and also empties Finished().
        QVERIFY(finish.Finished().isEmpty());
        QCOMPARE(finish.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(CDialogsTest)
#include "desktop_dialogs_tests.moc"
