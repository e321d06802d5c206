#pragma once
// One picture of a region of a page, rendered in process by Poppler's Splash device with
// everything the page draws there, text included.

#include "pipeline/DrawingBudget.h"

#include <string>

class CRtfImage;
class PDFDoc;

// Dots an inch of region pictures.
constexpr double kRegionDpi = 150;

// Renders `box` of `page` into the picture's PNG bytes and box. Empty on success, else why not.
std::string RenderRegion(PDFDoc *doc, int page, const TPageBox &box, CRtfImage &picture);
