// The window as a new user meets it: the page list's hint and its check, the settings that
// change the run (pictures, the log), the four output formats, where the focus goes after
// Stop and Remove All, the Options window's check of its security, dropped files of the other
// tab, closing during a run, a window that grows and keeps its size, the whole reasons of
// failures, a run that goes on while Stop is asked, Yes to All, and files handed over during a
// run.
#include "DesktopFixtures.h"
#include "DialogCatcher.h"

#include "app/ConvertSettings.h"
#include "app/MyConvertPara.h"
#include "app/desktop/AboutDlg.h"
#include "app/desktop/BmpProgCtrl.h"
#include "app/desktop/ConvertAllDlg.h"
#include "app/desktop/ConvertDlg.h"
#include "app/desktop/EditEx.h"
#include "app/desktop/FailureDlg.h"
#include "app/desktop/FinishDlg.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/ListBoxEx.h"
#include "app/desktop/ListCtrlEx.h"
#include "app/desktop/OrvanePDFConverterDlg.h"
#include "app/desktop/RowResult.h"
#include "app/desktop/SettingDlg.h"
#include "app/desktop/SettingDlg2.h"
#include "app/desktop/SkinDialog.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// An engine whose pages take a while and are counted, so that a test can see a run go on.
std::atomic<int> g_slowPages{0};

class CSlowEngine : public CRtfEngine
{
public:
    explicit CSlowEngine(const char *rtfPath) : m_rtfPath(rtfPath) {}
    int Init() override { return 1; }
    void SetLayoutMode(uint8_t) override {}
    int ConvertPage(int32_t) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ++g_slowPages;
        return 1;
    }
    int AddPageGraphics(const CRtfShpObjectArray &) override { return 1; }
    int FinishPage(uint8_t) override { return 1; }
    int SaveAs(const char *) override
    {
        QFile rtf(m_rtfPath);
        return rtf.open(QIODevice::WriteOnly) && rtf.write("{\\rtf1 slow}") > 0 ? 1 : 0;
    }

private:
    QString m_rtfPath;
};

CRtfEngine *CreateSlowEngine(const char *, const char *rtfPath)
{
    return new CSlowEngine(rtfPath);
}

// One PDF tab with its own settings file, as the main window makes it.
struct SPdfTab
{
    QTemporaryDir m_dir;
    CSettingsStore m_store{(m_dir.path() + "/registry.ini").toStdString()};
    MyConvertPara m_para;
    std::unique_ptr<CConvertDlg> m_tab;

    explicit SPdfTab(TCreateRtfEngine engine = CreateDocumentEngine)
    {
        SetStartupDefaults(m_para, QDir::homePath().toStdString() + "/");
        m_tab = std::make_unique<CConvertDlg>(m_para, m_store, nullptr, engine);
        m_tab->show();
    }
    QString Path(const QString &name) const { return m_dir.path() + "/" + name; }
    CEditEx *Pages() { return Control<CEditEx>(*m_tab, 1015); }
    CListCtrlEx *List() { return Control<CListCtrlEx>(*m_tab, 1008); }
    void Convert(const QStringList &pdfs)
    {
        m_tab->AddFiles(pdfs);
        Control<QLineEdit>(*m_tab, 1019)->setText(m_dir.path() + "/");
        Control<QRadioButton>(*m_tab, 1017)->click();
        Click(*m_tab, 1036);
    }
    bool WaitForEnd() { return QTest::qWaitFor([this] { return !m_tab->Converting(); }, 60000); }
};

struct SMainWindow
{
    QTemporaryDir m_dir;
    CSettingsStore m_store{(m_dir.path() + "/registry.ini").toStdString()};
    MyConvertPara m_para;
    std::unique_ptr<COrvanePDFConverterDlg> m_window;

    SMainWindow() { Open(); }
    void Open()
    {
        SetStartupDefaults(m_para, "/tmp/");
        m_window = std::make_unique<COrvanePDFConverterDlg>(m_para, m_store);
        m_window->show();
    }
    int PdfRows() { return Control<CListCtrlEx>(m_window->PdfTab(), 1008)->rowCount(); }
    int OfficeRows() { return Control<CListBoxEx>(m_window->OfficeTab(), 1008)->count(); }
};

// The text of the help page without its markup, blanks made single.
QString HelpText()
{
    QString html = QString::fromUtf8(Contents(ORVANE_HELP_PAGE));
    html.remove(QRegularExpression("<[^>]*>"));
    html.replace("&amp;", "&");
    return html.simplified();
}

// The words of every choice a window offers: buttons with words, radio buttons, check boxes,
// the labels of settings and the items of their lists, the titles of groups.
QStringList OptionNames(QWidget &window)
{
    QStringList names;
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        names << button->text();
    for (QComboBox *combo : window.findChildren<QComboBox *>())
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
    for (QLabel *label : window.findChildren<QLabel *>())
        if (!label->isHidden())
            names << label->text();
    for (QGroupBox *group : window.findChildren<QGroupBox *>())
        names << group->title();
    names.replaceInStrings("&", "");
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

} // namespace

class CWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // The example is a placeholder: the edit is empty, and choosing All Pages and then Page
    // Number neither brings it back nor loses what was typed.
    void PageHintIsNoValue()
    {
        SPdfTab tab;
        QCOMPARE(tab.Pages()->text(), QString());
        QCOMPARE(tab.Pages()->placeholderText(), QString("e.g. 1,3,5,7-10"));
        Click(*tab.m_tab, 1014);
        QTest::keyClicks(tab.Pages(), "2-3");
        Click(*tab.m_tab, 2012);
        QVERIFY(!tab.Pages()->isEnabled());
        Click(*tab.m_tab, 1014);
        QCOMPARE(tab.Pages()->text(), QString("2-3"));
    }

    // The list is checked before the run, with the message of orvane-pdf2word --pages.
    void PageListCheckedBeforeTheRun_data()
    {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing typed") << "" << "Please enter the page numbers.";
        QTest::newRow("backward range") << "5-3" << "Page list '5-3': a range runs backwards.";
        QTest::newRow("page 0") << "0"
                                << "Page list '0': '0' is not a page number from 1 to 10000000 or a range of them.";
        QTest::newRow("doubled comma") << "1,,2" << "Page list '1,,2': '' is not a page number from 1 to 10000000 or a range of them.";
    }
    void PageListCheckedBeforeTheRun()
    {
        QFETCH(QString, pages);
        QFETCH(QString, message);
        SPdfTab tab;
        CDialogCatcher catcher;
        Click(*tab.m_tab, 1014);
        tab.Pages()->setText(pages);
        tab.Convert({WriteTextPdf(tab.Path("one.pdf"), 1)});
        QCOMPARE(catcher.m_messages, QStringList{message});
        QVERIFY(!tab.m_tab->Converting());
    }

    // Page Number with a list converts those pages only; "2-" runs to the end.
    void PageListChoosesThePages_data()
    {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("kept");
        QTest::newRow("one page") << "2" << "2";
        QTest::newRow("to the end") << "2-" << "23";
        QTest::newRow("list") << "1,3" << "13";
    }
    void PageListChoosesThePages()
    {
        QFETCH(QString, pages);
        QFETCH(QString, kept);
        SPdfTab tab;
        CDialogCatcher catcher;
        tab.m_para.m_autoOpen = "No";
        Click(*tab.m_tab, 1014);
        tab.Pages()->setText(pages);
        tab.Convert({WriteTextPdf(tab.Path("three.pdf"), 3, "Page number %1 here")});
        QVERIFY(tab.WaitForEnd());
        const QByteArray rtf = Contents(tab.Path("three.rtf"));
        for (char page : QByteArray("123"))
            QCOMPARE(rtf.contains(QByteArray("number ") + page), kept.contains(QLatin1Char(page)));
    }

    // Discard Images: Yes writes no picture; the log folder is made and each run appends its
    // files with their results.
    void SettingsTakeEffect()
    {
        SPdfTab tab;
        CDialogCatcher catcher;
        const QString logs = tab.Path("logs/runs");
        const QString pdf = WritePicturePdf(tab.Path("picture.pdf"));
        QStringList pictures;
        for (const char *discard : {"Yes", "No"}) {
            CConvertSettings settings;
            settings.m_autoOpen = "No";
            settings.m_imageFilter = discard;
            settings.m_logFolder = logs.toStdString();
            QVERIFY(settings.Save(tab.m_store));
            tab.m_tab = std::make_unique<CConvertDlg>(tab.m_para, tab.m_store);
            tab.m_tab->show();
            tab.Convert({pdf});
            QVERIFY(tab.WaitForEnd());
            const QByteArray rtf = Contents(tab.Path("picture.rtf"));
            QVERIFY(rtf.contains("A page with a picture"));
            pictures << (rtf.contains("\\pict") ? "picture" : "none");
        }
        QCOMPARE(pictures, (QStringList{"none", "picture"}));
        const QStringList lines = QString::fromUtf8(Contents(logs + "/" + g_runLogName)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines)
            QVERIFY2(line.endsWith("  Converted  " + pdf), qPrintable(line));
    }

    // The window offers every format of the command line; the choice is the run's format and
    // is stored, as the settings' list of formats shows.
    void FourFormatsOffered_data()
    {
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("format");
        QTest::newRow("rtf") << 1017 << "rtf";
        QTest::newRow("doc") << 1018 << "doc";
        QTest::newRow("docx") << 1024 << "docx";
        QTest::newRow("odt") << 1025 << "odt";
    }
    void FourFormatsOffered()
    {
        QFETCH(int, radio);
        QFETCH(QString, format);
        SPdfTab tab;
        Click(*tab.m_tab, radio);
        QCOMPARE(QString::fromStdString(tab.m_para.m_docFormat), format);
        std::string stored;
        QVERIFY(tab.m_store.GetString(g_settingsKey, g_docFormatValue, stored));
        QCOMPARE(QString::fromStdString(stored), format);
        CSettingDlg settings(tab.m_store);
        QCOMPARE(Control<QComboBox>(settings, 2030)->currentText(), format);
        QCOMPARE(Control<QComboBox>(settings, 2030)->count(), 4);
        SPdfTab reopened;
        reopened.m_tab = std::make_unique<CConvertDlg>(reopened.m_para, tab.m_store);
        QVERIFY(Control<QRadioButton>(*reopened.m_tab, radio)->isChecked());
    }

    // Remove All and a confirmed Stop leave the focus on the list, not on the title band.
    void FocusStaysOnTheList()
    {
        SMainWindow main;
        CDialogCatcher catcher;
        CConvertDlg &tab = main.m_window->PdfTab();
        tab.AddFiles({WriteTextPdf(main.m_dir.path() + "/a.pdf", 1)});
        main.m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.m_window.get()));
        Control<QWidget>(tab, 1012)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(main.PdfRows(), 0);
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>(tab, 1008));
        QCOMPARE(catcher.m_messages, QStringList());
    }

    void FocusStaysOnTheListAfterStop()
    {
        SPdfTab tab(CreateSlowEngine);
        CDialogCatcher catcher;
        tab.m_tab->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tab.m_tab.get()));
        tab.Convert({WriteTextPdf(tab.Path("long.pdf"), 40)});
        Control<QWidget>(*tab.m_tab, 1036)->setFocus();
        QVERIFY(QTest::qWaitFor([] { return g_slowPages > 0; }, 10000));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(tab.m_tab->focusWidget(), static_cast<QWidget *>(tab.List()));
        QVERIFY(tab.WaitForEnd());
    }

    // The run goes on while Stop is asked; Yes then ends it.
    void RunGoesOnWhileStopIsAsked()
    {
        SPdfTab tab(CreateSlowEngine);
        CDialogCatcher catcher;
        tab.Convert({WriteTextPdf(tab.Path("a.pdf"), 20), WriteTextPdf(tab.Path("b.pdf"), 20)});
        bool wentOn = false;
        catcher.m_whileAsked = [&] {
            const int asked = g_slowPages;
            wentOn = QTest::qWaitFor([&] { return g_slowPages >= asked + 2; }, 10000);
        };
        g_slowPages = 0;
        Click(*tab.m_tab, 1036);
        QVERIFY(tab.WaitForEnd());
        QVERIFY(wentOn);
        QCOMPARE(catcher.m_messages, QStringList{"Are you sure you want to stop the conversion?"});
        QVERIFY(g_slowPages < 40);
    }

    // The status line names the file in progress, and the bar shows the whole run: it passes
    // each file's share as that file ends, not before.
    void StatusNamesTheFileInProgress()
    {
        SPdfTab tab(CreateSlowEngine);
        CDialogCatcher catcher;
        tab.m_para.m_autoOpen = "No";
        QStringList statuses;
        connect(Control<QLineEdit>(*tab.m_tab, 1043), &QLineEdit::textChanged,
                [&](const QString &text) { statuses << text; });
        QList<int> bar;
        auto *progress = Control<CBmpProgCtrl>(*tab.m_tab, 1031);
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (bar.isEmpty() || bar.last() != progress->Value())
                bar << progress->Value();
        });
        watch.start(5);
        tab.Convert({WriteTextPdf(tab.Path("first.pdf"), 2), WriteTextPdf(tab.Path("second.pdf"), 2)});
        QVERIFY(tab.WaitForEnd());
        QVERIFY(statuses.contains("first.pdf (file 1 of 2)"));
        QVERIFY(statuses.contains("first.pdf: Converting page 2."));
        QVERIFY(statuses.contains("second.pdf (file 2 of 2)"));
        QVERIFY(statuses.contains("second.pdf: Converting page 1."));
        QCOMPARE(statuses.last(), QString("Complete"));
        QVERIFY2(std::is_sorted(bar.begin(), bar.end()), qPrintable(QString::number(bar.size())));
        QVERIFY(bar.contains(25) && bar.contains(50) && bar.contains(75));
        QCOMPARE(bar.last(), 100);
    }

    // Security needs an owner password: OK refuses it on the Security page and keeps the
    // window open; Cancel then puts back what was there.
    void OptionsRefuseSecurityWithoutOwnerPassword()
    {
        CSettingDlg2 window;
        window.show();
        window.ShowPage(202);
        CDialogCatcher catcher;
        Control<QCheckBox>(window, 2005)->click();
        Control<QLineEdit>(window, 2023)->clear();
        Click(window, 1061);
        QCOMPARE(catcher.m_messages,
                 QStringList{"The owner password is empty, so the PDF could not be encrypted; give an owner password."});
        QVERIFY(window.isVisible());
        QVERIFY(Control<QWidget>(window, 233)->isVisible());
        QVERIFY(!window.Options().m_securityEnabled);
        Control<QLineEdit>(window, 2023)->setText("owner secret");
        Click(window, 1061);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(window.Options().m_securityEnabled);
    }

    // LZW is offered, but the PDF writer compresses with Flate only: OK refuses it on the
    // Advanced page.
    void OptionsRefuseLzw()
    {
        CSettingDlg2 window;
        window.show();
        CDialogCatcher catcher;
        window.ShowPage(204);
        Control<QComboBox>(window, 1032)->setCurrentIndex(kCompressLzw);
        Click(window, 1061);
        QCOMPARE(catcher.m_messages,
                 QStringList{"LZW document compression is not available (Ghostscript writes Flate only); choose Flate."});
        QVERIFY(window.isVisible());
        QVERIFY(Control<QWidget>(window, 134)->isVisible());
        QCOMPARE(window.Options().m_compression, int(kCompressFlate));
    }

    // Files of the other tab's kind go to it; files of neither kind are named once.
    void DroppedFilesFindTheirTab()
    {
        SMainWindow main;
        CDialogCatcher catcher;
        const QString dir = main.m_dir.path();
        QFile(dir + "/notes.txt").open(QIODevice::WriteOnly);
        QFile(dir + "/photo.png").open(QIODevice::WriteOnly);
        main.m_window->PdfTab().OnFilesDropped({WriteTextPdf(dir + "/a.pdf", 1), WriteLetter(dir + "/letter.doc"),
                                                dir + "/notes.txt", dir + "/photo.png"});
        QCOMPARE(main.PdfRows(), 1);
        QCOMPARE(main.OfficeRows(), 1);
        // The office list is a table as the PDF list is: the document, its size, its result.
        auto *office = Control<CListBoxEx>(main.m_window->OfficeTab(), 1008);
        QCOMPARE(office->PathAt(0), dir + "/letter.doc");
        QCOMPARE(office->item(0, 1)->text(), FormatFileSize(QString::number(QFileInfo(dir + "/letter.doc").size())));
        QCOMPARE(office->horizontalHeaderItem(2)->text(), QString("Result"));
        QCOMPARE(catcher.m_messages,
                 QStringList{"Not added, as neither a PDF file nor a Word or Excel document: notes.txt, photo.png."});
        QVERIFY(main.m_window->PdfTab().isVisible());
        // Office documents alone bring their tab forward; PDF files dropped there go back.
        main.m_window->PdfTab().OnFilesDropped({WriteLetter(dir + "/memo.doc")});
        QVERIFY(main.m_window->OfficeTab().isVisible());
        main.m_window->OfficeTab().OnFilesDropped({WriteTextPdf(dir + "/b.pdf", 1)});
        QVERIFY(main.m_window->PdfTab().isVisible());
        QCOMPARE(main.PdfRows(), 2);
        QCOMPARE(main.OfficeRows(), 2);
        QCOMPARE(catcher.m_messages.size(), 1);
    }

    // Files a second start hands over during a run wait for its end instead of being lost.
    void HandedFilesWaitForTheRun()
    {
        SMainWindow main;
        CDialogCatcher catcher;
        main.m_para.m_officeConverting = 1;
        main.m_window->TakeHandedFiles({WriteTextPdf(main.m_dir.path() + "/late.pdf", 1)});
        QCOMPARE(main.PdfRows(), 0);
        main.m_para.m_officeConverting = 0;
        emit main.m_window->OfficeTab().RunEnded();
        QCOMPARE(main.PdfRows(), 1);
        QCOMPARE(catcher.m_messages, QStringList());
    }

    // The grip makes the window larger: the list and its file column take the room, the
    // buttons keep to the right edge; the size is there at the next start.
    void WindowGrowsAndKeepsItsSize()
    {
        SMainWindow main;
        CConvertDlg &tab = main.m_window->PdfTab();
        const QSize first = main.m_window->size();
        QCOMPARE(first, QSize(660, 540));
        auto *list = Control<CListCtrlEx>(tab, 1008);
        const QRect listBefore = list->geometry();
        const int columnBefore = list->horizontalHeader()->sectionSize(0);
        const QRect convertBefore = Control<QWidget>(tab, 1036)->geometry();
        main.m_window->resize(900, 700);
        QCOMPARE(list->size(), listBefore.size() + QSize(240, 160));
        QVERIFY(list->horizontalHeader()->sectionSize(0) >= columnBefore + 200);
        QCOMPARE(Control<QWidget>(tab, 1036)->geometry(), convertBefore.translated(240, 160));
        QCOMPARE(Control<QWidget>(*main.m_window, 1058)->x(), 900 - 32);
        main.m_window->close();
        main.Open();
        QCOMPARE(main.m_window->size(), QSize(900, 700));
    }

    // Every failure with its whole reason, wrapped, however long.
    void FailuresShowTheirWholeReasons()
    {
        const QString reason = "the office could not make the document: " + QString("a long reason ").repeated(20) + "end";
        const QStringList failures{"report.pdf: " + reason, "letter.pdf: wrong password"};
        CFailureDlg dialog(failures);
        QCOMPARE(dialog.Heading(), QString("2 files were not converted:"));
        QCOMPARE(dialog.Text(), failures.join('\n'));
        QCOMPARE(dialog.findChild<QPlainTextEdit *>()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    // Yes to All answers for every later file of the run.
    void YesToAllReplacesTheRest()
    {
        SPdfTab tab;
        CDialogCatcher catcher;
        catcher.m_yesNo = {"Yes to All"};
        tab.m_para.m_autoOpen = "No";
        QStringList pdfs;
        for (const QString name : {"a", "b", "c"}) {
            pdfs << WriteTextPdf(tab.Path(name + ".pdf"), 1);
            QFile old(tab.Path(name + ".rtf"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        tab.Convert(pdfs);
        QVERIFY(tab.WaitForEnd());
        QVERIFY(QTest::qWaitFor([&] { return catcher.m_messages.size() == 2; }, 5000));
        QVERIFY(catcher.m_messages[0].endsWith("a.rtf already exists. Do you want to replace it?"));
        QCOMPARE(catcher.m_messages[1], QString("3 files converted."));
        for (const QString name : {"a", "b", "c"})
            QVERIFY(Contents(tab.Path(name + ".rtf")).startsWith("{\\rtf"));
    }

    // The about box and the finish dialog open with the focus on what Enter should do.
    void DialogsOpenAwayFromTheirCloseButton()
    {
        CAboutDlg about;
        about.show();
        about.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>(about, 1));
        CFinishDlg finish;
        finish.Finished() = {"a.rtf"};
        finish.show();
        finish.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&finish));
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>(finish, 5024));
    }

    // The help page names every choice of the main window, the settings and the options.
    void HelpNamesEveryOption()
    {
        const QString help = HelpText();
        QVERIFY(help.size() > 1000);
        SMainWindow main;
        CSettingDlg settings(main.m_store);
        CSettingDlg2 options;
        QStringList missing;
        for (QWidget *window : {static_cast<QWidget *>(main.m_window.get()), static_cast<QWidget *>(&settings),
                                static_cast<QWidget *>(&options)})
            for (const QString &name : OptionNames(*window))
                if (!help.contains(name))
                    missing << name;
        QCOMPARE(missing.join(" | "), QString());
    }
};

QTEST_MAIN(CWindowTest)
#include "desktop_window_tests.moc"
