// Which recognition languages are installed, and what to ask for when none is named.
#pragma once

#include <string>
#include <vector>

// The folder of the language data: $TESSDATA_PREFIX when set, else Debian's.
std::string OcrDataFolder();
// The languages the locale suggests ("deu+eng" for a German locale), English always among them.
std::string DefaultOcrLanguages(const std::string &locale);
// The default for this process's locale (LC_ALL, LC_MESSAGES, LANG), English alone when the
// locale's language is not installed.
std::string DefaultOcrLanguages();
// Empty when every language of "deu+eng" is installed, else the message naming the package
// to install. A malformed list is an error too.
std::string MissingOcrLanguages(const std::string &languages);
// Whether the languages are all installed.
bool OcrLanguagesInstalled(const std::string &languages);
