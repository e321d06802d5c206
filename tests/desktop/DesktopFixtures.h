#pragma once
// Small input files for the desktop tests and the screenshots.

#include <QString>

// A PDF of `pages` pages, each with one line of text naming its page; returns the path.
QString WriteTextPdf(const QString &path, int pages, const QString &line = "Page %1 of the report");
// A short letter (RTF text) that the office opens as a Word document; returns the path.
QString WriteLetter(const QString &path, const QString &text = "Dear reader, the office tab works.");
