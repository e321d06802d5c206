// Pictures taken as Poppler decodes them while the page is drawn: the original JPEG kept byte
// for byte, PNG pictures turned and flipped the way the page shows them, masks composed on
// white, and hostile pictures converted or reported without harm to the rest of the page.

#include "engine/RtfImage.h"
#include "pipeline/ConvertDoc.h"
#include "pipeline/PictureDecoder.h"
#include "pipeline/PsGraphicsRecorder.h"
#include "platform/RunFolder.h"
#include "tests/support/TestPdf.h"
#include "tests/support/TestPictures.h"

#include <GlobalParams.h>
#include <PDFDoc.h>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <fcntl.h>
#include <string>
#include <vector>

namespace {

// A 3 x 2 picture: top row red, green, green; bottom row blue, white, white.
const char kPicture[] = "BI /W 3 /H 2 /BPC 8 /CS /RGB /F /AHx ID "
                        "FF0000 00FF00 00FF00 0000FF FFFFFF FFFFFF > EI";

// Black is needed here because zero grey samples decode to black pixels.
enum EColour { Red, Green, Blue, White, Black, Other };

struct TDecoded
{
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_rgba;
    // Four bytes per pixel; y is widened to size_t before multiplying so large rasters do not
    // overflow int.
    const unsigned char *At(int x, int y) const { return &m_rgba[4 * (size_t(y) * m_width + x)]; }
    EColour Colour(int x, int y) const
    {
        const unsigned char *p = At(x, y);
        // Values from 56 to 200 count as neither high nor low, so only clear colours are named.
        auto high = [](unsigned char v) { return v > 200; };
        auto low = [](unsigned char v) { return v < 56; };
        if (high(p[0]) && high(p[1]) && high(p[2]))
            return White;
        if (low(p[0]) && low(p[1]) && low(p[2]))
            return Black;
        if (high(p[0]) && low(p[1]) && low(p[2]))
            return Red;
        if (low(p[0]) && high(p[1]) && low(p[2]))
            return Green;
        if (low(p[0]) && low(p[1]) && high(p[2]))
            return Blue;
        return Other;
    }
    // Top left, top right, bottom left, bottom right.
    std::vector<EColour> Corners() const
    {
        return {Colour(0, 0), Colour(m_width - 1, 0), Colour(0, m_height - 1), Colour(m_width - 1, m_height - 1)};
    }
};

bool DecodePng(const std::string &bytes, TDecoded &decoded)
{
    png_image image{};
    // The simplified libpng API requires the version field before reading.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    // Asked for after the header is read, so any PNG is converted to 8-bit RGBA on finish.
    image.format = PNG_FORMAT_RGBA;
    decoded.m_width = static_cast<int>(image.width);
    decoded.m_height = static_cast<int>(image.height);
    decoded.m_rgba.resize(PNG_IMAGE_SIZE(image));
    // Row stride 0 means packed rows; no background colour or colour map is given.
    const bool read = png_image_finish_read(&image, nullptr, decoded.m_rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read;
}

std::string Deflate(const std::string &data)
{
    // compressBound gives room for the worst case; the string is shrunk to the real size
    // afterwards.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    // Level 6, zlib-wrapped output, as a FlateDecode stream expects.
    compress2(reinterpret_cast<Bytef *>(&out[0]), &size, reinterpret_cast<const Bytef *>(data.data()), data.size(), 6);
    out.resize(size);
    return out;
}

// `count` zero bytes, deflated a piece at a time.
std::string DeflatedZeros(size_t count)
{
    // Streams the input so that, for the huge picture's 112,500,000 bytes, only a 1 MiB block of
    // zeros exists in memory at once.
    z_stream stream{};
    deflateInit(&stream, 9);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    // Runs while input is unfed or not yet consumed.
    while (count > 0 || stream.avail_in > 0) {
        if (stream.avail_in == 0 && count > 0) {
            // Each piece is at most the 1 MiB of zeros, fed again from the same buffer.
            const size_t piece = std::min(count, zeros.size());
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.data()));
            stream.avail_in = static_cast<uInt>(piece);
            count -= piece;
        }
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            // Z_FINISH once the last piece is handed over, so the stream gets its end; Z_NO_FLUSH
            // before that.
            deflate(&stream, count == 0 ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

class PictureDecodeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        globalParams = std::make_unique<GlobalParams>();
        // Keeps Poppler from printing errors for the deliberately broken pictures.
        globalParams->setErrQuiet(true);
    }
    void TearDown() override
    {
        m_records.clear();
        globalParams.reset();
    }

    // Draws page 1 through the recorder; the decoded pictures are the page's image records.
    void Draw(const std::string &content, int rotate = 0)
    {
        // Pages and objects added to m_pdf before Draw go into the same saved file.
        m_pdf.AddPage(612, 792, content, rotate);
        const std::string pdfPath = m_folder.Tmpd() + "/page.pdf";
        ASSERT_TRUE(m_pdf.Save(pdfPath));
        PDFDoc doc(std::make_unique<GooString>(pdfPath));
        ASSERT_TRUE(doc.isOk());
        const std::string psPath = m_folder.Tmpd() + "/page.ps";
        int fd = open(psPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        CPsGraphicsRecorder device(fd, &doc, 1, 612, 792, m_records);
        ASSERT_TRUE(device.isOk());
        doc.displayPage(&device, 1, 108, 108, 0, false, true, false);
        // Read while the device is alive; a test checks them after Draw returns.
        m_failures = device.Failures();
        m_fallbacks = device.FallbackCount();
    }
    std::vector<CRtfImage *> Images() const
    {
        std::vector<CRtfImage *> images;
        for (const auto &record : m_records)
            if (auto *image = dynamic_cast<CRtfImage *>(record.get()))
                images.push_back(image);
        return images;
    }
    TDecoded Png(const CRtfImage *image) const
    {
        TDecoded decoded;
        // A decoded picture comes as PNG, never as a kept JPEG.
        EXPECT_FALSE(image->m_blipIsJpeg);
        EXPECT_TRUE(DecodePng(image->m_blip, decoded));
        return decoded;
    }

    CRunFolder m_folder;
    CRtfShpObjectArray m_records;
    CTestPdf m_pdf;
    std::vector<std::string> m_failures;
    int32_t m_fallbacks = 0;
};

TEST_F(PictureDecodeTest, UprightJpegIsKeptByteForByte)
{
    const std::string jpeg = MakeTestJpeg(32, 16);
    m_pdf.AddXObject("Im1", "/Type /XObject /Subtype /Image /Width 32 /Height 16 /BitsPerComponent 8 "
                            "/ColorSpace /DeviceRGB /Filter /DCTDecode", jpeg);
    // An upright, unflipped placement, so the original JPEG bytes can be kept.
    Draw("q 160 0 0 80 100 500 cm /Im1 Do Q");
    ASSERT_EQ(Images().size(), 1u);
    const CRtfImage *image = Images()[0];
    EXPECT_TRUE(image->m_blipIsJpeg);
    EXPECT_EQ(image->m_blip, jpeg);
    EXPECT_EQ(image->m_pixelWidth, 32);
    EXPECT_EQ(image->m_pixelHeight, 16);
    // The box in the page's units (1.5 a point), from the top left corner.
    EXPECT_DOUBLE_EQ(image->m_boxLeft, 150);
    // Left 100 x 1.5 = 150, right (100 + 160) x 1.5 = 390; top and bottom are measured down from
    // the page's top edge.
    EXPECT_DOUBLE_EQ(image->m_boxRight, 390);
    EXPECT_DOUBLE_EQ(image->m_boxTop, (792 - 580) * 1.5);
    EXPECT_DOUBLE_EQ(image->m_boxBottom, (792 - 500) * 1.5);
}

TEST_F(PictureDecodeTest, FlippedJpegBecomesAnUprightPng)
{
    m_pdf.AddXObject("Im1", "/Type /XObject /Subtype /Image /Width 32 /Height 16 /BitsPerComponent 8 "
                            "/ColorSpace /DeviceRGB /Filter /DCTDecode", MakeTestJpeg(32, 16));
    // A negative width flips left to right; x runs from 260 back to 100, so the JPEG cannot be
    // kept and is re-encoded as PNG.
    Draw("q -160 0 0 80 260 500 cm /Im1 Do Q");
    ASSERT_EQ(Images().size(), 1u);
    const TDecoded png = Png(Images()[0]);
    ASSERT_EQ(png.m_width, 32);
    EXPECT_EQ(png.Corners(), (std::vector<EColour>{Blue, Red, Blue, Red}));
}

// Each placement, and the corners of the picture as the page shows them.
struct TPlacementCase
{
    const char *m_name;
    const char *m_matrix;
    int m_width;
    int m_height;
    std::vector<EColour> m_corners;
};

TEST_F(PictureDecodeTest, TurnedAndFlippedPicturesComeOutAsThePageShowsThem)
{
    // Worked case: 90 0 0 -60 100 160 puts the picture's top row at y 100 and its bottom row at y
    // 160, so blue and white show on top, red and green below.
    const TPlacementCase cases[] = {
        {"upright", "90 0 0 60 100 100", 3, 2, {Red, Green, Blue, White}},
        {"flipped left to right", "-90 0 0 60 190 100", 3, 2, {Green, Red, White, Blue}},
        {"flipped top to bottom", "90 0 0 -60 100 160", 3, 2, {Blue, White, Red, Green}},
        {"turned a quarter left", "0 60 -90 0 190 100", 2, 3, {Green, White, Red, Blue}},
        {"turned a quarter right", "0 -60 90 0 100 190", 2, 3, {Blue, Red, White, Green}},
        {"turned half", "-90 0 0 -60 190 160", 3, 2, {White, Blue, Green, Red}},
    };
    std::string content;
    // All six go on one page; records come in drawing order, so record i belongs to case i.
    for (const TPlacementCase &c : cases)
        content += std::string("q ") + c.m_matrix + " cm " + kPicture + " Q ";
    Draw(content);
    ASSERT_EQ(Images().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TDecoded png = Png(Images()[i]);
        EXPECT_EQ(png.m_width, cases[i].m_width) << cases[i].m_name;
        EXPECT_EQ(png.m_height, cases[i].m_height) << cases[i].m_name;
        EXPECT_EQ(png.Corners(), cases[i].m_corners) << cases[i].m_name;
    }
    EXPECT_TRUE(m_failures.empty());
}

TEST_F(PictureDecodeTest, SoftMaskIsComposedOnWhite)
{
    // 8 x 8 orange-red, opaque only in the 4 x 4 centre.
    std::string colours, opacity;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            colours += std::string("\xC8\x1E\x28", 3);
            // Only the centre 4 x 4, x and y from 2 to 5, is opaque.
            opacity += (x >= 2 && x < 6 && y >= 2 && y < 6) ? '\xFF' : '\x00';
        }
    m_pdf.AddXObject("Mask", "/Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 "
                             "/ColorSpace /DeviceGray /Filter /FlateDecode", Deflate(opacity));
    m_pdf.AddXObject("Im1", "/Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 "
                            "/ColorSpace /DeviceRGB /SMask {xobject:Mask} /Filter /FlateDecode", Deflate(colours));
    Draw("q 80 0 0 80 100 100 cm /Im1 Do Q");
    ASSERT_EQ(Images().size(), 1u);
    const TDecoded png = Png(Images()[0]);
    ASSERT_EQ(png.m_width, 8);
    // The corners are fully transparent, so on white they turn white.
    EXPECT_EQ(png.Corners(), (std::vector<EColour>{White, White, White, White}));
    const unsigned char *centre = png.At(4, 4);
    // Where the mask is opaque the colour is kept unchanged and the PNG's alpha is full.
    EXPECT_EQ(std::vector<int>(centre, centre + 4), (std::vector<int>{0xC8, 0x1E, 0x28, 255}));
}

TEST_F(PictureDecodeTest, StencilMaskShowsThePictureOnlyWhereItPaints)
{
    // The stencil's left column is clear (painted), the right set (masked out).
    m_pdf.AddXObject("Mask", "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ImageMask true", std::string("\x40", 1));
    // The picture is blue in both pixels; only the stencil decides which one shows.
    m_pdf.AddXObject("Im1", "/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 "
                            "/ColorSpace /DeviceRGB /Mask {xobject:Mask}", std::string("\x00\x00\xFF\x00\x00\xFF", 6));
    Draw("q 80 0 0 40 100 100 cm /Im1 Do Q");
    ASSERT_EQ(Images().size(), 1u);
    const TDecoded png = Png(Images()[0]);
    // The masked-out right half shows white, the painted left half blue.
    EXPECT_EQ(png.Corners(), (std::vector<EColour>{Blue, White, Blue, White}));
}

TEST_F(PictureDecodeTest, HugePictureIsDecodedAtMostAsLargeAsThePageShowsIt)
{
    // 1 bit a pixel gives 30000 / 8 = 3750 bytes a row, times 30000 rows.
    m_pdf.AddXObject("Im1", "/Type /XObject /Subtype /Image /Width 30000 /Height 30000 /BitsPerComponent 1 "
                            "/ColorSpace /DeviceGray /Filter /FlateDecode", DeflatedZeros(3750u * 30000u));
    Draw("q 200 0 0 200 100 100 cm /Im1 Do Q");
    ASSERT_EQ(Images().size(), 1u);
    const TDecoded png = Png(Images()[0]);
    // 200 points at 300 dots an inch are 833 pixels.
    EXPECT_LE(png.m_width, 900);
    EXPECT_GE(png.m_width, 800);
    // Zero samples in DeviceGray are black.
    EXPECT_EQ(png.Corners(), (std::vector<EColour>{Black, Black, Black, Black}));
}

// Unusual and broken pictures: each is converted or reported, and the picture drawn after it
// on the same page still converts.
struct THostileCase
{
    const char *m_name;
    const char *m_dictionary;
    std::string m_data;
};

TEST_F(PictureDecodeTest, HostilePicturesAreConvertedOrReportedAndThePageGoesOn)
{
    const THostileCase cases[] = {
        {"damaged stream", "/Width 4 /Height 4 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /FlateDecode",
         "\x78\x9C garbage that is not deflated"},
        {"one pixel", "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB", std::string("\xFF\x00\x00", 3)},
        {"no pixels", "/Width 0 /Height 0 /BitsPerComponent 8 /ColorSpace /DeviceRGB", ""},
        {"broken soft mask", "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB /SMask 9999 0 R",
         std::string("\xFF\x00\x00\x00\xFF\x00", 6)},
        {"Lab", "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace [/Lab << /WhitePoint [0.95 1 1.09] >>]",
         std::string("\xFF\x80\x80\x00\x80\x80", 6)},
        {"ICC with a broken profile", "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace [/ICCBased {xobject:Icc}]",
         std::string("\xFF\x00\x00\x00\xFF\x00", 6)},
        {"indexed", "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>]",
         std::string("\x00\x01", 2)},
        {"DeviceN", "/Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace [/DeviceN [/Spot] /DeviceGray "
                    "{xobject:Tint}]", std::string("\x00\xFF", 2)},
        {"16 bits", "/Width 2 /Height 1 /BitsPerComponent 16 /ColorSpace /DeviceRGB",
         std::string("\xFF\xFF\x00\x00\x00\x00\x00\x00\xFF\xFF\x00\x00", 12)},
        {"stream shorter than the picture", "/Width 64 /Height 64 /BitsPerComponent 8 /ColorSpace /DeviceGray", "\x10"},
    };
    // The broken ICC profile and the tint function the cases name go into the same PDF.
    m_pdf.AddXObject("Icc", "/N 3 /Alternate /DeviceRGB", "not a colour profile");
    m_pdf.AddXObject("Tint", "/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 1 exch sub }");
    std::string content;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "Im" + std::to_string(i);
        m_pdf.AddXObject(name, std::string("/Type /XObject /Subtype /Image ") + cases[i].m_dictionary, cases[i].m_data);
        // Pictures are stacked 50 points apart: case i at y 100 + 50 i, the tenth at 550.
        content += "q 60 0 0 40 100 " + std::to_string(100 + 50 * i) + " cm /" + name + " Do Q ";
    }
    // The plain picture comes last, after every hostile one.
    Draw(content + "q 90 0 0 60 400 100 cm " + kPicture + " Q");
    const std::vector<CRtfImage *> images = Images();
    ASSERT_FALSE(images.empty());
    // The last record is the plain picture, drawn upright, so the page went on after the hostile
    // ones.
    EXPECT_EQ(Png(images.back()).Corners(), (std::vector<EColour>{Red, Green, Blue, White}));
    // Every picture Poppler drew was decoded or handed to the fallback.
    int decoded = 0;
    for (const CRtfImage *image : images)
        decoded += image->IsDecoded();
    // Each record is counted once: decoded by the recorder or handed to the fallback.
    EXPECT_EQ(decoded + m_fallbacks, static_cast<int>(images.size()));
    EXPECT_GE(decoded, 8);
}

} // namespace
