// The reader over small intermediate XML files: document information, font specs,
// page geometry, the order of pages, text elements with their runs, and files that are cut
// off or damaged.

#include "EngineXmlFixture.h"
#include "engine/RtfPage.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfXmlParse.h"
#include "engine/RtfXmlText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace engine_xml;

// A font of 5 points: items in it keep their size and their rectangle as read, so what the
// reader did can be seen after the page placed them.
std::string SmallFont()
{
    return FontSpec(0, 5, "ArialMT");
}

// Builds one data line: the run's text follows the opening tag up to the line end, with no closing
// tag. The default attributes give zero character and word spacing, so a run's spacing is only
// non-zero where a case passes attributes of its own.
std::string Data(const std::string &text, const std::string &attributes = "cSpace=\"+000.00\" wSpace=\"+0000.00\"")
{
    return "<data " + attributes + ">" + text + "\n";
}

// Only the opening line of a text element; the caller appends its data lines and the closing
// "</text>" line itself.
std::string TextLine(const std::string &attributes)
{
    return "<text " + attributes + ">\n";
}

// Reads an intermediate XML file the way the document does, one page object per page.
class EngineXmlParse : public ::testing::Test
{
protected:
    // Writes the XML into the run's input file and builds a document over it. The result is null
    // when CreateRtfDocument refuses the file, as for a file without its root end line.
    // unique_ptr::reset deletes the previous document once the new one is held.
    CRtfDocument *Open(const std::string &xml)
    {
        m_run.WriteXml(xml);
        m_document.reset(CreateRtfDocument(m_run.XmlPath().c_str(), m_run.RtfPath().c_str()));
        return m_document.get();
    }

    // A fresh page for `number` read from the file.
    int32_t ReadPage(int32_t number)
    {
        // The page object is replaced before reading, so nothing from an earlier call survives.
        // The reader returns 1 once it meets the asked page or a page line beyond it, and 0 when
        // the file ends first: reading 3 after 5 meets page 6's line and gives 1, while reading 7
        // gives 0.
        m_document->m_page = std::make_unique<CRtfPage>(m_document.get(), number);
        return m_document->m_reader->ReadPage(m_document.get(), number);
    }

    CRtfPage &CurrentPage() { return *m_document->m_page; }

    // The text of every item of the page: line heads with their joined items, then the
    // rotated ones.
    std::vector<std::string> ItemTexts()
    {
        // Empty when the page made no collector. Each head is followed by the items joined to its
        // line, in list order. The rotated items come last with a "rotated " prefix, so a case can
        // tell the two lists apart.
        std::vector<std::string> texts;
        const CRtfTextCollector *collector = CurrentPage().m_collector.get();
        if (!collector)
            return texts;
        for (auto pos = collector->GetHeadPosition(); pos;) {
            const CRtfXmlText *head = collector->GetNext(pos);
            texts.push_back(head->m_sentence.GetText());
            if (head->m_children)
                for (auto child = head->m_children->GetHeadPosition(); child;)
                    texts.push_back(head->m_children->GetNext(child)->m_sentence.GetText());
        }
        for (auto pos = collector->m_rotated.GetHeadPosition(); pos;)
            texts.push_back("rotated " + collector->m_rotated.GetNext(pos)->m_sentence.GetText());
        return texts;
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void. Without a collector it returns null, which every caller checks with
    // ASSERT_NE. A count other than 1 fails the test but still returns the head.
    CRtfXmlText *OnlyItem()
    {
        const CRtfTextCollector *collector = CurrentPage().m_collector.get();
        EXPECT_NE(collector, nullptr);
        if (!collector)
            return nullptr;
        EXPECT_EQ(collector->GetCount(), 1);
        return collector->GetHead();
    }

    // Holds the paths of the XML input and the RTF output that Open passes to CreateRtfDocument.
    CXmlConversion m_run;
    // Owns the document under test; Open replaces it, and ReadPage installs each fresh page in it.
    std::unique_ptr<CRtfDocument> m_document;
};

using TextList = std::vector<std::string>;

TEST_F(EngineXmlParse, RootLineGivesTheDocumentInformation)
{
    // Values are read whole, blanks included, and their entities decoded.
    ASSERT_NE(Open(Root("Ann Lee", "pdf", "D:20090102", "Sales") + End()), nullptr);
    EXPECT_EQ(m_document->m_info.m_author, "Ann Lee");
    EXPECT_EQ(m_document->m_info.m_keywords, "pdf");
    EXPECT_EQ(m_document->m_info.m_date, "D:20090102");
    EXPECT_EQ(m_document->m_info.m_subject, "Sales");

    // Entities are decoded once, so "&amp;amp;" ends as "&amp;". Braces and backslashes in a value
    // stay as written: unlike data text, they get no RTF escaping.
    ASSERT_NE(Open("<?xml version=\"1.0\"?>\n<pdf2xml author=\"A &quot;B&quot; &lt;C&gt; &amp;amp;\" "
                   "subject=\"x\" keywords=\"}{\\b\">\n" + End()),
              nullptr);
    EXPECT_EQ(m_document->m_info.m_author, "A \"B\" <C> &amp;");
    EXPECT_EQ(m_document->m_info.m_keywords, "}{\\b");
    EXPECT_EQ(m_document->m_info.m_subject, "x");

    // Without a root line there is nothing to copy.
    ASSERT_NE(Open("<?xml version=\"1.0\"?>\n" + Page(1) + PageEnd() + End()), nullptr);
    EXPECT_EQ(m_document->m_info.m_author, "");
}

TEST_F(EngineXmlParse, FontSpecsOfEveryPageAreRegistered)
{
    // Two specs on page 1 and two on page 2. Spec 3 is written by hand to carry an alternate
    // family.
    const std::string xml = Root() + Page(1) + FontSpec(0, 18, "Times New Roman") +
                            FontSpec(1, 12, "Wingdings 3", "#ff0000") + PageEnd() + Page(2) +
                            FontSpec(2, 0, "Arial Narrow Bold", "red") +
                            "\t<fontspec id=\"3\" size=\"9\" family=\"Courier\" alternate=\"Liberation Sans\">\n" +
                            PageEnd() + End();
    ASSERT_NE(Open(xml), nullptr);
    const CRtfFontTables &tables = m_document->m_fontTables;
    // All four count, page 2's included, although no page has been read: Open alone registers the
    // specs of every page.
    ASSERT_EQ(tables.m_fontSpecs.GetCount(), 4);
    EXPECT_EQ(tables.FontSize(0), 18);
    // Read as "Wingdings", which the name table keeps.
    EXPECT_EQ(tables.FindFontSpec(1)->m_name, "Wingdings");
    // "#ff0000" added a color, which took index 1.
    EXPECT_EQ(tables.ColorIndex(1), 1);
    // The whole value would give "Arial Narrow "; its first word gives Arial.
    EXPECT_EQ(tables.FindFontSpec(2)->m_name, "Arial");
    // A size of 0 reads as 10.
    EXPECT_EQ(tables.FontSize(2), 10);
    // The named color "red" got no entry of its own and stays on index 0.
    EXPECT_EQ(tables.ColorIndex(2), 0);
    // Courier is stored as Courier New, and only the first word of the alternate family is kept.
    EXPECT_EQ(tables.FindFontSpec(3)->m_name, "Courier New");
    EXPECT_EQ(tables.FindFontSpec(3)->m_alternate, "Liberation");
    EXPECT_EQ(tables.FindFontSpec(3)->m_color, nullptr);
    // Two entries: index 0 and the one made for #ff0000.
    EXPECT_EQ(m_document->m_colors.GetCount(), 2);
}

TEST_F(EngineXmlParse, FileWithoutItsRootEndLineMakesNoDocument)
{
    // Pages and specs are present, but without the closing root line CreateRtfDocument gives null.
    // An empty file is refused the same way.
    EXPECT_EQ(Open(Root() + Page(1) + SmallFont() + PageEnd()), nullptr);
    EXPECT_EQ(Open(""), nullptr);
    // A reader on a path with no file behind it reports IsOpen false.
    CRtfXmlParse missing(m_run.XmlPath() + ".missing");
    EXPECT_FALSE(missing.IsOpen());
}

TEST_F(EngineXmlParse, PageLineAndMarginsGiveTheGeometry)
{
    // Page 1 gives every geometry attribute and a margin line; page 2 gives a rotation of 45.
    const std::string xml =
        Root() +
        "<page pnumber=\"1\" pposition=\"absolute\" ptop=\"10\" pleft=\"20\" pheight=\"3000\" pwidth=\"900\" "
        "protation=\"90\">\n" +
        Margin("0080", "-005", "+030", "+050") + PageEnd() +
        "<page pnumber=\"2\" ptop=\"0\" pleft=\"0\" pheight=\"792\" pwidth=\"612\" protation=\"45\">\n" + PageEnd() +
        End();
    ASSERT_NE(Open(xml), nullptr);
    EXPECT_EQ(ReadPage(1), 1);
    const CRect &box = CurrentPage().m_box;
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 10);
    // Right is pleft plus pwidth: 20 + 900 = 920.
    EXPECT_EQ(box.right, 920);
    // Top plus height, 10 + 3000, is not kept; the bottom reads as kMaxPageExtent.
    EXPECT_EQ(box.bottom, kMaxPageExtent);
    EXPECT_EQ(CurrentPage().m_rotation, 90);
    const CRect &margins = CurrentPage().m_margins;
    // Of the four margin values only 30 keeps its value; 80, -5 and 50 all read as 50, as in
    // NumbersReadLikeAtolAndSaturate.
    EXPECT_EQ(margins.left, 50);
    EXPECT_EQ(margins.top, 50);
    EXPECT_EQ(margins.bottom, 30);
    EXPECT_EQ(margins.right, 50);
    EXPECT_EQ(ReadPage(2), 1);
    // 45 is not kept; the rotation reads as 0.
    EXPECT_EQ(CurrentPage().m_rotation, 0);
}

TEST_F(EngineXmlParse, PagesAreReadForwardSkippingThoseNotAskedFor)
{
    std::string xml = Root();
    // Six pages, each with one item named after its page number.
    for (int n = 1; n <= 6; ++n)
        xml += Page(n) + SmallFont() + Text(100, 100, 100, 20, 0, "P" + std::to_string(n)) + PageEnd();
    ASSERT_NE(Open(xml + End()), nullptr);
    // Page 1 is passed over on the way to page 2, and only page 2's item lands on the page.
    EXPECT_EQ(ReadPage(2), 1);
    EXPECT_EQ(ItemTexts(), TextList{"P2"});
    EXPECT_EQ(ReadPage(5), 1);
    EXPECT_EQ(ItemTexts(), TextList{"P5"});
    // Behind the file position: the next page line ends the search, and stays for its turn.
    EXPECT_EQ(ReadPage(3), 1);
    EXPECT_EQ(ItemTexts(), TextList{});
    // Page 6's line, left unread by the previous call, is taken now.
    EXPECT_EQ(ReadPage(6), 1);
    EXPECT_EQ(ItemTexts(), TextList{"P6"});
    // Beyond the last page the search runs to the end of the file.
    EXPECT_EQ(ReadPage(7), 0);
    EXPECT_EQ(ItemTexts(), TextList{});
}

TEST_F(EngineXmlParse, MissingPageLeavesTheNextOneForItsTurn)
{
    std::string xml = Root();
    // Page 4 is absent.
    for (int n : {1, 2, 3, 5})
        xml += Page(n, 600, 800) + SmallFont() + Text(100, 100, 100, 20, 0, "P" + std::to_string(n)) + PageEnd();
    ASSERT_NE(Open(xml + End()), nullptr);
    // Returns 1 because page 5's line was met, yet the page gets no items.
    EXPECT_EQ(ReadPage(4), 1);
    EXPECT_EQ(ItemTexts(), TextList{});
    EXPECT_EQ(CurrentPage().m_box.right, 612); // page 5's line was put back unread
    EXPECT_EQ(ReadPage(5), 1);
    EXPECT_EQ(ItemTexts(), TextList{"P5"});
    // Now page 5's own line is applied, and its right edge is 600.
    EXPECT_EQ(CurrentPage().m_box.right, 600);
    // No page line follows page 5, so the search reaches the end of the file and gives 0.
    EXPECT_EQ(ReadPage(6), 0);
}

TEST_F(EngineXmlParse, TextLineSetsTheItemFields)
{
    // Font 7 gives size 5 and a color. Width, toc and Angle test how numbers are read.
    const std::string xml =
        Root() + Page(1) + FontSpec(0, 12, "ArialMT") + FontSpec(7, 5, "ZurichBT", "#00ff00") +
        TextLine("top=\"100\" left=\"50\" width=\"+0200.75\" height=\"20\" font=\"7\" direction=\"1\" toc=\"300\" "
                 "Angle=\"-7\"") +
        Data("Hello", "cSpace=\"+012.50\" wSpace=\"-0100.00\" hScal=\"100\" style=\"1\" cRise=\"+0003.00\" "
                      "cLeading=\"-0002.70\"") +
        Data("world") + "</text>\n" + PageEnd() + End();
    ASSERT_NE(Open(xml), nullptr);
    ReadPage(1);
    const CRtfXmlText *item = OnlyItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_rect.left, 50);
    EXPECT_EQ(item->m_rect.top, 100);
    // Width "+0200.75" reads as 200, so right is 50 + 200 = 250; bottom is 100 + 20 = 120.
    EXPECT_EQ(item->m_rect.right, 250);
    EXPECT_EQ(item->m_rect.bottom, 120);
    // Direction 1 is the unrotated direction, stored as 0.
    EXPECT_EQ(item->m_direction, 0);
    EXPECT_EQ(item->m_toc, 44); // the low byte of 300
    // The "Angle" attribute is kept as given, sign included.
    EXPECT_EQ(item->m_angle, -7);
    // Size and color come from spec 7, the one named by font="7".
    EXPECT_EQ(item->m_fontSize, 5);
    EXPECT_EQ(item->m_fontIndex, 0u);  // Zurich BT is not installed: the default face...
    EXPECT_EQ(item->m_substituted, 1); // ...stands in for it
    EXPECT_EQ(item->m_colorIndex, 1u);
    // Each item points back at its page and at the document's font and color tables.
    EXPECT_EQ(item->m_page, &CurrentPage());
    EXPECT_EQ(item->m_fontTables, &m_document->m_fontTables);
    EXPECT_EQ(item->m_colors, &m_document->m_colors);

    ASSERT_EQ(item->m_sentence.GetCount(), 2);
    const TRtfWord<void> *first = item->m_sentence.GetHead();
    EXPECT_EQ(first->m_text, "Hello");
    EXPECT_EQ(first->m_owner, item);
    // Spacing values keep only their integer part: "+012.50" gives 12.
    EXPECT_EQ(first->m_charSpace, 12);
    EXPECT_EQ(first->m_wordSpace, -100);
    EXPECT_EQ(first->m_hScale, 100);
    EXPECT_EQ(first->m_style, 1);
    // cRise and cLeading are floats, but they are read as whole numbers too: "-0002.70" gives
    // -2.0, not -2.7.
    EXPECT_EQ(first->m_rise, 3.0f);
    EXPECT_EQ(first->m_leading, -2.0f);
    // Each run takes the item's font size and color index.
    EXPECT_EQ(first->m_fontSize, 5);
    EXPECT_EQ(first->m_colorIndex, 1u);
    const TRtfWord<void> *second = item->m_sentence.GetTail();
    EXPECT_EQ(second->m_text, "world");
    EXPECT_EQ(second->m_hScale, 0); // not given
}

TEST_F(EngineXmlParse, FontWithoutSpecLeavesTheDefaults)
{
    // Font 9 has no spec, so the item keeps font index 0, color 0 and no substitution.
    ASSERT_NE(Open(Root() + Page(1) + SmallFont() + Text(100, 50, 200, 20, 9, "x") + PageEnd() + End()), nullptr);
    ReadPage(1);
    const CRtfXmlText *item = OnlyItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_fontIndex, 0u);
    EXPECT_EQ(item->m_colorIndex, 0u);
    EXPECT_EQ(item->m_substituted, 0);
}

TEST_F(EngineXmlParse, DirectionBecomesAnAngle)
{
    // Rows far apart, so that no item joins another one's line.
    std::string xml = Root() + Page(1) + SmallFont();
    // Tops run 150, 250, 350, 450 and 550, one row per direction.
    int top = 50;
    for (int direction : {1, 2, 3, 4, 7})
        xml += Text(top += 100, 50, 200, 20, 0, "d" + std::to_string(direction), direction);
    ASSERT_NE(Open(xml + PageEnd() + End()), nullptr);
    ReadPage(1);
    // Directions 1 and 7 stay on the main list; 2, 3 and 4 go to the rotated list, in file order.
    EXPECT_EQ(ItemTexts(), (TextList{"d1", "d7", "rotated d2", "rotated d3", "rotated d4"}));
    std::vector<int32_t> angles;
    for (auto pos = CurrentPage().m_collector->m_rotated.GetHeadPosition(); pos;)
        angles.push_back(CurrentPage().m_collector->m_rotated.GetNext(pos)->m_direction);
    // Direction 2 gives 180, 3 gives 270 and 4 gives 90.
    EXPECT_EQ(angles, (std::vector<int32_t>{180, 270, 90}));
}

TEST_F(EngineXmlParse, DataTextIsDecoded)
{
    // Each case is one run of a single item. Entities are decoded, braces gain an RTF backslash,
    // backslashes and anchor markers pass unchanged, and an empty run reads as one blank.
    const struct
    {
        const char *written, *read;
    } cases[] = {
        {"a &amp;lt; b", "a < b"}, // the PDF's own "&lt;" reads as "<"
        {"&amp;amp;", "&amp;"},
        {"&quot;x&quot; quot;", "\"x\" \""},
        {"&lt;&gt;", "<>"},
        {"{x}", "\\{x\\}"},
        {"C:\\dir \\uc1\\u8364X", "C:\\dir \\uc1\\u8364X"},
        {"<#dsAnchor#doc.xml#3~dsAnchor#>go</~dsAnchor#>", "<#dsAnchor#doc.xml#3~dsAnchor#>go</~dsAnchor#>"},
        {"", " "},
    };
    // One text element 800 wide keeps every run in one item, in case order.
    std::string xml =
        Root() + Page(1) + SmallFont() + TextLine("top=\"100\" left=\"50\" width=\"800\" height=\"20\" font=\"0\"");
    for (const auto &c : cases)
        xml += Data(c.written);
    ASSERT_NE(Open(xml + "</text>\n" + PageEnd() + End()), nullptr);
    ReadPage(1);
    const CRtfXmlText *item = OnlyItem();
    ASSERT_NE(item, nullptr);
    auto pos = item->m_sentence.GetHeadPosition();
    for (const auto &c : cases) {
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(item->m_sentence.GetNext(pos)->m_text, c.read) << c.written;
    }
    // No run is left beyond the cases.
    EXPECT_EQ(pos, nullptr);
}

TEST_F(EngineXmlParse, ElementsWithoutTextAreDropped)
{
    // The head of a text element with no data lines; each case completes it.
    const std::string head = "<text top=\"100\" left=\"50\" width=\"200\" height=\"20\" font=\"0\">\n";
    const struct
    {
        std::string element;
        TextList texts;
    } cases[] = {
        {Text(100, 50, 200, 20, 0, " "), {}},
        {Text(100, 50, 200, 20, 0, ""), {}},
        {Text(100, 50, 200, 20, 0, " \t "), {}},
        {head + "</text>\n", {}},                                  // no data line at all
        {head + "<data cSpace=\"0\"\n" + "</text>\n", {}},          // malformed data line
        {head + Data(" ") + Data("b") + "</text>\n", {" b"}},      // one blank run among others
        {head + "\n<unknown>\n" + Data("c") + "</text>\n", {"c"}}, // other lines ignored
    };
    // Each case writes and opens a file of its own. A dropped element leaves the list empty.
    for (const auto &c : cases) {
        ASSERT_NE(Open(Root() + Page(1) + SmallFont() + c.element + PageEnd() + End()), nullptr);
        ReadPage(1);
        // The runs an item keeps are joined, so a blank run followed by "b" gives " b".
        EXPECT_EQ(ItemTexts(), c.texts) << c.element;
    }
}

TEST_F(EngineXmlParse, CarriageReturnsBeforeLineFeedsAreLineEnds)
{
    std::string xml = Root() + Page(1) + SmallFont() + Text(100, 50, 200, 20, 0, "one") + PageEnd() + End();
    std::string crlf;
    // Every line feed becomes CR LF, the root and end lines included.
    for (char c : xml)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_NE(Open(crlf), nullptr);
    // The font spec is still registered and the page still read, so a CR before an LF ends a line
    // just as an LF alone does.
    EXPECT_EQ(m_document->m_fontTables.m_fontSpecs.GetCount(), 1);
    EXPECT_EQ(ReadPage(1), 1);
    EXPECT_EQ(ItemTexts(), TextList{"one"});
}

TEST_F(EngineXmlParse, NumbersReadLikeAtolAndSaturate)
{
    // The same text goes into ptop and mleft. A leading tab is skipped, then a sign and digits are
    // read, and reading stops at the first other character. A margin of 200, or a negative one,
    // reads as 50, while 0, 7 and 30 stay.
    const struct
    {
        const char *written;
        int32_t top;
        int32_t margin;
    } cases[] = {
        {"+0200.75", 200, 50},
        {"0030", 30, 30},
        {"abc", 0, 0}, // garbage reads as 0
        {"+-5", 0, 0},
        {"-30", -30, 50}, // margins are compared unsigned
        {"\t7", 7, 7},
        // Beyond int32 the value saturates instead of wrapping round to 10; coordinates are
        // then kept far inside int32.
        {"4294967306", 1 << 24, 50},
        {"-4294967306", -(1 << 24), 50},
    };
    for (const auto &c : cases) {
        const std::string value = c.written;
        // The page line and the margin line both carry the value under test.
        ASSERT_NE(Open(Root() + "<page pnumber=\"1\" ptop=\"" + value + "\">\n" + "<margin mleft=\"" + value + "\">\n" +
                       PageEnd() + End()),
                  nullptr);
        ReadPage(1);
        EXPECT_EQ(CurrentPage().m_box.top, c.top) << value;
        EXPECT_EQ(CurrentPage().m_margins.left, c.margin) << value;
    }
}

// Whatever the file holds, reading it neither fails nor reads outside what it holds.
TEST_F(EngineXmlParse, DamagedFilesAreReadWithoutHarm)
{
    // Each body follows Root() and is read both with and without the End() line.
    const std::string page = Page(1) + SmallFont();
    const std::string damaged[] = {
        page + "<text top=\"100\" left=\"50\" width=\"200\" height=\"20\" font=\"0\">\n<data>cut",
        page + "<text top=\"100\" left=\"50\" width=\"200\" height=\"20\" font=\"0\">\n<data>x\n</page>\n",
        page + "<text top=\"100\" left=\"50\" width=\"200\" height=\"20\" font=\"0\">\n<data>x\n</pdf2xml>\n",
        page + "<text>\n<data>x\n</text>\n",
        page + "<text top= left= width=\"\" height=\"-\" font=\"--1\" direction=\"4294967300\">\n<data>x\n</text>\n",
        page + Text(2147483647, 2147483647, 2147483647, 2147483647, 0, "big"),
        page + Text(-2147483647, -2147483647, 2147483647, 2147483647, 0, "wide"),
        page + Text(100, 50, 200, 20, 0, "<#dsAnchor#x~dsAnchor#>open only"),
        page + Text(100, 50, 200, 20, 0, "</~dsAnchor#></~dsAnchor#>close only ~dsAnchor#><#dsAnchor#"),
        page + Text(100, 50, 0, 0, 0, "zero"),
        page + Text(100, 50, 200, 20, 0, "a") + Text(100, 50, 200, 20, 0, "a"),
        page + "<margin mleft=\"99999999999999\" mtop=\"-99999999999\">\n",
        Page(1, 0, 0) + "\t<fontspec id=\"0\" size=\"-65536\" family=\"\" color=\"#zzzzzz\">\n" +
            Text(10, 10, 10, 10, 0, "s"),
        "<page pnumber=\"1\" ptop=\"-2147483648\" pleft=\"2147483647\" pheight=\"99999999999\" pwidth=\"-1\">\n" +
            SmallFont() + Text(10, 10, 10, 10, 0, "t"),
        "<page pnumber=\"1\"\n<text top=\"1\">\n<data>y\n",
        std::string("<page pnumber=\"1\">\n<text top=\"1\">\n<data>") + '\0' + "nul\n</text>\n",
        "<page pnumber=\"1\" protation=\"270\">\n" + SmallFont() + Text(500, 700, 50, 20, 0, "w", 4) +
            Text(100, 100, 50, 20, 0, "r", 4),
    };
    // No expectation is checked: the test passes as long as every read returns.
    for (const std::string &body : damaged) {
        for (const std::string &end : {End() + "", std::string()}) {
            // Drops the fixture's document before the file under it is rewritten.
            m_document.reset();
            m_run.WriteXml(Root() + body + "\n" + end);
            // The reader is built directly, because CreateRtfDocument returns null for a file
            // without its end line, and most of these bodies would never be read.
            CRtfXmlParse reader(m_run.XmlPath());
            // A bare document receives the specs, the information and each page.
            CRtfDocument document(nullptr, "");
            reader.ReadFontSpecs(&document);
            reader.GetDocInfo(&document);
            // No body has a page 2, so its search runs to the end of whatever the file holds.
            for (int32_t number : {1, 2}) {
                document.m_page = std::make_unique<CRtfPage>(&document, number);
                reader.ReadPage(&document, number);
            }
        }
    }
}

} // namespace
