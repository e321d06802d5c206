/*
 * MakePdf turns one job into its PDF in a fixed order. It first makes every path absolute and
 * checks that Ghostscript can be found. It then reserves a part file beside the final name and
 * writes the private parameter, information and argument files. Ghostscript runs with its messages
 * in gs.log, and the work files are deleted. Unless Ghostscript encrypted with RC4, the PDF is
 * rewritten into a second part file. The page count is checked, and only then does the part file
 * take the final name. On failure ExplainFullDisk may replace the error, and the current part file
 * is removed.
 */
#include "office2pdf/PdfStep.h"

#include "office2pdf/FinishedPdf.h"
#include "office2pdf/GhostscriptCommand.h"
#include "office2pdf/ParameterFile.h"
#include "platform/PartFile.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <cstdlib>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

const char *const kParameterFileName = "pdfmarks";

namespace
{

// Created (or truncated) with mode 0600 whatever the umask, since it may hold passwords.
bool WritePrivateFile(const std::string &path, const std::string &text)
{
    // Removing any earlier file first lets O_EXCL create it anew. O_EXCL with O_NOFOLLOW then
    // fails on a file or link that appears in between, rather than writing through it.
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    // write may take only part of the text, so the loop resumes at `done`. A zero or failed write
    // stops the loop, and the size test on return reports it as failure.
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return close(fd) == 0 && done == text.size();
}

std::string Absolute(const std::string &path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    // Joins a relative path to the current folder: "out" in "/home/x" gives "/home/x/out". If
    // getcwd fails, the path comes back unchanged and still relative.
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

bool NotEmpty(const std::string &path)
{
    struct stat st;
    // A directory or a zero-length file does not count, so either one means Ghostscript wrote no
    // PDF.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool PrepareFiles(const TPdfOptions &options, const TGhostscriptJob &gs, std::string &error)
{
    if (!WritePrivateFile(gs.m_parameterFile, ParameterFileText(options))) {
        error = "cannot write the Ghostscript parameter file: " + std::string(strerror(errno));
        return false;
    }
    // Read again after the inputs, so that it wins over the document's own information.
    const std::string information = DocumentInformation(options);
    // Empty information writes no file; the later unlink of its path then fails and is ignored.
    if (!information.empty() && !WritePrivateFile(gs.m_informationFile, information)) {
        error = "cannot write the Ghostscript information file: " + std::string(strerror(errno));
        return false;
    }
    const std::vector<std::string> security = SecurityArguments(options);
    // No security arguments means no argument file is written.
    if (security.empty())
        return true;
    std::string text;
    // On failure ArgumentFileText leaves its own reason in `error`.
    if (!ArgumentFileText(security, text, error))
        return false;
    if (!WritePrivateFile(gs.m_argumentFile, text)) {
        error = "cannot write the Ghostscript argument file: " + std::string(strerror(errno));
        return false;
    }
    return true;
}

bool RunGhostscript(const TGhostscriptJob &gs, const TPdfOptions &options, const std::string &log,
                    std::string &error)
{
    TProcessOptions run;
    run.m_stdoutPath = log;
    run.m_stderrPath = log;
    const TProcessResult result = RunProcess(GhostscriptArguments(gs, options), run);
    // A successful exit is not enough: the output must also be a regular file with content.
    if (!result.Succeeded()) {
        error = DescribeFailure(result, gs.m_program);
        return false;
    }
    if (!NotEmpty(gs.m_outputPath)) {
        error = gs.m_program + " wrote no PDF";
        return false;
    }
    return true;
}

// The PDF must open (with the owner password when encrypted) and hold every page.
bool CheckPages(const std::string &pdf, const TPdfOptions &options, int expected, std::string &error)
{
    std::string reason;
    const int pages = PdfPageCount(pdf, OpeningPassword(options), reason);
    // A negative count means the PDF did not open. Zero pages always fails, and a known count must
    // match exactly: with 5 expected and 4 found, the error reads "4 of 5 pages". With `expected`
    // 0, any positive count passes.
    if (pages <= 0 || (expected > 0 && pages != expected)) {
        error = pages < 0 ? "the PDF made does not open: " + reason
                          : "the PDF made is incomplete: " + std::to_string(pages) + " of " +
                                std::to_string(expected) + " pages";
        return false;
    }
    return true;
}

// Ghostscript's PDF in `part` becomes the rewritten one in a second part file.
bool Rewrite(std::string &part, const std::string &outputPath, const TPdfOptions &options, std::string &error)
{
    const std::string rewritten = ReservePartFile(outputPath);
    if (rewritten.empty()) {
        error = "cannot write into the output folder: " + std::string(strerror(errno));
        return false;
    }
    const bool ok = RewritePdf(part, rewritten, options, error);
    // Ghostscript's file is removed whether or not the rewrite succeeded. `part` then names the
    // rewritten file, so the caller's check, commit and cleanup act on it.
    unlink(part.c_str());
    part = rewritten;
    return ok;
}

} // namespace

bool MakePdf(const TPdfStepJob &job, const TPdfOptions &options, std::string &outputPath, std::string &error)
{
    outputPath = OutputPathFor(Absolute(job.m_document), Absolute(job.m_outDir));
    TGhostscriptJob gs;
    gs.m_program = GhostscriptName();
    gs.m_parameterFile = Absolute(job.m_workDir + "/" + kParameterFileName);
    gs.m_argumentFile = Absolute(job.m_workDir + "/gs-arguments");
    gs.m_informationFile = Absolute(job.m_workDir + "/docinfo");
    for (const std::string &input : job.m_inputs)
        gs.m_inputs.push_back(Absolute(input));
    // Checked before the part file is reserved, so a missing Ghostscript leaves nothing in the
    // output folder.
    if (FindProgram(gs.m_program).empty()) {
        error = DescribeFailure(TProcessResult{TProcessResult::NotFound}, gs.m_program);
        return false;
    }
    gs.m_outputPath = ReservePartFile(outputPath);
    if (gs.m_outputPath.empty()) {
        error = "cannot write into the output folder: " + std::string(strerror(errno));
        return false;
    }
    // Ghostscript runs only when every work file was written.
    bool ok = PrepareFiles(options, gs, error) &&
              RunGhostscript(gs, options, job.m_workDir + "/gs.log", error);
    // These unlinks run whether or not Ghostscript ran, and before any rewrite.
    unlink(gs.m_parameterFile.c_str());
    unlink(gs.m_argumentFile.c_str());
    unlink(gs.m_informationFile.c_str());
    // A PDF that Ghostscript encrypted with RC4 stays as Ghostscript wrote it.
    const bool rewrite = !EncryptionWritten(options) || AesWritten(options);
    ok = ok && (!rewrite || Rewrite(gs.m_outputPath, outputPath, options, error)) &&
         CheckPages(gs.m_outputPath, options, job.m_expectedPages, error);
    if (ok && !CommitPartFile(gs.m_outputPath, outputPath, true)) {
        error = "cannot name the PDF " + outputPath + ": " + strerror(errno);
        ok = false;
    }
    if (!ok) {
        ExplainFullDisk(outputPath, job.m_workDir, error);
        unlink(gs.m_outputPath.c_str());
    }
    return ok;
}

bool ExplainFullDisk(const std::string &pdf, const std::string &workDir, std::string &error)
{
    // The output folder is tested first, so when both folders are full its message wins. When
    // neither is full, `error` keeps its earlier text.
    if (FolderIsFull(ParentFolder(Absolute(pdf))))
        error = "cannot write '" + pdf + "': No space left on device";
    else if (FolderIsFull(workDir))
        error = "no space left on device in the temporary folder '" + TempRoot() + "'";
    else
        return false;
    return true;
}
