// Thin line drawings under text: taken by the item (or the items joined to it) as its underline,
// in the flowing layout only.

#include "EngineXmlFixture.h"
#include "TextItemFactory.h"
#include "engine/RtfLine.h"
#include "engine/RtfPage.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfXmlText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{

// Only the first run's style is checked. An item without runs counts as not underlined.
bool Underlined(const CRtfXmlText &item)
{
    const TRtfWord<void> *run = item.m_sentence.GetHead();
    return run != nullptr && (run->m_style & kStyleUnderline) != 0;
}

TEST(EngineUnderline, StyleBitsGoToEveryRun)
{
    auto item = MakeItem({0, 0, 10, 10}, "one");
    AddRun(*item, "two");
    item->m_sentence.GetHead()->m_style = kStyleBold;
    // The bits are ORed into every run, so the bold run keeps bold. The call returns 1 when there
    // were runs to mark and 0 for an empty sentence.
    EXPECT_EQ(item->m_sentence.SetStyleBits(kStyleUnderline), 1);
    EXPECT_EQ(item->m_sentence.GetHead()->m_style, kStyleBold | kStyleUnderline);
    EXPECT_EQ(item->m_sentence.GetTail()->m_style, kStyleUnderline);
    CRtfSentence empty;
    EXPECT_EQ(empty.SetStyleBits(kStyleUnderline), 0);
}

// Lines offered to an item whose text and layout rectangle are 100, 100, 300, 130.
TEST(EngineUnderline, LineUnderTheText)
{
    // From the cases, a line is taken when it is exactly 1 unit high with its bottom on the text's
    // foot, each end is within 5 units of the text's sides, and it covers 150 of the 200 units but
    // not 50.
    struct TCase
    {
        const char *name;
        CRect line;
        uint8_t accepted;
    } cases[] = {
        {"along the foot", {100, 129, 300, 130}, 1},
        {"five units too wide on each side", {95, 129, 305, 130}, 1},
        {"no height", {100, 129, 300, 129}, 0},
        {"two units high", {100, 128, 300, 130}, 0},
        {"six units too far left", {94, 129, 300, 130}, 0},
        {"six units too far right", {100, 129, 306, 130}, 0},
        {"below the text", {100, 130, 300, 131}, 0},
        {"under a quarter of the text", {100, 129, 150, 130}, 0},
        {"fifty units short", {100, 129, 250, 130}, 1},
    };
    for (const TCase &c : cases) {
        auto item = MakeItem({100, 100, 300, 130}, "Text");
        // The returned count and the underline bit must agree: a refused line leaves the runs
        // unmarked.
        EXPECT_EQ(item->AcceptUnderline(c.line), c.accepted) << c.name;
        EXPECT_EQ(Underlined(*item), c.accepted != 0) << c.name;
    }
}

TEST(EngineUnderline, ItemWithoutRunsTakesNoUnderline)
{
    // Built without text, so there is no run to carry the style, and the line is refused.
    auto item = MakeItem({100, 100, 300, 130});
    EXPECT_EQ(item->AcceptUnderline({100, 129, 300, 130}), 0);
}

// A line spans a head item (100..200) and the item joined to it (210..400); the line extent is
// the head's layout rectangle.
TEST(EngineUnderline, LineAlongJoinedItems)
{
    struct TCase
    {
        const char *name;
        CRect line;
        uint8_t accepted;
        bool head, child;
    } cases[] = {
        {"the whole line", {100, 129, 400, 130}, 1, true, true},
        {"the joined item only", {210, 129, 400, 130}, 1, false, true},
        {"the head only", {100, 129, 200, 130}, 1, true, false},
    };
    for (const TCase &c : cases) {
        auto head = MakeItem({100, 100, 200, 130}, "Hello");
        // The head's layout rectangle is widened to cover the joined item, as line joining leaves
        // it.
        head->m_layoutRect = CRect{100, 100, 400, 130};
        auto child = MakeItem({210, 100, 400, 130}, "world");
        CRtfXmlText *joined = child.get();
        head->AddChild(child.release());
        // Each item is marked only where the line lies under it: a line from 210 to 400 underlines
        // the joined item alone.
        EXPECT_EQ(head->AcceptUnderline(c.line), c.accepted) << c.name;
        EXPECT_EQ(Underlined(*head), c.head) << c.name;
        EXPECT_EQ(Underlined(*joined), c.child) << c.name;
    }
}

TEST(EngineUnderline, ChildrenOfAnItemWithoutChildrenOrLine)
{
    auto item = MakeItem({100, 100, 200, 130}, "Hello");
    // No children, so nothing can take the line.
    EXPECT_EQ(item->AcceptUnderlineInChildren({100, 129, 200, 130}), 0);
    item->AddChild(MakeItem({210, 100, 400, 130}, "world").release());
    // The rectangle is inverted, left past right and top below bottom, and no child takes it.
    EXPECT_EQ(item->AcceptUnderlineInChildren({300, 130, 200, 129}), 0);
    // A line along the child's foot is taken by that child.
    EXPECT_EQ(item->AcceptUnderlineInChildren({210, 129, 400, 130}), 1);
}

// The whole engine on one item "Hello" at 100, 100 (200 x 20) of a 918 x 1188 page, with a
// drawing offered after the page was read.
class EngineUnderlineRun : public testing::Test
{
protected:
    // The RTF of the page with a line drawn `height` units high along the foot of the item's
    // layout rectangle, its ends moved by `left` and `right` units.
    std::string Convert(uint8_t mode, int height, int left, int right)
    {
        using namespace engine_xml;
        // A single page with one text item, written as the XML the engine reads.
        m_run.WriteXml(Root() + Page(1) + FontSpec(0, 12, "ArialMT") + Text(100, 100, 200, 20, 0, "Hello") +
                       PageEnd() + End());
        std::unique_ptr<CRtfDocument> document(CreateRtfDocument(m_run.XmlPath().c_str(), m_run.RtfPath().c_str()));
        EXPECT_TRUE(document && document->Init());
        if (!document)
            return std::string();
        // The layout mode must be set before the page is converted, because it decides whether the
        // text flows.
        document->SetLayoutMode(mode);
        document->ConvertPage(1);
        CRtfPage &page = *document->m_page;
        // The item is read from the flow list when the layout made one, and otherwise from the
        // collector.
        const CRtfXmlText *item =
            page.m_flowItems ? page.m_flowItems->GetHead() : page.m_collector->GetHead();
        EXPECT_NE(item, nullptr);
        if (item == nullptr)
            return std::string();
        CRtfShpObjectArray graphics;
        // The page's only extra graphic: a line whose path comes from Fragment.
        graphics.push_back(std::make_unique<CRtfLine>());
        auto *line = static_cast<CRtfLine *>(graphics.back().get());
        line->m_pathText = Fragment(page, item->m_layoutRect, height, left, right);
        // The drawing is offered after the page was converted. m_graphicsKept then shows whether
        // the page kept it, and m_cleared whether the line's path and RTF were emptied because the
        // text took it.
        document->AddPageGraphics(graphics);
        m_graphicsKept = page.m_graphics.size();
        m_cleared = line->m_pathText.empty() && line->m_rtf.empty();
        // The document is destroyed before its RTF file is read back.
        document->FinishPage(3);
        document.reset();
        return ReadFile(m_run.RtfPath());
    }

    // A stroke for no height, a filled rectangle otherwise, in PDF points.
    static std::string Fragment(const CRtfPage &page, const CRect &layout, int height, int left, int right)
    {
        // Layout units are divided by 1.5 to give points. The y coordinate is measured up from the
        // page's bottom, as in PDF.
        const double x0 = (layout.left + left) / 1.5, x1 = (layout.right + right) / 1.5;
        const double y = (page.m_box.bottom - layout.bottom) / 1.5;
        char text[200];
        // No height gives a 1-unit-wide stroked path (m, l, S). Otherwise a filled rectangle (re,
        // f) of that height is drawn.
        if (height == 0)
            std::snprintf(text, sizeof text, "0 G\n1 w\n%.4f %.4f m\n%.4f %.4f l\nS\n", x0, y, x1, y);
        else
            std::snprintf(text, sizeof text, "0 g\n%.4f %.4f %.4f %.4f re\nf\n", x0, y, x1 - x0, height / 1.5);
        return text;
    }

    engine_xml::CXmlConversion m_run;
    size_t m_graphicsKept = 0;
    bool m_cleared = false;
};

TEST_F(EngineUnderlineRun, ThinLineUnderFlowingTextBecomesItsUnderline)
{
    struct TCase
    {
        const char *name;
        int height, left, right;
        bool underline;
    } cases[] = {
        {"stroke of no height", 0, 0, 0, true},
        {"fill one unit high", 1, 0, 0, true},
        {"fill two units high", 2, 0, 0, false},
        {"five units too wide", 0, -5, 5, true},
        {"six units too far left", 0, -6, 0, false},
    };
    for (const TCase &c : cases) {
        const std::string rtf = Convert(kLayoutLines, c.height, c.left, c.right);
        // A taken line shows up as an underline in the text and writes no shape. A refused one
        // stays a shape.
        EXPECT_EQ(rtf.find("\\ul ") != std::string::npos, c.underline) << c.name << "\n" << rtf;
        EXPECT_EQ(rtf.find("{\\shp") == std::string::npos, c.underline) << c.name;
        // A taken line is removed from the page's graphics, and a refused one is kept.
        EXPECT_EQ(m_graphicsKept, c.underline ? 0u : 1u) << c.name;
        EXPECT_EQ(m_cleared, c.underline) << c.name;
    }
}

TEST_F(EngineUnderlineRun, PositionedLayoutsKeepTheLineAsADrawing)
{
    // In these modes the same line along the foot is not taken as an underline and is written as a
    // shape.
    for (uint8_t mode : {kLayoutFrames, kLayoutStyles, kLayoutPlain}) {
        const std::string rtf = Convert(mode, 0, 0, 0);
        EXPECT_EQ(rtf.find("\\ul "), std::string::npos) << int(mode);
        EXPECT_NE(rtf.find("{\\shp{\\*\\shpinst"), std::string::npos) << int(mode);
        EXPECT_EQ(m_graphicsKept, 1u);
    }
}

} // namespace
