// Our RTF read back by LibreOffice: every layout mode opens, and the text comes back.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/OfficeRoundTrip.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

class RoundTrip : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    // Converts the PDF in a layout mode, has LibreOffice print the RTF, returns its words.
    std::string WordsAfterRoundTrip(const std::string &pdf, const std::string &layout)
    {
        const std::string out = m_folder.Root() + "/" + layout;
        TProcessOptions options;
        options.m_quiet = true;
        if (!RunProcess({"mkdir", "-p", out}, options).Succeeded() ||
            !RunProcess({ORVANE_PDF2WORD, "-y", "--layout", layout, "-o", out, pdf}, options).Succeeded())
            return "(conversion failed)";
        std::string name = pdf.substr(pdf.rfind('/') + 1);
        const std::string rtf = out + "/" + name.substr(0, name.rfind('.')) + ".rtf";
        const std::string printed = ConvertWithLibreOffice(rtf, "pdf", out);
        return printed.empty() ? "(LibreOffice failed)" : NormalizedWords(PdfText(printed));
    }

    CRunFolder m_folder;
};

TEST_F(RoundTrip, EveryTextLayoutOpensWithItsText)
{
    const std::string sample = std::string(ORVANE_SAMPLES) + "/sample.pdf";
    for (const char *layout : {"frames", "styles", "plain"}) {
        // Frames place each piece of a word on its own, so compare the letters only.
        std::string letters = WordsAfterRoundTrip(sample, layout);
        letters.erase(std::remove(letters.begin(), letters.end(), ' '), letters.end());
        for (const char *expected : {"QuarterlyFieldReport", "twelvesites", "theonlinereport", "NorthCreek36Improved",
                                     "Contactfieldteamexampleorg"})
            EXPECT_NE(letters.find(expected), std::string::npos) << layout << ": " << expected << " in " << letters;
    }
}

// Word-art shapes are drawn as outlines, so their text is looked for in the document
// LibreOffice read rather than in its PDF.
TEST_F(RoundTrip, RotatedTextBecomesATurnedShapeWithItsText)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792,
                "BT /F1 14 Tf 72 700 Td (Upright heading) Tj ET "
                "BT /F1 14 Tf 0 1 -1 0 300 300 Tm (Sideways label) Tj ET");
    const std::string path = m_folder.Root() + "/rotated.pdf";
    ASSERT_TRUE(pdf.Save(path));
    EXPECT_NE(WordsAfterRoundTrip(path, "styles").find("Upright heading"), std::string::npos);

    const std::string document = ConvertWithLibreOffice(m_folder.Root() + "/styles/rotated.rtf", "fodt",
                                                        m_folder.Root());
    ASSERT_FALSE(document.empty());
    const std::string xml = ReadFile(document);
    const size_t shape = xml.find("<draw:custom-shape");
    ASSERT_NE(shape, std::string::npos) << "no shape";
    EXPECT_NE(xml.find("draw:transform=\"rotate (1.57", shape), std::string::npos) << "the shape is not turned";
    EXPECT_NE(xml.find("Sideways label", shape), std::string::npos) << "the shape lost its text";
}

} // namespace
