/*
 * Loads and saves the conversion settings as strings under one key of the settings store, and
 * turns stored texts into the values the conversion uses. A table pairs each stored value name
 * with the field it fills, so Load and Save walk the same names in the same order. MatchChoice
 * matches stored texts to the drop-down choices and accepts any case-insensitive prefix of a
 * choice. Each Of function maps the matched index to its value and falls back to a default when
 * nothing matches.
 */
#include "app/ConvertSettings.h"

#include "platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <iterator>

const char *const g_settingsKey = "SOFTWARE\\PDFConvert";
const char *const g_docFormatValue = "DocFormat";

namespace {

struct SValueName
{
    const char *m_name;
    // A pointer to member, so one entry can read or write that field of any settings object.
    std::string CConvertSettings::*m_field;
};

const SValueName s_values[] = {
    {"DocFormat", &CConvertSettings::m_docFormat},
    {"AutoOpen", &CConvertSettings::m_autoOpen},
    {"LogDir", &CConvertSettings::m_logFolder},
    {"Layout", &CConvertSettings::m_layout},
    {"ImageFilter", &CConvertSettings::m_imageFilter},
    {"Tables", &CConvertSettings::m_tables},
    {"Ocr", &CConvertSettings::m_ocr},
    {"OcrLanguages", &CConvertSettings::m_ocrLanguages},
};

// Bytes go through unsigned char so tolower gets valid arguments for bytes above 127. An empty
// prefix matches any text.
bool StartsWithNoCase(const std::string &text, const std::string &prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

} // namespace

CConvertSettings CConvertSettings::Absent(const std::string &programFolder)
{
    CConvertSettings settings;
    settings.m_logFolder = programFolder;
    return settings;
}

CConvertSettings CConvertSettings::Defaults(const std::string &programFolder)
{
    CConvertSettings settings;
    settings.m_docFormat = DocFormatChoices().front();
    settings.m_autoOpen = YesNoChoices().front();
    settings.m_logFolder = programFolder;
    settings.m_layout = LayoutChoices().front();
    settings.m_imageFilter = "No";
    settings.m_tables = "Yes";
    settings.m_ocr = OcrChoices().front();
    settings.m_ocrLanguages = OcrLanguageChoices().front();
    return settings;
}

bool CConvertSettings::Load(const CSettingsStore &store)
{
    // Values are read into a copy, which replaces the fields only when at least one value was
    // read; otherwise the fields are left untouched.
    CConvertSettings read = *this;
    bool any = false;
    for (const SValueName &value : s_values)
        any |= store.GetString(g_settingsKey, value.m_name, read.*value.m_field);
    // The frames layout had an earlier name.
    if (read.m_layout == "Text in Texts")
        read.m_layout = LayoutChoices()[1];
    if (any)
        *this = read;
    return any;
}

bool CConvertSettings::Save(CSettingsStore &store) const
{
    bool ok = true;
    // Every value is attempted even after one fails; &= only records that some write failed.
    for (const SValueName &value : s_values)
        ok &= store.SetString(g_settingsKey, value.m_name, this->*value.m_field);
    return ok;
}

bool CConvertSettings::AutoOpen() const
{
    return m_autoOpen == "Yes";
}

const std::vector<std::string> &DocFormatChoices()
{
    static const std::vector<std::string> s_items = {"rtf", "doc", "docx", "odt"};
    return s_items;
}

const std::vector<std::string> &YesNoChoices()
{
    static const std::vector<std::string> s_items = {"Yes", "No"};
    return s_items;
}

const std::vector<std::string> &LayoutChoices()
{
    static const std::vector<std::string> s_items = {"Flowing Text", "Text in Frames", "Text with Styles",
                                                     "Plain Text", "Text in Lines"};
    return s_items;
}

int LayoutModeOf(const std::string &stored)
{
    // The engine's layout mode of each choice, in the order of LayoutChoices.
    static const int kModes[] = {0, 1, 2, 3, 5};
    const int choice = MatchChoice(LayoutChoices(), stored);
    // The matched index selects from kModes. For example, "text in l" matches index 4 and gives 5,
    // and no match (-1) gives 0.
    return choice >= 0 && choice < int(std::size(kModes)) ? kModes[choice] : 0;
}

const std::vector<std::string> &OcrChoices()
{
    static const std::vector<std::string> s_items = {"Automatic", "Always", "Never"};
    return s_items;
}

const std::vector<std::string> &OcrLanguageChoices()
{
    static const std::vector<std::string> s_items = {"Automatic", "eng", "deu", "deu+eng"};
    return s_items;
}

EOcrMode OcrModeOf(const std::string &stored)
{
    static const EOcrMode kModes[] = {eOcrAuto, eOcrAlways, eOcrNever};
    const int choice = MatchChoice(OcrChoices(), stored);
    return choice >= 0 ? kModes[choice] : eOcrAuto;
}

std::string OcrLanguagesOf(const std::string &stored)
{
    const std::vector<std::string> &items = OcrLanguageChoices();
    // The search skips the first item, so "Automatic" gives an empty text just as an unknown one
    // does. This match is exact and case-sensitive, unlike MatchChoice.
    const auto found = std::find(items.begin() + 1, items.end(), stored);
    return found == items.end() ? std::string() : *found;
}

// Only a stored "No" turns them off; an empty or unknown text keeps the tables.
bool RebuildsTables(const std::string &stored)
{
    return MatchChoice(YesNoChoices(), stored) != 1;
}

bool DiscardsImages(const std::string &stored)
{
    // The empty check is needed because an empty text is a prefix of every choice and would match
    // "Yes" at index 0. Texts such as "y" or "YES" leave the pictures out.
    return !stored.empty() && MatchChoice(YesNoChoices(), stored) == 0;
}

int MatchChoice(const std::vector<std::string> &items, const std::string &stored)
{
    // The first matching item wins, so the list's order settles ties; an empty text matches the
    // first item.
    for (size_t i = 0; i < items.size(); ++i) {
        if (StartsWithNoCase(items[i], stored))
            return static_cast<int>(i);
    }
    return -1;
}
