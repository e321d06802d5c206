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

std::string SectionRtf(CRtfSection &section, CRtfPage &page, int32_t &pen)
{
    section.FitColumns();
    const int32_t pageRight = int32_t(RectWidth(page.m_box)) - page.m_margins.right;
    const bool several = section.m_columns.GetCount() > 1;
    std::string definitions = several ? "\\cols" + std::to_string(section.m_columns.GetCount()) : std::string();
    std::string body;
    int32_t bottom = pen;
    uint32_t number = 0;
    for (auto pos = section.m_columns.GetHeadPosition(); pos;) {
        CRtfParagraphs *column = section.m_columns.GetNext(pos);
        // Columns tile the text area: the first starts at the left margin, each ends where
        // the next starts, the last at the right margin.
        const int32_t left = number == 0 ? page.m_margins.left : column->m_bounds.left;
        const int32_t right = pos ? pos->m_element->m_bounds.left : pageRight;
        CRtfReflowColumn writer(ColumnLines(*column, page), left, std::max(right, left));
        writer.Build();
        int32_t columnBottom = pen;
        body += writer.Rtf(pen, columnBottom);
        bottom = std::max(bottom, columnBottom);
        ++number;
        if (several)
            definitions += "\\colno" + std::to_string(number) + "\\colw" +
                           std::to_string(ToTwips(std::max(right - left, 1))) + "\\colsr0";
        if (pos)
            body += "\\column";
    }
    pen = bottom;
    return definitions + body;
}

// The ruled tables that stand before a section; the pen moves below them.
std::string TablesBeforeSection(CRtfPage &page, size_t index, const CRtfSection &section, int32_t &pen,
                                const std::string &sectionBreak)
{
    if (!page.m_tables)
        return std::string();
    CRect band = section.m_bounds;
    band.top = pen;
    const std::string tables = page.m_tables->TablesBefore(page, index, band);
    if (tables.empty())
        return tables;
    pen = band.top;
    // Columns are set for a whole section: tables keep a section of their own before them.
    return section.m_columns.GetCount() < 2 ? tables : tables + sectionBreak;
}

} // namespace

void SetContentMargins(CRtfPage &page)
{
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
    left = std::clamp(left, 0, width);
    right = std::clamp(right, left, width);
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, top, height);
    page.m_margins = CRect{left, top, width - right, (height - bottom) / 2};
}

std::string ReflowSectionsRtf(CRtfPage &page, const std::string &sectionBreak)
{
    std::string rtf;
    int32_t pen = page.m_margins.top;
    const TSafeList<CRtfSection> &sections = page.m_flowingText.m_sections;
    size_t index = 0;
    for (auto pos = sections.GetHeadPosition(); pos; ++index) {
        CRtfSection &section = *sections.GetNext(pos);
        rtf += TablesBeforeSection(page, index, section, pen, sectionBreak);
        rtf += SectionRtf(section, page, pen);
        if (pos)
            rtf += sectionBreak;
    }
    return rtf;
}
