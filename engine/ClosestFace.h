#pragma once
// The installed face written for a PDF font that the name table does not know: what the
// font's name tells (its family words, kind, weight, slant and width) asked of fontconfig.

#include "platform/FontCatalog.h"

#include <string>

// The request a PDF font name makes: its family words without the style words (first), the
// generic family and the common face of its kind; the weight, slant and width its style words
// give; fixed pitch for a monospaced kind. A subset prefix ("ABCDEF+") is ignored.
TFaceRequest FaceRequestFor(const std::string &postScriptName);

// The family of the installed face closest to the PDF font, asked once per name for the whole
// process; the common face of its kind when fontconfig finds none.
std::string ClosestFaceFor(const std::string &postScriptName);
