/*
 * Converts the files of a batch inside this process. For each file, Convert probes the PDF and
 * turns probe failures into reasons. It then fills the shared conversion request from the options,
 * runs the driver into a reserved working file, and hands that file to CDocumentOutput to become
 * the final document. Every outcome is a reason string in the file's result, and it is empty only
 * when the document, and any --keep-xml copy, exist. The request object is shared by all files and
 * rewritten for each one, and its working path is cleared after every run.
 */
#include "app/Pdf2WordRun.h"

#include "pipeline/ConvertDoc.h"
#include "platform/PartFile.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

// A PDF that the reader cannot open may be whole but packed with the Brotli filter, which the
// reader does not know: its name stands in the file's plain text.
bool NamesBrotli(const std::string &path)
{
    static const std::string kName = "/BrotliDecode";
    std::ifstream in(path, std::ios::binary);
    std::string window;
    std::vector<char> chunk(1 << 16);
    // Reads in 64 KiB chunks and puts the last kName.size() characters of the previous window in
    // front of each chunk, so a name split across two chunks is still found. The final short read
    // fails the stream but still has gcount bytes, which the second test lets through. A file that
    // cannot be opened reads nothing and gives false.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        window = window.substr(window.size() < kName.size() ? 0 : window.size() - kName.size()) +
                 std::string(chunk.data(), static_cast<size_t>(in.gcount()));
        if (window.find(kName) != std::string::npos)
            return true;
    }
    return false;
}

// The text of the run's first report of `kind`, or empty.
std::string ReportOf(const TRunReports &reports, TRunReport::EKind kind)
{
    // Only the first report of the kind counts; later ones are ignored.
    for (const TRunReport &report : reports)
        if (report.m_kind == kind)
            return report.m_text;
    return std::string();
}

} // namespace

// m_output gets the format, the overwrite choice and the office route once, for the whole batch.
// The options and the request are held by reference and must outlive the run.
CPdf2WordRun::CPdf2WordRun(const TPdf2WordOptions &options, MyConvertPara &para, TCreateRtfEngine createEngine)
    : m_options(options), m_para(para), m_createEngine(createEngine), m_output(options.m_format, options.m_overwrite, DocxThroughOffice(options))
{
}

bool CPdf2WordRun::PrepareRequest(const std::string &file, const std::string &outDir, int pageCount)
{
    m_para.m_pdfPath = file;
    m_para.m_outDir = outDir;
    // Any format other than rtf is flagged as document output.
    m_para.m_docOutput = m_options.m_format == "rtf" ? 0 : 1;
    m_para.m_imageDevice = "jpeg";
    m_para.m_noPictures = m_options.m_noPictures ? 1 : 0;
    m_para.m_noTables = m_options.m_noTables ? 1 : 0;
    m_para.m_keepXmlDir = m_options.m_keepXmlDir;
    m_para.m_ocr = m_options.m_ocr;
    m_para.m_mode = m_options.m_layout;
    m_para.m_pages.Parse(m_options.m_pages);
    // CountIn counts the asked-for pages that fall inside 1..pageCount. For example, "--pages 50-"
    // on a 10-page file gives 0, and the file is refused.
    return m_para.m_pages.CountIn(1, pageCount) > 0;
}

void CPdf2WordRun::Convert(TBatchFile &file)
{
    TFileResult &facts = file.m_result;
    // Null when this file has no password, which tells ProbePdf and the driver that none was
    // given.
    const char *password = file.m_hasPassword ? file.m_password.c_str() : nullptr;
    const int pages = ProbePdf(file.m_file.c_str(), password);
    // ProbePdf returns a negative count for a password problem and 0 for an unreadable file. The
    // report records 0 for both.
    facts.m_pages = std::max(pages, 0);
    std::string &reason = facts.m_reason;
    if (pages < 0) {
        reason = password ? "wrong password" : "the PDF is protected by a password (use --password)";
    } else if (pages == 0) {
        // The file is scanned for the Brotli filter name only after it fails to open, to give a
        // more exact reason.
        reason = NamesBrotli(file.m_file) ? "the PDF uses an unsupported compression (Brotli)"
                                          : "not a PDF, or damaged beyond repair";
    } else if (!PrepareRequest(file.m_file, file.m_outDir, pages)) {
        reason = "none of the pages asked for is in the file (it has " + std::to_string(pages) + ")";
    } else {
        std::string rtfWork;
        std::string xmlNotKept;
        // Each later step runs only while the reason is still empty, so the first failure is the
        // one reported.
        reason = MakeRtf(file.m_outDir, password, rtfWork, facts, xmlNotKept);
        // Making another format from the RTF may take a while after the last page.
        if (reason.empty() && m_options.m_format != "rtf")
            m_para.OnMessage(("Making the ." + m_options.m_format + " file.").c_str());
        if (reason.empty())
            reason = m_output.Deliver(rtfWork, file.m_outDir, PdfBaseName(file.m_file), facts.m_output, file.m_notice);
        // The document is there, but what was asked for is not all there.
        if (reason.empty())
            reason = xmlNotKept;
    }
}

std::string CPdf2WordRun::MakeRtf(const std::string &outDir, const char *password, std::string &rtfWork,
                                  TFileResult &facts, std::string &xmlNotKept)
{
    // Reserves the working file in the output folder itself, under the format that is actually
    // written. An empty result means the folder cannot take it.
    rtfWork = ReservePartFile(outDir + "/" + PdfBaseName(m_para.m_pdfPath) + "." + m_output.WrittenFormat());
    if (rtfWork.empty())
        return "cannot write into the output folder '" + outDir + "'";
    m_para.m_rtfWorkPath = rtfWork;
    m_para.m_writeDocx = m_output.WrittenFormat() == "docx" ? 1 : 0;
    const TPdfRun run = RunPdf(&m_para, password, m_createEngine);
    // Cleared so that the next file's request does not carry this working path.
    m_para.m_rtfWorkPath.clear();
    facts.m_picturesLeftOut = run.m_picturesLeftOut;
    facts.m_picturesKept = run.m_picturesKept;
    TakeReports(run.m_reports, facts);
    xmlNotKept = ReportOf(run.m_reports, TRunReport::eXmlNotKept);
    // A run that left its page loop early wrote a document without its last pages.
    std::string error;
    // The stop is checked first, so a stopped file reports the stop rather than the incomplete
    // document it caused.
    if (m_para.m_stop.Raised())
        error = "not converted: stopped";
    else if (run.m_writeError != 0)
        error = "cannot write '" + m_output.FinalPath(outDir, PdfBaseName(m_para.m_pdfPath)) +
                "': " + std::strerror(run.m_writeError);
    else if (!ReportOf(run.m_reports, TRunReport::ePageRefused).empty())
        error = ReportOf(run.m_reports, TRunReport::ePageRefused);
    else if (!run.Complete())
        error = "the conversion failed; no " + std::string(m_para.m_writeDocx ? "document" : "RTF") + " was written";
    // Every failure removes the working file, so no partial document stays behind.
    if (!error.empty())
        unlink(rtfWork.c_str());
    return error;
}
