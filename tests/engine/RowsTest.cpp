// Rows cut from the page item list: which items stand side by side on one band, their order
// left to right, the pieces of one line glued into one item, and the walk that always moves on.

#include "GeneratedPage.h"
#include "TextItemFactory.h"
#include "engine/RtfPage.h"
#include "engine/RtfTextCollector.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace
{

class EngineRows : public ::testing::Test
{
protected:
    // Items are named A, B, C... in the order they are added; the page's collector owns them,
    // and the page item list holds them in that order.
    CRtfXmlText *Add(const CRect &rect)
    {
        const std::string name(1, char('A' + m_items.GetCount()));
        CRtfXmlText *item = MakeItem(rect, name, &m_page).release();
        m_page.Collector()->AddTail(item);
        m_items.AddTail(item);
        return item;
    }

    // The next row as its items left to right, glued pieces after a "+".
    std::string NextRow()
    {
        m_page.ExtractRow(m_cursor, &m_items, m_row);
        return Names(m_row);
    }

    // Every row from the head of the list, separated by " | ".
    std::string AllRows()
    {
        m_cursor = m_items.GetHeadPosition();
        std::string out;
        for (int32_t guard = m_items.GetCount(); m_cursor && guard >= 0; --guard)
            out += (out.empty() ? "" : " | ") + NextRow();
        EXPECT_EQ(m_cursor, nullptr) << "the rows did not reach the end of the list";
        return out;
    }

    CRtfPage m_page{nullptr, 1};
    DebugRtfXmlTextList m_items;
    DebugRtfXmlTextList m_row;
    TNode<CRtfXmlText> *m_cursor = nullptr;
};

struct RowCase
{
    const char *what;
    std::vector<CRect> items;
    const char *rows;
};

TEST_F(EngineRows, CutsRowsOrdersThemAndGluesTouchingPieces)
{
    const RowCase cases[] = {
        {"one line each", {{0, 0, 100, 20}, {0, 30, 100, 50}, {50, 60, 150, 80}}, "A | B | C"},
        {"ordered by left edge", {{300, 0, 400, 20}, {0, 2, 100, 22}, {150, 1, 250, 21}}, "B C A"},
        {"10 apart stay two", {{0, 0, 100, 20}, {110, 0, 200, 20}}, "A B"},
        {"9 apart are glued", {{0, 0, 100, 20}, {109, 0, 200, 20}}, "A+B"},
        {"overlapping by 5 are glued", {{0, 0, 100, 20}, {95, 0, 200, 20}}, "A+B"},
        {"lower piece sharing 65 %", {{0, 0, 100, 20}, {105, 7, 200, 27}}, "A+B"},
        // The threshold is the single-precision 0.6, a little above three fifths.
        {"lower piece sharing 60 %", {{0, 0, 100, 20}, {105, 8, 200, 28}}, "A B"},
        {"higher piece sharing 70 %", {{105, 0, 200, 20}, {0, 6, 100, 26}}, "B+A"},
        {"higher piece sharing 50 %", {{105, 0, 200, 20}, {0, 10, 100, 30}}, "B A"},
        {"a glued piece grows the first", {{0, 0, 100, 20}, {105, 0, 200, 20}, {205, 0, 300, 20}}, "A+C+B"},
        {"starting at the anchor's bottom", {{0, 0, 100, 20}, {200, 20, 300, 40}}, "A | B"},
        {"dipping 10 % into the anchor", {{0, 0, 100, 20}, {200, 18, 300, 38}}, "A | B"},
        {"dipping 15 % and standing lower", {{0, 0, 100, 20}, {200, 17, 300, 37}}, "A | B"},
        {"midpoint inside a taken item", {{0, 0, 100, 20}, {40, 2, 80, 22}, {200, 3, 300, 23}}, "A | B C"},
        {"a taken item's midpoint inside", {{0, 0, 100, 20}, {30, 2, 300, 22}}, "A | B"},
        {"standing higher than a taken item", {{0, 0, 100, 40}, {200, 20, 300, 40}, {400, 5, 500, 25}}, "A B | C"},
        {"barely beside a taken item's bottom", {{0, 0, 100, 100}, {200, 95, 300, 105}}, "A | B"},
        {"no height beside a line", {{0, 0, 100, 20}, {200, 5, 300, 5}}, "A B"},
        {"edges at the limits", {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 10, 10}}, "A | B"},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.what);
        m_page.m_collector.reset();
        m_items.RemoveAll();
        for (const CRect &rect : c.items)
            Add(rect);
        EXPECT_EQ(AllRows(), c.rows);
    }
}

TEST_F(EngineRows, AnItemDippingIntoTheAnchorIsMovedBelowItAndStartsTheNextRow)
{
    Add({0, 0, 100, 20});
    CRtfXmlText *dipping = Add({200, 18, 300, 38});
    CRtfXmlText *lower = Add({200, 17, 300, 37});
    m_cursor = m_items.GetHeadPosition();
    EXPECT_EQ(NextRow(), "A");
    EXPECT_EQ(dipping->m_layoutRect.top, 20);
    EXPECT_EQ(dipping->m_layoutRect.bottom, 40);
    EXPECT_EQ(dipping->m_rect.top, 18);
    EXPECT_EQ(NextRow(), "B");
    // Only the item that stopped the walk is moved; the one after it is left for later.
    EXPECT_EQ(lower->m_layoutRect.top, 17);
}

TEST_F(EngineRows, AnItemMovedDownStaysWithinTheCoordinateRange)
{
    Add({0, INT32_MAX - 200, 10, INT32_MAX - 95});
    CRtfXmlText *dipping = Add({100, INT32_MAX - 100, 200, INT32_MAX});
    EXPECT_EQ(AllRows(), "A | B");
    EXPECT_EQ(dipping->m_layoutRect.top, INT32_MAX - 95);
    EXPECT_EQ(dipping->m_layoutRect.bottom, INT32_MAX);
}

TEST_F(EngineRows, TakenItemsAreNeverTakenAgain)
{
    Add({0, 0, 100, 20});
    CRtfXmlText *marked = Add({150, 0, 190, 20});
    marked->m_layoutFlags |= kFlagInRow;
    Add({300, 1, 400, 21});
    Add({0, 30, 100, 50});
    Add({500, 31, 600, 51});
    m_cursor = m_items.GetHeadPosition();
    EXPECT_EQ(NextRow(), "A C");
    ASSERT_NE(m_cursor, nullptr);
    EXPECT_EQ(Name(m_cursor->m_element), "D");
    EXPECT_EQ(NextRow(), "D E");
    EXPECT_EQ(m_cursor, nullptr);
    // A later walk from the head finds nothing left and leaves the cursor where it was.
    m_cursor = m_items.GetHeadPosition();
    EXPECT_EQ(NextRow(), "");
    EXPECT_EQ(m_cursor, m_items.GetHeadPosition());
    EXPECT_EQ(m_items.GetCount(), 5);
}

TEST_F(EngineRows, AGluedPieceLeavesEveryListAndBelongsToThePieceBeforeIt)
{
    CRtfXmlText *first = Add({0, 0, 100, 20});
    CRtfXmlText *second = Add({104, 2, 200, 24});
    first->AddChild(MakeItem({40, 0, 100, 20}, "a").release());
    second->AddChild(MakeItem({150, 2, 180, 24}, "b").release());
    second->AddChild(MakeItem({180, 2, 200, 24}, "c").release());
    m_cursor = m_items.GetHeadPosition();
    EXPECT_EQ(NextRow(), "A+B+a+b+c");
    EXPECT_EQ(first->m_children->GetCount(), 4);
    ASSERT_NE(second->m_children, nullptr);
    EXPECT_TRUE(second->m_children->IsEmpty());
    EXPECT_EQ(m_row.GetCount(), 1);
    EXPECT_EQ(Names(m_items), "A+B+a+b+c");
    EXPECT_EQ(Names(*m_page.m_collector), "A+B+a+b+c");
    EXPECT_EQ(first->m_layoutRect.left, 0);
    EXPECT_EQ(first->m_layoutRect.top, 0);
    EXPECT_EQ(first->m_layoutRect.right, 200);
    EXPECT_EQ(first->m_layoutRect.bottom, 24);
    // The collector deletes the first piece, which deletes everything glued to it.
}

// Thousands of tiny, overlapping, partly empty items: the walk ends, and every item ends up in
// exactly one row or glued into exactly one item of a row.
TEST_F(EngineRows, ACrowdedPageIsCutIntoRowsThatHoldEveryItemOnce)
{
    const std::vector<CRtfXmlText *> items = FillDenseGrid(m_page, 60, 50);
    m_items.AppendList(*m_page.m_collector);
    std::map<const CRtfXmlText *, int> placed;
    int32_t rows = 0;
    m_cursor = m_items.GetHeadPosition();
    while (m_cursor && rows <= int32_t(items.size())) {
        m_page.ExtractRow(m_cursor, &m_items, m_row);
        ASSERT_FALSE(m_row.IsEmpty());
        CountPlaced(m_row, placed);
        ++rows;
    }
    EXPECT_EQ(m_cursor, nullptr);
    EXPECT_GT(rows, 60);
    EXPECT_EQ(MisplacedItems(items, placed), "");
    EXPECT_EQ(m_items.GetCount(), m_page.m_collector->GetCount());
    // The crowd holds touching pieces: fewer items are left than were read.
    EXPECT_LT(m_items.GetCount(), int32_t(items.size()));
}

} // namespace
