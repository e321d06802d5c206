#pragma once
// The prologue of the picture jobs ("starttext.ps"): Poppler's own PostScript prologue and
// document setup, with the line "%%PageSizeTag" where a job's page-size call belongs.

#include <string>

// The prologue text; empty when Poppler could not write it.
std::string MakePsPrologue();
// Writes the prologue to `path`, replacing what was there.
bool WritePsPrologue(const std::string &path);
