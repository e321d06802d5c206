// The capture device over real PDFs: file header, fonts, directions, text encoding.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "capture/HtmlOutputDev.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/support/TestPdf.h"

namespace {

// Builds the exact fontspec line the device writes: one tab of indent, an empty alternate, and the
// colour as six lower-case hex digits after "#". For example, FontSpec(2, 12, "Helvetica",
// "7f7f7f") gives id 2, size 12 and color "#7f7f7f".
std::string FontSpec(int id, int size, const std::string &family, const std::string &color = "000000")
{
    return "\t<fontspec id=\"" + std::to_string(id) + "\" size=\"" + std::to_string(size) + "\" family=\"" + family + "\" alternate=\"\" color=\"#" + color + "\">";
}

// Keeps only the fontspec lines, in document order. The ten-character prefix is the tab plus
// "<fontspec", so a fontspec with any other indent would not be collected.
std::vector<std::string> FontSpecLines(const std::string &xml)
{
    std::vector<std::string> lines;
    for (const std::string &line : SplitLines(xml)) {
        if (line.compare(0, 10, "\t<fontspec") == 0)
            lines.push_back(line);
    }
    return lines;
}

// The 612 by 792 pt page is captured at 108 DPI, which is 1.5 px per point, so it shows as pwidth
// 918 and pheight 1188. The paper size is in twips, 20 per point: 612 * 20 = 12240. The root
// writes author, keywords, date and subject in that order, not in field order, and escapes the
// angle brackets of the subject.
TEST(CaptureDevice, WritesHeaderRootAndTrailer)
{
    CTestPdf pdf;
    pdf.AddPage(612, 792, "");
    const SCaptureInfo info { "Jane Doe", "k1 k2", "A <subject>", "2024-01-02T03:04:05+00:00" };
    const std::vector<std::string> lines = SplitLines(CaptureXml(pdf.Build(), "doc", info));
    const std::vector<std::string> expected = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
        "<pdf2xml author=\"Jane Doe\" keywords=\"k1 k2\" date=\"2024-01-02T03:04:05+00:00\" subject=\"A &lt;subject&gt;\">",
        "<page pnumber=\"1\" pposition=\"absolute\" ptop=\"0\" pleft=\"0\" pheight=\"1188\" pwidth=\"918\" protation=\"0\" ppaperw=\"12240\" ppaperh=\"15840\">",
        "</page>",
        "</pdf2xml>",
    };
    EXPECT_EQ(lines, expected);
}

// A null field drops its attribute from the root. An empty field still appears with an empty
// value, as keywords and date do here.
TEST(CaptureDevice, LeavesOutMissingDocumentInformation)
{
    CTestPdf pdf;
    pdf.AddPage(612, 792, "");
    SCaptureInfo info;
    info.m_author = nullptr;
    info.m_subject = nullptr;
    const std::vector<std::string> lines = SplitLines(CaptureXml(pdf.Build(), "doc", info));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "<pdf2xml keywords=\"\" date=\"\">");
}

// A rotation of 90 swaps the page's height and width and both paper dimensions. The 612 by 792 pt
// page reports pheight 918 and pwidth 1188.
TEST(CaptureDevice, RotatedPageReportsRotationAndTurnedSize)
{
    CTestPdf pdf;
    pdf.AddPage(612, 792, "", 90);
    const std::vector<std::string> lines = PageLines(CaptureXml(pdf.Build()), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "<page pnumber=\"1\" pposition=\"absolute\" ptop=\"0\" pleft=\"0\" pheight=\"918\" pwidth=\"1188\" protation=\"90\" ppaperw=\"15840\" ppaperh=\"12240\">");
}

// EnsureGlobalParams must run before any device is built, as the harness does. With no document
// and an output path inside a folder that does not exist, isOk reports false.
TEST(CaptureDevice, UnwritableFileIsNotOk)
{
    EnsureGlobalParams();
    HtmlOutputDev device(nullptr, "/nonexistent-orvane-folder/doc", "", "", "", "", "", "jpeg", true, 1, false);
    EXPECT_FALSE(device.isOk());
}

// Each stem holds quotes, a dollar sign, parentheses, blanks, a leading dash or a non-ASCII
// letter. The capture must still write its XML under that name, which shows as the three lines of
// the single text element.
TEST(CaptureDevice, FileNamesWithShellCharacters)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 60 700 Td (x) Tj ET");
    for (const char *stem : { "-a b'c\"$d \xC3\xA9", "$(touch pwned)", "--help" }) {
        SCOPED_TRACE(stem);
        EXPECT_EQ(TextLines(CaptureXml(pdf.Build(), stem), 1).size(), 3u);
    }
}

// One row per base font: the name given to the PDF, the family the fontspec should show, and the
// expected style attribute (0 plain, 1 bold, 2 italic, 3 both).
struct SFontCase
{
    const char *m_baseFont;
    const char *m_family;
    const char *m_style;
};

// Subset prefixes stay in the family, and Arial-Black counts as bold. The lower-case symbol and
// wingdings names come out as the capitalised families listed. SymbolMT, an empty name and a
// 40-character name pass unchanged.
const SFontCase s_fontCases[] = {
    { "Helvetica", "Helvetica", "0" },
    { "Helvetica-Bold", "Helvetica-Bold", "1" },
    { "Times-Italic", "Times-Italic", "2" },
    { "Helvetica-BoldOblique", "Helvetica-BoldOblique", "3" },
    { "ABCDEF+Arial-Black", "ABCDEF+Arial-Black", "1" },
    { "symbolmt", "Symbol", "0" },
    { "wingdings", "Wingdings", "0" },
    { "wingdings3", "Wingdings 3", "0" },
    { "wingdings2", "Wingdings 2", "0" },
    { "SymbolMT", "SymbolMT", "0" },
    { "Times New Roman", "Times New Roman", "0" },
    { "", "", "0" },
    { "AVeryLongFontNameOfExactlyFortyCharsXYZ0", "AVeryLongFontNameOfExactlyFortyCharsXYZ0", "0" },
};

TEST(CaptureDevice, FontFamiliesAndStyles)
{
    CTestPdf pdf;
    std::string content;
    // Each font draws one A, 40 pt below the previous one (750, 710, and so on down to 270 for the
    // thirteenth). Every font therefore gets its own element, and the fontspec ids follow the
    // order of first use.
    for (size_t i = 0; i < std::size(s_fontCases); ++i) {
        pdf.AddFont("F" + std::to_string(i), s_fontCases[i].m_baseFont);
        content += "BT /F" + std::to_string(i) + " 12 Tf 60 " + std::to_string(750 - 40 * i) + " Td (A) Tj ET\n";
    }
    pdf.AddPage(612, 792, content);
    const std::string xml = CaptureXml(pdf.Build());
    const std::vector<std::string> specs = FontSpecLines(xml);
    const std::vector<std::string> texts = TextLines(xml, 1);
    ASSERT_EQ(specs.size(), std::size(s_fontCases));
    ASSERT_EQ(texts.size(), 3 * std::size(s_fontCases));
    for (size_t i = 0; i < std::size(s_fontCases); ++i) {
        SCOPED_TRACE(s_fontCases[i].m_baseFont);
        EXPECT_EQ(specs[i], FontSpec(static_cast<int>(i), 12, s_fontCases[i].m_family));
        // texts[3 * i] is the text line that carries the font id, and texts[3 * i + 1] is the data
        // line that carries the style.
        EXPECT_EQ(Attribute(texts[3 * i], "font"), std::to_string(i));
        EXPECT_EQ(Attribute(texts[3 * i + 1], "style"), s_fontCases[i].m_style);
    }
}

// Colour is part of a font's identity: the same Helvetica 12 gets a new id for each new fill
// colour. Gray 0.5 is 0.5 * 255 = 127.5, written as 7f. The fourth run, blue again, reuses id 0
// instead of adding a fourth fontspec.
TEST(CaptureDevice, FontsDifferingInColourAreDistinct)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 0 0 1 rg 60 700 Td (A) Tj 1 0 0 rg 0 -30 Td (B) Tj 0.5 g 0 -30 Td (C) Tj 0 0 1 rg 0 -30 Td (D) Tj ET");
    const std::string xml = CaptureXml(pdf.Build());
    const std::vector<std::string> expected = { FontSpec(0, 12, "Helvetica", "0000ff"), FontSpec(1, 12, "Helvetica", "ff0000"), FontSpec(2, 12, "Helvetica", "7f7f7f") };
    EXPECT_EQ(FontSpecLines(xml), expected);
    const std::vector<std::string> texts = TextLines(xml, 1);
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(Attribute(texts[0], "font"), "0");
    EXPECT_EQ(Attribute(texts[3], "font"), "1");
    EXPECT_EQ(Attribute(texts[6], "font"), "2");
    EXPECT_EQ(Attribute(texts[9], "font"), "0");
}

// A fontspec is written only on the page where its font first appears. Page 2 uses Helvetica again
// but lists only Courier, as id 1, followed directly by the margin line.
TEST(CaptureDevice, FontsOfEarlierPagesAreNotRepeated)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddFont("F2", "Courier");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 60 700 Td (A) Tj ET");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 60 700 Td (A) Tj /F2 12 Tf 0 -30 Td (B) Tj ET");
    const std::string xml = CaptureXml(pdf.Build());
    EXPECT_EQ(PageLines(xml, 1)[1], FontSpec(0, 12, "Helvetica"));
    const std::vector<std::string> second = PageLines(xml, 2);
    EXPECT_EQ(second[1], FontSpec(1, 12, "Courier"));
    EXPECT_EQ(second[2].compare(0, 7, "<margin"), 0);
}

// m_size is the expected size attribute of the one fontspec the page produces.
struct SSizeCase
{
    const char *m_name;
    double m_type3Width; // 0: Helvetica
    const char *m_fontMatrix;
    const char *m_content;
    int m_size;
};

// The size is the effective point size: Tf 1 under a matrix of 12 gives 12 wherever the matrix is
// set, and 11.5 rounds to 12. The three Type 3 cases at 24 pt expect the size to scale with the
// width of m against 600 units (300 gives 12) and with the vertical scale of the font matrix
// (0.002 doubles it to 48).
const SSizeCase s_sizeCases[] = {
    { "Tf 1 scaled to 18 px", 0, "", "BT 12 0 0 12 60 700 Tm /F 1 Tf (A) Tj ET", 12 },
    { "matrix set after the font", 0, "", "BT /F 1 Tf 12 0 0 12 60 700 Tm (A) Tj ET", 12 },
    { "Tf 11.5 rounds up", 0, "", "BT /F 11.5 Tf 60 700 Td (A) Tj ET", 12 },
    { "Tf 0.5 scaled to 15 px", 0, "", "BT 20 0 0 20 60 700 Tm /F 0.5 Tf (A) Tj ET", 10 },
    { "Type 3 with a narrow m", 300, "[0.001 0 0 0.001 0 0]", "BT 24 0 0 24 60 700 Tm /F 1 Tf (m) Tj ET", 12 },
    { "Type 3 with a standard m", 600, "[0.001 0 0 0.001 0 0]", "BT 24 0 0 24 60 700 Tm /F 1 Tf (m) Tj ET", 24 },
    { "Type 3 with a tall font matrix", 600, "[0.001 0 0 0.002 0 0]", "BT 24 0 0 24 60 700 Tm /F 1 Tf (m) Tj ET", 48 },
};

TEST(CaptureDevice, FontSizeRules)
{
    for (const SSizeCase &test : s_sizeCases) {
        SCOPED_TRACE(test.m_name);
        CTestPdf pdf;
        // A width above zero selects a Type 3 font built from that width and matrix; zero selects
        // Helvetica.
        if (test.m_type3Width > 0)
            pdf.AddType3Font("F", test.m_type3Width, test.m_fontMatrix);
        else
            pdf.AddFont("F", "Helvetica");
        pdf.AddPage(612, 792, test.m_content);
        const std::vector<std::string> specs = FontSpecLines(CaptureXml(pdf.Build()));
        ASSERT_EQ(specs.size(), 1u);
        EXPECT_EQ(Attribute(specs[0], "size"), std::to_string(test.m_size));
        // A Type 3 font has no name of its own.
        EXPECT_EQ(Attribute(specs[0], "family"), test.m_type3Width > 0 ? "Times New Roman" : "Helvetica");
    }
}

// m_direction and m_angle are the expected attributes of the text line; m_text is the expected
// data text.
struct SDirectionCase
{
    const char *m_name;
    const char *m_content;
    const char *m_direction;
    const char *m_text;
    const char *m_angle;
};

// Each rotation, whether from the text matrix or from cm, maps to its own direction code and
// angle. Upside-down text keeps angle 0 but reverses the letters to BA. In the Hebrew case the
// three glyphs come back as escapes in reverse order, while the direction stays 1.
const SDirectionCase s_directionCases[] = {
    { "upright", "BT /F1 12 Tf 60 700 Td (AB) Tj ET", "1", "AB", "0" },
    { "text matrix turned by -90 degrees", "BT /F1 12 Tf 0 -1 1 0 300 500 Tm (AB) Tj ET", "3", "AB", "270" },
    { "text matrix turned by 90 degrees", "BT /F1 12 Tf 0 1 -1 0 300 500 Tm (AB) Tj ET", "4", "AB", "90" },
    { "text matrix upside down", "BT /F1 12 Tf -1 0 0 -1 300 500 Tm (AB) Tj ET", "2", "BA", "0" },
    { "page turned by the transformation matrix", "q 0 1 -1 0 600 0 cm BT /F1 12 Tf 100 100 Td (AB) Tj ET Q", "4", "AB", "90" },
    { "Hebrew letters", "BT /H 12 Tf 60 700 Td (ABC) Tj ET", "1", "\\uc1\\u1490X\\uc1\\u1489X\\uc1\\u1488X", "0" },
};

TEST(CaptureDevice, TextDirections)
{
    for (const SDirectionCase &test : s_directionCases) {
        SCOPED_TRACE(test.m_name);
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        // The H font remaps codes 65 to 67 (A to C) to other glyph names through a Differences
        // array. F1 serves every other case.
        pdf.AddFont("H", "Helvetica", "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [65 /afii57664 /afii57665 /afii57666] >>");
        pdf.AddPage(612, 792, test.m_content);
        const std::vector<std::string> texts = TextLines(CaptureXml(pdf.Build()), 1);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(Attribute(texts[0], "direction"), test.m_direction);
        EXPECT_EQ(Attribute(texts[0], "Angle"), test.m_angle);
        EXPECT_EQ(DataText(texts[1]), test.m_text);
    }
}

// Latin letters followed by Hebrew in one string split into two elements: "xy" first, then the two
// Hebrew glyphs in reversed order, both with direction 1.
TEST(CaptureDevice, HebrewStartsANewRun)
{
    CTestPdf pdf;
    pdf.AddFont("H", "Helvetica", "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [65 /afii57664 /afii57665] >>");
    pdf.AddPage(612, 792, "BT /H 12 Tf 60 700 Td (xyAB) Tj ET");
    const std::vector<std::string> texts = TextLines(CaptureXml(pdf.Build()), 1);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(Attribute(texts[0], "direction"), "1");
    EXPECT_EQ(DataText(texts[1]), "xy");
    EXPECT_EQ(Attribute(texts[3], "direction"), "1");
    EXPECT_EQ(DataText(texts[4]), "\\uc1\\u1489X\\uc1\\u1488X");
}

std::string Escaped(std::initializer_list<int> codes)
{
    std::string text;
    for (int code : codes)
        text += code < 0x80 ? std::string(1, static_cast<char>(code)) : "\\uc1\\u" + std::to_string(code) + "X";
    return text;
}

struct SRightToLeftCase
{
    const char *m_name;
    const char *m_seen; // the characters as the page draws them, from left to right
    // The expected data text, in the order in which the line is read.
    std::string m_read;
};

// Codes A..E are Hebrew letters, F..L Arabic letters, M and N Arabic presentation forms.
const SRightToLeftCase s_rightToLeftCases[] = {
    { "Hebrew with a comma, blanks, a number and a full stop", ".12 DBCE ,DCBA",
      Escaped({ 0x05E9, 0x05DC, 0x05D5, 0x05DD, ',', ' ', 0x05E2, 0x05D5, 0x05DC, 0x05DD, ' ', '1', '2', '.' }) },
    { "Arabic with a blank and a full stop", ".FKJLKJI JIHGF",
      Escaped({ 0x0645, 0x0631, 0x062D, 0x0628, 0x0627, ' ', 0x0628, 0x0627, 0x0644, 0x0639, 0x0627, 0x0644, 0x0645, '.' }) },
    { "Arabic presentation forms", "MN", Escaped({ 0xFEE3, 0xFE8D }) },
};

// Every glyph from 32 to 90 is 500 units wide, so at 12 pt each is 6 pt or 9 px, and a line of n
// glyphs is expected to be n * 9 + 1 px wide: 127 px for the 14 glyphs of the Hebrew case. The
// glyphs seen from left to right come out as one element in reverse. For example, "MN" reads as
// N's glyph 0xFEE3, then M's glyph 0xFE8D.
TEST(CaptureDevice, RightToLeftLineIsOneElementInReadingOrder)
{
    std::string widths;
    for (int code = 32; code <= 90; ++code)
        widths += " 500";
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 90 /Widths [" + widths
        + "] /Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [65 /uni05E9 /uni05DC /uni05D5 /uni05DD /uni05E2"
          " /uni0645 /uni0631 /uni062D /uni0628 /uni0627 /uni0644 /uni0639 /uniFE8D /uniFEE3] >> >>";
    for (const SRightToLeftCase &test : s_rightToLeftCases) {
        SCOPED_TRACE(test.m_name);
        CTestPdf pdf;
        pdf.AddFontObject("R", font);
        // One string per glyph, as producers position right-to-left text.
        std::string shown;
        // Each character of m_seen becomes its own one-glyph string inside the TJ array.
        for (char c : std::string(test.m_seen))
            shown += std::string(" (") + c + ")";
        pdf.AddPage(612, 792, "BT /R 12 Tf 300 700 Td [" + shown + " ] TJ ET");
        const std::vector<std::string> texts = TextLines(CaptureXml(pdf.Build()), 1);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(Attribute(texts[0], "direction"), "1");
        EXPECT_EQ(Attribute(texts[0], "width"), std::to_string(static_cast<int>(std::string(test.m_seen).size()) * 6 * 3 / 2 + 1));
        EXPECT_EQ(DataText(texts[1]), test.m_read);
    }
}

// Render modes 3 and 7 paint nothing, so their text is dropped. Stroke-only mode 1 is kept, which
// leaves two elements.
TEST(CaptureDevice, InvisibleTextIsDropped)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 60 700 Td 3 Tr (secret) Tj 0 -30 Td 7 Tr (hidden) Tj 0 -30 Td 1 Tr (stroked) Tj 0 -30 Td 0 Tr (shown) Tj ET");
    const std::vector<std::string> texts = TextLines(CaptureXml(pdf.Build()), 1);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(DataText(texts[1]), "stroked");
    EXPECT_EQ(DataText(texts[4]), "shown");
}

// m_string is the string operand as written in the content stream; m_expected is the data text it
// must produce.
struct SEncodingCase
{
    const char *m_name;
    const char *m_string;
    const char *m_expected;
};

// Font E: WinAnsi with A as U+0100, a code point without a Latin-1 byte.
const SEncodingCase s_encodingCases[] = {
    { "euro sign", "(\\200)", "\\uc1\\u8364X" },
    { "Latin-1 letter", "(caf\\351)", "caf\xE9" },
    { "code point 0x100 without a byte", "(xAy)", "xy" },
    { "em dash above 0x100, although Latin-1 has a stand-in", "(\\227)", "\\uc1\\u8212X" },
    { "markup characters", "(<&>\")", "&lt;&amp;&gt;&quot;" },
    { "braces pass as they are", "({x})", "{x}" },
};

// Under the harness's Latin-1 text encoding, a character with a Latin-1 byte is written as that
// byte (é as 0xE9). The WinAnsi euro and em dash come out as escapes of U+20AC and U+2014. The
// Amacron mapped to A is dropped, so "xAy" gives "xy". Markup characters become entities, and
// braces stay as they are.
TEST(CaptureDevice, TextEncoding)
{
    for (const SEncodingCase &test : s_encodingCases) {
        SCOPED_TRACE(test.m_name);
        CTestPdf pdf;
        pdf.AddFont("E", "Helvetica", "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [65 /Amacron] >>");
        pdf.AddPage(612, 792, std::string("BT /E 12 Tf 60 700 Td ") + test.m_string + " Tj ET");
        const std::vector<std::string> texts = TextLines(CaptureXml(pdf.Build()), 1);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(DataText(texts[1]), test.m_expected);
    }
}

} // namespace
