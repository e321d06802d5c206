#pragma once
// Which font faces the system has, asked of fontconfig. The RTF names the face it was asked
// for, so a word processor that has that face uses it; here it only matters whether the
// face, or a face made to the same metrics, is present.

#include <string>
#include <vector>

// True when an installed font's family equals `name` ignoring case, or when fontconfig's
// metric-compatible aliases lead from `name` to an installed family (Arial to Liberation
// Sans, Times New Roman to Liberation Serif, Calibri to Carlito and so on). Empty names,
// names of 32 characters or more, and names with a leading or trailing blank are never
// installed: face names on the systems the documents come from have none of these.
bool IsFontInstalled(const std::string &name);

// What is known of a face that is not installed, for finding the installed face closest to it.
struct TFaceRequest
{
    // Family names to try, the most telling first (the face's own family, then a generic
    // name such as "sans-serif", then a common face of that kind).
    std::vector<std::string> m_families;
    // OpenType weight class: 400 regular, 700 bold.
    int m_weight = 400;
    bool m_italic = false;
    // Percent of the normal width: 75 condensed, 125 expanded.
    int m_width = 100;
    // Every glyph advances by the same width.
    bool m_fixedPitch = false;
};

// The family of the installed face that fontconfig matches best to the request: the first
// named family that is installed, or failing all of them, the face nearest in pitch, slant,
// weight and width. Empty when fontconfig knows no face at all.
std::string ClosestInstalledFamily(const TFaceRequest &request);

// Reads the font configuration now instead of at the first look-up, so that copies of this
// process made later (see ForkServers.h) start with it. False when it cannot be read.
bool LoadFontConfiguration();
