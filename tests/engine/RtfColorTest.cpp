/*
 * Checks the colour list that the RTF writer numbers: AddColor gives each distinct RGB colour the
 * next index in order of first use and returns the existing entry for a repeat, and ColorFromHex
 * reads six hex digits, optionally after "#" or inside quotes, into such an entry.
 */
#include "engine/RtfColor.h"

#include <gtest/gtest.h>

namespace
{

class EngineColor : public ::testing::Test
{
protected:
    // Black goes in first, so it is entry 0 and the colours each test adds are numbered from 1.
    void SetUp() override { AddColor(m_colors, 0, 0, 0); } // the document's black

    CRtfColorList m_colors;
};

} // namespace

TEST_F(EngineColor, DistinctColoursAreNumberedInOrderOfFirstUse)
{
    RtfColorData *red = AddColor(m_colors, 255, 0, 0);
    RtfColorData *blue = AddColor(m_colors, 0, 0, 255);
    EXPECT_EQ(red->m_index, 1);
    EXPECT_EQ(blue->m_index, 2);
    EXPECT_EQ(AddColor(m_colors, 255, 0, 0), red);
    EXPECT_EQ(AddColor(m_colors, 0, 0, 0), m_colors.GetHead());
    EXPECT_EQ(m_colors.GetCount(), 3);
}

TEST_F(EngineColor, HexTextGivesTheEntryOrNothing)
{
    const struct
    {
        const char *text;
        int index; // -1: no colour
        uint8_t red, green, blue;
    } cases[] = {
        {"#FF0000", 1, 255, 0, 0},
        {"#ff0000", 1, 255, 0, 0}, // the same colour again
        {"\"#00FF80\"", 2, 0, 255, 128},
        {"#000000", 0, 0, 0, 0},   // black is entry 0
        {"1G2G3G", 3, 1, 2, 3},    // each pair read as far as it is hexadecimal
        {"GGGGGG", 0, 0, 0, 0},
        {"red", -1, 0, 0, 0},
        {"#F00", -1, 0, 0, 0},
        {"#FF00000", -1, 0, 0, 0},
        {"", -1, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // All cases share one list, so a colour seen in an earlier case keeps its index.
        RtfColorData *color = ColorFromHex(m_colors, c.text);
        if (c.index < 0) {
            EXPECT_EQ(color, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(color, nullptr) << c.text;
        EXPECT_EQ(color->m_index, c.index) << c.text;
        EXPECT_EQ(color->m_rgb[0], c.red) << c.text;
        EXPECT_EQ(color->m_rgb[1], c.green) << c.text;
        EXPECT_EQ(color->m_rgb[2], c.blue) << c.text;
        EXPECT_EQ(color->m_rgb[3], 0) << c.text;
    }
    // Black plus three new colours: FF0000, 00FF80 and 010203.
    EXPECT_EQ(m_colors.GetCount(), 4);
}
