/*
 * Replaces groups of crowded drawn records on a page with one raster picture each, rendered by
 * Poppler's Splash device. PictureCrowdedRegions asks CrowdedRegions for groups of the drawings'
 * boxes and renders each group's box with RenderRegion. On success it puts the picture where the
 * group's first record stood and drops the other members and any decoded picture lying wholly
 * inside the box. It returns the covered boxes in whole page units; a region that fails to render
 * leaves its records as they were.
 */
#include "pipeline/RegionPicture.h"

#include "engine/RtfImage.h"
#include "engine/RtfPng.h"

#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// The page's units are 108 an inch.
constexpr double kPixelsPerUnit = kRegionDpi / 108.0;

bool Inside(const CRtfImage &picture, const TPageBox &box)
{
    return picture.m_boxLeft >= box.m_left && picture.m_boxRight <= box.m_right && picture.m_boxTop >= box.m_top &&
           picture.m_boxBottom <= box.m_bottom;
}

CRect Covered(const TPageBox &box)
{
    // Rounds outward, so the rectangle encloses the whole box.
    return CRect{static_cast<int32_t>(std::floor(box.m_left)), static_cast<int32_t>(std::floor(box.m_top)),
                 static_cast<int32_t>(std::ceil(box.m_right)), static_cast<int32_t>(std::ceil(box.m_bottom))};
}

} // namespace

std::string RenderRegion(PDFDoc *doc, int page, const TPageBox &box, CRtfImage &picture)
{
    // Left and top are clamped at zero, and the pixel rectangle rounds outward so it covers the
    // whole box.
    const int x = static_cast<int>(std::floor(std::max(0.0, box.m_left) * kPixelsPerUnit));
    const int y = static_cast<int>(std::floor(std::max(0.0, box.m_top) * kPixelsPerUnit));
    const int w = static_cast<int>(std::ceil(box.m_right * kPixelsPerUnit)) - x;
    const int h = static_cast<int>(std::ceil(box.m_bottom * kPixelsPerUnit)) - y;
    // The cap of 64 Mi pixels bounds the RGB buffer at 192 MiB.
    if (w <= 0 || h <= 0 || int64_t(w) * h > 64 * 1024 * 1024)
        return "the region is empty or too large";
    SplashColor paper = {255, 255, 255};
    SplashOutputDev splash(splashModeRGB8, 4, false, paper);
    splash.startDoc(doc);
    doc->displayPageSlice(&splash, page, kRegionDpi, kRegionDpi, 0, true, false, false, x, y, w, h);
    SplashBitmap *bitmap = splash.getBitmap();
    if (!bitmap || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0)
        return "the region could not be rendered";
    const int width = bitmap->getWidth(), height = bitmap->getHeight();
    std::vector<unsigned char> rgb(3 * size_t(width) * size_t(height));
    // Splash rows are padded to getRowSize(), so each row's 3 × width bytes are copied on their
    // own into a tight buffer.
    for (int row = 0; row < height; ++row)
        std::copy_n(bitmap->getDataPtr() + size_t(row) * size_t(bitmap->getRowSize()), 3 * size_t(width),
                    rgb.begin() + 3 * size_t(row) * size_t(width));
    picture.m_blip = EncodePng(width, height, 3, rgb);
    picture.m_blipIsJpeg = false;
    picture.m_pixelWidth = width;
    picture.m_pixelHeight = height;
    // The picture's box is taken back from the pixel rectangle, so it matches the raster exactly
    // and may reach slightly past the requested box.
    picture.m_boxLeft = x / kPixelsPerUnit;
    picture.m_boxTop = y / kPixelsPerUnit;
    picture.m_boxRight = (x + width) / kPixelsPerUnit;
    picture.m_boxBottom = (y + height) / kPixelsPerUnit;
    // An empty string means success; any other text says why the region was left as it was.
    return picture.m_blip.empty() ? "the region could not be encoded" : std::string();
}

std::vector<CRect> PictureCrowdedRegions(PDFDoc *doc, int page, CRtfShpObjectArray &records,
                                         const std::vector<TDrawnRecord> &drawings, double pageWidth, double pageHeight)
{
    std::vector<TPageBox> boxes;
    for (const TDrawnRecord &drawing : drawings)
        boxes.push_back(drawing.m_box);
    std::vector<CRect> covered;
    std::set<const CRtfShpObject *> leaving;
    std::map<const CRtfShpObject *, std::unique_ptr<CRtfShpObject>> replacements;
    for (const TCrowdedRegion &region : CrowdedRegions(boxes, pageWidth, pageHeight)) {
        auto picture = std::make_unique<CRtfImage>();
        if (!RenderRegion(doc, page, region.m_box, *picture).empty())
            continue;
        for (int32_t member : region.m_members)
            leaving.insert(drawings[size_t(member)].m_record);
        for (const auto &record : records)
            if (const auto *image = dynamic_cast<const CRtfImage *>(record.get()))
                if (image->IsDecoded() && Inside(*image, region.m_box))
                    leaving.insert(image);
        // The first member's record is the one whose place in the page order the picture takes.
        replacements[drawings[size_t(region.m_members.front())].m_record] = std::move(picture);
        covered.push_back(Covered(region.m_box));
    }
    if (covered.empty())
        return covered;
    CRtfShpObjectArray kept;
    for (auto &record : records) {
        // Replacement is checked before leaving, so the first member, which is also in leaving, is
        // swapped rather than dropped. Records not moved into kept are destroyed when records is
        // reassigned.
        auto replacement = replacements.find(record.get());
        if (replacement != replacements.end())
            kept.push_back(std::move(replacement->second));
        else if (!leaving.count(record.get()))
            kept.push_back(std::move(record));
    }
    records = std::move(kept);
    return covered;
}
