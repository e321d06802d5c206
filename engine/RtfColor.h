#pragma once
// The document's colour table: the distinct colours of the font specs, numbered by
// their position (the RTF "\cf" index). The document owns the entries.

#include "engine/OwningList.h"

#include <cstdint>
#include <string>

class RtfColorData
{
public:
    virtual ~RtfColorData() = default;

    // Red, green, blue and a zero byte, compared as one word.
    uint32_t Word() const;

    uint8_t m_rgb[4] = {0, 0, 0, 0};
    int32_t m_index = 0;
};

using CRtfColorList = TOwningList<RtfColorData>;

// The entry of this colour, appended with the next index when the table does not have it yet.
RtfColorData *AddColor(CRtfColorList &colors, uint8_t red, uint8_t green, uint8_t blue);
// A colour written as six hexadecimal digits, double quotes and number signs ignored
// ("#FF0000"); null for any other length. Each pair is read as far as it holds hexadecimal
// digits, so "1G" gives 1.
RtfColorData *ColorFromHex(CRtfColorList &colors, const std::string &text);
