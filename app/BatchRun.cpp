#include "app/BatchRun.h"

#include "app/Pdf2WordRun.h"
#include "pipeline/ConvertDoc.h"
#include "platform/Paths.h"
#include "platform/RunFolder.h"
#include "platform/StaleWork.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The child's own line for the file carries the reason; its other lines (the PDF reader's
// reports) stay in the log, which is passed on before the file's line.
std::string TakeReason(std::string &log, const std::string &file)
{
    const std::string prefix = file + ": ";
    size_t at = log.rfind("\n" + prefix);
    at = at == std::string::npos ? (log.compare(0, prefix.size(), prefix) == 0 ? 0 : at) : at + 1;
    if (at == std::string::npos)
        return "the conversion failed";
    const size_t end = log.find('\n', at);
    std::string reason = log.substr(at + prefix.size(), end == std::string::npos ? end : end - at - prefix.size());
    log.erase(at, end == std::string::npos ? end : end + 1 - at);
    return reason;
}

// Where the child ran out of memory under the cap, its own reports say so.
bool RanOutOfMemory(const std::string &log)
{
    return log.find("bad_alloc") != std::string::npos || log.find("Out of memory") != std::string::npos;
}

// Makes `sub` and the folders above it inside `base`, which must exist already.
bool MakeFoldersBelow(const std::string &base, const std::string &sub)
{
    struct stat st;
    if (stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    for (size_t slash = sub.find('/'); slash != std::string::npos; slash = sub.find('/', slash + 1))
        mkdir((base + "/" + sub.substr(0, slash)).c_str(), 0777);
    return mkdir((base + "/" + sub).c_str(), 0777) == 0 || errno == EEXIST;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

const char *const g_workerVariable = "ORVANE_PDF2WORD_WORKER";
const char *const g_resultVariable = "ORVANE_PDF2WORD_RESULT";

std::string SelfProgram()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

CBatchRun::CBatchRun(const TPdf2WordOptions &options, const std::string &program, const CStopFlag &stop)
    : m_options(options), m_program(program), m_stop(stop), m_output(options.m_format, options.m_overwrite)
{
}

int CBatchRun::Run(std::FILE *out, std::FILE *err)
{
    const std::string folderError = PrepareKeepXmlFolder(m_options.m_keepXmlDir);
    if (!folderError.empty()) {
        std::fprintf(err, "orvane-pdf2word: %s\n", folderError.c_str());
        return 1;
    }
    m_jobs.resize(m_options.m_files.size());
    const std::vector<std::string> shared = SharedOutputs(m_options);
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        m_jobs[i].m_file = m_options.m_files[i];
        m_jobs[i].m_error = shared[i];
        m_jobs[i].m_facts.m_input = m_jobs[i].m_file;
        Prepare(m_jobs[i], i);
    }
    std::vector<std::thread> workers;
    const size_t count = std::min<size_t>(static_cast<size_t>(m_options.m_jobs), m_jobs.size());
    for (size_t i = 0; i < count; ++i)
        workers.emplace_back([this] { Work(); });

    int failed = 0;
    std::vector<TFileResult> results;
    for (TJob &job : m_jobs) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&job] { return job.m_done; });
        }
        std::string written, notice, log;
        const auto start = std::chrono::steady_clock::now();
        const std::string error = Finish(job, written, notice, log);
        job.m_facts.m_seconds += SecondsSince(start);
        job.m_facts.m_converted = error.empty();
        job.m_facts.m_reason = error;
        job.m_facts.m_output = written;
        job.m_facts.m_peakMemoryKb = job.m_result.m_peakKb;
        Print(job, log, notice, m_options.m_reportPath == "-" ? err : out, err);
        failed += error.empty() ? 0 : 1;
        results.push_back(job.m_facts);
    }
    for (std::thread &worker : workers)
        worker.join();
    const std::string reportError = m_options.m_reportPath.empty() ? std::string()
                                                                    : WriteReport(m_options.m_reportPath, ReportJson(results));
    if (!reportError.empty())
        std::fprintf(err, "orvane-pdf2word: %s\n", reportError.c_str());
    return failed || !reportError.empty() ? 1 : 0;
}

void CBatchRun::Print(const TJob &job, const std::string &log, const std::string &notice, std::FILE *out,
                      std::FILE *err) const
{
    if (!m_options.m_quiet) {
        // The PDF reader's own reports are left to -v; the child's reports came in its record.
        if (m_options.m_verbose)
            std::fputs(log.c_str(), err);
        for (const std::string &line : WarningLines(job.m_facts))
            std::fprintf(err, "%s: %s\n", LastComponent(job.m_file).c_str(), line.c_str());
        if (!notice.empty())
            std::fprintf(err, "%s\n", notice.c_str());
    }
    if (job.m_facts.m_converted && !m_options.m_quiet)
        std::fprintf(out, "%s: written %s\n", job.m_file.c_str(), job.m_facts.m_output.c_str());
    else if (!job.m_facts.m_converted)
        std::fprintf(err, "%s: %s\n", job.m_file.c_str(), job.m_facts.m_reason.c_str());
    std::fflush(out);
    std::fflush(err);
}

// The checks that need no PDF reader; the child makes the others.
void CBatchRun::Prepare(TJob &job, size_t index)
{
    job.m_outDir = OutputFolderOf(m_options, index);
    if (job.m_error.empty())
        job.m_error = CheckInputFile(job.m_file);
    // A file found below a folder given with -r keeps its place in the tree under -o.
    if (job.m_error.empty() && index < m_options.m_subFolders.size() && !m_options.m_subFolders[index].empty() &&
        !m_options.m_outDir.empty() && !MakeFoldersBelow(m_options.m_outDir, m_options.m_subFolders[index]))
        job.m_error = "cannot write into the output folder '" + job.m_outDir + "'";
    if (job.m_error.empty())
        job.m_error = CheckOutputFolder(job.m_outDir);
    if (job.m_error.empty())
        job.m_error = m_output.CheckTarget(m_output.FinalPath(job.m_outDir, PdfBaseName(job.m_file)));
    if (!job.m_error.empty()) {
        job.m_done = true;
        return;
    }
    RemoveStaleWorkOnce(job.m_outDir);
    std::string pattern = job.m_outDir + "/" + OwnedPrefix(g_batchFolderMarker) + "XXXXXX";
    if (mkdtemp(pattern.data())) {
        job.m_workDir = pattern;
    } else {
        job.m_error = "cannot write into the output folder '" + job.m_outDir + "'";
        job.m_done = true;
    }
}

void CBatchRun::Work()
{
    for (;;) {
        TJob *job = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            while (m_next < m_jobs.size() && m_jobs[m_next].m_done)
                ++m_next;
            if (m_next == m_jobs.size())
                return;
            job = &m_jobs[m_next++];
        }
        if (m_stop.Raised())
            job->m_error = "not converted: stopped";
        else
            RunChild(*job);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            job->m_done = true;
        }
        m_changed.notify_all();
    }
}

// The child writes RTF whatever the format asked for: the office step is this process's.
void CBatchRun::RunChild(TJob &job) const
{
    std::vector<std::string> argv{m_program};
    argv.insert(argv.end(), m_options.m_optionArgs.begin(), m_options.m_optionArgs.end());
    argv.insert(argv.end(), {"--jobs=1", "--format=rtf", "--overwrite", "--output=" + job.m_workDir, "--", job.m_file});
    TProcessOptions options;
    options.m_stdoutPath = "-";
    options.m_stderrPath = job.m_workDir + "/.log";
    options.m_extraEnv = {std::string(g_workerVariable) + "=1",
                          std::string(g_resultVariable) + "=" + job.m_workDir + "/.result"};
    options.m_timeoutSeconds = m_options.m_timeoutSeconds;
    options.m_maxMemoryMb = m_options.m_maxMemoryMb;
    options.m_stop = &m_stop;
    if (m_options.m_hasPassword) {
        argv.insert(argv.end() - 2, {"--password-file", "-"});
        options.m_stdinText = m_options.m_password + "\n";
    }
    const auto start = std::chrono::steady_clock::now();
    job.m_result = RunProcess(argv, options);
    job.m_facts.m_seconds = SecondsSince(start);
}

std::string CBatchRun::Finish(TJob &job, std::string &written, std::string &notice, std::string &log)
{
    if (job.m_workDir.empty())
        return job.m_error;
    std::string error = job.m_error;
    ReadResultRecord(ReadText(job.m_workDir + "/.result"), job.m_facts);
    if (error.empty()) {
        const std::string rtf = job.m_workDir + "/" + PdfBaseName(job.m_file) + ".rtf";
        const TProcessResult &r = job.m_result;
        if (r.Succeeded() && access(rtf.c_str(), F_OK) == 0) {
            // The child's notices (pictures left out, say) come before the file's line.
            log = ReadText(job.m_workDir + "/.log");
            error = m_output.Deliver(rtf, job.m_outDir, PdfBaseName(job.m_file), written, notice);
        } else if (r.m_kind == TProcessResult::TimedOut) {
            error = "not converted: stopped at the time limit of " + std::to_string(m_options.m_timeoutSeconds) +
                    " s (--timeout)";
        } else if (r.m_kind != TProcessResult::Exited && RanOutOfMemory(ReadText(job.m_workDir + "/.log"))) {
            error = "not converted: it needs more memory than the limit of " +
                    std::to_string(m_options.m_maxMemoryMb) + " MB (--max-memory)";
        } else if (r.m_kind == TProcessResult::Exited && r.m_exitCode == 1) {
            log = ReadText(job.m_workDir + "/.log");
            error = TakeReason(log, job.m_file);
            if (!job.m_facts.m_reason.empty())
                error = job.m_facts.m_reason;
            // The child wrote into the private folder; the user knows the output folder.
            for (size_t at; (at = error.find(job.m_workDir)) != std::string::npos;)
                error.replace(at, job.m_workDir.size(), job.m_outDir);
        } else if (r.m_kind == TProcessResult::Crashed && (r.m_signal == SIGINT || m_stop.Raised())) {
            error = "not converted: stopped";
        } else {
            log = ReadText(job.m_workDir + "/.log");
            error = "not converted: " + DescribeFailure(r, "the conversion");
        }
    }
    RemoveTree(job.m_workDir);
    return error;
}
