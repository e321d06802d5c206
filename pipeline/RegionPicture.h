#pragma once
// One picture of a region of a page, rendered in process by Poppler's Splash device with
// everything the page draws there, text included.

#include "engine/RtfShpObject.h"
#include "pipeline/DrawingBudget.h"

#include "platform/Rect.h"

#include <string>
#include <vector>

class CRtfImage;
class PDFDoc;

// Dots an inch of region pictures.
constexpr double kRegionDpi = 150;

// Renders `box` of `page` into the picture's PNG bytes and box. Empty on success, else why not.
std::string RenderRegion(PDFDoc *doc, int page, const TPageBox &box, CRtfImage &picture);

// Applies the drawing budget to the page's graphic records: each crowded region
// of `drawings` is rendered, and its picture takes the place of its first drawing while its
// other drawings and the pictures wholly inside it leave the list. The regions that became
// pictures, for the text wholly inside them to leave the page's text.
std::vector<CRect> PictureCrowdedRegions(PDFDoc *doc, int page, CRtfShpObjectArray &records,
                                         const std::vector<TDrawnRecord> &drawings, double pageWidth, double pageHeight);
