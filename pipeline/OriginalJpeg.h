#pragma once
// The JPEG bytes of a picture exactly as the PDF holds them, for the pictures every reader
// shows as the page does: baseline, gray or colour, read without colour overrides.

#include <cstddef>
#include <cstdint>
#include <string>

class GfxImageColorMap;
class Stream;

// Width, height and components of a baseline JPEG that needs nothing beyond the JPEG itself
// to be shown right (gray, or colour stored as YCbCr). False for anything else.
bool IsPlainBaselineJpeg(const std::string &bytes, int32_t &width, int32_t &height);

// The bytes under the DCT filter of `str` when they can be kept, else empty. The picture's
// colours must be gray or RGB with the plain decode range; inline pictures are never taken
// (their data is read with the page's content).
std::string OriginalJpeg(Stream *str, GfxImageColorMap *colorMap, bool inlineImg, size_t maxBytes);
