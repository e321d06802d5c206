/*
 * Writes a page of the flowing analysis as document sections. SetContentMargins derives the page
 * margins from the bounds of all line items, and AddReflowSections reads those margins.
 * AddReflowSections walks the sections top to bottom with a pen, a y position in page units that
 * starts at the top margin. The pen is carried past the ruled tables placed before each section,
 * then through the section's columns. Each column is turned into reflowing paragraphs by
 * CRtfReflowColumn.
 */
#include "engine/RtfReflow.h"

#include "engine/RtfPage.h"
#include "engine/RtfPageTables.h"
#include "engine/RtfReflowParagraphs.h"
#include "engine/RtfSection.h"
#include "engine/RtfGeometry.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <climits>

namespace
{

// Visits the line items of every column of every section, in list order.
template <class TVisit>
void ForEachLine(CRtfPage &page, TVisit visit)
{
    const TSafeList<CRtfSection> &sections = page.m_flowingText.m_sections;
    for (auto pos = sections.GetHeadPosition(); pos;) {
        const TSafeList<CRtfParagraphs> &columns = sections.GetNext(pos)->m_columns;
        for (auto col = columns.GetHeadPosition(); col;) {
            const DebugRtfXmlTextList &items = columns.GetNext(col)->m_items;
            for (auto item = items.GetHeadPosition(); item;)
                visit(items.GetNext(item));
        }
    }
}

// Lines that the paragraph rules leave to the item's own writer.
bool IsSpecial(CRtfXmlText *item, const CRtfPage &page)
{
    // Lines with a direction, lines on a rotated page and table-like lines get m_special set, so
    // the column writer hands them back to their item.
    return item->m_direction != 0 || page.m_rotation != 0 || item->IsTableLike();
}

std::vector<CRtfReflowLine> ColumnLines(CRtfParagraphs &column, CRtfPage &page)
{
    std::vector<CRtfReflowLine> lines;
    for (auto pos = column.m_items.GetHeadPosition(); pos;) {
        CRtfXmlText *item = column.m_items.GetNext(pos);
        item->m_page = &page;
        lines.emplace_back(item);
        if (IsSpecial(item, page))
            lines.back().m_special = item;
    }
    return lines;
}

// Every column starts at the same pen; the pen leaves at the lowest column bottom. For columns
// after the first, the index of their first block is recorded in m_columnStarts.
void AddSection(CRtfSection &section, CRtfPage &page, int32_t &pen, TDocSection &out)
{
    section.FitColumns();
    const int32_t pageRight = int32_t(RectWidth(page.m_box)) - page.m_margins.right;
    const bool several = section.m_columns.GetCount() > 1;
    int32_t bottom = pen;
    uint32_t number = 0;
    for (auto pos = section.m_columns.GetHeadPosition(); pos;) {
        CRtfParagraphs *column = section.m_columns.GetNext(pos);
        // Columns tile the text area: the first starts at the left margin, each ends where
        // the next starts, the last at the right margin.
        const int32_t left = number == 0 ? page.m_margins.left : column->m_bounds.left;
        // Example: text left margin 72, columns with left bounds 100 and 400, page right 700: the
        // first spans 72..400, the second 400..700. The max below keeps right from falling before
        // left.
        const int32_t right = pos ? pos->m_element->m_bounds.left : pageRight;
        CRtfReflowColumn writer(ColumnLines(*column, page), left, std::max(right, left));
        writer.Build();
        int32_t columnBottom = pen;
        if (number > 0)
            out.m_columnStarts.push_back(out.m_blocks.size());
        writer.AddParagraphs(pen, columnBottom, out.m_blocks);
        bottom = std::max(bottom, columnBottom);
        ++number;
        // Column widths are only recorded for sections of several columns, and are at least 1
        // unit.
        if (several)
            out.m_columns.push_back(TDocColumn{ToTwips(std::max(right - left, 1)), 0});
    }
    pen = bottom;
}

// The ruled tables that stand before a section; the pen moves below them. They go into the
// section, or into one of their own when the section has several columns (columns are set for
// a whole section).
void AddTablesBeforeSection(CRtfPage &page, size_t index, const CRtfSection &section, int32_t &pen,
                            std::vector<TDocSection> &sections)
{
    // Pages without a table pass have no tables to place.
    if (!page.m_tables)
        return;
    CRect band = section.m_bounds;
    band.top = pen;
    // The band starts at the pen, so the tables go below what is already written; on success
    // TablesBefore moves band.top below them.
    if (!page.m_tables->TablesBefore(page, index, band, sections.back().m_blocks))
        return;
    pen = band.top;
    // AddSection writes into sections.back(), so the columns then go into this new section and not
    // into the one holding the tables.
    if (section.m_columns.GetCount() >= 2)
        sections.emplace_back();
}

} // namespace

void SetContentMargins(CRtfPage &page)
{
    // Starting inverted means a page without lines keeps left > right and returns below without
    // changing the margins.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    ForEachLine(page, [&](const CRtfXmlText *item) {
        const CRect &r = item->m_layoutRect;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    });
    const int32_t width = int32_t(RectWidth(page.m_box));
    const int32_t height = int32_t(RectHeight(page.m_box));
    if (left > right || top > bottom)
        return;
    // Bounds are clamped to the page box: with width 600 and text reaching 650, right becomes 600
    // and the right margin 0.
    left = std::clamp(left, 0, width);
    right = std::clamp(right, left, width);
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, top, height);
    // Example: height 800 and last line bottom 700 give a bottom margin of 50.
    page.m_margins = CRect{left, top, width - right, (height - bottom) / 2};
}

void AddReflowSections(CRtfPage &page, std::vector<TDocSection> &sections)
{
    int32_t pen = page.m_margins.top;
    const TSafeList<CRtfSection> &list = page.m_flowingText.m_sections;
    size_t index = 0;
    // The index counts sections from 0, the numbering TablesBefore uses.
    for (auto pos = list.GetHeadPosition(); pos; ++index) {
        CRtfSection &section = *list.GetNext(pos);
        sections.emplace_back();
        AddTablesBeforeSection(page, index, section, pen, sections);
        AddSection(section, page, pen, sections.back());
    }
}
