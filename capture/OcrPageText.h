// Recognised lines entering the captured page as text runs, like the text a PDF draws.
#pragma once

#include "capture/OcrRecogniser.h"

class HtmlPageText;

// Adds one run per recognised line, words separated by blanks, the picture's pixels scaled
// into the page's device pixels; dpi is the device's resolution (for the font sizes in points).
void AddRecognisedText(HtmlPageText &page, const TOcrPage &ocr, double dpi);

// Appends the code points of UTF-8 text; broken sequences become U+FFFD.
void AppendUtf8CodePoints(const std::string &text, std::vector<unsigned int> &out);
