// Ruled tables found on pages built in code: grids with spans, rule-only tables, and the
// frames, underlines, forms and damaged rules that must stay text and drawings.

#include "RuledTablePage.h"
#include "engine/RtfGridFinder.h"
#include "engine/RtfUnits.h"
#include "tests/support/RtfTableText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace
{

size_t CountWord(const std::string &rtf, const std::string &word)
{
    size_t count = 0;
    for (size_t at = FindWord(rtf, word); at != std::string::npos; at = FindWord(rtf, word, at + 1))
        ++count;
    return count;
}

// The words of every cell "rRcC" of a grid that the RTF lacks.
int MissingWords(const std::string &rtf, int rows, int columns)
{
    int missing = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            missing += FindWord(rtf, CRuledPage::CellWord(r, c)) == std::string::npos;
    return missing;
}

// A 6 x 5 grid of 60 x 24 unit cells whose second row has one cell over columns 1 to 3 (the
// rules between them not drawn), below a line of running text.
void SpanGrid(CRuledPage &page)
{
    page.Word(100, 60, "Before", 0);
    const int left = 100, top = 100, width = 60, height = 24;
    for (int r = 0; r <= 5; ++r)
        page.Across(left, left + 6 * width, top + r * height);
    for (int c = 0; c <= 6; ++c) {
        if (c == 2 || c == 3) {
            page.Down(left + c * width, top, top + height);
            page.Down(left + c * width, top + 2 * height, top + 5 * height);
        } else {
            page.Down(left + c * width, top, top + 5 * height);
        }
    }
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            if (r != 1 || c < 2 || c > 3)
                page.Word(left + c * width + 4, top + r * height + 6, CRuledPage::CellWord(r, c));
    page.Word(100, 260, "After", 0);
}

// Ten columns under a top rule, a rule under the header and a bottom rule: a paper's table.
void PaperTable(CRuledPage &page, double thick)
{
    const int left = 90, width = 60;
    page.Across(left, left + 10 * width, 100, thick);
    page.Across(left, left + 10 * width, 122, thick / 2);
    page.Across(left, left + 10 * width, 200, thick);
    for (int c = 0; c < 10; ++c) {
        page.Word(left + c * width + 8, 105, "H" + std::to_string(c));
        for (int r = 0; r < 4; ++r)
            page.Word(left + c * width + 8, 128 + r * 17, CRuledPage::CellWord(r, c), 30);
    }
}

} // namespace

struct TTableCase
{
    const char *name;
    std::function<void(CRuledPage &)> build;
    size_t tables;
    TTableShape first;
};

TEST(RuledTables, FoundWithTheirShape)
{
    const TTableCase cases[] = {
        {"6 x 5 grid with a cell over three columns", SpanGrid, 1, {5, 6, 2, 0, 0, 28}},
        {"grid with shaded header row",
         [](CRuledPage &p) {
             p.Fill(100, 100, 340, 124, 0.8);
             p.Grid(100, 100, 4, 3, 60, 24);
         },
         1, {3, 4, 0, 0, 4, 12}},
        {"grid drawn twice, slightly shifted",
         [](CRuledPage &p) {
             p.Grid(100, 100, 3, 3, 60, 24);
             for (int r = 0; r <= 3; ++r)
                 p.Across(101, 281, 100.8 + r * 24);
         },
         1, {3, 3, 0, 0, 0, 9}},
        {"rules that stop two units short of meeting",
         [](CRuledPage &p) {
             for (int r = 0; r <= 3; ++r)
                 p.Across(102, 278, 100 + r * 24);
             for (int c = 0; c <= 3; ++c)
                 p.Down(100 + c * 60, 102, 170);
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 3; ++c)
                     p.Word(104 + c * 60, 106 + r * 24, CRuledPage::CellWord(r, c));
         },
         1, {3, 3, 0, 0, 0, 9}},
        {"cell over two rows where a rule is missing",
         [](CRuledPage &p) {
             p.Across(100, 280, 100), p.Across(100, 280, 124), p.Across(160, 280, 148), p.Across(100, 280, 172);
             for (int c = 0; c <= 3; ++c)
                 p.Down(100 + c * 60, 100, 172);
             p.Word(104, 106, "head"), p.Word(164, 106, "a"), p.Word(224, 106, "b");
             p.Word(104, 140, "tall"), p.Word(164, 130, "c"), p.Word(224, 130, "d");
             p.Word(164, 154, "e"), p.Word(224, 154, "f");
         },
         1, {3, 3, 0, 1, 0, 8}},
        {"grid ruled around its header and body only: a row per line of text",
         [](CRuledPage &p) {
             p.Across(100, 280, 100), p.Across(100, 280, 124), p.Across(100, 280, 200);
             for (int c = 0; c <= 3; ++c)
                 p.Down(100 + c * 60, 100, 200);
             for (int c = 0; c < 3; ++c) {
                 p.Word(104 + c * 60, 106, "H" + std::to_string(c));
                 for (int r = 0; r < 4; ++r)
                     p.Word(104 + c * 60, 128 + r * 17, CRuledPage::CellWord(r, c));
             }
         },
         1, {5, 3, 0, 0, 0, 15}},
        {"cell whose text wraps over two lines stays one cell",
         [](CRuledPage &p) {
             p.Grid(100, 100, 2, 2, 90, 24);
             p.Across(100, 280, 148), p.Down(100, 148, 190), p.Down(190, 148, 190), p.Down(280, 148, 190);
             p.Across(100, 280, 190);
             p.Word(104, 152, "wrapped"), p.Word(104, 168, "text"), p.Word(194, 152, "one");
         },
         1, {3, 2, 0, 0, 0, 7}},
        {"table ruled above, under the header and below", [](CRuledPage &p) { PaperTable(p, 0); }, 1,
         {5, 10, 0, 0, 0, 50}},
        {"the same with rules drawn as thin fills", [](CRuledPage &p) { PaperTable(p, 1.2); }, 1,
         {5, 10, 0, 0, 0, 50}},
        {"framed paragraph",
         [](CRuledPage &p) {
             p.Frame(90, 90, 400, 150);
             p.Word(100, 100, "A framed"), p.Word(160, 100, "note"), p.Word(100, 120, "in two lines");
         },
         0, {}},
        {"underlined heading",
         [](CRuledPage &p) {
             p.Word(100, 100, "Heading"), p.Across(100, 142, 113);
             p.Word(100, 130, "Body"), p.Word(140, 130, "text");
         },
         0, {}},
        {"form of separate boxes",
         [](CRuledPage &p) {
             for (int i = 0; i < 4; ++i) {
                 p.Word(100, 100 + i * 40, "Field" + std::to_string(i));
                 p.Frame(180, 96 + i * 40, 400, 116 + i * 40);
             }
         },
         0, {}},
        {"grid drawn under a turned matrix",
         [](CRuledPage &p) {
             p.Turn();
             p.Grid(100, 100, 3, 3, 60, 24);
         },
         0, {}},
        {"grid without text", [](CRuledPage &p) {
             for (int r = 0; r <= 3; ++r)
                 p.Across(100, 280, 100 + r * 24);
             for (int c = 0; c <= 3; ++c)
                 p.Down(100 + c * 60, 100, 172);
         },
         0, {}},
        {"grid of 200 x 200 cells: more columns than a row takes",
         [](CRuledPage &p) {
             for (int i = 0; i <= 200; ++i)
                 p.Across(10, 810, 10 + i * 5), p.Down(10 + i * 4, 10, 1010);
             p.Word(11, 11, "a"), p.Word(51, 11, "b");
         },
         0, {}},
        {"three rules over running text, no column gap",
         [](CRuledPage &p) {
             p.Across(100, 500, 100), p.Across(100, 500, 120), p.Across(100, 500, 200);
             p.Word(100, 104, "Title", 60);
             for (int line = 0; line < 4; ++line)
                 for (int w = 0; w < 8; ++w)
                     p.Word(100 + w * 50 + (line * 17) % 40, 126 + line * 17, "word", 40);
         },
         0, {}},
    };
    for (const TTableCase &c : cases) {
        CRuledPage page;
        c.build(page);
        std::vector<TTableShape> shapes;
        page.Convert(&shapes);
        ASSERT_EQ(shapes.size(), c.tables) << c.name;
        if (shapes.empty())
            continue;
        const TTableShape &s = shapes[0];
        EXPECT_EQ(s.m_rows, c.first.m_rows) << c.name;
        EXPECT_EQ(s.m_columns, c.first.m_columns) << c.name;
        EXPECT_EQ(s.m_mergedLeft, c.first.m_mergedLeft) << c.name;
        EXPECT_EQ(s.m_mergedUp, c.first.m_mergedUp) << c.name;
        EXPECT_EQ(s.m_shaded, c.first.m_shaded) << c.name;
        EXPECT_EQ(s.m_pieces, c.first.m_pieces) << c.name;
    }
}

// The grid is written as rows in its place between the text above and below it, each word
// once, and its rules are no longer drawn as shapes.
TEST(RuledTables, WrittenAsRowsInTheRunningText)
{
    CRuledPage page;
    SpanGrid(page);
    size_t kept = 0;
    const std::string rtf = page.Convert(nullptr, &kept);
    EXPECT_EQ(kept, 0u);
    EXPECT_EQ(Count(rtf, "\\trowd"), 5u);
    EXPECT_EQ(Count(rtf, "\\row\n"), 5u);
    EXPECT_EQ(Count(rtf, "\\clmgf"), 1u);
    EXPECT_EQ(Count(rtf, "\\clmrg"), 2u);
    EXPECT_EQ(Count(rtf, "\\cellx"), 30u);
    EXPECT_EQ(Count(rtf, "\\cell\n"), 30u);
    EXPECT_EQ(MissingWords(rtf, 1, 6), 0);
    EXPECT_LT(FindWord(rtf, "Before"), rtf.find("\\trowd"));
    EXPECT_GT(FindWord(rtf, "After"), rtf.rfind("\\row"));
    for (const char *word : {"r4c5", "r1c0", "r1c1", "r1c4"})
        EXPECT_EQ(CountWord(rtf, word), 1u) << word;
    // Every drawn edge keeps its border; the merged cells have none between them.
    EXPECT_NE(rtf.find("\\clbrdrt\\brdrs\\brdrw"), std::string::npos);
}

TEST(RuledTables, SwitchedOffTheyStayTextAndDrawings)
{
    SetNoTables(true);
    CRuledPage page;
    SpanGrid(page);
    std::vector<TTableShape> shapes;
    size_t kept = 0;
    const std::string rtf = page.Convert(&shapes, &kept);
    SetNoTables(false);
    EXPECT_TRUE(shapes.empty());
    EXPECT_EQ(rtf.find("\\trowd"), std::string::npos);
    EXPECT_GT(kept, 0u);
    EXPECT_EQ(CountWord(rtf, "r4c5"), 1u);
}

// Shaded cells take the fill's own colour, which the colour table gains.
TEST(RuledTables, ShadedHeaderCells)
{
    CRuledPage page;
    page.Fill(100, 100, 340, 124, 0.5);
    page.Grid(100, 100, 4, 3, 60, 24);
    size_t kept = 0;
    const std::string rtf = page.Convert(nullptr, &kept);
    EXPECT_EQ(kept, 0u);
    const int grey = ColourIndex(rtf, "\\red128\\green128\\blue128");
    ASSERT_GT(grey, 0) << rtf.substr(0, 300);
    EXPECT_EQ(Count(rtf, "\\clcbpat" + std::to_string(grey) + "\\"), 4u);
    EXPECT_EQ(Count(rtf, "\\clcbpat"), 4u);
}

// Each border names its rule's own colour: red rules across, blue ones down.
TEST(RuledTables, BordersTakeTheirExactColours)
{
    CRuledPage page;
    page.StrokeColour(1, 0, 0);
    for (int r = 0; r <= 2; ++r)
        page.Across(100, 280, 100 + r * 30);
    page.StrokeColour(0, 0, 1);
    for (int c = 0; c <= 2; ++c)
        page.Down(100 + c * 90, 100, 160);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            page.Word(104 + c * 90, 109 + r * 30, CRuledPage::CellWord(r, c));
    page.Word(100, 200, "After");
    const std::string rtf = page.Convert();
    EXPECT_EQ(BorderColourMismatch(rtf, "\\red255\\green0\\blue0", "\\red0\\green0\\blue255"), "");
    EXPECT_EQ(MissingWords(rtf, 2, 2), 0);
    EXPECT_EQ(CountWord(rtf, "After"), 1u);
    EXPECT_EQ(Count(rtf, "{"), Count(rtf, "}"));
}

struct TPictureCase
{
    const char *name;
    std::function<void(CRuledPage &)> build;
    // Per cell, its words and pictures in order (see HoldsInOrder).
    std::vector<std::vector<std::string>> cells;
    // Pictures left as shapes.
    size_t shapes;
    // The size the first picture is written at, when checked.
    std::string size;
};

std::string PictureSize(double left, double top, double right, double bottom)
{
    return "\\picwgoal" + std::to_string(ToTwips(right) - ToTwips(left)) + "\\pichgoal" +
           std::to_string(ToTwips(bottom) - ToTwips(top));
}

// Pictures within a cell are written in the cell's text, as large as on the page, and not
// also as shapes; a picture over two cells stays a shape.
TEST(RuledTables, PicturesInCellsStayInThem)
{
    const TPictureCase cases[] = {
        {"picture after the word of a cell of a 2 x 2 grid",
         [](CRuledPage &p) {
             p.Grid(100, 100, 2, 2, 90, 30);
             p.Picture(230, 135, 260, 155);
         },
         {{"r0c0"}, {"r0c1"}, {"r1c0"}, {"r1c1", "P"}},
         0,
         PictureSize(230, 135, 260, 155)},
        {"flags before the names of a header row",
         [](CRuledPage &p) {
             const char *names[] = {"France", "Italy", "Spain"};
             for (int c = 0; c < 3; ++c) {
                 p.Picture(104 + c * 90, 106, 124 + c * 90, 118);
                 p.Word(128 + c * 90, 106, names[c]);
                 p.Word(104 + c * 90, 136, std::to_string(10 + c));
             }
             for (int r = 0; r <= 2; ++r)
                 p.Across(100, 370, 100 + r * 30);
             for (int c = 0; c <= 3; ++c)
                 p.Down(100 + c * 90, 100, 160);
         },
         {{"P", "France"}, {"P", "Italy"}, {"P", "Spain"}, {"10"}, {"11"}, {"12"}},
         0,
         PictureSize(104, 106, 124, 118)},
        {"picture on a line of its own above the word",
         [](CRuledPage &p) {
             p.Grid(100, 100, 2, 2, 90, 60);
             p.Picture(104, 102, 150, 120);
             p.Word(194, 102, "top");
         },
         {{"P", "\\par", "r0c0"}, {"top", "r0c1"}, {"r1c0"}, {"r1c1"}},
         0,
         ""},
        {"picture over two cells stays a shape",
         [](CRuledPage &p) {
             p.Grid(100, 100, 2, 2, 90, 30);
             p.Picture(150, 135, 230, 155);
         },
         {{"r0c0"}, {"r0c1"}, {"r1c0"}, {"r1c1"}},
         1,
         ""},
    };
    for (const TPictureCase &c : cases) {
        CRuledPage page;
        c.build(page);
        size_t kept = 0;
        const std::string rtf = page.Convert(nullptr, &kept);
        const std::vector<std::string> cells = CellTexts(rtf);
        ASSERT_EQ(cells.size(), c.cells.size()) << c.name;
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_TRUE(HoldsInOrder(cells[i], c.cells[i])) << c.name << ", cell " << i << ": " << cells[i];
        EXPECT_EQ(kept, c.shapes) << c.name;
        EXPECT_EQ(Count(rtf, "{\\shp\n"), c.shapes) << c.name;
        EXPECT_EQ(Count(rtf, "\\pngblip"), c.shapes + Count(rtf, "{\\pict\\pngblip")) << c.name;
        EXPECT_TRUE(c.size.empty() || rtf.find(c.size) != std::string::npos) << c.name;
    }
}

// A table split over two pages is two tables, every word kept once; when the second part
// repeats the first row, that row is written as a heading row.
TEST(RuledTables, TableAcrossTwoPages)
{
    for (const bool sameHead : {true, false}) {
        CRuledPage first, second;
        first.Grid(100, 1000, 3, 4, 60, 24);
        second.Grid(100, 80, 3, 3, 60, 24);
        if (!sameHead)
            second.Word(140, 86, "new");
        std::vector<TTableShape> shapes;
        const std::string rtf = first.Convert(&shapes, nullptr, &second);
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_EQ(shapes[0].m_rows, 4u);
        EXPECT_EQ(shapes[1].m_rows, 3u);
        EXPECT_EQ(Count(rtf, "\\trowd"), 7u);
        EXPECT_EQ(CountWord(rtf, "r0c0"), 2u);
        EXPECT_EQ(CountWord(rtf, "r3c2"), 1u);
        EXPECT_EQ(CountWord(rtf, "new"), sameHead ? 0u : 1u);
        // The second page's first row, and no other.
        size_t fifthRow = 0;
        for (int row = 0; row < 5; ++row)
            fifthRow = rtf.find("\\trowd", fifthRow + 1);
        EXPECT_EQ(Count(rtf, "\\trhdr"), sameHead ? 1u : 0u);
        EXPECT_TRUE(!sameHead || rtf.find("\\trhdr") > fifthRow);
        EXPECT_TRUE(!sameHead || rtf.find("\\trhdr") < rtf.find("\\trowd", fifthRow + 1));
    }
}

// Damaged rules and text: no table where in doubt, never a lost word.
TEST(RuledTables, BadInputKeepsEveryWord)
{
    const std::function<void(CRuledPage &)> cases[] = {
        // 200 x 200 cells, a word in every tenth cell of the first rows and columns
        [](CRuledPage &p) {
            for (int i = 0; i <= 200; ++i)
                p.Across(10, 810, 10 + i * 5), p.Down(10 + i * 4, 10, 1010);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    p.Word(11 + c * 40, 11 + r * 30, CRuledPage::CellWord(r, c));
        },
        // text overflowing its cells to the right
        [](CRuledPage &p) {
            p.Grid(100, 100, 3, 3, 60, 24);
            p.Word(150, 130, "overflowing", 100);
        },
        // a line of text that starts outside the table and runs into it
        [](CRuledPage &p) {
            p.Grid(100, 100, 3, 3, 60, 24);
            p.Word(60, 154, "outside"), p.Word(103, 154, "in");
        },
        // rules that stop short of meeting, and others that run past their crossings
        [](CRuledPage &p) {
            p.Grid(100, 100, 3, 3, 60, 24);
            p.Across(97, 140, 112), p.Down(131, 96, 180);
            p.Across(102, 278, 172), p.Down(282, 102, 170);
        },
        // every rule drawn twice, the second time shifted by a unit, and in overlapping pieces
        [](CRuledPage &p) {
            p.Grid(100, 100, 3, 3, 60, 24);
            for (int r = 0; r <= 3; ++r)
                p.Across(101, 281, 101 + r * 24), p.Across(100, 200, 100 + r * 24), p.Across(150, 280, 100 + r * 24);
            for (int c = 0; c <= 3; ++c)
                p.Down(101 + c * 60, 101, 173);
        },
        // a table whose drawings are turned a quarter
        [](CRuledPage &p) {
            p.Turn();
            p.Grid(100, 100, 3, 3, 60, 24);
        },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CRuledPage page;
        cases[i](page);
        const std::string rtf = page.Convert();
        EXPECT_EQ(MissingWords(rtf, 3, 3), 0) << i;
        EXPECT_EQ(Count(rtf, "{"), Count(rtf, "}")) << i;
    }
}

// Rules drawn in pieces and twice become one rule each.
TEST(RuledTables, RulesMergeWhereTheyOverlapOrNearlyMeet)
{
    const auto rule = [](int at, int from, int to) {
        TTableRule r;
        r.m_at = at, r.m_from = from, r.m_to = to, r.m_widthTwips = 10;
        return r;
    };
    const std::vector<TTableRule> merged =
        MergeRules({rule(100, 0, 50), rule(101, 52, 90), rule(100, 10, 40), rule(100, 120, 200), rule(110, 0, 90)});
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].m_from, 0);
    EXPECT_EQ(merged[0].m_to, 90);
    EXPECT_EQ(merged[1].m_from, 120);
    EXPECT_EQ(merged[2].m_at, 110);
}
