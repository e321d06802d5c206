// The test PDF writer produces files the core reads without repairing them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>

#include "tests/capture/CaptureHarness.h"
#include "tests/support/TestPdf.h"

TEST(CaptureTestPdf, BuildsAWellFormedDocument)
{
    EnsureGlobalParams();
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 60 700 Td (one) Tj ET");
    // AddPage returns the page's number. This second page has a fractional height and a rotation
    // of 90, both read back below.
    const int second = pdf.AddPage(300, 200.5, "BT /F1 12 Tf 10 10 Td (two) Tj ET", 90);
    pdf.AppendContent(second, "BT /F1 12 Tf 10 30 Td (more) Tj ET");
    pdf.AddUriLink(second, { 0, 0, 50, 50 }, "u");
    pdf.SetInfo("Author", CTestPdf::Literal("Jane (J.) Doe"));
    // The process id keeps parallel runs from sharing one file.
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orvane-testpdf-" + std::to_string(getpid()) + ".pdf";
    ASSERT_TRUE(pdf.Save(path));

    bool repaired = false;
    // Poppler calls the last argument when it has to reconstruct the cross-reference table, so
    // repaired stays false only for a file read as written.
    PDFDoc doc(std::make_unique<GooString>(path), {}, {}, nullptr, [&repaired]() { repaired = true; });
    std::remove(path.c_str());
    ASSERT_TRUE(doc.isOk());
    EXPECT_FALSE(repaired);
    EXPECT_EQ(doc.getNumPages(), 2);
    // Compared exactly, since 200.5 must survive being written out as a number.
    EXPECT_EQ(doc.getPageMediaHeight(2), 200.5);
    EXPECT_EQ(doc.getPageRotate(2), 90);
    EXPECT_EQ(doc.getPage(2)->getLinks()->getLinks().size(), 1u);
    const std::unique_ptr<GooString> author = doc.getDocInfoStringEntry("Author");
    ASSERT_TRUE(author);
    EXPECT_EQ(author->toStr(), "Jane (J.) Doe");

    // Page 2's two runs, "two" and "more", give six lines, with their data at 1 and 4.
    const std::vector<std::string> texts = TextLines(CaptureXml(pdf.Build()), 2);
    ASSERT_EQ(texts.size(), 6u);
    // The link covers both words in user space, which the page's rotation must not change.
    EXPECT_EQ(DataText(texts[1]), "<#dsAnchor#u~dsAnchor#>two</~dsAnchor#>");
    EXPECT_EQ(DataText(texts[4]), "<#dsAnchor#u~dsAnchor#>more</~dsAnchor#>");
}
