#pragma once
// What one run of the driver did, returned to the front end: how far it got, what it wrote and
// what it reported. The request (ConvertPara.h) stays as the front end filled it.

#include "pipeline/RunReport.h"

#include <cstdint>
#include <string>

class CConvertPara;

struct TPdfRun
{
    // 0, or the kLoop result that ended it.
    int m_result = 0;
    // The page its loop ended on: past m_lastPage when the loop went through.
    int32_t m_pageReached = 0;
    // The document's last page; -1 when it could not be read.
    int32_t m_lastPage = -1;
    // Pictures written into the document, and pictures that could not be converted (each was
    // reported with its page).
    int32_t m_picturesKept = 0;
    int32_t m_picturesLeftOut = 0;
    // errno of the first failed write of the RTF (a full disk); 0 when it was written whole.
    int32_t m_writeError = 0;
    // The reports of the run, in the order they were made.
    TRunReports m_reports;

    bool Complete() const { return m_result == 0 && m_pageReached > m_lastPage; }
    // Keeps the report and passes it on to the request's observer.
    void Report(CConvertPara &para, TRunReport::EKind kind, int32_t page, const std::string &text);
    // A picture of `page` that could not be converted, and why.
    void PictureLeftOut(CConvertPara &para, int32_t page, const std::string &text);
};
