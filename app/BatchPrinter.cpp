/*
 * Shows each file's outcome as the batch reports it. FileStarted puts the file's name on the
 * progress bar, and FileDone ends that bar line before it writes any text, then prints the file's
 * notices and result line and keeps the result for Results(). Progress, status and reports go
 * straight to the bar, and the call's options supply the password for every file.
 */
#include "app/BatchPrinter.h"

#include "platform/Paths.h"

CBatchPrinter::CBatchPrinter(const TPdf2WordOptions &options, std::FILE *out, std::FILE *err, bool childRun)
    : m_options(options), m_out(out), m_err(err), m_childRun(childRun), m_bar(err)
{
}

// The index is ignored, so every file of the call gets the same password and the same answer.
bool CBatchPrinter::PasswordOf(size_t, std::string &password)
{
    password = m_options.m_password;
    return m_options.m_hasPassword;
}

void CBatchPrinter::FileStarted(const TBatchFile &file)
{
    m_bar.SetFile(LastComponent(file.m_file));
}

void CBatchPrinter::FileDone(const TBatchFile &file)
{
    m_bar.EndLine();
    const TFileResult &result = file.m_result;
    if (!m_options.m_quiet) {
        // The PDF reader's own reports are left to -v.
        if (m_options.m_verbose)
            std::fputs(file.m_log.c_str(), m_err);
        if (!m_childRun)
            for (const std::string &line : WarningLines(result))
                std::fprintf(m_err, "%s: %s\n", LastComponent(file.m_file).c_str(), line.c_str());
        if (!file.m_notice.empty())
            std::fprintf(m_err, "%s\n", file.m_notice.c_str());
    }
    // When the report goes to standard output ("-"), converted and skipped lines move to standard
    // error so they do not mix with it. Failures always go to standard error, and -q does not hide
    // them.
    if (result.m_converted && !m_options.m_quiet)
        std::fprintf(m_options.m_reportPath == "-" ? m_err : m_out, "%s: written %s\n", file.m_file.c_str(),
                     result.m_output.c_str());
    else if (result.m_skipped && !m_options.m_quiet)
        std::fprintf(m_options.m_reportPath == "-" ? m_err : m_out, "%s: %s\n", file.m_file.c_str(),
                     result.m_reason.c_str());
    else if (!result.m_converted && !result.m_skipped)
        std::fprintf(m_err, "%s: %s\n", file.m_file.c_str(), result.m_reason.c_str());
    // Both streams are flushed after each file, so its lines are out before the next file starts.
    std::fflush(m_out);
    std::fflush(m_err);
    m_results.push_back(result);
}
