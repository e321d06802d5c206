// Leftovers of killed runs are told from live work by the owner in their names.

#include "platform/CheckedFile.h"
#include "platform/RunFolder.h"
#include "platform/StaleWork.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The id of a process that has ended and been reaped.
long GonePid()
{
    // The child ends at once and the parent reaps it, so the returned id belongs to a process that
    // has ended rather than to a live one or a zombie.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Reads the whole file as text; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Uses lstat so that a symbolic link counts as present even when it is dangling, and its target is
// never consulted.
bool Exists(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

TEST(PlatformStaleWork, OwnersAreReadFromTheMarkers)
{
    // Each name is paired with the owner the test expects. A run folder, a batch folder and a
    // ".part" file all carry a number after their prefix. 0 is expected when that number is
    // missing, negative or eleven digits long, when a ".part" name lacks its leading dot, or when
    // the name has no marker at all. In ".a.part-b.rtf.part-5-q" the owner comes from the final
    // ".part-".
    const struct
    {
        const char *m_name;
        long m_owner;
    } cases[] = {
        {"orvane-run-123-AbCdEf", 123},       {".orvane-batch-77-x1y2z3", 77},
        {".book.rtf.part-4242-Zz9Zz9", 4242}, {".a.part-b.rtf.part-5-q", 5},
        {"orvane-run-AbCdEf", 0},             {".book.rtf.part-AbCdEf", 0},
        {"book.rtf.part-12-x", 0},            {"orvane-run--1-x", 0},
        {"report.rtf", 0},                    {"orvane-run-12345678901-x", 0},
    };
    // Streaming the name into the expectation shows which case failed.
    for (const auto &c : cases)
        EXPECT_EQ(OwnerOf(c.m_name), c.m_owner) << c.m_name;
}

TEST(PlatformStaleWork, OnlyTheWorkOfEndedOwnersIsRemoved)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string root = folder.Root();
    const std::string gone = std::to_string(GonePid());
    const std::string live = std::to_string(getpid());
    // The run folder of the ended owner holds a file, so removing it has to take the contents too.
    ASSERT_EQ(mkdir((root + "/orvane-run-" + gone + "-aaaaaa").c_str(), 0700), 0);
    { std::ofstream(root + "/orvane-run-" + gone + "-aaaaaa/copy.pdf") << "input"; }
    { std::ofstream(root + "/.x.rtf.part-" + gone + "-bbbbbb") << "half"; }
    { std::ofstream(root + "/.x.rtf.part-" + live + "-cccccc") << "in progress"; }
    ASSERT_EQ(mkdir((root + "/.orvane-batch-" + live + "-dddddd").c_str(), 0700), 0);
    { std::ofstream(root + "/victim") << "kept"; }
    // A link named as a stale part but pointing at a kept file; the test expects the link removed
    // and the file it points to left with its content.
    ASSERT_EQ(symlink((root + "/victim").c_str(), (root + "/.v.rtf.part-" + gone + "-eeeeee").c_str()), 0);
    { std::ofstream(root + "/report.rtf") << "user file"; }

    // The count is the three entries of the ended owner: the run folder, the part file and the
    // link. The live owner's part and batch folder stay, and so does the file without a marker.
    EXPECT_EQ(RemoveStaleWork(root), 3);
    EXPECT_FALSE(Exists(root + "/orvane-run-" + gone + "-aaaaaa"));
    EXPECT_FALSE(Exists(root + "/.x.rtf.part-" + gone + "-bbbbbb"));
    EXPECT_FALSE(Exists(root + "/.v.rtf.part-" + gone + "-eeeeee"));
    EXPECT_TRUE(Exists(root + "/.x.rtf.part-" + live + "-cccccc"));
    EXPECT_TRUE(Exists(root + "/.orvane-batch-" + live + "-dddddd"));
    EXPECT_EQ(ReadFile(root + "/victim"), "kept");
    EXPECT_EQ(ReadFile(root + "/report.rtf"), "user file");
}

// The write limit stands for a full disk: the file fails with ENOSPC and says so on close.
TEST(PlatformCheckedFile, AFullDiskFailsTheWriteAndTheClose)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string path = folder.Root() + "/out.rtf";
    const struct
    {
        long long m_limit;
        bool m_ok;
    } cases[] = {{-1, true}, {10, true}, {9, false}, {0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.m_limit);
        CCheckedFile file;
        ASSERT_TRUE(file.Open(path));
        SetCheckedWriteLimit(c.m_limit);
        // With && the second write is skipped once the first has failed.
        const bool written = file.Write("01234") && file.Write(std::string("56789"));
        // The limit is lifted before Close, yet Close is still expected to fail, so the file has
        // to keep the ENOSPC its write hit.
        SetCheckedWriteLimit(-1);
        EXPECT_EQ(written, c.m_ok);
        EXPECT_EQ(file.Close(), c.m_ok);
        EXPECT_EQ(file.Error(), c.m_ok ? 0 : ENOSPC);
    }
    // The test expects Open to refuse a path that is a symbolic link and to report ELOOP.
    ASSERT_EQ(symlink(path.c_str(), (folder.Root() + "/link.rtf").c_str()), 0);
    CCheckedFile linked;
    EXPECT_FALSE(linked.Open(folder.Root() + "/link.rtf"));
    EXPECT_EQ(linked.Error(), ELOOP);
}

} // namespace
