// Pages without usable text are recognised during the capture: scans made here (a text page
// rendered at 300 dpi, stored as a JPEG page) come back as text runs of the intermediate XML,
// and pages with real text keep theirs.

#include "tests/capture/CaptureHarness.h"
#include "tests/support/TestPdf.h"

#include "capture/OcrPageText.h"
#include "capture/OcrRecogniser.h"
#include "capture/PageRecognition.h"
#include "capture/ScanImage.h"

#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <PDFDoc.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

const char kLine1[] = "Quarterly figures show steady growth in every region";
const char kLine2[] = "while costs increased only slightly this year";
const char kText[] = "BT /F1 14 Tf 18 TL 72 700 Td (Quarterly figures show steady growth in every region) Tj T* "
                     "(while costs increased only slightly this year) Tj ET";

CTestPdf TextPdf(const std::string &content)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(595, 842, content);
    return pdf;
}

// The text page rendered by Poppler at 300 dpi as the only picture of a page, with `over`
// drawn on top of it (hidden text, say).
std::string ScanPdf(const std::string &over = "")
{
    const std::string path = testing::TempDir() + "/capture-scan-source.pdf";
    EnsureGlobalParams();
    EXPECT_TRUE(TextPdf(kText).Save(path));
    PDFDoc doc(std::make_unique<GooString>(path));
    TPix gray = RenderPageGray(&doc, 1, 300);
    l_uint8 *jpeg = nullptr;
    size_t size = 0;
    EXPECT_TRUE(gray && pixWriteMemJpeg(&jpeg, &size, gray.get(), 85, 0) == 0);
    const std::string data(reinterpret_cast<const char *>(jpeg), size);
    lept_free(jpeg);
    std::ostringstream dictionary;
    dictionary << "/Type /XObject /Subtype /Image /Width " << pixGetWidth(gray.get()) << " /Height " << pixGetHeight(gray.get())
               << " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode";
    CTestPdf scan;
    scan.AddFont("F1", "Helvetica");
    scan.AddXObject("Scan", dictionary.str(), data);
    scan.AddPage(595, 842, "q 595 0 0 842 0 0 cm /Scan Do Q " + over);
    return scan.Build();
}

std::string PageText(const std::string &xml)
{
    std::string text;
    const std::vector<std::string> lines = TextLines(xml, 1);
    for (size_t i = 1; i < lines.size(); i += 3)
        text += DataText(lines[i]) + "\n";
    return text;
}

class CaptureRecognition : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(s_recogniser.Start("eng"), ""); }

    // The XML of the PDF captured with recognition in `mode`; the pages recognised in *results.
    std::string Capture(const std::string &pdf, EOcrMode mode, std::vector<TOcrPageResult> *results)
    {
        TOcrSettings settings;
        settings.m_mode = mode;
        CPageRecognition recognition(settings, s_recogniser, [](int) { return true; });
        SCaptureInfo info;
        info.m_recognition = &recognition;
        const std::string xml = CaptureXml(pdf, "doc", info);
        *results = recognition.Results();
        return xml;
    }

    static COcrRecogniser s_recogniser;
};

COcrRecogniser CaptureRecognition::s_recogniser;

TEST_F(CaptureRecognition, ChoosesThePagesWithoutUsableText)
{
    const std::string hiddenWhole = "BT 3 Tr /F1 14 Tf 18 TL 72 700 Td (scanner text on the first line) Tj 0 -600 Td (and on the last) Tj ET";
    const std::string hiddenLine = "BT 3 Tr /F1 14 Tf 72 700 Td (a stamp) Tj ET";
    const struct
    {
        const char *m_name;
        std::string m_pdf;
        EOcrMode m_mode;
        bool m_recognised;
        const char *m_text; // a line the page's text holds
    } cases[] = {
        {"scan", ScanPdf(), eOcrAuto, true, kLine1},
        {"scan, never", ScanPdf(), eOcrNever, false, ""},
        {"text page", TextPdf(kText).Build(), eOcrAuto, false, kLine2},
        {"text page, always", TextPdf(kText).Build(), eOcrAlways, true, kLine2},
        {"scan under its own hidden text", ScanPdf(hiddenWhole), eOcrAuto, false, "and on the last"},
        {"scan under one line of hidden text", ScanPdf(hiddenLine), eOcrAuto, false, "a stamp"},
        {"scan under one line of hidden text, always", ScanPdf(hiddenLine), eOcrAlways, true, kLine2},
    };
    for (const auto &c : cases) {
        std::vector<TOcrPageResult> results;
        const std::string xml = Capture(c.m_pdf, c.m_mode, &results);
        ASSERT_EQ(results.size(), c.m_recognised ? 1u : 0u) << c.m_name;
        const std::string text = PageText(xml);
        EXPECT_NE(text.find(c.m_text), std::string::npos) << c.m_name << "\n" << text;
        if (c.m_recognised) {
            EXPECT_EQ(results[0].m_page, 1);
            EXPECT_EQ(results[0].m_words, 15) << c.m_name;
            EXPECT_GT(results[0].m_confidence, 80) << c.m_name;
            EXPECT_EQ(text.find("stamp"), std::string::npos) << c.m_name;
        }
    }
}

// Recognised lines keep the page's geometry: two lines, one above the other, at the size drawn.
TEST_F(CaptureRecognition, RecognisedLinesSitWhereThePageShowsThem)
{
    std::vector<TOcrPageResult> results;
    const std::vector<std::string> lines = TextLines(Capture(ScanPdf(), eOcrAuto, &results), 1);
    ASSERT_EQ(lines.size(), 6u);
    const int top1 = std::stoi(Attribute(lines[0], "top")), top2 = std::stoi(Attribute(lines[3], "top"));
    const int left1 = std::stoi(Attribute(lines[0], "left"));
    // 72 points from the left, 142 from the top, 18 points apart: at 108 dpi 1.5 pixels a point.
    EXPECT_NEAR(left1, 108, 6);
    EXPECT_NEAR(top2 - top1, 27, 3);
    EXPECT_NEAR(top1, 1.5 * (842 - 700 - 14 * 0.9), 8);
}

TEST(OcrPageText, Utf8CodePoints)
{
    const struct
    {
        const char *m_text;
        std::vector<unsigned int> m_codes;
    } cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xc3\xa4\xc3\x9f", {0xE4, 0xDF}},
        {"\xe2\x82\xac", {0x20AC}},
        {"\xf0\x9f\x98\x80", {0x1F600}},
        {"\xc3", {0xFFFD}},
        {"\xff" "a", {0xFFFD, 'a'}},
        {"\xc3" "a", {0xFFFD, 'a'}},
    };
    for (const auto &c : cases) {
        std::vector<unsigned int> codes;
        AppendUtf8CodePoints(c.m_text, codes);
        EXPECT_EQ(codes, c.m_codes) << c.m_text;
    }
    EXPECT_TRUE(IsUnmappedCode(0));
    EXPECT_TRUE(IsUnmappedCode(0xE012));
    EXPECT_TRUE(IsUnmappedCode(0xFFFD));
    EXPECT_FALSE(IsUnmappedCode('a'));
}

} // namespace
