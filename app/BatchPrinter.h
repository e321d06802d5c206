#pragma once
// What orvane-pdf2word shows of a batch: the notices and the one result line of each file, in
// input order, as -q and -v ask, and the bar of the file converting in this process. It keeps
// the results for the report and the child run's record.

#include "app/PdfBatch.h"
#include "app/TerminalObserver.h"

#include <cstdio>
#include <string>
#include <vector>

class CBatchPrinter : public CPdfBatchObserver
{
public:
    // A child run leaves the file's reports to its record, which its parent prints.
    CBatchPrinter(const TPdf2WordOptions &options, std::FILE *out, std::FILE *err, bool childRun);

    void ShowProgress(int32_t percent) override { m_bar.ShowProgress(percent); }
    void ShowStatus(const std::string &text) override { m_bar.ShowStatus(text); }
    void ShowReport(const TRunReport &report) override { m_bar.ShowReport(report); }
    bool PasswordOf(size_t index, std::string &password) override;
    void FileStarted(const TBatchFile &file) override;
    void FileDone(const TBatchFile &file) override;

    const std::vector<TFileResult> &Results() const { return m_results; }

private:
    const TPdf2WordOptions &m_options;
    std::FILE *m_out;
    std::FILE *m_err;
    bool m_childRun;
    CTerminalObserver m_bar;
    std::vector<TFileResult> m_results;
};
