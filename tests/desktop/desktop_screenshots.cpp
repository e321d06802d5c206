// Renders every window of the desktop program into PNG files for the documentation:
//   desktop_screenshots FOLDER
// The windows are filled as a user would see them: files listed with the keyboard focus on
// "Add File(s)", a conversion running, a finished run with a failed file, each page of the
// options window, the dialogs. Each window is cut to its skin's shape.
#include "DesktopFixtures.h"

#include "app/MyConvertPara.h"
#include "app/desktop/AboutDlg.h"
#include "app/desktop/BmpHoverButton.h"
#include "app/desktop/BmpProgCtrl.h"
#include "app/desktop/ConvertAllDlg.h"
#include "app/desktop/ConvertDlg.h"
#include "app/desktop/EnableEdit.h"
#include "app/desktop/EnterPassWordDlg.h"
#include "app/desktop/FailureDlg.h"
#include "app/desktop/FinishDlg.h"
#include "app/desktop/ListBoxEx.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/OrvanePDFConverterDlg.h"
#include "app/desktop/SettingDlg.h"
#include "app/desktop/SettingDlg2.h"
#include "app/desktop/SkinDialog.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Set once in main from the program's only argument, before any window is saved; Save joins it
// with each shot's name.
QString g_folder;

// grab() paints the whole rectangle; the parts the window's mask cuts away become clear.
bool Save(QWidget &window, const QString &name)
{
    // grab() paints at the screen's device pixel ratio; converting to ARGB32 gives the image an
    // alpha channel, so the cleared pixels below become see-through.
    QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRegion shape = window.mask();
    // An empty mask means the window has no shape of its own, so the grab is saved as painted.
    if (!shape.isEmpty()) {
        // The mask is in logical pixels and the image in device pixels, so each pixel is divided
        // by the ratio before the test: at ratio 2, pixel (11,7) checks mask point (5,3).
        const qreal ratio = image.devicePixelRatio();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!shape.contains(QPoint(int(x / ratio), int(y / ratio))))
                    image.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
    }
    // The name gets ".png" added in the folder given on the command line; the file type follows
    // from that suffix.
    const QString path = g_folder + "/" + name + ".png";
    const bool saved = image.save(path);
    // Each file is reported on standard output, and the result is returned so one failed write
    // still lets the other shots run.
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// Builds the main window on its own settings file, lists three PDFs and saves the idle PDF tab,
// then starts a run and saves it part-way; the office tab gets the same two shots.
bool MainWindowShots(const QString &work)
{
    CSettingsStore store((work + "/registry.ini").toStdString());
    MyConvertPara para;
    SetStartupDefaults(para, (work + "/").toStdString());
    COrvanePDFConverterDlg window(para, store);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    // The first file is passed 1500, against 2 and 5 for the others, and a text with %1 in it.
    window.PdfTab().AddFiles({WriteTextPdf(work + "/Annual report 2026.pdf", 1500, "Quarterly report, page %1"),
                              WriteTextPdf(work + "/Invoice 1042.pdf", 2), WriteTextPdf(work + "/Meeting notes.pdf", 5)});
    window.PdfTab().findChild<QLineEdit *>(ControlName(1019))->setText(work + "/");
    bool ok = Save(window, "pdf-tab");
    window.PdfTab().findChild<QRadioButton *>(ControlName(1017))->click();
    window.PdfTab().OnConvert();
    auto *progress = window.PdfTab().findChild<CBmpProgCtrl *>(ControlName(1031));
    (void)QTest::qWaitFor([&] { return progress->Value() >= 12; }, 20000);
    ok &= Save(window, "pdf-tab-converting");
    // The PDF tab is shut down before the office tab is shown and started.
    window.PdfTab().Shutdown();

    window.ShowOfficeTab();
    window.OfficeTab().OnFilesDropped({WriteLetter(work + "/Letter to the board.doc", "Dear members of the board,"),
                                       WriteLetter(work + "/Minutes 12 December.doc"),
                                       WriteLetter(work + "/Price list.doc")});
    ok &= Save(window, "office-tab");
    window.OfficeTab().OnConvert();
    auto *status = window.OfficeTab().findChild<CEnableEdit *>(ControlName(1037));
    (void)QTest::qWaitFor([&] { return status->text().startsWith("Converting "); }, 20000);
    ok &= Save(window, "office-tab-converting");
    window.OfficeTab().Shutdown();
    // Each shot ran even after an earlier one failed, because &= does not skip its right side.
    return ok;
}

// Three files converted, the last one gone from its folder before the run: the list keeps
// them with their results.
bool FinishedRunShot(const QString &work)
{
    // A settings file apart from the registry.ini the other windows use, so this window starts
    // from its own stored values.
    CSettingsStore store((work + "/finished.ini").toStdString());
    MyConvertPara para;
    SetStartupDefaults(para, (work + "/").toStdString());
    COrvanePDFConverterDlg window(para, store);
    window.show();
    const QString folder = work + "/finished";
    QDir().mkpath(folder);
    window.PdfTab().AddFiles({WriteTextPdf(folder + "/Budget 2027.pdf", 3), WriteTextPdf(folder + "/Contract draft.pdf", 2),
                              WriteTextPdf(folder + "/Old scan.pdf", 1)});
    // Removed after being listed, so the list holds a file the run cannot open, and the finished
    // list shows that failure next to the two converted files.
    QFile::remove(folder + "/Old scan.pdf");
    window.PdfTab().findChild<QLineEdit *>(ControlName(1019))->setText(folder + "/");
    window.PdfTab().findChild<QRadioButton *>(ControlName(1017))->click();
    window.PdfTab().OnConvert();
    (void)QTest::qWaitFor([&] { return !window.PdfTab().Converting(); }, 60000);
    return Save(window, "pdf-tab-finished");
}

bool OptionShots()
{
    CSettingDlg2 options;
    options.show();
    bool ok = true;
    const char *names[] = {"options-description", "options-security", "options-advanced"};
    // Page buttons 202, 203 and 204 pair by index with the three names above.
    for (int page = 0; page < 3; ++page) {
        options.ShowPage(202 + page);
        // Only on the second page are two boxes clicked; click() toggles them from the state the
        // window opens with.
        if (page == 1) {
            options.findChild<QCheckBox *>(ControlName(2005))->click();
            options.findChild<QCheckBox *>(ControlName(2008))->click();
        }
        ok &= Save(options, names[page]);
    }
    return ok;
}

// Each dialog is shown, not run with exec(), so the next one can be built and saved straight away.
bool DialogShots(const QString &work)
{
    CSettingsStore store((work + "/registry.ini").toStdString());
    CSettingDlg settings(store);
    settings.show();
    bool ok = Save(settings, "settings");
    CMessageBox box("Are you sure you want to stop the conversion?", "Orvane PDF Converter", 1);
    box.show();
    ok &= Save(box, "message-box");
    CMessageBox replace("/home/user/Documents/Annual report 2026.docx already exists. Do you want to replace it?",
                        "Orvane PDF Converter", CMessageBox::eYesNoForAll);
    replace.show();
    ok &= Save(replace, "replace-question");
    CFailureDlg failures({"Old scan.pdf: cannot open the PDF: No such file or directory",
                          "Protected.pdf: wrong password",
                          "Price list.pdf: the office could not make the document, so the RTF was kept as Price "
                          "list.rtf; install LibreOffice with its Writer to get Word files"});
    failures.show();
    ok &= Save(failures, "failures");
    CEnterPassWordDlg prompt;
    prompt.SetFileName("Salaries 2026.pdf");
    prompt.show();
    ok &= Save(prompt, "password-prompt");
    CFinishDlg finish;
    // Finished() gives a reference, so the list is filled in place before the dialog is shown.
    finish.Finished() = QStringList{"Annual report 2026.doc", "Invoice 1042.doc", "Meeting notes.doc"};
    finish.SetOutputFolder(work);
    finish.show();
    ok &= Save(finish, "finish-dialog");
    CAboutDlg about;
    about.show();
    ok &= Save(about, "about-box");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, because the platform plugin is chosen when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Exit code 2 means wrong usage, 1 means a folder problem or a failed shot, and 0 means every
    // file was written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: desktop_screenshots FOLDER\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir work;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(g_folder) || !work.isValid())
        return 1;
    // The default settings file and the state folder both point into the temporary folder, so
    // nothing outside it is written and it is all removed with work.
    qputenv("ORVANE_CONFIG", (work.path() + "/registry.ini").toLocal8Bit());
    qputenv("XDG_STATE_HOME", (work.path() + "/state").toLocal8Bit());
    // A single & evaluates all four calls even when one returns false, so every shot is attempted.
    const bool ok = MainWindowShots(work.path()) & FinishedRunShot(work.path()) & OptionShots() &
                    DialogShots(work.path());
    return ok ? 0 : 1;
}
