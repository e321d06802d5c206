// Our RTF read back by LibreOffice: every layout mode opens, and the text comes back.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/OfficeRoundTrip.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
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

namespace {

// Counts of each ASCII letter and digit in a text.
std::map<char, int> CharacterCounts(const std::string &text)
{
    std::map<char, int> counts;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
            ++counts[c];
    return counts;
}

// The letters the capture kept: the data texts of the upright elements, without link targets
// and entity names.
std::string CapturedText(const std::string &xml)
{
    std::string text;
    std::istringstream lines(xml);
    std::string line;
    bool upright = false;
    while (std::getline(lines, line)) {
        if (line.rfind("<text ", 0) == 0)
            upright = line.find("direction=\"1\"") != std::string::npos || line.find("direction=\"2\"") != std::string::npos;
        if (!upright || line.rfind("<data ", 0) != 0)
            continue;
        std::string data = line.substr(line.find('>') + 1);
        for (size_t start; (start = data.find("<#dsAnchor#")) != std::string::npos;) {
            size_t end = data.find("~dsAnchor#>", start);
            data.erase(start, end == std::string::npos ? std::string::npos : end + 11 - start);
        }
        for (const char *marker : {"</~dsAnchor#>", "&amp;", "&quot;", "&lt;", "&gt;"})
            for (size_t at; (at = data.find(marker)) != std::string::npos;)
                data.erase(at, std::strlen(marker));
        for (size_t at; (at = data.find("\\uc1\\u")) != std::string::npos;)
            data.erase(at, data.find('X', at) + 1 - at);
        text += data + "\n";
    }
    return text;
}

} // namespace

// Every letter the capture kept reaches the document once: none lost, none doubled, whatever
// sections, columns, rows and tables the flowing layout made of the page.
TEST_F(RoundTrip, FlowingLayoutWritesEveryCapturedLetterOnce)
{
    const std::string documents = std::string(ORVANE_FIXTURES) + "/documents/";
    for (const std::string &pdf : {std::string(ORVANE_SAMPLES) + "/sample.pdf", documents + "paper.pdf",
                                  documents + "letter.pdf", documents + "form.pdf"}) {
        const std::string name = pdf.substr(pdf.rfind('/') + 1, pdf.rfind('.') - pdf.rfind('/') - 1);
        const std::string out = m_folder.Root() + "/" + name;
        TProcessOptions options;
        options.m_quiet = true;
        ASSERT_TRUE(RunProcess({"mkdir", "-p", out}, options).Succeeded());
        ASSERT_TRUE(RunProcess({ORVANE_PDF2WORD, "--layout", "flowing", "--keep-xml", out, "-o", out, pdf}, options)
                        .Succeeded())
            << pdf;
        const std::string text = ConvertWithLibreOffice(out + "/" + name + ".rtf", "txt:Text", out);
        ASSERT_FALSE(text.empty()) << "LibreOffice could not read " << name << ".rtf";
        EXPECT_EQ(CharacterCounts(ReadFile(text)), CharacterCounts(CapturedText(ReadFile(out + "/" + name + ".xml"))))
            << name;
    }
}

// Real documents keep their reading order: title over two columns, letter blocks, form columns.
TEST_F(RoundTrip, FlowingLayoutKeepsTheReadingOrder)
{
    const std::string documents = std::string(ORVANE_FIXTURES) + "/documents/";
    const struct
    {
        const char *m_name;
        std::vector<std::string> m_order;
    } cases[] = {
        {"paper", {"Sediment Transport", "1 Introduction", "weekly samples", "2 Method", "3 Results", "4 Conclusion",
                   "Acknowledgements"}},
        {"letter", {"Harbour Works", "Ms Jane Porter", "Dear Ms Porter", "second week of April", "Yours sincerely",
                    "Operations Manager"}},
        // The form's labels and values stand in a ruled table, read row by row.
        {"form", {"Permit Application", "Name", "Jane Porter", "Vessel", "Sea Swallow", "Services", "Winter storage",
                  "Signature"}},
    };
    for (const auto &c : cases) {
        const std::string out = m_folder.Root() + "/" + c.m_name;
        TProcessOptions options;
        options.m_quiet = true;
        ASSERT_TRUE(RunProcess({"mkdir", "-p", out}, options).Succeeded());
        ASSERT_TRUE(RunProcess({ORVANE_PDF2WORD, "-o", out, documents + c.m_name + ".pdf"}, options).Succeeded());
        const std::string text = ConvertWithLibreOffice(out + "/" + c.m_name + ".rtf", "txt:Text", out);
        ASSERT_FALSE(text.empty()) << c.m_name;
        const std::string words = NormalizedWords(ReadFile(text));
        size_t at = 0;
        for (const std::string &expected : c.m_order) {
            const size_t found = words.find(NormalizedWords(expected), at);
            EXPECT_NE(found, std::string::npos) << c.m_name << ": '" << expected << "' out of order in " << words;
            at = found == std::string::npos ? at : found;
        }
    }
}
