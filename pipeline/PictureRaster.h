#pragma once
// The pixels of one decoded picture and the ways it is turned onto the page: rows top to
// bottom, four bytes a pixel (red, green, blue, opacity).

#include <cstddef>
#include <cstdint>
#include <vector>

struct TPictureRaster
{
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<unsigned char> m_rgba;

    void Resize(int32_t width, int32_t height);
    unsigned char *At(int32_t x, int32_t y) { return &m_rgba[4 * (size_t(y) * size_t(m_width) + size_t(x))]; }
    const unsigned char *At(int32_t x, int32_t y) const
    {
        return &m_rgba[4 * (size_t(y) * size_t(m_width) + size_t(x))];
    }
    bool HasTransparency() const;
    // Red, green, blue composed on white, three bytes a pixel.
    std::vector<unsigned char> OnWhite() const;
};

// How the picture's rows and columns run on the page (y downwards), from its placement
// matrix [a b c d e f] in a space whose y runs upwards.
enum class EPlacement
{
    Upright,     // columns across, rows down; either may be reversed (a flip)
    QuarterTurn, // columns down or up the page, rows across
    Skewed,      // any other matrix
};

EPlacement PlacementOf(const double ctm[6]);
// The raster as the page shows it for an upright or quarter-turned matrix: flipped and
// turned, pixel for pixel.
TPictureRaster TurnOntoPage(const TPictureRaster &source, const double ctm[6]);
// The raster resampled into the box around its placement (`box` left, top, right, bottom in
// the page's y-down space of height `pageHeight`), `width` x `height` pixels; pixels outside
// the picture are transparent.
TPictureRaster ResampleOntoPage(const TPictureRaster &source, const double ctm[6], double pageHeight,
                                const double box[4], int32_t width, int32_t height);
