/*
 * Loads and saves the Word/Excel-to-PDF options through three tables, each pairing a stored value
 * name with a TPdfOptions member of type string, bool or int. Both functions walk the same tables,
 * so each name is written and read the same way. A member left out of the tables, such as the two
 * passwords, is neither saved nor loaded. Flags are stored as "Yes" or "No", and numbers as
 * decimal text.
 */
#include "app/desktop/PdfOptionsSettings.h"

#include "platform/Settings.h"

#include <string>

const char *const g_pdfOptionsKey = "SOFTWARE\\PDFConvert\\PdfOptions";

namespace {

// The pointer-to-member lets one loop read or write any member of that type through
// options.*m_field.
struct STextValue
{
    const char *m_name;
    std::string TPdfOptions::*m_field;
};

struct SFlagValue
{
    const char *m_name;
    bool TPdfOptions::*m_field;
};

struct SNumberValue
{
    const char *m_name;
    int TPdfOptions::*m_field;
};

const STextValue s_texts[] = {{"Title", &TPdfOptions::m_title},
                              {"Author", &TPdfOptions::m_author},
                              {"Subject", &TPdfOptions::m_subject},
                              {"Keywords", &TPdfOptions::m_keywords}};

const SFlagValue s_flags[] = {{"Security", &TPdfOptions::m_securityEnabled},
                              {"OwnerPasswordEnabled", &TPdfOptions::m_ownerPasswordEnabled},
                              {"UserPasswordEnabled", &TPdfOptions::m_userPasswordEnabled},
                              {"DenyCopy", &TPdfOptions::m_denyCopy},
                              {"DenyForms", &TPdfOptions::m_denyForms},
                              {"DenyChange", &TPdfOptions::m_denyChange},
                              {"DenyPrint", &TPdfOptions::m_denyPrint}};

const SNumberValue s_numbers[] = {{"EncryptionLevel", &TPdfOptions::m_encryptionLevel},
                                  {"PageLayout", &TPdfOptions::m_pageLayout},
                                  {"PageMode", &TPdfOptions::m_pageMode},
                                  {"Compression", &TPdfOptions::m_compression},
                                  {"ImageCompression", &TPdfOptions::m_imageCompression},
                                  {"JpegQuality", &TPdfOptions::m_jpegQuality},
                                  {"PdfVersion", &TPdfOptions::m_pdfVersion}};

// Accepts one to three decimal digits only, so there is no sign, the largest value is 999, and
// std::stoi can neither throw nor overflow. "75" gives 75, while "-1", "1000" and "" are refused
// and leave number as it was.
bool ReadNumber(const std::string &text, int &number)
{
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    number = std::stoi(text);
    return true;
}

} // namespace

bool LoadPdfOptions(const CSettingsStore &store, TPdfOptions &options)
{
    std::string value;
    // True once any single value was read, even when all the others are absent.
    bool any = false;
    for (const STextValue &text : s_texts) {
        if (store.GetString(g_pdfOptionsKey, text.m_name, value)) {
            options.*text.m_field = value;
            any = true;
        }
    }
    for (const SFlagValue &flag : s_flags) {
        // Any text but exactly "Yes" or "No" is skipped, and the member keeps its value.
        if (store.GetString(g_pdfOptionsKey, flag.m_name, value) && (value == "Yes" || value == "No")) {
            options.*flag.m_field = value == "Yes";
            any = true;
        }
    }
    int number = 0;
    for (const SNumberValue &entry : s_numbers) {
        if (store.GetString(g_pdfOptionsKey, entry.m_name, value) && ReadNumber(value, number)) {
            options.*entry.m_field = number;
            any = true;
        }
    }
    return any;
}

bool SavePdfOptions(CSettingsStore &store, const TPdfOptions &options)
{
    // The &= keeps writing after a failed value, so one bad write does not stop the others, yet
    // the result stays false.
    bool saved = true;
    for (const STextValue &text : s_texts)
        saved &= store.SetString(g_pdfOptionsKey, text.m_name, options.*text.m_field);
    for (const SFlagValue &flag : s_flags)
        saved &= store.SetString(g_pdfOptionsKey, flag.m_name, options.*flag.m_field ? "Yes" : "No");
    for (const SNumberValue &entry : s_numbers)
        saved &= store.SetString(g_pdfOptionsKey, entry.m_name, std::to_string(options.*entry.m_field));
    return saved;
}
