// The two entry points the front ends call on their worker thread.

#include "pipeline/ConvertDoc.h"

#include <GlobalParams.h>

#include <memory>

int ConvertPdf(CConvertPara *para, const char *password, TCreateRtfEngine createEngine)
{
    CConvertDoc driver(para, password, createEngine);
    globalParams = std::make_unique<GlobalParams>();
    switch (para->m_mode) {
    case 0:
    case 1:
    case 5:
        driver.CaptureRun();
        driver.PageLoop(true);
        break;
    case 2:
    case 3:
        driver.CaptureRun();
        driver.PageLoop(false);
        break;
    case 4:
        driver.GraphicsLoop();
        break;
    default:
        break;
    }
    globalParams.reset();
    return 0;
}

int ProbePdf(const char *pdfPath, const char *password)
{
    CConvertDoc probe(pdfPath ? pdfPath : "", password);
    if (!globalParams)
        globalParams = std::make_unique<GlobalParams>();
    int result = probe.Probe();
    globalParams.reset();
    return result;
}
