#include "app/Pdf2WordRun.h"

#include "app/TerminalObserver.h"
#include "pipeline/ConvertDoc.h"
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsFolder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

CPdf2WordRun::CPdf2WordRun(const TPdf2WordOptions &options, MyConvertPara &para, TCreateRtfEngine createEngine)
    : m_options(options), m_para(para), m_createEngine(createEngine)
{
}

int CPdf2WordRun::Run(std::FILE *out, std::FILE *err, CTerminalObserver *observer)
{
    if (!m_options.m_keepXmlDir.empty() && !IsFolder(m_options.m_keepXmlDir) &&
        mkdir(m_options.m_keepXmlDir.c_str(), 0777) != 0) {
        std::fprintf(err, "orvane-pdf2word: cannot create the folder '%s'\n", m_options.m_keepXmlDir.c_str());
        return 1;
    }
    int failed = 0;
    for (const std::string &file : m_options.m_files) {
        if (m_para.m_stop) {
            std::fprintf(err, "%s: not converted: stopped\n", file.c_str());
            ++failed;
            continue;
        }
        if (observer)
            observer->SetFile(LastComponent(file));
        std::string written;
        std::string error = ConvertOne(file, written);
        if (observer)
            observer->EndLine();
        if (error.empty()) {
            std::fprintf(out, "%s: written %s\n", file.c_str(), written.c_str());
        } else {
            std::fprintf(err, "%s: %s\n", file.c_str(), error.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}

std::string CPdf2WordRun::OutputFolderOf(const std::string &file) const
{
    if (!m_options.m_outDir.empty())
        return m_options.m_outDir;
    std::string folder = ParentFolder(file);
    return folder.empty() ? "." : folder;
}

void CPdf2WordRun::PrepareRequest(const std::string &file, const std::string &outDir)
{
    m_para.m_pdfPath = file;
    m_para.m_outDir = outDir;
    m_para.m_firstPage = 1;
    m_para.m_lastPage = 1;
    if (m_options.m_pages.empty()) {
        m_para.m_flags |= kAllPages;
    } else {
        m_para.m_flags &= 0xFFF0;
        ParsePageRange(m_para, m_options.m_pages);
    }
    m_para.m_docOutput = 0;
    m_para.m_imageDevice = "jpeg";
    m_para.m_keepXmlDir = m_options.m_keepXmlDir;
    m_para.m_mode = m_options.m_layout;
}

std::string CPdf2WordRun::ConvertOne(const std::string &file, std::string &written)
{
    if (!IsFile(file))
        return "no such file";
    if (access(file.c_str(), R_OK) != 0)
        return "cannot read the file";
    const char *password = m_options.m_hasPassword ? m_options.m_password.c_str() : nullptr;
    int pages = ProbePdf(file.c_str(), password);
    if (pages < 0)
        return password ? "wrong password" : "the PDF is protected by a password (use --password)";
    if (pages == 0)
        return "not a PDF, or damaged beyond repair";
    const std::string outDir = OutputFolderOf(file);
    if (!IsFolder(outDir) || access(outDir.c_str(), W_OK) != 0)
        return "cannot write into the output folder '" + outDir + "'";

    PrepareRequest(file, outDir);
    const std::string base = PdfBaseName(file);
    const std::string rtfPath = outDir + "/" + base + ".rtf";
    if (IsFile(rtfPath) && !m_options.m_overwrite)
        return "'" + rtfPath + "' exists and was not replaced (use -y to overwrite)";

    // A replaced file is removed first, so that a failed run cannot pass for a written one.
    unlink(rtfPath.c_str());
    ConvertPdf(&m_para, password, m_createEngine);
    written = m_para.m_rtfPath;
    return IsFile(written) ? "" : "the conversion failed; no RTF was written";
}
