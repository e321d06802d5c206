// The Word writer on the document model: what WordprocessingML each part of the page becomes,
// and bad input that still gives a sound package or a clear error, never a file half written.

#include "DocxSample.h"
#include "engine/DocxWriter.h"
#include "platform/CheckedFile.h"
#include "platform/RunFolder.h"
#include "tests/support/DocxCheck.h"
#include "tests/support/RtfTableText.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

class DocxWriter : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }
    void TearDown() override { SetCheckedWriteLimit(-1); }

    // Writes the pages; the package passes the checks. Returns document.xml.
    std::string Write(const TDocument &document, const std::vector<TDocPage> &pages, const std::string &name = "a")
    {
        const std::string path = m_folder.Root() + "/" + name + ".docx";
        CDocxWriter writer(path);
        // Failures here are EXPECTs, not ASSERTs, so a failing step still lets the rest run and
        // document.xml is still returned for the caller's checks.
        EXPECT_TRUE(writer.Begin(document));
        for (const TDocPage &page : pages)
            EXPECT_TRUE(writer.WritePage(document, page));
        EXPECT_TRUE(writer.Finish(document)) << writer.ErrorText();
        // Stored for tests that check how many pictures the writer skipped.
        m_leftOut = writer.PicturesLeftOut();
        EXPECT_EQ(CheckDocxPackage(path), "");
        m_path = path;
        return DocxEntry(path, "word/document.xml");
    }

    CRunFolder m_folder;
    std::string m_path;
    int m_leftOut = 0;
};

TEST_F(DocxWriter, TheSamplePageBecomesWordprocessingML)
{
    const std::string body = Write(SampleDocument(), {SamplePage()});
    // Bold and italic each count two because the "both" run carries both; the three anchors are
    // the PNG, the line and the text box, while the JPEG is inline.
    const struct
    {
        const char *m_what;
        std::string m_xml;
        size_t m_count;
    } expected[] = {
        {"the page", "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>", 1},
        {"two columns", "<w:cols w:num=\"2\" w:space=\"720\" w:equalWidth=\"0\">", 1},
        {"the column break", "<w:br w:type=\"column\"/>", 1},
        {"justified", "<w:jc w:val=\"both\"/>", 1},
        {"the first-line indent", "w:firstLine=\"360\"", 1},
        {"bold runs", "<w:b/>", 2},
        {"italic runs", "<w:i/>", 2},
        {"the red run", "<w:color w:val=\"C80000\"/>", 1},
        {"the link", "<w:hyperlink r:id=\"rId", 1},
        {"the table", "<w:tbl>", 1},
        {"its rows", "<w:tr>", 3},
        {"its cells, one of them two wide", "<w:tc>", 8},
        {"the merge", "<w:gridSpan w:val=\"2\"/>", 1},
        {"the inline JPEG", "<wp:inline", 1},
        {"the anchored PNG, the line and the text box", "<wp:anchor", 3},
        {"the text box turned a quarter", "vert=\"vert\"", 1},
        {"the drawn line", "<a:lnTo>", 1},
    };
    for (const auto &e : expected)
        EXPECT_EQ(Count(body, e.m_xml), e.m_count) << e.m_what;
    const std::string relations = DocxEntry(m_path, "word/_rels/document.xml.rels");
    EXPECT_NE(relations.find("Target=\"https://example.org/piers?a=1&amp;b=2\" TargetMode=\"External\""),
              std::string::npos);
    // There is one image relation per picture, and the media names follow the order in which the
    // pictures appear, the JPEG first.
    EXPECT_EQ(Count(relations, "relationships/image\""), 2u);
    const std::vector<std::string> entries = DocxEntries(m_path);
    for (const char *media : {"word/media/image1.jpeg", "word/media/image2.png"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), media), entries.end()) << media;
    EXPECT_NE(DocxEntry(m_path, "docProps/core.xml").find("<dc:creator>Harbour Office</dc:creator>"), std::string::npos);
    EXPECT_NE(DocxEntry(m_path, "word/fontTable.xml").find("w:name=\"Liberation Serif\""), std::string::npos);
}

// Each gives a valid document; pictures that cannot be written are counted as left out.
TEST_F(DocxWriter, BadInputGivesASoundDocument)
{
    TDocument document = SampleDocument();
    document.m_fonts.push_back(TDocFont{7, "Odd<Face> & \"Co\"", "Odd"});
    TDocPage page = SamplePage();
    TDocSection &section = page.m_sections.front();

    // The nul is appended as a char because a string literal would end there; the check below
    // expects the bell and nul to vanish and each byte of the broken sequences to become the same
    // three-byte replacement.
    TDocParagraph odd = SampleParagraph(std::string("bell\x07 nul") + '\0' + "cut\xED\xA0\x80 half\xC3");
    // The paragraph's first content item is its run; font id 7 points at the face added above,
    // whose name the font attributes must escape.
    std::get<TDocRun>(odd.m_content[0]).m_format.m_font = 7;
    // One inline picture holds bytes that are not an image and one anchored picture holds none;
    // both are expected to be left out, which gives the count of 2.
    TDocPicture broken = SamplePicture(EDocPictureFormat::Png, TDocBox{0, 0, 720, 720}, true);
    broken.m_bytes = "not a picture";
    odd.m_content.emplace_back(broken);
    TDocPicture empty = SamplePicture(EDocPictureFormat::Jpeg, TDocBox{0, 0, 720, 720}, false);
    empty.m_bytes.clear();
    odd.m_anchored.emplace_back(empty);
    section.m_blocks.emplace_back(odd);

    TDocParagraph many;
    // Ten thousand runs, alternating bold, check that a long paragraph is written whole, down to
    // the last run "w9999 ".
    for (int i = 0; i < 10000; ++i)
        many.m_content.emplace_back(SampleRun("w" + std::to_string(i) + " ", i % 2 == 0));
    section.m_blocks.emplace_back(many);

    // A rule drawn as a filled rectangle in a box of no height.
    TDocShape rule;
    // Top and bottom are equal, so the box has no height; the path still takes its 13-twip height
    // from the points.
    rule.m_box = TDocBox{1440, 14400, 4320, 14400};
    rule.m_points = {{0, 0}, {0, 13}, {2880, 13}, {2880, 0}};
    rule.m_segments = {EDocSegment::MoveTo, EDocSegment::LineTo, EDocSegment::LineTo, EDocSegment::LineTo,
                       EDocSegment::Close};
    rule.m_filled = true;
    page.m_objects.emplace_back(rule);

    TDocTable tall;
    // Five hundred rows cycle through the sample's three, merged row included; with the sample
    // table this makes 503 rows.
    for (int r = 0; r < 500; ++r)
        tall.m_rows.push_back(SampleTable().m_rows[r % 3]);
    section.m_blocks.emplace_back(tall);

    const std::string body = Write(document, {page});
    EXPECT_EQ(m_leftOut, 2);
    EXPECT_EQ(Count(body, "<w:drawing>"), 5u); // the sample's four objects and the rule
    // 2880 by 13 twips, at 635 EMU per twip, give 1828800 by 8255.
    EXPECT_EQ(Count(body, "<a:path w=\"1828800\" h=\"8255\">"), 1u);
    EXPECT_NE(body.find("bell nulcut\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD half\xEF\xBF\xBD"), std::string::npos);
    EXPECT_NE(body.find("w:ascii=\"Odd&lt;Face&gt; &amp; &quot;Co&quot;\""), std::string::npos);
    EXPECT_NE(body.find(">w9999 <"), std::string::npos);
    EXPECT_EQ(Count(body, "<w:tr>"), 503u);
}

// Nothing is written before the end, and a full disk fails the file with its reason.
TEST_F(DocxWriter, TheFileAppearsOnlyWhenComplete)
{
    const std::string path = m_folder.Root() + "/full.docx";
    const TDocument document = SampleDocument();
    CDocxWriter writer(path);
    ASSERT_TRUE(writer.Begin(document));
    ASSERT_TRUE(writer.WritePage(document, SamplePage()));
    // After a page is written the file must still not exist; it appears only from Finish.
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    // The limit is set only now, so the earlier steps succeed and the failure falls in Finish.
    SetCheckedWriteLimit(1000);
    EXPECT_FALSE(writer.Finish(document));
    EXPECT_EQ(writer.Error(), ENOSPC);
    EXPECT_EQ(writer.ErrorText(), "No space left on device");
}

TEST_F(DocxWriter, PagesAndSectionsFollowEachOther)
{
    TDocPage first = SamplePage();
    // The first page is no longer the last, so a second page follows it in the same file.
    first.m_lastInFile = false;
    TDocSection landscape;
    landscape.m_pageWidth = 15840;
    landscape.m_pageHeight = 12240;
    landscape.m_blocks.emplace_back(SampleParagraph("Second page."));
    TDocPage second;
    second.m_number = 2;
    second.m_lastInFile = true;
    second.m_sections.push_back(landscape);
    const std::string body = Write(SampleDocument(), {first, second});
    // There is one sectPr per section; the first page's comes before the second page's text and
    // the last comes after it, since a section's properties close that section.
    EXPECT_EQ(Count(body, "<w:sectPr>"), 2u);
    // A width greater than the height is expected to give landscape orientation.
    EXPECT_NE(body.find("<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"), std::string::npos);
    EXPECT_LT(body.find("w:num=\"2\""), body.find("Second page."));
    EXPECT_GT(body.rfind("<w:sectPr>"), body.find("Second page."));
}

} // namespace
