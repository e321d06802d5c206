#pragma once
// The whole engine over one intermediate XML file, as the conversion driver runs it, and a
// check that the RTF it wrote keeps its groups balanced. Shared by the regression test and the
// fuzz target.

#include <cstdint>
#include <string>

// Converts pages 1 to lastPage of xmlPath into rtfPath in the layout mode. False when the
// engine could not be made or initialised (no RTF to look at).
bool RunEngine(const std::string &xmlPath, const std::string &rtfPath, uint8_t mode, int32_t lastPage);

// True when every "{" has its "}", escaped braces and backslashes not counted.
bool RtfBracesBalanced(const std::string &rtf);
