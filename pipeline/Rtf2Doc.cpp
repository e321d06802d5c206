/*
 * Saves an RTF as a Word or OpenDocument file through one LibreOffice session per CRtf2Doc.
 * SaveRtfAsDoc has EnsureOffice start the session on first use in a private folder. It then saves
 * under the filter FilterOf picks and turns the session's outcome into 1 or 0, with the reason in
 * m_error.
 */
#include "pipeline/Rtf2Doc.h"

#include <chrono>
#include <sys/stat.h>

const char *const kNoWordMessage = "Please install Microsoft Word first!";

namespace {

// Far more than saving any RTF takes.
const long kSaveSeconds = 600;

// Maps the format to LibreOffice's export filter name; kWordDoc and any value outside the enum get
// the Word 97 filter.
const char *FilterOf(EWordFormat format)
{
    switch (format) {
    case kWordDocx:
        return "MS Word 2007 XML";
    case kWordOdt:
        return "writer8";
    case kWordDoc:
        break;
    }
    return "MS Word 97";
}

// A save the office reports as done still fails unless a regular file of at least one byte stands
// at the path.
bool NotEmptyFile(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

} // namespace

bool WordFormatOf(const std::string &name, EWordFormat &format)
{
    static const char *const kNames[] = {"doc", "docx", "odt"};
    // The index is the enumerator's value, so kNames must keep the order of EWordFormat: "docx" at
    // 1 gives kWordDocx.
    for (int i = 0; i < 3; ++i)
        if (name == kNames[i]) {
            format = static_cast<EWordFormat>(i);
            return true;
        }
    return false;
}

CRtf2Doc::CRtf2Doc()
{
    // A document that hangs the office fails alone; the next one starts a new office.
    m_office.SetTimeLimit(kSaveSeconds);
}

CRtf2Doc::~CRtf2Doc()
{
    m_office.Stop();
}

bool CRtf2Doc::EnsureOffice()
{
    if (m_office.Running())
        return true;
    // A failed start is tried only once, since m_startError keeps it. An office that ran and has
    // since stopped is started again, because m_startError is still empty.
    if (m_startError.empty()) {
        const auto start = std::chrono::steady_clock::now();
        std::string reason;
        if (!m_folder.Create())
            reason = "no private folder could be made for its profile";
        else if (m_office.Start(m_folder.Root(), reason))
            m_startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!m_office.Running())
            m_startError = "LibreOffice (the " + OfficeProgram() + " program) is needed for Word documents: " + reason;
    }
    if (m_office.Running())
        return true;
    m_error = std::string(kNoWordMessage) + "\n" + m_startError;
    return false;
}

int CRtf2Doc::SaveRtfAsDoc(const char *rtfPath, const char *docPath, EWordFormat format)
{
    m_error.clear();
    if (!EnsureOffice())
        return 0;
    std::string detail;
    switch (m_office.SaveAs(rtfPath, FilterOf(format), docPath, detail)) {
    case kOfficePrinted:
        if (NotEmptyFile(docPath))
            return 1;
        m_error = "LibreOffice wrote no document";
        return 0;
    case kOfficeNeedsPassword:
    case kOfficeCannotOpen:
        m_error = "LibreOffice could not open the RTF";
        return 0;
    case kOfficeFailed:
    case kOfficeLost:
        break;
    }
    m_error = "LibreOffice could not save the document: " + detail;
    return 0;
}
