#include "pipeline/ConvertDoc.h"

#include "capture/HtmlOutputDev.h"
#include "engine/FontMap.h"
#include "engine/RtfPageTables.h"
#include "pipeline/PdfDate.h"
#include "pipeline/PdfDocument.h"
#include "pipeline/PsGraphicsRecorder.h"
#include "pipeline/PsImageFilter.h"
#include "pipeline/PsPrologue.h"
#include "pipeline/RegionPicture.h"
#include "platform/Paths.h"

#include <Catalog.h>
#include <GlobalParams.h>
#include <PDFDoc.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

CConvertDoc *g_convertDoc = nullptr;
CRtfShpObjectArray g_filteredGraphics;

namespace {

// The picture jobs' prologue: the one installed beside the program, else one made for this
// run in the run folder.
std::string PicturePrologue()
{
    std::string installed = FindResource("starttext.ps");
    if (!installed.empty() || !g_convertDoc)
        return installed;
    const std::string made = g_convertDoc->m_tempDir + "/starttext.ps";
    if (access(made.c_str(), R_OK) == 0 || WritePsPrologue(made))
        return made;
    return std::string();
}

void ReportLoss(CConvertPara &para, int page, const std::string &reason)
{
    ++para.m_picturesLeftOut;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "page %d: a picture could not be converted: ", page);
    para.Report(TRunReport::ePictureLeftOut, page, prefix + reason);
}

// The run's summary of what it could not keep; the pages were named as they went.
void ReportLeftOut(CConvertPara &para)
{
    if (para.m_picturesLeftOut <= 0)
        return;
    char text[96];
    std::snprintf(text, sizeof text, "%d picture%s could not be converted and %s left out.", para.m_picturesLeftOut,
                  para.m_picturesLeftOut == 1 ? "" : "s", para.m_picturesLeftOut == 1 ? "is" : "are");
    para.Report(TRunReport::ePicturesSummary, 0, text);
}

} // namespace

std::string PdfBaseName(const std::string &path)
{
    std::string name = LastComponent(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

CConvertDoc::CConvertDoc(CConvertPara *para, const char *password, TCreateRtfEngine createEngine)
    : m_pPara(para), m_password(password), m_createEngine(createEngine)
{
    g_convertDoc = this;
    m_ownsFolder = m_runFolder.Create();
    m_tempDir = m_ownsFolder ? m_runFolder.Tmpd() : std::string();
    para->m_tempDir = m_tempDir;
    m_baseName = PdfBaseName(para->m_pdfPath);
    para->m_baseName = m_baseName;
    if (para->m_outDir.size() > 1 && para->m_outDir.back() == '/')
        para->m_outDir.pop_back();
    if (m_ownsFolder)
        CopyFileTo(para->m_pdfPath, PdfCopyPath());
    para->m_xmlPath = m_tempDir + "/" + m_baseName + ".xml";
    para->m_rtfPath = para->m_rtfWorkPath.empty() ? para->m_outDir + "/" + m_baseName + ".rtf" : para->m_rtfWorkPath;
    m_zoom = 1.5;
    m_rotation = 0;
    SetFontMapKey(para->m_fontMapKey);
}

CConvertDoc::CConvertDoc(const std::string &pdfPath, const char *password)
    : m_password(password)
{
    m_tempDir = pdfPath;
    m_baseName = PdfBaseName(pdfPath);
    g_convertDoc = this;
}

CConvertDoc::~CConvertDoc()
{
    m_pDoc.reset();
    if (g_convertDoc == this)
        g_convertDoc = nullptr;
    // The run folder removes itself; it never follows a link out of the folder.
}

// People type the password that opens the file, which is the user password; it is tried as
// such too unless the request names a separate user password.
const char *CConvertDoc::UserPassword() const
{
    if (m_pPara && !m_pPara->m_userPassword.empty())
        return m_pPara->m_userPassword.c_str();
    return m_password;
}

std::string CConvertDoc::PdfCopyPath() const
{
    return m_pPara ? m_tempDir + "/" + m_baseName + ".pdf" : m_tempDir;
}

bool CConvertDoc::OpenPdf()
{
    m_pDoc.reset();
    if (!globalParams)
        return false;
    m_pDoc = std::make_unique<CPdfDocument>(PdfCopyPath(), m_password, UserPassword());
    return m_pDoc->HasAccess() && m_pDoc->IsUsable();
}

// Title, author, keywords, subject and date, empty when absent.
void CConvertDoc::ReadDocInfo(std::string info[5]) const
{
    static const char *const kKeys[4] = {"Title", "Author", "Keywords", "Subject"};
    PDFDoc *doc = m_pDoc->Doc();
    for (int i = 0; i < 4; ++i)
        if (std::unique_ptr<GooString> value = doc->getDocInfoStringEntry(kKeys[i]))
            info[i] = DocInfoText(value->toStr());
    std::unique_ptr<GooString> date = doc->getDocInfoStringEntry("ModDate");
    if (!date)
        date = doc->getDocInfoStringEntry("CreationDate");
    if (date)
        info[4] = ConvertPdfDate(DocInfoText(date->toStr()));
}

int CConvertDoc::CaptureRun()
{
    m_pPara->OnMessage("Reading text content from pdf started.");
    globalParams->setErrQuiet(false);
    globalParams->setTextEncoding("Latin1");
    if (!OpenPdf()) {
        m_pDoc.reset();
        return kLoopNoPdfOrEngine;
    }
    std::string info[5];
    ReadDocInfo(info);
    PDFDoc *doc = m_pDoc->Doc();
    const std::string stem = m_tempDir + "/" + m_baseName;
    bool hasOutline = doc->getCatalog()->getOutline()->isDict();
    {
        HtmlOutputDev device(doc, stem.c_str(), info[0].c_str(), info[1].c_str(), info[2].c_str(),
                             info[3].c_str(), info[4].c_str(), "jpeg", true, 1, hasOutline);
        if (device.isOk()) {
            m_pPara->m_lastPage = doc->getNumPages();
            m_zoom = 1.5;
            // The crop box (clipped to the media box) is the page, as the graphics pass sees it.
            doc->displayPages(&device, 1, m_pPara->m_lastPage, 108, 108, 0, false, true, true);
        }
    }
    m_pDoc.reset();
    KeepXml();
    return 0;
}

void CConvertDoc::KeepXml() const
{
    if (m_pPara->m_keepXmlDir.empty())
        return;
    const std::string kept = m_pPara->m_keepXmlDir + "/" + m_baseName + ".xml";
    if (!CopyFileTo(m_pPara->m_xmlPath, kept))
        m_pPara->Report(TRunReport::eNotice, 0, "The intermediate XML could not be kept as '" + kept + "'.");
}

int32_t CConvertDoc::ProgressOf(int page) const
{
    int selected = 0;
    int done = 0;
    for (int p = m_pPara->m_firstPage; p <= m_pPara->m_lastPage; ++p) {
        if (!m_pPara->IsPageSelected(p))
            continue;
        ++selected;
        if (p <= page)
            ++done;
    }
    return selected ? static_cast<int32_t>(done * 100LL / selected) : 100;
}

// Reports the start of a selected page; false for a page that is not selected.
bool CConvertDoc::AnnouncePage(int page)
{
    if (!m_pPara->IsPageSelected(page))
        return false;
    char message[64];
    std::snprintf(message, sizeof message, "Converting page %u.", page);
    m_pPara->OnMessage(message);
    m_pPara->OnProgress(ProgressOf(page));
    return true;
}

uint8_t CConvertDoc::PagePosition(int page) const
{
    uint8_t position = 0;
    if (page == m_pPara->m_firstPage)
        position |= 1;
    if (page == m_pPara->m_lastPage)
        position |= 2;
    return position;
}

int CConvertDoc::PageLoop(bool filterGraphics)
{
    int result = RunPages(filterGraphics);
    // The document is closed on every way out, or the run folder could not be removed cleanly.
    m_pDoc.reset();
    g_filteredGraphics.clear();
    return result;
}

int CConvertDoc::RunPages(bool filterGraphics)
{
    if (filterGraphics)
        g_filteredGraphics.clear();
    if (!OpenPdf())
        return kLoopNoPdfOrEngine;
    SetNoPictures(m_pPara->m_noPictures != 0);
    SetNoTables(m_pPara->m_noTables != 0);
    std::unique_ptr<CRtfEngine> engine(m_createEngine ? m_createEngine(m_pPara->m_xmlPath.c_str(), m_pPara->m_rtfPath.c_str()) : nullptr);
    if (!engine)
        return kLoopNoPdfOrEngine;
    engine->SetDocumentFormat(m_pPara->m_writeDocx ? EDocumentFormat::Docx : EDocumentFormat::Rtf);
    if (!engine->Init()) {
        m_pPara->m_writeError = engine->WriteError();
        return kLoopEngineNotInitialised;
    }
    engine->SetLayoutMode(static_cast<uint8_t>(m_pPara->m_mode & 0xFF));
    m_pPara->m_picturesLeftOut = 0;
    const char *extension = m_pPara->m_docOutput ? ".doc" : ".rtf";
    m_pPara->OnOutputFile(m_pPara->m_pdfPath, m_pPara->m_outDir + "/" + m_baseName + extension);

    int result = 0;
    for (m_pPara->m_curPage = m_pPara->m_firstPage;
         !m_pPara->m_stop.Raised() && m_pPara->m_curPage <= m_pPara->m_lastPage; ++m_pPara->m_curPage) {
        const int page = m_pPara->m_curPage;
        if (AnnouncePage(page)) {
            m_rotation = 0;
            if (filterGraphics)
                FilterPageGraphics(page);
            engine->SetPictureRegions(m_pictureRegions);
            if (!engine->ConvertPage(page))
                return kLoopPageFailed;
            if (filterGraphics)
                engine->AddPageGraphics(g_filteredGraphics);
            if (!engine->FinishPage(PagePosition(page))) {
                result = kLoopPageFailed;
                break;
            }
        }
        if (filterGraphics)
            g_filteredGraphics.clear();
    }
    if (result == 0 && !(m_pPara->m_flags & kDoNotSave) && !engine->SaveAs(m_pPara->m_rtfPath.c_str()))
        result = kLoopPageFailed;
    m_pPara->m_writeError = engine->WriteError();
    ReportLeftOut(*m_pPara);
    for (const std::string &font : engine->SubstitutedFonts())
        m_pPara->Report(TRunReport::eFontSubstituted, 0, font);
    return result;
}

int CConvertDoc::GraphicsLoop()
{
    {
        CPdfDocument counter(PdfCopyPath(), m_password, UserPassword());
        m_pPara->m_lastPage = counter.HasAccess() ? counter.PageCount() : -1;
    }
    g_filteredGraphics.clear();
    if (!OpenPdf())
        return kLoopNoPdfOrEngine;
    m_pPara->OnOutputFile(m_pPara->m_pdfPath, m_pPara->m_outDir);
    m_pPara->m_picturesLeftOut = 0;
    int result = 0;
    for (m_pPara->m_curPage = m_pPara->m_firstPage;
         !m_pPara->m_stop.Raised() && m_pPara->m_curPage <= m_pPara->m_lastPage; ++m_pPara->m_curPage) {
        const int page = m_pPara->m_curPage;
        if (AnnouncePage(page))
            result = FilterPageGraphics(page);
        g_filteredGraphics.clear();
    }
    g_filteredGraphics.clear();
    m_pDoc.reset();
    ReportLeftOut(*m_pPara);
    return result;
}

// Records the page's drawings and pictures. Pictures are decoded as Poppler draws them; the
// page is also written, without its text, as PostScript in the run folder, where only the
// pictures that could not be decoded land for the picture filter to render.
int CConvertDoc::FilterPageGraphics(int page)
{
    PDFDoc *doc = m_pDoc->Doc();
    const int width = static_cast<int>(doc->getPageMediaWidth(page));
    const int height = static_cast<int>(doc->getPageMediaHeight(page));
    if (width <= 0 || height <= 0)
        return 0;
    // Named by us: the picture jobs' folders and Ghostscript's output names derive from it, and
    // a PDF's name may hold anything ('|', '%', bytes that are not UTF-8).
    const std::string psPath = m_tempDir + "/page.ps";
    int fd = open(psPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    int32_t fallbacks = 0;
    m_pictureRegions.clear();
    {
        CPsGraphicsRecorder device(fd, doc, page, width, height, !m_pPara->m_noPictures);
        if (device.isOk())
            doc->displayPage(&device, page, 72 * m_zoom, 72 * 1.5, 0, false, true, false);
        for (const std::string &failure : device.Failures())
            ReportLoss(*m_pPara, page, failure);
        fallbacks = device.FallbackCount();
        if (!m_pPara->m_noPictures && m_pPara->m_mode != eRunPicturesOnly)
            m_pictureRegions =
                PictureCrowdedRegions(doc, page, device.Drawings(), device.PageWidth(), device.PageHeight());
    }
    m_rotation = ((doc->getPageRotate(page) % 360) + 360) % 360;
    if (m_pPara->m_noPictures || (fallbacks == 0 && m_pPara->m_mode != eRunPicturesOnly))
        return 0;
    CPsImageFilter filter(*m_pPara, m_rotation, PicturePrologue());
    filter.FilterPage(psPath, page, m_pPara->m_imageDevice);
    return 0;
}

int CConvertDoc::Probe()
{
    globalParams->setErrQuiet(false);
    globalParams->setTextEncoding("Latin1");
    m_pDoc = std::make_unique<CPdfDocument>(m_tempDir, m_password, UserPassword());
    int result = m_pDoc->HasAccess() ? m_pDoc->PageCount() : -1;
    m_zoom = 1.5;
    m_pDoc.reset();
    return result;
}
