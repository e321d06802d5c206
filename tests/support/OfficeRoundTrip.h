#pragma once
// Reading our output back the way a user's word processor would: LibreOffice converts a
// document (headless, with a private profile), pdftotext reads the PDF it wrote.

#include <string>

// Converts `input` into `format` ("pdf", "txt:Text", ...) inside `outDir`; returns the path
// of the result, or empty when LibreOffice failed or is missing.
std::string ConvertWithLibreOffice(const std::string &input, const std::string &format, const std::string &outDir);

// The text of a PDF as pdftotext reads it, or empty.
std::string PdfText(const std::string &pdf);

// Words (runs of letters and digits) of a text, in order.
std::string NormalizedWords(const std::string &text);
