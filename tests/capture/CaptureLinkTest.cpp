// Link annotations: their destinations and which text runs carry their markers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/capture/CaptureHarness.h"
#include "tests/support/TestPdf.h"

namespace {

// A line of Helvetica 12 pt at y = 700 pt lies between y 690 and 715 pt (device 125 to 142 px).
const CTestPdf::SRect s_line = { 50, 690, 300, 715 };

// One destination case: a name for SCOPED_TRACE, the call that adds the link (or adds nothing) to
// the PDF, and the data text expected of the single run on page 1.
struct SDestinationCase
{
    const char *m_name;
    std::function<void(CTestPdf &)> m_addLink;
    const char *m_text;
};

// The marker wraps the run's text, with the destination between its two halves. A page of this
// document becomes the capture's name plus .xml and #page, so "my doc" and page 2 give "my
// doc.xml#2". In the hostile address, the characters >, < and the newline come back
// percent-encoded. A named link resolves by its name rather than by the first entry, so "chapter"
// gives page 3 though "alpha" comes first. Unknown names and launch actions still get a marker,
// with an empty destination.
const SDestinationCase s_destinationCases[] = {
    { "web address", [](CTestPdf &pdf) { pdf.AddUriLink(1, s_line, "https://example.com/a?b=1&c=2"); },
      "<#dsAnchor#https://example.com/a?b=1&c=2~dsAnchor#>word</~dsAnchor#>" },
    { "hostile web address", [](CTestPdf &pdf) { pdf.AddUriLink(1, s_line, "http://h.example/~dsAnchor#><x>\nend"); },
      "<#dsAnchor#http://h.example/~dsAnchor#%3E%3Cx%3E%0Aend~dsAnchor#>word</~dsAnchor#>" },
    { "page of this document", [](CTestPdf &pdf) { pdf.AddGoToLink(1, s_line, 2); }, "<#dsAnchor#my doc.xml#2~dsAnchor#>word</~dsAnchor#>" },
    { "named destination",
      [](CTestPdf &pdf) {
          pdf.AddNamedDest("alpha", 2);
          pdf.AddNamedDest("chapter", 3);
          pdf.AddNamedLink(1, s_line, "chapter");
      },
      "<#dsAnchor#my doc.xml#3~dsAnchor#>word</~dsAnchor#>" },
    { "unknown named destination", [](CTestPdf &pdf) { pdf.AddNamedLink(1, s_line, "nowhere"); }, "<#dsAnchor#~dsAnchor#>word</~dsAnchor#>" },
    { "other file", [](CTestPdf &pdf) { pdf.AddGoToRLink(1, s_line, "other file.pdf"); }, "<#dsAnchor#other file.pdf~dsAnchor#>word</~dsAnchor#>" },
    { "launch", [](CTestPdf &pdf) { pdf.AddActionLink(1, s_line, "<< /S /Launch /F (tool.exe) >>"); }, "<#dsAnchor#~dsAnchor#>word</~dsAnchor#>" },
    { "no link", [](CTestPdf &) {}, "word" },
};

TEST(CaptureLinks, Destinations)
{
    // Each case builds a fresh three-page PDF so that the go-to cases have pages 2 and 3 to point
    // at; only page 1 carries text.
    for (const SDestinationCase &test : s_destinationCases) {
        SCOPED_TRACE(test.m_name);
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        pdf.AddPage(612, 792, "BT /F1 12 Tf 60 700 Td (word) Tj ET");
        pdf.AddPage(612, 792, "");
        pdf.AddPage(612, 792, "");
        test.m_addLink(pdf);
        // Each text run yields three lines with its data line in the middle, so the single word
        // gives three lines and index 1 holds its text.
        const std::vector<std::string> texts = TextLines(CaptureXml(pdf.Build(), "my doc"), 1);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(DataText(texts[1]), test.m_text);
    }
}

TEST(CaptureLinks, LinkOverHalfALine)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    // Three separate words on one line and one word on the next; the link spans x 75 to 225 px.
    pdf.AddPage(612, 792, "BT /F1 12 Tf 60 700 Td (One) Tj 60 0 Td (Two) Tj 60 0 Td (Six) Tj -120 -50 Td (Low) Tj ET");
    // At 1.5 px a point, the link's x 50 to 150 pt covers One (90 px) and Two (180 px) but not Six
    // (270 px). Low, at y 650, falls below the link's bottom at 690. Each of the four runs takes
    // three lines, with data at 1, 4, 7 and 10.
    pdf.AddUriLink(1, { 50, 690, 150, 715 }, "u");
    const std::vector<std::string> texts = TextLines(CaptureXml(pdf.Build()), 1);
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(DataText(texts[1]), "<#dsAnchor#u~dsAnchor#>One</~dsAnchor#>");
    EXPECT_EQ(DataText(texts[4]), "<#dsAnchor#u~dsAnchor#>Two</~dsAnchor#>");
    EXPECT_EQ(DataText(texts[7]), "Six");
    EXPECT_EQ(DataText(texts[10]), "Low");
}

// A link rectangle over the three-run element of LinkInsideAnElement, and the data text then
// expected.
struct SElementLinkCase
{
    const char *m_name;
    CTestPdf::SRect m_rect;
    const char *m_text;
};

// "Hel", "lo" and "Wor" each start on the pixel after the previous run: one element, runs at
// x 90-117, 118-132 and 133-158 px.
const SElementLinkCase s_elementLinkCases[] = {
    { "link on the first run opens and closes the marker", { 60, 690, 75, 715 }, "<#dsAnchor#u~dsAnchor#>Hel</~dsAnchor#>loWor" },
    { "link on the middle run opens no marker", { 79.333, 690, 87.333, 715 }, "HelloWor" },
    { "link on the whole element closes at its end", { 50, 690, 120, 715 }, "<#dsAnchor#u~dsAnchor#>HelloWor</~dsAnchor#>" },
    { "link above the line", { 50, 716, 120, 740 }, "HelloWor" },
};

TEST(CaptureLinks, LinkInsideAnElement)
{
    for (const SElementLinkCase &test : s_elementLinkCases) {
        SCOPED_TRACE(test.m_name);
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        // At 1.5 px a point, 60 to 75 pt is 90 to 112.5 px, inside Hel only, so the marker closes
        // after it. 79.333 to 87.333 pt is 119 to 131 px, inside lo, and a link starting
        // mid-element opens nothing. 50 to 120 pt reaches 180 px, past Wor's end at 158, so the
        // whole element is wrapped. A link starting at y 716 lies above the line's top at 715.
        pdf.AddPage(612, 792, "BT /F1 12 Tf 60 700 Td (Hel) Tj ET BT /F1 12 Tf 78.667 700 Td (lo) Tj ET BT /F1 12 Tf 88.667 700 Td (Wor) Tj ET");
        pdf.AddUriLink(1, test.m_rect, "u");
        const std::vector<std::string> texts = TextLines(CaptureXml(pdf.Build()), 1);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(DataText(texts[1]), test.m_text);
    }
}

} // namespace
