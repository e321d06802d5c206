// Sections and columns of the flowing layout: a row starting a section or merging into the
// last one, the column an item belongs to, the row merge with its exact rollback, and the RTF
// column definitions.

#include "GeneratedPage.h"
#include "TextItemFactory.h"
#include "engine/RtfFlowingText.h"
#include "engine/RtfPage.h"
#include "engine/RtfSection.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfUnits.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace
{

// A page whose items are named by their text. Added items are owned by the page's collector
// and listed in the page item list in the order they were added; pieces made with Piece are
// owned by the item they belong to.
class CPageWorld
{
public:
    // The item goes to the collector and to the page item list that row merges work on. m_all
    // keeps every item, pieces included, for lookup and snapshots.
    CRtfXmlText *Add(const std::string &name, const CRect &rect)
    {
        CRtfXmlText *item = MakeItem(rect, name, &m_page).release();
        m_page.Collector()->AddTail(item);
        m_pageItems.AddTail(item);
        m_all.push_back(item);
        return item;
    }

    // The piece is attached only to its owner: it goes into neither the page item list nor the
    // collector.
    CRtfXmlText *Piece(CRtfXmlText *owner, const std::string &name, const CRect &rect)
    {
        CRtfXmlText *item = MakeItem(rect, name, &m_page).release();
        owner->AddChild(item);
        m_all.push_back(item);
        return item;
    }

    // Matches on sentence text and returns the first match in creation order, or nullptr. When a
    // name is repeated, only the first item with that name is reachable here.
    CRtfXmlText *Item(const std::string &name) const
    {
        for (CRtfXmlText *item : m_all)
            if (item->m_sentence.GetText() == name)
                return item;
        return nullptr;
    }

    // Fills `row` with the named items, in the order given.
    void Row(DebugRtfXmlTextList &row, std::initializer_list<const char *> names) const
    {
        // Clearing first lets one row list be refilled. An unknown name puts nullptr into the row.
        row.RemoveAll();
        for (const char *name : names)
            row.AddTail(Item(name));
    }

    // Returns the flowing text's AddRow result. In these tests that is 1 when the row started a
    // new section, and 0 when it merged into the last section or was empty.
    int AddRow(std::initializer_list<const char *> names)
    {
        DebugRtfXmlTextList row;
        Row(row, names);
        return m_page.m_flowingText.AddRow(&row, &m_pageItems, &m_page);
    }

    CRtfSection *Section(int index) const
    {
        // Walks the node links directly; an index past the last section gives nullptr.
        auto pos = m_page.m_flowingText.m_sections.GetHeadPosition();
        for (int i = 0; pos && i < index; ++i)
            pos = pos->m_next;
        return pos ? pos->m_element : nullptr;
    }

    // Every section as its columns left to right, each column as its items top to bottom with
    // their line pieces after a "+".
    std::string Layout() const
    {
        std::string out;
        for (auto pos = m_page.m_flowingText.m_sections.GetHeadPosition(); pos;)
            out += (out.empty() ? "" : " || ") + Columns(*m_page.m_flowingText.m_sections.GetNext(pos));
        return out;
    }

    static std::string Columns(const CRtfSection &section)
    {
        std::string out;
        for (auto pos = section.m_columns.GetHeadPosition(); pos;)
            out += (out.empty() ? "" : " | ") + Names(section.m_columns.GetNext(pos)->m_items);
        return out;
    }

    static std::string Text(const CRect &r)
    {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + ")";
    }

    // Everything a row merge may touch: the lists in order, every item's rectangle, column and
    // child list (absent, or its entries in order), and the first section.
    std::string Snapshot() const
    {
        std::string out = "page: " + Flat(m_pageItems) + "\nstore: " + Flat(*m_page.m_collector) + "\n";
        // Items follow creation order from m_all, so two snapshots line up item by item.
        for (const CRtfXmlText *item : m_all) {
            out += item->m_sentence.GetText() + " " + Text(item->m_layoutRect) + " column " + ColumnName(item) +
                   " children " + (item->m_children ? "[" + Flat(*item->m_children) + "]" : "none") + " size " +
                   std::to_string(item->m_fontSize) + "\n";
        }
        const CRtfSection *first = Section(0);
        if (!first)
            return out;
        out += "section " + Text(first->m_bounds) + ":";
        for (auto pos = first->m_columns.GetHeadPosition(); pos;) {
            const CRtfParagraphs *column = first->m_columns.GetNext(pos);
            out += " " + Text(column->m_bounds) + " [" + Flat(column->m_items) + "]";
        }
        return out + "\n";
    }

    CRtfPage m_page{nullptr, 1};
    // The page item list handed to every merge. Merges may rewrite it, for example when a joined
    // item takes another item's place.
    DebugRtfXmlTextList m_pageItems;
    std::vector<CRtfXmlText *> m_all;

private:
    static std::string Flat(const DebugRtfXmlTextList &list)
    {
        std::string out;
        for (auto pos = list.GetHeadPosition(); pos;)
            out += (out.empty() ? "" : " ") + list.GetNext(pos)->m_sentence.GetText();
        return out;
    }

    // The column as "section.column", counted from 1.
    std::string ColumnName(const CRtfXmlText *item) const
    {
        // An item outside every column shows as -, and one whose column node lies in no listed
        // section shows as ?.
        if (!item->m_column)
            return "-";
        int s = 1;
        for (auto pos = m_page.m_flowingText.m_sections.GetHeadPosition(); pos; ++s) {
            const CRtfSection *section = m_page.m_flowingText.m_sections.GetNext(pos);
            int c = 1;
            // m_column holds the column's list position, so it is compared with each node, not by
            // content.
            for (auto column = section->m_columns.GetHeadPosition(); column; column = column->m_next, ++c)
                if (column == item->m_column)
                    return std::to_string(s) + "." + std::to_string(c);
        }
        return "?";
    }
};

// Columns keep row order, not left-to-right order: B lies left of A, yet it is the second column.
// Each column starts as its item's rectangle. The section bounds are their union: 10 from B's
// left, 5 from C's top, 500 from C's right and 30 from A's bottom.
TEST(EngineSection, TheFirstRowIsASectionWithOneColumnPerItem)
{
    CPageWorld world;
    world.Add("A", {200, 10, 300, 30});
    world.Add("B", {10, 12, 100, 28});
    world.Add("C", {400, 5, 500, 25});
    EXPECT_EQ(world.AddRow({"A", "B", "C"}), 1);
    EXPECT_EQ(world.Layout(), "A | B | C");
    EXPECT_EQ(CPageWorld::Text(world.Section(0)->m_bounds), "(10,5,500,30)");
    EXPECT_EQ(CPageWorld::Text(world.Section(0)->m_columns.GetHead()->m_bounds), "(200,10,300,30)");
    // An empty row returns 0 and adds no section.
    EXPECT_EQ(world.AddRow({}), 0);
    EXPECT_EQ(world.m_page.m_flowingText.m_sections.GetCount(), 1);
}

TEST(EngineSection, ARowOfAsManyItemsUnderTheColumnsIsStackedIntoThem)
{
    CPageWorld world;
    world.Add("A", {10, 10, 100, 30});
    world.Add("B", {200, 10, 300, 30});
    world.Add("C", {10, 40, 90, 60});
    world.Add("D", {200, 40, 300, 60});
    world.AddRow({"A", "B"});
    // C lies under A and D under B, so no column is added, and A's column grows to the union,
    // 10-100 by 10-60.
    EXPECT_EQ(world.AddRow({"C", "D"}), 0);
    EXPECT_EQ(world.Layout(), "A C | B D");
    EXPECT_EQ(CPageWorld::Text(world.Section(0)->m_bounds), "(10,10,300,60)");
    EXPECT_EQ(CPageWorld::Text(world.Section(0)->m_columns.GetHead()->m_bounds), "(10,10,100,60)");
}

struct SBandCase
{
    const char *what;
    std::vector<CRect> row;
    int result;
    const char *layout;
};

// A section of columns A (100-200) and B (300-400) over the band 10-30, and a row of three.
TEST(EngineSection, AWiderRowBelowTheSectionStartsANewOneUnlessItReachesPastItsRight)
{
    // A result of 1 means the row became a second section, shown after ||; 0 means its items went
    // into the existing section. In the first case C starts at 150, inside the span 100-400. In
    // the second case all three items start past 400.
    const SBandCase cases[] = {
        {"below, starting within the span",
         {{150, 40, 180, 60}, {250, 40, 280, 60}, {350, 40, 380, 60}},
         1,
         "A | B || C | D | E"},
        {"below, starting wholly right", {{410, 40, 430, 60}, {450, 40, 470, 60}, {500, 40, 520, 60}}, 0, "A | B | C | D | E"},
        // Merged, C and D would become columns reaching up beside A and B: a new band instead.
        {"below, starting wholly left", {{10, 40, 30, 60}, {50, 40, 90, 60}, {150, 40, 180, 60}}, 1, "A | B || C | D | E"},
        // Not wholly below: the merge decides, and an item straddling A's bottom fits nowhere.
        {"one item reaching up into the section",
         {{150, 40, 180, 60}, {250, 25, 280, 45}, {350, 40, 380, 60}},
         0,
         "A C | D | B E"},
        {"one item straddling a column's bottom", {{150, 20, 180, 40}, {250, 40, 280, 60}, {350, 40, 380, 60}}, 1, "A | B || C | D | E"},
    };
    // Each case builds a fresh page, so the cases never see each other's items.
    for (const SBandCase &c : cases) {
        SCOPED_TRACE(c.what);
        CPageWorld world;
        world.Add("A", {100, 10, 200, 30});
        world.Add("B", {300, 10, 400, 30});
        world.AddRow({"A", "B"});
        const char *names[] = {"C", "D", "E"};
        for (size_t i = 0; i < c.row.size(); ++i)
            world.Add(names[i], c.row[i]);
        EXPECT_EQ(world.AddRow({"C", "D", "E"}), c.result);
        EXPECT_EQ(world.Layout(), c.layout);
    }
}

struct SColumnCase
{
    const char *what;
    CRect rect;
    int column; // 0 for A, 1 for B, -1 for none
    // Whether the item should become a new column beside the returned column instead of joining
    // it.
    bool insertNew;
    // 1 puts that new column after the returned column and 0 puts it before: an item in the gap
    // returns B with 0, and one right of B returns B with 1.
    int insertAfter;
    int16_t size; // the item's font size afterwards, from 10
};

// Columns A (10-100) and B (200-300), both over the band 10-30; every item is 20 high.
TEST(EngineSection, FindColumnPlacesAnItemByTheColumnEdges)
{
    // The reach into B is measured against the item's height of 20: a right edge of 218 goes 18
    // units past B's left edge at 200, giving 0.9, and 219 goes 19 units, giving 0.95. Cases with
    // size 9 expect FindColumn to lower the item's font by one point.
    const SColumnCase cases[] = {
        {"under A", {20, 40, 90, 60}, 0, false, 0, 10},
        {"starting on A's right edge: judged by B", {100, 40, 250, 60}, 1, false, 0, 10},
        {"starting a unit inside A: spans both", {99, 40, 250, 60}, -1, false, 0, 10},
        {"reaching into B by 0.9 of its height", {150, 15, 218, 35}, 1, false, 0, 10},
        // 19 / 20 lies above the single-precision 0.95, so B's own edge tests decide.
        {"reaching into B by 0.95 of its height", {150, 15, 219, 35}, -1, false, 0, 10},
        {"in the gap", {120, 40, 180, 60}, 1, true, 0, 10},
        {"left of A, beside it", {0, 15, 10, 35}, 0, true, 0, 10},
        {"left of A and wholly below it: stacked", {0, 40, 10, 60}, 0, false, 0, 10},
        {"right of B", {300, 40, 350, 60}, 1, true, 1, 10},
        {"straddling A's bottom by half", {20, 20, 90, 40}, -1, false, 0, 10},
        {"straddling A's bottom by 35 %", {20, 23, 90, 43}, -1, false, 0, 10},
        {"dipping 25 % into A, ending on its edge", {20, 25, 100, 45}, 0, false, 0, 9},
        {"dipping 25 % into A, ending inside it", {20, 25, 99, 45}, 0, false, 0, 10},
        {"ending two units before B", {50, 40, 198, 60}, 0, false, 0, 9},
        {"ending three units before B", {50, 40, 197, 60}, 0, false, 0, 10},
        {"ending on B's left edge", {50, 40, 200, 60}, -1, false, 0, 10},
        {"no width", {50, 40, 50, 60}, -1, false, 0, 10},
        {"a point", {50, 40, 50, 40}, 0, false, 0, 10},
    };
    for (const SColumnCase &c : cases) {
        SCOPED_TRACE(c.what);
        CPageWorld world;
        world.Add("A", {10, 10, 100, 30});
        world.Add("B", {200, 10, 300, 30});
        world.AddRow({"A", "B"});
        CRtfSection *section = world.Section(0);
        CRtfXmlText *item = world.Add("M", c.rect);
        bool insertNew = false;
        int insertAfter = 0;
        int side = 0;
        const TColumnPosition found = section->FindColumn(item, item->m_layoutRect, insertNew, insertAfter, side);
        TColumnPosition expected = nullptr;
        if (c.column >= 0)
            expected = c.column == 0 ? section->m_columns.GetHeadPosition() : section->m_columns.GetTailPosition();
        EXPECT_EQ(found, expected);
        EXPECT_EQ(insertNew, c.insertNew);
        EXPECT_EQ(insertAfter, c.insertAfter);
        // No case here continues a line sideways, so side stays 0.
        EXPECT_EQ(side, 0);
        EXPECT_EQ(item->m_fontSize, c.size);
        // The first run of the sentence must follow the item's size change, not only the item's
        // own field.
        EXPECT_EQ(int(item->m_sentence.GetHead()->m_fontSize), int(c.size));
    }
}

TEST(EngineSection, FindColumnSaysOnWhichSideAnItemContinuesTheLowestLine)
{
    // The column's first line A is narrower than the column, which its second line G widens.
    CPageWorld world;
    world.Add("A", {50, 10, 100, 30});
    world.Add("G", {10, 40, 200, 60});
    world.AddRow({"A"});
    world.AddRow({"G"});
    CRtfSection *section = world.Section(0);
    // Each case adds another M to the same page without merging it, so the column keeps only A and
    // G. An item wholly left of A's 50-100 gets side -1, one wholly right of it gets 1, and one
    // crossing A's left edge gets 0.
    const struct
    {
        CRect rect;
        TColumnPosition column;
        int side;
    } cases[] = {
        {{20, 42, 45, 60}, section->m_columns.GetHeadPosition(), -1},
        {{120, 42, 190, 60}, section->m_columns.GetHeadPosition(), 1},
        {{40, 42, 70, 60}, section->m_columns.GetHeadPosition(), 0},
        // Within the first line's extent: no decision without joined pieces, so no column.
        {{60, 42, 90, 60}, nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(CPageWorld::Text(c.rect));
        CRtfXmlText *item = world.Add("M", c.rect);
        bool insertNew = false;
        int insertAfter = 0;
        int side = 0;
        EXPECT_EQ(section->FindColumn(item, item->m_layoutRect, insertNew, insertAfter, side), c.column);
        EXPECT_EQ(side, c.side);
        EXPECT_FALSE(insertNew);
    }
    // With a joined piece a over 60-100 the placement inside A's extent is decided: N at 60-90 now
    // gets the column and side 1.
    world.Piece(world.Item("A"), "a", {60, 10, 100, 30});
    CRtfXmlText *inside = world.Add("N", {60, 42, 90, 60});
    bool insertNew = false;
    int insertAfter = 0;
    int side = 0;
    EXPECT_EQ(section->FindColumn(inside, inside->m_layoutRect, insertNew, insertAfter, side),
              section->m_columns.GetHeadPosition());
    EXPECT_EQ(side, 1);
}

TEST(EngineSection, ItemsOutsideTheColumnsBecomeNewColumnsInPlace)
{
    CPageWorld world;
    world.Add("A", {100, 10, 200, 30});
    world.Add("B", {400, 10, 500, 30});
    world.Add("L", {10, 20, 50, 40}); // beside A: below it, L would stack in A
    world.Add("G", {250, 40, 300, 60});
    world.Add("R", {600, 40, 700, 60});
    world.Add("S", {750, 40, 800, 60});
    world.Add("U", {120, 40, 180, 60});
    // L reaches up beside A's band 10-30 and cannot stack. G falls between A and B, R and S lie
    // past B, and U stacks under A. Each new column is inserted at its place.
    world.AddRow({"A", "B"});
    EXPECT_EQ(world.AddRow({"L", "G", "R", "S", "U"}), 0);
    EXPECT_EQ(world.Layout(), "L | A U | G | B | R | S");
    EXPECT_EQ(CPageWorld::Text(world.Section(0)->m_bounds), "(10,10,800,60)");
}

struct SSameColumnCase
{
    const char *what;
    CRect first;
    CRect second;
    int result;
    const char *layout;
};

// Two row items falling into column A in a row: stacked, one line, or a row that does not fit.
TEST(EngineSection, TwoItemsOfOneColumnInARowStackJoinOrRefuseTheRow)
{
    // Each case is measured against C's line at 40-60. Sharing a fifth (56-60 of 20) stacks D
    // under C. Sharing a half or four fifths refuses the row, so it becomes a new section. Full
    // sharing joins D into C's line only when D ends further right.
    const SSameColumnCase cases[] = {
        {"sharing a fifth", {10, 40, 60, 60}, {70, 56, 100, 76}, 0, "A C D | B"},
        {"sharing all, ending further right", {10, 40, 60, 60}, {70, 40, 100, 60}, 0, "A C+D | B"},
        {"sharing all, ending further left", {10, 40, 60, 60}, {10, 40, 50, 60}, 0, "A C D | B"},
        {"sharing half", {10, 40, 60, 60}, {70, 50, 100, 70}, 1, "A | B || C | D"},
        {"sharing four fifths", {10, 40, 60, 60}, {70, 44, 100, 64}, 1, "A | B || C | D"},
        // Just above 0.8 in double precision, not above its single-precision value.
        {"sharing 0.80000001", {10, 100, 60, 100000100}, {70, 20000099, 100, 120000099}, 1, "A | B || C | D"},
        {"sharing 0.80000002", {10, 100, 60, 100000100}, {70, 20000098, 100, 120000098}, 0, "A C+D | B"},
    };
    // In the last two cases the shared part is 80000001 or 80000002 out of a height of 100000000.
    // Single-precision 0.8 is about 0.80000001192, which lies between those two ratios, so only
    // the second ratio is above it.
    for (const SSameColumnCase &c : cases) {
        SCOPED_TRACE(c.what);
        CPageWorld world;
        world.Add("A", {10, 10, 100, 30});
        world.Add("B", {200, 10, 300, 30});
        world.AddRow({"A", "B"});
        world.Add("C", c.first);
        world.Add("D", c.second);
        EXPECT_EQ(world.AddRow({"C", "D"}), c.result);
        EXPECT_EQ(world.Layout(), c.layout);
    }
}

TEST(EngineSection, ARefusedRowLeavesEverythingExactlyAsItWas)
{
    CPageWorld world;
    world.Add("A", {10, 10, 100, 30});
    world.Add("B", {200, 10, 300, 30});
    world.AddRow({"A", "B"});
    world.Add("Q", {120, 40, 180, 60});  // in the gap: queued for a new column
    world.Add("F", {210, 40, 290, 60});  // under B
    world.Add("C", {10, 40, 60, 60});    // under A
    world.Add("D", {70, 40, 100, 60});   // C's line: joined to it
    world.Add("E", {10, 50, 100, 70});   // half over C's line: the row does not fit
    world.Piece(world.Item("D"), "d", {90, 40, 100, 60});
    // Q, F and D would each change the section or C if they were kept. The equal snapshot
    // afterwards shows that none of those changes survives the refusal.
    const std::string before = world.Snapshot();
    DebugRtfXmlTextList row;
    world.Row(row, {"Q", "F", "C", "D", "E"});
    EXPECT_EQ(world.Section(0)->MergeRow(&row, &world.m_pageItems, &world.m_page), kRowNotMerged);
    EXPECT_EQ(world.Snapshot(), before);
    // The row keeps its items in order, and D keeps its piece d.
    EXPECT_EQ(Names(row), "Q F C D+d E");
    // C is left with no child list at all, not merely an empty one.
    EXPECT_EQ(world.Item("C")->m_children, nullptr);

    // Offered to the flowing text, the refused row becomes a second section with one column per
    // item.
    EXPECT_EQ(world.m_page.m_flowingText.AddRow(&row, &world.m_pageItems, &world.m_page), 1);
    EXPECT_EQ(world.Layout(), "A | B || Q | F | C | D+d | E");
}

// Sections of columns A+G (10-200) and B+H (300-400), and a third row whose first item S
// continues G's line on its right.
void BuildSideJoinPage(CPageWorld &world)
{
    world.Add("A", {10, 10, 100, 30});
    world.Add("B", {300, 10, 400, 30});
    world.Add("G", {10, 40, 200, 60});
    world.Add("H", {300, 40, 400, 60});
    world.Add("S", {120, 42, 190, 60});
    world.Add("C", {10, 70, 60, 90});
    world.Add("D", {70, 70, 100, 90});
    world.Add("E", {10, 80, 100, 100});
    world.Piece(world.Item("S"), "s", {180, 42, 190, 60});
    world.AddRow({"A", "B"});
    world.AddRow({"G", "H"});
}

TEST(EngineSection, ARefusedRowKeepsOnlyItsSideJoins)
{
    CPageWorld refused;
    BuildSideJoinPage(refused);
    EXPECT_EQ(refused.AddRow({"S", "C", "D", "E"}), 1);
    // The refused row still leaves S joined into G's line, with S's piece s after it. C, D and E
    // form the new section.
    EXPECT_EQ(refused.Layout(), "A G+S+s | B H || C | D | E");

    CPageWorld joinedOnly;
    BuildSideJoinPage(joinedOnly);
    EXPECT_EQ(joinedOnly.AddRow({"S"}), 0);
    EXPECT_EQ(joinedOnly.Layout(), "A G+S+s | B H");
    // Equal snapshots with a page where S alone was merged show that the side join is the only
    // change the refused row keeps.
    EXPECT_EQ(refused.Snapshot(), joinedOnly.Snapshot());
    // S's piece moved into G's line, so S keeps no child list.
    EXPECT_EQ(refused.Item("S")->m_children, nullptr);
}

TEST(EngineSection, AnItemLeftOfTheLowestLineHeadsItAndTheColumnKeepsItsOtherLines)
{
    CPageWorld world;
    world.Add("A", {50, 10, 100, 30});
    world.Add("G", {10, 40, 100, 60});
    world.Add("M", {20, 42, 45, 60});
    world.Piece(world.Item("G"), "g", {60, 40, 100, 60});
    world.AddRow({"A"});
    world.AddRow({"G"});
    EXPECT_EQ(world.AddRow({"M"}), 0);
    // M lies left of G's line, so it heads that line with G and g joined after it. A stays as the
    // column's first line.
    EXPECT_EQ(world.Layout(), "A M+G+g");
    EXPECT_EQ(world.Item("G")->m_children, nullptr);
    // M's rectangle becomes the whole line, taking G's 10-100 by 40-60.
    EXPECT_EQ(CPageWorld::Text(world.Item("M")->m_layoutRect), "(10,40,100,60)");
    // Both the page item list and the collector show M in G's place.
    EXPECT_EQ(Names(world.m_pageItems), "A M+G+g");
    EXPECT_EQ(Names(*world.m_page.m_collector), "A M+G+g");
    EXPECT_EQ(CPageWorld::Text(world.Section(0)->m_bounds), "(10,10,100,60)");
}

TEST(EngineSection, AbsentOrEmptyRowsAreNotMerged)
{
    CRtfSection section(1);
    DebugRtfXmlTextList row;
    // A null row and an empty row give the same kRowEmpty result, with no page or item list
    // needed.
    EXPECT_EQ(section.MergeRow(nullptr, nullptr, nullptr), kRowEmpty);
    EXPECT_EQ(section.MergeRow(&row, nullptr, nullptr), kRowEmpty);
    TRtfFlowingText<void> sections;
    EXPECT_EQ(sections.AddRow(nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(sections.m_sections.IsEmpty());
}

// Builds the paragraph expected for one line: indent and line height are given in units and
// written in twips, followed by the run's group and \par.
std::string Line(const std::string &text, int indent, int height)
{
    return "\\pard\\li" + std::to_string(ToTwips(indent)) + "\\ri0\\sl-" + std::to_string(ToTwips(height)) +
           "\\slmult0 " + RunRtf(text) + "\\par";
}

TEST(EngineSection, ColumnsTileTheSectionAndAreWrittenWithTheirWidths)
{
    CPageWorld world;
    world.Add("A", {10, 10, 100, 30});
    world.Add("B", {200, 15, 300, 30});
    world.AddRow({"A", "B"});
    CRtfSection *section = world.Section(0);
    // Widths 190 and 100 units.
    EXPECT_EQ(section->GetRtf(&world.m_page), "\\cols2\\colno1\\colw2533\\colsr-0\\colno2\\colw1333" +
                                                  Line("A", 0, 20) + "\\column" + Line("B", 0, 20));
    // A's column is widened to 200, B's left edge, and B's column is lifted to the section top at
    // 10. 190 units is 2533.3 twips and 100 is 1333.3, both truncated.
    EXPECT_EQ(CPageWorld::Text(section->m_columns.GetHead()->m_bounds), "(10,10,200,30)");
    EXPECT_EQ(CPageWorld::Text(section->m_columns.GetTail()->m_bounds), "(200,10,300,30)");
}

TEST(EngineSection, OneColumnIsWrittenWithoutAColumnDefinition)
{
    CPageWorld world;
    world.Add("A", {40, 10, 100, 30});
    world.Add("C", {10, 40, 90, 60});
    world.AddRow({"A"});
    world.AddRow({"C"});
    CRtfSection *section = world.Section(0);
    // A single column writes only its paragraphs. A's indent of 30 matches its left edge at 40
    // less the column's left edge at 10.
    EXPECT_EQ(section->GetRtf(&world.m_page), Line("A", 30, 20) + Line("C", 0, 30));
    // The column spans 10 to 100, so 90 units gives 1200 twips.
    EXPECT_EQ(section->GetColumnsRtf(), "\\cols1\\colno1\\colw1200");

    CRtfSection empty(1);
    EXPECT_EQ(empty.m_columns.GetCount(), 1);
    // A section whose only column holds no items writes nothing.
    EXPECT_EQ(empty.GetRtf(&world.m_page), "");
}

TEST(EngineSection, FitColumnsGivesEachGapToTheColumnOnItsLeft)
{
    CRtfSection section(3);
    section.m_bounds = {0, 5, 600, 95};
    const CRect columns[] = {{20, 10, 150, 50}, {200, 40, 300, 90}, {400, 30, 500, 60}};
    int i = 0;
    for (auto pos = section.m_columns.GetHeadPosition(); pos;)
        section.m_columns.GetNext(pos)->m_bounds = columns[i++];
    // Each column takes the section's top and bottom. The first column starts at the section's
    // left, the last ends at its right, and each right edge moves to the next column's left edge:
    // 150 becomes 200 and 300 becomes 400.
    section.FitColumns();
    std::string fitted;
    for (auto pos = section.m_columns.GetHeadPosition(); pos;)
        fitted += CPageWorld::Text(section.m_columns.GetNext(pos)->m_bounds);
    EXPECT_EQ(fitted, "(0,5,200,95)(200,5,400,95)(400,5,600,95)");
}

// A crowded page cut into rows and merged row by row: every item ends up in exactly one column
// or joined into exactly one item that is.
TEST(EngineSection, ACrowdedPageEndsUpWithEveryItemWrittenOnce)
{
    CRtfPage page(nullptr, 1);
    const std::vector<CRtfXmlText *> items = FillDenseGrid(page, 40, 40);
    DebugRtfXmlTextList pageItems;
    // The page item list starts as a copy of the collector's contents.
    pageItems.AppendList(*page.m_collector);
    EXPECT_EQ(page.BuildSections(&pageItems), 1);
    std::map<const CRtfXmlText *, int> placed;
    int32_t columns = 0;
    for (auto pos = page.m_flowingText.m_sections.GetHeadPosition(); pos;) {
        const CRtfSection *section = page.m_flowingText.m_sections.GetNext(pos);
        // Each column of each section is counted, and every item it holds is recorded in placed.
        for (auto column = section->m_columns.GetHeadPosition(); column; column = column->m_next, ++columns)
            CountPlaced(column->m_element->m_items, placed);
    }
    EXPECT_EQ(MisplacedItems(items, placed), "");
    EXPECT_GT(columns, 1);
    // After all the joins, the page item list and the collector must hold the same number of
    // entries.
    EXPECT_EQ(pageItems.GetCount(), page.m_collector->GetCount());
}

} // namespace
