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
#include "app/desktop/ListBoxEx.h"
#include "app/desktop/ListCtrlEx.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/OrvanePDFConverterDlg.h"
#include "app/desktop/SkinDialog.h"
#include "platform/InstanceLock.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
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
    // What the keys of the mnemonics test change: the tab in view, the files of both lists,
    // the page and format choices, the converted files and the windows opened over a tab.
    QString State(const QStringList &opened)
    {
        CConvertDlg &pdf = m_window->PdfTab();
        const QStringList out = QDir(m_dir.path() + "/out").entryList(QDir::Files);
        return QString("%1 tab | %2 pdf, %3 office | %4 | %5 | out:%6 | opened:%7")
            .arg(pdf.isVisible() ? "pdf" : "office")
            .arg(List()->rowCount())
            .arg(m_window->OfficeTab().findChild<CListBoxEx *>(ControlName(1008))->count())
            .arg(pdf.findChild<QRadioButton *>(ControlName(1014))->isChecked() ? "page numbers" : "all pages")
            .arg(QString::fromStdString(m_para.m_docFormat))
            .arg(out.isEmpty() ? QString() : " " + out.join(' '))
            .arg(opened.isEmpty() ? QString() : " " + opened.join(", "));
    }
};

// Closes the modal window that is up, noting its title and the tab it belongs to.
void CloseModal(SMainWindow &main, QStringList &opened)
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    const QWidget *office = &main.m_window->OfficeTab();
    const QWidget *owner = dialog->parentWidget();
    opened << dialog->windowTitle() + (owner == office || office->isAncestorOf(owner) ? " over office" : " over pdf");
    dialog->reject();
}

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

    // Alt and a letter, pressed on the window as the window system delivers keys, presses the
    // button or radio button whose words show that letter underlined, on the tab in view only.
    // Each row lists the state of the window after each key.
    void MnemonicsPress_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("states");
        const int alt = Qt::AltModifier;
        const QString start = "pdf tab | 2 pdf, 1 office | page numbers | rtf | out: | opened:";
        QTest::newRow("Add File(s)") << QList<int>{alt | Qt::Key_A}
                                     << QStringList{QString(start).replace("opened:", "opened: Add File(s) over pdf")};
        QTest::newRow("Remove") << QList<int>{alt | Qt::Key_R} << QStringList{QString(start).replace("2 pdf", "1 pdf")};
        QTest::newRow("Remove All") << QList<int>{alt | Qt::Key_V} << QStringList{QString(start).replace("2 pdf", "0 pdf")};
        QTest::newRow("Settings") << QList<int>{alt | Qt::Key_E}
                                  << QStringList{QString(start).replace("opened:", "opened: Settings over pdf")};
        QTest::newRow("Browse") << QList<int>{alt | Qt::Key_B}
                                << QStringList{QString(start).replace("opened:", "opened: Output Folder over pdf")};
        QTest::newRow("All Pages, Page Number")
            << QList<int>{alt | Qt::Key_L, alt | Qt::Key_N}
            << QStringList{QString(start).replace("page numbers", "all pages"), start};
        QTest::newRow("Word, Rich Text")
            << QList<int>{alt | Qt::Key_W, alt | Qt::Key_T} << QStringList{QString(start).replace("rtf", "docx"), start};
        QTest::newRow("Word 97-2003, OpenDocument")
            << QList<int>{alt | Qt::Key_D, alt | Qt::Key_O}
            << QStringList{QString(start).replace("rtf", "doc"), QString(start).replace("rtf", "odt")};
        const QString allPages = QString(start).replace("page numbers", "all pages");
        QTest::newRow("Convert") << QList<int>{alt | Qt::Key_L, alt | Qt::Key_C}
                                 << QStringList{allPages, QString(allPages)
                                                              .replace("out:", "out: alpha.rtf beta.rtf")
                                                              .replace("opened:", "opened: Orvane PDF Converter over pdf")};
        const QString office = QString(start).replace("pdf tab", "office tab");
        QTest::newRow("office tab, its Add File(s), Options and Remove All, PDF tab")
            << QList<int>{alt | Qt::Key_X, alt | Qt::Key_A, alt | Qt::Key_E, alt | Qt::Key_V, alt | Qt::Key_P}
            << QStringList{office, QString(office).replace("opened:", "opened: Add File(s) over office"),
                           QString(office).replace("opened:", "opened: Add File(s) over office, Options over office"),
                           QString(office)
                               .replace("1 office", "0 office")
                               .replace("opened:", "opened: Add File(s) over office, Options over office"),
                           QString(start)
                               .replace("1 office", "0 office")
                               .replace("opened:", "opened: Add File(s) over office, Options over office")};
    }

    void MnemonicsPress()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, states);
        SMainWindow main;
        const QString dir = main.m_dir.path();
        QDir(dir).mkdir("out");
        main.m_window->PdfTab().AddFiles({WriteTextPdf(dir + "/alpha.pdf", 1), WriteTextPdf(dir + "/beta.pdf", 1)});
        main.m_window->OfficeTab().OnFilesDropped({WriteLetter(dir + "/letter.doc")});
        main.m_window->PdfTab().findChild<QLineEdit *>(ControlName(1019))->setText(dir + "/out/");
        main.List()->selectRow(0);
        QTest::mouseClick(main.m_window->PdfTab().findChild<QRadioButton *>(ControlName(1014)), Qt::LeftButton);
        QTest::mouseClick(main.m_window->PdfTab().findChild<QRadioButton *>(ControlName(1017)), Qt::LeftButton);
        QVERIFY(main.Activate());
        QStringList opened;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] { CloseModal(main, opened); });
        closer.start(20);
        QCOMPARE(main.State(opened), "pdf tab | 2 pdf, 1 office | page numbers | rtf | out: | opened:");
        for (int i = 0; i < keys.size(); ++i) {
            const QKeyCombination key = QKeyCombination::fromCombined(keys[i]);
            QVERIFY(main.Activate());
            QTest::keyClick(main.m_window->windowHandle(), key.key(), key.keyboardModifiers());
            QTRY_COMPARE_WITH_TIMEOUT(main.State(opened), states[i], 20000);
        }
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

    // The close button asks as Alt+F4 does: No keeps the window, Yes stops and quits.
    void ClosingDuringAConversion()
    {
        SMainWindow main;
        CDialogCatcher catcher;
        catcher.m_yesNo = {"No", "No", "Yes"};
        main.m_para.m_officeConverting = 1;
        QTest::mouseClick(main.Button(1058), Qt::LeftButton);
        main.m_window->close();
        const QString question = "A conversion is running. Stop it and quit?";
        QCOMPARE(catcher.m_messages, (QStringList{question, question}));
        QVERIFY(main.m_window->isVisible());
        QTest::mouseClick(main.Button(1058), Qt::LeftButton);
        QVERIFY(!main.m_window->isVisible());
        QCOMPARE(catcher.m_messages.size(), 3);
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
