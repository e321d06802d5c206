#include "pipeline/RegionPicture.h"

#include "engine/RtfImage.h"
#include "engine/RtfPng.h"

#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The page's units are 108 an inch.
constexpr double kPixelsPerUnit = kRegionDpi / 108.0;

} // namespace

std::string RenderRegion(PDFDoc *doc, int page, const TPageBox &box, CRtfImage &picture)
{
    const int x = static_cast<int>(std::floor(std::max(0.0, box.m_left) * kPixelsPerUnit));
    const int y = static_cast<int>(std::floor(std::max(0.0, box.m_top) * kPixelsPerUnit));
    const int w = static_cast<int>(std::ceil(box.m_right * kPixelsPerUnit)) - x;
    const int h = static_cast<int>(std::ceil(box.m_bottom * kPixelsPerUnit)) - y;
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
    for (int row = 0; row < height; ++row)
        std::copy_n(bitmap->getDataPtr() + size_t(row) * size_t(bitmap->getRowSize()), 3 * size_t(width),
                    rgb.begin() + 3 * size_t(row) * size_t(width));
    picture.m_blip = EncodePng(width, height, 3, rgb);
    picture.m_blipIsJpeg = false;
    picture.m_pixelWidth = width;
    picture.m_pixelHeight = height;
    picture.m_boxLeft = x / kPixelsPerUnit;
    picture.m_boxTop = y / kPixelsPerUnit;
    picture.m_boxRight = (x + width) / kPixelsPerUnit;
    picture.m_boxBottom = (y + height) / kPixelsPerUnit;
    return picture.m_blip.empty() ? "the region could not be encoded" : std::string();
}
