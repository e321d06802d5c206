#pragma once
// The office stand-in: one headless LibreOffice for a whole batch, with a private profile (in
// the run's folder unless another one is given), answering on a private pipe, its temporary
// files in the run's folder too. Each document is exported by the helper
// script "orvane-office-print.py" (the system's python3 with python3-uno), started with an
// argument vector; the document-open password reaches it in a 0600 request file, never on a
// command line.

#include "platform/Process.h"

#include <atomic>
#include <string>
#include <thread>

enum EOfficeKind { kOfficeText, kOfficeSheets };

enum EOfficeResult
{
    kOfficePrinted,       // tmp.pdf (and tmp.sheets), or the saved copy, written
    kOfficeNeedsPassword, // the document asked for a password and ours did not open it
    kOfficeCannotOpen,    // damaged, unsupported or unreadable; or of the other kind (see below)
    kOfficeFailed,        // the office or its helper failed; see the detail
    kOfficeLost,          // the office crashed or passed the time limit on it and was ended
};

// The detail of kOfficeCannotOpen for a document that opened but is a workbook where a text
// document was asked for, or the reverse.
extern const char *const kOfficeWrongKind;

// $ORVANE_SOFFICE when set and not empty, else "soffice".
std::string OfficeProgram();
// $ORVANE_PYTHON when set and not empty, else the system's /usr/bin/python3 (where
// python3-uno lives) when present, else "python3".
std::string PythonProgram();
// "file://" and the path, with every byte outside [A-Za-z0-9/._~-] percent-encoded.
std::string FileUrl(const std::string &path);

class COfficeSession
{
public:
    COfficeSession();
    ~COfficeSession();
    COfficeSession(const COfficeSession &) = delete;
    COfficeSession &operator=(const COfficeSession &) = delete;

    // The profile folder of the next Start; empty for "profile" in the run's folder.
    void UseProfile(const std::string &profile) { m_profile = profile; }
    // Seconds one document may keep the office busy (0: no limit); past them the office is
    // taken as hung and ended.
    void SetTimeLimit(long seconds) { m_timeLimit = seconds; }
    // Print exports JPEG pictures as the JPEG they are, other pictures as the office thinks
    // best (Flate, or JPEG of the highest quality when much smaller); otherwise every picture
    // losslessly, for the PDF step to encode.
    void KeepJpeg(bool keep) { m_keepJpeg = keep; }
    // Starts the office with its work files in `folder` (private, existing) and waits until it
    // answers. False with the reason when it is missing, fails or never answers.
    bool Start(const std::string &folder, std::string &error);
    bool Running() const;
    // The name of the office's pipe, for other UNO clients of the same office.
    const std::string &Pipe() const { return m_pipe; }
    // Exports `document` into `outDir` as "tmp.pdf"; for a workbook, all its sheets in order
    // with their page numbers running through, and the sheet count in "tmp.sheets".
    EOfficeResult Print(EOfficeKind kind, const std::string &document, const std::string &password,
                        const std::string &outDir, std::string &detail);
    // Opens `document` read-only and saves a copy of it as `target` through the office's filter
    // `filter` (for example "MS Word 97", "MS Word 2007 XML", "writer8", "writer_pdf_Export").
    EOfficeResult SaveAs(const std::string &document, const std::string &filter, const std::string &target,
                         std::string &detail);
    // Ends the office and waits for it; its processes are killed when it does not end itself.
    void Stop();
    // Begins ending the office while the caller goes on with other work (the office is no
    // longer Running); Stop waits for the end.
    void StopSoon();

private:
    int RunHelper(const char *mode, const std::string &document, const std::string &password,
                  const std::string &outDir, const std::string &filter = std::string());
    EOfficeResult ResultOf(int helperCode, std::string &detail) const;
    EOfficeResult Work(const char *mode, const std::string &document, const std::string &password,
                       const std::string &outDir, const std::string &filter, std::string &detail);
    void KillOfficeProcesses() const;
    // Kills a hung or dying office at once and waits for its end.
    void Abandon();
    void EndOffice();
    std::string OfficeArgument() const;

    std::string m_folder;
    std::string m_profile;
    std::string m_pipe;
    std::string m_program;
    std::string m_helper;
    long m_timeLimit = 0;
    bool m_keepJpeg = false;
    std::thread m_office;
    std::atomic<bool> m_ended{true};
    std::thread m_stopper;
    std::atomic<bool> m_stopping{false};
    TProcessResult m_officeResult;
    // How the last helper run ended, for a failure that left no message of its own.
    TProcessResult m_helperResult;
    // Why the last helper run could not even be asked for (its request file), or empty.
    std::string m_requestError;
};
