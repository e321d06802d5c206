// orvane-office2pdf killed outright while the office works for it: no process of the office
// outlives it, not even the office's own child, which no parent-death signal reaches, and the
// office's temporary files lie in the run's folder, which the next run removes, not loose in
// the temporary folder.

#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool Ended(const std::string &pid)
{
    const std::string stat = ReadFile("/proc/" + pid + "/stat");
    return stat.empty() || stat.find(") Z") != std::string::npos;
}

// The running processes whose command line holds `text`.
std::vector<std::string> ProcessesNaming(const std::string &text)
{
    std::vector<std::string> found;
    for (const std::string &pid : FolderEntries("/proc"))
        if (pid.find_first_not_of("0123456789") == std::string::npos &&
            ReadFile("/proc/" + pid + "/cmdline").find(text) != std::string::npos && !Ended(pid))
            found.push_back(pid);
    return found;
}

template <typename TCondition>
bool WaitUntil(TCondition condition)
{
    for (int tick = 0; tick < 6000; ++tick) {
        if (condition())
            return true;
        usleep(10000);
    }
    return false;
}

pid_t StartConverter(const std::string &root, const std::string &document)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
        setenv("TMPDIR", (root + "/tmp").c_str(), 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(127);
        execl(ORVANE_OFFICE2PDF, ORVANE_OFFICE2PDF, "-y", "-o", root.c_str(), document.c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

} // namespace

TEST(OfficeKilled, NoOfficeProcessOutlivesTheConverter)
{
    CRunFolder run;
    ASSERT_TRUE(run.Create());
    ASSERT_EQ(mkdir((run.Root() + "/tmp").c_str(), 0700), 0);
    const std::string document = run.Root() + "/letter.docx";
    FILE *file = fopen(document.c_str(), "wb");
    fputs("PK\x03\x04 the office is started before it reads this", file);
    fclose(file);
    // Every process of this office names its profile, which lies below the run folder.
    const std::string marker = "UserInstallation=file://" + run.Root() + "/";
    const pid_t converter = StartConverter(run.Root(), document);
    ASSERT_GT(converter, 0);
    // The office answers once it listens on its pipe, whose socket names the converter.
    const std::string socketPrefix = "OSL_PIPE_" + std::to_string(getuid()) + "_orvane-" + std::to_string(converter) + "-";
    std::string socket;
    const bool officeAnswers = WaitUntil([&] {
        for (const std::string &name : FolderEntries("/tmp"))
            if (name.rfind(socketPrefix, 0) == 0)
                socket = "/tmp/" + name;
        return !socket.empty();
    });
    kill(converter, SIGKILL);
    waitpid(converter, nullptr, 0);
    unlink(socket.c_str());
    ASSERT_TRUE(officeAnswers) << "the office was never seen answering";
    EXPECT_TRUE(WaitUntil([&] { return ProcessesNaming(marker).empty(); }));
    for (const std::string &pid : ProcessesNaming(marker))
        kill(std::stoi(pid), SIGKILL);
    for (const std::string &name : FolderEntries(run.Root() + "/tmp"))
        EXPECT_EQ(name.rfind("orvane-run-", 0), 0u) << name << " left in the temporary folder";
}
