/*
 * Drives one COfficeConverter batch for the command-line tool and acts as its observer. OnDocument
 * resets the per-document progress state, OnProgress prints each new percentage with -v, and
 * OnResult prints one line per document. Successes go to the output stream and everything else to
 * the error stream. AskPassword reads from the terminal itself.
 */
#include "app/Office2PdfRun.h"

#include "platform/Paths.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads one line from the terminal without showing it; false without a terminal.
bool ReadHiddenLine(const std::string &prompt, std::string &line)
{
    // Opens the terminal itself, so prompting works while standard input and output are
    // redirected. O_NOCTTY keeps it from becoming the controlling terminal.
    const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0)
        return false;
    termios saved;
    // Without terminal attributes the line is still read, only shown as typed.
    const bool hide = tcgetattr(tty, &saved) == 0;
    if (hide) {
        termios quiet = saved;
        quiet.c_lflag &= ~ECHO;
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    (void)!write(tty, prompt.data(), prompt.size());
    char c;
    bool ended = false;
    // The newline ends the line and is not stored; end of input before it returns false.
    while (read(tty, &c, 1) == 1 && !(ended = c == '\n'))
        line += c;
    if (hide)
        tcsetattr(tty, TCSAFLUSH, &saved);
    (void)!write(tty, "\n", 1);
    close(tty);
    return ended;
}

} // namespace

COffice2PdfRun::COffice2PdfRun(const TOffice2PdfOptions &options, std::FILE *out, std::FILE *err)
    : m_options(options), m_out(out), m_err(err), m_converter(options.m_pdf, *this)
{
}

// One batch for every document, so that one office serves them all.
int COffice2PdfRun::Run()
{
    std::vector<TOfficeJob> jobs;
    for (const std::string &file : m_options.m_files) {
        std::string folder = m_options.m_outDir;
        if (folder.empty())
            folder = ParentFolder(file).empty() ? "." : ParentFolder(file);
        jobs.push_back({file, folder});
    }
    m_converter.SetTimeLimit(m_options.m_timeoutSeconds);
    const int failed = m_converter.ConvertAllWorker(jobs);
    m_converter.Finish();
    return failed ? 1 : 0;
}

// Each step of the document's progress, once, with -v.
void COffice2PdfRun::OnProgress(int percent)
{
    // m_percent is -1 after OnDocument, so each document's first value prints and repeats are
    // skipped.
    if (!m_options.m_verbose || percent == m_percent)
        return;
    m_percent = percent;
    std::fprintf(m_err, "%s: %d%%\n", m_document.c_str(), percent);
    std::fflush(m_err);
}

void COffice2PdfRun::OnDocument(size_t, size_t, const std::string &document)
{
    m_document = document;
    m_percent = -1;
    if (m_options.m_quiet)
        return;
    std::fprintf(m_err, "converting %s\n", document.c_str());
    std::fflush(m_err);
}

// The progress lines that follow belong to this document.
void COffice2PdfRun::OnResult(size_t, const std::string &document, bool converted, const std::string &text)
{
    m_document = document;
    // Failures print even with -q.
    if (converted && m_options.m_quiet)
        return;
    if (converted)
        std::fprintf(m_out, "%s: written %s\n", document.c_str(), text.c_str());
    else
        std::fprintf(m_err, "%s: %s\n", document.c_str(), text.c_str());
    std::fflush(converted ? m_out : m_err);
}

bool COffice2PdfRun::AskPassword(const std::string &document, bool refused, std::string &password)
{
    // ReadHiddenLine appends, so a retry after a refused password must start empty.
    password.clear();
    const std::string name = LastComponent(document);
    return ReadHiddenLine((refused ? "The password for " + name + " was not correct. " : std::string()) +
                              "Password for " + name + ": ",
                          password);
}

bool COffice2PdfRun::ConfirmReplace(const std::string &)
{
    // Never asks: only -y lets an existing PDF be replaced.
    return m_options.m_overwrite;
}
