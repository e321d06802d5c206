// The document model between the page analysis and the writers: run text read from the RTF
// spelling and written back unchanged, hyperlinks resolved for writers that keep them apart,
// the flowing layout's paragraph spelled from the model, and a converted page's model.

#include "EngineXmlFixture.h"
#include "engine/DocumentModel.h"
#include "engine/PageModel.h"
#include "engine/RtfDocument.h"
#include "engine/RtfModelWriter.h"
#include "engine/RtfRunText.h"

#include <gtest/gtest.h>

namespace
{

// Each row is read from RTF into UTF-8 and written back, so the two conversions must undo each
// other exactly. The rows cover escaped braces and backslashes, a Unicode escape with its one
// fallback character after uc1, a single byte above 127 and a tab control word.
TEST(EngineDocumentModel, RunTextReadFromRtfIsWrittenBackUnchanged)
{
    const struct
    {
        const char *rtf;
        const char *utf8;
    } cases[] = {
        {"plain text", "plain text"},
        {"a\\{b\\} c\\\\d", "a{b} c\\d"},
        {"\\uc1\\u8364X euro", "\xe2\x82\xac euro"},
        {"\\uc1\\u128512X", "\xf0\x9f\x98\x80"},
        {"caf\xe9", "caf\xc3\xa9"},
        {"1.\\tab item", "1.\titem"},
        // Escape prefixes that stand for no code point stay as they are.
        {"\\uc1\\u65X \\uc1\\u0300X \\uc1\\u", "\\uc1\\u65X \\uc1\\u0300X \\uc1\\u"},
        {"<#dsAnchor#http://a~dsAnchor#>go</~dsAnchor#>", "http://ago"},
    };
    for (const auto &c : cases) {
        // The marks are filled by DocTextFromRtf and must be passed back to RtfFromDocText,
        // because the plain text has lost the link markers (last row).
        std::vector<TDocLinkMark> marks;
        const std::string text = DocTextFromRtf(c.rtf, marks);
        EXPECT_EQ(text, c.utf8) << c.rtf;
        EXPECT_EQ(RtfFromDocText(text, marks), c.rtf) << c.rtf;
    }
}

// Offsets count bytes in the text after the markers are removed. In "go there!" the link starts at
// 3 before "t", its target "t" ends at 4, and the link ends at 8 after "here".
TEST(EngineDocumentModel, LinkMarksStandWhereTheMarkersStood)
{
    std::vector<TDocLinkMark> marks;
    EXPECT_EQ(DocTextFromRtf("go <#dsAnchor#t~dsAnchor#>here</~dsAnchor#>!", marks), "go there!");
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].m_offset, 3u);
    EXPECT_EQ(marks[0].m_kind, EDocLinkMark::Start);
    EXPECT_EQ(marks[1].m_offset, 4u);
    EXPECT_EQ(marks[1].m_kind, EDocLinkMark::TargetEnd);
    EXPECT_EQ(marks[2].m_offset, 8u);
    EXPECT_EQ(marks[2].m_kind, EDocLinkMark::End);
    // Without marks the markers stay in the text.
    EXPECT_EQ(DocTextFromRtf("a<#dsAnchor#b"), "a<#dsAnchor#b");
}

// Builds a run whose text and link marks come from RTF, with only the bold flag set, so one link
// can be split across two runs.
TDocRun ModelRun(const std::string &rtf, bool bold = false)
{
    TDocRun run;
    run.m_text = DocTextFromRtf(rtf, run.m_links);
    run.m_format.m_bold = bold;
    return run;
}

// The link opens in the first run and closes in the second. DocLinkedRuns splits the runs at the
// marks and gives each linked piece the target. Each piece keeps its own run's format, so the
// second run stays bold. The "doc.xml" prefix is taken off the target, leaving "#p2".
TEST(EngineDocumentModel, LinkedRunsCarryTheirTargetAcrossRuns)
{
    const std::vector<TDocRun> runs = {ModelRun("see <#dsAnchor#doc.xml#p2~dsAnchor#>page"), ModelRun(" two</~dsAnchor#> now", true)};
    const std::vector<TDocRun> linked = DocLinkedRuns(runs, "doc.xml");
    ASSERT_EQ(linked.size(), 4u);
    EXPECT_EQ(linked[0].m_text, "see ");
    EXPECT_EQ(linked[0].m_link, "");
    EXPECT_EQ(linked[1].m_text, "page");
    EXPECT_EQ(linked[1].m_link, "#p2");
    EXPECT_EQ(linked[2].m_text, " two");
    EXPECT_EQ(linked[2].m_link, "#p2");
    EXPECT_TRUE(linked[2].m_format.m_bold);
    EXPECT_EQ(linked[3].m_text, " now");
    EXPECT_EQ(linked[3].m_link, "");
}

// The loop brackets linked pieces, so any bracket in the expected text would mark a link, and none
// appears. A link without an end, an end without a start and a target that never ends all give
// plain text. The last also drops everything up to its end marker.
TEST(EngineDocumentModel, UnfinishedLinksLeaveTheirTextWithoutLink)
{
    const struct
    {
        const char *rtf;
        const char *text;
    } cases[] = {
        {"open <#dsAnchor#x~dsAnchor#>only", "open xonly"},
        {"stray</~dsAnchor#> end", "stray end"},
        {"<#dsAnchor#no target</~dsAnchor#>after", "after"},
    };
    for (const auto &c : cases) {
        std::string text;
        for (const TDocRun &run : DocLinkedRuns({ModelRun(c.rtf)}, ""))
            text += run.m_link.empty() ? run.m_text : "[" + run.m_text + "]";
        EXPECT_EQ(text, c.text) << c.rtf;
    }
}

// The expected string follows the fields in order: qj for justified, then the indents and spacing
// as given. A negative sl with slmult0 spells exact line spacing. The run's size, colour, font,
// bold and italic come last, inside one group.
TEST(EngineDocumentModel, ReflowParagraphSpellsItsFormatting)
{
    TDocParagraph paragraph;
    paragraph.m_align = EDocAlign::Justified;
    paragraph.m_left = 100;
    paragraph.m_firstLine = 200;
    paragraph.m_spaceBefore = 40;
    paragraph.m_lineSpacing = 240;
    paragraph.m_lineExact = true;
    TDocRun run = ModelRun("bold");
    run.m_format.m_bold = true;
    run.m_format.m_italic = true;
    run.m_format.m_color = 2;
    run.m_format.m_font = 1;
    run.m_format.m_halfPoints = 24;
    paragraph.m_content.push_back(run);
    EXPECT_EQ(RtfParagraph(paragraph, ""),
              "\\pard\\ltrpar\\qj\\li100\\ri0\\fi200\\sb40\\sa0\\sl-240\\slmult0 {\\fs24\\cf2\\f1\\b\\i bold}\\par");
}

// Blocks of any other kind are skipped, so only paragraphs are returned, in section order.
std::vector<const TDocParagraph *> Paragraphs(const TDocSection &section)
{
    std::vector<const TDocParagraph *> paragraphs;
    for (const TDocBlock &block : section.m_blocks)
        if (const auto *paragraph = std::get_if<TDocParagraph>(&block))
            paragraphs.push_back(paragraph);
    return paragraphs;
}

std::string ParagraphText(const TDocParagraph &paragraph)
{
    std::string text;
    for (const TDocInline &content : paragraph.m_content)
        if (const auto *run = std::get_if<TDocRun>(&content))
            text += run->m_text;
    return text;
}

// The texts of the section's paragraphs that have any (the line layout keeps distances with
// empty ones).
std::vector<std::string> Texts(const TDocSection &section)
{
    std::vector<std::string> texts;
    for (const TDocParagraph *paragraph : Paragraphs(section))
        if (!ParagraphText(*paragraph).empty())
            texts.push_back(ParagraphText(*paragraph));
    return texts;
}

// When no paragraph has content, a static empty run is returned so the caller still gets a
// reference. std::get throws if the first content is not a run.
const TDocRun &FirstRun(const TDocSection &section)
{
    for (const TDocParagraph *paragraph : Paragraphs(section))
        if (!paragraph->m_content.empty())
            return std::get<TDocRun>(paragraph->m_content.front());
    static const TDocRun none;
    return none;
}

// A title band, a band of two columns and a closing band in bold, through the flowing and the
// line layout: three sections on a Letter page, the middle one of two columns.
TEST(EngineDocumentModel, FlowingLayoutsBuildSectionsColumnsParagraphsAndRuns)
{
    using namespace engine_xml;
    // The footer's style attribute is rewritten to 1. The closing section's first run is then
    // expected to be bold.
    std::string footer = Text(200, 100, 700, 20, 0, "Footer");
    footer.replace(footer.find("style=\"0\""), 9, "style=\"1\"");
    // Title and footer run across the page while Left and Right share a row, which is what yields
    // three sections with a two-column middle.
    const std::string xml = Root() + FontSpec(0, 12, "ArialMT") + Page(1) + Margin("0050", "0050", "0010", "0010") +
                            Text(60, 100, 700, 20, 0, "Title") + Text(100, 100, 300, 20, 0, "Left") +
                            Text(100, 500, 300, 20, 0, "Right") + footer + PageEnd() + End();
    // Both layouts must build the same sections, columns and texts. Only the spelling recorded on
    // the page differs.
    for (const int32_t mode : {kLayoutFlowing, kLayoutLines}) {
        CXmlConversion conversion;
        conversion.WriteXml(xml);
        std::unique_ptr<CRtfDocument> document(
            CreateRtfDocument(conversion.XmlPath().c_str(), conversion.RtfPath().c_str()));
        ASSERT_TRUE(document);
        ASSERT_EQ(document->Init(), 1);
        document->SetLayoutMode(uint8_t(mode));
        ASSERT_EQ(document->ConvertPage(1), 1);
        document->AnalysePage(nullptr);
        const TDocPage page = PageModel(*document, *document->m_page, true, 3);

        EXPECT_EQ(page.m_rtfSpelling, mode == kLayoutLines ? EDocRtfSpelling::Lines : EDocRtfSpelling::Reflow);
        ASSERT_EQ(page.m_sections.size(), 3u) << mode;
        EXPECT_EQ(page.m_sections[0].m_break, EDocBreak::NewPage);
        EXPECT_EQ(page.m_sections[1].m_break, EDocBreak::Continuous);
        for (const TDocSection &section : page.m_sections) {
            // 12240 by 15840 twips is 612 by 792 points at 20 twips per point.
            EXPECT_EQ(section.m_pageWidth, 12240);
            EXPECT_EQ(section.m_pageHeight, 15840);
        }
        EXPECT_TRUE(page.m_sections[0].m_columns.empty());
        // One column start is recorded for the two columns of the middle section.
        EXPECT_EQ(page.m_sections[1].m_columns.size(), 2u);
        EXPECT_EQ(page.m_sections[1].m_columnStarts.size(), 1u);
        EXPECT_EQ(Texts(page.m_sections[0]), std::vector<std::string>{"Title"});
        EXPECT_EQ(Texts(page.m_sections[1]), (std::vector<std::string>{"Left", "Right"}));
        EXPECT_EQ(Texts(page.m_sections[2]), std::vector<std::string>{"Footer"});
        const TDocRun &bold = FirstRun(page.m_sections[2]);
        EXPECT_TRUE(bold.m_format.m_bold);
        EXPECT_FALSE(bold.m_format.m_italic);
        // Half-points: 24 is the 12-point size of the font spec.
        EXPECT_EQ(bold.m_format.m_halfPoints, 24);
        // The run's font number must name an entry in the document's font table.
        EXPECT_NE(document->m_fontTables.FindFontEntry(bold.m_format.m_font), nullptr);
    }
}

} // namespace
