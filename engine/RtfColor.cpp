/*
 * Builds colour table entries: AddColor appends a colour unless an equal one is already listed,
 * and ColorFromHex strips quotes and number signs from a hexadecimal string, splits its six digits
 * into red, green and blue bytes and passes them to AddColor.
 */
#include "engine/RtfColor.h"

#include <cstdlib>
#include <cstring>

namespace
{

uint8_t HexByte(const std::string &digits, size_t offset)
{
    return uint8_t(std::strtol(digits.substr(offset, 2).c_str(), nullptr, 16));
}

} // namespace

uint32_t RtfColorData::Word() const
{
    uint32_t word;
    std::memcpy(&word, m_rgb, sizeof word);
    return word;
}

RtfColorData *AddColor(CRtfColorList &colors, uint8_t red, uint8_t green, uint8_t blue)
{
    auto *color = new RtfColorData;
    color->m_rgb[0] = red;
    color->m_rgb[1] = green;
    color->m_rgb[2] = blue;
    // The index is the count before appending, so it equals the entry's position; on a duplicate
    // the new entry is deleted and the earlier one, with its own index, is returned.
    color->m_index = colors.GetCount();
    for (auto pos = colors.GetHeadPosition(); pos;) {
        RtfColorData *existing = colors.GetNext(pos);
        if (existing->Word() == color->Word()) {
            delete color;
            return existing;
        }
    }
    colors.AddTail(color);
    return color;
}

RtfColorData *ColorFromHex(CRtfColorList &colors, const std::string &text)
{
    std::string digits;
    for (char c : text)
        if (c != '"' && c != '#')
            digits += c;
    if (digits.size() != 6)
        return nullptr;
    return AddColor(colors, HexByte(digits, 0), HexByte(digits, 2), HexByte(digits, 4));
}
