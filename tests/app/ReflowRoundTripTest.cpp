// The flowing layout on PDFs that LibreOffice made, read back by LibreOffice: paragraphs that
// stay paragraphs, runs that stay whole, and as many pages as the PDF had.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/OfficeRoundTrip.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

const char kDocumentStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\" "
    "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
    "<office:styles><style:style style:name=\"Body\" style:family=\"paragraph\"><style:paragraph-properties "
    "fo:text-align=\"justify\" fo:text-indent=\"0.3in\" fo:margin-bottom=\"0.1in\"/><style:text-properties "
    "fo:font-size=\"11pt\"/></style:style></office:styles>\n"
    "<office:body><office:text>\n";
const char kDocumentEnd[] = "</office:text></office:body></office:document>\n";

const char kParagraph[] =
    "Quarterly figures show steady growth in every region, although the pace differed considerably between the "
    "northern and southern districts. Revenue rose against the same quarter of the previous year, while costs "
    "increased only slightly, so that the margin improved for the fourth consecutive quarter in a row.";

// Each test gets its own run folder; if SetUp cannot create it, the ASSERT there stops the test
// before its body runs.
class ReflowRoundTrip : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    // Converts the PDF in the flowing layout and returns the RTF's path, or empty.
    std::string Convert(const std::string &pdf)
    {
        TProcessOptions quiet;
        quiet.m_quiet = true;
        // The RTF path is derived rather than reported: "/root/three.pdf" becomes
        // "/root/three.rtf". That path matches the -o folder only because each caller's PDF
        // already lies in m_folder.Root(). A name with no dot keeps its whole name and gains
        // ".rtf".
        if (!RunProcess({ORVANE_PDF2WORD, "-y", "-o", m_folder.Root(), pdf}, quiet).Succeeded())
            return std::string();
        return pdf.substr(0, pdf.rfind('.')) + ".rtf";
    }

    // Returns the page count that pdfinfo prints, or -1 if pdfinfo fails or prints no "Pages:"
    // line; a -1 makes the caller's comparison with 5 fail.
    int PageCount(const std::string &pdf)
    {
        TProcessOptions options;
        options.m_stdoutPath = Path("info.txt");
        options.m_stderrPath = "-";
        if (!RunProcess({"pdfinfo", pdf}, options).Succeeded())
            return -1;
        std::istringstream lines(ReadFile(Path("info.txt")));
        // rfind with position 0 works as a prefix test, and stoi skips the spaces left after the
        // six characters of "Pages:".
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("Pages:", 0) == 0)
                return std::stoi(line.substr(6));
        return -1;
    }

    CRunFolder m_folder;
};

TEST_F(ReflowRoundTrip, JustifiedParagraphsStayParagraphsAndRunsStayWhole)
{
    // Three identical Body paragraphs, each long enough to wrap over several lines, so the PDF
    // shows justified lines and a first-line indent.
    std::ofstream(Path("three.fodt")) << kDocumentStart
                                      << "<text:p text:style-name=\"Body\">" << kParagraph << "</text:p>\n"
                                      << "<text:p text:style-name=\"Body\">" << kParagraph << "</text:p>\n"
                                      << "<text:p text:style-name=\"Body\">" << kParagraph << "</text:p>\n"
                                      << kDocumentEnd;
    const std::string pdf = ConvertWithLibreOffice(Path("three.fodt"), "pdf", m_folder.Root());
    ASSERT_FALSE(pdf.empty());
    const std::string rtfPath = Convert(pdf);
    ASSERT_FALSE(rtfPath.empty());
    const std::string rtf = ReadFile(rtfPath);
    // Captures the first-line indent of each justified paragraph that has no left indent; each
    // match is counted as one paragraph.
    const std::regex justified(R"(\\pard\\ltrpar\\qj\\li0\\ri\d+\\fi(\d+))");
    int paragraphs = 0;
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), justified); it != std::sregex_iterator(); ++it) {
        ++paragraphs;
        // 0.3 in is 432 twips; the page's glyph positions allow a point either way.
        EXPECT_NEAR(std::stoi((*it)[1]), 432, 20);
    }
    EXPECT_EQ(paragraphs, 3) << rtf;
    // \fs22 is 11 pt in half-points. Because [^{}]* forbids any group boundary before the words,
    // the paragraph's opening text sits in one run.
    EXPECT_TRUE(std::regex_search(rtf, std::regex(R"(\{\\fs22[^{}]* Quarterly figures show)"))) << rtf;

    // Read back as plain text, each non-blank line is one paragraph. A paragraph broken into
    // pieces would add lines that lack the closing sentence, and the count would exceed 3.
    const std::string text = ConvertWithLibreOffice(rtfPath, "txt:Text", Path("back"));
    ASSERT_FALSE(text.empty());
    std::istringstream lines(ReadFile(text));
    int read = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            ++read;
            EXPECT_NE(line.find("fourth consecutive quarter in a row."), std::string::npos) << line;
        }
    EXPECT_EQ(read, 3);
}

TEST_F(ReflowRoundTrip, FivePagesStayFivePages)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    for (int page = 1; page <= 5; ++page) {
        std::string content = "BT /F1 10 Tf 12 TL 72 790 Td";
        for (int line = 0; line < 62; ++line)
            content += " (Line " + std::to_string(line + 1) + " of page " + std::to_string(page) +
                       " with a few more words to fill it.) '";
        // A footer close to the bottom edge.
        content += " ET BT /F1 9 Tf 280 20 Td (Page " + std::to_string(page) + ") Tj ET";
        // 595.276 × 841.89 pt is A4. At 20 twips a point this gives 11906 × 16838, the paper size
        // checked below.
        pdf.AddPage(595.276, 841.89, content);
    }
    ASSERT_TRUE(pdf.Save(Path("five.pdf")));
    const std::string rtf = Convert(Path("five.pdf"));
    ASSERT_FALSE(rtf.empty());
    EXPECT_NE(ReadFile(rtf).find("\\paperw11906\\paperh16838"), std::string::npos);
    const std::string printed = ConvertWithLibreOffice(rtf, "pdf", Path("back"));
    ASSERT_FALSE(printed.empty());
    // The full pages plus their footers must print back as exactly five pages in LibreOffice, with
    // no overflow onto extra pages.
    EXPECT_EQ(PageCount(printed), 5);
}

} // namespace
