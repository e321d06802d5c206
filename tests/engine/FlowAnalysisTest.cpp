// The flowing analysis of a page: the item list ordered top to bottom, the rows handed to the
// sections, and the section every page gets even without text.

#include "GeneratedPage.h"
#include "TextItemFactory.h"
#include "engine/RtfFlowingText.h"
#include "engine/RtfPage.h"
#include "engine/RtfTextCollector.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

class EngineFlowAnalysis : public ::testing::Test
{
protected:
    // Items are named A, B, C... in reading order; the collector owns them.
    CRtfXmlText *Read(const CRect &rect)
    {
        const std::string name(1, char('A' + m_page.Collector()->GetCount()));
        CRtfXmlText *item = MakeItem(rect, name, &m_page).release();
        m_page.Collector()->AddTail(item);
        return item;
    }

    static std::string Names(const DebugRtfXmlTextList &list)
    {
        std::string out;
        for (auto pos = list.GetHeadPosition(); pos;)
            out += (out.empty() ? "" : " ") + list.GetNext(pos)->m_sentence.GetText();
        return out;
    }

    // Every item placed in a column of a section, with the items joined or glued to it.
    std::map<const CRtfXmlText *, int> Placed() const
    {
        std::map<const CRtfXmlText *, int> placed;
        const auto &sections = m_page.m_flowingText.m_sections;
        for (auto s = sections.GetHeadPosition(); s;) {
            const auto &columns = sections.GetNext(s)->m_columns;
            for (auto c = columns.GetHeadPosition(); c;)
                CountPlaced(columns.GetNext(c)->m_items, placed);
        }
        return placed;
    }

    CRtfPage m_page{nullptr, 1};
};

struct OrderCase
{
    const char *what;
    // Rectangles as read; the layout rectangle's top is given apart when it differs.
    std::vector<CRect> rects;
    std::vector<int32_t> layoutTops;
    const char *order;
};

TEST_F(EngineFlowAnalysis, OrdersTheItemsByTheirTopEdges)
{
    const OrderCase cases[] = {
        {"read 50, 10, 30", {{0, 50, 10, 60}, {0, 10, 10, 20}, {0, 30, 10, 40}}, {}, "B C A"},
        {"equal tops: the later-read first", {{0, 20, 10, 30}, {50, 20, 60, 30}}, {}, "B A"},
        {"tops 0: the earlier-read first", {{0, 0, 10, 10}, {50, 0, 60, 10}}, {}, "A B"},
        // Tops compare unsigned, so an item above the page counts as the lowest.
        {"a top above the page", {{0, -5, 10, 5}, {0, 10, 10, 20}}, {}, "B A"},
        // A line grown upwards by joining: the candidate's top as read is held against the
        // layout top of the item chosen so far.
        {"grown line read first", {{0, 40, 10, 50}, {0, 20, 10, 30}}, {5, 20}, "A B"},
        {"grown line read second", {{0, 20, 10, 30}, {0, 40, 10, 50}}, {20, 5}, "A B"},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.what);
        m_page.m_collector.reset();
        for (size_t i = 0; i < c.rects.size(); ++i) {
            CRtfXmlText *item = Read(c.rects[i]);
            if (i < c.layoutTops.size())
                item->m_layoutRect.top = c.layoutTops[i];
        }
        const std::unique_ptr<DebugRtfXmlTextList> ordered(BuildFlowItems(&m_page));
        ASSERT_NE(ordered, nullptr);
        EXPECT_EQ(Names(*ordered), c.order);
        for (auto pos = ordered->GetHeadPosition(); pos;)
            EXPECT_TRUE(ordered->GetNext(pos)->m_layoutFlags & kFlagFlowTaken);
    }
}

TEST_F(EngineFlowAnalysis, APageWithoutTextHasNoItemListButOneEmptySection)
{
    EXPECT_EQ(BuildFlowItems(&m_page), nullptr);
    m_page.Collector();
    EXPECT_EQ(BuildFlowItems(&m_page), nullptr);
    EXPECT_EQ(m_page.BuildSections(nullptr), 0);

    EXPECT_EQ(AnalyseFlowingText(&m_page), 1);
    EXPECT_EQ(m_page.m_flowItems, nullptr);
    const auto &sections = m_page.m_flowingText.m_sections;
    ASSERT_EQ(sections.GetCount(), 1);
    const auto &columns = sections.GetHead()->m_columns;
    ASSERT_EQ(columns.GetCount(), 1);
    EXPECT_TRUE(columns.GetHead()->m_items.IsEmpty());
}

TEST_F(EngineFlowAnalysis, ItemsOnDifferentLinesAreStackedInOneColumn)
{
    const std::vector<CRtfXmlText *> items = {Read({0, 60, 100, 80}), Read({0, 0, 100, 20}),
                                              Read({0, 30, 100, 50})};
    EXPECT_EQ(AnalyseFlowingText(&m_page), 0);
    ASSERT_NE(m_page.m_flowItems, nullptr);
    EXPECT_EQ(Names(*m_page.m_flowItems), "B C A");
    const auto &sections = m_page.m_flowingText.m_sections;
    ASSERT_EQ(sections.GetCount(), 1);
    ASSERT_EQ(sections.GetHead()->m_columns.GetCount(), 1);
    EXPECT_EQ(Names(sections.GetHead()->m_columns.GetHead()->m_items), "B C A");
    for (CRtfXmlText *item : items)
        EXPECT_TRUE(item->m_layoutFlags & kFlagInRow);
}

TEST_F(EngineFlowAnalysis, TouchingPiecesOfALineBecomeOneItem)
{
    CRtfXmlText *first = Read({0, 0, 100, 20});
    CRtfXmlText *second = Read({105, 1, 200, 21});
    EXPECT_EQ(AnalyseFlowingText(&m_page), 0);
    EXPECT_EQ(Names(*m_page.m_flowItems), "A");
    EXPECT_EQ(Names(*m_page.m_collector), "A");
    ASSERT_NE(first->m_children, nullptr);
    EXPECT_EQ(first->m_children->GetHead(), second);
    EXPECT_EQ(MisplacedItems({first, second}, Placed()), "");
}

TEST_F(EngineFlowAnalysis, CuttingRowsEndsWhenOnlyItemsTakenBeforeAreLeft)
{
    DebugRtfXmlTextList items;
    for (int32_t top : {0, 30, 60}) {
        CRtfXmlText *item = Read({0, top, 100, top + 20});
        item->m_layoutFlags |= kFlagInRow;
        items.AddTail(item);
    }
    EXPECT_EQ(m_page.BuildSections(&items), 1);
    EXPECT_TRUE(m_page.m_flowingText.m_sections.IsEmpty());
    EXPECT_EQ(items.GetCount(), 3);
}

// Thousands of tiny, overlapping, partly empty items: the analysis ends, and every item is in
// exactly one column or joined into exactly one item that is.
TEST_F(EngineFlowAnalysis, ACrowdedPageIsAnalysedWithEveryItemPlacedOnce)
{
    const std::vector<CRtfXmlText *> items = FillDenseGrid(m_page, 60, 50);
    AnalyseFlowingText(&m_page);
    ASSERT_NE(m_page.m_flowItems, nullptr);
    EXPECT_EQ(m_page.m_flowItems->GetCount(), m_page.m_collector->GetCount());
    EXPECT_EQ(MisplacedItems(items, Placed()), "");
}

} // namespace
