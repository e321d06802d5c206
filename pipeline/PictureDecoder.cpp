/*
 * Converts one picture into the bytes of its picture record. DecodePicture first works out the box
 * the placement matrix covers on the page. It then keeps the picture's original JPEG when the
 * picture is upright, unflipped and unmasked, and otherwise reads its samples into a
 * TPictureRaster of RGBA at every n-th row and column, with n chosen by SamplingStep from the size
 * of the box. A stencil mask or soft mask is read at its own step and multiplied into the opacity,
 * and OntoPage then turns or resamples the raster the way the page shows it before it is encoded
 * as PNG. Every outcome is a string: empty on success, else the reason.
 */
#include "pipeline/PictureDecoder.h"

#include "engine/RtfImage.h"
#include "engine/RtfPng.h"
#include "pipeline/OriginalJpeg.h"
#include "pipeline/PictureRaster.h"

#include <GfxState.h>
#include <Stream.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Pictures are kept at up to 300 dots an inch of the page; the page's units are 108 an inch.
constexpr double kKeptPixelsPerUnit = 300.0 / 108.0;
// Size limit handed to OriginalJpeg for the original data, 64 MiB.
constexpr size_t kMaxJpegBytes = 64u * 1024 * 1024;

// Every n-th row and column is read: n grows until the picture is no larger than the page
// shows it at the kept resolution and within the pixel limit.
int32_t SamplingStep(int32_t width, int32_t height, double shownExtent)
{
    // The pixel count the page needs along the longer side: a box 216 units across gives 216 × 300
    // / 108 = 600. It never falls below 64, so tiny placements keep some detail.
    const double wanted = std::max(64.0, shownExtent * kKeptPixelsPerUnit);
    // Truncating division: a 3000 × 2000 picture with wanted 600 gets step 3000 / 600 = 5 and is
    // read as 600 × 400. A picture smaller than wanted keeps step 1.
    int32_t step = std::max<int32_t>(1, static_cast<int32_t>(std::max(width, height) / wanted));
    // width / step + 1 is never less than the sampled size, so this check is never looser than the
    // raster Sampled builds. At step 5 above, 601 × 401 pixels is far under the limit.
    while (int64_t(width / step + 1) * int64_t(height / step + 1) > kMaxPicturePixels)
        ++step;
    return step;
}

int32_t Sampled(int32_t size, int32_t step)
{
    // Rounds up so the last partial group still gets a sample: 10 pixels at step 3 give 4 (columns
    // 0, 3, 6 and 9).
    return (size + step - 1) / step;
}

bool KeyedOut(const unsigned char *pixel, const int *maskColors, int components)
{
    // maskColors holds a min and a max for each component. The pixel is keyed out only when every
    // component lies within its range, ends included.
    for (int i = 0; i < components; ++i)
        if (pixel[i] < maskColors[2 * i] || pixel[i] > maskColors[2 * i + 1])
            return false;
    return true;
}

// The picture's own samples, every `step`-th row and column: colours, or for a stencil the
// fill colour where it paints and nothing elsewhere. False when the data cannot be read.
bool ReadColours(const TPictureSource &source, int32_t step, TPictureRaster &raster)
{
    // A stencil has no colour map and is read as one 1-bit component a pixel.
    const int components = source.m_colorMap ? source.m_colorMap->getNumPixelComps() : 1;
    const int bits = source.m_colorMap ? source.m_colorMap->getBits() : 1;
    // Resize makes every pixel opaque, so colour pictures only have to clear the opacity where the
    // key applies.
    raster.Resize(Sampled(source.m_width, step), Sampled(source.m_height, step));
    ImageStream image(source.m_stream, source.m_width, components, bits);
    image.reset();
    bool read = true;
    // Every row is pulled from the stream, which is read in order; rows between samples are read
    // and dropped.
    for (int32_t y = 0; y < source.m_height; ++y) {
        unsigned char *line = image.getLine();
        // A short stream stops the reading. Rows already filled stay, but the false result makes
        // DecodePicture give up the picture.
        if (!line) {
            read = false;
            break;
        }
        if (y % step)
            continue;
        for (int32_t x = 0; x < raster.m_width; ++x) {
            // x runs to Sampled(width, step), so x * step is at most width - 1 and stays within
            // the line.
            const unsigned char *sample = line + size_t(x) * size_t(step) * size_t(components);
            unsigned char *out = raster.At(x, y / step);
            if (!source.m_colorMap) {
                // With m_invert false, a zero sample paints and a set one is clear; inverting
                // swaps that. Clear pixels still carry the fill colour, at opacity 0.
                const bool paints = (*sample != 0) == source.m_invert;
                std::copy(source.m_fill, source.m_fill + 3, out);
                out[3] = paints ? 255 : 0;
                continue;
            }
            GfxRGB rgb;
            source.m_colorMap->getRGB(sample, &rgb);
            out[0] = colToByte(rgb.r), out[1] = colToByte(rgb.g), out[2] = colToByte(rgb.b);
            // Keying compares the raw samples, before any colour conversion.
            if (source.m_maskColors && KeyedOut(sample, source.m_maskColors, components))
                out[3] = 0;
        }
    }
    image.close();
    return read;
}

// The opacity of a mask, every `step`-th row and column of its own size.
bool ReadMask(const TPictureSource &source, int32_t step, TPictureRaster &mask)
{
    // A soft mask gives graded opacity through its grey value. Without one, the mask is a stencil
    // of one 1-bit component.
    GfxImageColorMap *soft = source.m_maskColorMap;
    const int components = soft ? soft->getNumPixelComps() : 1;
    mask.Resize(Sampled(source.m_maskWidth, step), Sampled(source.m_maskHeight, step));
    ImageStream image(source.m_maskStream, source.m_maskWidth, components, soft ? soft->getBits() : 1);
    image.reset();
    bool read = true;
    for (int32_t y = 0; y < source.m_maskHeight; ++y) {
        unsigned char *line = image.getLine();
        if (!line) {
            read = false;
            break;
        }
        if (y % step)
            continue;
        for (int32_t x = 0; x < mask.m_width; ++x) {
            const unsigned char *sample = line + size_t(x) * size_t(step) * size_t(components);
            unsigned char opacity;
            if (soft) {
                GfxGray gray;
                soft->getGray(sample, &gray);
                opacity = colToByte(gray);
            } else {
                // A stencil mask is opaque where the sample is zero, or where it is set when
                // m_maskInvert is set.
                opacity = (*sample != 0) == source.m_maskInvert ? 255 : 0;
            }
            // Only the opacity byte is written; ApplyMask reads nothing else.
            mask.At(x, y / step)[3] = opacity;
        }
    }
    image.close();
    return read;
}

// Lays the mask over the colours; the mask may have a size of its own.
void ApplyMask(const TPictureSource &source, int32_t step, int32_t maskStep, const TPictureRaster &mask,
               TPictureRaster &raster)
{
    for (int32_t y = 0; y < raster.m_height; ++y) {
        // Maps the raster row back to its source row (y * step), scales that to the mask's height,
        // then divides by the mask's step. A 1000-row picture at step 2 with a 500-row mask at
        // step 1 takes mask row 10 for raster row 10.
        const int64_t my = (int64_t(y) * step * source.m_maskHeight / source.m_height) / maskStep;
        for (int32_t x = 0; x < raster.m_width; ++x) {
            const int64_t mx = (int64_t(x) * step * source.m_maskWidth / source.m_width) / maskStep;
            // Clamping stops rounding at the far edge from indexing past the last mask row or
            // column.
            const unsigned char opacity =
                mask.At(static_cast<int32_t>(std::min<int64_t>(mx, mask.m_width - 1)),
                        static_cast<int32_t>(std::min<int64_t>(my, mask.m_height - 1)))[3];
            unsigned char *out = raster.At(x, y);
            // Multiplies the two opacities, so a pixel cleared by the key or the stencil stays
            // clear; 255 × 255 fits in an int before the division.
            out[3] = static_cast<unsigned char>(out[3] * opacity / 255);
        }
    }
}

// Page-space bounds of a placed picture.
struct TBox
{
    double m_edges[4] = {0, 0, 0, 0}; // left, top, right, bottom; y downwards
    double Width() const { return m_edges[2] - m_edges[0]; }
    double Height() const { return m_edges[3] - m_edges[1]; }
};

TBox BoxOf(const double ctm[6], double pageHeight)
{
    // The unit square's four corners through the matrix: (e, f), (e + a, f + b), (e + c, f + d)
    // and (e + a + c, f + b + d).
    const double xs[4] = {ctm[4], ctm[4] + ctm[0], ctm[4] + ctm[2], ctm[4] + ctm[0] + ctm[2]};
    const double ys[4] = {ctm[5], ctm[5] + ctm[1], ctm[5] + ctm[3], ctm[5] + ctm[1] + ctm[3]};
    TBox box;
    box.m_edges[0] = *std::min_element(xs, xs + 4);
    box.m_edges[2] = *std::max_element(xs, xs + 4);
    // The page's y runs upwards, so the highest corner gives the top edge: on a 792-high page, a
    // picture from y 100 to y 300 gets top 492 and bottom 692.
    box.m_edges[1] = pageHeight - *std::max_element(ys, ys + 4);
    box.m_edges[3] = pageHeight - *std::min_element(ys, ys + 4);
    return box;
}

bool KeepsJpeg(const TPictureSource &source, const double ctm[6])
{
    // The JPEG is kept only when its pixels land on the page as stored: there is no key or mask to
    // apply, no turn, and a and d are positive, so TurnOntoPage would neither mirror nor flip it.
    return !source.m_maskColors && !source.m_maskStream && PlacementOf(ctm) == EPlacement::Upright && ctm[0] > 0 &&
           ctm[3] > 0;
}

std::string StoreJpeg(const TPictureSource &source, std::string bytes, CRtfImage &picture)
{
    int32_t width = 0, height = 0;
    // The kept JPEG must be plain baseline and exactly the picture's size. Otherwise the reason is
    // returned, and DecodePicture does not go on to read the samples.
    if (!IsPlainBaselineJpeg(bytes, width, height) || width != source.m_width || height != source.m_height)
        return "the picture's JPEG data does not match the picture";
    picture.m_blip = std::move(bytes);
    picture.m_blipIsJpeg = true;
    picture.m_pixelWidth = width;
    picture.m_pixelHeight = height;
    return std::string();
}

TPictureRaster OntoPage(const TPictureRaster &raster, const double ctm[6], double pageHeight, const TBox &box)
{
    if (PlacementOf(ctm) != EPlacement::Skewed)
        return TurnOntoPage(raster, ctm);
    // A skewed picture fills its box at the density of its own pixels.
    const double det = std::fabs(ctm[0] * ctm[3] - ctm[1] * ctm[2]);
    // Pixels per page unit at the raster's own density. det is the area of the placed
    // parallelogram, so a 200 × 200 raster placed with det 10000 gets density 2.
    double density = det > 0 ? std::sqrt(double(raster.m_width) * raster.m_height / det) : 1;
    // Pixels the box would need at that density. Above the limit, the density is scaled so that
    // the area comes to kMaxPicturePixels.
    const double area = box.Width() * box.Height() * density * density;
    if (area > kMaxPicturePixels)
        density *= std::sqrt(kMaxPicturePixels / area);
    // Truncation can reach 0 for a thin box; keeping at least one pixel each way keeps the raster
    // valid.
    const int32_t width = std::max<int32_t>(1, static_cast<int32_t>(box.Width() * density));
    const int32_t height = std::max<int32_t>(1, static_cast<int32_t>(box.Height() * density));
    return ResampleOntoPage(raster, ctm, pageHeight, box.m_edges, width, height);
}

} // namespace

std::string DecodePicture(const TPictureSource &source, const double ctm[6], double pageHeight, CRtfImage &picture)
{
    if (source.m_width <= 0 || source.m_height <= 0 || !source.m_stream)
        return "the picture has no pixels";
    const TBox box = BoxOf(ctm, pageHeight);
    // The test is written as negated >= so that a NaN edge, for which every comparison is false,
    // is rejected too.
    if (!(box.Width() >= 0 && box.Height() >= 0) || !std::isfinite(box.Width() + box.Height()))
        return "the picture's placement is not a finite box";
    // The box is stored before any decoding, so it stays set even when a later step fails.
    picture.m_boxLeft = box.m_edges[0];
    picture.m_boxTop = box.m_edges[1];
    picture.m_boxRight = box.m_edges[2];
    picture.m_boxBottom = box.m_edges[3];
    if (KeepsJpeg(source, ctm)) {
        std::string jpeg = OriginalJpeg(source.m_stream, source.m_colorMap, source.m_inline, kMaxJpegBytes);
        // An empty result means no JPEG could be kept, so the samples are decoded instead.
        if (!jpeg.empty())
            return StoreJpeg(source, std::move(jpeg), picture);
    }
    // The colours and the mask both take their step from the longer side of the box.
    const double shown = std::max(box.Width(), box.Height());
    const int32_t step = SamplingStep(source.m_width, source.m_height, shown);
    TPictureRaster raster;
    if (!ReadColours(source, step, raster))
        return "the picture's data could not be read";
    // A mask with no size is ignored, and the picture keeps the opacity its colours gave it.
    if (source.m_maskStream && source.m_maskWidth > 0 && source.m_maskHeight > 0) {
        const int32_t maskStep = SamplingStep(source.m_maskWidth, source.m_maskHeight, shown);
        TPictureRaster mask;
        // A mask that cannot be read leaves the picture opaque rather than losing it.
        if (ReadMask(source, maskStep, mask))
            ApplyMask(source, step, maskStep, mask, raster);
    }
    const TPictureRaster page = OntoPage(raster, ctm, pageHeight, box);
    // Stencils and skewed pictures keep their transparency: they are ink over whatever lies
    // beneath. Masked pictures are composed on white, which every reader shows alike.
    const bool keepAlpha = !source.m_colorMap || PlacementOf(ctm) == EPlacement::Skewed;
    // Four bytes a pixel keep the opacity. Three bytes carry OnWhite's colours, with any opacity
    // from a key or mask blended into white.
    picture.m_blip = keepAlpha ? EncodePng(page.m_width, page.m_height, 4, page.m_rgba)
                               : EncodePng(page.m_width, page.m_height, 3, page.OnWhite());
    picture.m_blipIsJpeg = false;
    picture.m_pixelWidth = page.m_width;
    picture.m_pixelHeight = page.m_height;
    // An empty PNG is reported as an encoding failure.
    return picture.m_blip.empty() ? "the picture could not be encoded" : std::string();
}
