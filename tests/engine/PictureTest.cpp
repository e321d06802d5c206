// Pictures: the rendered picture file as hexadecimal text beside it, and the picture shape
// placed by the picture's matrix, orientation and the page's rotation.

#include "engine/EngineState.h"
#include "engine/RtfDocument.h"
#include "engine/RtfImage.h"
#include "engine/RtfPage.h"
#include "engine/RtfUnits.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace
{

void WriteBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class EnginePicture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        m_document.m_page = std::make_unique<CRtfPage>(&m_document, 1);
        SetNoPictures(false);
    }
    void TearDown() override { SetNoPictures(false); }

    // A picture record whose hexadecimal text is ready, placed by the other fields.
    std::unique_ptr<CRtfImage> Picture(const std::string &hex = "FFD8FFD9")
    {
        auto picture = std::make_unique<CRtfImage>();
        picture->m_hexFile = m_folder.Tmpd() + "/picture" + std::to_string(++m_pictures) + ".txt";
        WriteBytes(picture->m_hexFile, hex);
        return picture;
    }

    CRunFolder m_folder;
    CRtfDocument m_document{nullptr, ""};
    int m_pictures = 0;
};

TEST_F(EnginePicture, LiveRecordsAreCounted)
{
    const int32_t before = CRtfImage::LiveCount();
    {
        CRtfImage first;
        auto second = std::make_unique<CRtfImage>();
        EXPECT_EQ(CRtfImage::LiveCount(), before + 2);
        EXPECT_EQ(first.m_kind, kShapePicture);
    }
    EXPECT_EQ(CRtfImage::LiveCount(), before);
}

TEST_F(EnginePicture, HexadecimalTextBesideThePicture)
{
    CRtfImage picture;
    const std::string jpeg = m_folder.Tmpd() + "/page1.jpg";
    WriteBytes(jpeg, std::string("\x00\xAB\x10", 3));
    EXPECT_EQ(picture.SetFile(jpeg), 1);
    EXPECT_EQ(picture.m_file, jpeg);
    EXPECT_EQ(picture.m_hexFile, m_folder.Tmpd() + "/page1.txt");
    EXPECT_EQ(ReadFile(picture.m_hexFile), "00AB10");
}

TEST_F(EnginePicture, HexadecimalTextOfManyChunksHasNoBreaks)
{
    std::string bytes;
    for (int i = 0; i < 40; ++i)
        bytes += char(i * 7);
    CRtfImage picture;
    picture.m_file = m_folder.Tmpd() + "/long.jpeg";
    WriteBytes(picture.m_file, bytes);
    const std::string text = ReadFile(picture.MakeHexFile());
    ASSERT_EQ(text.size(), 80u);
    EXPECT_EQ(text.substr(0, 8), "00070E15");
    EXPECT_EQ(text.substr(76), "0A11");
}

// Temporary roots such as "/home/u/.cache/tmp" hold dots: only the file name loses its extension.
TEST_F(EnginePicture, DotsInFolderNamesAreKept)
{
    const std::string folder = m_folder.Tmpd() + "/page.1-2";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    CRtfImage picture;
    WriteBytes(folder + "/imagefile1.v2.jpeg", "x");
    EXPECT_EQ(picture.SetFile(folder + "/imagefile1.v2.jpeg"), 1);
    EXPECT_EQ(picture.m_hexFile, folder + "/imagefile1.v2.txt");
    EXPECT_EQ(ReadFile(picture.m_hexFile), "78");
}

TEST_F(EnginePicture, WhatGivesNoHexadecimalText)
{
    const std::string folder = m_folder.Tmpd() + "/with.dot";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    WriteBytes(folder + "/noextension", "x");
    WriteBytes(folder + "/already.txt", "x");
    struct TCase
    {
        const char *name;
        std::string path;
    } cases[] = {
        {"no file", ""},
        {"missing file", folder + "/missing.jpeg"},
        {"a name without an extension", folder + "/noextension"},
        {"the text would replace the picture", folder + "/already.txt"},
    };
    for (const TCase &c : cases) {
        CRtfImage picture;
        EXPECT_EQ(picture.SetFile(c.path), 0) << c.name;
        EXPECT_EQ(picture.m_hexFile, "") << c.name;
        EXPECT_EQ(picture.GetPictureRtf(&m_document), "") << c.name;
    }
    EXPECT_EQ(ReadFile(folder + "/already.txt"), "x");
    EXPECT_FALSE(Exists(folder + "/with.txt"));
}

TEST_F(EnginePicture, KeepingThePathOnlyMakesNoText)
{
    CRtfImage picture;
    const std::string jpeg = m_folder.Tmpd() + "/kept.jpeg";
    WriteBytes(jpeg, "x");
    EXPECT_EQ(picture.SetFile(jpeg, true), 1);
    EXPECT_EQ(picture.m_hexFile, "");
    EXPECT_FALSE(Exists(m_folder.Tmpd() + "/kept.txt"));
}

TEST_F(EnginePicture, UprightPictureShape)
{
    auto picture = Picture("00AB10");
    picture->m_orientation = 5;
    picture->m_x = 100, picture->m_y = 500;
    picture->m_a = 200, picture->m_d = 150;
    picture->m_objectNumber = 4;
    // Every test starts as a new process: its first shape takes the first number.
    const int32_t id = kFirstShapeId;
    EXPECT_EQ(picture->GetPictureRtf(&m_document),
              "{\\shp\n{\\*\\shpinst\n\\shpleft1333\\shptop1893\\shpright4000\\shpbottom3893\n"
              "\\shpfhdr0\\shpwr3\\shpwrk0\\shpfblwtxt1\\shplid" +
                  std::to_string(id) + "\\shpz" + std::to_string(StackingOf(id)) +
                  "\\shpbxpage\\shpbypage\n"
                  "\\absh10560\\absw8160"
                  "{\\sp{\\sn shapeType}{\\sv 75}}\n{\\sp{\\sn fFlipH}{\\sv 0}}\n{\\sp{\\sn fFlipV}{\\sv 0}}\n"
                  "{\\sp{\\sn pibFlags}{\\sv 2}}\n{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn fEditedWrap}{\\sv 0}}\n"
                  "{\\sp{\\sn fBehindDocument}{\\sv 1}}\n{\\sp{\\sn pib}{\\sv {\\pict\n"
                  "\\jpegblip\n00AB10}\n}}}}");
}

// Placement of a picture at x 100, y 500 with a = 200, d = 150 on a 612 x 792 page, in XML
// units before the conversion to twips.
TEST_F(EnginePicture, PlacementByOrientationAndRotation)
{
    struct TCase
    {
        int32_t orientation, rotation;
        float c, d;
        CRect expected;
    } cases[] = {
        {5, 0, 0, 150, {100, 142, 300, 292}},
        {5, 90, 0, 150, {100, 292, 250, 492}},   // sides swapped, measured from the right
        {5, 180, 0, 150, {-99, 292, 100, 442}},  // left of the origin
        {5, 270, 0, 150, {512, 92, 662, 292}},   // from the distance to the right edge
        {3, 0, 0, 150, {100, 292, 250, 492}},    // sides swapped only
        {4, 0, 0, 150, {-49, 92, 100, 292}},     // sides swapped, both moved back
        {2, 0, 0, 150, {100, 142, 300, 292}},    // an unturned matrix rises from its origin
        {2, 90, 0, 150, {-49, 292, 100, 492}},   // but not on a page turned by 90
        {500, 0, 0, 150, {100, 500, 300, 650}},  // top taken as it is
        {5, 0, 150, 0.4f, {100, 142, 300, 292}}, // no height of its own: the skew gives it
    };
    for (const TCase &c : cases) {
        auto picture = Picture();
        picture->m_orientation = c.orientation, picture->m_rotation = c.rotation;
        picture->m_x = 100, picture->m_y = 500;
        picture->m_a = 200, picture->m_c = c.c, picture->m_d = c.d;
        const std::string rtf = picture->GetPictureRtf(&m_document);
        const std::string expected = "\\shpleft" + std::to_string(ToTwips(c.expected.left)) + "\\shptop" +
                                     std::to_string(ToTwips(c.expected.top)) + "\\shpright" +
                                     std::to_string(ToTwips(c.expected.right)) + "\\shpbottom" +
                                     std::to_string(ToTwips(c.expected.bottom)) + "\n";
        EXPECT_NE(rtf.find(expected), std::string::npos)
            << "orientation " << c.orientation << " rotation " << c.rotation << ": " << rtf.substr(0, 90);
    }
}

// Stacking follows the shape identifiers, not the picture's number on its page: a later page's
// picture never goes behind an earlier page's shapes.
TEST_F(EnginePicture, PicturesCountUpTheSharedShapeIdentifiersAndStacking)
{
    auto first = Picture();
    auto second = Picture();
    first->m_objectNumber = 7;
    second->m_objectNumber = 0;
    // Every test starts as a new process: its first shape takes the first number.
    const int32_t id = kFirstShapeId;
    const std::string one = first->GetPictureRtf(&m_document);
    const std::string two = second->GetPictureRtf(&m_document);
    EXPECT_NE(one.find("\\shplid" + std::to_string(id) + "\\shpz" + std::to_string(StackingOf(id)) + "\\"),
              std::string::npos) << one;
    EXPECT_NE(two.find("\\shplid" + std::to_string(id + 1) + "\\shpz" + std::to_string(StackingOf(id) + 1) + "\\"),
              std::string::npos) << two;
}

TEST_F(EnginePicture, WhatWritesNoPicture)
{
    auto picture = Picture();
    EXPECT_EQ(picture->GetPictureRtf(nullptr), "");
    auto empty = Picture("");
    EXPECT_EQ(empty->GetPictureRtf(&m_document), "");
    auto unmade = std::make_unique<CRtfImage>();
    EXPECT_EQ(unmade->GetPictureRtf(&m_document), "");
    SetNoPictures(true);
    EXPECT_EQ(picture->GetPictureRtf(&m_document), "");
    SetNoPictures(false);
    EXPECT_NE(picture->GetPictureRtf(&m_document), "");
    m_document.m_page.reset();
    EXPECT_EQ(picture->GetPictureRtf(&m_document), "");
}

// A page box of no size, or upside down, still gives a shape with defined numbers.
TEST_F(EnginePicture, DegeneratePageBoxes)
{
    for (const CRect &box : {CRect{0, 0, 0, 0}, CRect{0, 792, 612, 0}}) {
        m_document.m_page->m_box = box;
        auto picture = Picture();
        picture->m_orientation = 5;
        picture->m_a = 10, picture->m_d = 10;
        const std::string rtf = picture->GetPictureRtf(&m_document);
        EXPECT_EQ(rtf.rfind("{\\shp\n", 0), 0u);
        EXPECT_NE(rtf.find("\\absh" + std::to_string(ToTwips(box.bottom - box.top))), std::string::npos) << rtf;
    }
}

// A picture the graphics pass decoded carries its bytes and its box: the shape is the box, in
// twips, and the bytes are written as hexadecimal text under their own kind.
TEST_F(EnginePicture, DecodedPictureFillsItsBox)
{
    CRtfImage picture;
    picture.m_blip = std::string("\x89PNG\x00\xFF", 6);
    picture.m_pixelWidth = 3, picture.m_pixelHeight = 2;
    picture.m_boxLeft = 150, picture.m_boxTop = 300, picture.m_boxRight = 285, picture.m_boxBottom = 390;
    // Every test starts as a new process: its first shape takes the first number.
    const int32_t id = kFirstShapeId;
    const std::string rtf = picture.GetPictureRtf(&m_document);
    EXPECT_NE(rtf.find(std::string("\\shpleft") + std::to_string(ToTwips(150.0)) + "\\shptop" +
                       std::to_string(ToTwips(300.0)) + "\\shpright" + std::to_string(ToTwips(285.0)) + "\\shpbottom" +
                       std::to_string(ToTwips(390.0))),
              std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\shplid" + std::to_string(id) + "\\shpz" + std::to_string(StackingOf(id))), std::string::npos);
    EXPECT_NE(rtf.find("\\pngblip\\picw3\\pich2\\picwgoal" + std::to_string(ToTwips(285.0) - ToTwips(150.0))),
              std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\n89504E4700FF}"), std::string::npos) << rtf;
    picture.m_blipIsJpeg = true;
    EXPECT_NE(picture.GetPictureRtf(&m_document).find("\\jpegblip\\picw3"), std::string::npos);
    SetNoPictures(true);
    EXPECT_EQ(picture.GetPictureRtf(&m_document), "");
}

} // namespace
