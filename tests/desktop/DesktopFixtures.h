#pragma once
// Small input files for the desktop tests and the screenshots.

#include <QString>

// A PDF of `pages` pages, each with one line of text naming its page; returns the path.
QString WriteTextPdf(const QString &path, int pages, const QString &line = "Page %1 of the report");
// A page with a line of text and a small picture; returns the path.
QString WritePicturePdf(const QString &path);
// A page with a line of text over a grid of 4 rows and 3 columns drawn with rules, a word in
// each cell; returns the path.
QString WriteTablePdf(const QString &path);
// A short letter (RTF text) that the office opens as a Word document; returns the path.
QString WriteLetter(const QString &path, const QString &text = "Dear reader, the office tab works.");
