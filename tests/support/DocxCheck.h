#pragma once
// The checks every .docx a test writes goes through: the zip tests sound (`unzip -t`), it has
// the parts a Word package must have, and each of its XML parts is well-formed (`xmllint`).

#include <string>
#include <vector>

// Empty when the package passes, else what failed.
std::string CheckDocxPackage(const std::string &docx);

// The names of the package's entries, in zip order; empty when it cannot be listed.
std::vector<std::string> DocxEntries(const std::string &docx);
// One entry's bytes, or empty.
std::string DocxEntry(const std::string &docx, const std::string &name);
