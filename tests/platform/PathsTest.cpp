/*
 * Checks the path helpers: splitting a path into its last component and parent folder, taking the
 * temporary root from TMPDIR, finding the test program's folder and files beside it, and copying
 * files with CopyFileTo. Tests that write to disk use a fixture that creates a fresh CRunFolder in
 * SetUp. Their files live under its Tmpd(), so tests never share files.
 */
#include "platform/Paths.h"
#include "platform/RunFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

class PlatformPaths : public ::testing::Test
{
protected:
    // SetUp asserts, so a test body never runs without its run folder.
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }
    std::string Tmpd() const { return m_folder.Tmpd(); }

    CRunFolder m_folder;
};

// Uses lstat, so a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Byte i is (7i + i/256) mod 256. Because 7 is odd, each aligned block of 256 bytes holds every
// value once, NUL included. The i/256 term shifts each block, so a copy that dropped or repeated a
// block would not compare equal. For example, i=300 gives (2100 + 1) & 0xFF = 53.
std::string AllBytes(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = char((i * 7 + i / 256) & 0xFF);
    return text;
}

} // namespace

TEST(PlatformPathNames, LastComponentAndParentFolder)
{
    // Trailing slashes are dropped before the split, so "a/b/" gives "b" and "a". The root is its
    // own last component and parent. A bare name has an empty parent. Repeated separators before
    // the last component are trimmed, but a leading "//" is kept.
    struct TCase
    {
        const char *path, *last, *parent;
    } const cases[] = {
        {"/a/b/c.pdf", "c.pdf", "/a/b"},
        {"a/b/", "b", "a"},
        {"/c.pdf", "c.pdf", "/"},
        {"c.pdf", "c.pdf", ""},
        {"/", "/", "/"},
        {"//a//b", "b", "//a"},
        {"/x/-dash 'q' $v.pdf", "-dash 'q' $v.pdf", "/x"},
        {"/d\xC3\xBC/f\xC3\xA9.pdf", "f\xC3\xA9.pdf", "/d\xC3\xBC"},
        {"", "", ""},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(LastComponent(c.path), c.last) << c.path;
        EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
    }
}

TEST(PlatformPathNames, TempRootFollowsTmpdir)
{
    struct TCase
    {
        const char *value, *root;
    } const cases[] = {
        {nullptr, "/tmp"},
        {"", "/tmp"},
        {"/var/tmp/", "/var/tmp"},
        {"/scratch space/t", "/scratch space/t"},
    };
    // CScopedEnv sets or unsets TMPDIR for one iteration. An unset or empty value falls back to
    // /tmp, a trailing slash is dropped, and a blank inside the path is kept.
    for (const TCase &c : cases) {
        CScopedEnv env("TMPDIR", c.value);
        EXPECT_EQ(TempRoot(), c.root) << (c.value ? c.value : "(unset)");
    }
}

TEST(PlatformPathNames, ExecutableDirHoldsThisProgram)
{
    // The result is absolute and has no trailing slash, so callers can append "/" + name.
    const std::string dir = ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir[0], '/');
    EXPECT_NE(dir.back(), '/');
    EXPECT_TRUE(Exists(dir + "/orvane_platform_tests"));
}

TEST(PlatformPathNames, FindResourceBesideTheExecutable)
{
    // The pid in the name keeps parallel runs apart. The first lookup shows that nothing of that
    // name exists before it is written.
    const std::string name = "orvane-resource-" + std::to_string(getpid()) + ".txt";
    const std::string beside = ExecutableDir() + "/" + name;
    EXPECT_EQ(FindResource(name), "");
    WriteText(beside, "prologue");
    EXPECT_EQ(FindResource(name), beside);
    unlink(beside.c_str());
    // An empty name finds nothing, even though the folder itself exists.
    EXPECT_EQ(FindResource(""), "");
}

TEST_F(PlatformPaths, CopyFileToCopiesEveryByteAndReplacesTheTarget)
{
    // The source name starts with a dash and holds quotes, a dollar sign and non-ASCII bytes, so
    // the copy must treat it as a plain path.
    const std::string from = Tmpd() + "/-in 'q' \"d\" $HOME \xC3\xA9.pdf";
    const std::string to = Tmpd() + "/-out copy.pdf";
    const std::string bytes = AllBytes(300000);
    WriteText(from, bytes);
    // The old target is longer than the new content, so the check below passes only if the target
    // is truncated rather than overwritten from the start.
    WriteText(to, AllBytes(400000) + "longer old target");
    ASSERT_TRUE(CopyFileTo(from, to));
    EXPECT_EQ(ReadText(to), bytes);
    EXPECT_EQ(ReadText(from), bytes);

    // An empty source must leave an empty target, not the previous 300000 bytes.
    WriteText(from, "");
    ASSERT_TRUE(CopyFileTo(from, to));
    EXPECT_EQ(ReadText(to), "");
}

TEST_F(PlatformPaths, CopyFileToFailures)
{
    const std::string source = Tmpd() + "/source.pdf";
    WriteText(source, "data");

    // A missing source leaves an existing target alone and creates no new one.
    const std::string kept = Tmpd() + "/kept.pdf";
    WriteText(kept, "kept");
    EXPECT_FALSE(CopyFileTo(Tmpd() + "/missing.pdf", kept));
    EXPECT_EQ(ReadText(kept), "kept");
    EXPECT_FALSE(CopyFileTo(Tmpd() + "/missing.pdf", Tmpd() + "/new.pdf"));
    EXPECT_FALSE(Exists(Tmpd() + "/new.pdf"));

    // A target whose folder does not exist makes the copy fail.
    EXPECT_FALSE(CopyFileTo(source, Tmpd() + "/no such folder/out.pdf"));

    // A folder cannot be read as a file: the target begun for it is removed again.
    EXPECT_FALSE(CopyFileTo(Tmpd(), Tmpd() + "/partial.pdf"));
    EXPECT_FALSE(Exists(Tmpd() + "/partial.pdf"));

    // Onto itself, directly or through a link: refused, and the file keeps its bytes.
    const std::string link = Tmpd() + "/link.pdf";
    // The link points at the source, so copying the source onto it would truncate the very file
    // being read. Both forms must be refused.
    ASSERT_EQ(symlink(source.c_str(), link.c_str()), 0);
    EXPECT_FALSE(CopyFileTo(source, source));
    EXPECT_FALSE(CopyFileTo(source, link));
    EXPECT_EQ(ReadText(source), "data");
}
