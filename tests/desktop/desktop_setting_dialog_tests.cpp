// The settings dialog on a settings file of its own: what it shows for stored, missing and
// default values, what OK writes and what Cancel leaves alone.
#include "app/desktop/HoverButton.h"
#include "app/desktop/SettingDlg.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The controls in the order of the stored values: format, auto-open, log folder, layout,
// discard images, ruled tables, recognition and its languages.
const int s_comboIds[] = {2030, 2031, 2033, 1038, 2039, 2040, 2041};

// Returns null when no combo box carries that id.
QComboBox *Combo(CSettingDlg &dialog, int id)
{
    return dialog.findChild<QComboBox *>(ControlName(id));
}

QStringList Shown(CSettingDlg &dialog)
{
    QStringList texts;
    for (int id : s_comboIds)
        texts << Combo(dialog, id)->currentText();
    // The log folder is an edit, not a list, so its text goes in at index 2, giving eight entries
    // in the stored order.
    texts.insert(2, dialog.findChild<QLineEdit *>(ControlName(3015))->text());
    return texts;
}

void Click(CSettingDlg &dialog, int id)
{
    QTest::mouseClick(dialog.findChild<CHoverButton *>(ControlName(id)), Qt::LeftButton);
}

// The values are typed like a user would: different case ("RTF"), prefixes ("text w", "deu+") and
// a folder with a space, so the tests exercise the item-matching rule and not exact text.
CConvertSettings Unusual()
{
    CConvertSettings settings;
    settings.m_docFormat = "RTF";
    settings.m_autoOpen = "no";
    settings.m_logFolder = "/var/log/orvane logs";
    settings.m_layout = "text w";
    settings.m_imageFilter = "Yes";
    settings.m_tables = "no";
    settings.m_ocr = "never";
    settings.m_ocrLanguages = "deu+";
    return settings;
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file compares equal only to
    // another missing or empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class CSettingDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void MissingKeyShowsStartValues()
    {
        QTemporaryDir dir;
        CSettingsStore store(dir.filePath("registry.ini").toStdString());
        CSettingDlg dialog(store);
        QCOMPARE(dialog.objectName(), QString("id144"));
        // Start values are not the first items: the format shows "doc" here, while the default
        // button gives "rtf".
        QCOMPARE(Shown(dialog), QStringList({"doc", "Yes", CSettingDlg::DefaultLogFolder(), "Flowing Text", "No", "Yes",
                                             "Automatic", "Automatic"}));
        QCOMPARE(Combo(dialog, 2033)->count(), 5); // the five layouts
    }

    // Stored texts pick the first item they begin, ignoring case.
    void StoredValuesPickTheirItems()
    {
        QTemporaryDir dir;
        CSettingsStore store(dir.filePath("registry.ini").toStdString());
        QVERIFY(Unusual().Save(store));
        CSettingDlg dialog(store);
        QCOMPARE(Shown(dialog), QStringList({"rtf", "No", "/var/log/orvane logs", "Text with Styles", "Yes", "No",
                                             "Never", "deu+eng"}));
    }

    void DefaultButtonTakesFirstItems()
    {
        QTemporaryDir dir;
        CSettingsStore store(dir.filePath("registry.ini").toStdString());
        QVERIFY(Unusual().Save(store));
        CSettingDlg dialog(store);
        // Button 3029 resets every list to its first item and the edit to the default folder; the
        // format stays "rtf" only because that is already the first item.
        Click(dialog, 3029);
        QCOMPARE(Shown(dialog), QStringList({"rtf", "Yes", CSettingDlg::DefaultLogFolder(), "Flowing Text", "No", "Yes",
                                             "Automatic", "Automatic"}));
    }

    // OK stores each item's full text in the file the program uses by default.
    void OkWritesTheStore()
    {
        QTemporaryDir dir;
        // Set before the store is default-constructed so it takes this path; the config subfolder
        // does not exist yet, and the read at 575 succeeding shows Save makes it.
        qputenv("ORVANE_CONFIG", dir.filePath("config/registry.ini").toUtf8());
        CSettingsStore store;
        CSettingDlg dialog(store);
        // Indices used: 1 in the auto-open list gives "No", 0 in 1038 gives "Yes", 1 in 2039 gives
        // "No", 2 in 2040 gives "Never" and 3 in 2041 gives "deu+eng".
        Combo(dialog, 2031)->setCurrentIndex(1);
        Combo(dialog, 1038)->setCurrentIndex(0);
        Combo(dialog, 2039)->setCurrentIndex(1);
        Combo(dialog, 2040)->setCurrentIndex(2);
        Combo(dialog, 2041)->setCurrentIndex(3);
        dialog.findChild<QLineEdit *>(ControlName(3015))->setText("/home/user/logs");
        Click(dialog, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.Settings().AutoOpen());
        // Started from a different folder, so a log folder that OK failed to write would show up
        // as "/elsewhere/".
        CConvertSettings read = CConvertSettings::Absent("/elsewhere/");
        QVERIFY(read.Load(CSettingsStore()));
        QCOMPARE(read.m_docFormat, std::string("doc"));
        QCOMPARE(read.m_autoOpen, std::string("No"));
        QCOMPARE(read.m_logFolder, std::string("/home/user/logs"));
        // The untouched layout is written as its item's full text "Flowing Text", not the
        // "FLOWING" the start-up values hold.
        QCOMPARE(read.m_layout, std::string("Flowing Text"));
        QCOMPARE(read.m_imageFilter, std::string("Yes"));
        QCOMPARE(read.m_tables, std::string("No"));
        QCOMPARE(read.m_ocr, std::string("Never"));
        QCOMPARE(read.m_ocrLanguages, std::string("deu+eng"));
        // Unset so later tests in this process go back to their own stores.
        qunsetenv("ORVANE_CONFIG");
    }

    // A stored text that begins no item is kept rather than replaced by an empty one.
    void UnknownValueSurvivesOk()
    {
        QTemporaryDir dir;
        CSettingsStore store(dir.filePath("registry.ini").toStdString());
        QVERIFY(store.SetString(g_settingsKey, "Layout", "Columns"));
        CSettingDlg dialog(store);
        // -1 means no item is selected, since "Columns" begins none of them.
        QCOMPARE(Combo(dialog, 2033)->currentIndex(), -1);
        Click(dialog, 1);
        std::string layout;
        // A fresh store on the same path reads the file again, so the check sees what OK wrote.
        QVERIFY(CSettingsStore(store.Path()).GetString(g_settingsKey, "Layout", layout));
        QCOMPARE(layout, std::string("Columns"));
    }

    // The folder browser's choice goes into the edit as returned, without a separator added.
    void BrowsePutsTheChosenFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("logs"));
        const QString folder = dir.filePath("logs");
        CSettingsStore store(dir.filePath("registry.ini").toStdString());
        CSettingDlg dialog(store);
        dialog.show();
        // Click at 616 blocks while the browser runs, so this zero-delay timer fires inside the
        // browser's loop and answers it; a failing QVERIFY leaves only this lambda.
        QTimer::singleShot(0, [folder] {
            auto *browser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(browser);
            browser->selectFile(folder);
            static_cast<QDialog *>(browser)->accept();
        });
        Click(dialog, 3010);
        QCOMPARE(dialog.findChild<QLineEdit *>(ControlName(3015))->text(), folder);
        // Browsing alone writes nothing: the settings file has still not been created.
        QVERIFY(!QFile::exists(store.Path().c_str()));
    }

    void LeavingWithoutOkChangesNothing_data()
    {
        QTest::addColumn<int>("button");
        // 0 is not a button and stands for pressing Escape, as the branch at 641 shows.
        QTest::newRow("Cancel") << 2;
        QTest::newRow("close button") << 1047;
        QTest::newRow("Escape") << 0;
    }

    void LeavingWithoutOkChangesNothing()
    {
        QFETCH(int, button);
        QTemporaryDir dir;
        const QString path = dir.filePath("registry.ini");
        CSettingsStore store(path.toStdString());
        QVERIFY(Unusual().Save(store));
        const QByteArray before = Contents(path);
        CSettingDlg dialog(store);
        dialog.show();
        // The default button and a format change together leave unsaved edits, so the checks below
        // show all of them are dropped.
        Click(dialog, 3029);
        Combo(dialog, 2030)->setCurrentIndex(1);
        if (button)
            Click(dialog, button);
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.isHidden());
        QCOMPARE(Contents(path), before);
        // The dialog's settings still hold the stored "text w", not the "Flowing Text" the default
        // button showed.
        QCOMPARE(dialog.Settings().m_layout, std::string("text w"));
    }
};

QTEST_MAIN(CSettingDialogTest)
#include "desktop_setting_dialog_tests.moc"
