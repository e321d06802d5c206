/*
 * Turns one laid-out page of the RTF engine into the neutral page model, and builds the document
 * head from the font table, colours, information and link prefix. PageModel first lists pictures
 * and line drawings as page objects. It then builds sections from the flowing text (line sections
 * or reflow) or, in the other modes, one section from per-item writers. Rotated text is appended
 * after the sections. Last, SetUpSections stamps paper size and margins on every section, creating
 * one when none exists.
 */
#include "engine/PageModel.h"

#include "engine/RtfDocument.h"
#include "engine/RtfImage.h"
#include "engine/RtfLine.h"
#include "engine/RtfPage.h"
#include "engine/RtfPageTables.h"
#include "engine/RtfReflow.h"
#include "engine/RtfSection.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

namespace
{

using ItemWriter = std::string (CRtfXmlText::*)() const;

// Modes without a writer yield null, and AddItemSection then leaves its section empty. In frame
// mode the writer only has to pass that null check, because paragraphs come from FrameParagraphs.
ItemWriter ItemWriterOf(int32_t layoutMode)
{
    switch (layoutMode) {
    case kLayoutFrames:
        return &CRtfXmlText::GetFrameRtf;
    case kLayoutStyles:
        return &CRtfXmlText::GetStyledParagraphRtf;
    case kLayoutPlain:
        return &CRtfXmlText::GetPlainParagraphRtf;
    default:
        return nullptr;
    }
}

// Any mode not listed counts as Lines.
EDocRtfSpelling SpellingOf(int32_t layoutMode)
{
    switch (layoutMode) {
    case kLayoutFlowing:
        return EDocRtfSpelling::Reflow;
    case kLayoutFrames:
        return EDocRtfSpelling::Frame;
    case kLayoutStyles:
        return EDocRtfSpelling::Styled;
    case kLayoutPlain:
        return EDocRtfSpelling::Plain;
    default:
        return EDocRtfSpelling::Lines;
    }
}

// Pictures and drawings come first, behind the text that follows them.
void AddObjects(CRtfDocument &document, const CRtfPage &page, TDocPage &out)
{
    // Graphics that are neither images nor lines are skipped. An image is listed only when
    // AnchoredPicture succeeds.
    for (CRtfShpObject *object : page.m_graphics) {
        TDocPicture picture;
        if (const auto *image = dynamic_cast<const CRtfImage *>(object)) {
            if (image->AnchoredPicture(&document, picture))
                out.m_objects.push_back(std::move(picture));
        } else if (const auto *line = dynamic_cast<const CRtfLine *>(object)) {
            for (const TDocShape &shape : line->m_shapes)
                out.m_objects.push_back(shape);
        }
    }
}

// Sections follow each other down the page from its top margin; the first one without a
// bottom of its own reaches to the bottom of the page.
void PlaceSections(CRtfPage &page)
{
    // With a top margin of 50 and a page box from 0 to 1000, a first section with bottom 0 spans
    // 50 to 950, and the next one starts at 950.
    const TSafeList<CRtfSection> &sections = page.m_flowingText.m_sections;
    int32_t top = page.m_margins.top;
    bool first = true;
    for (auto pos = sections.GetHeadPosition(); pos;) {
        CRect &bounds = sections.GetNext(pos)->m_bounds;
        bounds.top = top;
        if (first && bounds.bottom == 0)
            bounds.bottom = page.m_box.bottom - page.m_box.top - page.m_margins.top;
        top = bounds.bottom;
        first = false;
    }
}

// The line layout's sections: each one written by its own writer, ruled tables before it.
void AddLineSections(CRtfPage &page, std::vector<TDocSection> &out)
{
    PlaceSections(page);
    const TSafeList<CRtfSection> &sections = page.m_flowingText.m_sections;
    size_t index = 0;
    // index counts the sections, so TablesBefore knows which section the tables precede.
    for (auto pos = sections.GetHeadPosition(); pos; ++index) {
        CRtfSection *section = sections.GetNext(pos);
        out.emplace_back();
        // Ruled tables stand before the section that follows them on the page.
        const bool tables =
            page.m_tables && page.m_tables->TablesBefore(page, index, section->m_bounds, out.back().m_blocks);
        // Columns are set for a whole section: tables keep a section of their own before them.
        if (tables && section->m_columns.GetCount() >= 2)
            out.emplace_back();
        // The section fills the last entry. That entry is the extra one when its tables got a
        // section of their own.
        section->AddTo(&page, out.back());
    }
}

void AddFlowingSections(CRtfDocument &document, CRtfPage &page, std::vector<TDocSection> &out)
{
    if (page.m_flowingText.m_sections.IsEmpty())
        return;
    // Only the flowing mode reflows, and it sets the content margins first.
    if (document.m_layoutMode != kLayoutFlowing) {
        AddLineSections(page, out);
        return;
    }
    SetContentMargins(page);
    AddReflowSections(page, out);
}

// The layouts that write each line item by itself.
void AddItemSection(CRtfDocument &document, CRtfPage &page, std::vector<TDocSection> &out)
{
    // The section is added before the checks, so a page without a collector or writer still has
    // one.
    out.emplace_back();
    const ItemWriter writer = ItemWriterOf(document.m_layoutMode);
    if (page.m_collector == nullptr || writer == nullptr)
        return;
    std::vector<TDocBlock> &blocks = out.back().m_blocks;
    for (auto pos = page.m_collector->GetHeadPosition(); pos;) {
        const CRtfXmlText *item = page.m_collector->GetNext(pos);
        // Frame mode can give several paragraphs per item. Other modes wrap the item's RTF
        // verbatim, and items that produce none are skipped.
        if (document.m_layoutMode == kLayoutFrames) {
            for (TDocParagraph &paragraph : FrameParagraphs(*item))
                blocks.push_back(std::move(paragraph));
            continue;
        }
        const std::string rtf = (item->*writer)();
        if (!rtf.empty())
            blocks.push_back(LineParagraphOf(*item, EDocRtfSpelling::Verbatim, rtf));
    }
}

void AddTurnedText(CRtfPage &page, TDocPage &out)
{
    if (page.m_collector == nullptr)
        return;
    const DebugRtfXmlTextList &rotated = page.m_collector->m_rotated;
    for (auto pos = rotated.GetHeadPosition(); pos;) {
        CRtfXmlText *item = rotated.GetNext(pos);
        // Each item is pointed at this page before its box or RTF is produced.
        item->m_page = &page;
        if (item->IsTurnedTextBox()) {
            TDocTextBox box;
            // Turned text boxes become floating blocks, so the writer queues them for the next
            // paragraph.
            if (item->GetTextBox(box))
                out.m_after.push_back(TDocFloating{{box}});
            continue;
        }
        const std::string rtf = item->GetParagraphRtf();
        if (!rtf.empty())
            out.m_after.push_back(LineParagraphOf(*item, EDocRtfSpelling::Verbatim, rtf));
    }
}

// Every section carries the page's paper and margins, as they stand once the body is made.
void SetUpSections(const CRtfPage &page, std::vector<TDocSection> &sections)
{
    if (sections.empty())
        sections.emplace_back();
    for (size_t i = 0; i < sections.size(); ++i) {
        TDocSection &section = sections[i];
        // Only the first section starts a new page; later ones continue on it.
        section.m_break = i == 0 ? EDocBreak::NewPage : EDocBreak::Continuous;
        section.m_pageWidth = page.PaperWidthTwips();
        section.m_pageHeight = page.PaperHeightTwips();
        section.m_marginLeft = ToTwips(page.m_margins.left);
        section.m_marginRight = ToTwips(page.m_margins.right);
        section.m_marginTop = ToTwips(page.m_margins.top);
        section.m_marginBottom = ToTwips(page.m_margins.bottom);
    }
}

} // namespace

TDocument DocumentModelHead(const CRtfDocument &document)
{
    // Fonts keep their table order with number, name and PDF name, and colours their RGB triples.
    TDocument head;
    for (auto pos = document.m_fontTables.m_fontTable.GetHeadPosition(); pos;) {
        const TRtfFontData<void> *entry = document.m_fontTables.m_fontTable.GetNext(pos);
        head.m_fonts.push_back(TDocFont{int32_t(entry->m_number), entry->m_name, entry->m_pdfName});
    }
    for (auto pos = document.m_colors.GetHeadPosition(); pos;) {
        const RtfColorData *color = document.m_colors.GetNext(pos);
        head.m_colors.push_back(TDocColor{color->m_rgb[0], color->m_rgb[1], color->m_rgb[2]});
    }
    head.m_info.m_author = document.m_info.m_author;
    head.m_info.m_subject = document.m_info.m_subject;
    head.m_info.m_keywords = document.m_info.m_keywords;
    head.m_linkPrefix = document.LinkPrefix();
    return head;
}

// Bit 0 of position marks the start of a range and bit 1 the last page in the file, so 3 sets
// both.
TDocPage PageModel(CRtfDocument &document, CRtfPage &page, bool firstInFile, uint8_t position)
{
    TDocPage out;
    out.m_number = page.m_number;
    out.m_firstInFile = firstInFile;
    out.m_startsRange = (position & 1) != 0;
    out.m_lastInFile = (position & 2) != 0;
    out.m_rtfSpelling = SpellingOf(document.m_layoutMode);
    // The page's own flag is set before any section or item is built from it.
    page.m_firstInFile = firstInFile;
    AddObjects(document, page, out);
    if (IsFlowingLayout(document.m_layoutMode))
        AddFlowingSections(document, page, out.m_sections);
    else
        AddItemSection(document, page, out.m_sections);
    AddTurnedText(page, out);
    SetUpSections(page, out.m_sections);
    return out;
}
