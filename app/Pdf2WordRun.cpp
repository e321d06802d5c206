#include "app/Pdf2WordRun.h"

#include "pipeline/ConvertDoc.h"
#include "platform/PartFile.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <cstring>
#include <unistd.h>

namespace {

// Each open range "N-" of a page list as the range from N to the last page.
std::string ClosedPageList(const std::string &list, int pageCount)
{
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == ' ')
            continue;
        text += list[i];
        if (list[i] == '-' && (i + 1 == list.size() || list[i + 1] == ','))
            text += std::to_string(pageCount);
    }
    return text;
}

// Selects the listed pages in the request; false when none of them is a page of the file. A
// list that is one open range selects from its page on without the list's length limit.
bool SelectPages(CConvertPara &para, const std::string &list, int pageCount)
{
    para.m_flags &= 0xFFF0;
    const bool openRange = list.find(',') == std::string::npos && !list.empty() && list.back() == '-';
    if (openRange) {
        para.m_flags |= kAllPages;
        para.m_firstPage = std::atoi(list.c_str());
        return para.m_firstPage <= pageCount;
    }
    ParsePageRange(para, ClosedPageList(list, pageCount));
    for (int page = 1; page <= pageCount; ++page)
        if (para.IsPageSelected(page))
            return true;
    return false;
}

// Each picture of the document is one picture group of the RTF written.
int CountPictures(const std::string &rtfPath)
{
    std::ifstream in(rtfPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string rtf = text.str();
    int pictures = 0;
    for (size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1))
        ++pictures;
    return pictures;
}

// Each picture of a .docx is one entry of its zip under word/media/, named in the central
// directory (signature PK 1 2, the name's length at 28, the name at 46).
int CountDocxPictures(const std::string &docxPath)
{
    std::ifstream in(docxPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string zip = text.str();
    const std::string entry("PK\x01\x02", 4), media = "word/media/";
    int pictures = 0;
    for (size_t at = zip.find(entry); at != std::string::npos && at + 46 <= zip.size(); at = zip.find(entry, at + 4)) {
        const size_t length = static_cast<unsigned char>(zip[at + 28]) | static_cast<unsigned char>(zip[at + 29]) << 8;
        if (length >= media.size() && zip.compare(at + 46, media.size(), media) == 0)
            ++pictures;
    }
    return pictures;
}

} // namespace

CPdf2WordRun::CPdf2WordRun(const TPdf2WordOptions &options, MyConvertPara &para, TCreateRtfEngine createEngine)
    : m_options(options), m_para(para), m_createEngine(createEngine), m_output(options.m_format, options.m_overwrite, DocxThroughOffice(options))
{
}

bool CPdf2WordRun::PrepareRequest(const std::string &file, const std::string &outDir, int pageCount)
{
    m_para.m_pdfPath = file;
    m_para.m_outDir = outDir;
    m_para.m_curPage = 0;
    m_para.m_writeError = 0;
    m_para.m_firstPage = 1;
    m_para.m_lastPage = 1;
    m_para.m_docOutput = m_options.m_format == "rtf" ? 0 : 1;
    m_para.m_imageDevice = "jpeg";
    m_para.m_noPictures = m_options.m_noPictures ? 1 : 0;
    m_para.m_noTables = m_options.m_noTables ? 1 : 0;
    m_para.m_keepXmlDir = m_options.m_keepXmlDir;
    m_para.m_mode = m_options.m_layout;
    if (m_options.m_pages.empty()) {
        m_para.m_flags |= kAllPages;
        return true;
    }
    return SelectPages(m_para, m_options.m_pages, pageCount);
}

void CPdf2WordRun::Convert(TBatchFile &file)
{
    TFileResult &facts = file.m_result;
    const char *password = file.m_hasPassword ? file.m_password.c_str() : nullptr;
    const int pages = ProbePdf(file.m_file.c_str(), password);
    facts.m_pages = std::max(pages, 0);
    std::string &reason = facts.m_reason;
    if (pages < 0) {
        reason = password ? "wrong password" : "the PDF is protected by a password (use --password)";
    } else if (pages == 0) {
        reason = "not a PDF, or damaged beyond repair";
    } else if (!PrepareRequest(file.m_file, file.m_outDir, pages)) {
        reason = "none of the pages asked for is in the file (it has " + std::to_string(pages) + ")";
    } else {
        std::string rtfWork;
        reason = MakeRtf(file.m_outDir, password, rtfWork, facts);
        if (reason.empty())
            reason = m_output.Deliver(rtfWork, file.m_outDir, PdfBaseName(file.m_file), facts.m_output, file.m_notice);
    }
}

std::string CPdf2WordRun::MakeRtf(const std::string &outDir, const char *password, std::string &rtfWork,
                                  TFileResult &facts)
{
    rtfWork = ReservePartFile(outDir + "/" + PdfBaseName(m_para.m_pdfPath) + "." + m_output.WrittenFormat());
    if (rtfWork.empty())
        return "cannot write into the output folder '" + outDir + "'";
    m_para.m_rtfWorkPath = rtfWork;
    m_para.m_writeDocx = m_output.WrittenFormat() == "docx" ? 1 : 0;
    const TPdfRun run = RunPdf(&m_para, password, m_createEngine);
    m_para.m_rtfWorkPath.clear();
    facts.m_picturesLeftOut = m_para.m_picturesLeftOut;
    TakeReports(run.m_reports, facts);
    facts.m_picturesKept = m_para.m_writeDocx ? CountDocxPictures(rtfWork) : CountPictures(rtfWork);
    // A run that left its page loop early wrote a document without its last pages.
    std::string error;
    if (m_para.m_stop.Raised())
        error = "not converted: stopped";
    else if (m_para.m_writeError != 0)
        error = "cannot write '" + m_output.FinalPath(outDir, PdfBaseName(m_para.m_pdfPath)) +
                "': " + std::strerror(m_para.m_writeError);
    else if (!run.Complete())
        error = "the conversion failed; no " + std::string(m_para.m_writeDocx ? "document" : "RTF") + " was written";
    if (!error.empty())
        unlink(rtfWork.c_str());
    return error;
}
