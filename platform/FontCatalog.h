#pragma once
// Which font faces the system has, asked of fontconfig. The RTF names the face it was asked
// for, so a word processor that has that face uses it; here it only matters whether the
// face, or a face made to the same metrics, is present.

#include <string>

// True when an installed font's family equals `name` ignoring case, or when fontconfig's
// metric-compatible aliases lead from `name` to an installed family (Arial to Liberation
// Sans, Times New Roman to Liberation Serif, Calibri to Carlito and so on). Empty names,
// names of 32 characters or more, and names with a leading or trailing blank are never
// installed: face names on the systems the documents come from have none of these.
bool IsFontInstalled(const std::string &name);
// Reads the font configuration now instead of at the first look-up, so that copies of this
// process made later (see ForkServers.h) start with it. False when it cannot be read.
bool LoadFontConfiguration();
