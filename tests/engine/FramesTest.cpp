/*
 * Checks the three ways a text item with joined items is written as RTF: GetFrameRtf gives each
 * item its own absolutely placed frame, GetStyledParagraphRtf joins all runs into one paragraph
 * with their formatting, and GetPlainParagraphRtf writes only font switches. Output follows the
 * order of the child list, not positions on the page.
 */
#include "engine/RtfPage.h"
#include "engine/RtfXmlText.h"

#include "tests/engine/TextItemFactory.h"

#include <gtest/gtest.h>

namespace
{

class EngineFrames : public ::testing::Test
{
protected:
    // A head item with two joined items, given in an order that is not left to right.
    void SetUp() override
    {
        m_head = MakeItem({10, 50, 110, 70}, "Hello", &m_page);
        // The rightmost child is added first, so the expected output shows list order rather than
        // left-to-right order.
        m_head->AddChild(MakeItem({300, 50, 340, 70}, "third", &m_page).release());
        m_head->AddChild(MakeItem({120, 52, 200, 72}, "second", &m_page).release());
    }

    CRtfPage m_page{nullptr, 1};
    std::unique_ptr<CRtfXmlText> m_head;
};

} // namespace

// The same scale of 13.33 twips per unit places "third" at 300 as 4000, and its 40-unit width,
// grown to 46, gives 613 twips.
TEST_F(EngineFrames, EachItemGetsAFrameFifteenPercentLargerInListOrder)
{
    // 100 x 20 at (10, 50): 136 and 683 twips, sized 115 x 23 units.
    EXPECT_EQ(m_head->GetFrameRtf(), "\\pard \\pvpg\\phpg\\posx133\\posy666\\absw1533\\absh306\\nowrap " +
                                         RunRtf("Hello") + "\\par" +
                                         "\\pard \\pvpg\\phpg\\posx4000\\posy666\\absw613\\absh306\\nowrap " +
                                         RunRtf("third") + "\\par" +
                                         "\\pard \\pvpg\\phpg\\posx1600\\posy693\\absw1226\\absh306\\nowrap " +
                                         RunRtf("second") + "\\par");
}

TEST_F(EngineFrames, FramePositionsAreWrittenUnsigned)
{
    const auto item = MakeItem({-1, 0, 9, 10}, "x", &m_page);
    // Left -1 gives -13 twips, written as an unsigned 32-bit value: 4294967296 - 13 = 4294967283;
    // the width of 10 grows to 11.5 units, 153 twips.
    EXPECT_EQ(item->GetFrameRtf(),
              "\\pard \\pvpg\\phpg\\posx4294967283\\posy0\\absw153\\absh153\\nowrap " + RunRtf("x") + "\\par");
}

TEST_F(EngineFrames, EmptyItemsStillGetTheirParagraph)
{
    const auto item = MakeItem({10, 50, 110, 70}, "", &m_page);
    // An empty item writes no run, but each form still keeps its paragraph start and end.
    EXPECT_EQ(item->GetFrameRtf(), "\\pard \\pvpg\\phpg\\posx133\\posy666\\absw1533\\absh306\\nowrap \\par");
    EXPECT_EQ(item->GetStyledParagraphRtf(), "\\pard \\par");
    EXPECT_EQ(item->GetPlainParagraphRtf(), "\\pard \\par");
}

TEST_F(EngineFrames, StyledParagraphJoinsTheRunsInListOrderWithoutGaps)
{
    EXPECT_EQ(m_head->GetStyledParagraphRtf(), "\\pard " + RunRtf("Hello") + RunRtf("third") + RunRtf("second") + "\\par");
}

TEST_F(EngineFrames, PlainParagraphWritesFontsOnly)
{
    EXPECT_EQ(m_head->GetPlainParagraphRtf(), "\\pard \\f0 {Hello}\\f0 {third}\\f0 {second}\\par");
}

TEST_F(EngineFrames, LinksAcrossItemsAreResolvedOnTheWholeParagraph)
{
    // The link opens in the head and closes in the child, so only the joined paragraph wraps both
    // runs in one field; the plain form drops the link markup.
    auto head = MakeItem({10, 50, 110, 70}, "<#dsAnchor#http://a.example~dsAnchor#>Read", &m_page);
    head->AddChild(MakeItem({110, 50, 150, 70}, " on</~dsAnchor#>", &m_page).release());
    EXPECT_EQ(head->GetStyledParagraphRtf(),
              "\\pard \\fs20\\cf0\\f0\\charscalex100 {{\\field{\\*\\fldinst{HYPERLINK \"http://a.example\"}}"
              "{\\fldrslt {Read}\\fs20\\cf0\\f0\\charscalex100 { on}}}}\\par");
    EXPECT_EQ(head->GetPlainParagraphRtf(), "\\pard \\f0 {Read}\\f0 { on}\\par");

    // A frame holds one item, so it resolves only the links it holds whole.
    auto link = MakeItem({10, 50, 110, 70}, "<#dsAnchor#http://a.example~dsAnchor#>Go</~dsAnchor#>", &m_page);
    EXPECT_EQ(link->GetFrameRtf(), "\\pard \\pvpg\\phpg\\posx133\\posy666\\absw1533\\absh306\\nowrap "
                                   "\\fs20\\cf0\\f0\\charscalex100 {{\\field{\\*\\fldinst{HYPERLINK "
                                   "\"http://a.example\"}}{\\fldrslt {Go}}}}\\par");
}
