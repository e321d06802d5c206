#pragma once
// The names under which fonts appear in PDF files (PostScript names, often with a style
// suffix or a subset prefix) and the family names under which Windows installs the faces.

#include <cstdint>
#include <string>

struct CFontNamePair
{
    const char *m_postScript;
    const char *m_family;
};

// Pair 0 is ("", "Times New Roman"), so every name that no other pair matches gives the
// default face. Later pairs are tried first.
extern const CFontNamePair FontNameTable[];
extern const int32_t FontNameTableSize;

// The index of the pair that decides `value`: the last pair whose PostScript name occurs in
// `value` (case-sensitive). -1 for an empty value.
int32_t FindFontNameRow(const std::string &value);

// The face for a PDF font that no pair names: Courier New for monospaced names, Arial for
// sans-serif ones, Times New Roman for the rest. Installed systems resolve these to their
// metric-compatible faces through fontconfig.
std::string GenericFaceFor(const std::string &postScriptName);

// The name table lookup of a fontspec family: a non-empty value becomes the family of its
// pair; an empty one stays empty.
void LookUpFontName(std::string &value);
