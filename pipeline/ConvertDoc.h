#pragma once
// The driver of one PDF file: a private temporary folder, the capture of every page into the
// intermediate XML, and the page loop that feeds the RTF engine.

#include "engine/RtfEngine.h"
#include "capture/PageRecognition.h"
#include "engine/RtfShpObject.h"
#include "pipeline/ConvertPara.h"
#include "pipeline/PdfRun.h"
#include "platform/RunFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPageGuard;
class CPdfDocument;
class OutputDev;

// Results of the page loops.
constexpr int kLoopNoPdfOrEngine = 49;
constexpr int kLoopEngineNotInitialised = 50;
constexpr int kLoopPageFailed = 51;
// The request's mode is none of ERunMode.
constexpr int kLoopUnknownMode = 52;
// Recognition was asked for and its languages cannot be loaded.
constexpr int kLoopRecognitionUnavailable = 53;

class CConvertDoc
{
public:
    // The conversion: makes the run folder and copies the PDF into it. The request is only read.
    CConvertDoc(CConvertPara *para, const char *password, TCreateRtfEngine createEngine);
    // The probe: only opens the file where it is.
    CConvertDoc(const std::string &pdfPath, const char *password);
    virtual ~CConvertDoc();

    CConvertDoc(const CConvertDoc &) = delete;
    CConvertDoc &operator=(const CConvertDoc &) = delete;

    // The layouts: capture into the XML (49 when the PDF cannot be opened). The document stays
    // open for the page loop.
    int CaptureRun();
    // The layouts: feed the engine page by page, with or without graphics filtering.
    int PageLoop(bool filterGraphics);
    // eRunPicturesOnly: graphics filtering only. A page past the bounds of CPageGuard ends
    // every loop with kLoopPageFailed and an ePageRefused report.
    int GraphicsLoop();
    // Page count with the password, -1 without access, 0 when nothing could be opened.
    int Probe();

    // What the run did so far; the loops fill it.
    const TPdfRun &Run() const { return m_run; }
    const std::string &TempDir() const { return m_tempDir; }
    const std::string &RtfPath() const { return m_rtfPath; }

private:
    bool OpenPdf();
    int RunPages(bool filterGraphics);
    std::string PdfCopyPath() const;
    const char *UserPassword() const;
    void ReadDocInfo(std::string info[5]) const;
    int FilterPageGraphics(int page);
    bool AnnouncePage(int page);
    int32_t ProgressOf(int page) const;
    uint8_t PagePosition(int page) const;
    void KeepXml();
    void ReportLeftOut();
    std::string PicturePrologue() const;
    void ReportRecognised(const std::vector<TOcrPageResult> &pages);
    bool CapturePages(OutputDev &device);
    // Reports the refusal of `page`, when the guard made one (a stop makes none).
    void RefusePage(int page, const CPageGuard &guard);

    CConvertPara *m_pPara = nullptr;
    const char *m_password = nullptr;
    TCreateRtfEngine m_createEngine = nullptr;
    double m_zoom = 1.5;
    int32_t m_rotation = 0;
    std::unique_ptr<CPdfDocument> m_pDoc;
    std::string m_tempDir;
    std::string m_baseName;
    std::string m_xmlPath;
    std::string m_rtfPath;
    // The graphic records of the page in progress; emptied before and after every page.
    CRtfShpObjectArray m_graphics;
    // Regions of the page in progress drawn as one picture, labels included.
    std::vector<CRect> m_pictureRegions;
    // Recognised scans whose picture the recognised text replaces.
    std::vector<int> m_scanPagesRecognised;
    TPdfRun m_run;
    CRunFolder m_runFolder;
    bool m_ownsFolder = false;
};

// File name without folder and without its last extension ("a.b.pdf" gives "a.b").
std::string PdfBaseName(const std::string &path);

// Converts the request's PDF as its mode says; the request is left as it was.
TPdfRun RunPdf(CConvertPara *para, const char *password, TCreateRtfEngine createEngine);
// Page count (>= 0), -1 when the password is wrong or the file cannot be opened, 0 when no
// document could be made.
int ProbePdf(const char *pdfPath, const char *password);
