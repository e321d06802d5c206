#pragma once
// The Word/Excel-to-PDF tab's worker: runs the office job on its own thread and reaches the
// window only through the bridge; its questions (replace a PDF, a document's password) are
// asked over the window.

#include "app/desktop/RowResult.h"
#include "office2pdf/OfficeConverter.h"
#include "platform/StopFlag.h"

#include <QStringList>

#include <atomic>
#include <string>
#include <vector>

class CWorkerBridge;
class QWidget;

class COfficeWorker : public COfficeObserver
{
public:
    COfficeWorker(CWorkerBridge &bridge, QWidget *window);

    // On the worker thread: the whole run, ending with the bridge's Finish.
    void Run(const std::vector<std::string> &documents, const std::string &outDir, const TPdfOptions &options);
    // From the window's thread: the document in progress is the last one.
    void RequestStop();

    // Valid after the run: the converted documents (name with ".pdf") and the documents that
    // were not converted ("name: reason").
    const QStringList &Finished() const { return m_finished; }
    const QStringList &Failures() const { return m_failures; }
    // One per document of the run, in its order.
    const std::vector<TRowResult> &Results() const { return m_results; }
    int LastSheetCount() const { return m_sheetCount; }

    void OnProgress(int percent) override;
    void OnDocument(size_t index, size_t count, const std::string &document) override;
    void OnResult(size_t index, const std::string &document, bool converted, const std::string &text) override;
    bool AskPassword(const std::string &document, bool refused, std::string &password) override;
    bool ConfirmReplace(const std::string &pdf) override;

private:
    CWorkerBridge &m_bridge;
    QWidget *m_window;
    std::atomic<COfficeConverter *> m_converter{nullptr};
    CStopFlag m_stop;
    QStringList m_finished;
    QStringList m_failures;
    std::vector<TRowResult> m_results;
    int m_sheetCount = 0;
};
