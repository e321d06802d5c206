#pragma once
// Helpers of the office tests: reading a PDF back with pdfinfo and pdftotext.

#include <string>
#include <vector>

// pdfinfo's report of `pdf` (with the user password when not empty); empty on failure.
std::string PdfInfo(const std::string &pdf, const std::string &userPassword = "");
// The value of one pdfinfo line ("Title", "Encrypted", ...), blanks after the colon dropped.
std::string InfoField(const std::string &info, const std::string &name);
// The text of the PDF in reading order.
std::string PdfTextOf(const std::string &pdf, const std::string &userPassword = "");
// Ghostscript's ink coverage (the K value) of each page, in page order.
std::vector<double> PageInk(const std::string &pdf);
bool FileExists(const std::string &path);
long FileSize(const std::string &path);
// What a tool printed on its standard output and error output (also when it failed).
std::string ToolOutput(const std::vector<std::string> &argv);
// The titles of every bookmark of `pdf` (qpdf's report), sorted.
std::vector<std::string> BookmarkTitles(const std::string &pdf, const std::string &password = "");
// The share of the characters of `expected` (blanks aside, each counted as often as it occurs)
// found in `actual`: 1 when every one is there.
double CharacterRecall(const std::string &expected, const std::string &actual);
