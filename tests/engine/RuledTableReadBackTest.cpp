// Ruled tables read back by LibreOffice: the engine's RTF is saved by LibreOffice as HTML, and
// the tables, rows, cells and spans found there are those of the page.

#include "RuledTablePage.h"
#include "tests/support/OfficeRoundTrip.h"
#include "tests/support/RtfTableText.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace
{

struct TReadTable
{
    size_t m_rows = 0;
    size_t m_firstRowCells = 0;
    std::vector<int> m_spans; // column spans above 1
    std::string m_firstRowText;
};

// The text of the HTML. The words of these pages are plain ASCII: any other character (the
// no-break and narrow spaces that stand for gaps in a line) separates them.
std::string PlainText(const std::string &html)
{
    // Tags and no-break space entities each become a space, so words split only by markup stay
    // apart; "<td>r0c0</td><td>r0c1" gives " r0c0  r0c1 ".
    std::string text = std::regex_replace(html, std::regex("<[^>]*>|&nbsp;|&#160;"), " ");
    // Each byte of a multi-byte UTF-8 character is replaced on its own, so one such character can
    // leave several spaces.
    for (char &c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = ' ';
    return text;
}

std::vector<TReadTable> ReadTables(const std::string &html)
{
    std::vector<TReadTable> tables;
    // Matches colspan with or without a quote before its digits; group 1 holds the number.
    const std::regex span("colspan=\"?([0-9]+)");
    // Each "<table" starts one entry, and the search resumes one character past it.
    for (size_t at = html.find("<table"); at != std::string::npos; at = html.find("<table", at + 1)) {
        const size_t end = html.find("</table>", at);
        // A table with no closing tag runs to the end of the HTML.
        const std::string body = html.substr(at, end == std::string::npos ? std::string::npos : end - at);
        TReadTable table;
        // Every "<tr" in the body counts, so rows are counted up to the first "</table>" after the
        // opening tag.
        for (size_t row = body.find("<tr"); row != std::string::npos; row = body.find("<tr", row + 1))
            ++table.m_rows;
        // Assumes the table has a row; with none, firstRow is npos and substr throws
        // std::out_of_range.
        const size_t firstRow = body.find("<tr");
        // The first row runs to its own "</tr>", and its cells and words are taken from there
        // alone.
        const std::string first = body.substr(firstRow, body.find("</tr>", firstRow) - firstRow);
        for (size_t cell = first.find("<td"); cell != std::string::npos; cell = first.find("<td", cell + 1))
            ++table.m_firstRowCells;
        table.m_firstRowText = NormalizedWords(PlainText(first));
        // Spans of 1 are dropped, so only merged cells are listed; colspan="3" adds 3.
        for (std::sregex_iterator m(body.begin(), body.end(), span), none; m != none; ++m)
            if (std::stoi((*m)[1]) > 1)
                table.m_spans.push_back(std::stoi((*m)[1]));
        tables.push_back(table);
    }
    return tables;
}

// The 6 x 5 span grid without the running text: the rules at columns 2 and 3 leave out row 1, so
// columns 1 to 3 of that row read back as one cell with colspan 3.
void SpanGrid(CRuledPage &page)
{
    const int left = 100, top = 100, width = 60, height = 24;
    for (int r = 0; r <= 5; ++r)
        page.Across(left, left + 6 * width, top + r * height);
    for (int c = 0; c <= 6; ++c) {
        const bool broken = c == 2 || c == 3;
        // The broken rules stop at the foot of row 0 and start again at the top of row 2.
        page.Down(left + c * width, top, top + (broken ? height : 5 * height));
        if (broken)
            page.Down(left + c * width, top + 2 * height, top + 5 * height);
    }
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            if (r != 1 || c < 2 || c > 3)
                page.Word(left + c * width + 4, top + r * height + 6, CRuledPage::CellWord(r, c));
}

// A table with no rules down, its rules drawn as fills 1.2 and 0.6 units thick; the header line
// and four body lines give the 5 rows expected.
void PaperTable(CRuledPage &page)
{
    const int left = 90, width = 60;
    page.Across(left, left + 10 * width, 100, 1.2);
    page.Across(left, left + 10 * width, 122, 0.6);
    page.Across(left, left + 10 * width, 200, 1.2);
    for (int c = 0; c < 10; ++c) {
        page.Word(left + c * width + 8, 105, "H" + std::to_string(c));
        for (int r = 0; r < 4; ++r)
            page.Word(left + c * width + 8, 128 + r * 17, CRuledPage::CellWord(r, c), 30);
    }
}

// An empty expected list means LibreOffice must find no table at all; each of words must still
// appear in the HTML.
struct TReadBackCase
{
    const char *name;
    std::function<void(CRuledPage &)> build;
    std::function<void(CRuledPage &)> second;
    std::vector<TReadTable> expected; // rows, cells of the first row, spans, first row words
    std::vector<std::string> words;
};

} // namespace

TEST(RuledTableReadBack, LibreOfficeReadsTheTables)
{
    // In the split table, the first grid runs from 1000 to 1096 on the 1188-unit page, and the
    // second page restarts at r0c0, so both first rows read the same.
    const TReadBackCase cases[] = {
        {"6 x 5 grid with a cell over three columns", SpanGrid, nullptr,
         {{5, 6, {3}, "r0c0 r0c1 r0c2 r0c3 r0c4 r0c5"}}, {"r1c1", "r1c4", "r4c5"}},
        {"ten columns ruled by horizontal lines only", PaperTable, nullptr,
         {{5, 10, {}, "H0 H1 H2 H3 H4 H5 H6 H7 H8 H9"}}, {"r0c0", "r3c9"}},
        {"framed paragraph",
         [](CRuledPage &p) {
             p.Frame(90, 90, 400, 150);
             p.Word(100, 100, "framed"), p.Word(160, 100, "note");
         },
         nullptr, {}, {"framed", "note"}},
        {"underlined heading",
         [](CRuledPage &p) {
             p.Word(100, 100, "Heading"), p.Across(100, 142, 113);
             p.Word(100, 130, "Body");
         },
         nullptr, {}, {"Heading", "Body"}},
        {"table split over two pages", [](CRuledPage &p) { p.Grid(100, 1000, 3, 4, 60, 24); },
         [](CRuledPage &p) { p.Grid(100, 80, 3, 3, 60, 24); },
         {{4, 3, {}, "r0c0 r0c1 r0c2"}, {3, 3, {}, "r0c0 r0c1 r0c2"}}, {"r3c0", "r3c2", "r2c2"}},
    };
    for (const TReadBackCase &c : cases) {
        // The second page is always built, but Convert gets it only when the case sets second.
        CRuledPage page, second;
        c.build(page);
        if (c.second)
            c.second(second);
        page.Convert(nullptr, nullptr, c.second ? &second : nullptr);
        // An empty path means LibreOffice made no HTML.
        const std::string html = ConvertWithLibreOffice(page.RtfPath(), "html", page.Folder());
        ASSERT_FALSE(html.empty()) << c.name;
        const std::string text = ReadFile(html);
        const std::vector<TReadTable> tables = ReadTables(text);
        // The ASSERT ends the whole test at the first case whose table count differs.
        ASSERT_EQ(tables.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < tables.size(); ++i) {
            EXPECT_EQ(tables[i].m_rows, c.expected[i].m_rows) << c.name;
            EXPECT_EQ(tables[i].m_firstRowCells, c.expected[i].m_firstRowCells) << c.name;
            EXPECT_EQ(tables[i].m_spans, c.expected[i].m_spans) << c.name;
            EXPECT_EQ(tables[i].m_firstRowText, c.expected[i].m_firstRowText) << c.name;
        }
        // The padding lets the search for " word " match the first and last words and only whole
        // words.
        const std::string words = " " + NormalizedWords(PlainText(text)) + " ";
        for (const std::string &word : c.words)
            EXPECT_NE(words.find(" " + word + " "), std::string::npos) << c.name << ": " << word;
    }
}

// A picture within a cell comes back inside the table, the cell's word beside it.
TEST(RuledTableReadBack, PictureWithinACellStaysInTheTable)
{
    CRuledPage page;
    // Cell r1c1 covers x 190 to 280 and y 130 to 160, so the picture at 230..260, 135..155 lies
    // wholly inside it.
    page.Grid(100, 100, 2, 2, 90, 30);
    page.Picture(230, 135, 260, 155);
    page.Convert();
    const std::string html = ConvertWithLibreOffice(page.RtfPath(), "html", page.Folder());
    ASSERT_FALSE(html.empty());
    const std::string text = ReadFile(html);
    const size_t table = text.find("<table");
    ASSERT_NE(table, std::string::npos);
    const std::string body = text.substr(table, text.find("</table>", table) - table);
    // One picture in the table and one in the whole page: it is not written a second time as a
    // shape.
    EXPECT_EQ(Count(body, "<img"), 1u) << body;
    EXPECT_EQ(Count(text, "<img"), 1u);
    const std::string words = " " + NormalizedWords(PlainText(body)) + " ";
    EXPECT_NE(words.find(" r1c1 "), std::string::npos) << words;
}
