// Real documents with a photograph, a two-colour picture, a drawn logo, a ruled table and a bar
// chart, written by LibreOffice as PDF: converted in the flowing layout and read back by
// LibreOffice, the pictures come back upright at their places and the rules where the PDF has
// them. Pages are compared as rendered by pdftoppm, both scaled to one raster of 612 x 792
// pixels (one pixel a point of the PDF page), since the document's page is a little larger.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TRgb
{
    int m_r, m_g, m_b;
};

struct TBox
{
    int m_left, m_top, m_right, m_bottom;
};

class CPage
{
public:
    bool Read(const std::string &path)
    {
        std::istringstream in(ReadFile(path));
        std::string magic;
        int maxValue = 0;
        in >> magic >> m_width >> m_height >> maxValue;
        in.get();
        m_pixels.assign(std::istreambuf_iterator<char>(in), {});
        return magic == "P6" && maxValue == 255 && m_pixels.size() == 3u * m_width * m_height;
    }
    TRgb At(int x, int y) const
    {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(&m_pixels[3 * (y * m_width + x)]);
        return {p[0], p[1], p[2]};
    }
    // The share of the box's pixels within 48 of the colour in every component.
    double Share(const TBox &box, const TRgb &colour) const
    {
        int near = 0;
        for (int y = box.m_top; y < box.m_bottom; ++y)
            for (int x = box.m_left; x < box.m_right; ++x) {
                const TRgb p = At(x, y);
                near += std::abs(p.m_r - colour.m_r) < 48 && std::abs(p.m_g - colour.m_g) < 48 &&
                        std::abs(p.m_b - colour.m_b) < 48;
            }
        return static_cast<double>(near) / ((box.m_right - box.m_left) * (box.m_bottom - box.m_top));
    }
    // The share of the rule's points that have ink within two pixels across the rule.
    double InkAlong(const TBox &rule) const
    {
        const bool across = rule.m_top == rule.m_bottom;
        const int from = across ? rule.m_left : rule.m_top;
        const int to = across ? rule.m_right : rule.m_bottom;
        int inked = 0;
        for (int at = from; at <= to; ++at) {
            bool ink = false;
            for (int d = -2; d <= 2 && !ink; ++d) {
                const TRgb p = across ? At(at, rule.m_top + d) : At(rule.m_left + d, at);
                ink = p.m_r + p.m_g + p.m_b < 384;
            }
            inked += ink;
        }
        return static_cast<double>(inked) / (to - from + 1);
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::string m_pixels;
};

struct TPatch
{
    const char *m_what;
    TBox m_box;
    TRgb m_colour;
};

struct TRule
{
    const char *m_what;
    TBox m_line; // a horizontal rule has equal top and bottom, a vertical one equal left and right
    bool m_drawn;
};

struct TDocumentCase
{
    const char *m_name;
    size_t m_pictures;
    std::vector<TPatch> m_patches;
    std::vector<TRule> m_rules;
};

const TRgb kSky{120, 170, 255};
const TRgb kGrass{38, 140, 51};
const TRgb kRed{220, 20, 20};
const TRgb kBlue{20, 40, 200};
const TRgb kNavy{31, 78, 121};
const TRgb kOrange{242, 140, 40};
const TRgb kBar{68, 114, 196};

const TDocumentCase kDocuments[] = {
    {"illustrated",
     2,
     {{"the photograph's sky, on top", {80, 125, 220, 150}, kSky},
      {"the photograph's grass, below", {80, 193, 290, 205}, kGrass},
      {"the flag's red, on top", {222, 328, 325, 362}, kRed},
      {"the flag's blue, below", {222, 373, 325, 407}, kBlue},
      {"the logo's disc", {482, 18, 497, 34}, kNavy},
      {"the logo's bar", {458, 49, 520, 52}, kOrange}},
     {}},
    {"report",
     0,
     {{"bar 1", {121, 562, 160, 612}, kBar},
      {"bar 2", {208, 519, 246, 612}, kBar},
      {"bar 3", {294, 540, 333, 612}, kBar},
      {"bar 4", {381, 490, 419, 612}, kBar}},
     {{"the table's top rule", {72, 103, 540, 103}, true},
      {"the rule under the head row", {72, 129, 540, 129}, true},
      {"the table's bottom rule", {72, 234, 540, 234}, true},
      {"the table's left rule", {72, 103, 72, 234}, true},
      {"the rule between Quarter and Cod", {259, 103, 259, 234}, true},
      {"the table's right rule", {540, 103, 540, 234}, true},
      {"the chart's upright axis", {94, 461, 94, 619}, true},
      {"the chart's base line", {94, 619, 475, 619}, true},
      {"the middle of the first row, no rule", {72, 142, 540, 142}, false},
      {"the middle of the last column, no rule", {493, 103, 493, 234}, false}}},
};

// One LibreOffice for all documents: converts them into `format` in `outDir`.
bool OfficeConvert(const std::vector<std::string> &inputs, const std::string &format, const std::string &outDir)
{
    CRunFolder profile;
    if (!profile.Create())
        return false;
    std::vector<std::string> argv{"soffice", "--headless", "--norestore",
                                  "-env:UserInstallation=file://" + profile.Root(), "--convert-to", format,
                                  "--outdir", outDir};
    argv.insert(argv.end(), inputs.begin(), inputs.end());
    TProcessOptions options;
    options.m_quiet = true;
    return RunProcess(argv, options).Succeeded();
}

// The page rendered by pdftoppm on a 612 x 792 raster.
bool Render(const std::string &pdf, const std::string &prefix, CPage &page)
{
    TProcessOptions options;
    options.m_quiet = true;
    return RunProcess({"pdftoppm", "-singlefile", "-scale-to-x", "612", "-scale-to-y", "792", pdf, prefix}, options)
               .Succeeded() &&
           page.Read(prefix + ".ppm");
}

// The pictures of a flat document whose data is embedded, each the length of its data.
std::vector<size_t> EmbeddedPictures(const std::string &xml)
{
    std::vector<size_t> pictures;
    for (size_t at = xml.find("<draw:image"); at != std::string::npos; at = xml.find("<draw:image", at + 1)) {
        const size_t end = xml.find("</draw:image>", at);
        const size_t data = xml.find("<office:binary-data>", at);
        const size_t dataEnd = xml.find("</office:binary-data>", at);
        pictures.push_back(data < end && dataEnd < end ? dataEnd - data - 20 : 0);
    }
    return pictures;
}

TEST(PictureDocuments, PicturesAndRulesComeBackWhereThePdfHasThem)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string out = folder.Root();
    std::vector<std::string> rtfs;
    TProcessOptions quiet;
    quiet.m_quiet = true;
    for (const TDocumentCase &c : kDocuments) {
        const std::string pdf = std::string(ORVANE_FIXTURES) + "/documents/" + c.m_name + ".pdf";
        ASSERT_TRUE(RunProcess({ORVANE_PDF2WORD, "--layout", "flowing", "-o", out, pdf}, quiet).Succeeded()) << pdf;
        rtfs.push_back(out + "/" + c.m_name + ".rtf");
    }
    ASSERT_TRUE(OfficeConvert(rtfs, "fodt", out));
    ASSERT_TRUE(OfficeConvert(rtfs, "pdf", out));

    for (const TDocumentCase &c : kDocuments) {
        SCOPED_TRACE(c.m_name);
        const std::vector<size_t> pictures = EmbeddedPictures(ReadFile(out + "/" + c.m_name + ".fodt"));
        EXPECT_EQ(pictures.size(), c.m_pictures);
        for (size_t length : pictures)
            EXPECT_GT(length, 100u) << "a picture without its data";

        CPage original, readBack;
        ASSERT_TRUE(Render(std::string(ORVANE_FIXTURES) + "/documents/" + c.m_name + ".pdf",
                           out + "/" + c.m_name + "-original", original));
        ASSERT_TRUE(Render(out + "/" + c.m_name + ".pdf", out + "/" + c.m_name + "-read-back", readBack));
        for (const TPatch &patch : c.m_patches) {
            EXPECT_GT(original.Share(patch.m_box, patch.m_colour), 0.9) << "the PDF lacks " << patch.m_what;
            EXPECT_GT(readBack.Share(patch.m_box, patch.m_colour), 0.9) << "LibreOffice lacks " << patch.m_what;
        }
        for (const TRule &rule : c.m_rules) {
            EXPECT_EQ(original.InkAlong(rule.m_line) > 0.95, rule.m_drawn) << "the PDF: " << rule.m_what;
            EXPECT_EQ(readBack.InkAlong(rule.m_line) > 0.95, rule.m_drawn) << "LibreOffice: " << rule.m_what;
        }
    }
}

// Pictures of every kind the graphics pass makes (a kept JPEG is covered above): turned and
// flipped PNG pictures, a soft-masked one, and a chart of 2,000 strokes drawn as one picture.
// LibreOffice opens the RTF and prints every one of them, and the text around them.
TEST(PictureDocuments, DecodedPicturesAndChartRegionsOpenInLibreOffice)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string picture = "BI /W 3 /H 2 /BPC 8 /CS /RGB /F /AHx ID FF0000 00FF00 00FF00 0000FF FFFFFF FFFFFF > EI";
    std::string opacity;
    for (int i = 0; i < 64; ++i)
        opacity += (i % 8 >= 2 && i % 8 < 6 && i / 8 >= 2 && i / 8 < 6) ? '\xFF' : '\x00';
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddXObject("Mask", "/Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 /ColorSpace /DeviceGray",
                   opacity);
    pdf.AddXObject("Im1", "/Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 /ColorSpace /DeviceRGB "
                          "/SMask {xobject:Mask}", std::string(192, '\x40'));
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 720 Td (Pictures opened by the office) Tj ET q 0 60 -90 0 190 500 cm " +
                              picture + " Q q -90 0 0 60 400 500 cm " + picture + " Q q 80 0 0 80 100 300 cm /Im1 Do Q");
    std::string chart = "BT /F1 12 Tf 72 720 Td (A chart follows) Tj ET 0.4 w ";
    for (int i = 0; i < 2000; ++i) {
        const int x = 100 + (i * 7) % 400, y = 300 + (i * 13) % 300;
        chart += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 5) + " " +
                 std::to_string(y + 3) + " l S ";
    }
    pdf.AddPage(612, 792, chart + "BT /F1 10 Tf 200 450 Td (Chartlabel) Tj ET");
    const std::string source = folder.Root() + "/decoded.pdf";
    ASSERT_TRUE(pdf.Save(source));
    TProcessOptions quiet;
    quiet.m_quiet = true;
    ASSERT_TRUE(RunProcess({ORVANE_PDF2WORD, "-o", folder.Root(), source}, quiet).Succeeded());
    const std::string back = folder.Root() + "/back";
    ASSERT_TRUE(OfficeConvert({folder.Root() + "/decoded.rtf"}, "pdf", back));
    TProcessOptions listing;
    listing.m_stdoutPath = folder.Root() + "/list.txt";
    listing.m_stderrPath = "-";
    ASSERT_TRUE(RunProcess({"pdfimages", "-list", back + "/decoded.pdf"}, listing).Succeeded());
    std::istringstream rows(ReadFile(listing.m_stdoutPath));
    int pictures = 0;
    for (std::string row; std::getline(rows, row);)
        pictures += row.find(" image ") != std::string::npos;
    EXPECT_EQ(pictures, 4) << ReadFile(listing.m_stdoutPath);
    listing.m_stdoutPath = folder.Root() + "/text.txt";
    ASSERT_TRUE(RunProcess({"pdftotext", back + "/decoded.pdf", listing.m_stdoutPath}, quiet).Succeeded());
    const std::string text = ReadFile(listing.m_stdoutPath);
    EXPECT_NE(text.find("Pictures opened by the office"), std::string::npos) << text;
    EXPECT_NE(text.find("A chart follows"), std::string::npos) << text;
    EXPECT_EQ(text.find("Chartlabel"), std::string::npos) << "the label is in the chart's picture";
}

} // namespace
