#pragma once
// The six user settings of the PDF-to-Word conversion, kept under one key of the settings
// store. Each changes what the program does: the format chosen at start, the list of converted
// files at the end, the log of each run, the layout, the ruled tables and the pictures.

#include "capture/OcrSettings.h"

#include <string>
#include <vector>

class CSettingsStore;

struct CConvertSettings
{
    std::string m_docFormat = "doc";
    std::string m_autoOpen = "Yes";
    // Every run appends its files and their results to a log in this folder.
    std::string m_logFolder;
    std::string m_layout = "FLOWING";
    // "Yes" writes no pictures.
    std::string m_imageFilter = "No";
    // "No" leaves ruled tables as text and drawings.
    std::string m_tables = "Yes";
    // Recognition of scanned pages, and its languages.
    std::string m_ocr = "Automatic";
    std::string m_ocrLanguages = "Automatic";

    // What the dialog shows when the store holds no key: the values above with the log folder
    // set to the program's folder.
    static CConvertSettings Absent(const std::string &programFolder);
    // What the "Default" button puts into the dialog: the first item of each list.
    static CConvertSettings Defaults(const std::string &programFolder);

    // False when the key is absent; the fields are then left as they are.
    bool Load(const CSettingsStore &store);
    // False when any value could not be written.
    bool Save(CSettingsStore &store) const;
    bool AutoOpen() const;
};

extern const char *const g_settingsKey;
// Name of the value that the tab's format radios also write.
extern const char *const g_docFormatValue;

// The items of each drop-down list of the settings dialog.
const std::vector<std::string> &DocFormatChoices();
const std::vector<std::string> &YesNoChoices();
const std::vector<std::string> &LayoutChoices();
// The engine's layout mode for a stored Layout setting; flowing for an unknown one.
int LayoutModeOf(const std::string &stored);
const std::vector<std::string> &OcrChoices();
const std::vector<std::string> &OcrLanguageChoices();
// The recognition a stored Ocr setting asks for; automatic for an unknown one.
EOcrMode OcrModeOf(const std::string &stored);
// The languages of a stored setting; empty (the locale's) for the first choice or an unknown one.
std::string OcrLanguagesOf(const std::string &stored);
// Whether a stored Tables setting rebuilds ruled tables: all but a "No".
bool RebuildsTables(const std::string &stored);
// Whether a stored Discard Images setting leaves the pictures out: only a "Yes" does.
bool DiscardsImages(const std::string &stored);

// Index of the first item that begins with the stored text, ignoring ASCII case; -1 when
// none does.
int MatchChoice(const std::vector<std::string> &items, const std::string &stored);
