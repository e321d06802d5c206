#pragma once
// The straight rules and filled boxes of a page's line drawings, as the table finders see
// them: axis-parallel strokes and thin fills become rules, wider fills become cell
// backgrounds. Drawings under a turned matrix give nothing: a turned table stays drawings.

#include "engine/RtfShpObject.h"
#include "platform/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Two rule ends or edges this close (XML units, 2 points) count as meeting.
constexpr int32_t kRuleTolerance = 3;

struct TTableRule
{
    // The rule's middle across its length (y of a horizontal rule, x of a vertical one) and its
    // extent along its length.
    int32_t m_at = 0;
    int32_t m_from = 0;
    int32_t m_to = 0;
    int32_t m_widthTwips = 0;
    uint32_t m_color = 0; // red | green << 8 | blue << 16
    size_t m_record = 0;
};

struct TTableFill
{
    CRect m_box;
    uint32_t m_color = 0;
    size_t m_record = 0;
};

struct TTableRules
{
    std::vector<TTableRule> m_horizontal;
    std::vector<TTableRule> m_vertical;
    std::vector<TTableFill> m_fills;
    // Per record: how many rules and fills it gave.
    std::vector<uint32_t> m_parts;
};

// Reads the rules and fills of every line drawing of the list; the page box turns the
// drawings' y upwards into the page's y downwards.
TTableRules ReadTableRules(const CRtfShpObjectArray &graphics, const CRect &pageBox);
