/*
 * These tests check how CRtfParagraphs turns a block of text items into RTF paragraphs. They cover
 * how the gap above each line becomes blank lines of 16 units plus an exact line spacing, how
 * lines are indented from the block's left edge, which items join a block, how bounds grow, and
 * how a line with joined members becomes one table row. Line, Blank and Repeat build the expected
 * RTF with the same ToTwips conversion as the engine. The fixture owns the heading items, while
 * Join hands members to their head.
 */
#include "engine/RtfPage.h"
#include "engine/RtfParagraphs.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

#include "tests/engine/TextItemFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// The spacing is written as a negative \sl, which makes it exact. A spacing of 0 gives "\sl-0",
// which the block test describes as automatic spacing.
std::string Line(int32_t indent, int32_t spacing, const std::string &text)
{
    return "\\pard\\li" + std::to_string(ToTwips(indent)) + "\\ri0\\sl-" + std::to_string(ToTwips(spacing)) +
           "\\slmult0 " + text + "\\par";
}

// A blank line is a paragraph 16 units high that carries size and colour controls but no text.
std::string Blank(int32_t indent)
{
    return Line(indent, 16, "\\fs18\\cf0");
}

std::string Repeat(const std::string &text, int count)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

class EngineParagraphs : public ::testing::Test
{
protected:
    // An item heading a line of its own, kept by the fixture.
    CRtfXmlText *Item(const CRect &rect, const std::string &text)
    {
        // The fixture keeps ownership, so pointers handed to blocks stay valid until the test
        // ends.
        m_items.push_back(MakeItem(rect, text));
        return m_items.back().get();
    }

    // A member of `head`'s line as line joining leaves it: no line extent of its own.
    CRtfXmlText *Join(CRtfXmlText *head, const CRect &rect, const std::string &text)
    {
        // The member's ownership passes to the head through AddChild. Its line extent is emptied
        // and the head's extent is widened to cover it.
        CRtfXmlText *member = MakeItem(rect, text).release();
        member->m_layoutRect = CRect();
        head->AddChild(member);
        // The head's extent is copied first, so the union reads the copy rather than the rectangle
        // it is writing.
        const CRect line = head->m_layoutRect;
        UnionRect(head->m_layoutRect, line, rect);
        return member;
    }

    // Each line given text has its m_page set to this page.
    CRtfPage m_page{nullptr, 1};
    std::vector<std::unique_ptr<CRtfXmlText>> m_items;
};

} // namespace

TEST_F(EngineParagraphs, DistancesBecomeBlankLinesOfSixteenUnitsAndAnExactSpacing)
{
    const struct
    {
        const char *what;
        int32_t top;
        int blanks;
    } cases[] = {
        {"40 below the block top", 140, 2},
        {"exactly 16 below", 116, 0},
        {"17 below", 117, 1},
        {"32 below", 132, 2},
        {"at the block top", 100, 0},
    };
    for (const auto &c : cases) {
        CRtfXmlText *item = Item({50, c.top, 200, c.top + 20}, "a");
        CRtfParagraphs block(item);
        block.m_bounds.top = 100;
        // For the first case, 2 blanks move the line top to 100 + 32 = 132, and the line's spacing
        // is 160 - 132 = 28. m_paragraphTop records 132.
        const int32_t lineTop = 100 + 16 * c.blanks;
        EXPECT_EQ(block.GetParagraphsRtf(&m_page),
                  Repeat(Blank(0), c.blanks) + Line(0, c.top + 20 - lineTop, RunRtf("a")))
            << c.what;
        EXPECT_EQ(item->m_paragraphTop, lineTop) << c.what;
        EXPECT_EQ(item->m_page, &m_page) << c.what;
    }
    EXPECT_EQ(ToTwips(16), 213);
}

TEST_F(EngineParagraphs, LinesAreIndentedFromTheBlockEdgeAndFollowThePreviousBottom)
{
    CRtfParagraphs block(Item({40, 120, 200, 135}, "left of the edge"));
    block.AddItem(Item({60, 130, 300, 150}, "overlapping"));
    block.AddItem(Item({50, 200, 300, 215}, "far below"));
    block.AddItem(Item({60, 205, 100, 212}, "inside"));
    block.AddItem(Item({50, 220, 300, 230}, "last"));
    // The bounds are set after the items are added, so indents are measured from 50: the items at
    // 60 get 10, and the item at 40 gets 0.
    block.m_bounds = {50, 100, 300, 230};
    // 120 - 100 = 20: one blank line indented one unit although the line itself starts at the
    // edge; 130 - 135 is no gap, the spacing reaches from the previous bottom; 200 - 150 = 50
    // gives three blank lines and 2 units of spacing above the line. A line ending above the
    // previous bottom has automatic spacing ("\sl-0"), and the next one follows its bottom.
    EXPECT_EQ(block.GetParagraphsRtf(&m_page), Blank(1) + Line(0, 135 - 116, RunRtf("left of the edge")) +
                                                   Line(10, 150 - 135, RunRtf("overlapping")) +
                                                   Repeat(Blank(0), 3) + Line(0, 215 - 198, RunRtf("far below")) +
                                                   Line(10, 0, RunRtf("inside")) + Line(0, 230 - 212, RunRtf("last")));
    // ToTwips(1) gives 13, the unit used for every indent in this test.
    EXPECT_EQ(ToTwips(1), 13);
}

TEST_F(EngineParagraphs, AnItemWithoutTextKeepsOnlyItsBlankLines)
{
    CRtfParagraphs block(Item({0, 40, 100, 60}, ""));
    block.AddItem(Item({0, 70, 100, 90}, "next"));
    block.m_bounds.top = 0;
    // The empty item at 40 leaves two blank lines. The next line's spacing runs from that item's
    // bottom (60) to 90.
    EXPECT_EQ(block.GetParagraphsRtf(&m_page), Repeat(Blank(0), 2) + Line(0, 90 - 60, RunRtf("next")));

    // Without a page no line has text.
    CRtfParagraphs alone(Item({0, 0, 100, 20}, "text"));
    // A null page or an empty block produces no RTF at all.
    EXPECT_EQ(alone.GetParagraphsRtf(nullptr), "");
    EXPECT_EQ(CRtfParagraphs().GetParagraphsRtf(&m_page), "");
}

TEST_F(EngineParagraphs, AnItemJoinsWhenItsCentreLiesAboveTheBlockBottom)
{
    const struct
    {
        int32_t blockBottom;
        CRect item;
        uint8_t added;
    } cases[] = {
        {20, {0, 10, 100, 30}, 0}, // centred on the edge
        {21, {0, 10, 100, 30}, 1},
        {20, {0, 25, 100, 35}, 0}, // below the block
        {20, {0, 0, 100, 5}, 1},   // inside it
    };
    for (const auto &c : cases) {
        CRtfParagraphs block(Item({0, 0, 50, c.blockBottom}, "top"));
        CRtfXmlText *item = Item(c.item, "next");
        // Only the rectangle as read counts, not a line extent.
        item->m_layoutRect = {0, 0, 500, 500};
        EXPECT_EQ(block.TryAddItem(item), c.added) << c.item.top << " " << c.blockBottom;
        EXPECT_EQ(block.m_items.GetCount(), 1 + c.added);
        // An added item widens the bounds by its read rectangle (right 100), never by its 500 ×
        // 500 line extent.
        const CRect expected = c.added ? CRect{0, 0, 100, std::max(c.blockBottom, c.item.bottom)}
                                       : CRect{0, 0, 50, c.blockBottom};
        // In the first case the item spans 10 to 30, so its centre is 20. That equals the bottom
        // of 20 and is rejected, while a bottom of 21 accepts it.
        EXPECT_TRUE(EqualRect(block.m_bounds, expected));
    }
}

TEST_F(EngineParagraphs, BoundsFollowTheLineExtents)
{
    CRtfXmlText *first = Item({10, 10, 50, 20}, "one");
    first->m_layoutRect = {10, 10, 80, 25};
    CRtfParagraphs block(first);
    // The first item's line extent (right 80, bottom 25) sets the bounds rather than its read
    // rectangle.
    EXPECT_TRUE(EqualRect(block.m_bounds, {10, 10, 80, 25}));
    block.AddItem(Item({5, 30, 60, 40}, "two"));
    EXPECT_TRUE(EqualRect(block.m_bounds, {5, 10, 80, 40}));
    // GetRunsRtf concatenates each item's runs in the order the items were added.
    EXPECT_EQ(block.GetRunsRtf(), RunRtf("one") + RunRtf("two"));

    CRtfParagraphs empty;
    empty.AddItem(Item({30, 40, 70, 50}, "three"));
    // On a default-constructed block, the first AddItem takes the item's bounds as they are,
    // without a union with an empty rectangle at 0,0.
    EXPECT_TRUE(EqualRect(empty.m_bounds, {30, 40, 70, 50}));
}

TEST_F(EngineParagraphs, ALineWrittenAsATableBecomesOneRowIndentedFromTheBlockEdge)
{
    CRtfXmlText *bullet = Item({50, 104, 56, 112}, "-");
    Join(bullet, {70, 100, 300, 115}, "first");
    Join(bullet, {70, 118, 300, 133}, "second");
    Join(bullet, {70, 136, 300, 151}, "third");
    CRtfParagraphs block(bullet);
    // The bullet at 50 lies 10 units from the block edge at 40. That sets both \trleft and the
    // indent of the blank lines.
    block.m_bounds = {40, 60, 300, 151};

    const std::string rtf = block.GetParagraphsRtf(&m_page);
    EXPECT_TRUE(bullet->m_layoutFlags & kFlagTable);
    // 40 units of gap: two blank lines, and the row's paragraphs measure from 92.
    EXPECT_EQ(bullet->m_paragraphTop, 92);
    const std::string row = bullet->GetParagraphRtf();
    EXPECT_EQ(rtf, Repeat(Blank(10), 2) + "{\\trowd\\trleft" + std::to_string(ToTwips(10)) +
                       "\\trkeep\\trftsWidth1\\trpaddl0\\trpaddr0\\trpaddfl3\\trpaddfr3 " + row + "\\row}");
    EXPECT_NE(row.find("\\cell"), std::string::npos);
    // Each text must appear exactly once, so the joined members are written only inside the row
    // and never again as separate lines.
    for (const char *text : {"{-}", "{first}", "{second}", "{third}"}) {
        const size_t at = rtf.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(rtf.find(text, at + 1), std::string::npos) << text;
    }
}
