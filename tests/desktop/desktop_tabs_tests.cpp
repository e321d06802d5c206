// The two tab pages driven as a user would: refusals and their messages, adding a locked PDF,
// real conversions through the worker thread, the replace prompt, a locked office document
// given a wrong password, a confirmed stop, and the files compared with those of the
// command-line tool.
#include "DesktopFixtures.h"
#include "DialogCatcher.h"

#include "app/MyConvertPara.h"
#include "app/ConvertSettings.h"
#include "app/desktop/BmpProgCtrl.h"
#include "app/desktop/ConvertAllDlg.h"
#include "app/desktop/ConvertDlg.h"
#include "app/desktop/EnableEdit.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/ListBoxEx.h"
#include "app/desktop/ListCtrlEx.h"
#include "app/desktop/OrvanePDFConverterDlg.h"
#include "app/desktop/SettingDlg.h"
#include "app/desktop/SkinDialog.h"
#include "office2pdf/OfficeSession.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// An engine that holds its first page until the run is asked to stop, so that a stop always
// arrives in the middle of a file, however fast the machine is.
MyConvertPara *g_heldRequest = nullptr;
std::atomic<int> g_heldPages{0};

class CHeldEngine : public CRtfEngine
{
public:
    int Init() override { return 1; }
    void SetLayoutMode(uint8_t) override {}
    int ConvertPage(int32_t) override
    {
        ++g_heldPages;
        while (!g_heldRequest->m_stop.Raised())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return 1;
    }
    int AddPageGraphics(const CRtfShpObjectArray &) override { return 1; }
    int FinishPage(uint8_t) override { return 1; }
    int SaveAs(const char *) override { return 1; }
};

CRtfEngine *CreateHeldEngine(const char *, const char *)
{
    return new CHeldEngine;
}

// The page count and page size lines of pdfinfo: what must agree between two PDFs made from
// one document at different times.
QString PagesOf(const QString &pdf)
{
    QTemporaryDir dir;
    TProcessOptions options;
    options.m_stdoutPath = (dir.path() + "/info.txt").toStdString();
    options.m_stderrPath = "-";
    RunProcess({"pdfinfo", pdf.toStdString()}, options);
    QStringList lines = QString::fromStdString(ReadFile(options.m_stdoutPath)).split('\n');
    return lines.filter(QRegularExpression("^(Pages|Page size):")).join('\n');
}

// A Word document that opens only with `password`, written by an office of its own into
// `folder` as "locked.doc"; its path, or empty.
QString WriteLockedDocument(const QString &folder, const std::string &password)
{
    QTemporaryDir work;
    COfficeSession writer;
    std::string error;
    if (!writer.Start(work.path().toStdString(), error))
        return QString();
    TProcessOptions quiet;
    quiet.m_quiet = true;
    const bool written = RunProcess({PythonProgram(), ORVANE_MAKE_DOCUMENTS, writer.Pipe(), folder.toStdString(),
                                     password, "--locked-only"},
                                    quiet)
                             .Succeeded();
    return written ? folder + "/locked.doc" : QString();
}

// One tab with its own request and settings file, as the main window would make it.
struct SPdfTab
{
    QTemporaryDir m_dir;
    CSettingsStore m_store{(m_dir.path() + "/registry.ini").toStdString()};
    MyConvertPara m_para;
    std::unique_ptr<CConvertDlg> m_tab;

    SPdfTab()
    {
        SetStartupDefaults(m_para, QDir::homePath().toStdString() + "/");
        m_tab = std::make_unique<CConvertDlg>(m_para, m_store);
        m_tab->show();
    }
    QString Status() { return Control<CEnableEdit>(*m_tab, 1043)->text(); }
    QLineEdit *OutDir() { return Control<QLineEdit>(*m_tab, 1019); }
    int Rows() { return Control<CListCtrlEx>(*m_tab, 1008)->rowCount(); }
    // The result column of every row.
    QStringList Results()
    {
        QStringList results;
        for (int row = 0; row < Rows(); ++row)
            results << Control<CListCtrlEx>(*m_tab, 1008)->item(row, 3)->text();
        return results;
    }
    void ChooseRtf() { Control<QRadioButton>(*m_tab, 1017)->click(); }
    bool WaitForEnd() { return QTest::qWaitFor([this] { return !m_tab->Converting(); }, 120000); }
};

} // namespace

class CTabsTest : public QObject
{
    Q_OBJECT
private slots:
    void PdfTabRefusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty list") << "convert" << "No PDF File";
        QTest::newRow("missing folder") << "convert missing folder"
                                        << "The output folder does not exist. Please choose an existing folder.";
        QTest::newRow("read-only folder") << "convert read-only folder"
                                          << "The output folder cannot be written to. Please choose another folder.";
        QTest::newRow("empty page edit") << "convert empty pages" << "Please enter the page numbers.";
        QTest::newRow("backward range") << "convert 5-3" << "Page list '5-3': a range runs backwards.";
        QTest::newRow("other tab busy") << "convert busy" << "A conversion is running. Please wait until it ends.";
        QTest::newRow("missing file") << "add missing" << "The file does not exist.";
        QTest::newRow("not a pdf") << "add text" << "This file format is not supported.";
        QTest::newRow("twice") << "add twice" << "This PDF file is already in the list.";
        QTest::newRow("dropped twice") << "drop twice" << "";
    }

    void PdfTabRefusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        SPdfTab tab;
        CDialogCatcher catcher;
        const QString pdf = WriteTextPdf(tab.m_dir.path() + "/one.pdf", 1);
        const bool listed = action != "convert" && !action.startsWith("add");
        if (listed) {
            tab.m_tab->AddFiles({pdf});
            tab.OutDir()->setText(tab.m_dir.path() + "/");
        }
        if (action.contains("missing folder"))
            tab.OutDir()->setText(tab.m_dir.path() + "/nowhere/");
        if (action.contains("read-only folder")) {
            QDir(tab.m_dir.path()).mkdir("locked");
            QFile::setPermissions(tab.m_dir.path() + "/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            tab.OutDir()->setText(tab.m_dir.path() + "/locked/");
            if (QFileInfo(tab.m_dir.path() + "/locked").isWritable())
                QSKIP("these rights write into any folder");
        }
        if (action.contains("empty pages") || action.contains("5-3")) {
            Control<QRadioButton>(*tab.m_tab, 1014)->click();
            Control<QLineEdit>(*tab.m_tab, 1015)->setText(action.contains("5-3") ? "5-3" : "");
        }
        tab.m_para.m_officeConverting = action.contains("busy") ? 1 : 0;
        if (action.startsWith("convert"))
            tab.m_tab->OnConvert();
        else if (action == "add missing")
            tab.m_tab->AddFiles({tab.m_dir.path() + "/gone.pdf", pdf});
        else if (action == "add text")
            tab.m_tab->AddFiles({WriteTextPdf(tab.m_dir.path() + "/notes.txt", 1), pdf});
        else if (action == "add twice")
            tab.m_tab->AddFiles({pdf, pdf});
        else
            tab.m_tab->OnFilesDropped({pdf});
        QCOMPARE(catcher.m_messages, message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!tab.m_tab->Converting());
        QCOMPARE(tab.Rows(), listed || action == "add twice" ? 1 : 0);
    }

    // The output folder follows the first file only until the user chooses one.
    void ChosenFolderKeptAfterAddingFiles_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("adding");
        QTest::addColumn<QString>("folder");
        QTest::newRow("none chosen, dropped") << "" << "drop" << "files";
        QTest::newRow("none chosen, add dialog") << "" << "dialog" << "files";
        QTest::newRow("browsed, dropped") << "browse" << "drop" << "chosen";
        QTest::newRow("browsed, add dialog") << "browse" << "dialog" << "chosen";
        QTest::newRow("typed, dropped") << "type" << "drop" << "chosen";
        QTest::newRow("office tab, browsed, dropped") << "office browse" << "drop" << "chosen";
    }

    void ChosenFolderKeptAfterAddingFiles()
    {
        QFETCH(QString, choice);
        QFETCH(QString, adding);
        QFETCH(QString, folder);
        SPdfTab pdfTab;
        MyConvertPara para;
        CConvertAllDlg officeTab(para);
        const bool office = choice.startsWith("office");
        CTabPage &tab = office ? static_cast<CTabPage &>(officeTab) : *pdfTab.m_tab;
        tab.show();
        CDialogCatcher catcher;
        const QString dir = pdfTab.m_dir.path();
        QDir(dir).mkpath("files");
        QDir(dir).mkpath("chosen");
        const QString file = office ? WriteLetter(dir + "/files/letter.doc") : WriteTextPdf(dir + "/files/one.pdf", 1);
        auto *outDir = Control<QLineEdit>(tab, office ? 1039 : 1019);
        if (choice.endsWith("browse")) {
            catcher.m_chosen << dir + "/chosen";
            Click(tab, 1020);
        } else if (choice == "type") {
            outDir->clear();
            QTest::keyClicks(outDir, dir + "/chosen/");
        }
        if (adding == "drop") {
            if (office)
                officeTab.OnFilesDropped({file});
            else
                pdfTab.m_tab->OnFilesDropped({file});
        } else {
            catcher.m_chosen << file;
            Click(tab, 1009);
        }
        QCOMPARE(office ? Control<CListBoxEx>(tab, 1008)->count() : pdfTab.Rows(), 1);
        QCOMPARE(outDir->text(), dir + "/" + folder + "/");
        QCOMPARE(catcher.m_messages, QStringList());
    }

    void LockedPdfAddedWithItsPassword()
    {
        SPdfTab tab;
        CDialogCatcher catcher;
        catcher.m_passwords = {"wrong", "secret"};
        tab.m_tab->AddFiles({ORVANE_FIXTURES "/encrypted.pdf"});
        QCOMPARE(catcher.m_prompted,
                 (QStringList{"The file \"encrypted.pdf\" is protected by a password. Please enter the password to convert it.",
                              "The password for \"encrypted.pdf\" was not correct. Please try again."}));
        QCOMPARE(tab.Rows(), 1);
        auto *list = Control<CListCtrlEx>(*tab.m_tab, 1008);
        QCOMPARE(list->item(0, 1)->text(), FormatFileSize(QString::number(QFileInfo(ORVANE_FIXTURES "/encrypted.pdf").size())));
        QCOMPARE(list->item(0, 2)->text(), QString("1"));
        // Cancelling the prompt leaves the file out.
        Click(*tab.m_tab, 1012);
        tab.m_tab->AddFiles({ORVANE_FIXTURES "/encrypted.pdf"});
        QCOMPARE(tab.Rows(), 0);
    }

    void FileSizes()
    {
        QCOMPARE(FormatFileSize("1234567"), QString("1,234,567 bytes"));
        QCOMPARE(FormatFileSize("999"), QString("999 bytes"));
        QCOMPARE(FormatFileSize("1000"), QString("1,000 bytes"));
        QCOMPARE(FormatFileSize("1"), QString("1 byte"));
    }

    // Two PDFs to RTF through the tab: progress reaches 100, the status reads "Complete", the
    // finish dialog lists both, and the files are those of orvane-pdf2word.
    // A Word file is made by the office after the last page: the status says so, and the bar
    // stands at half the file until the document is there.
    void WordOutputShowsTheOfficeStep()
    {
        SPdfTab tab;
        CDialogCatcher catcher;
        tab.m_para.m_autoOpen = "No";
        tab.m_tab->AddFiles({WriteTextPdf(tab.m_dir.path() + "/one.pdf", 1)});
        tab.OutDir()->setText(tab.m_dir.path() + "/");
        Control<QRadioButton>(*tab.m_tab, 1018)->click();
        QStringList seen;
        auto *progress = Control<CBmpProgCtrl>(*tab.m_tab, 1031);
        connect(Control<QLineEdit>(*tab.m_tab, 1043), &QLineEdit::textChanged,
                [&](const QString &text) { seen << QString("%1 at %2").arg(text).arg(progress->Value()); });
        Click(*tab.m_tab, 1036);
        QVERIFY(tab.WaitForEnd());
        QCOMPARE(tab.Results(), QStringList{"Converted"});
        QVERIFY2(seen.contains("one.pdf: Making the .doc file. at 50"), qPrintable(seen.join(" | ")));
        QVERIFY(QFile::exists(tab.m_dir.path() + "/one.doc"));
    }

    void ConvertsTwoPdfsLikeTheCommandLine()
    {
        SPdfTab tab;
        CDialogCatcher catcher;
        tab.m_tab->AddFiles({WriteTextPdf(tab.m_dir.path() + "/alpha.pdf", 3), WriteTextPdf(tab.m_dir.path() + "/beta.pdf", 2)});
        QDir(tab.m_dir.path()).mkdir("out");
        QDir(tab.m_dir.path()).mkdir("cli");
        tab.OutDir()->setText(tab.m_dir.path() + "/out/");
        tab.ChooseRtf();
        int highest = 0;
        auto *progress = Control<CBmpProgCtrl>(*tab.m_tab, 1031);
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] { highest = std::max(highest, progress->Value()); });
        watch.start(5);
        Click(*tab.m_tab, 1036);
        QCOMPARE(Control<CHoverButton>(*tab.m_tab, 1036)->Image(), 217);
        QVERIFY(!Control<QAbstractButton>(*tab.m_tab, 1009)->isEnabled());
        QVERIFY(tab.WaitForEnd());
        QCOMPARE(highest, 100);
        QCOMPARE(tab.Status(), QString("Complete"));
        QCOMPARE(tab.Results(), (QStringList{"Converted", "Converted"}));
        QVERIFY(Control<QAbstractButton>(*tab.m_tab, 1036)->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return catcher.m_finishShown == 1; }, 5000));
        QCOMPARE(catcher.m_finished, (QStringList{"alpha.rtf", "beta.rtf"}));
        QCOMPARE(catcher.m_messages, QStringList());

        const std::string cli = (tab.m_dir.path() + "/cli").toStdString();
        TProcessOptions quiet;
        quiet.m_quiet = true;
        const std::string folder = tab.m_dir.path().toStdString();
        QVERIFY(RunProcess({ORVANE_PDF2WORD, "-o", cli, folder + "/alpha.pdf", folder + "/beta.pdf"}, quiet).Succeeded());
        for (const char *name : {"/alpha.rtf", "/beta.rtf"}) {
            const QByteArray fromTab = Contents(tab.m_dir.path() + "/out" + name);
            QVERIFY(fromTab.contains("of the report"));
            QCOMPARE(fromTab, Contents(tab.m_dir.path() + "/cli" + name));
        }
        QCOMPARE(QDir(tab.m_dir.path() + "/out").entryList(QDir::Files).size(), 2);
    }

    // The ruled-tables choice, stored before the tab opens or chosen in the Settings dialog,
    // reaches the conversion: the RTF is that of orvane-pdf2word given the same choice, with a
    // table only while tables are rebuilt.
    void TablesChoiceLikeTheCommandLine_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("tables");
        QTest::newRow("nothing stored") << "" << true;
        QTest::newRow("stored No") << "stored No" << false;
        QTest::newRow("stored Yes") << "stored Yes" << true;
        QTest::newRow("No chosen in Settings") << "Settings No" << false;
    }

    void TablesChoiceLikeTheCommandLine()
    {
        QFETCH(QString, choice);
        QFETCH(bool, tables);
        SPdfTab tab;
        CDialogCatcher catcher;
        if (choice.startsWith("stored")) {
            QVERIFY(tab.m_store.SetString(g_settingsKey, "Tables", choice.section(' ', 1).toStdString()));
            tab.m_tab = std::make_unique<CConvertDlg>(tab.m_para, tab.m_store);
            tab.m_tab->show();
        } else if (choice.startsWith("Settings")) {
            QTimer::singleShot(0, [] {
                if (auto *dialog = qobject_cast<CSettingDlg *>(QApplication::activeModalWidget())) {
                    Control<QComboBox>(*dialog, 2039)->setCurrentIndex(1);
                    Click(*dialog, 1);
                }
            });
            Click(*tab.m_tab, 1023);
        }
        const QString dir = tab.m_dir.path();
        const QString pdf = WriteTablePdf(dir + "/prices.pdf");
        tab.m_tab->AddFiles({pdf});
        QDir(dir).mkdir("out");
        QDir(dir).mkdir("cli");
        tab.OutDir()->setText(dir + "/out/");
        tab.ChooseRtf();
        Click(*tab.m_tab, 1036);
        QVERIFY(tab.WaitForEnd());
        QCOMPARE(tab.Results(), QStringList{"Converted"});

        std::vector<std::string> argv{ORVANE_PDF2WORD, "-o", (dir + "/cli").toStdString(), pdf.toStdString()};
        if (!tables)
            argv.insert(argv.begin() + 1, "--no-tables");
        TProcessOptions quiet;
        quiet.m_quiet = true;
        QVERIFY(RunProcess(argv, quiet).Succeeded());
        const QByteArray fromTab = Contents(dir + "/out/prices.rtf");
        QVERIFY(fromTab.contains("Cell 4.3"));
        QCOMPARE(fromTab.contains("\\trowd"), tables);
        QCOMPARE(fromTab, Contents(dir + "/cli/prices.rtf"));
    }

    // An existing output answered with No keeps the old file; the next file still converts;
    // a file that cannot be read is reported in a message and on its row.
    void ReplaceRefusedAndFailureReported()
    {
        SPdfTab tab;
        CDialogCatcher catcher;
        catcher.m_yesNo = {"No"};
        tab.m_para.m_autoOpen = "No";
        const QString dir = tab.m_dir.path();
        tab.m_tab->AddFiles({WriteTextPdf(dir + "/a.pdf", 1), WriteTextPdf(dir + "/b.pdf", 1), WriteTextPdf(dir + "/c.pdf", 1)});
        QFile old(dir + "/a.rtf");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QFile::remove(dir + "/c.pdf");
        tab.OutDir()->setText(dir + "/");
        tab.ChooseRtf();
        Click(*tab.m_tab, 1036);
        QVERIFY(tab.WaitForEnd());
        QCOMPARE(tab.Status(), QString("Complete; 1 file not converted"));
        QCOMPARE(tab.Results(), (QStringList{"Not converted", "Converted", "Failed"}));
        auto *list = Control<CListCtrlEx>(*tab.m_tab, 1008);
        QCOMPARE(list->item(0, 3)->toolTip(), dir + "/a.pdf\nNot converted: the existing file was kept");
        QVERIFY(list->item(2, 3)->toolTip().startsWith(dir + "/c.pdf\nFailed: "));
        QVERIFY(QTest::qWaitFor([&] { return catcher.m_messages.size() == 3; }, 5000));
        QCOMPARE(catcher.m_messages.mid(0, 1), QStringList{dir + "/a.rtf already exists. Do you want to replace it?"});
        QVERIFY(catcher.m_messages[1].startsWith("1 file was not converted:\nc.pdf: "));
        QCOMPARE(catcher.m_messages[2], QString("1 file converted."));
        QCOMPARE(Contents(dir + "/a.rtf"), QByteArray("old"));
        QVERIFY(QFile::exists(dir + "/b.rtf"));
        QVERIFY(!QFile::exists(dir + "/c.rtf"));
        QCOMPARE(catcher.m_finishShown, 0);
    }

    // A stop asked in the middle of a file: the engine holds its first page until the stop is
    // confirmed. The interface is reset at once, Convert stays disabled until the worker has
    // ended, and the list keeps its files, none of them converted.
    void ConfirmedStop()
    {
        SPdfTab tab;
        tab.m_tab = std::make_unique<CConvertDlg>(tab.m_para, tab.m_store, nullptr, CreateHeldEngine);
        tab.m_tab->show();
        g_heldRequest = &tab.m_para;
        g_heldPages = 0;
        CDialogCatcher catcher;
        const QString dir = tab.m_dir.path();
        tab.m_tab->AddFiles({WriteTextPdf(dir + "/one.pdf", 3), WriteTextPdf(dir + "/two.pdf", 3),
                             WriteTextPdf(dir + "/three.pdf", 3)});
        tab.OutDir()->setText(dir + "/");
        tab.ChooseRtf();
        Click(*tab.m_tab, 1036);
        QVERIFY(QTest::qWaitFor([] { return g_heldPages > 0; }, 60000));
        Click(*tab.m_tab, 1036);
        QCOMPARE(catcher.m_messages, QStringList{"Are you sure you want to stop the conversion?"});
        QCOMPARE(tab.Status(), QString("Stopped"));
        QCOMPARE(Control<CHoverButton>(*tab.m_tab, 1036)->Image(), 200);
        QVERIFY(!Control<QAbstractButton>(*tab.m_tab, 1036)->isEnabled());
        QVERIFY(Control<QAbstractButton>(*tab.m_tab, 1009)->isEnabled());
        QVERIFY(tab.WaitForEnd());
        QVERIFY(QTest::qWaitFor([&] { return Control<QAbstractButton>(*tab.m_tab, 1036)->isEnabled(); }, 5000));
        QCOMPARE(g_heldPages.load(), 1);
        QCOMPARE(tab.Status(), QString("Stopped"));
        QCOMPARE(tab.Results(), (QStringList{"Not converted", "Not converted", "Not converted"}));
        QCOMPARE(catcher.m_finishShown, 0);
        QCOMPARE(QDir(dir).entryList({"*.rtf"}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).filter(".part").size(), 0);
    }

    // No closes the question and the run goes on: the button keeps showing Stop meanwhile.
    void StopDeclined()
    {
        SPdfTab tab;
        tab.m_tab = std::make_unique<CConvertDlg>(tab.m_para, tab.m_store, nullptr, CreateHeldEngine);
        tab.m_tab->show();
        g_heldRequest = &tab.m_para;
        g_heldPages = 0;
        CDialogCatcher catcher;
        catcher.m_yesNo = {"No"};
        const QString dir = tab.m_dir.path();
        tab.m_tab->AddFiles({WriteTextPdf(dir + "/one.pdf", 1)});
        tab.OutDir()->setText(dir + "/");
        tab.ChooseRtf();
        Click(*tab.m_tab, 1036);
        QVERIFY(QTest::qWaitFor([] { return g_heldPages > 0; }, 60000));
        int imageWhileAsked = 0;
        catcher.m_whileAsked = [&] { imageWhileAsked = Control<CHoverButton>(*tab.m_tab, 1036)->Image(); };
        Click(*tab.m_tab, 1036);
        QCOMPARE(imageWhileAsked, 217);
        QVERIFY(tab.m_tab->Converting());
        QCOMPARE(Control<CHoverButton>(*tab.m_tab, 1036)->Image(), 217);
        tab.m_para.m_stop.Raise();
        QVERIFY(tab.WaitForEnd());
    }

    void FormatRadiosWriteTheStore()
    {
        SPdfTab tab;
        tab.ChooseRtf();
        std::string stored;
        QVERIFY(tab.m_store.GetString(g_settingsKey, g_docFormatValue, stored));
        QCOMPARE(QString::fromStdString(stored), QString("rtf"));
        CConvertDlg again(tab.m_para, tab.m_store);
        QVERIFY(Control<QRadioButton>(again, 1017)->isChecked());
    }

    void OfficeTabRefusals()
    {
        QTemporaryDir dir;
        MyConvertPara para;
        CConvertAllDlg tab(para);
        CDialogCatcher catcher;
        tab.OnConvert();
        auto *list = Control<CListBoxEx>(tab, 1008);
        list->AddFile(dir.path() + "/letter.doc");
        Control<QLineEdit>(tab, 1039)->setText(dir.path() + "/nowhere");
        tab.OnConvert();
        para.m_pdfConverting = 1;
        tab.OnConvert();
        QCOMPARE(catcher.m_messages, (QStringList{"No Word or Excel File",
                                                  "The output folder does not exist. Please choose an existing folder.",
                                                  "A conversion is running. Please wait until it ends."}));
    }

    // A document through the office tab with the real office and Ghostscript: the PDF is made
    // as orvane-office2pdf makes it, the list keeps it marked converted and the finish dialog
    // names it.
    void OfficeTabConvertsADocument()
    {
        QTemporaryDir dir;
        const QString document = WriteLetter(dir.path() + "/letter.doc");
        MyConvertPara para;
        CConvertAllDlg tab(para);
        tab.show();
        CDialogCatcher catcher;
        Control<CListBoxEx>(tab, 1008)->AddFile(document);
        Control<QLineEdit>(tab, 1039)->setText(dir.path() + "/");
        Control<QAbstractButton>(tab, 1036)->setEnabled(true);
        Click(tab, 1036);
        QVERIFY(tab.Converting());
        QVERIFY(QTest::qWaitFor([&] { return !tab.Converting(); }, 180000));
        QCOMPARE(Control<CEnableEdit>(tab, 1037)->text(), QString("Complete"));
        QVERIFY(QTest::qWaitFor([&] { return catcher.m_finishShown == 1; }, 5000));
        QCOMPARE(catcher.m_finished, QStringList{"letter.pdf"});
        QCOMPARE(Control<CListBoxEx>(tab, 1008)->ResultAt(0), QString("Converted"));
        QCOMPARE(Control<CListBoxEx>(tab, 1008)->PathAt(0), document);
        QVERIFY(Contents(dir.path() + "/letter.pdf").startsWith("%PDF-1.3"));

        QDir(dir.path()).mkdir("cli");
        TProcessOptions quiet;
        quiet.m_quiet = true;
        QVERIFY(RunProcess({ORVANE_OFFICE2PDF, "-o", (dir.path() + "/cli").toStdString(), document.toStdString()}, quiet)
                    .Succeeded());
        QVERIFY(PagesOf(dir.path() + "/letter.pdf").startsWith("Pages:"));
        QCOMPARE(PagesOf(dir.path() + "/cli/letter.pdf"), PagesOf(dir.path() + "/letter.pdf"));
    }

    // Two locked documents: a wrong password makes the prompt ask again saying so, naming the
    // document; the right one converts it. Cancelled after a wrong one, the document fails
    // with that reason on its row and in the run's report; the next document is asked afresh.
    void OfficeTabWrongPassword()
    {
        QTemporaryDir dir;
        const char *const password = "open sesame";
        const QString locked = WriteLockedDocument(dir.path(), password);
        QVERIFY(!locked.isEmpty());
        const QString first = dir.path() + "/first.doc";
        const QString second = dir.path() + "/second.doc";
        QVERIFY(QFile::copy(locked, first) && QFile::rename(locked, second));
        MyConvertPara para;
        CConvertAllDlg tab(para);
        tab.show();
        CDialogCatcher catcher;
        catcher.m_passwords = {"wrong", password, "also wrong"};
        tab.OnFilesDropped({first, second});
        Control<QLineEdit>(tab, 1039)->setText(dir.path() + "/");
        Click(tab, 1036);
        QVERIFY(QTest::qWaitFor([&] { return !tab.Converting(); }, 240000));
        const QString asked = "The file \"%1\" is protected by a password. Please enter the password to convert it.";
        const QString wrong = "The password for \"%1\" was not correct. Please try again.";
        QCOMPARE(catcher.m_prompted, (QStringList{asked.arg("first.doc"), wrong.arg("first.doc"), asked.arg("second.doc"),
                                                  wrong.arg("second.doc")}));
        QVERIFY(QTest::qWaitFor([&] { return catcher.m_finishShown == 1; }, 5000));
        QCOMPARE(catcher.m_messages, QStringList{"1 file was not converted:\nsecond.doc: the password was not correct"});
        auto *list = Control<CListBoxEx>(tab, 1008);
        QCOMPARE(list->PathAt(0), first);
        QCOMPARE(list->ResultAt(0), QString("Converted"));
        QCOMPARE(list->PathAt(1), second);
        QCOMPARE(list->ResultAt(1), QString("Failed"));
        QCOMPARE(list->item(1, 0)->toolTip(), second + "\nFailed: the password was not correct");
        QVERIFY(Contents(dir.path() + "/first.pdf").startsWith("%PDF-"));
        QVERIFY(!QFile::exists(dir.path() + "/second.pdf"));
    }

    // A confirmed stop lets the document in progress finish and starts no other; Convert
    // stays disabled until the worker has ended.
    void OfficeTabConfirmedStop()
    {
        QTemporaryDir dir;
        MyConvertPara para;
        CConvertAllDlg tab(para);
        tab.show();
        CDialogCatcher catcher;
        tab.OnFilesDropped({WriteLetter(dir.path() + "/one.doc"), WriteLetter(dir.path() + "/two.doc"),
                            WriteLetter(dir.path() + "/three.doc")});
        Click(tab, 1036);
        Click(tab, 1036);
        QCOMPARE(catcher.m_messages, QStringList{"Are you sure you want to stop the conversion?"});
        QCOMPARE(Control<CEnableEdit>(tab, 1037)->text(), QString("Stopped"));
        QCOMPARE(Control<CListBoxEx>(tab, 1008)->count(), 3);
        QVERIFY(Control<QAbstractButton>(tab, 1009)->isEnabled());
        QVERIFY(!Control<QAbstractButton>(tab, 1036)->isEnabled());
        QVERIFY(tab.Converting());
        QVERIFY(QTest::qWaitFor([&] { return !tab.Converting(); }, 180000));
        QTest::qWait(1500);
        QCOMPARE(catcher.m_finishShown, 0);
        QVERIFY(!QFile::exists(dir.path() + "/two.pdf"));
        QVERIFY(!QFile::exists(dir.path() + "/three.pdf"));
        QCOMPARE(Control<CListBoxEx>(tab, 1008)->ResultAt(2), QString("Not converted"));
        QVERIFY(Control<QAbstractButton>(tab, 1036)->isEnabled());
    }
};

QTEST_MAIN(CTabsTest)
#include "desktop_tabs_tests.moc"
