#include "engine/RtfCell.h"
#include "engine/RtfDocument.h"
#include "engine/RtfPage.h"
#include "engine/RtfSentence.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

#include "tests/engine/TextItemFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

std::string Unsigned(int32_t value)
{
    return std::to_string(static_cast<uint32_t>(value));
}

std::string Cell(int32_t width, int32_t right, const std::string &text)
{
    return "\\clvertalt\\clbrdrt\\brdrnone\\clbrdrl\\brdrnone\\clbrdrb\\brdrnone\\clbrdrr\\brdrnone\\cltxlrtb\\clNoWrap"
           "\\clftsWidth3\\clwWidth" +
           Unsigned(ToTwips(width)) + "\\clpadt0\\clpadr0\\clpadft3\\clpadfr3\\cellx" + Unsigned(ToTwips(right)) + " " +
           text + "\\cell";
}

std::string Paragraph(int32_t spacing, const std::string &text)
{
    return "\\pard\\li0\\ri0\\sl-" + std::to_string(ToTwips(spacing)) + "\\widctlpar\\intbl " + text;
}

// How often `text` occurs in `rtf`.
int Count(const std::string &rtf, const std::string &text)
{
    int count = 0;
    for (size_t at = rtf.find(text); at != std::string::npos; at = rtf.find(text, at + 1))
        ++count;
    return count;
}

// Three lines of text stacked 3 units apart, 15 high, from x = 70 to 300.
const CRect kFirst{70, 100, 300, 115};
const CRect kSecond{70, 118, 300, 133};
const CRect kThird{70, 136, 300, 151};
// The stack's cell when the row's paragraphs measure from 100.
const std::string kStackText = Paragraph(15, RunRtf("first")) + "\\par" + Paragraph(18, RunRtf("second")) + "\\par" +
                               Paragraph(18, RunRtf("third"));

class EngineTable : public ::testing::Test
{
protected:
    // The head of a line, on `page`, kept by the fixture; its paragraph top is 100.
    CRtfXmlText *Head(const CRect &rect, const std::string &text, CRtfPage *page = nullptr)
    {
        m_heads.push_back(MakeItem(rect, text, page ? page : &m_page));
        m_heads.back()->m_paragraphTop = 100;
        return m_heads.back().get();
    }

    // A member of `head`'s line as line joining leaves it: no line extent of its own.
    static CRtfXmlText *Join(CRtfXmlText *head, const CRect &rect, const std::string &text)
    {
        CRtfXmlText *member = MakeItem(rect, text, head->m_page).release();
        member->m_layoutRect = CRect();
        head->AddChild(member);
        const CRect line = head->m_layoutRect;
        UnionRect(head->m_layoutRect, line, rect);
        return member;
    }

    CRtfXmlText *BesideStack(const CRect &label)
    {
        CRtfXmlText *head = Head(label, "-");
        Join(head, kFirst, "first");
        Join(head, kSecond, "second");
        Join(head, kThird, "third");
        return head;
    }

    CRtfPage m_page{nullptr, 1};
    std::vector<std::unique_ptr<CRtfXmlText>> m_heads;
};

} // namespace

TEST_F(EngineTable, ALabelBesideTwoItemsOfOneBandIsTableLike)
{
    const struct
    {
        const char *what;
        CRect head;
        std::vector<CRect> members;
        bool tableLike;
    } cases[] = {
        {"no members", {50, 104, 56, 112}, {}, false},
        {"two items", {50, 104, 56, 112}, {kFirst}, false},
        {"side by side", {0, 0, 50, 10}, {{60, 0, 100, 10}, {110, 0, 150, 12}}, false},
        {"bullet left of a stack", {50, 104, 56, 112}, {kFirst, kSecond, kThird}, true},
        {"label right of a stack", {320, 104, 330, 112}, {kFirst, kSecond}, true},
        {"short member beside a stack", {0, 0, 60, 60}, {{100, 0, 200, 15}, {100, 20, 200, 35}, {100, 40, 200, 55}},
         true},
        // The head lies within the widest member's span and counts once the label is another item.
        {"head in the band", {100, 0, 180, 40}, {{80, 0, 200, 10}, {90, 20, 210, 35}}, true},
        {"head left of the band", {0, 0, 40, 40}, {{80, 0, 200, 10}, {90, 20, 210, 35}}, false},
        // A centre on the span's left edge is outside it, on its right edge inside.
        {"centres on the left edge", {50, 0, 56, 8}, {{100, 0, 300, 15}, {40, 20, 160, 35}, {60, 40, 140, 55}}, false},
        {"centres on the right edge", {50, 0, 56, 8}, {{100, 0, 300, 15}, {200, 20, 400, 35}}, true},
    };
    for (const auto &c : cases) {
        CRtfXmlText *head = Head(c.head, "-");
        for (const CRect &member : c.members)
            Join(head, member, "text");
        EXPECT_EQ(head->IsTableLike(), c.tableLike) << c.what;
    }
}

TEST_F(EngineTable, ABulletLeftOfThreeStackedLinesIsOneRow)
{
    CRtfXmlText *bullet = BesideStack({50, 104, 56, 112});
    const std::string row = bullet->GetParagraphRtf();
    EXPECT_EQ(row, Cell(6, 56, Paragraph(12, RunRtf("-"))) + Cell(240, 300, kStackText));
    EXPECT_TRUE(bullet->m_layoutFlags & kFlagTable);
    // Written again, the row is the same.
    EXPECT_EQ(bullet->GetParagraphRtf(), row);
}

TEST_F(EngineTable, TheLabelGoesBeforeTheBlocksAfterThemOrNowhere)
{
    const struct
    {
        const char *what;
        CRect label;
        std::string row;
        bool everyItem;
    } cases[] = {
        {"left", {50, 104, 56, 112}, Cell(6, 56, Paragraph(12, RunRtf("-"))) + Cell(240, 300, kStackText), true},
        {"starting where the blocks start", {70, 104, 76, 112},
         Cell(6, 76, Paragraph(12, RunRtf("-"))) + Cell(240, 300, kStackText), true},
        // The blocks' boundary becomes the label's distance from their left edge plus 10.
        {"right", {320, 104, 330, 112},
         Cell(260 - 70 + 10, 260, kStackText) + Cell(10, 330, Paragraph(12, RunRtf("-"))), true},
        {"starting where the blocks end", {300, 104, 306, 112},
         Cell(240 - 70 + 10, 240, kStackText) + Cell(6, 306, Paragraph(12, RunRtf("-"))), true},
        {"inside", {100, 104, 106, 112}, Cell(240, 300, kStackText), false},
    };
    for (const auto &c : cases) {
        CRtfXmlText *head = BesideStack(c.label);
        CRtfCell grid;
        grid.Build(head);
        ASSERT_EQ(grid.GetBlockCount(), 3) << c.what;
        EXPECT_EQ(grid.m_label, head) << c.what;
        EXPECT_EQ(grid.GetRowRtf(), c.row) << c.what;
        EXPECT_EQ(grid.WritesEveryItem(), c.everyItem) << c.what;
    }
}

TEST_F(EngineTable, TheGridBandsTheMembersOtherThanTheLabel)
{
    CRtfXmlText *head = Head({0, 0, 60, 60}, "head");
    CRtfXmlText *first = Join(head, {90, 0, 200, 15}, "first");
    CRtfXmlText *second = Join(head, {100, 5, 200, 20}, "second");
    CRtfXmlText *short1 = Join(head, {210, 0, 220, 10}, "a");
    CRtfXmlText *third = Join(head, {100, 40, 200, 55}, "third");
    CRtfXmlText *short2 = Join(head, {230, 0, 240, 10}, "b");
    head->m_paragraphTop = 7;
    CRtfCell grid;
    grid.Build(head);

    const std::vector<CRtfXmlText *> items{head, first, second, short1, third, short2};
    std::vector<CRtfXmlText *> listed;
    for (auto pos = grid.m_items.GetHeadPosition(); pos;)
        listed.push_back(grid.m_items.GetNext(pos));
    EXPECT_EQ(listed, items);
    // The last of equal least heights.
    EXPECT_EQ(grid.m_label, short2);
    EXPECT_EQ(grid.m_top, 7);
    ASSERT_EQ(grid.GetBlockCount(), 2);
    EXPECT_EQ(grid.m_blocks.GetHead()->GetRunsRtf(), RunRtf("first") +
                                                         RunRtf("second") + RunRtf("a"));
    EXPECT_EQ(grid.m_blocks.GetTail()->GetRunsRtf(), RunRtf("third"));
    // Every member but the first of the first band widens the blocks' extent.
    EXPECT_TRUE(EqualRect(grid.m_rect, {100, 0, 220, 55}));
    // The head is not the label: the row leaves its text out, so the line stays text.
    EXPECT_FALSE(grid.WritesEveryItem());
    EXPECT_EQ(Count(grid.GetRowRtf(), "{head}"), 0);

    const std::string line = head->GetParagraphRtf();
    EXPECT_FALSE(head->m_layoutFlags & kFlagTable);
    EXPECT_EQ(line.find("\\cell"), std::string::npos);
    for (const char *text : {"{head}", "{first}", "{second}", "{a}", "{third}", "{b}"})
        EXPECT_EQ(Count(line, text), 1) << text;
}

TEST_F(EngineTable, LinesThatMakeNoRowAreWrittenAsText)
{
    // Stacked items that all overlap form one block.
    CRtfXmlText *overlapping = Head({50, 104, 56, 110}, "-");
    Join(overlapping, {70, 100, 300, 120}, "first line");
    Join(overlapping, {70, 105, 300, 125}, "second line");
    Join(overlapping, {70, 110, 300, 130}, "third line");
    ASSERT_TRUE(overlapping->IsTableLike());
    CRtfCell grid;
    grid.Build(overlapping);
    EXPECT_EQ(grid.GetBlockCount(), 1);
    EXPECT_EQ(overlapping->GetParagraphRtf(),
              RunRtf("-") + "{   }" + RunRtf("first line") + RunRtf("second line") + RunRtf("third line"));
    EXPECT_FALSE(overlapping->m_layoutFlags & kFlagTable);

    // A label starting inside the blocks' span would be dropped from the row.
    CRtfXmlText *inside = BesideStack({100, 104, 106, 112});
    ASSERT_TRUE(inside->IsTableLike());
    const std::string line = inside->GetParagraphRtf();
    EXPECT_FALSE(inside->m_layoutFlags & kFlagTable);
    for (const char *text : {"{-}", "{first}", "{second}", "{third}"})
        EXPECT_EQ(Count(line, text), 1) << text;

    // A label of no height above the row's top is spaced automatically.
    CRtfXmlText *flat = BesideStack({50, 90, 56, 90});
    CRtfCell flatGrid;
    flatGrid.Build(flat);
    EXPECT_EQ(flatGrid.GetRowRtf(), Cell(6, 56, Paragraph(0, RunRtf("-"))) + Cell(240, 300, kStackText));

    // Fewer than two members make no grid.
    CRtfXmlText *pair = Head({50, 104, 56, 112}, "-");
    Join(pair, kFirst, "first");
    CRtfCell none;
    none.Build(pair);
    EXPECT_EQ(none.m_label, nullptr);
    EXPECT_EQ(none.GetBlockCount(), 0);
    EXPECT_EQ(none.GetRowRtf(), "");
}

TEST_F(EngineTable, LabelFontShrinksUntilTheTextFits)
{
    CRtfDocument document(nullptr, "");
    CRtfPage page(&document, 1);
    const struct
    {
        const char *what;
        int16_t size;
        int32_t fitsAt; // the width is that of the text at this size; 0 for one unit
        int32_t result;
    } cases[] = {
        {"from 7, fitting nowhere", 7, 0, 6},
        {"below 7", 5, 0, 5},
        {"fitting at 10", 12, 10, 10},
        {"fitting at once", 12, 12, 12},
    };
    for (const auto &c : cases) {
        CRtfXmlText *label = Head({0, 0, 1, 10}, "label", &page);
        AddRun(*label, "s");
        const std::string face = MeasuringFace(&document, *label);
        ASSERT_FALSE(face.empty());
        label->m_fontSize = c.size;
        if (c.fitsAt != 0)
            label->m_rect.right = label->m_sentence.Measure(c.fitsAt, face).m_width;
        EXPECT_EQ(FitLabelFont(&document, label), c.result) << c.what;
        EXPECT_EQ(label->m_fontSize, c.size) << c.what;
        for (auto pos = label->m_sentence.GetHeadPosition(); pos;)
            EXPECT_EQ(label->m_sentence.GetNext(pos)->m_fontSize, c.result) << c.what;
    }

    // Without a font entry the label keeps its runs.
    CRtfXmlText *unknown = Head({0, 0, 1, 10}, "label", &page);
    unknown->m_fontIndex = 99;
    unknown->m_sentence.GetHead()->m_fontSize = 9;
    EXPECT_EQ(FitLabelFont(&document, unknown), 10);
    EXPECT_EQ(unknown->m_sentence.GetHead()->m_fontSize, 9);

    // A row on a page of a document fits its label.
    CRtfXmlText *bullet = Head({50, 104, 51, 112}, "-", &page);
    bullet->m_fontSize = 7;
    bullet->m_sentence.GetHead()->m_fontSize = 7;
    Join(bullet, kFirst, "first");
    Join(bullet, kSecond, "second");
    const std::string row = bullet->GetParagraphRtf();
    EXPECT_TRUE(bullet->m_layoutFlags & kFlagTable);
    EXPECT_EQ(Count(row, RunRtf("-", 6)), 1);
}
