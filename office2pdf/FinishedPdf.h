#pragma once
// The last look at a PDF before it takes its final name, the AES encryption and the mending of
// passed-through JPEG pictures, all through libqpdf: a PDF that does not open or has no pages is
// never published, and AES is written by a well-kept library rather than by our own
// cryptography. libqpdf's exceptions stop here.

#include "office2pdf/PdfOptions.h"

#include <string>

// The number of pages of `pdf`, opened with `password` (empty for none); -1 (with the reason)
// when it does not open or is damaged. libqpdf's repairs are not accepted: a PDF that needs one
// counts as damaged.
int PdfPageCount(const std::string &pdf, const std::string &password, std::string &error);
// Writes Ghostscript's `pdf` as `target`. Every simple font without a Unicode map gets one from
// the glyph names of its encoding. With "Keep JPEG", each JPEG picture loses the second
// end-of-image marker that Ghostscript adds when it passes one through, so that the picture
// is again the very bytes of the document's JPEG. With an AES level, the PDF is encrypted at
// it (128 or 256 bit) with its passwords and permissions, the version rising to what the level
// needs: 1.6 for AES-128, 1.7 with extension level 3 for AES-256. `pdf` is not encrypted (a
// PDF that Ghostscript encrypted with RC4 stays as it is). False with the reason on failure.
bool RewritePdf(const std::string &pdf, const std::string &target, const TPdfOptions &options, std::string &error);
