/*
 * Exercises RunProcess and its helpers by starting real programs and checking the TProcessResult.
 * It covers how exit codes, signals, missing programs and failed starts are classified and
 * described, where standard streams go, the working folder and extra environment, descriptor
 * inheritance, process groups, time and memory limits, and both stop flags. Each fixture test owns
 * a fresh run folder for captured output and scripts. Several tests read /proc or call ps, and the
 * parent-death test forks the test process itself, ending the forked copy with _exit.
 */
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <dirent.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class PlatformProcess : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }
    std::string Tmpd() const { return m_folder.Tmpd(); }

    // Runs argv with stdout captured and returns what it printed.
    std::string Output(const std::vector<std::string> &argv, TProcessOptions opt = {})
    {
        // opt is taken by value, so the caller's options stay unchanged, and any stdout path they
        // set is replaced. A failed run is reported, but whatever was captured is still returned.
        opt.m_stdoutPath = Tmpd() + "/stdout.txt";
        const TProcessResult result = RunProcess(argv, opt);
        EXPECT_TRUE(result.Succeeded()) << DescribeFailure(result, argv[0]);
        return ReadText(opt.m_stdoutPath);
    }

    // Writes a /bin/sh script and sets its mode. Mode 0644 gives a file that exists but cannot be
    // executed.
    void MakeScript(const std::string &path, const std::string &body, mode_t mode = 0755)
    {
        WriteText(path, "#!/bin/sh\n" + body + "\n");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }

    CRunFolder m_folder;
};

} // namespace

TEST_F(PlatformProcess, ExitCodes)
{
    // 255 is the largest status an exit can report, so every value from 0 up must come back
    // unchanged as m_exitCode with kind Exited.
    for (int code : {0, 1, 7, 255}) {
        const TProcessResult r = RunProcess({"sh", "-c", "exit " + std::to_string(code)});
        EXPECT_EQ(r.m_kind, TProcessResult::Exited);
        EXPECT_EQ(r.m_exitCode, code);
        EXPECT_EQ(r.Succeeded(), code == 0);
    }
}

TEST_F(PlatformProcess, SignalsAreReportedAsCrashes)
{
    for (int signal : {SIGSEGV, SIGTERM, SIGKILL}) {
        TProcessOptions opt;
        // A core file, if the system writes one, lands in the run folder.
        opt.m_workDir = Tmpd();
        // The shell kills itself with each signal, so the result must be Crashed with that signal
        // number rather than an exit code.
        const TProcessResult r =
            RunProcess({"sh", "-c", "kill -" + std::to_string(signal) + " $$"}, opt);
        EXPECT_EQ(r.m_kind, TProcessResult::Crashed);
        EXPECT_EQ(r.m_signal, signal);
        EXPECT_FALSE(r.Succeeded());
    }
}

TEST_F(PlatformProcess, MissingProgramsAndFailedStarts)
{
    // A bare name not on PATH, an absolute path that does not exist and an empty argv are all
    // NotFound, not StartFailed.
    EXPECT_EQ(RunProcess({"orvane-no-such-program"}).m_kind, TProcessResult::NotFound);
    EXPECT_EQ(RunProcess({Tmpd() + "/absent/gs"}).m_kind, TProcessResult::NotFound);
    EXPECT_EQ(RunProcess({}).m_kind, TProcessResult::NotFound);

    TProcessOptions opt;
    opt.m_stdoutPath = Tmpd() + "/no such folder/out.txt";
    // An output file that cannot be opened, or a working folder that cannot be entered, is a start
    // failure. DescribeFailure then appends the strerror text of the recorded error.
    EXPECT_EQ(RunProcess({"true"}, opt).m_kind, TProcessResult::StartFailed);
    opt = {};
    opt.m_workDir = Tmpd() + "/no such folder";
    const TProcessResult r = RunProcess({"true"}, opt);
    EXPECT_EQ(r.m_kind, TProcessResult::StartFailed);
    EXPECT_EQ(DescribeFailure(r, "true"), "true could not be started: No such file or directory");
}

TEST_F(PlatformProcess, ArgumentsReachTheChildUnchanged)
{
    const char *const arguments[] = {
        "two  blanks",      "it's \"quoted\"", "$HOME `id` $(id) ; | & > x",
        "-n",               "--help",          "*.pdf ~",
        "caf\xC3\xA9 \x80", "",                "back\\slash\nnew line",
    };
    // Each argument is echoed back through printf %s. Any quoting, globbing, tilde or variable
    // expansion, option parsing or loss of the empty string would change the output.
    for (const char *argument : arguments)
        EXPECT_EQ(Output({"printf", "%s", argument}), argument);
}

TEST_F(PlatformProcess, StreamsGoWhereAsked)
{
    const std::string both = Tmpd() + "/both.txt";
    TProcessOptions opt;
    // With both streams on one path they share a single file in write order, so "err" lands
    // between "out" and "end" instead of overwriting them.
    opt.m_stdoutPath = both;
    opt.m_stderrPath = both;
    ASSERT_TRUE(RunProcess({"sh", "-c", "echo out; echo err >&2; echo end"}, opt).Succeeded());
    EXPECT_EQ(ReadText(both), "out\nerr\nend\n");

    opt = {};
    opt.m_stdoutPath = Tmpd() + "/out.txt";
    opt.m_stderrPath = Tmpd() + "/err.txt";
    // The pre-filled text is longer than the output, which checks that an existing stdout file is
    // truncated.
    WriteText(opt.m_stdoutPath, "old text that must be truncated away");
    ASSERT_TRUE(RunProcess({"sh", "-c", "echo out; echo err >&2"}, opt).Succeeded());
    EXPECT_EQ(ReadText(opt.m_stdoutPath), "out\n");
    EXPECT_EQ(ReadText(opt.m_stderrPath), "err\n");

    opt = {};
    // A path of "-" sends stderr to /dev/null, as readlink on the child's own descriptor 2 shows.
    opt.m_stderrPath = "-";
    EXPECT_EQ(Output({"readlink", "/proc/self/fd/2"}, opt), "/dev/null\n");

    // Quiet wins over a path; the shell reports where its own descriptors point.
    opt = {};
    opt.m_quiet = true;
    opt.m_stdoutPath = Tmpd() + "/ignored.txt";
    const std::string report = Tmpd() + "/report.txt";
    // $0 is the report path, passed as the next argument. The shell writes the report itself
    // because its own stdout is discarded.
    ASSERT_TRUE(RunProcess({"sh", "-c", "x=$(readlink /proc/$$/fd/1 /proc/$$/fd/2); echo \"$x\" > \"$0\"",
                            report},
                           opt)
                    .Succeeded());
    EXPECT_EQ(ReadText(report), "/dev/null\n/dev/null\n");
}

TEST_F(PlatformProcess, WorkFolderAndEnvironment)
{
    TProcessOptions opt;
    opt.m_workDir = Tmpd();
    char real[PATH_MAX];
    ASSERT_NE(realpath(Tmpd().c_str(), real), nullptr);
    // pwd -P prints the physical folder, so the expected value is the realpath of Tmpd(), which
    // differs when the temporary root passes through a link.
    EXPECT_EQ(Output({"pwd", "-P"}, opt), std::string(real) + "\n");

    opt = {};
    // Each entry is a whole NAME=value string, split only at the first '='. The HOME entry shows
    // that an existing variable is overridden.
    opt.m_extraEnv = {"ORVANE_TEST_A=a b=c $x", "HOME=/nowhere"};
    EXPECT_EQ(Output({"sh", "-c", "printf '%s|%s' \"$ORVANE_TEST_A\" \"$HOME\""}, opt),
              "a b=c $x|/nowhere");
}

TEST_F(PlatformProcess, RelativeProgramIsResolvedBeforeChangingFolder)
{
    ASSERT_EQ(mkdir((Tmpd() + "/bin").c_str(), 0755), 0);
    MakeScript(Tmpd() + "/bin/tool", "echo ran");
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // From Tmpd(), "bin/tool" names the script, but from "/", where the child runs, it names
    // nothing. The run succeeds only if the name is resolved before the child changes folder.
    ASSERT_EQ(chdir(Tmpd().c_str()), 0);
    TProcessOptions opt;
    opt.m_workDir = "/";
    opt.m_stdoutPath = Tmpd() + "/stdout.txt";
    const TProcessResult r = RunProcess({"bin/tool"}, opt);
    // The original folder is restored before any check that could fail, so later tests keep it.
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_TRUE(r.Succeeded()) << DescribeFailure(r, "bin/tool");
    EXPECT_EQ(ReadText(opt.m_stdoutPath), "ran\n");
}

TEST_F(PlatformProcess, NoDescriptorLeaksIntoTheChild)
{
    // Opened the careless way, without close-on-exec, and parked on a high number.
    const int plain = open(Tmpd().c_str(), O_RDONLY);
    ASSERT_GE(plain, 0);
    // Parking the descriptor on a high number checks that descriptors are closed across the whole
    // range, not only the first few.
    ASSERT_EQ(dup2(plain, 57), 57);
    int pipeFds[2];
    // The pipe adds two more descriptors that would be inherited by default.
    ASSERT_EQ(pipe(pipeFds), 0);

    std::istringstream lines(Output({"ls", "/proc/self/fd"}));
    std::set<std::string> others;
    for (std::string line; std::getline(lines, line);)
        if (line != "0" && line != "1" && line != "2")
            others.insert(line);
    // What is left is the descriptor ls itself opened to read the folder.
    EXPECT_LE(others.size(), 1u);
    EXPECT_EQ(others.count("57"), 0u);

    // Closes all four descriptors opened above, the duplicate on 57 included.
    for (int fd : {plain, 57, pipeFds[0], pipeFds[1]})
        close(fd);
}

TEST_F(PlatformProcess, FindProgram)
{
    const std::string sh = FindProgram("sh");
    ASSERT_FALSE(sh.empty());
    EXPECT_EQ(sh[0], '/');
    EXPECT_EQ(access(sh.c_str(), X_OK), 0);
    // An absolute path to an executable comes back as given.
    EXPECT_EQ(FindProgram(sh), sh);
    EXPECT_EQ(FindProgram(""), "");
    EXPECT_EQ(FindProgram("orvane-no-such-program"), "");

    const std::string bin = Tmpd() + "/my bin";
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((bin + "/a-folder").c_str(), 0755), 0);
    MakeScript(bin + "/orvane-tool", "exit 0");
    MakeScript(bin + "/orvane-data", "exit 0", 0644);
    // A missing folder and an empty entry come before the test folder, whose name holds a blank.
    // Neither entry stops the search from reaching the test folder.
    CScopedEnv path("PATH", ("/nonexistent::" + bin).c_str());
    EXPECT_EQ(FindProgram("orvane-tool"), bin + "/orvane-tool");
    // A file without execute permission and a folder are not programs, even when named by full
    // path.
    EXPECT_EQ(FindProgram("orvane-data"), "");
    EXPECT_EQ(FindProgram("a-folder"), "");
    EXPECT_EQ(FindProgram(bin + "/orvane-data"), "");
    // RunProcess finds a bare name through the PATH set here.
    EXPECT_TRUE(RunProcess({"orvane-tool"}).Succeeded());
}

TEST(PlatformProcessText, DescribeFailure)
{
    struct TCase
    {
        TProcessResult::EKind kind;
        int code, signal;
        const char *text;
        int error = 0;
    } const cases[] = {
        {TProcessResult::NotFound, -1, 0, "gs was not found"},
        {TProcessResult::StartFailed, -1, 0, "gs could not be started"},
        {TProcessResult::StartFailed, -1, 0, "gs could not be started: Permission denied", EACCES},
        {TProcessResult::Crashed, -1, 11, "gs crashed (signal 11)"},
        {TProcessResult::Exited, 1, 0, "gs exited with code 1"},
        {TProcessResult::Exited, 255, 0, "gs exited with code 255"},
    };
    // The rows set each field directly, so no process runs. m_error defaults to 0, and only a
    // nonzero error adds ": " and its text to the start-failure message.
    for (const TCase &c : cases) {
        TProcessResult r;
        r.m_kind = c.kind;
        r.m_exitCode = c.code;
        r.m_signal = c.signal;
        r.m_error = c.error;
        EXPECT_EQ(DescribeFailure(r, "gs"), c.text);
    }
}

// The child leads a group of its own, reads the text given as its standard input (or nothing),
// and what it leaves running in its group ends with it.
TEST_F(PlatformProcess, ChildrenLeadTheirOwnGroupAndReadOnlyWhatTheyAreGiven)
{
    // ps prints the shell's group id, then the shell prints its own pid. These match when the
    // child leads its own group, and that group differs from this test's.
    const std::string pgid = Output({"sh", "-c", "ps -o pgid= -p $$ | tr -d ' '; echo $$"});
    std::istringstream lines(pgid);
    std::string group, pid;
    lines >> group >> pid;
    EXPECT_EQ(group, pid);
    EXPECT_NE(group, std::to_string(getpgrp()));

    TProcessOptions opt;
    opt.m_stdinText = "pass word\nsecond\n";
    // head takes only the first line of the given text. Without m_stdinText, cat ends at once with
    // nothing, so no input is inherited.
    EXPECT_EQ(Output({"head", "-n", "1"}, opt), "pass word\n");
    EXPECT_EQ(Output({"cat"}), "");

    const std::string marker = Tmpd() + "/left";
    // The background subshell touches the marker after 2 seconds while the shell exits at once.
    // The 3-second wait gives the marker time to appear if the helper was not ended with the run.
    Output({"sh", "-c", "(sleep 2; touch '" + marker + "') & exit 0"});
    sleep(3);
    struct stat info;
    EXPECT_NE(stat(marker.c_str(), &info), 0) << "a helper outlived the child's run";
}

// Past the time limit the group is killed; the stop flag sends SIGINT once; the memory cap
// makes a large allocation fail.
TEST_F(PlatformProcess, LimitsAndTheStopFlag)
{
    TProcessOptions opt;
    // A 1-second limit on a 30-second sleep must end as TimedOut, not as a crash.
    opt.m_timeoutSeconds = 1;
    TProcessResult r = RunProcess({"sleep", "30"}, opt);
    EXPECT_EQ(r.m_kind, TProcessResult::TimedOut);
    EXPECT_EQ(DescribeFailure(r, "sleep"), "sleep was stopped at its time limit");

    CStopFlag stop;
    // The flag is raised before the run, so the child gets SIGINT at once and sleep dies of it.
    stop.Raise();
    opt = {};
    opt.m_stop = &stop;
    r = RunProcess({"sleep", "30"}, opt);
    EXPECT_EQ(r.m_kind, TProcessResult::Crashed);
    EXPECT_EQ(r.m_signal, SIGINT);

    opt = {};
    // The shell tries to hold a string of 200000000 bytes under a 64 MB cap, so the command cannot
    // succeed.
    opt.m_maxMemoryMb = 64;
    r = RunProcess({"sh", "-c", "x=$(head -c 200000000 /dev/zero | tr '\\0' a); echo ${#x}"}, opt);
    EXPECT_FALSE(r.Succeeded());
}

// A child that does not end on SIGINT is killed kStopGraceMs after the stop, and a child with
// no flag of its own follows the process's stop.
TEST_F(PlatformProcess, AStopEndsAChildThatIgnoresIt)
{
    CStopFlag stop;
    stop.Raise();
    const struct
    {
        const char *m_name;
        const CStopFlag *m_own;
        const CStopFlag *m_process;
    } cases[] = {{"its own flag", &stop, nullptr}, {"the process's stop", nullptr, &stop}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.m_name);
        // SetProcessStop is cleared right after the run, before the checks, so the process-wide
        // flag never outlasts its case.
        SetProcessStop(c.m_process);
        TProcessOptions opt;
        opt.m_stop = c.m_own;
        const auto start = std::chrono::steady_clock::now();
        // The shell ignores SIGINT, so only the later SIGKILL ends it. The run therefore lasts at
        // least kStopGraceMs and must end within one second more.
        const TProcessResult r = RunProcess({"sh", "-c", "trap '' INT; sleep 30; sleep 30"}, opt);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        SetProcessStop(nullptr);
        EXPECT_EQ(r.m_kind, TProcessResult::Crashed);
        EXPECT_EQ(r.m_signal, SIGKILL);
        EXPECT_GE(seconds, kStopGraceMs / 1000.0);
        EXPECT_LT(seconds, kStopGraceMs / 1000.0 + 1.0);
    }
}

// A batch starts copies of its own program under the memory cap: that works in every build of
// the program, the sanitized one included.
TEST_F(PlatformProcess, ACopyOfItselfStartsUnderTheMemoryCap)
{
    char self[PATH_MAX];
    // The test program's own path, resolved from /proc/self/exe. Listing its tests starts a full
    // copy without running any test.
    ASSERT_NE(realpath("/proc/self/exe", self), nullptr);
    TProcessOptions opt;
    // Quiet output keeps the copy's test list out of this run's log.
    opt.m_maxMemoryMb = 256;
    opt.m_quiet = true;
    const TProcessResult r = RunProcess({self, "--gtest_list_tests"}, opt);
    EXPECT_TRUE(r.Succeeded()) << DescribeFailure(r, self);
}

namespace
{

bool Ended(const std::string &pid)
{
    // A process counts as ended when its stat file is gone or its state after the command name is
    // Z, a zombie not yet reaped.
    const std::string stat = ReadText("/proc/" + pid + "/stat");
    return stat.empty() || stat.find(") Z") != std::string::npos;
}

bool EndsSoon(const std::string &pid)
{
    // Polls every 10 ms for at most 500 ticks, about 5 seconds.
    for (int tick = 0; tick < 500; ++tick) {
        if (Ended(pid))
            return true;
        usleep(10000);
    }
    return false;
}

// Whether `parent` has a child other than the group's leader in `group`: the watcher of a
// group that dies with its parent, which joins the group only after the child has started.
bool HasWatcherIn(pid_t parent, const std::string &group)
{
    DIR *proc = opendir("/proc");
    bool found = false;
    for (dirent *entry; !found && proc != nullptr && (entry = readdir(proc)) != nullptr;) {
        // Only entries starting with a digit from 1 to 9 are process folders.
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        const std::string stat = ReadText(std::string("/proc/") + entry->d_name + "/stat");
        // State, parent and group are read after the last ')', because the command name in
        // parentheses may itself hold blanks or parentheses.
        const size_t name = stat.rfind(')');
        char state = 0;
        int ppid = 0, pgrp = 0;
        // The group's leader is left out by comparing its pid text with the entry's name.
        found = name != std::string::npos && group != entry->d_name &&
                std::sscanf(stat.c_str() + name + 1, " %c %d %d", &state, &ppid, &pgrp) == 3 && ppid == parent &&
                std::to_string(pgrp) == group;
    }
    if (proc != nullptr)
        closedir(proc);
    return found;
}

} // namespace

// A child started by a process that dies by SIGKILL ends too (its parent-death signal); the
// child's own children end with it only when the whole group was asked to.
TEST_F(PlatformProcess, ChildrenDieWithTheirParent)
{
    // In the first case the shell execs sleep, so the child and the watched process are one
    // process. In the others, sleep runs in the background and its pid is watched. It should
    // outlive the parent's death unless m_groupDiesWithUs asks for the whole group to end.
    const struct
    {
        const char *m_script; // prints the child's id and the id of the process watched
        bool m_wholeGroup;
        bool m_watchedEnds;
    } cases[] = {
        {"echo $$ $$; exec sleep 30", false, true},
        {"sleep 30 & echo $$ $!; wait", false, false},
        {"sleep 30 & echo $$ $!; wait", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.m_script) + (c.m_wholeGroup ? " (whole group)" : ""));
        const std::string pidFile = Tmpd() + "/child.pid";
        unlink(pidFile.c_str());
        // The forked copy runs RunProcess and is SIGKILLed by this test, so only the parent-death
        // mechanisms can end its child. _exit keeps the copy out of the test framework if the run
        // does return.
        const pid_t parent = fork();
        if (parent == 0) {
            TProcessOptions opt;
            opt.m_stdoutPath = pidFile;
            opt.m_groupDiesWithUs = c.m_wholeGroup;
            RunProcess({"sh", "-c", c.m_script}, opt);
            _exit(0);
        }
        std::string child, watched;
        // Waits up to about 5 seconds for the script to write both ids to the stdout file.
        for (int tick = 0; tick < 500 && watched.empty(); ++tick) {
            usleep(10000);
            std::istringstream(ReadText(pidFile)) >> child >> watched;
        }
        ASSERT_FALSE(watched.empty());
        // The child may print before its parent has set the group's watcher up.
        for (int tick = 0; tick < 500 && c.m_wholeGroup && !HasWatcherIn(parent, child); ++tick)
            usleep(10000);
        // SIGKILL leaves the parent no chance to clean up. waitpid reaps it so it is not left as a
        // zombie.
        kill(parent, SIGKILL);
        waitpid(parent, nullptr, 0);
        EXPECT_TRUE(EndsSoon(child));
        if (c.m_watchedEnds) {
            EXPECT_TRUE(EndsSoon(watched));
        } else {
            EXPECT_FALSE(Ended(watched)) << "the parent-death signal alone reached the grandchild";
            // The grandchild survived as this case expects, so it is killed here to keep it from
            // outliving the test.
            kill(std::stoi(watched), SIGKILL);
        }
    }
}
