/*
 * Checks CSettingsStore, which keeps strings under backslash-separated keys in a text file where
 * each key is a bracketed section and each value a name=value line. Names and values of any bytes
 * survive a write and a fresh read, and keys and names match without regard to case. Hand-written
 * lines are kept, and writes leave no temporary file behind. A path that cannot be read as
 * settings is never written. Most tests point the store at a path in the run folder, and the last
 * two derive it from ORVANE_CONFIG, XDG_CONFIG_HOME and HOME.
 */
#include "platform/RunFolder.h"
#include "platform/Settings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The key used by most tests; the C++ escape puts a single backslash between its two parts.
const char kKey[] = "SOFTWARE\\PDFConvert";

class PlatformSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        // The config and orvane folders do not exist yet, so the first write must create them.
        m_path = m_folder.Tmpd() + "/config/orvane/registry.ini";
    }
    std::string Tmpd() const { return m_folder.Tmpd(); }

    CRunFolder m_folder;
    std::string m_path;
};

// Pre-filled with "<missing>", so a failed lookup, which leaves the value alone, shows as that
// marker.
std::string Get(const CSettingsStore &store, const std::string &key, const std::string &name)
{
    std::string value = "<missing>";
    store.GetString(key, name, value);
    return value;
}

// Lists the names in a folder, skipping any name that starts with a dot. A folder that cannot be
// opened gives an empty list.
std::vector<std::string> Entries(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Returns 0 when the path does not exist.
mode_t ModeOf(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

TEST_F(PlatformSettings, ValuesRoundTrip)
{
    // Each value holds something a line-based file could misread: '=', brackets, line breaks, a
    // trailing backslash, a literal backslash-n, outer blanks, an empty string, high bytes, an
    // embedded NUL and a leading ';'. The explicit length 14 keeps the NUL and the bytes after it.
    const std::string values[] = {
        "/usr/share/orvane/fonts",
        "a=b=c",
        "[SOFTWARE\\Other]",
        "first line\nsecond line\r\n",
        "C:\\fonts\\new\\",
        "\\n is not a line break",
        "  leading and trailing blanks  ",
        "",
        "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \x80\xFF",
        std::string("nul\0byte\x01\ttab", 14),
        "; not a comment",
    };
    CSettingsStore store(m_path);
    for (const std::string &value : values) {
        ASSERT_TRUE(store.SetString(kKey, "DLL_FONT", value));
        std::string read;
        // A new store on the same path reads the value back, so the value must reach the file.
        ASSERT_TRUE(CSettingsStore(m_path).GetString(kKey, "DLL_FONT", read));
        EXPECT_EQ(read, value);
    }
}

TEST_F(PlatformSettings, NamesRoundTrip)
{
    // Names get the same treatment: '=', brackets, comment characters, a backslash, an empty name
    // and a line break.
    const std::string names[] = {"a=b", "[x]", ";semi", "#hash", "back\\slash", "", "line\nbreak"};
    CSettingsStore store(m_path);
    for (const std::string &name : names)
        ASSERT_TRUE(store.SetString(kKey, name, "value of " + name));
    for (const std::string &name : names)
        EXPECT_EQ(Get(store, kKey, name), "value of " + name);
}

TEST_F(PlatformSettings, TheFileIsReadableAndKeepsEverythingElse)
{
    CSettingsStore store(m_path);
    ASSERT_TRUE(store.SetString(kKey, "DLL_FONT", "/fonts"));
    ASSERT_TRUE(store.SetString(kKey, "AutoOpen", "Yes"));
    ASSERT_TRUE(store.SetString("SOFTWARE\\Other", "Name", "kept"));
    ASSERT_TRUE(store.SetString(kKey, "DLL_FONT", "/other fonts"));
    // Rewriting DLL_FONT replaces its line in place after AutoOpen was added, and one blank line
    // separates the sections.
    EXPECT_EQ(ReadText(m_path), "[SOFTWARE\\PDFConvert]\n"
                                "DLL_FONT=/other fonts\n"
                                "AutoOpen=Yes\n"
                                "\n"
                                "[SOFTWARE\\Other]\n"
                                "Name=kept\n");
    EXPECT_EQ(Get(store, "SOFTWARE\\Other", "Name"), "kept");
    EXPECT_EQ(Get(store, kKey, "AutoOpen"), "Yes");
    // The registry matched keys and names without regard to case.
    EXPECT_EQ(Get(store, "software\\pdfconvert", "dll_font"), "/other fonts");
    EXPECT_EQ(Get(store, kKey, "Missing"), "<missing>");
    // "SOFTWARE" alone is a different key and does not match by prefix.
    EXPECT_EQ(Get(store, "SOFTWARE", "DLL_FONT"), "<missing>");
}

TEST_F(PlatformSettings, HandWrittenFilesSurviveARewrite)
{
    ASSERT_EQ(mkdir((Tmpd() + "/config").c_str(), 0755), 0);
    const std::string path = Tmpd() + "/config/registry.ini";
    // The lines end in \r\n. After the rewrite they end in \n, the comments and the stray line
    // stay in place, and the new value goes at the end of its section.
    WriteText(path, "; my notes\r\n"
                    "[SOFTWARE\\PDFConvert]\r\n"
                    "# the font folder\r\n"
                    "DLL_FONT=/mine\r\n"
                    "not a value line\r\n");
    CSettingsStore store(path);
    EXPECT_EQ(Get(store, kKey, "DLL_FONT"), "/mine");
    ASSERT_TRUE(store.SetString(kKey, "AutoOpen", "No"));
    EXPECT_EQ(ReadText(path), "; my notes\n"
                              "[SOFTWARE\\PDFConvert]\n"
                              "# the font folder\n"
                              "DLL_FONT=/mine\n"
                              "not a value line\n"
                              "AutoOpen=No\n");
    // The folder existed: its mode is left as the user had it.
    EXPECT_EQ(ModeOf(Tmpd() + "/config") & 07777, 0755u);
}

TEST_F(PlatformSettings, MissingFileReadsAsMissingKey)
{
    CSettingsStore store(m_path);
    std::string value = "untouched";
    EXPECT_FALSE(store.GetString(kKey, "DLL_FONT", value));
    EXPECT_EQ(value, "untouched");
    // Deleting from a missing file succeeds and creates neither the file nor its folders.
    EXPECT_TRUE(store.DeleteKey(kKey));
    EXPECT_TRUE(Entries(Tmpd()).empty());
}

TEST_F(PlatformSettings, WritingCreatesPrivateFoldersAndLeavesNoTemporaryFile)
{
    CSettingsStore store(m_path);
    ASSERT_TRUE(store.SetString(kKey, "DLL_FONT", "/fonts"));
    EXPECT_EQ(ModeOf(Tmpd() + "/config") & 07777, 0700u);
    EXPECT_EQ(ModeOf(Tmpd() + "/config/orvane") & 07777, 0700u);
    // Only registry.ini remains after each write, so any temporary the write used is gone.
    EXPECT_EQ(Entries(Tmpd() + "/config/orvane"), std::vector<std::string>{"registry.ini"});
    ASSERT_TRUE(store.SetString(kKey, "DLL_FONT", "/again"));
    EXPECT_EQ(Entries(Tmpd() + "/config/orvane"), std::vector<std::string>{"registry.ini"});
}

TEST_F(PlatformSettings, UnreadableFileIsNeverOverwritten)
{
    // A folder where the file should be cannot be read as settings.
    ASSERT_EQ(mkdir((Tmpd() + "/config").c_str(), 0700), 0);
    const std::string path = Tmpd() + "/config/registry.ini";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    WriteText(path + "/inside", "mine");
    CSettingsStore store(path);
    EXPECT_EQ(Get(store, kKey, "DLL_FONT"), "<missing>");
    // Both writes fail, and the folder's contents stay as they were.
    EXPECT_FALSE(store.SetString(kKey, "DLL_FONT", "/fonts"));
    EXPECT_FALSE(store.DeleteKey(kKey));
    EXPECT_EQ(ReadText(path + "/inside"), "mine");
}

TEST_F(PlatformSettings, BadKeysAreRefused)
{
    CSettingsStore store(m_path);
    // An empty key or a key with a line break is refused before any file is created.
    EXPECT_FALSE(store.SetString("", "DLL_FONT", "x"));
    EXPECT_FALSE(store.SetString("A\nB", "DLL_FONT", "x"));
    EXPECT_EQ(ModeOf(m_path), 0u);
}

TEST_F(PlatformSettings, DeleteKeyTakesItsSubKeysAlong)
{
    CSettingsStore store(m_path);
    ASSERT_TRUE(store.SetString(kKey, "DLL_FONT", "/fonts"));
    ASSERT_TRUE(store.SetString("SOFTWARE\\PDFConvert\\Recent", "File1", "a.pdf"));
    ASSERT_TRUE(store.SetString("SOFTWARE\\PDFConvertOld", "Name", "kept"));
    // Deleting a key also removes the keys below it, such as PDFConvert\Recent, but not a key that
    // only shares its leading text, PDFConvertOld. Deleting the now-missing key again still
    // succeeds.
    EXPECT_TRUE(store.DeleteKey("software\\pdfconvert"));
    EXPECT_EQ(Get(store, kKey, "DLL_FONT"), "<missing>");
    EXPECT_EQ(Get(store, "SOFTWARE\\PDFConvert\\Recent", "File1"), "<missing>");
    EXPECT_EQ(Get(store, "SOFTWARE\\PDFConvertOld", "Name"), "kept");
    EXPECT_TRUE(store.DeleteKey(kKey));
}

TEST_F(PlatformSettings, ALinkedFileStaysALink)
{
    const std::string dotfiles = Tmpd() + "/dotfiles";
    ASSERT_EQ(mkdir(dotfiles.c_str(), 0700), 0);
    WriteText(dotfiles + "/registry.ini", "[SOFTWARE\\Other]\nName=kept\n");
    const std::string link = Tmpd() + "/registry.ini";
    ASSERT_EQ(symlink((dotfiles + "/registry.ini").c_str(), link.c_str()), 0);
    CSettingsStore store(link);
    // Writing through a symbolic link updates the linked file and leaves the link in place, rather
    // than replacing it with a regular file.
    ASSERT_TRUE(store.SetString(kKey, "DLL_FONT", "/fonts"));
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_EQ(Get(CSettingsStore(dotfiles + "/registry.ini"), kKey, "DLL_FONT"), "/fonts");
    EXPECT_EQ(Get(store, "SOFTWARE\\Other", "Name"), "kept");
}

TEST(PlatformSettingsPath, DefaultPathFollowsTheEnvironment)
{
    struct TCase
    {
        // ORVANE_CONFIG wins when it is non-empty. Otherwise an absolute XDG_CONFIG_HOME is used,
        // with any trailing slash dropped, and failing that $HOME/.config. The default constructor
        // uses the same path.
        const char *config, *xdg, *home, *path;
    } const cases[] = {
        {"/etc/my orvane.ini", "/xdg", "/home/u", "/etc/my orvane.ini"},
        {"", "/xdg/", "/home/u", "/xdg/orvane/registry.ini"},
        {nullptr, "/xdg", "/home/u", "/xdg/orvane/registry.ini"},
        {nullptr, "relative", "/home/u", "/home/u/.config/orvane/registry.ini"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/orvane/registry.ini"},
    };
    for (const TCase &c : cases) {
        CScopedEnv config("ORVANE_CONFIG", c.config);
        CScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        CScopedEnv home("HOME", c.home);
        EXPECT_EQ(CSettingsStore::DefaultPath(), c.path);
        EXPECT_EQ(CSettingsStore().Path(), c.path);
    }
}

TEST(PlatformSettingsPath, OrvaneConfigNamesTheFileUsed)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string path = folder.Tmpd() + "/chosen.ini";
    CScopedEnv config("ORVANE_CONFIG", path.c_str());
    ASSERT_TRUE(CSettingsStore().SetString(kKey, "DLL_FONT", "/fonts"));
    // The file is created at exactly the ORVANE_CONFIG path, and a fresh default store reads it
    // back.
    EXPECT_EQ(ReadText(path), "[SOFTWARE\\PDFConvert]\nDLL_FONT=/fonts\n");
    EXPECT_EQ(Get(CSettingsStore(), kKey, "DLL_FONT"), "/fonts");
}
