/*
 * Checks CRunFolder and RemoveTree. CRunFolder creates a private folder with an orvane-run- prefix
 * under the temporary root, with a tmpd subfolder inside. It replaces that folder when created
 * again and removes it with its contents on Remove or destruction. RemoveTree deletes a tree and
 * unlinks symbolic links inside rather than following them. Each fixture test works in its own
 * scratch folder with TMPDIR pointed at it, so new run folders have a known parent.
 */
#include "platform/Paths.h"
#include "platform/RunFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Uses lstat, so links, dangling ones included, are seen as themselves.
bool Exists(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Returns 0 for a missing path. Type checks on 0 fail and its permission bits are all clear.
mode_t ModeOf(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// A private scratch folder per test, and TMPDIR pointed into it so that run folders made by the
// test land there too.
class PlatformRunFolder : public ::testing::Test
{
protected:
    // The scratch folder is created under the real temporary root before TMPDIR is changed,
    // because Create follows TMPDIR.
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.Create());
        m_env = std::make_unique<CScopedEnv>("TMPDIR", m_scratch.Tmpd().c_str());
    }
    // Restores TMPDIR as the test ends, before the scratch folder is removed with the fixture.
    void TearDown() override { m_env.reset(); }
    std::string Scratch() const { return m_scratch.Tmpd(); }

    CRunFolder m_scratch;
    std::unique_ptr<CScopedEnv> m_env;
};

using PlatformRemoveTree = PlatformRunFolder;

void MakeFolder(const std::string &path)
{
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path;
}

void MakeLink(const std::string &target, const std::string &path)
{
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
}

} // namespace

TEST_F(PlatformRunFolder, CreateMakesAPrivateFolderWithTmpd)
{
    CRunFolder folder;
    // Before Create, both paths are empty.
    EXPECT_EQ(folder.Root(), "");
    EXPECT_EQ(folder.Tmpd(), "");
    ASSERT_TRUE(folder.Create());
    EXPECT_EQ(ParentFolder(folder.Root()), Scratch());
    const std::string name = LastComponent(folder.Root());
    // The name must start with orvane-run- and contain no dot.
    EXPECT_EQ(name.rfind("orvane-run-", 0), 0u) << name;
    EXPECT_EQ(name.find('.'), std::string::npos) << name;
    EXPECT_EQ(folder.Tmpd(), folder.Root() + "/tmpd");
    EXPECT_TRUE(S_ISDIR(ModeOf(folder.Root())));
    EXPECT_TRUE(S_ISDIR(ModeOf(folder.Tmpd())));
    // Both folders get mode 0700, so only their owner can use them.
    EXPECT_EQ(ModeOf(folder.Root()) & 07777, 0700u);
    EXPECT_EQ(ModeOf(folder.Tmpd()) & 07777, 0700u);
}

TEST_F(PlatformRunFolder, TwoFoldersNeverCoincideAndEachGoesAlone)
{
    std::string firstRoot;
    CRunFolder second;
    {
        // first lives only in this block, so its destructor runs at the closing brace while second
        // remains.
        CRunFolder first;
        ASSERT_TRUE(first.Create());
        ASSERT_TRUE(second.Create());
        firstRoot = first.Root();
        EXPECT_NE(first.Root(), second.Root());
        WriteText(first.Tmpd() + "/page1.ps", "%!PS");
    }
    // The destructor removed the first, contents included; the second is untouched.
    EXPECT_FALSE(Exists(firstRoot));
    EXPECT_TRUE(Exists(second.Tmpd()));
    const std::string secondRoot = second.Root();
    second.Remove();
    EXPECT_FALSE(Exists(secondRoot));
    EXPECT_EQ(second.Root(), "");
    // Calling Remove again on an already cleared folder is accepted.
    second.Remove();
}

TEST_F(PlatformRunFolder, CreatingAgainReplacesTheFolder)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string old = folder.Root();
    // A second Create removes the old folder and leaves the new one in place.
    ASSERT_TRUE(folder.Create());
    EXPECT_FALSE(Exists(old));
    EXPECT_TRUE(Exists(folder.Tmpd()));
}

TEST_F(PlatformRunFolder, CreateFailsWhenTheTemporaryRootIsMissing)
{
    CScopedEnv env("TMPDIR", (Scratch() + "/missing").c_str());
    CRunFolder folder;
    // On failure, Root and Tmpd stay empty.
    EXPECT_FALSE(folder.Create());
    EXPECT_EQ(folder.Root(), "");
    EXPECT_EQ(folder.Tmpd(), "");
}

TEST_F(PlatformRemoveTree, LinksInsideAreUnlinkedNotFollowed)
{
    const std::string outside = Scratch() + "/outside";
    MakeFolder(outside);
    MakeFolder(outside + "/inner");
    WriteText(outside + "/inner/keep.txt", "keep");
    WriteText(outside + "/file.txt", "file");

    const std::string tree = Scratch() + "/tree";
    MakeFolder(tree);
    MakeFolder(tree + "/a");
    MakeFolder(tree + "/a/b");
    WriteText(tree + "/a/b/page.png", "png");
    WriteText(tree + "/-x 'q' $y \xC3\xA9", "odd name");
    // The links point to a folder, a file, a folder written with a trailing slash, and a missing
    // target. Removing the tree must delete the links themselves and leave the outside files in
    // place.
    MakeLink(outside, tree + "/to-folder");
    MakeLink(outside + "/file.txt", tree + "/a/to-file");
    MakeLink(outside + "/", tree + "/a/b/to-folder-slash");
    MakeLink(Scratch() + "/nothing", tree + "/dangling");

    EXPECT_TRUE(RemoveTree(tree));
    EXPECT_FALSE(Exists(tree));
    EXPECT_EQ(ReadText(outside + "/inner/keep.txt"), "keep");
    EXPECT_EQ(ReadText(outside + "/file.txt"), "file");
}

TEST_F(PlatformRemoveTree, APathThatIsALinkLosesOnlyTheLink)
{
    const std::string target = Scratch() + "/target";
    MakeFolder(target);
    WriteText(target + "/keep.txt", "keep");
    // A trailing slash or two makes path lookup follow the link. Even so, only the link is
    // removed.
    for (const char *suffix : {"", "/", "//"}) {
        const std::string link = Scratch() + "/link";
        MakeLink(target, link);
        EXPECT_TRUE(RemoveTree(link + suffix)) << suffix;
        EXPECT_FALSE(Exists(link)) << suffix;
        EXPECT_EQ(ReadText(target + "/keep.txt"), "keep") << suffix;
    }
}

TEST_F(PlatformRemoveTree, FilesAndMissingPaths)
{
    const std::string file = Scratch() + "/plain.txt";
    WriteText(file, "x");
    EXPECT_TRUE(RemoveTree(file));
    EXPECT_FALSE(Exists(file));
    // A path that does not exist counts as removed, while an empty path is refused.
    EXPECT_TRUE(RemoveTree(Scratch() + "/never"));
    EXPECT_FALSE(RemoveTree(""));
}
