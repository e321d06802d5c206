#include "app/BatchRun.h"

#include "app/Pdf2WordRun.h"
#include "pipeline/ConvertDoc.h"
#include "platform/RunFolder.h"
#include "platform/StaleWork.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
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

} // namespace

const char *const g_workerVariable = "ORVANE_PDF2WORD_WORKER";

std::string SelfProgram()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

CBatchRun::CBatchRun(const TPdf2WordOptions &options, const std::string &program, const volatile int32_t &stop)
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
        Prepare(m_jobs[i]);
    }
    std::vector<std::thread> workers;
    const size_t count = std::min<size_t>(static_cast<size_t>(m_options.m_jobs), m_jobs.size());
    for (size_t i = 0; i < count; ++i)
        workers.emplace_back([this] { Work(); });

    int failed = 0;
    for (TJob &job : m_jobs) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&job] { return job.m_done; });
        }
        std::string written, notice, log;
        const std::string error = Finish(job, written, notice, log);
        std::fputs(log.c_str(), err);
        if (!notice.empty())
            std::fprintf(err, "%s\n", notice.c_str());
        if (error.empty()) {
            std::fprintf(out, "%s: written %s\n", job.m_file.c_str(), written.c_str());
        } else {
            std::fprintf(err, "%s: %s\n", job.m_file.c_str(), error.c_str());
            ++failed;
        }
        std::fflush(out);
        std::fflush(err);
    }
    for (std::thread &worker : workers)
        worker.join();
    return failed ? 1 : 0;
}

// The checks that need no PDF reader; the child makes the others.
void CBatchRun::Prepare(TJob &job)
{
    job.m_outDir = OutputFolderOf(m_options, job.m_file);
    if (job.m_error.empty())
        job.m_error = CheckInputFile(job.m_file);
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
        if (m_stop)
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
    options.m_extraEnv = {std::string(g_workerVariable) + "=1"};
    options.m_timeoutSeconds = m_options.m_timeoutSeconds;
    options.m_maxMemoryMb = m_options.m_maxMemoryMb;
    options.m_stop = &m_stop;
    if (m_options.m_hasPassword) {
        argv.insert(argv.end() - 2, {"--password-file", "-"});
        options.m_stdinText = m_options.m_password + "\n";
    }
    job.m_result = RunProcess(argv, options);
}

std::string CBatchRun::Finish(TJob &job, std::string &written, std::string &notice, std::string &log)
{
    if (job.m_workDir.empty())
        return job.m_error;
    std::string error = job.m_error;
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
            // The child wrote into the private folder; the user knows the output folder.
            for (size_t at; (at = error.find(job.m_workDir)) != std::string::npos;)
                error.replace(at, job.m_workDir.size(), job.m_outDir);
        } else if (r.m_kind == TProcessResult::Crashed && (r.m_signal == SIGINT || m_stop)) {
            error = "not converted: stopped";
        } else {
            log = ReadText(job.m_workDir + "/.log");
            error = "not converted: " + DescribeFailure(r, "the conversion");
        }
    }
    RemoveTree(job.m_workDir);
    return error;
}
