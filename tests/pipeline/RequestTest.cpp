// Page lists, page selection, PDF dates and document information text.

#include "pipeline/ConvertPara.h"
#include "pipeline/PdfDate.h"
#include "pipeline/PdfDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The pages of 1..last the ranges select.
std::vector<int32_t> PagesIn(const CPageRanges &ranges, int32_t last)
{
    std::vector<int32_t> pages;
    for (int32_t page = 1; page <= last; ++page)
        if (ranges.Contains(page))
            pages.push_back(page);
    return pages;
}

struct TPageCase
{
    const char *m_text;
    bool m_ok;
    std::vector<int32_t> m_pages; // of pages 1 to 12
};

TEST(PipelinePageList, ParsesTheTypedText)
{
    const std::vector<int32_t> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const TPageCase cases[] = {
        {"1,3,5,7-10", true, {1, 3, 5, 7, 8, 9, 10}},
        {"5-3", false, all},                           // refused: no range left, every page
        {"3-5-7", true, {3, 4, 5}},                    // the part after the second dash is ignored
        {"e.g.(1,3,5,7-10)", true, {3, 5, 7, 8, 9, 10}}, // the hint left in place: page 0 never exists
        {"1,,2", true, {1, 2}},
        {"1, 2", true, {1, 2}},
        {"", true, all},
        {"7", true, {7}},
        {"2,2,1-3", true, {1, 2, 3}},
        {"10-", true, {10, 11, 12}},
        {"2,9-", true, {2, 9, 10, 11, 12}},
        {"-4", false, all},
        {"99999999999", true, {}},                     // clamped, never undefined
    };
    for (const TPageCase &c : cases) {
        CPageRanges ranges;
        EXPECT_EQ(ranges.Parse(c.m_text), c.m_ok) << c.m_text;
        EXPECT_EQ(PagesIn(ranges, 12), c.m_pages) << c.m_text;
        EXPECT_EQ(ranges.CountIn(1, 12), static_cast<int32_t>(c.m_pages.size())) << c.m_text;
    }
}

TEST(PipelinePageList, RangesHaveNoLengthLimit)
{
    CPageRanges ranges;
    ASSERT_TRUE(ranges.Parse("1-500"));
    EXPECT_EQ(ranges.CountIn(1, 352), 352);
    EXPECT_TRUE(ranges.Contains(500));
    EXPECT_FALSE(ranges.Contains(501));
    ASSERT_TRUE(ranges.Parse("1-99,200-300,7"));
    EXPECT_EQ(ranges.CountIn(1, 1000), 99 + 101);
    EXPECT_EQ(ranges.CountIn(150, 250), 51);
    ASSERT_TRUE(ranges.Parse("3-"));
    EXPECT_EQ(ranges.CountIn(1, 2000000), 1999998);
}

TEST(PipelinePdfDate, ConvertsOrKeepsTheText)
{
    const std::pair<const char *, const char *> cases[] = {
        {"D:20240131120000+01'00'", "2024-01-31T12:00:00+00:00"},
        {"20240131120000Z", "2024-01-31T12:00:00+00:00"},
        {"D:20231231235960", "2024-01-01T00:00:00+00:00"}, // normalised by the calendar
        {"D:2024", "2024"},                                // fewer than six numbers: unchanged
        {"D:", ""},
        {"yesterday", "yesterday"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(ConvertPdfDate(in), out) << in;
}

TEST(PipelineDocInfo, TextStaysOnOneLineInSingleBytes)
{
    EXPECT_EQ(DocInfoText("Annual report"), "Annual report");
    EXPECT_EQ(DocInfoText("two\nlines\r"), "two lines ");
    EXPECT_EQ(DocInfoText(std::string("\xFE\xFF\x00" "A\x00\xE9\x20\xAC", 8)), "A\xE9?");
}

} // namespace
