#pragma once
// The Ghostscript run of the PDF step as an argument vector. The parameter file comes before
// the inputs so that its distiller parameters apply to every page, and the security options
// travel in an argument file ("@file") because a command line is visible to every user.
// Ghostscript 10.0's newer PDF interpreter turns the "tt" and "ti" ligatures of office fonts
// into wrong characters, so the older one reads the office's PDF. With "Keep JPEG" a JPEG
// picture passes through as it is; with any other choice it is decoded and compressed again
// like every other picture.

#include "office2pdf/PdfOptions.h"

#include <string>
#include <vector>

struct TGhostscriptJob
{
    std::string m_program;             // the Ghostscript program
    std::string m_outputPath;          // absolute
    std::string m_parameterFile;       // absolute
    std::string m_argumentFile;        // absolute; used only when there are security options
    std::string m_informationFile;     // absolute; used only when the user gave information
    std::vector<std::string> m_inputs; // absolute, in order
};

// The program, "-dSAFER -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -dNEWPDF=false
// -dPassThroughJPEGImages=true|false -dCompatibilityLevel=L", the
// argument file (with RC4 encryption), "-sOutputFile=" and the path, "-f", the parameter file,
// the inputs, then the information file: read after the inputs, the user's information wins
// over the document's own.
std::vector<std::string> GhostscriptArguments(const TGhostscriptJob &job, const TPdfOptions &options);
// A path as Ghostscript's output file name takes it: '%' doubled, so that no page-number
// template is seen in it.
std::string OutputFileArgument(const std::string &path);
// The argument file: one argument a line, each in double quotes, '"' written as \". False (with
// the reason) for an argument Ghostscript cannot read back from such a file: one holding a line
// break or a NUL, a backslash before a double quote, or a final backslash.
bool ArgumentFileText(const std::vector<std::string> &arguments, std::string &text, std::string &error);
