// The main window and the program: keys that never close it, the tab buttons, closing while a
// conversion runs, and one copy of the program at a time.
#include "DialogCatcher.h"

#include "app/MyConvertPara.h"
#include "app/desktop/ConvertAllDlg.h"
#include "app/desktop/ConvertDlg.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/OrvanePDFConverterDlg.h"
#include "app/desktop/SkinDialog.h"
#include "platform/InstanceLock.h"
#include "platform/Settings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
};

} // namespace

class CShellTest : public QObject
{
    Q_OBJECT
private slots:
    void EnterAndEscapeDoNothing()
    {
        SMainWindow main;
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(main.m_window.get(), key);
            QTest::keyClick(&main.m_window->PdfTab(), key);
        }
        QVERIFY(main.m_window->isVisible());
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
                                                  " Are you sure you want to stop the conversion? "}));
        QVERIFY(main.m_window->isVisible());
        main.m_para.m_officeConverting = 0;
        QTest::mouseClick(main.Button(1058), Qt::LeftButton);
        QVERIFY(!main.m_window->isVisible());
        QCOMPARE(catcher.m_messages.size(), 2);
    }

    // The program itself: while the lock is held a second copy ends at once with 0; without
    // it the program keeps running.
    void SecondCopyExitsAtOnce()
    {
        QTemporaryDir runtime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ORVANE_CONFIG", runtime.path() + "/registry.ini");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        auto lock = std::make_unique<CInstanceLock>();
        QVERIFY(lock->Acquire("OrvanePDFConverter"));

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(ORVANE_DESKTOP_PROGRAM, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        lock.reset();
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(ORVANE_DESKTOP_PROGRAM, {});
        QVERIFY(first.waitForStarted());
        QVERIFY(!first.waitForFinished(1500));
        first.kill();
        first.waitForFinished();
    }
};

QTEST_MAIN(CShellTest)
#include "desktop_shell_tests.moc"
