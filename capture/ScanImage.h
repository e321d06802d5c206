// A page as a grey picture for recognition: rendered by Poppler, then turned upright and
// straightened with Leptonica.
#pragma once

#include <memory>

struct Pix;
class PDFDoc;

struct SPixDeleter
{
    void operator()(Pix *pix) const;
};
using TPix = std::unique_ptr<Pix, SPixDeleter>;

// The page (crop box, its own rotation) in 8-bit grey at dpi, lowered where the page is so
// large that the picture would pass kMaxScanPixels; null when it cannot be drawn.
TPix RenderPageGray(PDFDoc *doc, int page, double dpi);
constexpr double kMaxScanPixels = 36e6; // A4 at 600 dpi

// Turns a scan whose text lies on its side or upside down upright (0, 90, 180, 270 degrees,
// clockwise, in *rotation) and removes a skew of up to 10 degrees (*skew, degrees). The grey
// picture is returned as it is when neither is found.
TPix StraightenScan(TPix gray, int *rotation, float *skew);
