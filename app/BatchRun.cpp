/*
 * Converts each file in a separate child run of this program and turns the child's outcome into
 * the file's result. Prepare makes a private folder in the output folder. Convert builds the
 * child's command line and environment and runs it, either through the fork servers when they are
 * set or as a new process. Finish reads the record the child left, lets Deliver decide the reason
 * and the output, and removes both folders. m_results and m_runFolders are indexed by the file's
 * index, so the calls for one file touch only that file's slots.
 */
#include "app/BatchRun.h"

#include "pipeline/ConvertDoc.h"
#include "platform/Paths.h"
#include "platform/RunFolder.h"
#include "platform/StaleWork.h"

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty text.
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
    // The last line that begins with the prefix is taken: either the one after the last matching
    // newline, or the very start of the log. For file a.pdf and log "warn\na.pdf: bad xref\n", at
    // is 5 and the reason is "bad xref". The log keeps "warn\n", because the line is erased with
    // its newline.
    at = at == std::string::npos ? (log.compare(0, prefix.size(), prefix) == 0 ? 0 : at) : at + 1;
    // If the child wrote no line of its own for the file, a general reason is used.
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
    // One byte of the buffer is left spare. readlink does not end the path with a zero, so the
    // length it returns sets the string's size, and a failure (-1) or an empty read gives an empty
    // text.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Both vectors get one slot per file here, so each thread writes only its own file's slot.
CBatchRun::CBatchRun(const TPdf2WordOptions &options, const std::string &program, const CStopFlag &stop)
    : m_options(options), m_program(program), m_stop(stop), m_output(options.m_format, options.m_overwrite, DocxThroughOffice(options)),
      m_results(options.m_files.size()), m_runFolders(options.m_files.size())
{
    m_output.StopWith(&stop);
}

void CBatchRun::Prepare(TBatchFile &file)
{
    RemoveStaleWorkOnce(file.m_outDir);
    std::string pattern = file.m_outDir + "/" + OwnedPrefix(g_batchFolderMarker) + "XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern then names the folder. On failure only the
    // reason is set and m_workDir stays empty, which makes Finish return at once.
    if (mkdtemp(pattern.data()))
        file.m_workDir = pattern;
    else
        file.m_result.m_reason = "cannot write into the output folder '" + file.m_outDir + "'";
}

// The child writes RTF, or .docx where the converter makes it itself: the office step is this
// process's.
void CBatchRun::Convert(TBatchFile &file)
{
    std::vector<std::string> argv{m_program};
    argv.insert(argv.end(), m_options.m_optionArgs.begin(), m_options.m_optionArgs.end());
    // The forced options follow the user's: one job, the written format rather than the final one,
    // overwrite into the empty private folder, and the file after "--" so that a name starting
    // with a dash is not taken for an option.
    argv.insert(argv.end(), {"--jobs=1", "--format=" + m_output.WrittenFormat(), "--overwrite", "--output=" + file.m_workDir, "--", file.m_file});
    std::unique_ptr<CRunFolder> &folder = m_runFolders[file.m_index];
    folder = std::make_unique<CRunFolder>();
    // If the run folder cannot be made, no child runs and the file's slot holds a default
    // TProcessResult, from which Deliver then decides.
    if (!folder->Create()) {
        m_results[file.m_index] = TProcessResult();
        return;
    }
    TProcessOptions options;
    options.m_stdoutPath = "-";
    // The child's standard error goes to a file named log in the run folder, the one LogOf names
    // and Deliver reads.
    options.m_stderrPath = folder->Root() + "/log";
    // The child's run folder, and those of the programs it starts, lie inside the file's.
    options.m_extraEnv = {std::string(g_workerVariable) + "=1",
                          std::string(g_resultVariable) + "=" + file.m_workDir + "/.result",
                          "TMPDIR=" + folder->Tmpd()};
    options.m_timeoutSeconds = m_options.m_timeoutSeconds;
    options.m_maxMemoryMb = m_options.m_maxMemoryMb;
    options.m_stop = &m_stop;
    if (m_options.m_hasPassword) {
        // The password option goes before the last two arguments, "--" and the file, so that it is
        // still read as an option. The password itself goes to standard input with a closing
        // newline, never onto the command line.
        argv.insert(argv.end() - 2, {"--password-file", "-"});
        options.m_stdinText = m_options.m_password + "\n";
    }
    const auto start = std::chrono::steady_clock::now();
    // A fork server gets the arguments without the program at argv[0]; a plain run gets the whole
    // vector.
    m_results[file.m_index] = m_servers ? m_servers->Run(std::vector<std::string>(argv.begin() + 1, argv.end()), options)
                                        : RunProcess(argv, options);
    // Only the child's time is counted here; Finish adds the time of delivery to it.
    file.m_result.m_seconds = SecondsSince(start);
}

void CBatchRun::Finish(TBatchFile &file)
{
    if (file.m_workDir.empty())
        return;
    const auto start = std::chrono::steady_clock::now();
    TFileResult &facts = file.m_result;
    const TProcessResult &r = m_results[file.m_index];
    // The record carries the child's reason too; the one that counts is decided here.
    std::string error = facts.m_reason;
    ReadResultRecord(ReadText(file.m_workDir + "/.result"), facts);
    if (error.empty())
        error = Deliver(file, r);
    // Both folders are removed whatever the outcome, after the record and the log have been read.
    RemoveTree(file.m_workDir);
    m_runFolders[file.m_index].reset();
    facts.m_reason = error;
    facts.m_seconds += SecondsSince(start);
    facts.m_peakMemoryKb = r.m_peakKb;
}

std::string CBatchRun::LogOf(const TBatchFile &file) const
{
    const std::unique_ptr<CRunFolder> &folder = m_runFolders[file.m_index];
    return folder ? folder->Root() + "/log" : std::string();
}

std::string CBatchRun::Deliver(TBatchFile &file, const TProcessResult &r)
{
    const std::string rtf = file.m_workDir + "/" + PdfBaseName(file.m_file) + "." + m_output.WrittenFormat();
    std::string error;
    // The branches are tried in order and the first that holds decides. A child that succeeded
    // while stop was raised counts as stopped, unless the output is RTF, which has no office step
    // and is delivered.
    if (r.Succeeded() && access(rtf.c_str(), F_OK) == 0 && m_stop.Raised() && m_options.m_format != "rtf") {
        error = "not converted: stopped";
    } else if (r.Succeeded() && access(rtf.c_str(), F_OK) == 0) {
        file.m_log = ReadText(LogOf(file));
        error = m_output.Deliver(rtf, file.m_outDir, PdfBaseName(file.m_file), file.m_result.m_output, file.m_notice);
    } else if (r.m_kind == TProcessResult::TimedOut) {
        error = "not converted: stopped at the time limit of " + std::to_string(m_options.m_timeoutSeconds) +
                " s (--timeout)";
    } else if (r.m_kind != TProcessResult::Exited && RanOutOfMemory(ReadText(LogOf(file)))) {
        error = "not converted: it needs more memory than the limit of " + std::to_string(m_options.m_maxMemoryMb) +
                " MB (--max-memory)";
    } else if (r.m_kind == TProcessResult::Exited && r.m_exitCode == 1) {
        file.m_log = ReadText(LogOf(file));
        error = TakeReason(file.m_log, file.m_file);
        if (!file.m_result.m_reason.empty())
            error = file.m_result.m_reason;
        // The child wrote into the private folder; the user knows the output folder.
        for (size_t at; (at = error.find(file.m_workDir)) != std::string::npos;)
            error.replace(at, file.m_workDir.size(), file.m_outDir);
        // A child that wrote its document whole but could not do all it was asked (keep the
        // XML) fails; its document is delivered all the same.
        if (access(rtf.c_str(), F_OK) == 0) {
            const std::string undelivered =
                m_output.Deliver(rtf, file.m_outDir, PdfBaseName(file.m_file), file.m_result.m_output, file.m_notice);
            // If delivering the document fails as well, that failure replaces the child's reason.
            error = undelivered.empty() ? error : undelivered;
        }
    } else if (r.m_kind == TProcessResult::Crashed && (r.m_signal == SIGINT || m_stop.Raised())) {
        error = "not converted: stopped";
    } else {
        // Any other ending is described from the process result, and the log is kept for -v.
        file.m_log = ReadText(LogOf(file));
        error = "not converted: " + DescribeFailure(r, "the conversion");
    }
    return error;
}
