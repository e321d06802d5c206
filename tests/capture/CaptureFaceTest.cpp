// The size and face of captured fonts as the page shows them, and the exact paper of a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/HtmlFonts.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/support/TestPdf.h"

namespace {

// Returns the first line that contains "<fontspec" anywhere, or "" when there is none, in which
// case the size check compares against "".
std::string FontSpecLine(const std::string &xml)
{
    for (const std::string &line : SplitLines(xml))
        if (line.find("<fontspec") != std::string::npos)
            return line;
    return std::string();
}

// The data line follows its text line, so lines[1] is the first element's data. With fewer than
// two lines the result is "".
std::string FirstDataStyle(const std::string &xml)
{
    const std::vector<std::string> lines = TextLines(xml, 1);
    return lines.size() > 1 ? Attribute(lines[1], "style") : std::string();
}

// The size is the font size times every scale in effect. 6 pt doubled by the text matrix is 12. 1
// pt under a tenfold cm is 10, and its Td of 7.2 70 places it at 72 700 pt on the page.
TEST(CaptureFace, SizeIsTheRenderedSize)
{
    const struct
    {
        const char *name;
        const char *content;
        const char *size;
    } cases[] = {
        {"plain 12 pt", "BT /F1 12 Tf 72 700 Td (Hello) Tj ET", "12"},
        {"6 pt doubled by the text matrix", "BT /F1 6 Tf 2 0 0 2 72 700 Tm (Hello) Tj ET", "12"},
        {"1 pt scaled by the transformation", "q 10 0 0 10 0 0 cm BT /F1 1 Tf 7.2 70 Td (Hello) Tj ET Q", "10"},
    };
    for (const auto &c : cases) {
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        pdf.AddPage(612, 792, c.content);
        EXPECT_EQ(Attribute(FontSpecLine(CaptureXml(pdf.Build())), "size"), c.size) << c.name;
    }
}

// HtmlStyleFromName returns 0 plain, 1 bold, 2 italic or 3 both. The cases expect Medi, Semibold,
// Heavy and CMBX to count as bold and Light as plain. They expect Ital, It, Oblique, CMTI and CMSL
// to count as italic.
TEST(CaptureFace, BoldAndItalicFromTheName)
{
    const struct
    {
        const char *name;
        int style;
    } cases[] = {
        {"NimbusRomNo9L-Medi", 1},    {"NimbusRomNo9L-MediItal", 3}, {"NimbusRomNo9L-ReguItal", 2},
        {"ABCDEF+CMBX10", 1},         {"CMTI10", 2},                 {"CMSL10", 2},
        {"CMR10", 0},                 {"Helvetica-Oblique", 2},      {"Courier-BoldOblique", 3},
        {"Arial-BoldItalicMT", 3},    {"MyriadPro-Semibold", 1},     {"Minion-BoldIt", 3},
        {"Times-Roman", 0},           {"Optima-Light", 0},           {"Futura-Heavy", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlStyleFromName(c.name), c.style) << c.name;
}

// The name Plainface carries no style, so any style must come from the descriptor. Flags 96 sets
// the italic bit 64 and 262176 sets the force-bold bit 262144, each next to the nonsymbolic bit
// 32. A FontWeight of 700 also counts as bold.
TEST(CaptureFace, BoldAndItalicFromTheDescriptor)
{
    const struct
    {
        const char *name;
        const char *descriptor;
        const char *style;
    } cases[] = {
        {"flagged italic", "/Flags 96 /ItalicAngle -12", "2"},
        {"flagged bold", "/Flags 262176", "1"},
        {"heavy weight", "/Flags 32 /FontWeight 700", "1"},
        {"plain", "/Flags 32", "0"},
    };
    std::string widths;
    for (int code = 32; code <= 126; ++code)
        widths += " 500";
    for (const auto &c : cases) {
        CTestPdf pdf;
        // The descriptor rides along after the encoding entry of the font dictionary.
        pdf.AddFont("F1", "Plainface",
                    "/WinAnsiEncoding /FirstChar 32 /LastChar 126 /Widths [" + widths +
                        " ] /FontDescriptor << /Type /FontDescriptor /FontName /Plainface /FontBBox [0 -200 1000 900] "
                        "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 " +
                        c.descriptor + " >>");
        pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Hello) Tj ET");
        EXPECT_EQ(FirstDataStyle(CaptureXml(pdf.Build())), c.style) << c.name;
    }
}

TEST(CaptureFace, PaperToTheTwip)
{
    const struct
    {
        const char *name;
        double width, height;
        const char *paperWidth, *paperHeight;
    } cases[] = {
        {"A4", 595.276, 841.89, "11906", "16838"},
        {"A4 landscape", 841.89, 595.276, "16838", "11906"},
        {"Letter", 612, 792, "12240", "15840"},
    };
    for (const auto &c : cases) {
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        pdf.AddPage(c.width, c.height, "BT /F1 12 Tf 72 100 Td (Hello) Tj ET");
        const std::vector<std::string> page = PageLines(CaptureXml(pdf.Build()), 1);
        ASSERT_FALSE(page.empty()) << c.name;
        EXPECT_EQ(Attribute(page[0], "ppaperw"), c.paperWidth) << c.name;
        EXPECT_EQ(Attribute(page[0], "ppaperh"), c.paperHeight) << c.name;
    }
}

} // namespace
