// Ruled tables of real PDFs through orvane-pdf2word: pictures within cells stay in them, and
// borders keep the colours of their rules.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/RtfTableText.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture of two pixels, red and blue, filling the box (PDF points).
std::string Picture(int left, int bottom, int width, int height)
{
    // The cm matrix scales the unit square to width x height and moves it to (left, bottom), so
    // the image fills exactly that box. For example, Picture(340, 610, 40, 30) covers x 340–380
    // and y 610–640, which lies inside the lower right cell of a 2 x 2 grid of 150-point cells (x
    // 250–400, y 600–650).
    return "q " + std::to_string(width) + " 0 0 " + std::to_string(height) + " " + std::to_string(left) + " " +
           std::to_string(bottom) + " cm BI /W 2 /H 1 /BPC 8 /CS /RGB /F /AHx ID FF0000 0000FF > EI Q ";
}

std::string Text(int x, int y, const std::string &text)
{
    // Draws one line of 12-point text in font F1 with its baseline starting at (x, y). The text
    // goes into a PDF literal string as it is, so callers pass words without parentheses or
    // backslashes.
    return "BT /F1 12 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + text + ") Tj ET ";
}

// A grid of `columns` x `rows` cells, `width` x 50 points each, from (100, 700) down; rules
// across in one colour, rules down in another ("0 G", "1 0 0 RG", ...).
std::string Grid(int columns, int rows, int width, const std::string &across, const std::string &down)
{
    // Sets the across colour and a 1-point line width before the horizontal rules. The width still
    // holds for the vertical rules, because only the stroke colour is changed after this.
    std::string content = across + " 1 w ";
    // Draws rows + 1 horizontal rules, one every 50 points down from y 700. For Grid(2, 2, 150,
    // ...) they run from x 100 to 400 at y 700, 650 and 600.
    for (int r = 0; r <= rows; ++r)
        content += "100 " + std::to_string(700 - 50 * r) + " m " + std::to_string(100 + columns * width) + " " +
                   std::to_string(700 - 50 * r) + " l S ";
    // The down colour is set only after every horizontal rule has been stroked, so each direction
    // keeps its own colour.
    content += down + " ";
    // Draws columns + 1 vertical rules, each spanning the full grid height from y 700 down to 700
    // - 50 * rows.
    for (int c = 0; c <= columns; ++c)
        content += std::to_string(100 + c * width) + " 700 m " + std::to_string(100 + c * width) + " " +
                   std::to_string(700 - 50 * rows) + " l S ";
    return content;
}

// Each test gets its own run folder. Convert writes table.pdf there and runs the converter with
// that folder as the working directory, so the RTF is read back from the same folder as table.rtf.
class RuledTableCli : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    // Converts a one-page PDF of this content and returns the RTF.
    std::string Convert(const std::string &content)
    {
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        // Above (y 740) and Below (y 540) lie outside every grid built here (y 600–700), so the
        // tests can check that the table is written between them.
        pdf.AddPage(612, 792, Text(100, 740, "Above") + content + Text(100, 540, "Below"));
        const std::string pdfPath = m_folder.Root() + "/table.pdf";
        EXPECT_TRUE(pdf.Save(pdfPath));
        TProcessOptions options;
        // Output goes to files so that stderr can be shown when the exit code is not zero.
        options.m_stdoutPath = m_folder.Root() + "/stdout.txt";
        options.m_stderrPath = m_folder.Root() + "/stderr.txt";
        options.m_workDir = m_folder.Root();
        // -y lets the converter overwrite table.rtf left by an earlier Convert in the same test.
        const TProcessResult result = RunProcess({ORVANE_PDF2WORD, "-y", "table.pdf"}, options);
        EXPECT_EQ(result.m_kind, TProcessResult::Exited);
        EXPECT_EQ(result.m_exitCode, 0) << ReadFile(m_folder.Root() + "/stderr.txt");
        // The checks above use EXPECT rather than ASSERT, so a failed run still reaches this read.
        return ReadFile(m_folder.Root() + "/table.rtf");
    }

    CRunFolder m_folder;
};

// The test compares entry i of m_cells with the i-th cell that CellTexts finds, so cells are
// listed row by row.
struct TCellPictureCase
{
    const char *m_name;
    std::string m_content;
    // Per cell, its words and pictures in order ("P" a picture).
    std::vector<std::vector<std::string>> m_cells;
};

TEST_F(RuledTableCli, PicturesWithinCellsAreWrittenInThem)
{
    const TCellPictureCase cases[] = {
        {"a picture beside the word of one cell of a 2 x 2 grid",
         Grid(2, 2, 150, "0 G", "0 G") + Text(110, 670, "Alpha") + Text(260, 670, "Beta") + Text(110, 620, "Gamma") +
             Text(260, 620, "Delta") + Picture(340, 610, 40, 30),
         {{"Alpha"}, {"Beta"}, {"Gamma"}, {"Delta", "P"}}},
        {"small flags before the names of a header row",
         Grid(3, 2, 120, "0 G", "0 G") + Picture(106, 666, 18, 12) + Text(130, 668, "France") +
             Picture(226, 666, 18, 12) + Text(250, 668, "Italy") + Picture(346, 666, 18, 12) +
             Text(370, 668, "Spain") + Text(110, 620, "67") + Text(230, 620, "59") + Text(350, 620, "48"),
         {{"P", "France"}, {"P", "Italy"}, {"P", "Spain"}, {"67"}, {"59"}, {"48"}}},
    };
    for (const TCellPictureCase &c : cases) {
        const std::string rtf = Convert(c.m_content);
        const std::vector<std::string> cells = CellTexts(rtf);
        ASSERT_EQ(cells.size(), c.m_cells.size()) << c.m_name << "\n" << rtf;
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_TRUE(HoldsInOrder(cells[i], c.m_cells[i])) << c.m_name << ", cell " << i << ": " << cells[i];
        // No shape groups are allowed: pictures must sit inline in their cells, and rules must
        // become cell borders rather than drawn lines.
        EXPECT_EQ(Count(rtf, "{\\shp"), 0u) << c.m_name << ": no picture or rule is also a shape";
        // Above must come before the first row definition and Below after the last row end, so the
        // text around the grid stays outside the table.
        EXPECT_LT(FindWord(rtf, "Above"), rtf.find("\\trowd")) << c.m_name;
        EXPECT_GT(FindWord(rtf, "Below"), rtf.rfind("\\row")) << c.m_name;
    }
}

TEST_F(RuledTableCli, BordersKeepTheColoursOfTheirRules)
{
    const std::string rtf = Convert(Grid(2, 2, 150, "1 0 0 RG", "0 0 1 RG") + Text(110, 670, "Alpha") +
                                    Text(260, 670, "Beta") + Text(110, 620, "Gamma") + Text(260, 620, "Delta"));
    // The red across rules and the blue down rules are passed as the two expected border colours;
    // an empty result means no border had the wrong one.
    EXPECT_EQ(BorderColourMismatch(rtf, "\\red255\\green0\\blue0", "\\red0\\green0\\blue255"), "");
    for (const char *word : {"Above", "Alpha", "Beta", "Gamma", "Delta", "Below"})
        EXPECT_NE(FindWord(rtf, word), std::string::npos) << word;
    // Equal counts of opening and closing braces are a coarse check that the RTF groups balance.
    EXPECT_EQ(Count(rtf, "{"), Count(rtf, "}"));
}

} // namespace
