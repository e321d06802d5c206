#include "office2pdf/OfficeConverter.h"

#include "office2pdf/PdfToPs.h"
#include "office2pdf/PsToPdf.h"
#include "platform/Paths.h"

#include <algorithm>
#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool IsFile(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string LowerExtension(const std::string &path)
{
    const std::string name = LastComponent(path);
    const size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension;
}

std::string Absolute(const std::string &path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

// Turns the office's PDF export into the PostScript work file beside it.
bool ToPostScript(const std::string &stem, std::vector<std::string> &inputs)
{
    const std::string ps = stem + ".ps";
    const bool ok = WritePostScript(stem + ".pdf", ps);
    unlink((stem + ".pdf").c_str());
    if (ok)
        inputs.push_back(ps);
    return ok;
}

} // namespace

EOfficeKind OfficeKindOf(const std::string &document)
{
    const std::string extension = LowerExtension(document);
    return extension == "xls" || extension == "xlsx" ? kOfficeSheets : kOfficeText;
}

const std::vector<std::string> &SupportedExtensions()
{
    static const std::vector<std::string> extensions = {"xlsx", "xls", "docx", "doc"};
    return extensions;
}

COfficeConverter::COfficeConverter(const TPdfOptions &options, COfficeObserver &observer)
    : m_options(options), m_observer(observer)
{
}

COfficeConverter::~COfficeConverter()
{
    Finish();
}

void COfficeConverter::Finish()
{
    m_office.Stop();
    m_run.Remove();
}

int COfficeConverter::ConvertAllWorker(const std::vector<std::string> &documents, const std::string &outDir)
{
    int failed = 0;
    const size_t count = documents.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string &document = documents[i];
        std::string text = "stopped";
        const bool converted = !m_stop && (m_observer.OnDocument(i, count, document), true) &&
                               ConvertDocument(document, outDir, text);
        m_observer.OnResult(document, converted, text);
        if (converted) {
            const std::string name = LastComponent(document);
            m_finished.push_back(name.substr(0, name.rfind('.')) + ".pdf");
        } else {
            ++failed;
        }
        m_observer.OnProgress(static_cast<int>((i + 1) * 100 / count));
    }
    m_observer.OnProgress(100);
    return failed;
}

bool COfficeConverter::ConvertDocument(const std::string &document, const std::string &outDir, std::string &text)
{
    if (!IsFile(document)) {
        text = "no such file";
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
    const bool ok = OfficeKindOf(document) == kOfficeSheets ? ConvertExcelFile(document, outDir, text)
                                                            : ConvertWordFile(document, outDir, text);
    m_password = "0";
    ClearWorkFiles();
    return ok;
}

bool COfficeConverter::EnsureOffice(std::string &error)
{
    if (m_office.Running())
        return true;
    // A failed start is not repeated for every document of the batch.
    if (!m_officeError.empty() || (m_run.Root().empty() && !m_run.Create())) {
        error = m_officeError.empty() ? "cannot create a private work folder" : m_officeError;
        return false;
    }
    const auto begin = std::chrono::steady_clock::now();
    if (!m_office.Start(m_run.Root(), m_officeError)) {
        error = m_officeError;
        return false;
    }
    m_startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return true;
}

bool COfficeConverter::ConvertWordFile(const std::string &document, const std::string &outDir, std::string &text)
{
    std::vector<std::string> inputs;
    return PrintToPostScript(kOfficeText, document, inputs, text) && MakePdf(document, outDir, inputs, text);
}

bool COfficeConverter::ConvertExcelFile(const std::string &document, const std::string &outDir, std::string &text)
{
    std::vector<std::string> inputs;
    if (!PrintToPostScript(kOfficeSheets, document, inputs, text))
        return false;
    m_sheetCount = static_cast<int>(inputs.size());
    return MakePdf(document, outDir, inputs, text);
}

bool COfficeConverter::PrintToPostScript(EOfficeKind kind, const std::string &document,
                                         std::vector<std::string> &inputs, std::string &text)
{
    for (;;) {
        ClearWorkFiles();
        std::string detail;
        switch (m_office.Print(kind, Absolute(document), m_password, m_run.Tmpd(), detail)) {
        case kOfficePrinted:
            return CollectPostScript(kind, inputs, text);
        case kOfficeNeedsPassword: {
            std::string typed;
            if (!m_observer.AskPassword(document, typed)) {
                text = "the document needs a password to open";
                return false;
            }
            m_password = typed.empty() ? "0" : typed;
            break;
        }
        case kOfficeCannotOpen:
            text = "the office cannot open the document (damaged, or not a Word or Excel document)";
            return false;
        case kOfficeFailed:
            text = detail;
            return false;
        }
    }
}

bool COfficeConverter::CollectPostScript(EOfficeKind kind, std::vector<std::string> &inputs, std::string &text)
{
    const std::string work = m_run.Tmpd();
    bool ok = true;
    if (kind == kOfficeText)
        ok = ToPostScript(work + "/tmp", inputs);
    for (int sheet = 1; kind == kOfficeSheets && IsFile(work + "/tmp_" + std::to_string(sheet) + ".pdf"); ++sheet)
        ok = ToPostScript(work + "/tmp_" + std::to_string(sheet), inputs) && ok;
    if (!ok || inputs.empty())
        text = "the office's pages could not be written as PostScript";
    return ok && !inputs.empty();
}

bool COfficeConverter::MakePdf(const std::string &document, const std::string &outDir,
                               const std::vector<std::string> &inputs, std::string &text)
{
    TPsToPdfJob job;
    job.m_document = document;
    job.m_outDir = outDir;
    job.m_inputs = inputs;
    job.m_workDir = m_run.Tmpd();
    std::string pdf, error;
    const bool ok = ConvertPsToPdf(job, m_options, pdf, error);
    text = ok ? pdf : error;
    return ok;
}

void COfficeConverter::ClearWorkFiles()
{
    const std::string work = m_run.Tmpd();
    if (work.empty())
        return;
    RemoveTree(work);
    mkdir(work.c_str(), 0700);
}
