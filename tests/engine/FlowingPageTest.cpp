// Whole pages through the flowing layout: sections with their breaks, columns, the blank
// paragraphs that keep vertical distances, and the end of the document.

#include "EngineXmlFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine_xml;

// A title band, a band of two columns and a closing band in bold: three sections. A bold run
// ends with "\b0 ", so its paragraph ends with " \par".
std::string ThreeBandPage(int number)
{
    std::string footer = Text(200, 100, 700, 20, 0, "Footer");
    footer.replace(footer.find("style=\"0\""), 9, "style=\"1\"");
    return Page(number) + Margin("0050", "0050", "0010", "0010") + Text(60, 100, 700, 20, 0, "Title") +
           Text(100, 100, 300, 20, 0, "Left") + Text(100, 500, 300, 20, 0, "Right") + footer + PageEnd();
}

size_t Count(const std::string &text, const std::string &piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

TEST(EngineFlowingPage, ThreeBandsAreThreeSectionsWithTwoBreaks)
{
    CXmlConversion conversion;
    const std::string rtf = conversion.Convert(Root() + FontSpec(0, 12, "ArialMT") + ThreeBandPage(1) + End(), kLayoutLines, {1});
    const std::string body = rtf.substr(ArialHeader().size());
    EXPECT_EQ(rtf.substr(0, ArialHeader().size()), ArialHeader());
    EXPECT_EQ(body,
              "\\paperw12240\\paperh15840\\margl666\\margr133\\margt666\\margb133\n"
              // The first section starts at the top margin (50): the title 10 below it needs no
              // blank line, and its exact line covers 30 units. Lines indent from the column.
              "\\pard\\li0\\ri0\\sl-400\\slmult0 \\fs24\\cf0\\f1\\charscalex100 {Title}\\par"
              "\\pard\\sect\\sectd\\sbknone"
              // Two columns tiling 100-800: the gap goes to the left one.
              "\\cols2\\colno1\\colw5333\\colsr-0\\colno2\\colw4000"
              // The section starts at the title's bottom (80): 20 units above each line are one
              // blank line of 16 and an exact line of 24.
              "\\pard\\li0\\ri0\\sl-213\\slmult0 \\fs18\\cf0\\par"
              "\\pard\\li0\\ri0\\sl-320\\slmult0 \\fs24\\cf0\\f1\\charscalex100 {Left}\\par\\column"
              "\\pard\\li0\\ri0\\sl-213\\slmult0 \\fs18\\cf0\\par"
              "\\pard\\li0\\ri0\\sl-320\\slmult0 \\fs24\\cf0\\f1\\charscalex100 {Right}\\par"
              "\\pard\\sect\\sectd\\sbknone"
              // 80 units between the columns' bottom and the footer: five blank lines of 16.
              "\\pard\\li0\\ri0\\sl-213\\slmult0 \\fs18\\cf0\\par"
              "\\pard\\li0\\ri0\\sl-213\\slmult0 \\fs18\\cf0\\par"
              "\\pard\\li0\\ri0\\sl-213\\slmult0 \\fs18\\cf0\\par"
              "\\pard\\li0\\ri0\\sl-213\\slmult0 \\fs18\\cf0\\par"
              "\\pard\\li0\\ri0\\sl-213\\slmult0 \\fs18\\cf0\\par"
              // The last page drops its closing " \\par": no empty paragraph ends the document.
              "\\pard\\li0\\ri0\\sl-266\\slmult0 \\fs24\\cf0\\f1\\charscalex100\\b {Footer}\\b0"
              "}");
}

TEST(EngineFlowingPage, LaterPagesBreakSectionsWithTheirOwnPageSetup)
{
    CXmlConversion conversion;
    const std::string rtf = conversion.Convert(
        Root() + FontSpec(0, 12, "ArialMT") + ThreeBandPage(1) + ThreeBandPage(2) + End(), kLayoutLines, {1, 2});
    const std::string secondPage = rtf.substr(rtf.find("\\pard\\sect\\sectd\\sbkpage"));
    const std::string laterBreak = "\\pard\\sect\\sectd\\sbknone\\pgwsxn12240\\pghsxn15840\\marglsxn666\\margrsxn133";
    EXPECT_EQ(Count(secondPage, laterBreak), 2u);
    EXPECT_EQ(Count(rtf, "\\pard\\sect\\sectd\\sbknone"), 4u);
    // Only the last page loses its closing " \par"; the first page keeps it.
    EXPECT_EQ(Count(rtf, "{Footer}\\b0 \\par"), 1u);
    EXPECT_EQ(rtf.substr(rtf.size() - 12), "{Footer}\\b0}");
}

TEST(EngineFlowingPage, APageWithoutTextWritesNothingButItsBreak)
{
    CXmlConversion conversion;
    const std::string rtf = conversion.Convert(Root() + FontSpec(0, 12, "ArialMT") + ThreeBandPage(1) + Page(2) +
                                                   PageEnd() + ThreeBandPage(3) + End(),
                                               0, {1, 2, 3});
    EXPECT_EQ(Count(rtf, "\\pard\\sect\\sectd\\sbkpage"), 2u);
    EXPECT_EQ(Count(rtf, "\\pgwsxn12545\\pghsxn16235\\marglsxn683\\margrsxn683\\margtsxn683"), 0u)
        << "the empty page sets nothing up";
}

} // namespace
