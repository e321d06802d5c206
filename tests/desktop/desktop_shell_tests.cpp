// The main window and the program: the keyboard (Tab order, focus frame, Enter, Escape,
// shortcuts, questions), the tab buttons, closing while a conversion runs, and one copy of the
// program at a time.
#include "DesktopFixtures.h"
#include "DialogCatcher.h"

#include "app/MyConvertPara.h"
#include "app/desktop/ConvertAllDlg.h"
#include "app/desktop/ConvertDlg.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/InstanceChannel.h"
#include "app/desktop/ListCtrlEx.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/OrvanePDFConverterDlg.h"
#include "app/desktop/SkinDialog.h"
#include "platform/InstanceLock.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

struct SMainWindow
{
    QTemporaryDir m_dir;
    CSettingsStore m_store{(m_dir.path() + "/registry.ini").toStdString()};
    MyConvertPara m_para;
    std::unique_ptr<COrvanePDFConverterDlg> m_window;

    SMainWindow()
    {
        SetStartupDefaults(m_para, "/tmp/");
        m_window = std::make_unique<COrvanePDFConverterDlg>(m_para, m_store);
        m_window->show();
    }
    CHoverButton *Button(int id) { return m_window->findChild<CHoverButton *>(ControlName(id)); }
    CListCtrlEx *List() { return m_window->findChild<CListCtrlEx *>(ControlName(1008)); }
    bool Activate()
    {
        m_window->activateWindow();
        return QTest::qWaitForWindowActive(m_window.get());
    }
    QString Focus() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // The names the focus visits while the key is pressed until it is back where it started.
    QStringList Walk(Qt::KeyboardModifiers modifiers)
    {
        QStringList visited{Focus()};
        for (int step = 0; step < 40; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            if (Focus() == visited.front())
                break;
            visited << Focus();
        }
        return visited;
    }
};

// Answers a question with keys, pressed while it is up.
int AnswerWithKeys(const QList<int> &keys)
{
    CMessageBox box("Replace it?", "Orvane PDF Converter", 1);
    QTimer::singleShot(0, &box, [&box, keys] {
        for (int combined : keys) {
            const QKeyCombination key = QKeyCombination::fromCombined(combined);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box, key.key(),
                            key.keyboardModifiers());
        }
    });
    return box.exec();
}

} // namespace

class CShellTest : public QObject
{
    Q_OBJECT
private slots:
    void EscapeNeverCloses()
    {
        SMainWindow main;
        QTest::keyClick(main.m_window.get(), Qt::Key_Escape);
        QTest::keyClick(&main.m_window->PdfTab(), Qt::Key_Escape);
        QVERIFY(main.m_window->isVisible());
    }

    // The window opens with the focus on "Add File(s)"; Enter presses the focused button.
    void FocusStartsOnAddFilesAndEnterPressesIt()
    {
        SMainWindow main;
        QVERIFY(main.Activate());
        QCOMPARE(main.Focus(), QString("id1009"));
        CDialogCatcher catcher;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(catcher.m_fileDialogs, 1);
    }

    // With a file listed, Tab visits every usable control once, the list as one stop, and
    // Shift+Tab walks the same way back.
    void TabVisitsEveryControl()
    {
        SMainWindow main;
        main.m_window->PdfTab().AddFiles({WriteTextPdf(main.m_dir.path() + "/one.pdf", 1)});
        QVERIFY(main.Activate());
        const QStringList forward = main.Walk(Qt::NoModifier);
        // Of each group of radio buttons only the chosen one is a stop; the arrows move within.
        QCOMPARE(forward, (QStringList{"id1009", "id1012", "id1023", "id2012", "id1017", "id1019", "id1020",
                                       "id1036", "id1050", "id1051", "id1061", "id1060", "id1058", "id1054",
                                       "id1022", "id1008"}));
        QStringList backward = main.Walk(Qt::ShiftModifier);
        std::reverse(backward.begin() + 1, backward.end());
        QCOMPARE(backward, forward);
    }

    // The button with the focus shows a frame that the others do not.
    void FocusFrameShown()
    {
        SMainWindow main;
        QVERIFY(main.Activate());
        const QImage focused = main.Button(1009)->grab().toImage();
        main.Button(1020)->setFocus();
        const QImage unfocused = main.Button(1009)->grab().toImage();
        QVERIFY(focused != unfocused);
    }

    // Ctrl+O opens the file dialog, from the page and from anywhere else in the window;
    // Ctrl+A in the list selects every file and Delete removes them.
    void Shortcuts()
    {
        SMainWindow main;
        CDialogCatcher catcher;
        const QString dir = main.m_dir.path();
        QTest::keyClick(main.List(), Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE(catcher.m_fileDialogs, 1);
        QTest::keyClick(main.m_window.get(), Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE(catcher.m_fileDialogs, 2);
        main.m_window->PdfTab().AddFiles({WriteTextPdf(dir + "/one.pdf", 1), WriteTextPdf(dir + "/two.pdf", 1)});
        QCOMPARE(main.List()->rowCount(), 2);
        QTest::keyClick(main.List(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(main.List()->selectionModel()->selectedRows().size(), 2);
        QTest::keyClick(main.List(), Qt::Key_Delete);
        QCOMPARE(main.List()->rowCount(), 0);
    }

    // Each button and radio button of the page and each tab button has its own Alt key,
    // shown underlined in its words.
    void Mnemonics()
    {
        SMainWindow main;
        const std::pair<int, const char *> keys[] = {
            {1009, "Alt+A"}, {1010, "Alt+R"}, {1012, "Alt+V"}, {1023, "Alt+E"}, {1020, "Alt+B"},
            {1036, "Alt+C"}, {2012, "Alt+L"}, {1014, "Alt+N"}, {1017, "Alt+T"}, {1018, "Alt+W"},
            {1054, "Alt+P"}, {1022, "Alt+X"}};
        QStringList wrong;
        for (const auto &[id, key] : keys) {
            auto *button = main.m_window->PdfTab().findChild<QAbstractButton *>(ControlName(id));
            if (!button)
                button = main.m_window->findChild<QAbstractButton *>(ControlName(id));
            if (button->shortcut() != QKeySequence(key))
                wrong << QString("%1=%2").arg(id).arg(button->shortcut().toString());
        }
        QCOMPARE(wrong, QStringList());
    }

    // A question: Enter answers with the default Yes, Escape and the No button with No.
    void QuestionKeys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("answer");
        QTest::newRow("Enter") << QList<int>{Qt::Key_Return} << int(CMessageBox::eOkYes);
        QTest::newRow("keypad Enter") << QList<int>{Qt::Key_Enter} << int(CMessageBox::eOkYes);
        QTest::newRow("Escape") << QList<int>{Qt::Key_Escape} << int(CMessageBox::eClosed);
        QTest::newRow("Tab to No, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << int(CMessageBox::eNo);
    }

    void QuestionKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, answer);
        QCOMPARE(AnswerWithKeys(keys), answer);
    }

    void TabButtonsSwapPagesAndImages()
    {
        SMainWindow main;
        QVERIFY(main.m_window->PdfTab().isVisible());
        QVERIFY(!main.m_window->OfficeTab().isVisible());
        QCOMPARE(main.Button(1054)->Image(), 183);
        QCOMPARE(main.Button(1022)->Image(), 184);
        QTest::mouseClick(main.Button(1022), Qt::LeftButton);
        QVERIFY(!main.m_window->PdfTab().isVisible());
        QVERIFY(main.m_window->OfficeTab().isVisible());
        QCOMPARE(main.Button(1054)->Image(), 182);
        QCOMPARE(main.Button(1022)->Image(), 185);
        QCOMPARE(main.m_window->OfficeTab().geometry(), main.m_window->findChild<QWidget *>(ControlName(1001))->geometry());
    }

    void ClosingDuringAConversion()
    {
        SMainWindow main;
        CDialogCatcher catcher;
        catcher.m_yesNo = {"No"};
        main.m_para.m_officeConverting = 1;
        QTest::mouseClick(main.Button(1058), Qt::LeftButton);
        main.m_window->close();
        QCOMPARE(catcher.m_messages, (QStringList{"Conversion is in progress, please wait for a moment.",
                                                  "Are you sure you want to stop the conversion?"}));
        QVERIFY(main.m_window->isVisible());
        main.m_para.m_officeConverting = 0;
        QTest::mouseClick(main.Button(1058), Qt::LeftButton);
        QVERIFY(!main.m_window->isVisible());
        QCOMPARE(catcher.m_messages.size(), 2);
    }

    // The program started while a copy runs: it hands its two files to the running copy, which
    // lists them, and ends at once with 0.
    void SecondStartHandsItsFilesOver()
    {
        QTemporaryDir runtime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ORVANE_CONFIG", runtime.path() + "/registry.ini");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        CInstanceLock lock;
        QVERIFY(lock.Acquire("OrvanePDFConverter"));
        SMainWindow main;
        CInstanceChannel channel;
        connect(&channel, &CInstanceChannel::FilesReceived, main.m_window.get(), &COrvanePDFConverterDlg::TakeHandedFiles);
        QVERIFY(channel.Listen(QString::fromStdString(lock.SocketPath())));
        const QString dir = main.m_dir.path();
        WriteTextPdf(dir + "/alpha.pdf", 1);
        WriteTextPdf(dir + "/beta.pdf", 2);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(dir);
        second.start(ORVANE_DESKTOP_PROGRAM, {"alpha.pdf", "beta.pdf"});
        QVERIFY(QTest::qWaitFor([&] { return main.List()->rowCount() == 2; }, 20000));
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(main.List()->item(0, 0)->text(), dir + "/alpha.pdf");
        QCOMPARE(main.List()->item(1, 0)->text(), dir + "/beta.pdf");
        QVERIFY(main.m_window->isVisible());
    }
};

QTEST_MAIN(CShellTest)
#include "desktop_shell_tests.moc"
