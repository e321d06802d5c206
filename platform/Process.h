#pragma once
// Child programs, started from an argument vector and waited for. No shell is ever involved,
// so nothing in an argument (blanks, quotes, '$', a leading dash) changes what runs. Each
// child leads a process group of its own (the terminal's Ctrl-C reaches only us; we decide
// what the child gets) and is killed when the thread that started it dies, also by SIGKILL;
// that thread waits in RunProcess for as long as the child runs. The child's own children
// die with us only when asked (m_groupDiesWithUs).

#include "platform/StopFlag.h"

#include <chrono>
#include <string>
#include <vector>

struct TProcessResult
{
    // TimedOut: killed at the time limit.
    enum EKind { Exited, NotFound, StartFailed, Crashed, TimedOut };
    EKind m_kind = StartFailed;
    int m_exitCode = -1; // when Exited
    int m_signal = 0;    // when Crashed
    int m_error = 0;     // when StartFailed: the errno of the failed step, when known
    long m_peakKb = 0;   // the child's peak resident memory
    bool Succeeded() const { return m_kind == Exited && m_exitCode == 0; }
};

struct TProcessOptions
{
    // For both streams: empty inherits ours, "-" discards, any other text names a file that is
    // created or truncated. Both naming the same file write it together.
    std::string m_stdoutPath;
    std::string m_stderrPath;
    // Discards both streams, whatever the paths say.
    bool m_quiet = false;
    // Empty: our current folder.
    std::string m_workDir;
    // "NAME=VALUE" entries added to our environment, replacing a variable of the same name.
    std::vector<std::string> m_extraEnv;
    // Text the child reads as its standard input (through a pipe, never a file or argument);
    // without it the child reads /dev/null.
    std::string m_stdinText;
    // Seconds after which the child's process group is killed; 0: no limit.
    long m_timeoutSeconds = 0;
    // Cap of the child's address space in MB; 0: none.
    long m_maxMemoryMb = 0;
    // When the flag is raised (Ctrl-C), the child's process group gets SIGINT, once, and
    // SIGKILL when it has not ended kStopGraceMs later. Without a flag of its own, the child
    // follows the process's stop (SetProcessStop).
    const CStopFlag *m_stop = nullptr;
    // For a program whose own children would outlive it (one that starts its real work as a
    // child, like the office): a watcher in the child's process group kills the whole group
    // when this process dies, also by SIGKILL.
    bool m_groupDiesWithUs = false;
};

// How long a child may take to end after a stop before its process group is killed: a stop
// ends the work within this, whatever a page or an office is doing.
constexpr long kStopGraceMs = 1000;

// The steps of a stop for one child, asked again and again while the stop is raised: SIGINT
// at once (the child may end cleanly), SIGKILL to its group kStopGraceMs later, then nothing.
class CStopGrace
{
public:
    enum EStep { eWait, eInterrupt, eKill };
    EStep Next();

private:
    bool m_started = false;
    bool m_killed = false;
    std::chrono::steady_clock::time_point m_interruptedAt;
};

// The stop of the whole process (a command-line tool's signals): every child started without
// a flag of its own, the office and its helpers included, ends when it is raised. Null (the
// default) leaves such children alone.
void SetProcessStop(const CStopFlag *stop);
// A command-line tool's stop: `onSignal` handles the first SIGINT, SIGTERM or SIGHUP (a second
// one of the same kind ends the program), and `stop`, which it raises, becomes the process's.
void StopOnSignals(void (*onSignal)(int), const CStopFlag *stop);
// The flag a child started with `opt` follows: its own, else the process's.
const CStopFlag *StopOf(const TProcessOptions &opt);

// argv[0] is looked up with FindProgram. Waits for the end of the child, at most the time
// limit of the options; whatever the child left running in its process group is then killed.
TProcessResult RunProcess(const std::vector<std::string> &argv, const TProcessOptions &opt = {});
// A name holding '/' is taken as it is, otherwise searched on $PATH (the system's default
// search path when $PATH is unset). Empty unless an executable regular file was found.
std::string FindProgram(const std::string &name);
// The Ghostscript program as named: $ORVANE_GS when set and not empty, else "gs".
std::string GhostscriptName();
// One line for the user: "<program> was not found", "<program> could not be started",
// "<program> crashed (signal N)" or "<program> exited with code N"; a failed start with a
// known cause ends in ": <cause>".
std::string DescribeFailure(const TProcessResult &r, const std::string &program);
