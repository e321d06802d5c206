#pragma once
// The worker of the office job: takes Word and Excel documents one by one through the office
// stand-in into PostScript work files and through the PDF step into PDFs, asking for a
// document's password and retrying while the user gives one. One office serves the batch.

#include "office2pdf/OfficeSession.h"
#include "office2pdf/PdfOptions.h"
#include "platform/RunFolder.h"

#include <atomic>
#include <string>
#include <vector>

// How the worker reaches its front end (the command line or the desktop tab).
class COfficeObserver
{
public:
    virtual ~COfficeObserver() = default;
    virtual void OnProgress(int percent) = 0;
    // Before a document starts, `index` from 0.
    virtual void OnDocument(size_t index, size_t count, const std::string &document) = 0;
    // After a document: converted (with the PDF's path) or not (with the reason).
    virtual void OnResult(const std::string &document, bool converted, const std::string &text) = 0;
    // The password dialog: false on Cancel.
    virtual bool AskPassword(const std::string &document, std::string &password) = 0;
    // The PDF exists already: true replaces it.
    virtual bool ConfirmReplace(const std::string &pdf) = 0;
};

// "xls" and "xlsx" (in any case) are workbooks; every other document is a text document.
EOfficeKind OfficeKindOf(const std::string &document);
// The supported extensions, in order: "xlsx", "xls", "docx", "doc".
const std::vector<std::string> &SupportedExtensions();

class COfficeConverter
{
public:
    COfficeConverter(const TPdfOptions &options, COfficeObserver &observer);
    ~COfficeConverter();

    // Converts the documents into `outDir`; returns how many were not converted. A stop
    // request lets the document in progress finish and converts no other.
    int ConvertAllWorker(const std::vector<std::string> &documents, const std::string &outDir);
    // One document; true when its PDF was made.
    bool ConvertDocument(const std::string &document, const std::string &outDir, std::string &text);
    // Each converted document as its name with ".pdf", in order.
    const std::vector<std::string> &Finished() const { return m_finished; }
    int LastSheetCount() const { return m_sheetCount; }
    // Seconds the office took to start (0 before it started).
    double OfficeStartSeconds() const { return m_startSeconds; }
    void RequestStop() { m_stop = true; }
    // Ends the office and removes the run's folder.
    void Finish();

private:
    bool EnsureOffice(std::string &error);
    bool ConvertWordFile(const std::string &document, const std::string &outDir, std::string &text);
    bool ConvertExcelFile(const std::string &document, const std::string &outDir, std::string &text);
    // The office step with the password retry; fills the PostScript inputs.
    bool PrintToPostScript(EOfficeKind kind, const std::string &document, std::vector<std::string> &inputs,
                           std::string &text);
    bool CollectPostScript(EOfficeKind kind, std::vector<std::string> &inputs, std::string &text);
    bool MakePdf(const std::string &document, const std::string &outDir, const std::vector<std::string> &inputs,
                 std::string &text);
    void ClearWorkFiles();

    const TPdfOptions &m_options;
    COfficeObserver &m_observer;
    CRunFolder m_run;
    COfficeSession m_office;
    std::string m_officeError;
    // The document-open password; "0" between documents.
    std::string m_password = "0";
    std::vector<std::string> m_finished;
    int m_sheetCount = 0;
    double m_startSeconds = 0;
    std::atomic<bool> m_stop{false};
};
