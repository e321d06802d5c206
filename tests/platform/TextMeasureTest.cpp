// Runs with FONTCONFIG_FILE naming tests/support/fonts.conf, so the faces measured are the
// Liberation, Carlito and Caladea fonts that the setup installs, whatever the host has.
#include "platform/TextMeasure.h"

#include <gtest/gtest.h>

namespace
{

const char kSans[] = "Liberation Sans";

int32_t Width(const char *face, int32_t pixels, const std::string &text, bool bold = false)
{
    return MeasureText(face, pixels, bold, false, text).m_width;
}

} // namespace

TEST(PlatformTextMeasure, PointsBecomeScreenPixels)
{
    const struct
    {
        int32_t points, pixels;
    } cases[] = {
        {0, 0}, {1, 1}, {9, 12}, {10, 13}, {11, 15}, {12, 16}, {13, 17}, {72, 96}, {-10, -13},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PointsToPixels(c.points), c.pixels) << c.points << " pt";
}

// Pinned so that a change in face resolution, scaling or rounding is noticed.
TEST(PlatformTextMeasure, LiberationSansAtThirteenPixels)
{
    const CTextExtent extent = MeasureText(kSans, 13, false, false, "Hello, World");
    EXPECT_EQ(extent.m_width, 70);
    EXPECT_EQ(extent.m_height, 15);
}

TEST(PlatformTextMeasure, WidthsGrowWithTextAndSize)
{
    EXPECT_EQ(Width(kSans, 20, ""), 0);
    EXPECT_LT(Width(kSans, 20, "ab"), Width(kSans, 20, "abc"));
    EXPECT_LT(Width(kSans, 20, "iiii"), Width(kSans, 20, "WWWW"));
    EXPECT_LT(Width(kSans, 20, "text"), Width(kSans, 20, "text", true));
    // Rounded per glyph, so twice the size is twice the width within one pixel a glyph.
    const std::string text = "The quick brown fox";
    EXPECT_NEAR(Width(kSans, 40, text), 2 * Width(kSans, 20, text), int32_t(text.size()));
    EXPECT_LT(Width(kSans, 20, text), Width(kSans, 40, text));
}

TEST(PlatformTextMeasure, HeightIsAscentPlusDescentOfTheFace)
{
    const CTextExtent empty = MeasureText(kSans, 100, false, false, "");
    EXPECT_EQ(empty.m_width, 0);
    EXPECT_EQ(empty.m_height, MeasureText(kSans, 100, false, false, "Wg").m_height);
    EXPECT_GT(empty.m_height, 100);
    EXPECT_LT(empty.m_height, 125);
}

TEST(PlatformTextMeasure, MonospacedFaceHasEqualAdvances)
{
    const int32_t narrow = Width("Liberation Mono", 20, "iiii");
    EXPECT_EQ(narrow, Width("Liberation Mono", 20, "WWWW"));
    EXPECT_EQ(narrow, Width("Courier New", 20, "WWWW")); // through its metric alias
}

TEST(PlatformTextMeasure, MetricAliasesMeasureLikeTheirFaces)
{
    const std::string text = "Metric compatible";
    EXPECT_EQ(Width("Arial", 16, text), Width(kSans, 16, text));
    EXPECT_EQ(Width("Times New Roman", 16, text), Width("Liberation Serif", 16, text));
    EXPECT_EQ(Width("Calibri", 16, text), Width("Carlito", 16, text));
    EXPECT_NE(Width("Liberation Serif", 16, text), Width(kSans, 16, text));
}

TEST(PlatformTextMeasure, Windows1252BytesMeasureAsTheirCharacters)
{
    // 0x80 is the euro sign in Windows-1252, 0xE9 the e with acute accent.
    EXPECT_GT(Width(kSans, 20, "\x80"), Width(kSans, 20, "."));
    EXPECT_EQ(Width(kSans, 20, "\xE9"), Width(kSans, 20, "e"));
}

TEST(PlatformTextMeasure, NothingToMeasureGivesZero)
{
    const CTextExtent extent = MeasureText(kSans, 0, false, false, "text");
    EXPECT_EQ(extent.m_width, 0);
    EXPECT_EQ(extent.m_height, 0);
}

TEST(PlatformTextMeasure, RepeatedMeasuresAgree)
{
    const CTextExtent first = MeasureText(kSans, 17, true, true, "Repeat");
    const CTextExtent second = MeasureText(kSans, 17, true, true, "Repeat");
    EXPECT_EQ(first.m_width, second.m_width);
    EXPECT_EQ(first.m_height, second.m_height);
    EXPECT_GT(first.m_width, 0);
}
