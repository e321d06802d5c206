#pragma once
// The office stand-in exports PDF; the PDF step takes PostScript, as from a PostScript
// printer. Poppler's PostScript output device writes every page of the PDF as PostScript.

#include <string>

// True when `ps` was written with all pages of `pdf`.
bool WritePostScript(const std::string &pdf, const std::string &ps);
