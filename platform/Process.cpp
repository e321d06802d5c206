#include "platform/Process.h"

#include "platform/Sanitizer.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <chrono>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{

bool IsExecutableFile(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::string SearchPath()
{
    if (const char *path = std::getenv("PATH"))
        return path;
    std::string fallback(confstr(_CS_PATH, nullptr, 0), '\0');
    if (fallback.empty())
        return "/bin:/usr/bin";
    confstr(_CS_PATH, fallback.data(), fallback.size());
    fallback.pop_back();
    return fallback;
}

// The child changes folder before it starts the program, so a relative name must be fixed now.
std::string Absolute(const std::string &path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

// A sanitized build of this program cannot start a copy of itself under an address-space
// limit (see Sanitizer.h). Other programs keep the limit.
bool IsSanitizedSelf(const std::string &path)
{
    if (!kAddressSanitized)
        return false;
    char self[PATH_MAX];
    char target[PATH_MAX];
    return realpath("/proc/self/exe", self) && realpath(path.c_str(), target) && std::strcmp(self, target) == 0;
}

std::string VariableName(const std::string &entry)
{
    return entry.substr(0, entry.find('='));
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string> &extra)
{
    std::vector<std::string> result;
    for (char **entry = environ; entry && *entry; ++entry) {
        const std::string name = VariableName(*entry);
        bool replaced = false;
        for (const std::string &added : extra)
            replaced = replaced || VariableName(added) == name;
        if (!replaced)
            result.push_back(*entry);
    }
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

std::vector<char *> Pointers(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Everything the child needs, prepared before the fork: after it, only calls that are safe
// between fork and exec are made.
struct TChildPlan
{
    std::string m_path;
    std::vector<std::string> m_arguments;
    std::vector<std::string> m_environment;
    std::string m_stdout; // empty: inherited
    std::string m_stderr;
    bool m_stderrToStdout = false;
    std::string m_workDir;
    int m_stdinFd = -1; // -1: /dev/null
    long m_maxMemoryMb = 0;
    pid_t m_parent = 0;
};

// 0, or the errno of the failed open.
int RedirectInChild(int fd, const std::string &path)
{
    if (path.empty())
        return 0;
    const int opened = open(path == "-" ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (opened < 0)
        return errno;
    if (opened != fd) {
        dup2(opened, fd);
        close(opened);
    }
    return 0;
}

// Runs in the child; returns only when something failed, with the errno to report.
int StartChild(const TChildPlan &plan, char *const *argv, char *const *envp)
{
    setpgid(0, 0);
    // The parent may have died between the fork and the request for its death signal.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != plan.m_parent)
        return ESRCH;
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // A desktop program ignores SIGPIPE and a batch handles SIGINT; the child expects neither.
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP})
        signal(sig, SIG_DFL);
    const int input = plan.m_stdinFd >= 0 ? plan.m_stdinFd : open("/dev/null", O_RDONLY);
    if (input >= 0 && input != 0)
        dup2(input, 0);
    if (const int error = RedirectInChild(1, plan.m_stdout))
        return error;
    if (plan.m_stderrToStdout)
        dup2(1, 2);
    else if (const int error = RedirectInChild(2, plan.m_stderr))
        return error;
    // Whatever descriptors this process holds (ours, Qt's, Poppler's) stay out of the child.
    syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    if (plan.m_maxMemoryMb > 0) {
        const rlim_t bytes = static_cast<rlim_t>(plan.m_maxMemoryMb) * 1024 * 1024;
        const struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
    }
    if (!plan.m_workDir.empty() && chdir(plan.m_workDir.c_str()) != 0)
        return errno;
    execve(plan.m_path.c_str(), argv, envp);
    return errno;
}

TProcessResult ResultOf(int status, const struct rusage &usage)
{
    TProcessResult result;
    result.m_peakKb = usage.ru_maxrss;
    if (WIFEXITED(status)) {
        result.m_kind = TProcessResult::Exited;
        result.m_exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.m_kind = TProcessResult::Crashed;
        result.m_signal = WTERMSIG(status);
    }
    return result;
}

TProcessResult Reap(pid_t pid)
{
    siginfo_t info;
    int waited;
    while ((waited = waitid(P_PID, pid, &info, WEXITED | WNOWAIT)) != 0 && errno == EINTR) {
    }
    // Helpers the child left behind in its group go with it; the group's id cannot have been
    // reused while the child is not yet reaped (after a failed wait it may have been).
    if (waited == 0)
        kill(-pid, SIGKILL);
    int status = 0;
    struct rusage usage = {};
    pid_t done;
    do
        done = wait4(pid, &status, 0, &usage);
    while (done < 0 && errno == EINTR);
    TProcessResult result = done == pid ? ResultOf(status, usage) : TProcessResult();
    if (done != pid)
        result.m_error = errno;
    return result;
}

std::atomic<const CStopFlag *> g_processStop{nullptr};

// Waits for the child through its process descriptor: the end wakes us at once; the time
// limit and the stop flag are looked at in between.
TProcessResult WaitFor(pid_t pid, const TProcessOptions &opt)
{
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd < 0)
        return Reap(pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(opt.m_timeoutSeconds);
    const CStopFlag *stop = StopOf(opt);
    CStopGrace grace;
    bool timedOut = false;
    for (;;) {
        pollfd entry = {pidFd, POLLIN, 0};
        if (poll(&entry, 1, stop || opt.m_timeoutSeconds > 0 ? 100 : -1) > 0)
            break;
        if (stop && stop->Raised()) {
            const CStopGrace::EStep step = grace.Next();
            if (step != CStopGrace::eWait)
                kill(-pid, step == CStopGrace::eInterrupt ? SIGINT : SIGKILL);
        }
        if (opt.m_timeoutSeconds > 0 && std::chrono::steady_clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            timedOut = true;
            break;
        }
    }
    close(pidFd);
    TProcessResult result = Reap(pid);
    if (timedOut)
        result.m_kind = TProcessResult::TimedOut;
    return result;
}

// The watcher of m_groupDiesWithUs: a copy of this process (forked, never executed) in the
// child's group, blocked on a pipe whose only writer is this process. When this process dies,
// by any signal, the read ends and the watcher kills the group, itself included; as a member it
// keeps the group's id from being reused. The end of the run kills it with the group (Reap).
// Its process id, or -1 when none could be started.
pid_t StartGroupWatcher(pid_t group, int &writer)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    const pid_t watcher = fork();
    if (watcher == 0) {
        // Only calls that are safe in a copy of a process with threads.
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            signal(sig, SIG_IGN);
        dup2(ends[0], 0);
        syscall(SYS_close_range, 1U, ~0U, 0U);
        if (setpgid(0, group) != 0)
            _exit(0);
        char byte;
        while (read(0, &byte, 1) < 0 && errno == EINTR) {
        }
        kill(-group, SIGKILL);
        _exit(0);
    }
    close(ends[0]);
    // Set from both sides, so that the watcher is surely in the group when we go on.
    if (watcher > 0 && setpgid(watcher, group) != 0 && getpgid(watcher) != group) {
        kill(watcher, SIGKILL);
        waitpid(watcher, nullptr, 0);
        close(ends[1]);
        return -1;
    }
    if (watcher < 0)
        close(ends[1]);
    else
        writer = ends[1];
    return watcher;
}

// A pipe holding the whole text, its write end closed: written before the child exists, so
// neither a child that reads nothing nor one that dies can block us or raise SIGPIPE. False
// when the text is beyond the pipe's capacity (64 KiB).
bool InputPipe(const std::string &text, int &readEnd)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    const bool whole = write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(ends[1]);
    fcntl(ends[0], F_SETFL, 0);
    if (!whole)
        close(ends[0]);
    readEnd = whole ? ends[0] : -1;
    return whole;
}

TChildPlan PlanOf(const std::string &path, const std::vector<std::string> &argv, const TProcessOptions &opt)
{
    TChildPlan plan;
    plan.m_path = path;
    plan.m_arguments = argv;
    plan.m_environment = ChildEnvironment(opt.m_extraEnv);
    plan.m_stdout = opt.m_quiet ? "-" : opt.m_stdoutPath;
    plan.m_stderr = opt.m_quiet ? "-" : opt.m_stderrPath;
    plan.m_stderrToStdout = !plan.m_stderr.empty() && plan.m_stderr == plan.m_stdout && plan.m_stderr != "-";
    plan.m_workDir = opt.m_workDir;
    plan.m_maxMemoryMb = IsSanitizedSelf(path) ? 0 : opt.m_maxMemoryMb;
    plan.m_parent = getpid();
    return plan;
}

// Forks the child and returns once it runs the program: its id, or -1 with the errno of
// the step that failed (0 when unknown). Closes the plan's input pipe.
pid_t Launch(TChildPlan &plan, int &error)
{
    std::vector<char *> argPointers = Pointers(plan.m_arguments);
    std::vector<char *> envPointers = Pointers(plan.m_environment);
    int report[2] = {-1, -1};
    pid_t pid = -1;
    if (pipe2(report, O_CLOEXEC) == 0) {
        pid = fork();
        error = pid < 0 ? errno : 0;
    } else {
        error = errno;
    }
    if (pid == 0) {
        const int failure = StartChild(plan, argPointers.data(), envPointers.data());
        (void)!write(report[1], &failure, sizeof failure);
        _exit(127);
    }
    if (plan.m_stdinFd >= 0)
        close(plan.m_stdinFd);
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    close(report[1]);
    // The report pipe ends without a word at the exec; the child writes why it did not get there.
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got == sizeof error) {
        Reap(pid);
        return -1;
    }
    return pid;
}

} // namespace

TProcessResult RunProcess(const std::vector<std::string> &argv, const TProcessOptions &opt)
{
    TProcessResult result;
    const std::string program = argv.empty() ? std::string() : FindProgram(argv[0]);
    if (program.empty()) {
        result.m_kind = TProcessResult::NotFound;
        return result;
    }
    TChildPlan plan = PlanOf(Absolute(program), argv, opt);
    if (!opt.m_stdinText.empty() && !InputPipe(opt.m_stdinText, plan.m_stdinFd))
        return result;
    const pid_t pid = Launch(plan, result.m_error);
    if (pid < 0)
        return result;
    int writer = -1;
    const pid_t watcher = opt.m_groupDiesWithUs ? StartGroupWatcher(pid, writer) : -1;
    result = WaitFor(pid, opt);
    if (watcher > 0) {
        close(writer);
        waitpid(watcher, nullptr, 0);
    }
    return result;
}

void SetProcessStop(const CStopFlag *stop)
{
    g_processStop.store(stop);
}

void StopOnSignals(void (*onSignal)(int), const CStopFlag *stop)
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    SetProcessStop(stop);
}

const CStopFlag *StopOf(const TProcessOptions &opt)
{
    return opt.m_stop ? opt.m_stop : g_processStop.load();
}

CStopGrace::EStep CStopGrace::Next()
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_started) {
        m_started = true;
        m_interruptedAt = now;
        return eInterrupt;
    }
    if (!m_killed && now - m_interruptedAt >= std::chrono::milliseconds(kStopGraceMs)) {
        m_killed = true;
        return eKill;
    }
    return eWait;
}

std::string FindProgram(const std::string &name)
{
    if (name.empty())
        return std::string();
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    const std::string path = SearchPath();
    size_t start = 0;
    for (;;) {
        size_t end = path.find(':', start);
        std::string dir = path.substr(start, end == std::string::npos ? end : end - start);
        // An empty entry means the current folder.
        const std::string candidate = Absolute((dir.empty() ? "." : dir) + "/" + name);
        if (IsExecutableFile(candidate))
            return candidate;
        if (end == std::string::npos)
            return std::string();
        start = end + 1;
    }
}

std::string DescribeFailure(const TProcessResult &r, const std::string &program)
{
    switch (r.m_kind) {
    case TProcessResult::NotFound:
        return program + " was not found";
    case TProcessResult::Crashed:
        return program + " crashed (signal " + std::to_string(r.m_signal) + ")";
    case TProcessResult::Exited:
        return program + " exited with code " + std::to_string(r.m_exitCode);
    case TProcessResult::TimedOut:
        return program + " was stopped at its time limit";
    case TProcessResult::StartFailed:
        break;
    }
    return program + " could not be started" + (r.m_error ? std::string(": ") + std::strerror(r.m_error) : "");
}

std::string GhostscriptName()
{
    const char *named = std::getenv("ORVANE_GS");
    return named && *named ? named : "gs";
}
