/*
 * Runs one conversion job on the worker thread and answers the batch's callbacks. It resets its
 * per-run state, runs CPdfBatch over a CPdf2WordRun, and turns each callback into a status line, a
 * progress value, a question or a row result. Every report to the window goes through m_bridge.
 * Finished, Failures and Results hold the outcome the dialog reads after the bridge's Finish.
 */
#include "app/desktop/ConvertWorker.h"

#include "app/Pdf2WordRun.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/WorkerBridge.h"
#include "engine/RtfDocument.h"
#include "pipeline/ConvertDoc.h"
#include "platform/Paths.h"

#include <algorithm>

CRtfEngine *CreateDocumentEngine(const char *xmlPath, const char *rtfPath)
{
    return CreateRtfDocument(xmlPath, rtfPath);
}

CConvertWorker::CConvertWorker(MyConvertPara &para, CWorkerBridge &bridge, QWidget *window,
                               TCreateRtfEngine createEngine)
    : m_para(para), m_bridge(bridge), m_window(window), m_createEngine(createEngine)
{
}

void CConvertWorker::Run(const TConvertJob &job)
{
    m_finished.clear();
    m_failures.clear();
    m_results.assign(job.m_files.size(), TRowResult());
    m_passwords = job.m_passwords;
    m_replaceAll = eAskEach;
    m_format = job.m_options.m_format;
    // At least 1, so the progress divisions never divide by zero on an empty job.
    m_count = std::max<size_t>(job.m_files.size(), 1);
    m_current = 0;
    m_name.clear();
    // For an RTF file the pages fill its whole share of the bar; for other formats they fill half.
    m_pageShare = m_format == "rtf" ? 1.0 : 0.5;
    m_para.m_stop.Clear();
    // The request points at this worker only during the run; the scope below ends the batch and
    // its run before the pointer is cleared and Finish is sent.
    m_para.m_pMainDlg = this;
    {
        TPdf2WordOptions options = job.m_options;
        options.m_files = job.m_files;
        CPdf2WordRun work(options, m_para, m_createEngine);
        CPdfBatch batch(options, work, *this, m_para.m_stop);
        batch.Run();
    }
    m_para.m_pMainDlg = nullptr;
    m_bridge.Finish();
}

void CConvertWorker::FileStarted(const TBatchFile &file)
{
    m_current = file.m_index;
    m_name = QString::fromStdString(LastComponent(file.m_file));
    m_bridge.Status(QString("%1 (file %2 of %3)").arg(m_name).arg(m_current + 1).arg(m_count));
    // At the start of file index 1 of 4, progress is 100*1/4 = 25 and the status reads "file 2 of
    // 4".
    m_bridge.Progress(int(100 * m_current / m_count));
}

bool CConvertWorker::PasswordOf(size_t index, std::string &password)
{
    password = index < m_passwords.size() ? m_passwords[index] : std::string();
    return !password.empty();
}

// A file stopped on its way keeps "not converted", without a message.
void CConvertWorker::FileDone(const TBatchFile &file)
{
    // The bar advances even for a stopped file, whose row keeps its default result.
    m_bridge.Progress(int(100 * (file.m_index + 1) / m_count));
    TRowResult &row = m_results[file.m_index];
    const TFileResult &result = file.m_result;
    if (file.m_stopped)
        return;
    if (file.m_kept) {
        row.m_reason = QString::fromStdString(result.m_reason);
        return;
    }
    if (!file.m_notice.empty())
        m_bridge.Status(QString::fromStdString(file.m_notice));
    if (result.m_converted) {
        m_finished << QString::fromStdString(PdfBaseName(file.m_file) + "." + m_format);
        std::string warnings;
        for (const std::string &line : WarningLines(result))
            warnings += (warnings.empty() ? "" : "\n") + line;
        row = {TRowResult::eConverted, QString::fromStdString(warnings)};
        return;
    }
    row = {TRowResult::eFailed, QString::fromStdString(result.m_reason)};
    const QString failure = QString::fromStdString(LastComponent(file.m_file) + ": " + result.m_reason);
    m_failures << failure;
    m_bridge.Status("Not converted: " + failure);
}

// Yes to All and No to All answer the question for the rest of the run.
bool CConvertWorker::ConfirmReplace(const std::string &path)
{
    // Once the user has answered for all, later files get that answer without being asked.
    if (m_replaceAll != eAskEach)
        return m_replaceAll == eReplaceAll;
    const QString text = QString("%1 already exists. Do you want to replace it?").arg(QString::fromStdString(path));
    QWidget *window = m_window;
    const int answer = m_bridge.Ask(
        [text, window] { return ShowMessage(text, "Orvane PDF Converter", CMessageBox::eYesNoForAll, window); },
        CMessageBox::eNo);
    if (answer == CMessageBox::eYesToAll)
        m_replaceAll = eReplaceAll;
    else if (answer == CMessageBox::eNoToAll)
        m_replaceAll = eKeepAll;
    // Only Yes and Yes to All replace; every other answer keeps the existing file.
    return answer == CMessageBox::eOkYes || answer == CMessageBox::eYesToAll;
}

// The pages report their share of the file in progress; the bar shows the whole run.
void CConvertWorker::ShowProgress(int32_t percent)
{
    // With 4 files, file index 1 at 60% of its pages and a share of 0.5: (100 + 30) / 4 = 32.
    m_bridge.Progress(int((100.0 * m_current + percent * m_pageShare) / m_count));
}

void CConvertWorker::ShowStatus(const std::string &text)
{
    m_bridge.Status(m_name.isEmpty() ? QString::fromStdString(text) : m_name + ": " + QString::fromStdString(text));
}
