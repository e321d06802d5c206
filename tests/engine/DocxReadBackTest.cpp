// The sample page written as .docx and read back by LibreOffice: the same words, two
// columns, the table's cells, both pictures, the link's target and the paper size survive.

#include "DocxSample.h"
#include "engine/DocxWriter.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/DocxCheck.h"
#include "tests/support/RtfTableText.h"
#include "tests/support/OfficeRoundTrip.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Runs pdfinfo with its output sent to a file and returns the line from "Page size:" up to the
// newline, or an empty string when no such line exists; if no newline follows, substr stops at the
// end.
std::string PageSize(const std::string &pdf, const std::string &folder)
{
    TProcessOptions options;
    options.m_stdoutPath = folder + "/pdfinfo";
    options.m_stderrPath = "-";
    RunProcess({"pdfinfo", pdf}, options);
    const std::string info = ReadFile(folder + "/pdfinfo");
    const size_t at = info.find("Page size:");
    return at == std::string::npos ? std::string() : info.substr(at, info.find('\n', at) - at);
}

TEST(DocxReadBack, LibreOfficeReadsTheSamplePageWhole)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string docx = folder.Root() + "/sample.docx";
    const TDocument document = SampleDocument();
    CDocxWriter writer(docx);
    ASSERT_TRUE(writer.Begin(document));
    ASSERT_TRUE(writer.WritePage(document, SamplePage()));
    ASSERT_TRUE(writer.Finish(document)) << writer.ErrorText();
    ASSERT_EQ(CheckDocxPackage(docx), "");

    // Converting to flat ODF gives one XML file, in which the elements LibreOffice made from each
    // part can be counted.
    const std::string flat = ConvertWithLibreOffice(docx, "fodt", folder.Root());
    ASSERT_FALSE(flat.empty());
    const std::string odt = ReadFile(flat);
    EXPECT_EQ(Count(odt, "fo:column-count=\"2\""), 1u);
    EXPECT_EQ(Count(odt, "<table:table "), 1u);
    EXPECT_EQ(Count(odt, "<table:table-row"), 3u);
    // Eight cells, not nine, because the middle row's first two cells are merged into one that
    // spans two columns.
    EXPECT_EQ(Count(odt, "<table:table-cell "), 8u);
    EXPECT_EQ(Count(odt, "table:number-columns-spanned=\"2\""), 1u);
    EXPECT_EQ(Count(odt, "<draw:image"), 2u);
    EXPECT_EQ(Count(odt, "xlink:href=\"https://example.org/piers?a=1&amp;b=2\""), 1u);
    EXPECT_NE(odt.find("draw:text-rotate-angle=\"-90\""), std::string::npos) << "the turned text box";
    EXPECT_NE(odt.find("Turned note"), std::string::npos);
    // The drawn line may come back as a path, a line or a custom shape, so any one of them counts.
    EXPECT_GE(Count(odt, "<draw:path") + Count(odt, "<draw:line") + Count(odt, "<draw:custom-shape"), 1u)
        << "the drawn line";

    const std::string pdf = ConvertWithLibreOffice(docx, "pdf", folder.Root());
    ASSERT_FALSE(pdf.empty());
    // 12240 by 15840 twips, at 20 twips to the point, give 612 by 792 points.
    EXPECT_NE(PageSize(pdf, folder.Root()).find(" 612 x 792 pts"), std::string::npos);
    const std::string words = NormalizedWords(PdfText(pdf));
    // The link run shows only its words, so the target never appears in the text; the empty merged
    // cell leaves "Delta Zeta" side by side.
    for (const char *expected : {"Pier seven opens in May bold italic both red harbour site and the ferries run",
                                 "Alpha Beta Gamma", "Delta Zeta", "Eta Theta Iota", "Jpeg follows",
                                 "Second column with the png picture"})
        EXPECT_NE(words.find(expected), std::string::npos) << expected << "\n in: " << words;
}

} // namespace
