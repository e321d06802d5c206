/*
 * Keeps a run's reports in order and hands each to the request's observer; a left-out picture is
 * also counted.
 */
#include "pipeline/PdfRun.h"

#include "pipeline/ConvertPara.h"

void TPdfRun::Report(CConvertPara &para, TRunReport::EKind kind, int32_t page, const std::string &text)
{
    m_reports.push_back({kind, page, text});
    para.OnReport(m_reports.back());
}

void TPdfRun::PictureLeftOut(CConvertPara &para, int32_t page, const std::string &text)
{
    ++m_picturesLeftOut;
    Report(para, TRunReport::ePictureLeftOut, page, text);
}
