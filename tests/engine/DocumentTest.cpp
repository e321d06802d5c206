// The document's life cycle as the conversion driver goes through it, on small intermediate
// XML files, and what each layout mode writes for a page's lines.

#include "EngineXmlFixture.h"
#include "engine/RtfPage.h"
#include "engine/RtfShpObject.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfXmlText.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace
{

using namespace engine_xml;

// True when stat succeeds. This lets tests check that a refused or unwritten document left no RTF
// file behind.
bool Exists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Two lines of Arial 12 on a US Letter page with margins of 50.
std::string TwoLines()
{
    // Hello and World differ only in their first coordinate. Each layout therefore writes them as
    // two separate lines.
    return Root() + Page(1) + FontSpec(0, 12, "ArialMT") + Margin("0050", "+050", "+050", "+050") +
           Text(100, 100, 200, 20, 0, "Hello") + Text(200, 100, 200, 20, 0, "World") + PageEnd() + End();
}

// A null path, an empty path and a missing file each make the factory return null.
TEST(EngineDocument, FactoryRefusesWhatItCannotRead)
{
    CXmlConversion run;
    EXPECT_EQ(CreateRtfDocument(nullptr, run.RtfPath().c_str()), nullptr);
    EXPECT_EQ(CreateRtfDocument("", run.RtfPath().c_str()), nullptr);
    EXPECT_EQ(CreateRtfDocument((run.XmlPath() + ".missing").c_str(), run.RtfPath().c_str()), nullptr);
    // Cut off before the root end line: the fonts cannot be known to be complete.
    std::string truncated = TwoLines();
    // rfind cuts the XML just before its closing part, so the pages and fonts before it are still
    // present.
    truncated.resize(truncated.rfind(End()));
    // Convert reports "<no document>" when the factory refuses, and no RTF file may appear.
    EXPECT_EQ(run.Convert(truncated, kLayoutStyles, {1}), "<no document>");
    EXPECT_FALSE(Exists(run.RtfPath()));
}

// The RTF path lies inside a folder that does not exist, so Init cannot open it. Init returns 0
// and leaves m_file null, and deleting the document must not create the file either.
TEST(EngineDocument, InitFailsOnAnUnwritablePath)
{
    CXmlConversion run;
    run.WriteXml(TwoLines());
    const std::string unwritable = run.RtfPath() + ".folder/doc.rtf";
    CRtfDocument *document = CreateRtfDocument(run.XmlPath().c_str(), unwritable.c_str());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Init(), 0);
    EXPECT_EQ(document->m_file, nullptr);
    delete document;
    EXPECT_FALSE(Exists(unwritable));
}

// The factory alone reads the information fields and font specs. No page exists and no output file
// is opened before Init, so deleting here writes nothing.
TEST(EngineDocument, ReadsFontsAndInformationBeforeAnyPage)
{
    CXmlConversion run;
    run.WriteXml(Root("Ann Lee", "Report", "D:2009", "Sales") + Page(1) + FontSpec(4, 12, "ArialMT") + PageEnd() +
                 End());
    CRtfDocument *document = CreateRtfDocument(run.XmlPath().c_str(), run.RtfPath().c_str());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->m_info.m_author, "Ann Lee");
    EXPECT_EQ(document->m_info.m_keywords, "Report");
    EXPECT_EQ(document->m_info.m_date, "D:2009");
    EXPECT_EQ(document->m_info.m_subject, "Sales");
    // Font id 4 of the XML becomes RTF font number 1, after the default font 0.
    EXPECT_EQ(document->m_fontTables.FontNumber(4), 1);
    EXPECT_EQ(document->m_rtfPath, run.RtfPath());
    EXPECT_EQ(document->LinkPrefix(), "doc.xml");
    EXPECT_EQ(document->m_page, nullptr);
    EXPECT_EQ(document->m_file, nullptr);
    delete document;
    EXPECT_FALSE(Exists(run.RtfPath()));
}

// A document without a reader still holds one colour at index 0 and one font numbered 0. Its page
// calls then run without any XML.
TEST(EngineDocument, WithoutAReaderThereIsNothingToConvert)
{
    CRtfDocument document(nullptr, "");
    EXPECT_EQ(document.m_rtfPath, "local.rtf");
    ASSERT_EQ(document.m_colors.GetCount(), 1);
    EXPECT_EQ(document.m_colors.GetHead()->Word(), 0u);
    EXPECT_EQ(document.m_colors.GetHead()->m_index, 0);
    ASSERT_EQ(document.m_fontTables.m_fontTable.GetCount(), 1);
    EXPECT_EQ(document.m_fontTables.m_fontTable.GetHead()->m_name, "Times New Roman");
    EXPECT_EQ(document.m_fontTables.m_fontTable.GetHead()->m_number, 0);
    EXPECT_EQ(document.LinkPrefix(), "");

    // ConvertPage reports success but creates no page. AddText and AddPageGraphics then both
    // return 0.
    EXPECT_EQ(document.ConvertPage(3), 1);
    EXPECT_EQ(document.m_page, nullptr);
    EXPECT_EQ(document.m_pageNumber, 0);
    CRtfXmlText item;
    EXPECT_EQ(document.AddText(&item), 0);
    CRtfShpObjectArray graphics;
    graphics.push_back(std::make_unique<CRtfShpObject>());
    EXPECT_EQ(document.AddPageGraphics(graphics), 0);
    // Nothing was written, so nothing can be saved.
    EXPECT_EQ(document.SaveAs("elsewhere.doc"), 0);
}

// Each case first sets kLayoutPlain, so an option that left the mode unchanged would show. 0, 4
// and 255 become flowing, while 5 gives lines.
TEST(EngineDocument, LayoutModeOutsideOneToThreeIsFlowing)
{
    const struct
    {
        uint8_t option;
        int32_t mode;
    } cases[] = {{0, kLayoutFlowing}, {1, kLayoutFrames}, {2, kLayoutStyles},
                 {3, kLayoutPlain},   {4, kLayoutFlowing}, {5, kLayoutLines},   {255, kLayoutFlowing}};
    CRtfDocument document(nullptr, "");
    for (const auto &c : cases) {
        document.SetLayoutMode(kLayoutPlain);
        document.SetLayoutMode(c.option);
        EXPECT_EQ(document.m_layoutMode, c.mode) << int(c.option);
    }
}

// The page lives from ConvertPage to FinishPage and holds the page's text and graphics.
TEST(EngineDocument, PageLivesUntilItIsWritten)
{
    CXmlConversion run;
    run.WriteXml(TwoLines());
    CRtfDocument *document = CreateRtfDocument(run.XmlPath().c_str(), run.RtfPath().c_str());
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->Init(), 1);
    document->SetLayoutMode(kLayoutPlain);
    ASSERT_EQ(document->ConvertPage(1), 1);
    ASSERT_NE(document->m_page, nullptr);
    const CRtfPage &page = *document->m_page;
    EXPECT_EQ(page.m_number, 1);
    EXPECT_EQ(page.m_document, document);
    EXPECT_EQ(document->m_pageNumber, 1);
    EXPECT_EQ(page.m_box.right, 918);
    EXPECT_EQ(page.m_margins.bottom, 50);
    ASSERT_NE(page.m_collector, nullptr);
    EXPECT_EQ(page.m_collector->GetCount(), 2);
    // Each collected item points back to the page that collected it.
    EXPECT_EQ(page.m_collector->GetHead()->m_page, &page);

    CRtfShpObjectArray graphics;
    graphics.push_back(std::make_unique<CRtfShpObject>());
    graphics.push_back(std::make_unique<CRtfShpObject>());
    // AddPageGraphics returns 0 here even though the page now refers to the very same shape
    // objects, not copies.
    EXPECT_EQ(document->AddPageGraphics(graphics), 0);
    ASSERT_EQ(page.m_graphics.size(), 2u);
    EXPECT_EQ(page.m_graphics[1], graphics[1].get());

    // FinishPage writes the page and clears it. The file is read only after the document is
    // deleted, and the expected text ends with the closing brace.
    EXPECT_EQ(document->FinishPage(3), 1);
    EXPECT_EQ(document->m_page, nullptr);
    delete document;
    const std::string rtf = ReadFile(run.RtfPath());
    // Plain mode writes each line as its own paragraph with only its font, after the paper size
    // and margins in twips.
    EXPECT_EQ(rtf.substr(ArialHeader().size()),
              "\\paperw12240\\paperh15840\\margl666\\margr666\\margt666\\margb666\n"
              "\\pard \\f1 {Hello}\\par\\pard \\f1 {World}\\par}");
}

// A document numbers its shapes from the first identifier, whatever documents came before it
// in the process.
TEST(EngineDocument, ShapeIdentifiersStartAgainWithEachDocument)
{
    CXmlConversion run;
    run.WriteXml(TwoLines());
    // Two identifiers are drawn before the document exists. The first one after Init must be
    // lower, so numbering starts again, and that first shape stacks at 1.
    NextShapeId();
    const int32_t later = NextShapeId();
    std::unique_ptr<CRtfDocument> document(CreateRtfDocument(run.XmlPath().c_str(), run.RtfPath().c_str()));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->Init(), 1);
    const int32_t first = NextShapeId();
    EXPECT_LT(first, later);
    EXPECT_EQ(StackingOf(first), 1);
}

// Modes 1 to 3 write every line of the page's main list with the item writer of the mode.
TEST(EngineDocument, LayoutModesWriteEachLine)
{
    // The page setup line that every mode writes before the body.
    const std::string setup = "\\paperw12240\\paperh15840\\margl666\\margr666\\margt666\\margb666\n";
    const struct
    {
        uint8_t mode;
        std::string body;
    } cases[] = {
        {kLayoutFrames, "\\pard \\pvpg\\phpg\\posx1333\\posy1333\\absw3066\\absh306\\nowrap "
                        "\\fs24\\cf0\\f1\\charscalex100 {Hello}\\par"
                        "\\pard \\pvpg\\phpg\\posx1333\\posy2666\\absw3066\\absh306\\nowrap "
                        "\\fs24\\cf0\\f1\\charscalex100 {World}\\par"},
        {kLayoutStyles, "\\pard \\fs24\\cf0\\f1\\charscalex100 {Hello}\\par"
                        "\\pard \\fs24\\cf0\\f1\\charscalex100 {World}\\par"},
        {kLayoutPlain, "\\pard \\f1 {Hello}\\par\\pard \\f1 {World}\\par"},
    };
    for (const auto &c : cases) {
        CXmlConversion run;
        EXPECT_EQ(run.Convert(TwoLines(), c.mode, {1}), ArialHeader() + setup + c.body + "}") << int(c.mode);
    }
}

// Rotated items are written after the page body as text boxes, attached to the page that
// writes them.
TEST(EngineDocument, RotatedTextFollowsTheBody)
{
    CXmlConversion run;
    // Up is the rotated item. The body paragraph is written first, then the shape group whose text
    // holds "Up", and the file ends with a newline and the closing brace.
    const std::string xml = Root() + Page(1) + FontSpec(0, 12, "ArialMT") + Margin("0050", "+050", "+050", "+050") +
                            Text(300, 100, 40, 12, 0, "Up", 4, 90) + Text(100, 200, 200, 20, 0, "Hello") + PageEnd() +
                            End();
    const std::string rtf = run.Convert(xml, kLayoutPlain, {1});
    const std::string start = ArialHeader() + "\\paperw12240\\paperh15840\\margl666\\margr666\\margt666\\margb666\n" +
                              "\\pard \\f1 {Hello}\\par\n{\\shp{\\*\\shpinst";
    EXPECT_EQ(rtf.substr(0, start.size()), start);
    EXPECT_NE(rtf.find("{\\sp{\\sn gtextUNICODE}{\\sv Up}}"), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 2), "\n}");
}

} // namespace
