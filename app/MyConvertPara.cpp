/*
 * Passes each pipeline callback on to the attached observer, and drops it while none is attached.
 */
#include "app/MyConvertPara.h"

void MyConvertPara::OnProgress(int32_t percent)
{
    if (m_pMainDlg)
        m_pMainDlg->ShowProgress(percent);
}

void MyConvertPara::OnMessage(const char *text)
{
    if (m_pMainDlg)
        m_pMainDlg->ShowStatus(text ? text : "");
}

void MyConvertPara::OnReport(const TRunReport &report)
{
    if (m_pMainDlg)
        m_pMainDlg->ShowReport(report);
}

void MyConvertPara::OnOutputFile(const std::string &, const std::string &)
{
}
