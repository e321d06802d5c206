// The capture over broken and hostile files, built with AddressSanitizer: no crash, no bad
// memory access; the XML may be missing or partial but is never malformed at its ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/capture/CaptureHarness.h"
#include "tests/support/TestPdf.h"

namespace {

// An empty result passes, since the core may refuse the file. Any other output must start with the
// XML declaration and end with the root's closing tag plus a newline.
void ExpectWholeOrNothing(const std::string &xml)
{
    if (xml.empty())
        return;
    EXPECT_EQ(xml.compare(0, 5, "<?xml"), 0);
    const std::string trailer = "</pdf2xml>\n";
    ASSERT_GE(xml.size(), trailer.size());
    EXPECT_EQ(xml.compare(xml.size() - trailer.size(), trailer.size(), trailer), 0);
}

std::string Repeat(const std::string &text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Content streams have no exponent notation: huge numbers are written out in digits.
const std::string s_huge = "1" + Repeat("0", 300);
// 10^30 and 10^-31, far outside the range of normal sizes and scales, but still plain numbers a
// content stream can hold.
const std::string s_big = "1" + Repeat("0", 30);
const std::string s_tiny = "0." + Repeat("0", 30) + "1";

// Adds fonts with an empty, a long and an odd-byte name, a Type 3 font with an all-zero matrix,
// and a Type 3 font whose width is 1e30 with a matrix that mixes tiny and big scales.
CTestPdf PdfWithFonts()
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddFont("E", "");
    pdf.AddFont("L", "LongLongLongLongLongLongLongLongFontName");
    pdf.AddFont("W", "w i\xFF(n)g/d#ings");
    pdf.AddType3Font("T0", 0, "[0 0 0 0 0 0]");
    pdf.AddType3Font("T1", 1e30, "[" + s_tiny + " 0 0 " + s_big + " 0 0]");
    return pdf;
}

// Each stream strains one part of the text state. It may use huge, tiny or zero matrices, extreme
// spacing values, or negative and zero font sizes. Others miss fonts or operands, use render modes
// out of range or stray tokens, or nest 20000 saves. The rest hold unmatched restores, text
// objects never closed, or one long string full of characters that need escapes.
const std::vector<std::string> s_hostileContents = {
    "BT /F1 " + s_huge + " Tf " + s_huge + " -" + s_huge + " Td (x) Tj ET",
    "BT /F1 12 Tf " + s_huge + " 0 0 " + s_huge + " 0 0 Tm (abc) Tj ET",
    "BT /F1 12 Tf " + s_tiny + " 0 0 " + s_tiny + " 0 0 Tm (abc) Tj ET",
    "BT /F1 12 Tf 0 0 0 0 0 0 Tm (abc) Tj ET",
    "BT /F1 12 Tf " + s_big + " Tc " + s_big + " Tw " + s_big + " Tz " + s_big + " Ts " + s_big + " TL (a b c) Tj ET",
    "BT /F1 12 Tf -" + s_huge + " Tc -" + s_huge + " Tw -" + s_huge + " Tz -" + s_huge + " Ts -" + s_huge + " TL (a b c) Tj ET",
    "BT /F1 12 Tf [(a) " + s_huge + " (b) -" + s_huge + " (c) " + s_big + "] TJ ET",
    "BT /F1 " + s_big + " Tf (A) Tj /F1 -50 Tf (B) Tj /F1 0 Tf (C) Tj ET",
    "BT /F1 99999999 Tf " + s_big + " 0 0 " + s_big + " 0 0 Tm (A) Tj ET",
    "BT /E 12 Tf (empty name) Tj /L 12 Tf (long name) Tj /W 12 Tf (odd name) Tj ET",
    "BT /T0 12 Tf (mmm) Tj /T1 " + s_big + " Tf (mmm) Tj ET",
    "(outside) Tj BT Tj ET BT /Missing 12 Tf (x) Tj ET BT 12 Tf ' \" ET",
    "BT /F1 12 Tf 7 Tr (x) Tj 99 Tr (y) Tj -3 Tr (z) Tj ET",
    s_huge + " 0 0 " + s_huge + " 0 0 cm BT /F1 12 Tf (huge) Tj ET",
    "0 0 0 0 0 0 cm BT /F1 12 Tf (flat) Tj ET",
    "BT /F1 12 Tf 1 2 3 4 5 6 7 8 9 Tm foo bar baz (x) Tj } ] >> ET",
    Repeat("q ", 20000) + "BT /F1 12 Tf 10 10 Td (deep) Tj ET" + Repeat(" Q", 20000),
    Repeat("Q ", 1000) + "BT /F1 12 Tf (unbalanced) Tj ET",
    Repeat("BT /F1 12 Tf 10 10 Td ", 5000) + "(no end)",
    "BT /F1 12 Tf (" + Repeat("\\200\\351<&>", 20000) + ") Tj ET",
};

TEST(CaptureHostile, AbsurdContentStreams)
{
    for (const std::string &content : s_hostileContents) {
        // The first 80 characters identify the failing case without printing the huge numbers in
        // full.
        SCOPED_TRACE(content.substr(0, 80));
        CTestPdf pdf = PdfWithFonts();
        pdf.AddPage(612, 792, content);
        ExpectWholeOrNothing(CaptureXml(pdf.Build()));
    }
}

// Pages of zero, huge and negative size with rotations of 45, -90 and 270, plus links with
// inverted or unbounded rectangles, empty targets, a page 999 that does not exist, and malformed
// or null actions.
TEST(CaptureHostile, AbsurdPagesAndLinks)
{
    CTestPdf pdf = PdfWithFonts();
    const std::string text = "BT /F1 12 Tf 10 10 Td (text) Tj ET";
    pdf.AddPage(0, 0, text);
    pdf.AddPage(1e7, 1e7, text, 45);
    pdf.AddPage(-100, -100, text, -90);
    pdf.AddPage(612, 792, text, 270);
    pdf.AddUriLink(1, { -1e30, -1e30, 1e30, 1e30 }, "");
    pdf.AddGoToLink(2, { 0, 0, 0, 0 }, 999);
    pdf.AddNamedLink(3, { 1e300, 1e300, -1e300, -1e300 }, "");
    pdf.AddActionLink(4, { 0, 0, 100, 100 }, "<< /S /GoTo /D [-5 /XYZ] >>");
    pdf.AddActionLink(4, { 0, 0, 100, 100 }, "<< /S /GoTo /D [999 0 R /Fit] >>");
    pdf.AddActionLink(4, { 0, 0, 100, 100 }, "<< /S /GoToR >>");
    pdf.AddActionLink(4, { 0, 0, 100, 100 }, "<< /S /URI /URI 42 >>");
    pdf.AddActionLink(4, { 0, 0, 100, 100 }, "null");
    ExpectWholeOrNothing(CaptureXml(pdf.Build()));
}

// Cuts the same file at its start, inside its header, at 100 bytes, midway, where "xref" begins
// and 10 bytes short of its end. Each cut must yield either nothing or output with whole ends.
TEST(CaptureHostile, TruncatedFiles)
{
    CTestPdf pdf = PdfWithFonts();
    pdf.AddPage(612, 792, "BT /F1 12 Tf 60 700 Td (Hello) Tj ET");
    pdf.AddUriLink(1, { 50, 690, 150, 715 }, "u");
    const std::string bytes = pdf.Build();
    for (size_t length : { size_t(0), size_t(9), size_t(100), bytes.size() / 2, bytes.find("xref"), bytes.size() - 10 }) {
        SCOPED_TRACE(length);
        ExpectWholeOrNothing(CaptureXml(bytes.substr(0, length)));
    }
}

TEST(CaptureHostile, GarbageBytes)
{
    std::string garbage;
    unsigned state = 12345;
    // A linear congruential generator with a fixed seed, so the same 20000 bytes come on every
    // run. Each byte is taken from the upper bits of the state.
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        garbage += static_cast<char>(state >> 16);
    }
    // Three forms: raw garbage, garbage behind a valid header, and a minimal page tree whose
    // content stream claims a length of 999999 but holds only the garbage.
    ExpectWholeOrNothing(CaptureXml(garbage));
    ExpectWholeOrNothing(CaptureXml("%PDF-1.4\n" + garbage));
    ExpectWholeOrNothing(CaptureXml("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                                    "3 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R >> endobj\n4 0 obj << /Length 999999 >> stream\n"
                                    + garbage + "\ntrailer << /Root 1 0 R >>\n%%EOF\n"));
}

} // namespace
