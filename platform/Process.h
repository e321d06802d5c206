#pragma once
// Child programs, started from an argument vector and waited for. No shell is ever involved,
// so nothing in an argument (blanks, quotes, '$', a leading dash) changes what runs.

#include <string>
#include <vector>

struct TProcessResult
{
    enum EKind { Exited, NotFound, StartFailed, Crashed };
    EKind m_kind = StartFailed;
    int m_exitCode = -1; // when Exited
    int m_signal = 0;    // when Crashed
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
};

// argv[0] is looked up with FindProgram. Waits for the end of the child without a time limit.
TProcessResult RunProcess(const std::vector<std::string> &argv, const TProcessOptions &opt = {});
// A name holding '/' is taken as it is, otherwise searched on $PATH (the system's default
// search path when $PATH is unset). Empty unless an executable regular file was found.
std::string FindProgram(const std::string &name);
// The Ghostscript program as named: $ORVANE_GS when set and not empty, else "gs".
std::string GhostscriptName();
// One line for the user: "<program> was not found", "<program> could not be started",
// "<program> crashed (signal N)" or "<program> exited with code N".
std::string DescribeFailure(const TProcessResult &r, const std::string &program);
