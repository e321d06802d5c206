#include "pipeline/ConvertPara.h"

void CConvertPara::Report(TRunReport::EKind kind, int32_t page, const std::string &text)
{
    m_reports.push_back({kind, page, text});
    OnReport(m_reports.back());
}
