#pragma once
// The PDF-to-Word tab's worker: runs the same batch as orvane-pdf2word, in this process, on
// its own thread, and answers the batch's calls through the bridge, never touching a widget.

#include "app/MyConvertPara.h"
#include "app/PdfBatch.h"
#include "app/Pdf2WordOptions.h"
#include "app/desktop/RowResult.h"
#include "engine/RtfEngine.h"

#include <QStringList>

#include <string>
#include <vector>

class CWorkerBridge;
class QWidget;

// The engine the program converts with: intermediate XML in, RTF document out.
CRtfEngine *CreateDocumentEngine(const char *xmlPath, const char *rtfPath);

struct TConvertJob
{
    std::vector<std::string> m_files;
    // One per file; empty: the file has no password.
    std::vector<std::string> m_passwords;
    std::string m_format;
    // The file in progress: its place in the job and its name, which the status line shows.
    size_t m_current = 0;
    size_t m_count = 1;
    QString m_name;
    // The share of a file's part of the bar that its pages fill; the office, where it makes
    // the document, fills the rest.
    double m_pageShare = 1.0;
    // Format, pages and output folder; an existing output is replaced only after the user
    // agreed, so the options always allow replacing.
    TPdf2WordOptions m_options;
};

class CConvertWorker : public CPdfBatchObserver
{
public:
    // Questions are shown over `window`; `createEngine` makes the RTF engine of each file.
    CConvertWorker(MyConvertPara &para, CWorkerBridge &bridge, QWidget *window, TCreateRtfEngine createEngine);

    // On the worker thread: the whole run, ending with the bridge's Finish.
    void Run(const TConvertJob &job);

    // Valid after the run: the converted files (name, dot, format) and the files that were
    // not converted ("name: reason").
    const QStringList &Finished() const { return m_finished; }
    const QStringList &Failures() const { return m_failures; }
    // One per file of the job, in its order.
    const std::vector<TRowResult> &Results() const { return m_results; }

    void ShowProgress(int32_t percent) override;
    void ShowStatus(const std::string &text) override;
    bool PasswordOf(size_t index, std::string &password) override;
    bool ConfirmReplace(const std::string &path) override;
    void FileStarted(const TBatchFile &file) override;
    void FileDone(const TBatchFile &file) override;

private:
    MyConvertPara &m_para;
    CWorkerBridge &m_bridge;
    QWidget *m_window;
    TCreateRtfEngine m_createEngine;
    std::vector<std::string> m_passwords;
    std::string m_format;
    // The file in progress: its place in the job and its name, which the status line shows.
    size_t m_current = 0;
    size_t m_count = 1;
    QString m_name;
    // The share of a file's part of the bar that its pages fill; the office, where it makes
    // the document, fills the rest.
    double m_pageShare = 1.0;
    enum EReplaceAll { eAskEach, eReplaceAll, eKeepAll } m_replaceAll = eAskEach;
    QStringList m_finished;
    QStringList m_failures;
    std::vector<TRowResult> m_results;
};
