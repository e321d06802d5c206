#pragma once
// The drawing budget of a page. Rules, boxes and a few paths stay drawing shapes; a cluster
// of many paths (a chart, a diagram, a map) becomes one picture of its region, rendered with
// the text that lies wholly inside it, so that no page writes more than kMaxPageShapes
// drawing records and a figure keeps its labels.

#include <cstdint>
#include <vector>

// A box on the page in its units (108 an inch), y downwards.
struct TPageBox
{
    double m_left = 0;
    double m_top = 0;
    double m_right = 0;
    double m_bottom = 0;
};

class CRtfShpObject;

// A drawing record of the page and the box it covers.
struct TDrawnRecord
{
    CRtfShpObject *m_record = nullptr;
    TPageBox m_box;
};

// More paths than this in one region make the region a picture.
constexpr int32_t kMaxRegionPaths = 150;
// No page keeps more drawing records than this: past it, the clusters that are not crowded
// become one picture together.
constexpr int32_t kMaxPageShapes = 1000;

struct TCrowdedRegion
{
    TPageBox m_box;
    // Indexes of the drawings (in the order given) that the region's picture replaces.
    std::vector<int32_t> m_members;
};

// The regions of the drawings `boxes` on a page of the given size that become pictures.
// Drawings covering a quarter of the page or more (frames, backgrounds) never join a cluster.
std::vector<TCrowdedRegion> CrowdedRegions(const std::vector<TPageBox> &boxes, double pageWidth, double pageHeight);
