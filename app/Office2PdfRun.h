#pragma once
// Converts the documents of one orvane-office2pdf call through the same worker that the
// desktop tab uses, printing progress and one line per document.

#include "app/Office2PdfOptions.h"
#include "office2pdf/OfficeConverter.h"

#include <cstdio>
#include <string>

class COffice2PdfRun : public COfficeObserver
{
public:
    COffice2PdfRun(const TOffice2PdfOptions &options, std::FILE *out, std::FILE *err);

    // Returns the exit status: 0 when every document converted, 1 when any did not.
    int Run();
    void RequestStop() { m_converter.RequestStop(); }

    void OnProgress(int percent) override;
    void OnDocument(size_t index, size_t count, const std::string &document) override;
    void OnResult(size_t index, const std::string &document, bool converted, const std::string &text) override;
    bool AskPassword(const std::string &document, bool refused, std::string &password) override;
    bool ConfirmReplace(const std::string &pdf) override;

private:
    const TOffice2PdfOptions &m_options;
    std::FILE *m_out;
    std::FILE *m_err;
    COfficeConverter m_converter;
    std::string m_document; // the one converting, for its progress lines
    int m_percent = -1;
};
