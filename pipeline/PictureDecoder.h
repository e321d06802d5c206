#pragma once
// Turns one picture that Poppler decodes while drawing a page into the bytes of its picture
// shape: the original JPEG where it can be kept, else a PNG of the picture turned and flipped
// the way the page shows it, with its mask composed on white. At most what the page shows is
// decoded, and never more than a fixed number of pixels.

#include <cstdint>
#include <string>

class CRtfImage;
class GfxImageColorMap;
class Stream;

// One picture as the page draws it. A stencil (no colour map) paints m_fill where its samples
// are clear (set, when inverted); the other pictures may carry a colour key, a stencil mask or
// a soft mask.
struct TPictureSource
{
    Stream *m_stream = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    GfxImageColorMap *m_colorMap = nullptr;
    const int *m_maskColors = nullptr;
    bool m_inline = false;
    bool m_invert = false;
    unsigned char m_fill[3] = {0, 0, 0};
    Stream *m_maskStream = nullptr;
    int32_t m_maskWidth = 0;
    int32_t m_maskHeight = 0;
    bool m_maskInvert = false;
    // Set for a soft mask (its opacity values), null for a stencil mask.
    GfxImageColorMap *m_maskColorMap = nullptr;
};

// Most pixels a decoded picture may have (about 64 MB of pixels held at once).
constexpr int64_t kMaxPicturePixels = 16 * 1024 * 1024;

// Fills the picture's bytes, pixel size and box (`ctm` maps the unit square onto a page of
// `pageHeight` whose y runs upwards; the box is kept with y downwards). Empty on success,
// else why the picture could not be converted.
std::string DecodePicture(const TPictureSource &source, const double ctm[6], double pageHeight, CRtfImage &picture);
