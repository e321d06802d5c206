#include "app/desktop/ConvertWorker.h"

#include "app/Pdf2WordRun.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/WorkerBridge.h"
#include "engine/RtfDocument.h"
#include "pipeline/ConvertDoc.h"
#include "platform/Paths.h"

#include <sys/stat.h>

namespace {

std::string JoinLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace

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
    m_para.m_stop.Clear();
    m_para.m_pMainDlg = this;
    ConvertFiles(job);
    m_para.m_pMainDlg = nullptr;
    m_bridge.Finish();
}

void CConvertWorker::ConvertFiles(const TConvertJob &job)
{
    CPdf2WordRun run(job.m_options, m_para, m_createEngine);
    const std::string &format = job.m_options.m_format;
    for (size_t i = 0; i < job.m_files.size() && !m_para.m_stop.Raised(); ++i) {
        const std::string &file = job.m_files[i];
        const std::string base = PdfBaseName(file);
        const std::string out = job.m_options.m_outDir + "/" + base + "." + format;
        if (Exists(out) && !ConfirmReplace(out)) {
            m_results[i].m_reason = "the existing file was kept";
            continue;
        }
        const std::string &password = job.m_passwords[i];
        std::string written, notice;
        const std::string error = run.ConvertOne(file, password.empty() ? nullptr : password.c_str(), written, notice);
        if (m_para.m_stop.Raised())
            return;
        if (!notice.empty())
            m_bridge.Status(QString::fromStdString(notice));
        if (error.empty()) {
            m_finished << QString::fromStdString(base + "." + format);
            m_results[i].m_state = TRowResult::eConverted;
            m_results[i].m_reason = QString::fromStdString(JoinLines(WarningLines(run.LastFacts())));
            m_para.OnOutputFile(file, written);
        } else {
            m_results[i] = {TRowResult::eFailed, QString::fromStdString(error)};
            const QString failure = QString::fromStdString(LastComponent(file) + ": " + error);
            m_failures << failure;
            m_bridge.Status("Not converted: " + failure);
        }
    }
}

bool CConvertWorker::Exists(const std::string &path) const
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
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
