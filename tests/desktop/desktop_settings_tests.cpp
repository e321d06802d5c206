// The six settings: their defaults, their round trip through the settings file, the rule by
// which a stored text picks a list item, and which stored texts keep the tables and pictures.
#include "app/ConvertSettings.h"
#include "platform/Settings.h"

#include <QTemporaryDir>
#include <QTest>

// Tests on the settings values and matching rules alone, with no window built.
class CSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void AbsentKeyKeepsDefaults()
    {
        QTemporaryDir dir;
        CSettingsStore store(dir.filePath("registry.ini").toStdString());
        CConvertSettings settings = CConvertSettings::Absent("/opt/orvane/");
        // Load returns false when the key is missing and leaves the Absent values as they were,
        // including the short "FLOWING".
        QVERIFY(!settings.Load(store));
        QCOMPARE(settings.m_docFormat, std::string("doc"));
        QCOMPARE(settings.m_autoOpen, std::string("Yes"));
        QCOMPARE(settings.m_logFolder, std::string("/opt/orvane/"));
        QCOMPARE(settings.m_layout, std::string("FLOWING"));
        QCOMPARE(settings.m_imageFilter, std::string("No"));
        QCOMPARE(settings.m_tables, std::string("Yes"));
        QVERIFY(settings.AutoOpen());
    }

    void DefaultButtonTakesFirstItems()
    {
        // Defaults uses first list items, so the format is "rtf" and the layout "Flowing Text",
        // where Absent gives "doc" and "FLOWING".
        const CConvertSettings settings = CConvertSettings::Defaults("/opt/orvane/");
        QCOMPARE(settings.m_docFormat, std::string("rtf"));
        QCOMPARE(settings.m_autoOpen, std::string("Yes"));
        QCOMPARE(settings.m_logFolder, std::string("/opt/orvane/"));
        QCOMPARE(settings.m_layout, std::string("Flowing Text"));
        QCOMPARE(settings.m_imageFilter, std::string("No"));
        QCOMPARE(settings.m_tables, std::string("Yes"));
    }

    // The store named by ORVANE_CONFIG is the one the program uses by default.
    void WrittenValuesReadBack()
    {
        QTemporaryDir dir;
        const QByteArray path = dir.filePath("config/registry.ini").toUtf8();
        qputenv("ORVANE_CONFIG", path);
        CSettingsStore store;
        // The store uses the variable's text unchanged as its path.
        QCOMPARE(store.Path(), path.toStdString());
        CConvertSettings written;
        written.m_docFormat = "rtf";
        written.m_autoOpen = "No";
        // A space and a trailing separator must both survive the trip through the file.
        written.m_logFolder = "/home/user/logs dir/";
        written.m_layout = "Plain Text";
        written.m_imageFilter = "Yes";
        written.m_tables = "No";
        QVERIFY(written.Save(store));
        std::string value;
        // The folder is read straight from the store under key "SOFTWARE\\PDFConvert" and value
        // name "LogDir", the name Save uses for it.
        QVERIFY(store.GetString("SOFTWARE\\PDFConvert", "LogDir", value));
        QCOMPARE(value, written.m_logFolder);
        // A second default store opens the same file, and Absent's other folder proves the folder
        // came from there.
        CConvertSettings read = CConvertSettings::Absent("/elsewhere/");
        QVERIFY(read.Load(CSettingsStore()));
        QCOMPARE(read.m_docFormat, std::string("rtf"));
        QCOMPARE(read.m_autoOpen, std::string("No"));
        QCOMPARE(read.m_logFolder, written.m_logFolder);
        QCOMPARE(read.m_layout, std::string("Plain Text"));
        QCOMPARE(read.m_imageFilter, std::string("Yes"));
        QCOMPARE(read.m_tables, std::string("No"));
        QVERIFY(!read.AutoOpen());
        qunsetenv("ORVANE_CONFIG");
    }

    void ComboMatching_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("start-up layout picks Flowing Text") << 2 << "FLOWING" << 0;
        QTest::newRow("full text") << 2 << "Plain Text" << 3;
        QTest::newRow("prefix ignoring case") << 2 << "text w" << 2;
        QTest::newRow("first of two that match") << 2 << "Text" << 1;
        QTest::newRow("no item") << 2 << "Columns" << -1;
        QTest::newRow("format") << 0 << "DOC" << 1;
        QTest::newRow("Word format") << 0 << "docx" << 2;
        QTest::newRow("OpenDocument format") << 0 << "odt" << 3;
        // The empty text begins every item, so it picks index 0; "Yesterday" is longer than "Yes",
        // so it begins nothing and gives -1.
        QTest::newRow("empty text picks the first") << 1 << "" << 0;
        QTest::newRow("longer than any item") << 1 << "Yesterday" << -1;
    }
    void ComboMatching()
    {
        QFETCH(int, list);
        QFETCH(QString, stored);
        QFETCH(int, index);
        // The list column picks one of these: 0 the formats, 1 Yes/No, 2 the layouts.
        const std::vector<std::string> *lists[] = {&DocFormatChoices(), &YesNoChoices(), &LayoutChoices()};
        QCOMPARE(MatchChoice(*lists[list], stored.toStdString()), index);
    }

    // The two Yes/No settings read a stored text: a settings file from before the choice
    // existed, or an odd text, keeps the tables and the pictures; only a "Yes" discards them.
    void YesNoSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<bool>("discarded");
        QTest::newRow("Yes") << "Yes" << true << true;
        QTest::newRow("No") << "No" << false << false;
        QTest::newRow("lower-case prefix of No") << "n" << false << false;
        QTest::newRow("lower-case prefix of Yes") << "y" << true << true;
        // The empty text picks "Yes" in the list match, yet it does not discard the pictures here,
        // and it keeps the tables rebuilt as "Sometimes" does.
        QTest::newRow("absent") << "" << true << false;
        QTest::newRow("unknown") << "Sometimes" << true << false;
    }
    void YesNoSettings()
    {
        QFETCH(QString, stored);
        QFETCH(bool, rebuilt);
        QFETCH(bool, discarded);
        QCOMPARE(RebuildsTables(stored.toStdString()), rebuilt);
        QCOMPARE(DiscardsImages(stored.toStdString()), discarded);
    }
};

QTEST_MAIN(CSettingsTest)
#include "desktop_settings_tests.moc"
