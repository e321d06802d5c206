/*
 * Finds the regions of a page whose drawings are crowded enough to become one picture each.
 * Clusters groups the drawings by touching boxes. CrowdedRegions then takes, largest first, every
 * cluster above kMaxRegionPaths, and folds all the remaining clusters into one more region while
 * the page would still write more than kMaxPageShapes records. Members are indexes into the
 * caller's box list.
 */
#include "pipeline/DrawingBudget.h"

#include <algorithm>

namespace {

// Paths closer than this (4 points) belong to one figure.
constexpr double kReach = 6;

bool Touch(const TPageBox &a, const TPageBox &b)
{
    // Boxes touch when they overlap or lie within kReach of each other on both axes; taking the
    // reach from one side of each comparison is enough, since both orders are tested.
    return a.m_left - kReach <= b.m_right && b.m_left - kReach <= a.m_right && a.m_top - kReach <= b.m_bottom &&
           b.m_top - kReach <= a.m_bottom;
}

void Extend(TPageBox &a, const TPageBox &b)
{
    a.m_left = std::min(a.m_left, b.m_left);
    a.m_top = std::min(a.m_top, b.m_top);
    a.m_right = std::max(a.m_right, b.m_right);
    a.m_bottom = std::max(a.m_bottom, b.m_bottom);
}

// Each drawing joins the first cluster it touches; then touching clusters merge until none do.
std::vector<TCrowdedRegion> Clusters(const std::vector<TPageBox> &boxes, double pageArea)
{
    std::vector<TCrowdedRegion> clusters;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TPageBox &b = boxes[i];
        // Drawings covering a quarter of the page or more are left out of every cluster, but
        // CrowdedRegions still counts them in the page's total.
        if ((b.m_right - b.m_left) * (b.m_bottom - b.m_top) >= pageArea / 4)
            continue;
        auto home = std::find_if(clusters.begin(), clusters.end(),
                                 [&b](const TCrowdedRegion &c) { return Touch(c.m_box, b); });
        if (home == clusters.end()) {
            clusters.push_back(TCrowdedRegion{b, {}});
            home = clusters.end() - 1;
        }
        Extend(home->m_box, b);
        home->m_members.push_back(static_cast<int32_t>(i));
    }
    // Extending a cluster can make it reach clusters it did not touch before, so passes repeat
    // until one merges nothing; after an erase j steps back, so the cluster moved into slot j is
    // tested too.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < clusters.size(); ++i)
            for (size_t j = i + 1; j < clusters.size(); ++j)
                if (Touch(clusters[i].m_box, clusters[j].m_box)) {
                    Extend(clusters[i].m_box, clusters[j].m_box);
                    clusters[i].m_members.insert(clusters[i].m_members.end(), clusters[j].m_members.begin(),
                                                 clusters[j].m_members.end());
                    clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(j--));
                    merged = true;
                }
    }
    return clusters;
}

} // namespace

std::vector<TCrowdedRegion> CrowdedRegions(const std::vector<TPageBox> &boxes, double pageWidth, double pageHeight)
{
    std::vector<TCrowdedRegion> clusters = Clusters(boxes, pageWidth * pageHeight);
    std::stable_sort(clusters.begin(), clusters.end(), [](const TCrowdedRegion &a, const TCrowdedRegion &b) {
        return a.m_members.size() > b.m_members.size();
    });
    std::vector<TCrowdedRegion> regions;
    // kept counts the records the page will write: each crowded cluster replaces its members by
    // one picture, so 1200 drawings with one cluster of 300 keep 1200 - 299 = 901.
    int64_t kept = static_cast<int64_t>(boxes.size());
    size_t next = 0;
    for (; next < clusters.size(); ++next) {
        const int64_t size = static_cast<int64_t>(clusters[next].m_members.size());
        // Clusters are sorted largest first, so the first one at or under kMaxRegionPaths ends the
        // crowded ones.
        if (size <= kMaxRegionPaths)
            break;
        kept -= size - 1;
        regions.push_back(std::move(clusters[next]));
    }
    // Still over the budget with only small clusters left: together they make one picture.
    if (kept > kMaxPageShapes && next < clusters.size()) {
        TCrowdedRegion rest = std::move(clusters[next]);
        for (size_t i = next + 1; i < clusters.size(); ++i) {
            Extend(rest.m_box, clusters[i].m_box);
            rest.m_members.insert(rest.m_members.end(), clusters[i].m_members.begin(), clusters[i].m_members.end());
        }
        regions.push_back(std::move(rest));
    }
    // Merging appends members out of order; sorting puts the indexes back in drawing order.
    for (TCrowdedRegion &region : regions)
        std::sort(region.m_members.begin(), region.m_members.end());
    return regions;
}
