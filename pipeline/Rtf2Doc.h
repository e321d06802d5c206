#pragma once
// Saving the RTF as a word-processor document. LibreOffice stands in for the word processor:
// one headless office with a private profile serves every file of a run, so its start is paid
// once; each RTF is opened read-only and a copy of it is saved under the document's path. The
// RTF file itself is never changed; deleting it is the caller's business.

#include "office2pdf/OfficeSession.h"
#include "platform/RunFolder.h"

#include <string>

enum EWordFormat { kWordDoc, kWordDocx, kWordOdt };

// The first line of the report when no office can be used.
extern const char *const kNoWordMessage;

class CRtf2Doc
{
public:
    CRtf2Doc();
    // Ends the office and removes its profile.
    virtual ~CRtf2Doc();
    CRtf2Doc(const CRtf2Doc &) = delete;
    CRtf2Doc &operator=(const CRtf2Doc &) = delete;

    // 1 after `docPath` was saved from `rtfPath` (Word 97-2003 for kWordDoc), else 0 with the
    // reason in LastError(). The office starts on the first call; when it cannot start, every
    // later call of the run fails at once with the same report.
    int SaveRtfAsDoc(const char *rtfPath, const char *docPath, EWordFormat format = kWordDoc);
    // Empty after a success. Without an office: kNoWordMessage, a line feed, and one line
    // naming what is missing.
    const std::string &LastError() const { return m_error; }
    bool OfficeMissing() const { return !m_startError.empty(); }
    // Seconds the office took to start, 0 before it started.
    double OfficeStartSeconds() const { return m_startSeconds; }

private:
    bool EnsureOffice();

    CRunFolder m_folder;
    COfficeSession m_office;
    std::string m_startError;
    std::string m_error;
    double m_startSeconds = 0;
};

// "doc", "docx" or "odt" to the format; false for any other name.
bool WordFormatOf(const std::string &name, EWordFormat &format);
