#pragma once
// The Ghostscript parameter file: the document information as a DOCINFO pdfmark, and the
// compression and image choices as distiller parameters. Ghostscript must read it before
// the PostScript inputs, or the distiller parameters come too late to touch any page.

#include "office2pdf/PdfOptions.h"

#include <string>

// A PostScript string holding `text` exactly: "(...)" with '\', '(' and ')' escaped and control
// bytes as octal escapes for ASCII text; for text with bytes above 127 (taken as UTF-8), a hex
// string of UTF-16BE with its byte-order mark, as PDF text strings expect.
std::string PostScriptString(const std::string &text);
// "<</QFactor q /HSamples s /VSamples s /Blend 1 /ColorTransform 1 >>" for the JPEG quality.
std::string QualityDictionary(int jpegQuality);
// The DOCINFO pdfmark of the title, author, subject and keywords given; empty when none is.
std::string DocumentInformation(const TPdfOptions &options);
// The whole file, without a trailing line feed.
std::string ParameterFileText(const TPdfOptions &options);
