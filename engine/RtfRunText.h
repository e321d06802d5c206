#pragma once
// The text of a run between the engine's RTF-safe spelling and the document model's UTF-8.
//
// The RTF spelling is the run text convention (RtfWord.h) made safe by EscapeRunText: "\\" a
// backslash, "\{" and "\}" braces, "\uc1\u<decimal>X" a code point from 256 up, single bytes
// from 0x80 up Latin-1 characters, "\tab " a tab, and the link markers of the capture. The two
// functions are each other's inverse, so that a run read into the model is written back as
// it was read.

#include "engine/DocumentModel.h"

#include <string>
#include <vector>

// The RTF-spelled text as UTF-8, the link markers taken out into `marks`.
std::string DocTextFromRtf(const std::string &rtf, std::vector<TDocLinkMark> &marks);
// The same with the link markers left in the text as they stand (plain text without links).
std::string DocTextFromRtf(const std::string &rtf);
// The model's text spelled for RTF again, the link markers put back where `marks` say.
std::string RtfFromDocText(const std::string &text, const std::vector<TDocLinkMark> &marks);
