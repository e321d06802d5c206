/*
 * Tests the single-instance lock. Each test points XDG_RUNTIME_DIR at a scratch folder so the lock
 * file lands there, and forked children try the same name to show that a held lock shuts out other
 * processes until its holder is destroyed. Other cases check the file's mode and close-on-exec
 * flag, the fall-back to a private cache folder when the runtime folder cannot be used, the report
 * that tells a held lock from an unusable one, and the refusal of bad names, symbolic links and
 * FIFOs.
 */
#include "platform/InstanceLock.h"
#include "platform/RunFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The runtime folder and the temporary root both point into a scratch folder of the test.
class PlatformInstanceLock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.Create());
        m_runtime = std::make_unique<CScopedEnv>("XDG_RUNTIME_DIR", Scratch().c_str());
        m_temp = std::make_unique<CScopedEnv>("TMPDIR", m_scratch.Root().c_str());
    }
    void TearDown() override
    {
        m_runtime.reset();
        m_temp.reset();
    }
    std::string Scratch() const { return m_scratch.Tmpd(); }

    CRunFolder m_scratch;
    std::unique_ptr<CScopedEnv> m_runtime;
    std::unique_ptr<CScopedEnv> m_temp;
};

// Another process tries the lock: 0 when it got it, 1 when it did not.
int AcquireInChild(const std::string &name)
{
    const pid_t child = fork();
    // The child takes its own lock and answers only through its exit status; _exit skips the
    // atexit handlers and static destructors it inherited from the parent.
    if (child == 0) {
        CInstanceLock lock;
        _exit(lock.Acquire(name) ? 0 : 1);
    }
    int status = 0;
    // -1 covers a failed fork, a failed wait and a child that did not exit normally, so none of
    // these can pass for 0 or 1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The flags of the descriptor of this process that has `path` open; -1 when none has.
int DescriptorFlags(const std::string &path)
{
    DIR *folder = opendir("/proc/self/fd");
    int flags = -1;
    while (dirent *entry = folder ? readdir(folder) : nullptr) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // readlink writes no terminating NUL, so the returned size bounds the string.
        const ssize_t size = readlink(link.c_str(), target, sizeof target);
        if (size > 0 && std::string(target, size_t(size)) == path)
            flags = fcntl(atoi(entry->d_name), F_GETFD);
    }
    if (folder)
        closedir(folder);
    return flags;
}

} // namespace

TEST_F(PlatformInstanceLock, SecondHolderFailsUntilTheFirstLetsGo)
{
    auto first = std::make_unique<CInstanceLock>();
    ASSERT_TRUE(first->Acquire("OrvaneTest"));
    EXPECT_EQ(first->Path(), Scratch() + "/OrvaneTest.lock");
    struct stat info;
    ASSERT_EQ(lstat(first->Path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_EQ(AcquireInChild("OrvaneTest"), 1);
    CInstanceLock sameProcess;
    // A second CInstanceLock in the holder's own process also fails, and after a failure Path is
    // empty.
    EXPECT_FALSE(sameProcess.Acquire("OrvaneTest"));
    EXPECT_EQ(sameProcess.Path(), "");
    EXPECT_EQ(AcquireInChild("OtherName"), 0);

    // Destroying the holder frees the lock, so both a child and the object that failed earlier can
    // now take it.
    first.reset();
    EXPECT_EQ(AcquireInChild("OrvaneTest"), 0);
    EXPECT_TRUE(sameProcess.Acquire("OrvaneTest"));
}

TEST_F(PlatformInstanceLock, ChildProcessesDoNotInheritTheLock)
{
    CInstanceLock lock;
    ASSERT_TRUE(lock.Acquire("OrvaneTest"));
    const int flags = DescriptorFlags(lock.Path());
    ASSERT_NE(flags, -1);
    // With FD_CLOEXEC the descriptor closes on exec, so a program the process starts does not keep
    // the lock.
    EXPECT_TRUE(flags & FD_CLOEXEC);
}

TEST_F(PlatformInstanceLock, WithoutPrivateRuntimeFolderUsesAPrivateFolderInTheCache)
{
    CScopedEnv cache("XDG_CACHE_HOME", (m_scratch.Root() + "/cache").c_str());
    const std::string folder = m_scratch.Root() + "/cache/orvane";
    const std::string plainFile = Scratch() + "/file";
    WriteText(plainFile, "x");
    const std::string shared = Scratch() + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    // chmod comes after mkdir because the umask may strip bits from mkdir's mode; a folder open to
    // everyone is one of the cases that must be passed over.
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    const char *const runtimes[] = {nullptr, "", "relative/folder", "/nonexistent-orvane-folder",
                                    plainFile.c_str(), shared.c_str()};
    for (const char *runtime : runtimes) {
        CScopedEnv env("XDG_RUNTIME_DIR", runtime);
        CInstanceLock lock;
        EXPECT_TRUE(lock.Acquire("OrvaneTest")) << (runtime ? runtime : "(unset)");
        EXPECT_EQ(lock.Path(), folder + "/OrvaneTest.lock") << (runtime ? runtime : "(unset)");
        EXPECT_EQ(lock.SocketPath(), folder + "/OrvaneTest.socket");
        // The lock in the fall-back folder still shuts out another process.
        EXPECT_EQ(AcquireInChild("OrvaneTest"), 1);
    }
    struct stat info;
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A lock held by another copy is told apart from a lock that cannot be used at all.
TEST_F(PlatformInstanceLock, ReportsWhyTheLockWasNotTaken)
{
    CInstanceLock first;
    ASSERT_TRUE(first.Acquire("OrvaneTest"));
    // The socket sits beside the lock file and has the same name.
    EXPECT_EQ(first.SocketPath(), Scratch() + "/OrvaneTest.socket");
    CInstanceLock second;
    EXPECT_FALSE(second.Acquire("OrvaneTest"));
    EXPECT_TRUE(second.HeldByAnother());
    EXPECT_EQ(second.Error(), "");
    // Even when the lock is refused, a second copy learns the holder's socket path.
    EXPECT_EQ(second.SocketPath(), first.SocketPath());
    ASSERT_EQ(mkfifo((Scratch() + "/Pipe.lock").c_str(), 0600), 0);
    EXPECT_FALSE(second.Acquire("Pipe"));
    EXPECT_FALSE(second.HeldByAnother());
    EXPECT_NE(second.Error(), "");
}

TEST_F(PlatformInstanceLock, RefusesBadNamesAndPlantedFiles)
{
    CInstanceLock lock;
    EXPECT_FALSE(lock.Acquire(""));
    EXPECT_FALSE(lock.Acquire("../OrvaneTest"));
    EXPECT_FALSE(lock.Acquire("a/b"));

    const std::string target = Scratch() + "/target";
    ASSERT_EQ(symlink(target.c_str(), (Scratch() + "/Linked.lock").c_str()), 0);
    EXPECT_FALSE(lock.Acquire("Linked"));
    // Acquire did not follow the link: its target was never created.
    EXPECT_NE(access(target.c_str(), F_OK), 0);

    ASSERT_EQ(mkfifo((Scratch() + "/Fifo.lock").c_str(), 0600), 0);
    EXPECT_FALSE(lock.Acquire("Fifo"));
    EXPECT_EQ(lock.Path(), "");
}
