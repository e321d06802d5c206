// The package around the document body: a sound zip whose parts are well-formed XML, with
// pictures stored and every write checked.

#include "engine/DocxParts.h"
#include "engine/XmlStream.h"
#include "engine/ZipPackage.h"
#include "platform/CheckedFile.h"
#include "platform/RunFolder.h"
#include "tests/support/DocxCheck.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Each Open nests inside the one before, so the four Close calls after the text's own Close end
// the run, paragraph, body and document in that order before Take returns the XML.
std::string MinimalBody()
{
    CXmlStream xml;
    xml.Open("w:document").Attr("xmlns:w", kNsMain).Open("w:body").Open("w:p").Open("w:r");
    xml.Open("w:t").Text("Pier seven opens in May.").Close();
    return xml.Close().Close().Close().Close().Take();
}

// Adds the parts in a fixed order with the content types first, which the test below checks as the
// zip's first entry.
CZipPackage MinimalPackage(const TDocxInfo &info, const std::vector<TDocxFont> &fonts)
{
    CZipPackage zip;
    zip.Add("[Content_Types].xml", ContentTypesXml({"png"}));
    CDocxRelations packageRelations;
    packageRelations.Add(kRelOfficeDocument, "word/document.xml");
    packageRelations.Add(kRelCoreProperties, "docProps/core.xml");
    zip.Add("_rels/.rels", packageRelations.Xml());
    zip.Add("docProps/core.xml", CorePropertiesXml(info));
    zip.Add("word/document.xml", MinimalBody());
    zip.Add("word/styles.xml", StylesXml("Times New Roman", 24));
    zip.Add("word/settings.xml", SettingsXml());
    zip.Add("word/fontTable.xml", FontTableXml(fonts));
    // The picture is the only part added with the third argument false; its bytes are a fixed
    // 8-byte header followed by 100 filler bytes.
    zip.Add("word/media/image1.png", std::string("\x89PNG\r\n\x1A\n", 8) + std::string(100, 'x'), false);
    CDocxRelations documentRelations;
    documentRelations.Add(kRelStyles, "styles.xml");
    // Added second, this is the relation the test expects as rId2; its target holds an ampersand
    // and angle brackets that the relations XML must escape.
    documentRelations.Add(kRelHyperlink, "https://example.org/?a=1&b=<2>", true);
    zip.Add("word/_rels/document.xml.rels", documentRelations.Xml());
    return zip;
}

class DocxPackage : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }
    // Sets the checked-write limit back to -1 after each test, so a limit set by one test does not
    // reach the next.
    void TearDown() override { SetCheckedWriteLimit(-1); }
    CRunFolder m_folder;
};

TEST_F(DocxPackage, PartsMakeASoundPackageWhateverTheNamesHold)
{
    TDocxInfo info;
    info.m_title = "Piers & <Harbours>";
    // The author holds a control byte and an invalid byte sequence; the package check below must
    // still pass.
    info.m_author = std::string("A\x01 Writer \xED\xA0\x80", 13);
    info.m_created = "2024-05-01T10:00:00Z";
    const std::vector<TDocxFont> fonts = {{"Times New Roman", "roman", false}, {"Odd\"<Font>&", "swiss", false}};
    const std::string path = m_folder.Root() + "/a.docx";
    std::string error;
    int code = -1;
    ASSERT_TRUE(MinimalPackage(info, fonts).WriteTo(path, error, code)) << error;
    EXPECT_EQ(CheckDocxPackage(path), "");
    EXPECT_EQ(DocxEntries(path).front(), "[Content_Types].xml");
    EXPECT_NE(DocxEntry(path, "word/fontTable.xml").find("w:name=\"Odd&quot;&lt;Font&gt;&amp;\""), std::string::npos);
    EXPECT_NE(DocxEntry(path, "docProps/core.xml").find("<dc:title>Piers &amp; &lt;Harbours&gt;</dc:title>"),
              std::string::npos);
    EXPECT_NE(DocxEntry(path, "word/_rels/document.xml.rels").find("Id=\"rId2\""), std::string::npos);
    // The same parts give the same bytes.
    const std::string again = m_folder.Root() + "/b.docx";
    ASSERT_TRUE(MinimalPackage(info, fonts).WriteTo(again, error, code));
    // Two packages built from the same input must match byte for byte, so nothing in the written
    // zip may change between runs.
    EXPECT_EQ(ReadFile(path), ReadFile(again));
}

TEST_F(DocxPackage, AFullDiskFailsTheWriteWithItsReason)
{
    // The package's parts add up to more than 200 bytes, so the write runs out of room partway
    // through.
    SetCheckedWriteLimit(200);
    std::string error;
    int code = 0;
    EXPECT_FALSE(MinimalPackage({}, {}).WriteTo(m_folder.Root() + "/full.docx", error, code));
    EXPECT_EQ(code, ENOSPC);
    EXPECT_EQ(error, "No space left on device");
}

} // namespace
