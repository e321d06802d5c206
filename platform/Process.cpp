#include "platform/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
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

void Redirect(posix_spawn_file_actions_t &actions, int fd, const std::string &path)
{
    if (path.empty())
        return;
    const char *target = path == "-" ? "/dev/null" : path.c_str();
    posix_spawn_file_actions_addopen(&actions, fd, target, O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

void PrepareActions(posix_spawn_file_actions_t &actions, const TProcessOptions &opt)
{
    // Whatever descriptors this process holds (ours, Qt's, Poppler's) stay out of the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const std::string out = opt.m_quiet ? "-" : opt.m_stdoutPath;
    const std::string err = opt.m_quiet ? "-" : opt.m_stderrPath;
    Redirect(actions, 1, out);
    if (!err.empty() && err == out && err != "-")
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        Redirect(actions, 2, err);
    if (!opt.m_workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, opt.m_workDir.c_str());
}

// A worker thread may block signals and a desktop program ignores SIGPIPE; a child program
// expects neither.
void PrepareAttributes(posix_spawnattr_t &attributes)
{
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

TProcessResult WaitFor(pid_t pid)
{
    TProcessResult result;
    int status = 0;
    struct rusage usage = {};
    pid_t done;
    do
        done = wait4(pid, &status, 0, &usage);
    while (done < 0 && errno == EINTR);
    if (done != pid)
        return result;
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

} // namespace

TProcessResult RunProcess(const std::vector<std::string> &argv, const TProcessOptions &opt)
{
    TProcessResult result;
    const std::string program = argv.empty() ? std::string() : FindProgram(argv[0]);
    if (program.empty()) {
        result.m_kind = TProcessResult::NotFound;
        return result;
    }
    const std::string path = Absolute(program);
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = ChildEnvironment(opt.m_extraEnv);
    std::vector<char *> argPointers = Pointers(arguments);
    std::vector<char *> envPointers = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    PrepareActions(actions, opt);
    PrepareAttributes(attributes);
    pid_t pid = 0;
    int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argPointers.data(),
                            envPointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? WaitFor(pid) : result;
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
    case TProcessResult::StartFailed:
        break;
    }
    return program + " could not be started";
}

std::string GhostscriptName()
{
    const char *named = std::getenv("ORVANE_GS");
    return named && *named ? named : "gs";
}
