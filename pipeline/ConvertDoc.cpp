#include "pipeline/ConvertDoc.h"

#include "capture/HtmlOutputDev.h"
#include "capture/OcrLanguages.h"
#include "capture/OcrRecogniser.h"
#include "engine/FontMap.h"
#include "engine/RtfPageTables.h"
#include "pipeline/PdfDate.h"
#include "pipeline/PageGuard.h"
#include "pipeline/PdfDocument.h"
#include "pipeline/PsGraphicsRecorder.h"
#include "pipeline/PsImageFilter.h"
#include "pipeline/PsPrologue.h"
#include "pipeline/RegionPicture.h"
#include "platform/Paths.h"

#include <Catalog.h>
#include <GlobalParams.h>
#include <PDFDoc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// The picture jobs' prologue: the one installed beside the program, else one made for this
// run in the run folder.
std::string CConvertDoc::PicturePrologue() const
{
    std::string installed = FindResource("starttext.ps");
    if (!installed.empty())
        return installed;
    const std::string made = m_tempDir + "/starttext.ps";
    if (access(made.c_str(), R_OK) == 0 || WritePsPrologue(made))
        return made;
    return std::string();
}

// The run's summary of what it could not keep; the pages were named as they went.
void CConvertDoc::ReportLeftOut()
{
    const int32_t lost = m_run.m_picturesLeftOut;
    if (lost <= 0)
        return;
    char text[96];
    std::snprintf(text, sizeof text, "%d picture%s could not be converted and %s left out.", lost,
                  lost == 1 ? "" : "s", lost == 1 ? "is" : "are");
    m_run.Report(*m_pPara, TRunReport::ePicturesSummary, 0, text);
}

namespace {

// The recognition the request asks for: none for never, nor in auto mode when no language
// was named and the locale's are not installed. Empty on success, else the reason.
std::string PrepareRecognition(CConvertPara &para, std::unique_ptr<COcrRecogniser> &recogniser,
                               std::unique_ptr<CPageRecognition> &recognition)
{
    const TOcrSettings &ocr = para.m_ocr;
    const std::string languages = ocr.m_languages.empty() ? DefaultOcrLanguages() : ocr.m_languages;
    if (ocr.m_mode == eOcrNever || (ocr.m_mode == eOcrAuto && ocr.m_languages.empty() && !OcrLanguagesInstalled(languages)))
        return std::string();
    recogniser = std::make_unique<COcrRecogniser>();
    const std::string error = recogniser->Start(languages);
    if (!error.empty())
        return error;
    // A long scan is recognised before the page loop: a stop skips the pages still to come.
    recognition = std::make_unique<CPageRecognition>(ocr, *recogniser, [&para](int page) {
        if (para.m_stop.Raised())
            return false;
        char message[64];
        std::snprintf(message, sizeof message, "Recognising the text of page %d.", page);
        para.OnMessage(message);
        return true;
    });
    return std::string();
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
    m_ownsFolder = m_runFolder.Create();
    m_tempDir = m_ownsFolder ? m_runFolder.Tmpd() : std::string();
    m_baseName = PdfBaseName(para->m_pdfPath);
    if (m_ownsFolder)
        CopyFileTo(para->m_pdfPath, PdfCopyPath());
    m_xmlPath = m_tempDir + "/" + m_baseName + ".xml";
    m_rtfPath = para->m_rtfWorkPath.empty() ? para->OutDir() + "/" + m_baseName + ".rtf" : para->m_rtfWorkPath;
    SetFontMapKey(para->m_fontMapKey);
}

CConvertDoc::CConvertDoc(const std::string &pdfPath, const char *password)
    : m_password(password)
{
    m_tempDir = pdfPath;
    m_baseName = PdfBaseName(pdfPath);
}

CConvertDoc::~CConvertDoc()
{
    m_pDoc.reset();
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
    m_pPara->OnMessage("Reading the text of the PDF.");
    globalParams->setErrQuiet(false);
    globalParams->setTextEncoding("Latin1");
    if (!OpenPdf()) {
        m_pDoc.reset();
        return kLoopNoPdfOrEngine;
    }
    std::unique_ptr<COcrRecogniser> recogniser;
    std::unique_ptr<CPageRecognition> recognition;
    const std::string ocrError = PrepareRecognition(*m_pPara, recogniser, recognition);
    if (!ocrError.empty()) {
        m_run.Report(*m_pPara, TRunReport::eNotice, 0, ocrError);
        m_pDoc.reset();
        return kLoopRecognitionUnavailable;
    }
    std::string info[5];
    ReadDocInfo(info);
    PDFDoc *doc = m_pDoc->Doc();
    const std::string stem = m_tempDir + "/" + m_baseName;
    int result = 0;
    bool hasOutline = doc->getCatalog()->getOutline()->isDict();
    {
        HtmlOutputDev device(doc, stem.c_str(), info[0].c_str(), info[1].c_str(), info[2].c_str(),
                             info[3].c_str(), info[4].c_str(), "jpeg", true, 1, hasOutline);
        device.SetRecognition(recognition.get());
        if (device.isOk()) {
            m_run.m_lastPage = doc->getNumPages();
            if (!CapturePages(device))
                result = kLoopPageFailed;
        }
    }
    if (recognition)
        ReportRecognised(recognition->Results());
    KeepXml();
    return result;
}

// The crop box (clipped to the media box) is the page, as the graphics pass sees it. False
// when a page was refused or a stop ended the capture.
bool CConvertDoc::CapturePages(OutputDev &device)
{
    CPageGuard guard(m_pPara->m_stop);
    for (int page = 1; page <= m_run.m_lastPage; ++page) {
        if (guard.StartPage(m_pDoc->Doc(), page))
            m_pDoc->Doc()->displayPage(&device, page, 108, 108, 0, false, true, true, CPageGuard::AbortCheck, &guard);
        if (guard.Ended()) {
            RefusePage(page, guard);
            return false;
        }
    }
    return true;
}

void CConvertDoc::RefusePage(int page, const CPageGuard &guard)
{
    if (!guard.Refusal().empty())
        m_run.Report(*m_pPara, TRunReport::ePageRefused, page, guard.Refusal());
}

void CConvertDoc::ReportRecognised(const std::vector<TOcrPageResult> &pages)
{
    m_scanPagesRecognised.clear();
    for (const TOcrPageResult &page : pages) {
        char confidence[32];
        std::snprintf(confidence, sizeof confidence, "%.1f", page.m_confidence);
        m_run.Report(*m_pPara, TRunReport::ePageRecognised, page.m_page, confidence);
        if (page.m_dropPictures)
            m_scanPagesRecognised.push_back(page.m_page);
    }
}

void CConvertDoc::KeepXml()
{
    if (m_pPara->m_keepXmlDir.empty())
        return;
    const std::string kept = m_pPara->m_keepXmlDir + "/" + m_baseName + ".xml";
    if (!CopyFileTo(m_xmlPath, kept))
        m_run.Report(*m_pPara, TRunReport::eXmlNotKept, 0,
                     "the intermediate XML could not be kept as '" + kept + "' (the document was written)");
}

int32_t CConvertDoc::ProgressOf(int page) const
{
    const int32_t selected = m_pPara->m_pages.CountIn(1, m_run.m_lastPage);
    const int32_t done = m_pPara->m_pages.CountIn(1, page);
    return selected ? static_cast<int32_t>(done * 100LL / selected) : 100;
}

// Reports the start of a selected page; false for a page that is not selected.
bool CConvertDoc::AnnouncePage(int page)
{
    if (!m_pPara->m_pages.Contains(page))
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
    if (page == 1)
        position |= 1;
    if (page == m_run.m_lastPage)
        position |= 2;
    return position;
}

int CConvertDoc::PageLoop(bool filterGraphics)
{
    int result = RunPages(filterGraphics);
    // The document is closed on every way out, or the run folder could not be removed cleanly.
    m_pDoc.reset();
    m_graphics.clear();
    return result;
}

int CConvertDoc::RunPages(bool filterGraphics)
{
    m_graphics.clear();
    // The capture's document, unless the capture could not keep it.
    if (!m_pDoc && !OpenPdf())
        return kLoopNoPdfOrEngine;
    SetNoPictures(m_pPara->m_noPictures != 0);
    SetNoTables(m_pPara->m_noTables != 0);
    std::unique_ptr<CRtfEngine> engine(m_createEngine ? m_createEngine(m_xmlPath.c_str(), m_rtfPath.c_str()) : nullptr);
    if (!engine)
        return kLoopNoPdfOrEngine;
    engine->SetDocumentFormat(m_pPara->m_writeDocx ? EDocumentFormat::Docx : EDocumentFormat::Rtf);
    if (!engine->Init()) {
        m_run.m_writeError = engine->WriteError();
        return kLoopEngineNotInitialised;
    }
    engine->SetLayoutMode(static_cast<uint8_t>(m_pPara->m_mode & 0xFF));
    const char *extension = m_pPara->m_docOutput ? ".doc" : ".rtf";
    m_pPara->OnOutputFile(m_pPara->m_pdfPath, m_pPara->OutDir() + "/" + m_baseName + extension);

    int result = 0;
    for (m_run.m_pageReached = 1; !m_pPara->m_stop.Raised() && m_run.m_pageReached <= m_run.m_lastPage;
         ++m_run.m_pageReached) {
        const int page = m_run.m_pageReached;
        if (AnnouncePage(page)) {
            m_rotation = 0;
            if (filterGraphics && FilterPageGraphics(page) != 0)
                return kLoopPageFailed;
            engine->SetPictureRegions(m_pictureRegions);
            if (!engine->ConvertPage(page))
                return kLoopPageFailed;
            if (filterGraphics)
                engine->AddPageGraphics(m_graphics);
            if (!engine->FinishPage(PagePosition(page))) {
                result = kLoopPageFailed;
                break;
            }
        }
        m_graphics.clear();
    }
    if (result == 0 && !(m_pPara->m_flags & kDoNotSave) && !engine->SaveAs(m_rtfPath.c_str()))
        result = kLoopPageFailed;
    m_run.m_writeError = engine->WriteError();
    m_run.m_picturesKept = engine->PicturesWritten();
    ReportLeftOut();
    for (const std::string &font : engine->SubstitutedFonts())
        m_run.Report(*m_pPara, TRunReport::eFontSubstituted, 0, font);
    return result;
}

int CConvertDoc::GraphicsLoop()
{
    m_graphics.clear();
    const bool opened = OpenPdf();
    m_run.m_lastPage = m_pDoc && m_pDoc->HasAccess() ? m_pDoc->PageCount() : -1;
    if (!opened)
        return kLoopNoPdfOrEngine;
    m_pPara->OnOutputFile(m_pPara->m_pdfPath, m_pPara->OutDir());
    int result = 0;
    for (m_run.m_pageReached = 1; !m_pPara->m_stop.Raised() && m_run.m_pageReached <= m_run.m_lastPage;
         ++m_run.m_pageReached) {
        const int page = m_run.m_pageReached;
        if (AnnouncePage(page))
            result = FilterPageGraphics(page);
        m_graphics.clear();
        if (result != 0)
            break;
    }
    m_pDoc.reset();
    ReportLeftOut();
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
    // A scan whose text was recognised loses its picture, unless the request keeps it.
    const bool scanRecognised = std::find(m_scanPagesRecognised.begin(), m_scanPagesRecognised.end(), page) != m_scanPagesRecognised.end();
    const bool keepPictures = !m_pPara->m_noPictures && !scanRecognised;
    {
        CPsGraphicsRecorder device(fd, doc, page, width, height, m_graphics, keepPictures);
        CPageGuard guard(m_pPara->m_stop);
        // The capture pass, where there is one, has measured the page's content already.
        if (device.isOk() && guard.StartPage(doc, page, m_pPara->m_mode == eRunPicturesOnly))
            doc->displayPage(&device, page, 72 * m_zoom, 72 * 1.5, 0, false, true, false, CPageGuard::AbortCheck,
                             &guard);
        if (guard.Ended()) {
            RefusePage(page, guard);
            return kLoopPageFailed;
        }
        for (const std::string &failure : device.Failures())
            m_run.PictureLeftOut(*m_pPara, page,
                                 "page " + std::to_string(page) + ": a picture could not be converted: " + failure);
        fallbacks = device.FallbackCount();
        if (keepPictures && m_pPara->m_mode != eRunPicturesOnly)
            m_pictureRegions =
                PictureCrowdedRegions(doc, page, m_graphics, device.Drawings(), device.PageWidth(), device.PageHeight());
    }
    m_rotation = ((doc->getPageRotate(page) % 360) + 360) % 360;
    if (!keepPictures || (fallbacks == 0 && m_pPara->m_mode != eRunPicturesOnly))
        return 0;
    CPsImageFilter filter(*m_pPara, m_run, m_graphics, m_rotation, PicturePrologue());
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
