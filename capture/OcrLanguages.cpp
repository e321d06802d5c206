/*
 * Resolves the folder of the language data, picks a default language list from the locale, and
 * checks that each '+'-joined name is well formed and has a readable .traineddata file in that
 * folder. DefaultOcrLanguages() reads the locale variables, maps their first two letters through
 * the table, and keeps the result only when MissingOcrLanguages finds nothing missing.
 * OcrLanguagesInstalled is the yes-or-no form of that same check.
 */
#include "capture/OcrLanguages.h"

#include <cstdlib>
#include <unistd.h>

namespace {

const char *const kDebianDataFolder = "/usr/share/tesseract-ocr/5/tessdata";

// Two-letter language codes of locales to the names of the language data.
struct SLocaleLanguage
{
    const char *m_locale;
    const char *m_data;
};
const SLocaleLanguage kLocaleLanguages[] = {
    { "de", "deu" }, { "fr", "fra" }, { "es", "spa" }, { "it", "ita" }, { "nl", "nld" }, { "pt", "por" },
    { "pl", "pol" }, { "cs", "ces" }, { "da", "dan" }, { "sv", "swe" }, { "fi", "fin" }, { "nb", "nor" },
};

// Splits at every '+' and keeps empty pieces, so that IsLanguageName rejects malformed lists:
// "deu+" gives "deu" and "", and an empty list gives one empty name, because the loop runs while
// start is at most the size.
std::vector<std::string> SplitLanguages(const std::string &languages)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= languages.size()) {
        const size_t plus = languages.find('+', start);
        const size_t end = plus == std::string::npos ? languages.size() : plus;
        names.push_back(languages.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Names are letters, digits and '_' ("chi_sim"): nothing that could leave the data folder.
bool IsLanguageName(const std::string &name)
{
    // Empty names and names over 32 characters are refused before any file is looked for.
    if (name.empty() || name.size() > 32)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Debian packages a language's data as tesseract-ocr-<name>, '_' written as '-', lower case.
std::string PackageOf(const std::string &name)
{
    std::string package = "tesseract-ocr-";
    for (char c : name)
        package += c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return package;
}

} // namespace

std::string OcrDataFolder()
{
    const char *prefix = std::getenv("TESSDATA_PREFIX");
    // An empty TESSDATA_PREFIX counts as unset.
    return prefix && *prefix ? prefix : kDebianDataFolder;
}

std::string DefaultOcrLanguages(const std::string &locale)
{
    // A locale shorter than two characters is kept whole ("C"), matches no entry and gives "eng";
    // "de_DE.UTF-8" gives "de", then "deu+eng".
    const std::string code = locale.substr(0, 2);
    for (const SLocaleLanguage &entry : kLocaleLanguages)
        if (code == entry.m_locale)
            return std::string(entry.m_data) + "+eng";
    return "eng";
}

std::string DefaultOcrLanguages()
{
    // The first variable that is set and non-empty decides alone: when its language is not
    // installed, the later variables are not tried.
    for (const char *variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char *value = std::getenv(variable);
        if (value && *value) {
            const std::string languages = DefaultOcrLanguages(value);
            return OcrLanguagesInstalled(languages) ? languages : "eng";
        }
    }
    return "eng";
}

std::string MissingOcrLanguages(const std::string &languages)
{
    const std::string folder = OcrDataFolder();
    for (const std::string &name : SplitLanguages(languages)) {
        // One malformed name rejects the whole list, and the message quotes the full list.
        if (!IsLanguageName(name))
            return "'" + languages + "' is not a list of recognition languages (names joined by '+', like deu+eng)";
        // The check stops at the first name whose file this process cannot read, so the message
        // names only that language.
        if (access((folder + "/" + name + ".traineddata").c_str(), R_OK) != 0)
            return "the recognition language '" + name + "' is not installed (install the package " + PackageOf(name) + ")";
    }
    return std::string();
}

bool OcrLanguagesInstalled(const std::string &languages)
{
    return MissingOcrLanguages(languages).empty();
}
