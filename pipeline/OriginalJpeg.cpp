/*
 * Decides whether a PDF picture's DCT-encoded bytes can be passed on unchanged as a JPEG.
 * OriginalJpeg first checks the stream kind and the colour map, then reads the raw bytes beneath
 * the DCT filter, and IsPlainBaselineJpeg walks the JPEG markers to accept only 8-bit baseline
 * gray or YCbCr colour images.
 */
#include "pipeline/OriginalJpeg.h"

#include <GfxState.h>
#include <Stream.h>

namespace {

unsigned Byte(const std::string &bytes, size_t at)
{
    // Reads past the end give 0, so a truncated header yields a zero size or length that the
    // callers reject.
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
}

unsigned Word(const std::string &bytes, size_t at)
{
    return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}

bool PlainColours(GfxImageColorMap *colorMap)
{
    GfxColorSpace *space = colorMap->getColorSpace();
    const GfxColorSpaceMode mode = space->getMode();
    const int components = colorMap->getNumPixelComps();
    if (mode != csDeviceGray && mode != csDeviceRGB && mode != csICCBased)
        return false;
    if (components != 1 && components != 3)
        return false;
    for (int i = 0; i < components; ++i)
        if (colorMap->getDecodeLow(i) != 0 || colorMap->getDecodeHigh(i) != 1)
            return false;
    return colorMap->getBits() == 8;
}

// Markers without a length: the start and end of the image, restarts and the temporary one.
bool StandsAlone(unsigned marker)
{
    return marker == 0xD8 || marker == 0xD9 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

} // namespace

bool IsPlainBaselineJpeg(const std::string &bytes, int32_t &width, int32_t &height)
{
    if (Word(bytes, 0) != 0xFFD8)
        return false;
    size_t at = 2;
    int components = 0;
    bool adobeRgb = false;
    while (at + 4 <= bytes.size()) {
        if (Byte(bytes, at) != 0xFF)
            return false;
        const unsigned marker = Byte(bytes, at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (StandsAlone(marker)) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, so an APP0 segment of length 16
        // advances at by 18.
        const unsigned length = Word(bytes, at + 2);
        if (length < 2)
            return false;
        if (marker == 0xC0) {
            if (Byte(bytes, at + 4) != 8)
                return false;
            height = static_cast<int32_t>(Word(bytes, at + 5));
            width = static_cast<int32_t>(Word(bytes, at + 7));
            components = static_cast<int>(Byte(bytes, at + 9));
        } else if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return false; // progressive, lossless, arithmetic
        } else if (marker == 0xEE && bytes.compare(at + 4, 5, "Adobe") == 0) {
            // An Adobe segment whose transform byte is 0 marks colour stored as RGB rather than
            // YCbCr, which is refused for three components below.
            adobeRgb = length >= 12 && Byte(bytes, at + 15) == 0;
        } else if (marker == 0xDA) {
            break;
        }
        at += 2 + length;
    }
    if (width <= 0 || height <= 0)
        return false;
    return components == 1 || (components == 3 && !adobeRgb);
}

std::string OriginalJpeg(Stream *str, GfxImageColorMap *colorMap, bool inlineImg, size_t maxBytes)
{
    if (inlineImg || !str || str->getKind() != strDCT || !colorMap || !PlainColours(colorMap))
        return std::string();
    Stream *raw = str->getNextStream();
    if (!raw)
        return std::string();
    std::string bytes;
    raw->reset();
    unsigned char buffer[65536];
    int count;
    // Reading stops once more than maxBytes are held, so at most one buffer beyond the limit is
    // read before the picture is rejected.
    while (bytes.size() <= maxBytes && (count = raw->doGetChars(sizeof buffer, buffer)) > 0)
        bytes.append(reinterpret_cast<const char *>(buffer), static_cast<size_t>(count));
    raw->close();
    int32_t width = 0, height = 0;
    if (bytes.size() > maxBytes || !IsPlainBaselineJpeg(bytes, width, height))
        return std::string();
    return bytes;
}
