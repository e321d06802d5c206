#pragma once
// The conversion request: what the front end asks the pipeline to convert, and the reports the
// pipeline sends back while it works. The front end keeps one request for the whole process
// and refills it per file; the driver only reads it, and returns what the run did (TPdfRun).

#include "capture/OcrSettings.h"
#include "pipeline/PageRanges.h"
#include "pipeline/RunReport.h"
#include "platform/StopFlag.h"

#include <cstdint>
#include <string>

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
    // A report of the run as it is made; the run's result keeps it as well.
    virtual void OnReport(const TRunReport &report) { OnMessage(report.m_text.c_str()); }

    // The output folder without the one trailing slash people often type.
    std::string OutDir() const;

    // The pages to convert; none given means every page.
    CPageRanges m_pages;
    uint32_t m_flags = 0;
    int32_t m_docOutput = 0;
    // The engine writes a .docx instead of the RTF.
    int32_t m_writeDocx = 0;
    int32_t m_mode = eRunFlowing; // an ERunMode
    std::string m_pdfPath;
    // When set, the RTF is written at this path instead of OutDir()/<name>.rtf, and the
    // front end gives it its final name once it is complete.
    std::string m_rtfWorkPath;
    std::string m_outDir;
    std::string m_userPassword;
    std::string m_fontMapKey;
    std::string m_imageDevice;
    // When set, the intermediate XML is copied into this folder after the capture run.
    std::string m_keepXmlDir;
    int32_t m_noPictures = 0;
    // When set, ruled tables stay text and drawings.
    int32_t m_noTables = 0;
    // Recognition of the pages whose text is a picture (scans).
    TOcrSettings m_ocr;
    // Raised by another thread or a signal; read between pages.
    CStopFlag m_stop;
};
