#include "app/desktop/ConvertWorker.h"

#include "app/Pdf2WordRun.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/WorkerBridge.h"
#include "engine/RtfDocument.h"
#include "pipeline/ConvertDoc.h"
#include "platform/Paths.h"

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
    m_format = job.m_options.m_format;
    m_para.m_stop.Clear();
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

bool CConvertWorker::PasswordOf(size_t index, std::string &password)
{
    password = index < m_passwords.size() ? m_passwords[index] : std::string();
    return !password.empty();
}

// A file stopped on its way keeps "not converted", without a message.
void CConvertWorker::FileDone(const TBatchFile &file)
{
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

bool CConvertWorker::ConfirmReplace(const std::string &path)
{
    const QString text = QString("%1 already exists. Do you want to replace it?").arg(QString::fromStdString(path));
    QWidget *window = m_window;
    const int answer = m_bridge.Ask([text, window] { return ShowMessage(text, "Orvane PDF Converter", 1, window); },
                                    CMessageBox::eNo);
    return answer == CMessageBox::eOkYes;
}

void CConvertWorker::ShowProgress(int32_t percent)
{
    m_bridge.Progress(percent);
}

void CConvertWorker::ShowStatus(const std::string &text)
{
    m_bridge.Status(QString::fromStdString(text));
}
