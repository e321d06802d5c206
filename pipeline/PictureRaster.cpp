/*
 * Holds a decoded picture as RGBA rows and puts it on the page. PlacementOf sorts the placement
 * matrix into upright, quarter-turned or skewed by which of a, b, c and d are negligible against
 * their sum. The first two kinds are copied pixel for pixel by TurnOntoPage, with width and height
 * swapped for a quarter turn. The third is sampled back through the inverse matrix by
 * ResampleOntoPage, and OnWhite flattens the opacity for output that has none.
 */
#include "pipeline/PictureRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool Negligible(double value, double scale)
{
    // The tolerance is relative to the size of the matrix, so tiny rounding in b or c of a large
    // upright picture still counts as zero.
    return std::fabs(value) <= scale * 1e-6;
}

double Scale(const double ctm[6])
{
    return std::fabs(ctm[0]) + std::fabs(ctm[1]) + std::fabs(ctm[2]) + std::fabs(ctm[3]);
}

} // namespace

void TPictureRaster::Resize(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    // Every byte becomes 255, which is opaque white; the readers then write only what they change.
    m_rgba.assign(4 * size_t(width) * size_t(height), 255);
}

bool TPictureRaster::HasTransparency() const
{
    for (size_t i = 3; i < m_rgba.size(); i += 4)
        if (m_rgba[i] != 255)
            return true;
    return false;
}

std::vector<unsigned char> TPictureRaster::OnWhite() const
{
    std::vector<unsigned char> rgb(3 * size_t(m_width) * size_t(m_height));
    for (size_t i = 0, o = 0; i < m_rgba.size(); i += 4, o += 3) {
        const unsigned alpha = m_rgba[i + 3];
        for (size_t c = 0; c < 3; ++c)
            rgb[o + c] = static_cast<unsigned char>((m_rgba[i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    return rgb;
}

EPlacement PlacementOf(const double ctm[6])
{
    const double scale = Scale(ctm);
    // A matrix with all of a, b, c and d negligible, or any other mix, falls through to Skewed.
    if (Negligible(ctm[1], scale) && Negligible(ctm[2], scale) && !Negligible(ctm[0], scale) && !Negligible(ctm[3], scale))
        return EPlacement::Upright;
    if (Negligible(ctm[0], scale) && Negligible(ctm[3], scale) && !Negligible(ctm[1], scale) && !Negligible(ctm[2], scale))
        return EPlacement::QuarterTurn;
    return EPlacement::Skewed;
}

// The first row of a picture is its top: image space runs from (0, 1) at the first pixel to
// (1, 0) at the last. With y upwards, the columns advance along (a, b) and the rows along
// (-c, -d); on the page, y downwards, that is (a, -b) and (-c, d).
TPictureRaster TurnOntoPage(const TPictureRaster &source, const double ctm[6])
{
    const bool turned = PlacementOf(ctm) == EPlacement::QuarterTurn;
    TPictureRaster page;
    page.Resize(turned ? source.m_height : source.m_width, turned ? source.m_width : source.m_height);
    const int32_t w = source.m_width, h = source.m_height;
    for (int32_t y = 0; y < page.m_height; ++y)
        for (int32_t x = 0; x < page.m_width; ++x) {
            int32_t u, v;
            if (turned) {
                // On a quarter turn, page rows follow source columns. With -b positive the columns
                // run down the page, so page row y is column y; otherwise the order is reversed.
                u = -ctm[1] > 0 ? y : w - 1 - y;
                // Rows run across the page along -c, so a negative c puts source row x at page
                // column x.
                v = -ctm[2] > 0 ? x : h - 1 - x;
            } else {
                // Upright: a negative a mirrors the columns, and a negative d turns the rows
                // upside down, since the first row is the picture's top.
                u = ctm[0] > 0 ? x : w - 1 - x;
                v = ctm[3] > 0 ? y : h - 1 - y;
            }
            std::memcpy(page.At(x, y), source.At(u, v), 4);
        }
    return page;
}

TPictureRaster ResampleOntoPage(const TPictureRaster &source, const double ctm[6], double pageHeight,
                                const double box[4], int32_t width, int32_t height)
{
    TPictureRaster page;
    page.Resize(width, height);
    // Resize left the pixels opaque white; zeroing them makes the area outside the picture clear.
    std::fill(page.m_rgba.begin(), page.m_rgba.end(), 0);
    const double det = ctm[0] * ctm[3] - ctm[1] * ctm[2];
    // A singular matrix or an empty raster has no inverse to sample, so the page stays fully
    // transparent.
    if (det == 0 || source.m_width <= 0 || source.m_height <= 0)
        return page;
    const double stepX = (box[2] - box[0]) / width, stepY = (box[3] - box[1]) / height;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The pixel's centre in the matrix's space, then in image space.
            const double px = box[0] + (x + 0.5) * stepX - ctm[4];
            const double py = pageHeight - (box[1] + (y + 0.5) * stepY) - ctm[5];
            // Solves px = a s + c t and py = b s + d t for the image coordinates s and t.
            const double s = (ctm[3] * px - ctm[2] * py) / det;
            const double t = (-ctm[1] * px + ctm[0] * py) / det;
            // t = 1 is the image's top edge, so the range for t is open at 0 and closed at 1,
            // while s is closed at 0.
            if (s < 0 || s >= 1 || t <= 0 || t > 1)
                continue;
            const int32_t u = std::min(source.m_width - 1, static_cast<int32_t>(s * source.m_width));
            // Row 0 lies at t = 1: t = 1 gives v = 0, and t near 0 gives the last row, clamped to
            // h - 1.
            const int32_t v = std::min(source.m_height - 1, static_cast<int32_t>((1 - t) * source.m_height));
            std::memcpy(page.At(x, y), source.At(u, v), 4);
        }
    return page;
}
