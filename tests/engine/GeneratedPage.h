#pragma once
// Crowded pages made in code for the flowing layout, and the check that every item of such a
// page ends up in exactly one place.

#include "TextItemFactory.h"
#include "engine/RtfPage.h"
#include "engine/RtfTextCollector.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A dense grid of tiny glyph runs in reading order: rows six units apart whose items jitter up
// and down, overlap their neighbours, share tops, and now and then have no height or width.
// The page's collector owns the items; they are returned in reading order.
inline std::vector<CRtfXmlText *> FillDenseGrid(CRtfPage &page, int32_t rows, int32_t columns)
{
    std::vector<CRtfXmlText *> items;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return int32_t((seed >> 16) % range);
    };
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t left = c * 8 + next(4) - 1;
            const int32_t top = r * 6 + next(5) - 2;
            const int32_t width = next(7) == 0 ? 0 : 1 + next(10);
            const int32_t height = next(9) == 0 ? 0 : 2 + next(11);
            CRtfXmlText *item =
                MakeItem(CRect{left, top, left + width, top + height}, std::string(1, char('a' + next(26))), &page)
                    .release();
            page.Collector()->AddTail(item);
            items.push_back(item);
        }
    }
    return items;
}

// Counts the item and every item joined or glued to it, at any depth.
inline void CountPlaced(const CRtfXmlText *item, std::map<const CRtfXmlText *, int> &placed)
{
    ++placed[item];
    if (!item->m_children)
        return;
    for (auto pos = item->m_children->GetHeadPosition(); pos;)
        CountPlaced(item->m_children->GetNext(pos), placed);
}

inline void CountPlaced(const DebugRtfXmlTextList &list, std::map<const CRtfXmlText *, int> &placed)
{
    for (auto pos = list.GetHeadPosition(); pos;)
        CountPlaced(list.GetNext(pos), placed);
}

// The items that were not placed exactly once, as "item: count" lines; empty when all were.
inline std::string MisplacedItems(const std::vector<CRtfXmlText *> &items,
                                  const std::map<const CRtfXmlText *, int> &placed)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto found = placed.find(items[i]);
        const int count = found == placed.end() ? 0 : found->second;
        if (count != 1)
            out += std::to_string(i) + ": " + std::to_string(count) + "\n";
    }
    if (placed.size() != items.size())
        out += "unknown items placed\n";
    return out;
}
