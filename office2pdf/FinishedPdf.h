#pragma once
// The last look at a PDF before it takes its final name, and the AES encryption, both through
// libqpdf: a PDF that does not open or has no pages is never published, and AES is written by
// a well-kept library rather than by our own cryptography. libqpdf's exceptions stop here.

#include "office2pdf/PdfOptions.h"

#include <string>

// The number of pages of `pdf`, opened with `password` (empty for none); -1 (with the reason)
// when it does not open or is damaged. libqpdf's repairs are not accepted: a PDF that needs one
// counts as damaged.
int PdfPageCount(const std::string &pdf, const std::string &password, std::string &error);
// Writes `pdf` as `target` encrypted at the AES level of `options` (128 or 256 bit) with its
// passwords and permissions. The version rises to what the level needs: 1.6 for AES-128, 1.7
// with extension level 3 for AES-256. False with the reason on failure.
bool WriteAesEncrypted(const std::string &pdf, const std::string &target, const TPdfOptions &options,
                       std::string &error);
