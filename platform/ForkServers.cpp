/*
 * Pairs each server with Run through a SEQPACKET socket, so every send arrives as one whole
 * message. Run takes a free server under the mutex and sends the NUL-separated request. It then
 * polls for the reply while turning a stop flag or a timeout into one-byte orders. The server
 * forks a child per request, passes those orders to the child's group as signals, reaps it, and
 * answers with a TReply. A server exits when its socket closes.
 */
#include "platform/ForkServers.h"

#include "platform/Sanitizer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// What a server sends back for one child.
struct TReply
{
    TProcessResult::EKind m_kind;
    int m_exitCode;
    int m_signal;
    int m_error;
    // Peak resident size as wait4 reports it, in kilobytes on Linux.
    long m_peakKb;
};

// The parent's orders while a child runs, one byte each.
const char kInterrupt = 'i';
// Any byte other than kKill, kInterrupt included, makes the server send SIGINT.
const char kKill = 'k';

// A request: the streams, the memory cap, the input text, the number of environment entries,
// those entries and the arguments, each ended by a NUL byte.
std::string Request(const std::vector<std::string> &args, const TProcessOptions &opt)
{
    // Quiet runs send "-" for both streams, which Redirect turns into /dev/null; an empty path
    // leaves the server's stream as it is. The order fixes what RunChild reads: 0 and 1 are the
    // streams, 2 the cap, 3 the input, 4 the count, then the entries and the arguments.
    std::vector<std::string> fields = {opt.m_quiet ? "-" : opt.m_stdoutPath, opt.m_quiet ? "-" : opt.m_stderrPath,
                                       std::to_string(opt.m_maxMemoryMb), opt.m_stdinText,
                                       std::to_string(opt.m_extraEnv.size())};
    fields.insert(fields.end(), opt.m_extraEnv.begin(), opt.m_extraEnv.end());
    fields.insert(fields.end(), args.begin(), args.end());
    std::string text;
    for (const std::string &field : fields)
        text += field + std::string(1, '\0');
    return text;
}

std::vector<std::string> Fields(const std::string &text)
{
    std::vector<std::string> fields;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\0', start);
        // A field may be empty: "a\0\0b\0" gives "a", "" and "b", and the final NUL ends the last
        // field without adding one.
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool Redirect(int fd, const std::string &path)
{
    if (path.empty())
        return true;
    const int opened = open(path == "-" ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (opened < 0)
        return false;
    dup2(opened, fd);
    close(opened);
    return true;
}

// The child's standard input: the text through a pipe filled before the work starts, or
// /dev/null.
bool Input(const std::string &text)
{
    if (text.empty()) {
        const int none = open("/dev/null", O_RDONLY);
        return none >= 0 && dup2(none, 0) == 0;
    }
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    // The whole text goes into the pipe before any reading. The write end is then closed, so the
    // child sees the end of input after the text.
    const bool whole = write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(ends[1]);
    dup2(ends[0], 0);
    close(ends[0]);
    return whole;
}

// In the new child, a copy of the server with one thread: everything may be called.
[[noreturn]] void RunChild(const std::vector<std::string> &fields, pid_t server, const CForkServers::TWork &work)
{
    setpgid(0, 0);
    // The server could die before the death signal was set. A parent that is no longer the server
    // shows it, and the child ends at once.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != server)
        _exit(127);
    const size_t envCount = std::strtoul(fields[4].c_str(), nullptr, 10);
    for (size_t i = 0; i < envCount; ++i) {
        const std::string &entry = fields[5 + i];
        setenv(entry.substr(0, entry.find('=')).c_str(), entry.substr(entry.find('=') + 1).c_str(), 1);
    }
    // A path named for both streams is opened once and shared, so the two streams do not write
    // over each other from separate offsets.
    const bool together = !fields[1].empty() && fields[1] == fields[0] && fields[1] != "-";
    if (!Input(fields[3]) || !Redirect(1, fields[0]) || (together ? dup2(1, 2) != 2 : !Redirect(2, fields[1])))
        _exit(127);
    // The child is a copy of this program: a sanitized one cannot live under the cap.
    if (const long megabytes = std::strtol(fields[2].c_str(), nullptr, 10); megabytes > 0 && !kAddressSanitized) {
        const rlim_t bytes = static_cast<rlim_t>(megabytes) * 1024 * 1024;
        const struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
    }
    const int code = work(std::vector<std::string>(fields.begin() + 5 + envCount, fields.end()));
    // _exit skips stdio's flush, so the child's buffered output is written here.
    std::fflush(nullptr);
    _exit(code);
}

// Waits for the child, passing on the parent's orders to its group, and reaps it with
// whatever it left in its group. The parent gone, the child goes too.
TReply AwaitChild(pid_t child, int socket)
{
    // The pidfd turns readable when the child ends, so one poll waits both for that end and for
    // orders. Without a pidfd the loop is skipped and only the waits below run.
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    for (bool open = true; open && pidFd >= 0;) {
        pollfd entries[2] = {{pidFd, POLLIN, 0}, {socket, POLLIN, 0}};
        if (poll(entries, 2, -1) < 0)
            continue;
        if (entries[0].revents)
            break;
        char order = 0;
        // A closed socket means the parent is gone: the group gets SIGKILL and the loop ends.
        open = recv(socket, &order, 1, 0) == 1;
        kill(-child, !open || order == kKill ? SIGKILL : SIGINT);
    }
    if (pidFd >= 0)
        close(pidFd);
    siginfo_t info;
    // WNOWAIT leaves the child unreaped, so its pid, and with it the group id, stays taken until
    // the kill below has cleared what the child left in its group.
    while (waitid(P_PID, child, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    kill(-child, SIGKILL);
    int status = 0;
    struct rusage usage = {};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    TReply reply = {TProcessResult::Exited, WEXITSTATUS(status), 0, 0, usage.ru_maxrss};
    if (WIFSIGNALED(status)) {
        reply.m_kind = TProcessResult::Crashed;
        reply.m_signal = WTERMSIG(status);
    }
    return reply;
}

[[noreturn]] void Serve(int socket, const CForkServers::TWork &work)
{
    // Only our orders reach the children, not the terminal's Ctrl-C.
    setpgid(0, 0);
    std::string buffer(1 << 18, '\0');
    for (;;) {
        const ssize_t got = recv(socket, buffer.data(), buffer.size(), 0);
        if (got <= 0)
            _exit(0);
        const std::vector<std::string> fields = Fields(buffer.substr(0, static_cast<size_t>(got)));
        // At least the five fixed fields and one more must arrive.
        if (fields.size() < 6)
            _exit(1);
        const pid_t server = getpid();
        const pid_t child = fork();
        if (child == 0) {
            close(socket);
            RunChild(fields, server, work);
        }
        TReply reply = {TProcessResult::StartFailed, -1, 0, errno, 0};
        if (child > 0)
            reply = AwaitChild(child, socket);
        // MSG_NOSIGNAL keeps a vanished parent from ending the server with SIGPIPE. Its next recv
        // then returns 0 and it exits.
        send(socket, &reply, sizeof reply, MSG_NOSIGNAL);
    }
}

} // namespace

CForkServers::~CForkServers()
{
    for (TServer &server : m_servers) {
        // Closing the socket makes the server's recv return 0, so it exits, and waitpid then reaps
        // it.
        close(server.m_socket);
        waitpid(server.m_pid, nullptr, 0);
    }
}

bool CForkServers::Start(size_t count, TWork work)
{
    // What waits in our buffers would be written again by every copy.
    std::fflush(nullptr);
    const pid_t parent = getpid();
    for (size_t i = 0; i < count; ++i) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(ends[0]);
            // Each server closes the sockets of the servers made before it. The parent closing a
            // socket then reaches only that server's recv, as the end of the stream.
            for (const TServer &other : m_servers)
                close(other.m_socket);
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
                _exit(0);
            Serve(ends[1], work);
        }
        close(ends[1]);
        // A failed fork, like a failed socketpair, stops the loop; the servers made so far stay,
        // and Start succeeds with them.
        if (pid < 0) {
            close(ends[0]);
            break;
        }
        m_servers.push_back({pid, ends[0], false});
    }
    return !m_servers.empty();
}

CForkServers::TServer *CForkServers::Acquire()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        for (TServer &server : m_servers)
            if (!server.m_busy) {
                server.m_busy = true;
                return &server;
            }
        m_freed.wait(lock);
    }
}

void CForkServers::Release(TServer *server)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        server->m_busy = false;
    }
    m_freed.notify_one();
}

TProcessResult CForkServers::Run(const std::vector<std::string> &args, const TProcessOptions &opt)
{
    TProcessResult result;
    if (m_servers.empty())
        return result;
    TServer *server = Acquire();
    const std::string request = Request(args, opt);
    TReply reply = {TProcessResult::StartFailed, -1, 0, 0, 0};
    bool answered = send(server->m_socket, request.data(), request.size(), MSG_NOSIGNAL) ==
                    static_cast<ssize_t>(request.size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(opt.m_timeoutSeconds);
    const CStopFlag *stop = StopOf(opt);
    CStopGrace grace;
    bool timedOut = false;
    while (answered) {
        pollfd entry = {server->m_socket, POLLIN, 0};
        // With a stop flag or a timeout, poll wakes every 100 ms to check them; otherwise it
        // blocks until the server answers or hangs up.
        if (poll(&entry, 1, stop || opt.m_timeoutSeconds > 0 ? 100 : -1) > 0) {
            // A server that died also shows as readable; its recv then returns 0, and the run
            // reports the default result.
            answered = recv(server->m_socket, &reply, sizeof reply, 0) == sizeof reply;
            break;
        }
        if (stop && stop->Raised()) {
            const CStopGrace::EStep step = grace.Next();
            if (step != CStopGrace::eWait)
                send(server->m_socket, step == CStopGrace::eInterrupt ? &kInterrupt : &kKill, 1, MSG_NOSIGNAL);
        }
        if (opt.m_timeoutSeconds > 0 && !timedOut && std::chrono::steady_clock::now() >= deadline) {
            send(server->m_socket, &kKill, 1, MSG_NOSIGNAL);
            // The kill is sent once, and the loop still waits for the reply, so the child is
            // reaped before the server is released.
            timedOut = true;
        }
    }
    Release(server);
    if (!answered)
        return result;
    // A timed-out run reports TimedOut however the child ended; the other fields still come from
    // the reply.
    result.m_kind = timedOut ? TProcessResult::TimedOut : reply.m_kind;
    result.m_exitCode = reply.m_exitCode;
    result.m_signal = reply.m_signal;
    result.m_error = reply.m_error;
    result.m_peakKb = reply.m_peakKb;
    return result;
}
