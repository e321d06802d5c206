/*
 * Runs one headless office on a background thread and drives it through a Python helper process.
 * Start launches the office, whose thread stores its ending in m_officeResult, writes an
 * office-ended marker and sets m_ended. Start then runs the helper's "wait" mode until the office
 * answers on its pipe. Print and SaveAs each write a NUL-separated request file, run the helper in
 * a mode and map its exit code through ResultOf. Stop and StopSoon both end in EndOffice, which
 * asks the helper to quit, waits, kills what is left and joins the office thread.
 */
#include "office2pdf/OfficeSession.h"

#include "platform/Paths.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace
{

const char *const kHelperName = "orvane-office-print.py";
// The helper's exit codes.
enum { kHelperDone = 0, kHelperNeedsPassword = 3, kHelperCannotOpen = 4, kHelperNoOffice = 5, kHelperWrongKind = 7 };

std::string Variable(const char *name, const std::string &fallback)
{
    const char *value = std::getenv(name);
    return value && *value ? value : fallback;
}

// Any old file at the path is unlinked first, and O_EXCL with O_NOFOLLOW then insist on making a
// new one, so nothing already there is written through. Each field ends in a NUL, so {"p","x"}
// becomes "p\0x\0"; a short write counts as failure.
bool WriteRequest(const std::string &path, const std::vector<std::string> &fields)
{
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    std::string text;
    for (const std::string &field : fields)
        text += field + std::string(1, '\0');
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && ok;
}

std::string LastLine(const std::string &path)
{
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    return last;
}

std::vector<std::string> CommandLineOf(const std::string &pid)
{
    std::ifstream in("/proc/" + pid + "/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    std::string argument;
    while (std::getline(in, argument, '\0'))
        arguments.push_back(argument);
    return arguments;
}

} // namespace

const char *const kOfficeWrongKind = "of the other kind";

std::string OfficeProgram()
{
    return Variable("ORVANE_SOFFICE", "soffice");
}

std::string PythonProgram()
{
    const std::string system = "/usr/bin/python3";
    return Variable("ORVANE_PYTHON", access(system.c_str(), X_OK) == 0 ? system : "python3");
}

std::string FileUrl(const std::string &path)
{
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '~' || c == '-') {
            url += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

COfficeSession::COfficeSession() = default;

COfficeSession::~COfficeSession()
{
    Stop();
}

std::string COfficeSession::OfficeArgument() const
{
    // KillOfficeProcesses looks for this exact argument, so both must build it the same way.
    return "-env:UserInstallation=" + FileUrl(m_profile.empty() ? m_folder + "/profile" : m_profile);
}

bool COfficeSession::Start(const std::string &folder, std::string &error)
{
    // Stopping first joins any earlier office thread; assigning to a std::thread that is still
    // joinable would call std::terminate.
    Stop();
    m_folder = folder;
    m_pipe = "orvane-" + std::to_string(getpid()) + "-" + LastComponent(folder);
    m_program = FindProgram(OfficeProgram());
    m_helper = FindResource(kHelperName);
    // The error names the office when it is missing, else the helper script, else Python.
    if (m_program.empty() || m_helper.empty() || FindProgram(PythonProgram()).empty()) {
        error = m_program.empty() ? DescribeFailure(TProcessResult{TProcessResult::NotFound}, OfficeProgram())
                                  : DescribeFailure(TProcessResult{TProcessResult::NotFound},
                                                    m_helper.empty() ? kHelperName : PythonProgram());
        return false;
    }
    // A marker left from an earlier office would tell the helper that this one had already ended.
    unlink((m_folder + "/office-ended").c_str());
    const std::vector<std::string> argv = {
        m_program, "--headless", "--invisible", "--nologo", "--norestore", "--nodefault", "--nolockcheck",
        OfficeArgument(), "--accept=pipe,name=" + m_pipe + ";urp;StarOffice.ComponentContext"};
    m_ended = false;
    // argv is copied into the thread, but the thread reads members through this, so the session
    // must outlive it; the destructor's Stop joins it.
    m_office = std::thread([this, argv] {
        TProcessOptions options;
        options.m_stdoutPath = m_folder + "/office.log";
        options.m_stderrPath = options.m_stdoutPath;
        // The office does its work in a child of its own, which outlives its parent's death
        // signal: the whole group goes when we do.
        options.m_groupDiesWithUs = true;
        // Its temporary files (lu*.tmp) go with the folder, also when it is killed.
        options.m_extraEnv = {"TMPDIR=" + m_folder};
        m_officeResult = RunProcess(argv, options);
        // The marker is written only after RunProcess returns, so its presence tells the helper
        // the office has exited.
        std::ofstream(m_folder + "/office-ended").put('\n');
        m_ended = true;
    });
    if (RunHelper("wait", "", "", "") == kHelperDone)
        return true;
    Stop();
    // After Stop has joined the thread, m_officeResult is final; a clean exit 0 means the office
    // ran but never answered.
    error = m_officeResult.m_kind == TProcessResult::Exited && m_officeResult.m_exitCode == 0
                ? OfficeProgram() + " did not answer"
                : DescribeFailure(m_officeResult, OfficeProgram());
    return false;
}

bool COfficeSession::Running() const
{
    return m_office.joinable() && !m_ended && !m_stopping;
}

int COfficeSession::RunHelper(const char *mode, const std::string &document, const std::string &password,
                              const std::string &outDir, const std::string &filter)
{
    const std::string request = m_folder + "/request";
    m_helperResult = TProcessResult();
    // The field order is what the helper reads: pipe, ended marker, document, output folder,
    // password, filter.
    if (!WriteRequest(request, {m_pipe, m_folder + "/office-ended", document, outDir, password, filter})) {
        m_requestError = "its request could not be written in " + m_folder + ": " + std::strerror(errno);
        return -1;
    }
    m_requestError.clear();
    TProcessOptions options;
    options.m_stdoutPath = m_folder + "/helper.log";
    options.m_stderrPath = options.m_stdoutPath;
    m_helperResult = RunProcess({PythonProgram(), m_helper, mode, request}, options);
    // The request, which may hold the password, is removed after each helper run.
    unlink(request.c_str());
    // A helper killed by a signal or never started yields -1, which ResultOf handles in its
    // default case.
    return m_helperResult.m_kind == TProcessResult::Exited ? m_helperResult.m_exitCode : -1;
}

EOfficeResult COfficeSession::Print(EOfficeKind kind, const std::string &document, const std::string &password,
                                    const std::string &outDir, std::string &detail)
{
    if (!Running()) {
        detail = "the office is not running";
        return kOfficeFailed;
    }
    return ResultOf(RunHelper(kind == kOfficeSheets ? "sheets" : "text", document, password, outDir), detail);
}

EOfficeResult COfficeSession::SaveAs(const std::string &document, const std::string &filter,
                                     const std::string &target, std::string &detail)
{
    if (!Running()) {
        detail = "the office is not running";
        return kOfficeFailed;
    }
    return ResultOf(RunHelper("save", document, "", target, filter), detail);
}

EOfficeResult COfficeSession::ResultOf(int helperCode, std::string &detail) const
{
    switch (helperCode) {
    case kHelperDone:
        return kOfficePrinted;
    case kHelperNeedsPassword:
        return kOfficeNeedsPassword;
    case kHelperCannotOpen:
        return kOfficeCannotOpen;
    case kHelperWrongKind:
        detail = kOfficeWrongKind;
        return kOfficeCannotOpen;
    case kHelperNoOffice:
        // The helper found no office: while the thread still runs, the office simply did not
        // answer; otherwise the office's own ending is described.
        detail = Running() ? OfficeProgram() + " did not answer" : DescribeFailure(m_officeResult, OfficeProgram());
        return kOfficeFailed;
    default: {
        // A helper that never ran left no log of its own; one that ran may have said why.
        const std::string said = m_requestError.empty() ? LastLine(m_folder + "/helper.log") : m_requestError;
        detail = "the office helper failed: " + (said.empty() ? DescribeFailure(m_helperResult, PythonProgram()) : said);
        return kOfficeFailed;
    }
    }
}

// Found by the private profile argument, which no other process carries.
void COfficeSession::KillOfficeProcesses() const
{
    const std::string marker = OfficeArgument();
    DIR *proc = opendir("/proc");
    if (!proc)
        return;
    while (dirent *entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Only all-digit /proc entries are read, and each process whose arguments include the
        // marker gets SIGKILL.
        for (const std::string &argument : CommandLineOf(pid))
            if (argument == marker)
                kill(std::stoi(pid), SIGKILL);
    }
    closedir(proc);
}

void COfficeSession::StopSoon()
{
    if (!m_office.joinable() || m_stopping)
        return;
    // Setting m_stopping first makes Running false at once, so Print and SaveAs refuse while the
    // stopper thread ends the office.
    m_stopping = true;
    m_stopper = std::thread([this] { EndOffice(); });
}

void COfficeSession::Stop()
{
    // When StopSoon started a stopper, its EndOffice is awaited; otherwise the office is ended
    // here. Either way m_stopping is reset for the next Start.
    if (m_stopper.joinable())
        m_stopper.join();
    else
        EndOffice();
    m_stopping = false;
}

void COfficeSession::EndOffice()
{
    if (!m_office.joinable())
        return;
    // The quit request is sent only when the office has not already ended.
    if (!m_ended)
        RunHelper("quit", "", "", "");
    // Waits at most 100 ticks of 100 ms, about ten seconds, for the office thread to set m_ended.
    for (int tick = 0; tick < 100 && !m_ended; ++tick)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!m_ended)
        KillOfficeProcesses();
    m_office.join();
}
