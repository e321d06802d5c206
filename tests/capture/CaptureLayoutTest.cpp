// How captured runs become text elements and page margins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/capture/CaptureHarness.h"
#include "tests/support/TestPdf.h"

namespace {

// Helvetica 12 pt: ascent 0.718 and descent -0.207 of 18 px, so a line at y = 700 pt has top 125
// and height 17; x = 60 pt is pixel 90.
const std::string s_plainData = "<data cSpace=\"+000.00\" wSpace=\"+0000.00\" hScal=\"100\" style=\"0\" cRise=\"+0000.00\" cLeading=\"+0000.00\">";

// Builds one page of the given size in points, with Helvetica as F1, and returns its captured XML.
std::string Capture(const std::string &content, double width = 612, double height = 792)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(width, height, content);
    return CaptureXml(pdf.Build());
}

// The text line of one element in font 0 with height 17 and direction 1. Top, left and width are
// in pixels.
std::string TextLine(int top, int left, int width)
{
    return "<text top=\"" + std::to_string(top) + "\" left=\"" + std::to_string(left) + "\" width=\"" + std::to_string(width)
           + "\" height=\"17\" font=\"0\" direction=\"1\" toc=\"0\" Angle=\"0\">";
}

struct SElementCase
{
    const char *m_name;
    const char *m_content;
    std::vector<std::string> m_expected;
};

// At 1.5 px per point, 78.667 pt is pixel 118 and 79.333 pt is pixel 119, and that one pixel
// decides whether "lo" joins "Hel". Spacing values appear in the data line times 1000: 3 Tw as
// +3000.00, 2 Ts as +2000.00, 14 TL as +14000.00, and 50 Tz as hScal 050. A Tc of 1.3333 pt is 2
// px and splits A from B, while 0.6667 pt is 1 px and keeps them together.
const SElementCase s_elementCases[] = {
    { "second run on the first pixel after the first one: one element",
      "BT /F1 12 Tf 60 700 Td (Hel) Tj ET BT /F1 12 Tf 78.667 700 Td (lo) Tj ET", { TextLine(125, 90, 43), s_plainData + "Hello", "</text>" } },
    { "one pixel gap: two elements",
      "BT /F1 12 Tf 60 700 Td (Hel) Tj ET BT /F1 12 Tf 79.333 700 Td (lo) Tj ET",
      { TextLine(125, 90, 28), s_plainData + "Hel", "</text>", TextLine(125, 119, 15), s_plainData + "lo", "</text>" } },
    { "changed word spacing: two elements",
      "BT /F1 12 Tf 60 700 Td (Hel) Tj ET BT 3 Tw /F1 12 Tf 78.667 700 Td (lo) Tj ET",
      { TextLine(125, 90, 28), s_plainData + "Hel", "</text>", TextLine(125, 118, 15),
        "<data cSpace=\"+000.00\" wSpace=\"+3000.00\" hScal=\"100\" style=\"0\" cRise=\"+0000.00\" cLeading=\"+0000.00\">lo", "</text>" } },
    { "character spacing of 2 px inside a string splits the run",
      "BT /F1 12 Tf 1.3333 Tc 60 700 Td (AB) Tj ET",
      { TextLine(125, 90, 13), "<data cSpace=\"+1333.30\" wSpace=\"+0000.00\" hScal=\"100\" style=\"0\" cRise=\"+0000.00\" cLeading=\"+0000.00\">A", "</text>",
        TextLine(125, 104, 13), "<data cSpace=\"+1333.30\" wSpace=\"+0000.00\" hScal=\"100\" style=\"0\" cRise=\"+0000.00\" cLeading=\"+0000.00\">B", "</text>" } },
    { "character spacing of 1 px keeps the run",
      "BT /F1 12 Tf 0.6667 Tc 60 700 Td (AB) Tj ET",
      { TextLine(125, 90, 26), "<data cSpace=\"+666.70\" wSpace=\"+0000.00\" hScal=\"100\" style=\"0\" cRise=\"+0000.00\" cLeading=\"+0000.00\">AB", "</text>" } },
    { "scaling, rise and leading of the text state",
      "BT /F1 12 Tf 50 Tz 2 Ts 14 TL 60 700 Td (A) Tj ET",
      { TextLine(125, 90, 7), "<data cSpace=\"+000.00\" wSpace=\"+0000.00\" hScal=\"050\" style=\"0\" cRise=\"+2000.00\" cLeading=\"+14000.00\">A", "</text>" } },
    { "markup characters as entities",
      "BT /F1 12 Tf 60 700 Td (a<b&c \"q\" >) Tj ET", { TextLine(125, 90, 96), s_plainData + "a&lt;b&amp;c &quot;q&quot; &gt;", "</text>" } },
};

TEST(CaptureLayout, RunsBecomeElements)
{
    for (const SElementCase &test : s_elementCases) {
        SCOPED_TRACE(test.m_name);
        EXPECT_EQ(TextLines(Capture(test.m_content), 1), test.m_expected);
    }
}

// m_expected is the whole margin line that follows the page's fontspec.
struct SMarginCase
{
    const char *m_name;
    double m_width, m_height;
    const char *m_content;
    const char *m_expected;
};

// "Hello" in Helvetica 12 pt is 41 px wide; pages of 200 pt are 300 px.
const SMarginCase s_marginCases[] = {
    { "text only in the top third", 612, 792, "BT /F1 12 Tf 60 700 Td (Hello) Tj ET", "<margin mleft=\"0050\" mtop=\"0050\" mbottom=\"0010\" mright=\"0010\">" },
    { "text past the right edge", 200, 200, "BT /F1 12 Tf 150 100 Td (Hello World) Tj ET", "<margin mleft=\"0050\" mtop=\"0050\" mbottom=\"0010\" mright=\"0000\">" },
    { "text 31 px from the right edge", 200, 200, "BT /F1 12 Tf 152 100 Td (Hello) Tj ET", "<margin mleft=\"0050\" mtop=\"0050\" mbottom=\"0010\" mright=\"0007\">" },
    { "text on the bottom edge", 200, 200, "BT /F1 12 Tf 10 2 Td (Hello) Tj ET", "<margin mleft=\"0015\" mtop=\"0050\" mbottom=\"0000\" mright=\"0010\">" },
    { "text 30 px above the bottom edge", 200, 200, "BT /F1 12 Tf 10 23.15 Td (Hello) Tj ET", "<margin mleft=\"0015\" mtop=\"0050\" mbottom=\"0007\" mright=\"0010\">" },
    { "text past the left edge near the top", 200, 200, "BT /F1 12 Tf -5 190 Td (Hello) Tj ET", "<margin mleft=\"0000\" mtop=\"0002\" mbottom=\"0010\" mright=\"0010\">" },
};

// Text that runs past the right, left or bottom edge drives that margin to 0000 and no lower.
// "Hello" placed at 152 pt starts at 228 px and ends at 269 px, 31 px short of the 300 px edge.
// That case and text 30 px above the bottom expect 0007 instead of the 0010 of a page with room.
TEST(CaptureLayout, MarginsAreNeverNegative)
{
    for (const SMarginCase &test : s_marginCases) {
        SCOPED_TRACE(test.m_name);
        // lines[0] is the page line and lines[1] is the single fontspec, so lines[2] is the
        // margin.
        const std::vector<std::string> lines = PageLines(Capture(test.m_content, test.m_width, test.m_height), 1);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], test.m_expected);
    }
}

// A page with only a path writes neither a fontspec nor a margin. The 200 by 100 pt second page
// becomes 300 by 150 px on paper of 4000 by 2000 twips. Its hidden text leaves a fontspec but
// still no margin.
TEST(CaptureLayout, PageWithoutTextHasNoMargin)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "0 0 m 100 100 l S");
    pdf.AddPage(200, 100, "BT /F1 12 Tf 3 Tr 10 50 Td (hidden) Tj ET");
    const std::string xml = CaptureXml(pdf.Build());
    const std::vector<std::string> first = { "<page pnumber=\"1\" pposition=\"absolute\" ptop=\"0\" pleft=\"0\" pheight=\"1188\" pwidth=\"918\" protation=\"0\" ppaperw=\"12240\" ppaperh=\"15840\">", "</page>" };
    EXPECT_EQ(PageLines(xml, 1), first);
    // The font was registered when the run started, even though none of its text survived.
    const std::vector<std::string> second = { "<page pnumber=\"2\" pposition=\"absolute\" ptop=\"0\" pleft=\"0\" pheight=\"150\" pwidth=\"300\" protation=\"0\" ppaperw=\"4000\" ppaperh=\"2000\">",
                                              "\t<fontspec id=\"0\" size=\"12\" family=\"Helvetica\" alternate=\"\" color=\"#000000\">", "</page>" };
    EXPECT_EQ(PageLines(xml, 2), second);
}

} // namespace
