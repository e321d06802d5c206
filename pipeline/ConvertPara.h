#pragma once
// The conversion request: what the front end asks the pipeline to convert, and the three
// reports the pipeline sends back while it works. The front end keeps one request for the
// whole process and refills it per file; the driver writes the derived paths back into it.

#include "pipeline/RunReport.h"
#include "platform/StopFlag.h"

#include <cstdint>
#include <string>

constexpr int kPageListSize = 100;

// What the driver does with a request, by its m_mode: one of the engine's layouts (the
// numbers are the engine's kLayout constants), or a run that only writes the pictures out.
enum ERunMode : int32_t
{
    eRunFlowing = 0,
    eRunFrames = 1,
    eRunStyles = 2,
    eRunPlain = 3,
    eRunPicturesOnly = 4,
    eRunLines = 5,
};

// Bits of m_flags.
constexpr uint32_t kAllPages = 0x1;
constexpr uint32_t kDoNotSave = 0x2;

class CConvertPara
{
public:
    virtual ~CConvertPara() = default;

    // Percent 0..100 of the run.
    virtual void OnProgress(int32_t percent) = 0;
    virtual void OnMessage(const char *text) = 0;
    // The source file and the output file the run is writing.
    virtual void OnOutputFile(const std::string &source, const std::string &output) = 0;
    // A report of the run as it is made; it is kept in m_reports as well.
    virtual void OnReport(const TRunReport &report) { OnMessage(report.m_text.c_str()); }

    // Keeps the report and passes it on.
    void Report(TRunReport::EKind kind, int32_t page, const std::string &text);

    bool IsPageSelected(int32_t page) const;

    int32_t m_curPage = 0;
    int32_t m_pageList[kPageListSize] = {};
    int32_t m_firstPage = 1;
    int32_t m_lastPage = -1;
    uint32_t m_flags = 0;
    int32_t m_docOutput = 0;
    // The engine writes a .docx instead of the RTF.
    int32_t m_writeDocx = 0;
    int32_t m_mode = eRunFlowing; // an ERunMode
    std::string m_pdfPath;
    std::string m_tempDir;
    std::string m_baseName;
    std::string m_xmlPath;
    std::string m_rtfPath;
    // When set, the RTF is written at this path instead of m_outDir/m_baseName.rtf, and the
    // front end gives it its final name once it is complete.
    std::string m_rtfWorkPath;
    std::string m_outDir;
    std::string m_userPassword;
    std::string m_fontMapKey;
    std::string m_imageDevice;
    // When set, the intermediate XML is copied into this folder after the capture run.
    std::string m_keepXmlDir;
    int32_t m_noPictures = 0;
    // errno of the first failed write of the RTF (a full disk); 0 when it was written whole.
    int32_t m_writeError = 0;
    // Pictures of the run that could not be converted; each was reported with its page.
    int32_t m_picturesLeftOut = 0;
    // The reports of the run in progress, in the order they were made.
    TRunReports m_reports;
    // When set, ruled tables stay text and drawings.
    int32_t m_noTables = 0;
    // Raised by another thread or a signal; read between pages.
    CStopFlag m_stop;
};

using TPageList = int32_t[kPageListSize];

// Fills the page list from text such as "1,3,5,7-10": unused entries are 0, ranges expand
// ascending, at most 100 numbers. Fails (with the list zeroed) on a range that runs
// backwards, like "5-3".
bool ParsePageList(const std::string &text, TPageList &pageList);
bool ParsePageRange(CConvertPara &para, const std::string &text);
