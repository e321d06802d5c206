/*
 * Runs each document through two steps. PrintDocument checks the file, asks about replacing,
 * starts the office when needed and has it print into the run's work folder, which is then renamed
 * to a numbered step folder. FinishDocument turns that folder's PDF into the final one and removes
 * the folder. ConvertAllWorker overlaps the steps, running one document's PDF step on a second
 * thread while the office prints the next, and reports results in batch order. Every document
 * shares the office, its profile and the run folder, which Finish frees.
 */
#include "office2pdf/OfficeConverter.h"

#include "office2pdf/FinishedPdf.h"
#include "office2pdf/PdfStep.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// stat follows symbolic links, so a link to a file counts as a file.
bool IsFile(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string LowerExtension(const std::string &path)
{
    // Only the last component is used, so a dot in a folder name is never taken as an extension.
    // "Report.DOCX" gives "docx", a name without a dot gives an empty string, and only ASCII
    // letters are lowered.
    const std::string name = LastComponent(path);
    const size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension;
}

std::string Absolute(const std::string &path)
{
    // When the working folder cannot be read, the relative path is returned unchanged.
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

std::string FirstBytes(const std::string &path, size_t count)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(&bytes[0], static_cast<std::streamsize>(count));
    // A file shorter than `count` bytes gives fewer bytes, and one that does not open gives none;
    // the signature checks then fail.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

bool StartsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool MakeFolders(const std::string &folder)
{
    // For "/a/b/c" the loop makes "/a" and "/a/b", searching after the root slash, and the last
    // line makes "/a/b/c". A part that already exists is accepted; the caller checks that the
    // result is a folder.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        if (mkdir(folder.substr(0, slash).c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

int SheetCountIn(const std::string &path)
{
    std::ifstream in(path);
    int count = 0;
    // The result is the first integer in the file; a missing or unreadable file gives 0.
    return in >> count ? count : 0;
}

} // namespace

const char *const kNoPasswordGiven = "not converted: no password was given";

EOfficeKind OfficeKindOf(const std::string &document)
{
    const std::string extension = LowerExtension(document);
    // Any extension other than xls or xlsx, including an empty one, counts as text.
    return extension == "xls" || extension == "xlsx" ? kOfficeSheets : kOfficeText;
}

const std::vector<std::string> &SupportedExtensions()
{
    static const std::vector<std::string> extensions = {"xlsx", "xls", "docx", "doc"};
    return extensions;
}

bool ContentMatchesName(const std::string &document)
{
    // Eight bytes cover the longest signature checked, the compound file's.
    const std::string head = FirstBytes(document, 8);
    const bool package = StartsWith(head, "PK\x03\x04");
    const bool compound = head == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    const std::string extension = LowerExtension(document);
    if (extension == "docx" || extension == "xlsx")
        return package || compound;
    // Spaces, line ends and the bytes of the UTF-8 byte order mark are skipped, each byte on its
    // own, before looking for '<'.
    const size_t text = head.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool markup = text != std::string::npos && head[text] == '<';
    return package || compound || markup || (extension == "doc" && StartsWith(head, "{\\rtf"));
}

std::string NotOfKindMessage(const std::string &document)
{
    return LastComponent(document) +
           (OfficeKindOf(document) == kOfficeSheets ? " is not an Excel workbook" : " is not a Word document");
}

bool PrepareOutputFolder(const std::string &folder, std::string &error)
{
    const std::string absolute = Absolute(folder);
    // The folder must exist, be a folder, and allow both writing and entering, since files are
    // made inside it.
    if (MakeFolders(absolute) && IsFolder(absolute) && access(absolute.c_str(), W_OK | X_OK) == 0)
        return true;
    error = "cannot write into the output folder '" + folder + "': " +
            (errno ? strerror(errno) : "not a folder");
    return false;
}

COfficeConverter::COfficeConverter(const TPdfOptions &options, COfficeObserver &observer)
    : m_options(options), m_observer(observer)
{
    // The default limit is set here; SetTimeLimit may replace it before the first document.
    m_office.SetTimeLimit(kOfficeSeconds);
}

COfficeConverter::~COfficeConverter()
{
    Finish();
}

void COfficeConverter::Finish()
{
    // The office stops first because it runs on the profile and in the run folder that the next
    // two calls free.
    m_office.Stop();
    m_profile.Release();
    m_run.Remove();
}

int COfficeConverter::ConvertAllWorker(const std::vector<std::string> &documents, const std::string &outDir)
{
    std::vector<TOfficeJob> jobs;
    for (const std::string &document : documents)
        jobs.push_back({document, outDir});
    return ConvertAllWorker(jobs);
}

int COfficeConverter::ConvertAllWorker(const std::vector<TOfficeJob> &jobs)
{
    const size_t count = jobs.size();
    std::string optionsRefused;
    // An options problem becomes the refusal of every document. Output folders are prepared only
    // when there is none, so a bad option leaves no folder made.
    CheckPdfOptions(m_options, optionsRefused);
    std::vector<std::string> refusals(count, optionsRefused);
    for (size_t i = 0; i < count; ++i)
        if (refusals[i].empty())
            PrepareOutputFolder(jobs[i].m_outDir, refusals[i]);
    int failed = 0;
    const auto report = [&](size_t i, bool converted, const std::string &text) {
        m_observer.OnResult(i, jobs[i].m_document, converted, text);
        if (converted) {
            const std::string name = LastComponent(jobs[i].m_document);
            // "Report.docx" gives "Report.pdf"; a name without a dot keeps its whole name.
            m_finished.push_back(name.substr(0, name.rfind('.')) + ".pdf");
        } else {
            ++failed;
        }
        // With three documents the percentages are 33, 66 and 100. report runs only for existing
        // jobs, so count is never 0 here.
        m_observer.OnProgress(static_cast<int>((i + 1) * 100 / count));
    };
    // The PDF step of one document runs while the office prints the next.
    std::future<bool> step;
    size_t stepIndex = 0;
    std::string stepText;
    // get() waits for the PDF step and empties the future, so a second collect() does nothing.
    const auto collect = [&] {
        if (step.valid())
            report(stepIndex, step.get(), stepText);
    };
    for (size_t i = 0; i < count; ++i) {
        const std::string &document = jobs[i].m_document;
        const bool ready = refusals[i].empty();
        std::string text = ready ? "stopped" : refusals[i];
        std::string folder;
        // Marks the batch's last document so that PrintDocument can let the office end after
        // printing it.
        m_lastDocument = i + 1 == count;
        // A document whose PDF the one in the PDF step writes waits for it: the replace question
        // must see that PDF.
        if (step.valid() && OutputPathFor(jobs[stepIndex].m_document, jobs[stepIndex].m_outDir) ==
                                OutputPathFor(document, jobs[i].m_outDir))
            collect();
        // OnDocument is called only for a document without a refusal and before any stop request;
        // the comma expression always yields true. After a stop, the remaining documents keep the
        // text "stopped".
        const bool printed = ready && !m_stop.Raised() && (m_observer.OnDocument(i, count, document), true) &&
                             PrintDocument(document, jobs[i].m_outDir, folder, text);
        // The previous PDF step is collected before this document's result or step. Results
        // therefore stay in batch order, at most one PDF step runs at a time, and stepText is free
        // for reuse.
        collect();
        if (!printed) {
            report(i, false, text);
            continue;
        }
        stepIndex = i;
        // i and folder are copied into the thread, while jobs and stepText are shared by
        // reference. The single-step rule above means only one step uses them at a time.
        step = std::async(std::launch::async, [this, &jobs, &stepText, i, folder] {
            return FinishDocument(jobs[i].m_document, jobs[i].m_outDir, folder, stepText);
        });
    }
    // The last document's PDF step is collected before the final 100 percent is reported.
    collect();
    m_observer.OnProgress(100);
    return failed;
}

bool COfficeConverter::ConvertDocument(const std::string &document, const std::string &outDir, std::string &text)
{
    std::string folder;
    // Runs both steps on the caller's thread, without the overlap that ConvertAllWorker uses.
    return PrintDocument(document, outDir, folder, text) && FinishDocument(document, outDir, folder, text);
}

bool COfficeConverter::PrintDocument(const std::string &document, const std::string &outDir, std::string &folder,
                                     std::string &text)
{
    // These checks come before EnsureOffice, so a missing or mislabelled file never starts the
    // office.
    if (!IsFile(document)) {
        text = "no such file";
        return false;
    }
    if (!ContentMatchesName(document)) {
        text = NotOfKindMessage(document);
        return false;
    }
    const std::string pdf = OutputPathFor(document, outDir);
    // A replaced PDF stays until the new one takes its name.
    if (IsFile(pdf) && !m_observer.ConfirmReplace(pdf)) {
        text = "'" + pdf + "' exists and was not replaced";
        return false;
    }
    if (!EnsureOffice(text))
        return false;
    const EOfficeKind kind = OfficeKindOf(document);
    const bool printed = PrintToPdf(kind, document, outDir, text);
    // After the last document prints, the office is told to stop soon, so it ends while the PDF
    // step runs.
    if (printed && m_lastDocument)
        m_office.StopSoon();
    m_lastDocument = false;
    // The password is reset so that the next document does not try this one's.
    m_password = "0";
    if (printed && kind == kOfficeSheets)
        m_sheetCount = SheetCountIn(m_run.Tmpd() + "/tmp.sheets");
    // The work folder as it is becomes the PDF step's; the next document gets a new one.
    folder = m_run.Root() + "/step-" + std::to_string(++m_handedOver);
    // Renaming hands the whole work folder over; ClearWorkFiles then makes an empty work folder
    // for the next document.
    const bool handed = printed && rename(m_run.Tmpd().c_str(), folder.c_str()) == 0;
    if (printed && !handed)
        text = "cannot hand the office's PDF on: " + std::string(strerror(errno));
    ClearWorkFiles();
    return handed;
}

bool COfficeConverter::EnsureOffice(std::string &error)
{
    if (m_office.Running())
        return true;
    // A failed start is not repeated for every document of the batch.
    if (!m_officeError.empty() || (m_run.Root().empty() && !m_run.Create())) {
        // A remembered start error is returned as it is. The run folder is created only once, on
        // the first start.
        error = m_officeError.empty() ? "cannot create a private work folder" : m_officeError;
        return false;
    }
    const auto begin = std::chrono::steady_clock::now();
    if (!StartOffice(m_officeError)) {
        error = m_officeError;
        return false;
    }
    // Measured only for a successful start.
    m_startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return true;
}

// On the kept profile when it is free; a kept profile the office cannot start on counts as
// damaged and is made anew once.
bool COfficeConverter::StartOffice(std::string &error)
{
    const std::string profile = m_profile.Acquire();
    m_office.UseProfile(profile);
    if (m_office.Start(m_run.Root(), error))
        return true;
    // There is no second try when no kept profile was used or the office program is missing.
    if (profile.empty() || FindProgram(OfficeProgram()).empty())
        return false;
    // The kept profile is discarded and the start is tried once more.
    m_profile.Discard();
    error.clear();
    return m_office.Start(m_run.Root(), error);
}

bool COfficeConverter::PrintToPdf(EOfficeKind kind, const std::string &document, const std::string &outDir,
                                  std::string &text)
{
    for (bool refused = false;;) {
        // Each attempt starts from an empty work folder, so nothing left by a failed attempt is
        // read as output.
        ClearWorkFiles();
        std::string detail;
        m_office.KeepJpeg(m_options.m_imageCompression == kImagesKeep);
        switch (m_office.Print(kind, Absolute(document), m_password, m_run.Tmpd(), detail)) {
        case kOfficePrinted:
            return true;
        case kOfficeNeedsPassword: {
            std::string typed;
            // refused is false on the first ask and true once a typed password has failed to open
            // the document.
            if (!m_observer.AskPassword(document, refused, typed)) {
                text = refused ? "the password was not correct" : "the document needs a password to open";
                return false;
            }
            // An empty answer is no password: asking again would never end.
            if (typed.empty()) {
                text = kNoPasswordGiven;
                return false;
            }
            refused = true;
            // The loop then prints again with the typed password.
            m_password = typed;
            break;
        }
        case kOfficeCannotOpen:
            // The office's kOfficeWrongKind detail gives the same message as the first-bytes
            // check. Any other cannot-open result is reported as damage.
            text = detail == kOfficeWrongKind ? NotOfKindMessage(document)
                                              : LastComponent(document) + " is damaged or not a " +
                                                    (kind == kOfficeSheets ? "workbook" : "Word document") +
                                                    " the office can open";
            return false;
        case kOfficeFailed:
        case kOfficeLost:
            text = detail;
            // Failed and lost runs keep the office's detail, which goes to ExplainFullDisk with
            // the output path and the work folder.
            ExplainFullDisk(OutputPathFor(document, outDir), m_run.Tmpd(), text);
            return false;
        }
    }
}

bool COfficeConverter::FinishDocument(const std::string &document, const std::string &outDir,
                                      const std::string &folder, std::string &text) const
{
    TPdfStepJob job;
    job.m_document = document;
    job.m_outDir = outDir;
    job.m_inputs = {folder + "/tmp.pdf"};
    job.m_workDir = folder;
    std::string reason;
    // A result of -1 (a PDF that does not open) or 0 (no pages) stops the step before MakePdf.
    job.m_expectedPages = PdfPageCount(job.m_inputs[0], std::string(), reason);
    std::string pdf;
    const bool ok = job.m_expectedPages > 0 && MakePdf(job, m_options, pdf, reason);
    // On success, text is the final PDF's path. Otherwise it is the reason, with a prefix when the
    // office's own PDF failed to open.
    text = ok ? pdf : job.m_expectedPages > 0 ? reason : "the office's PDF does not open: " + reason;
    // The step folder is removed whether or not the PDF was made.
    RemoveTree(folder);
    return ok;
}

void COfficeConverter::ClearWorkFiles()
{
    const std::string work = m_run.Tmpd();
    // Before the run folder exists there is no work folder to clear.
    if (work.empty())
        return;
    RemoveTree(work);
    // The work folder is made again, empty and private (0700).
    mkdir(work.c_str(), 0700);
}
