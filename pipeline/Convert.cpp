// The two entry points the front ends call on their worker thread.

#include "engine/RtfDocument.h"
#include "pipeline/ConvertDoc.h"
#include "pipeline/ReaderMessages.h"

#include <GlobalParams.h>

#include <memory>

// RunPdf's mode is later passed to the engine's SetLayoutMode unchanged, so each run mode must
// equal its layout mode; otherwise the build fails.
static_assert(eRunFlowing == kLayoutFlowing && eRunFrames == kLayoutFrames && eRunStyles == kLayoutStyles &&
                  eRunPlain == kLayoutPlain && eRunLines == kLayoutLines,
              "the run modes of the layouts are the engine's layout modes");

namespace {

int RunMode(CConvertDoc &driver, int32_t mode)
{
    switch (mode) {
    case eRunFlowing:
    case eRunFrames:
    case eRunLines: {
        // The layouts capture first, and a nonzero capture result is returned without running the
        // page loop. Flowing, frames and lines filter graphics, while styles and plain do not.
        const int captured = driver.CaptureRun();
        return captured != 0 ? captured : driver.PageLoop(true);
    }
    case eRunStyles:
    case eRunPlain: {
        const int captured = driver.CaptureRun();
        return captured != 0 ? captured : driver.PageLoop(false);
    }
    case eRunPicturesOnly:
        return driver.GraphicsLoop();
    default:
        return kLoopUnknownMode;
    }
}

} // namespace

TPdfRun RunPdf(CConvertPara *para, const char *password, TCreateRtfEngine createEngine)
{
    const CReaderMessages messages;
    CConvertDoc driver(para, password, createEngine);
    // The parameters are made new for this run and released before the run's summary is read.
    globalParams = std::make_unique<GlobalParams>();
    const int result = RunMode(driver, para->m_mode);
    globalParams.reset();
    TPdfRun run = driver.Run();
    run.m_result = result;
    return run;
}

int ProbePdf(const char *pdfPath, const char *password)
{
    const CReaderMessages messages;
    // A null path is probed as an empty string.
    CConvertDoc probe(pdfPath ? pdfPath : "", password);
    // Created only when absent, but released after the probe in every case.
    if (!globalParams)
        globalParams = std::make_unique<GlobalParams>();
    int result = probe.Probe();
    globalParams.reset();
    return result;
}
