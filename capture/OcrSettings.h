// What the conversion asks of text recognition on pages that carry no usable text.
#pragma once

#include <string>

enum EOcrMode
{
    eOcrAuto,   // pages without usable text, when the language data is installed
    eOcrAlways, // every page, its own text replaced by the recognised one
    eOcrNever,
};

struct TOcrSettings
{
    EOcrMode m_mode = eOcrAuto;
    // Tesseract's language names joined by '+' ("deu+eng"); empty: from the locale.
    std::string m_languages;
    // Keep the scan as the page's picture under the recognised text.
    bool m_keepImage = false;
};

// The words "auto", "always", "never"; false for anything else.
bool ParseOcrMode(const std::string &text, EOcrMode &mode);
const char *OcrModeName(EOcrMode mode);
