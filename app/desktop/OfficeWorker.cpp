/*
 * Runs an Office-to-PDF conversion and reports back through the bridge. Run resets the results,
 * builds a converter for the run, and records its finished names and sheet count before calling
 * Finish. The converter calls back with progress, results and questions, and each question is put
 * through the bridge's Ask. A stop is kept in a flag and is also passed to the converter while one
 * exists.
 */
#include "app/desktop/OfficeWorker.h"

#include "app/desktop/EnterPassWordDlg.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/TabPage.h"
#include "app/desktop/WorkerBridge.h"
#include "platform/Paths.h"

#include <memory>

COfficeWorker::COfficeWorker(CWorkerBridge &bridge, QWidget *window)
    : m_bridge(bridge), m_window(window)
{
}

void COfficeWorker::Run(const std::vector<std::string> &documents, const std::string &outDir,
                        const TPdfOptions &options)
{
    m_finished.clear();
    m_failures.clear();
    // One result per document, each starting as not done, indexed the same way as OnResult.
    m_results.assign(documents.size(), TRowResult());
    m_stop.Clear();
    {
        COfficeConverter converter(options, *this);
        // Points at a local object; it is reset to null below, before the converter goes out of
        // scope.
        m_converter = &converter;
        // A stop asked before the converter existed still counts.
        if (m_stop.Raised())
            converter.RequestStop();
        converter.ConvertAllWorker(documents, outDir);
        m_converter = nullptr;
        for (const std::string &name : converter.Finished())
            m_finished << FromLocalPath(name);
        m_sheetCount = converter.LastSheetCount();
    }
    // Called after the finished names and the sheet count are stored.
    m_bridge.Finish();
}

void COfficeWorker::RequestStop()
{
    // Raised first, so a run that has not yet built its converter still sees the stop.
    m_stop.Raise();
    if (COfficeConverter *converter = m_converter)
        converter->RequestStop();
}

void COfficeWorker::OnProgress(int percent)
{
    m_bridge.Progress(percent);
}

void COfficeWorker::OnDocument(size_t, size_t, const std::string &)
{
}

// Documents the converter never started after a stop keep "not converted".
void COfficeWorker::OnResult(size_t index, const std::string &document, bool converted, const std::string &text)
{
    if (converted)
        m_results[index].m_state = TRowResult::eConverted;
    // After a stop, a failed document is not reported and keeps its not-done state.
    if (converted || m_stop.Raised())
        return;
    m_results[index] = {TRowResult::eFailed, QString::fromStdString(text)};
    const QString failure = FromLocalPath(LastComponent(document)) + ": " + QString::fromStdString(text);
    m_failures << failure;
    m_bridge.Status("Not converted: " + failure);
}

// A refused password is said on the prompt that asks again, as the PDF tab does.
bool COfficeWorker::AskPassword(const std::string &document, bool refused, std::string &password)
{
    // Held through a shared pointer, so the lambda, which is captured by value, writes the text
    // where this function reads it.
    auto typed = std::make_shared<QString>();
    const QString name = FromLocalPath(LastComponent(document));
    QWidget *window = m_window;
    const int answer = m_bridge.Ask(
        [typed, name, refused, window] {
            CEnterPassWordDlg dialog(window);
            dialog.SetFileName(name);
            if (refused)
                dialog.SetWrongPassword();
            const int result = dialog.exec();
            *typed = dialog.Password();
            return result;
        },
        QDialog::Rejected);
    if (answer != QDialog::Accepted)
        return false;
    password = typed->toStdString();
    return true;
}

bool COfficeWorker::ConfirmReplace(const std::string &pdf)
{
    const QString text = QString("%1 already exists. Do you want to replace it?").arg(FromLocalPath(pdf));
    QWidget *window = m_window;
    // Type 1 offers Yes and No. eNo is the fallback, and the close button's 8 also counts as No,
    // since only 6 replaces.
    return m_bridge.Ask([text, window] { return ShowMessage(text, g_appTitle, 1, window); }, CMessageBox::eNo) ==
           CMessageBox::eOkYes;
}
