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

// The kinds of face a PDF font name can suggest.
enum class EFaceKind
{
    Serif,
    Sans,
    Mono,
};

// The kind a PDF font name suggests: monospaced for typewriter and code faces, sans-serif for
// grotesque and humanist names, serif for the rest.
EFaceKind FaceKindOf(const std::string &postScriptName);

// The name table lookup of a fontspec family: a non-empty value becomes the family of its
// pair; an empty one stays empty.
void LookUpFontName(std::string &value);
