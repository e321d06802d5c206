#pragma once
// The worker of the office job: takes Word and Excel documents one by one through the office
// stand-in into the office's own PDF and through the PDF step into the final PDFs, asking for a
// document's password and retrying while the user gives one. One office serves the batch, on
// the profile kept in the user's cache folder when it is free. The options and the output
// folder are checked (and the folder made) before the office starts.

#include "office2pdf/OfficeProfile.h"
#include "office2pdf/OfficeSession.h"
#include "office2pdf/PdfOptions.h"
#include "platform/RunFolder.h"
#include "platform/StopFlag.h"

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
    // After a document, in the order of the batch: converted (with the PDF's path) or not (with
    // the reason). The next document may have started already (OnDocument): its office step
    // runs while this one's PDF step ends.
    virtual void OnResult(size_t index, const std::string &document, bool converted, const std::string &text) = 0;
    // The password dialog: false on Cancel. `refused`: the password given last for this
    // document did not open it.
    virtual bool AskPassword(const std::string &document, bool refused, std::string &password) = 0;
    // The PDF exists already: true replaces it.
    virtual bool ConfirmReplace(const std::string &pdf) = 0;
};

// One document of a batch and the folder its PDF goes to.
struct TOfficeJob
{
    std::string m_document;
    std::string m_outDir;
};

// The reason of a document whose password prompt was answered with nothing.
extern const char *const kNoPasswordGiven;

// "xls" and "xlsx" (in any case) are workbooks; every other document is a text document.
EOfficeKind OfficeKindOf(const std::string &document);
// The supported extensions, in order: "xlsx", "xls", "docx", "doc".
const std::vector<std::string> &SupportedExtensions();
// False when the first bytes of `document` cannot start a file its extension names: ".docx" and
// ".xlsx" are ZIP packages (or, locked with a password, compound files); ".doc" and ".xls" are
// compound files, packages or markup, and ".doc" also RTF. An empty or unreadable file is none.
bool ContentMatchesName(const std::string &document);
// "NAME is not a Word document" or "NAME is not an Excel workbook", NAME without its folder.
std::string NotOfKindMessage(const std::string &document);
// Makes `folder` (and its parents) when missing and checks that files can be made in it.
bool PrepareOutputFolder(const std::string &folder, std::string &error);

// The office's default time for one document.
constexpr long kOfficeSeconds = 1200;

class COfficeConverter
{
public:
    COfficeConverter(const TPdfOptions &options, COfficeObserver &observer);
    ~COfficeConverter();

    // Converts the documents into `outDir` (made when missing); returns how many were not
    // converted. Options no PDF can honour, or a folder that cannot be written, fail every
    // document before the office starts. A stop request lets the document in progress finish
    // and converts no other.
    int ConvertAllWorker(const std::vector<std::string> &documents, const std::string &outDir);
    // The same for documents going to folders of their own: one office serves them all, and is
    // started again only after it crashed or passed the time limit on a document.
    int ConvertAllWorker(const std::vector<TOfficeJob> &jobs);
    // One document; true when its PDF was made.
    bool ConvertDocument(const std::string &document, const std::string &outDir, std::string &text);
    // Each converted document as its name with ".pdf", in order.
    const std::vector<std::string> &Finished() const { return m_finished; }
    int LastSheetCount() const { return m_sheetCount; }
    // Seconds the office took to start (0 before it started).
    double OfficeStartSeconds() const { return m_startSeconds; }
    void RequestStop() { m_stop.Raise(); }
    // Seconds the office may spend on one document (0: no limit); the default is kOfficeSeconds.
    void SetTimeLimit(long seconds) { m_office.SetTimeLimit(seconds); }
    // Ends the office, frees the kept profile and removes the run's folder.
    void Finish();

private:
    bool EnsureOffice(std::string &error);
    bool StartOffice(std::string &error);
    // The checks and the office step: the office's PDF in a folder of its own, `folder`.
    bool PrintDocument(const std::string &document, const std::string &outDir, std::string &folder,
                       std::string &text);
    // The office step with the password retry: the office's PDF in the work folder.
    bool PrintToPdf(EOfficeKind kind, const std::string &document, const std::string &outDir, std::string &text);
    // The PDF step on the office's PDF in `folder`, which is removed after. It touches nothing
    // else of the converter, so it runs beside the office step of the next document.
    bool FinishDocument(const std::string &document, const std::string &outDir, const std::string &folder,
                        std::string &text) const;
    void ClearWorkFiles();

    const TPdfOptions &m_options;
    COfficeObserver &m_observer;
    CRunFolder m_run;
    COfficeProfile m_profile;
    COfficeSession m_office;
    std::string m_officeError;
    // The document-open password; "0" between documents.
    std::string m_password = "0";
    std::vector<std::string> m_finished;
    int m_sheetCount = 0;
    double m_startSeconds = 0;
    CStopFlag m_stop;
    // Set for the batch's last document: the office ends while its PDF goes through the PDF step.
    bool m_lastDocument = false;
    // Numbers the folders of the office's PDFs handed to the PDF step.
    int m_handedOver = 0;
};
