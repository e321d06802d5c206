// Page lists, page selection, PDF dates and document information text.

#include "pipeline/ConvertPara.h"
#include "pipeline/PdfDate.h"
#include "pipeline/PdfDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> ListOf(const TPageList &list)
{
    std::vector<int32_t> out(std::begin(list), std::end(list));
    while (!out.empty() && out.back() == 0)
        out.pop_back();
    return out;
}

struct TPageCase
{
    const char *m_text;
    bool m_ok;
    std::vector<int32_t> m_pages;
};

TEST(PipelinePageList, ParsesTheTypedText)
{
    const TPageCase cases[] = {
        {"1,3,5,7-10", true, {1, 3, 5, 7, 8, 9, 10}},
        {"5-3", false, {}},
        {"3-5-7", true, {3, 4, 5}},                        // the part after the second dash is ignored
        {"e.g.(1,3,5,7-10)", true, {0, 3, 5, 7, 8, 9, 10}}, // the hint left in place: page 0 never exists
        {"1,,2", true, {1, 2}},
        {"1, 2", true, {1, 2}},
        {"", true, {}},
        {"7", true, {7}},
        {"2,2", true, {2, 2}},
        {"99999999999", true, {2147483647}},              // clamped, never undefined
    };
    for (const TPageCase &c : cases) {
        TPageList list;
        std::fill(std::begin(list), std::end(list), 42);
        EXPECT_EQ(ParsePageList(c.m_text, list), c.m_ok) << c.m_text;
        EXPECT_EQ(ListOf(list), c.m_pages) << c.m_text;
    }
}

TEST(PipelinePageList, StopsAtOneHundredEntries)
{
    TPageList list;
    ASSERT_TRUE(ParsePageList("1-500", list));
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[99], 100);
    ASSERT_TRUE(ParsePageList("1-99,200-300,7", list));
    EXPECT_EQ(list[98], 99);
    EXPECT_EQ(list[99], 200);
}

struct TTestPara : CConvertPara
{
    void OnProgress(int32_t) override {}
    void OnMessage(const char *) override {}
    void OnOutputFile(const std::string &, const std::string &) override {}
};

TEST(PipelinePageList, SelectionFollowsTheAllPagesBitOrTheList)
{
    TTestPara para;
    ASSERT_TRUE(ParsePageRange(para, "2,4"));
    EXPECT_FALSE(para.IsPageSelected(1));
    EXPECT_TRUE(para.IsPageSelected(2));
    EXPECT_TRUE(para.IsPageSelected(4));
    para.m_flags |= kAllPages;
    EXPECT_TRUE(para.IsPageSelected(1));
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
