// The default flowing layout on whole pages: the paper and margins of the page, paragraphs
// rebuilt from lines, runs of one formatting in one group, right-to-left paragraphs.

#include "EngineXmlFixture.h"

#include "engine/RtfReflowLine.h"

#include <gtest/gtest.h>

namespace {

using namespace engine_xml;

size_t Count(const std::string &text, const std::string &piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// The paragraphs of the body: each from "\pard" up to its "\par" (or the end).
std::vector<std::string> Paragraphs(const std::string &rtf)
{
    std::vector<std::string> paragraphs;
    for (size_t at = rtf.find("\\pard"); at != std::string::npos;) {
        const size_t next = rtf.find("\\pard", at + 5);
        paragraphs.push_back(rtf.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return paragraphs;
}

std::string PageWithPaper(int width, int height, int paperWidth, int paperHeight, const std::string &body)
{
    std::string page = Page(1, width, height);
    page.insert(page.find(">\n"), " ppaperw=\"" + std::to_string(paperWidth) + "\" ppaperh=\"" +
                                      std::to_string(paperHeight) + "\"");
    return page + Margin("0050", "0050", "0010", "0010") + body + PageEnd();
}

std::string Convert(const std::string &pages, int pageCount = 1)
{
    std::vector<int32_t> numbers;
    for (int i = 1; i <= pageCount; ++i)
        numbers.push_back(i);
    CXmlConversion conversion;
    return conversion.Convert(Root() + FontSpec(0, 10, "ArialMT") + pages + End(), kLayoutFlowing, numbers);
}

// Body text at 72 pt from the edges of a Letter page (10 pt type, 12 pt from line to line):
// three justified paragraphs of three lines, each with a first-line indent of 22 units.
std::string JustifiedPage()
{
    const char *const words[] = {"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do exam-",
                                 "ple tempor incididunt ut labore et dolore magna aliqua. Ut enim ad",
                                 "minim veniam, quis nostrud."};
    std::string body;
    int top = 108;
    for (int paragraph = 0; paragraph < 3; ++paragraph) {
        body += Text(top, 130, 680, 17, 0, words[0]);
        body += Text(top + 18, 108, 702, 17, 0, words[1]);
        body += Text(top + 36, 108, 300, 17, 0, words[2]);
        top += 54;
    }
    return body;
}

TEST(EngineReflow, PaperIsThePageToTheTwip)
{
    const struct
    {
        const char *name;
        int width, height, paperWidth, paperHeight;
        std::string expected;
    } cases[] = {
        {"A4", 893, 1263, 11906, 16838, "\\paperw11906\\paperh16838"},
        {"A4 landscape", 1263, 893, 16838, 11906, "\\paperw16838\\paperh11906"},
        // Without the exact paper, the page box in units gives it: Letter is 918 x 1188.
        {"Letter", 918, 1188, 0, 0, "\\paperw12240\\paperh15840"},
    };
    for (const auto &c : cases) {
        const std::string text = Text(108, 108, 300, 17, 0, "Hello");
        const std::string page = c.paperWidth ? PageWithPaper(c.width, c.height, c.paperWidth, c.paperHeight, text)
                                              : Page(1, c.width, c.height) + text + PageEnd();
        EXPECT_NE(Convert(page).find(c.expected), std::string::npos) << c.name;
    }
}

TEST(EngineReflow, MarginsAreTheTextBoundsAndParagraphsStartWhereTheirLinesStart)
{
    const std::string rtf = Convert(Page(1) + JustifiedPage() + PageEnd());
    // 108 units are 72 pt: 1440 twips on the left and top; the right edge is at 810 units.
    EXPECT_NE(rtf.find("\\margl1440\\margr1440\\margt1440"), std::string::npos) << rtf;
    const std::vector<std::string> paragraphs = Paragraphs(rtf);
    ASSERT_EQ(paragraphs.size(), 3u) << rtf;
    for (const std::string &paragraph : paragraphs) {
        EXPECT_NE(paragraph.find("\\qj\\li0\\ri0\\fi293"), std::string::npos) << paragraph;
        // 12 pt from line to line, at least.
        EXPECT_NE(paragraph.find("\\sl240\\slmult0"), std::string::npos) << paragraph;
    }
    EXPECT_NE(paragraphs[0].find("\\sb0"), std::string::npos);
    EXPECT_NE(paragraphs[1].find("\\sb0"), std::string::npos);
}

TEST(EngineReflow, JoinedLinesKeepOneBlankAndMendBrokenWords)
{
    const std::string rtf = Convert(Page(1) + JustifiedPage() + PageEnd());
    EXPECT_NE(rtf.find("sed do example tempor"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Ut enim ad minim"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("exam-"), std::string::npos);
}

TEST(EngineReflow, AHyphenBetweenTwoWordsStays)
{
    const std::string body = Text(108, 108, 702, 17, 0, "This line ends with a compound that is well-") +
                             Text(126, 108, 400, 17, 0, "known to everybody.");
    EXPECT_NE(Convert(Page(1) + body + PageEnd()).find("well-known"), std::string::npos);
}

TEST(EngineReflow, EveryListItemIsAParagraph)
{
    const std::string body = Text(108, 108, 200, 17, 0, "\\uc1\\u8226X First item") +
                             Text(126, 108, 700, 17, 0, "\\uc1\\u8226X Second item that runs on and on to the end") +
                             Text(144, 126, 200, 17, 0, "of the line") + Text(162, 108, 200, 17, 0, "3. Third item") +
                             Text(180, 108, 200, 17, 0, "a) Fourth item");
    const std::vector<std::string> paragraphs = Paragraphs(Convert(Page(1) + body + PageEnd()));
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_NE(paragraphs[1].find("to the end of the line"), std::string::npos) << paragraphs[1];
    // The second item hangs: its lines after the first start 18 units (240 twips) further in.
    EXPECT_NE(paragraphs[1].find("\\li240\\ri0\\fi-240"), std::string::npos) << paragraphs[1];
    // Its text starts at the hanging indent: a tab follows the marker.
    EXPECT_NE(paragraphs[1].find("\\uc1\\u8226X\\tab Second"), std::string::npos) << paragraphs[1];
}

TEST(EngineReflow, RunsOfOneFormattingAreOneGroup)
{
    // Glyphs placed one by one, as office suites write them.
    const std::string body = Text(108, 108, 12, 17, 0, "Q") + Text(108, 120, 10, 17, 0, "u") +
                             Text(108, 130, 14, 17, 0, "ar") + Text(108, 144, 36, 17, 0, "terly");
    const std::string rtf = Convert(Page(1) + body + PageEnd());
    EXPECT_NE(rtf.find("{\\fs20\\cf0\\f1 Quarterly}"), std::string::npos) << rtf;
}

TEST(EngineReflow, ArabicIsARightToLeftParagraphInLogicalOrder)
{
    // "salam" in Arabic letters, stored in reading order as the capture stores it.
    const std::string arabic = "\\uc1\\u1587X\\uc1\\u1604X\\uc1\\u1575X\\uc1\\u1605X";
    const std::string rtf = Convert(Page(1) + Text(108, 700, 110, 17, 0, arabic) + PageEnd());
    EXPECT_NE(rtf.find("\\rtlpar\\qr"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\rtlch\\fs20\\cf0\\f1 " + arabic + "}"), std::string::npos) << rtf;
    EXPECT_TRUE(IsMainlyRightToLeft(arabic + " ok"));
    EXPECT_FALSE(IsMainlyRightToLeft("plain words " + arabic));
}

// Hebrew paragraphs set flush left, as an office suite set them: a full line, then a short
// last line; a line that had room for the next one's first word ends its paragraph, counting
// each escaped letter as one.
TEST(EngineReflow, RightToLeftParagraphsEndAtTheirShortLastLine)
{
    std::string word;
    for (int letter : {1513, 1500, 1493, 1501, 1488, 1489})
        word += "\\uc1\\u" + std::to_string(letter) + "X";
    std::string full = word;
    for (int i = 0; i < 8; ++i)
        full += " " + word;
    std::string body;
    for (int paragraph = 0; paragraph < 2; ++paragraph) {
        const int top = 108 + paragraph * 48;
        body += Text(top, 108, 646, 23, 0, full) + Text(top + 21, 108, 254, 23, 0, word + " " + word);
    }
    const std::vector<std::string> paragraphs = Paragraphs(Convert(Page(1) + body + PageEnd()));
    ASSERT_EQ(paragraphs.size(), 2u);
    for (const std::string &paragraph : paragraphs)
        EXPECT_NE(paragraph.find("\\rtlpar"), std::string::npos) << paragraph;
}

// Columns fill from the left: a line under two columns that keeps clear of the first one
// (a closing line set flush right) and a footnote below it follow the columns.
TEST(EngineReflow, LinesUnderColumnsClearOfTheFirstFollowTheColumns)
{
    std::string body;
    for (int line = 0; line < 4; ++line) {
        const int top = 108 + line * 18;
        body += Text(top, 108, 300, 17, 0, "Left column line " + std::to_string(line)) +
                Text(top, 463, 300, 17, 0, "Right column line " + std::to_string(line));
    }
    body += Text(180, 578, 190, 17, 0, "Closing line") + Text(1100, 108, 250, 17, 0, "Footnote text");
    const std::string rtf = Convert(Page(1) + body + PageEnd());
    const size_t right = rtf.find("Right column line 3");
    const size_t closing = rtf.find("Closing line");
    const size_t footnote = rtf.find("Footnote text");
    ASSERT_NE(right, std::string::npos);
    ASSERT_NE(closing, std::string::npos);
    ASSERT_NE(footnote, std::string::npos);
    EXPECT_NE(rtf.find("\\sect", right), std::string::npos) << rtf;
    EXPECT_LT(rtf.find("\\sect", right), closing) << rtf;
    EXPECT_LT(closing, footnote) << rtf;
    EXPECT_LT(rtf.find("Left column line 3"), rtf.find("Right column line 0")) << rtf;
}

TEST(EngineReflow, EveryPageIsOneRtfPage)
{
    std::string pages;
    for (int number = 1; number <= 5; ++number)
        pages += Page(number) + Text(108, 108, 300, 17, 0, "Page " + std::to_string(number)) +
                 Text(1150, 108, 300, 17, 0, "Footer near the bottom edge") + PageEnd();
    const std::string rtf = Convert(pages, 5);
    EXPECT_EQ(Count(rtf, "\\sbkpage"), 4u);
    // The document ends with its last line, not with an empty paragraph.
    EXPECT_EQ(rtf.substr(rtf.size() - 2), "}}");
    // Room is left below the footer: half of what the page leaves under it.
    EXPECT_NE(rtf.find("\\margb133"), std::string::npos) << rtf;
}

TEST(EngineReflow, LinesThatOverlapKeepTheirLeftToRightOrder)
{
    // A given name a little higher than the family name beside it.
    const std::string body = Text(110, 300, 80, 17, 0, "Smith") + Text(104, 108, 80, 17, 0, "John");
    const std::string rtf = Convert(Page(1) + body + PageEnd());
    const size_t given = rtf.find("John");
    ASSERT_NE(given, std::string::npos);
    EXPECT_LT(given, rtf.find("Smith")) << rtf;
}

TEST(EngineReflow, ASizeChangeOrAWideGapStartsAParagraph)
{
    CXmlConversion conversion;
    const std::string xml = Root() + FontSpec(0, 10, "ArialMT") + FontSpec(1, 16, "ArialMT") + Page(1) +
                            Text(108, 108, 300, 26, 1, "Heading") + Text(140, 108, 700, 17, 0, "Body line one") +
                            Text(158, 108, 300, 17, 0, "and two.") + Text(230, 108, 300, 17, 0, "After a gap.") +
                            PageEnd() + End();
    const std::vector<std::string> paragraphs = Paragraphs(conversion.Convert(xml, kLayoutFlowing, {1}));
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_NE(paragraphs[1].find("Body line one and two."), std::string::npos);
    // The gap above the third paragraph: 230 - (140 + 2 x 18) = 54 units, 720 twips.
    EXPECT_NE(paragraphs[2].find("\\sb720"), std::string::npos) << paragraphs[2];
}

// A font nobody here knows is written as the closest installed face, named as the PDF names it
// for readers that have it.
TEST(EngineReflow, UnknownFontsGetTheClosestInstalledFaceAndKeepTheirName)
{
    const struct
    {
        const char *pdfName;
        const char *face;
    } cases[] = {{"FiraMono-Regular", "Liberation Mono"}, {"QuuxSans-Bold", "Liberation Sans"}};
    for (const auto &c : cases) {
        CXmlConversion conversion;
        const std::string rtf = conversion.Convert(Root() + FontSpec(0, 10, c.pdfName) + Page(1) +
                                                       Text(108, 108, 300, 17, 0, "Hello") + PageEnd() + End(),
                                                   kLayoutFlowing, {1});
        EXPECT_NE(rtf.find(std::string(" ") + c.face + "{\\*\\falt " + c.pdfName + "};"), std::string::npos)
            << rtf;
    }
}

} // namespace
