// Scanned pages become text: PDFs written here are rendered at 300 dpi, scanned straight,
// skewed, turned on their side or in two columns, converted, and read back by LibreOffice.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/OfficeRoundTrip.h"
#include "tests/support/ScanPdf.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Five paragraphs are enough to check word accuracy, paragraph count and reading order. The
// two-column case splits them three and two.
const char *const kParagraphs[] = {
    "Quarterly figures show steady growth in every region, although the pace differed between the northern and "
    "southern districts. Revenue rose against the same quarter of the previous year.",
    "Costs increased only slightly, so that the margin improved for the fourth consecutive quarter. The board "
    "expects the trend to continue through the winter months.",
    "Several new contracts were signed with customers in the harbour towns, and the warehouse near the river was "
    "extended by two halls to hold the additional stock.",
    "Staff numbers grew by eleven people, most of them in the workshop. Training for the new machines began in "
    "March and will be finished before the summer holidays.",
    "The annual meeting takes place on the second Thursday of June in the town hall. Members receive the agenda "
    "and the accounts by post three weeks before.",
};

// m_columns chooses a source page of one or two columns. m_scan is passed to MakeScanPdf as the
// only page description; it is left value-initialised for the straight case.
struct SScanCase
{
    const char *m_name;
    int m_columns;
    TScanPage m_scan;
};

// Lets gtest print a case by its name instead of its raw bytes in failure messages.
void PrintTo(const SScanCase &scan, std::ostream *out)
{
    *out << scan.m_name;
}

class ScanRoundTrip : public testing::TestWithParam<SScanCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    // Converts with the extra options; the RTF's path, or empty. The report lands in report.json.
    std::string Convert(const std::string &pdf, std::vector<std::string> extra = {})
    {
        // Every run writes the same report.json, so each test reads it right after the Convert it
        // checks.
        std::vector<std::string> args = {ORVANE_PDF2WORD, "-y", "-o", m_folder.Root(), "--report", Path("report.json")};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(pdf);
        TProcessOptions quiet;
        quiet.m_quiet = true;
        // A failed run returns an empty path, which callers assert against.
        if (!RunProcess(args, quiet).Succeeded())
            return std::string();
        // The RTF is expected beside the PDF, because -o is the run folder and every PDF passed
        // here lies in it: scan.pdf gives scan.rtf.
        return pdf.substr(0, pdf.rfind('.')) + ".rtf";
    }

    // The paragraphs LibreOffice reads from the document, one a line.
    std::vector<std::string> ReadBack(const std::string &rtf)
    {
        // LibreOffice writes its text into the back subfolder. An empty path means it failed, and
        // the read then yields no paragraphs.
        const std::string text = ConvertWithLibreOffice(rtf, "txt:Text", Path("back"));
        std::vector<std::string> paragraphs;
        std::istringstream lines(text.empty() ? std::string() : ReadFile(text));
        // Lines holding only whitespace are dropped, so blank lines between paragraphs are not
        // counted as paragraphs.
        for (std::string line; std::getline(lines, line);)
            if (line.find_first_not_of(" \t\r\f") != std::string::npos)
                paragraphs.push_back(line);
        return paragraphs;
    }

    CRunFolder m_folder;
};

std::string Joined(const std::vector<std::string> &lines)
{
    // Every line ends with a newline, so the last word of one line never runs into the first word
    // of the next.
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

TEST_P(ScanRoundTrip, WordsParagraphsAndColumnsComeBack)
{
    const SScanCase &scan = GetParam();
    const std::vector<std::string> paragraphs(std::begin(kParagraphs), std::end(kParagraphs));
    CTestPdf source;
    source.AddFont("F1", "Helvetica");
    if (scan.m_columns == 1) {
        // Builds a single-column A4 page, 595.276 x 841.89 points.
        source.AddPage(595.276, 841.89, ParagraphColumn(paragraphs, 72, 760, 80));
    } else {
        // Paragraphs 0–2 go in a left column at x 60 and paragraphs 3–4 in a right column at x
        // 315, so the reading order must run down the left column first.
        const std::vector<std::string> left(paragraphs.begin(), paragraphs.begin() + 3), right(paragraphs.begin() + 3, paragraphs.end());
        source.AddPage(595.276, 841.89, ParagraphColumn(left, 60, 760, 40) + " " + ParagraphColumn(right, 315, 760, 40));
    }
    ASSERT_TRUE(source.Save(Path("source.pdf")));
    // MakeScanPdf renders source.pdf and makes scan.pdf from it; the test requires an empty result
    // from it.
    ASSERT_EQ(MakeScanPdf(Path("source.pdf"), Path("scan.pdf"), m_folder.Root(), {scan.m_scan}), "");

    const std::string rtf = Convert(Path("scan.pdf"));
    ASSERT_FALSE(rtf.empty());
    const std::vector<std::string> back = ReadBack(rtf);
    const std::string expected = Joined(paragraphs), got = Joined(back);
    // Requiring a word F1 of at least 0.97 leaves room for a few misread words.
    EXPECT_GE(WordF1(expected, got), 0.97) << got;
    // With 5 paragraphs the bound is 0.5, and the difference is an integer, so exactly 5
    // paragraphs must come back.
    EXPECT_LE(std::abs(static_cast<int>(back.size()) - static_cast<int>(paragraphs.size())), 0.1 * paragraphs.size()) << got;
    // Reading order: every paragraph's opening words after those of the one before.
    const std::string words = NormalizedWords(got);
    size_t previous = 0;
    for (const std::string &paragraph : paragraphs) {
        // The first 24 characters of each normalised paragraph serve as its opening. Each opening
        // is searched for in the whole text, and its position must not come before the previous
        // opening's.
        const std::string opening = NormalizedWords(paragraph).substr(0, 24);
        const size_t at = words.find(opening);
        ASSERT_NE(at, std::string::npos) << opening << "\n" << got;
        EXPECT_GE(at, previous) << opening << "\n" << got;
        previous = at;
    }
    // Page 1 must be reported as recognised, together with a confidence value.
    EXPECT_NE(ReadFile(Path("report.json")).find("\"recognised_pages\": [{\"page\": 1, \"confidence\": "), std::string::npos);
}

// The lambda names each instance after m_name, for example
// Scans/ScanRoundTrip.WordsParagraphsAndColumnsComeBack/skewed.
INSTANTIATE_TEST_SUITE_P(Scans, ScanRoundTrip,
                         testing::Values(SScanCase{"straight", 1, {}}, SScanCase{"skewed", 1, {3.0, 0}},
                                         SScanCase{"turned", 1, {0, 1}}, SScanCase{"twoColumns", 2, {}}),
                         [](const testing::TestParamInfo<SScanCase> &info) { return std::string(info.param.m_name); });

// Reuses the fixture's folder, Convert and ReadBack in tests that take no parameter.
class ScanChoices : public ScanRoundTrip
{
};

// A page with real text keeps it; the same page scanned is recognised unless --ocr never.
TEST_F(ScanChoices, OnlyPagesWithoutUsableTextAreRecognised)
{
    CTestPdf source;
    source.AddFont("F1", "Helvetica");
    source.AddPage(595.276, 841.89, ParagraphColumn({kParagraphs[0]}, 72, 760, 80));
    ASSERT_TRUE(source.Save(Path("text.pdf")));
    ASSERT_FALSE(Convert(Path("text.pdf")).empty());
    // An empty recognised_pages list shows that the page with real text was not recognised.
    EXPECT_NE(ReadFile(Path("report.json")).find("\"recognised_pages\": []"), std::string::npos);

    ASSERT_EQ(MakeScanPdf(Path("text.pdf"), Path("scan.pdf"), m_folder.Root(), {}), "");
    // --ocr never turns recognition off, so the scanned page yields no words at all.
    const std::string rtf = Convert(Path("scan.pdf"), {"--ocr", "never"});
    ASSERT_FALSE(rtf.empty());
    EXPECT_NE(ReadFile(Path("report.json")).find("\"recognised_pages\": []"), std::string::npos);
    EXPECT_EQ(NormalizedWords(Joined(ReadBack(rtf))), "");
}

// The scan stays the page's picture only when asked for.
TEST_F(ScanChoices, TheScanIsKeptOnlyWhenAskedFor)
{
    CTestPdf source;
    source.AddFont("F1", "Helvetica");
    source.AddPage(595.276, 841.89, ParagraphColumn({kParagraphs[1]}, 72, 760, 80));
    ASSERT_TRUE(source.Save(Path("text.pdf")));
    ASSERT_EQ(MakeScanPdf(Path("text.pdf"), Path("scan.pdf"), m_folder.Root(), {}), "");
    const struct
    {
        std::vector<std::string> m_options;
        const char *m_picturesKept;
    } cases[] = {{{}, "\"pictures_kept\": 0"}, {{"--ocr-keep-image"}, "\"pictures_kept\": 1"}};
    for (const auto &c : cases) {
        // Each pass overwrites scan.rtf and report.json, which -y in Convert allows.
        ASSERT_FALSE(Convert(Path("scan.pdf"), c.m_options).empty());
        const std::string report = ReadFile(Path("report.json"));
        EXPECT_NE(report.find(c.m_picturesKept), std::string::npos) << report;
        EXPECT_NE(report.find("\"recognised_pages\": [{\"page\": 1"), std::string::npos) << report;
    }
}

} // namespace
