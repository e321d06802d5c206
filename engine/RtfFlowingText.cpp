#include "engine/RtfFlowingText.h"

#include "engine/RtfPage.h"
#include "engine/RtfXmlText.h"

namespace
{

// A row wider than the section and wholly below it is a new band of the page, also when it
// starts left or right of the section: merged, its items would become columns reaching up
// beside the section, and a centred title over two columns of text would be read after the
// first line of the left column.
bool StartsBandBelow(const DebugRtfXmlTextList &row, const CRtfSection &section)
{
    if (row.GetCount() <= section.m_columns.GetCount())
        return false;
    const CRect &s = section.m_bounds;
    for (auto pos = row.GetHeadPosition(); pos;) {
        const CRect &r = row.GetNext(pos)->m_layoutRect;
        if (r.top < s.bottom || r.left > s.right)
            return false;
    }
    return true;
}

// Columns fill from the left: a row below the whole section that keeps clear of its first
// column does not go on in a later column but follows the section (a closing line set flush
// right under two columns and what comes below it). Only the reflowing layout asks.
bool FollowsColumns(const DebugRtfXmlTextList &row, const CRtfSection &section)
{
    const CRtfParagraphs *first = section.m_columns.GetHead();
    if (section.m_columns.GetCount() < 2 || !first || first->m_items.IsEmpty())
        return false;
    for (auto pos = row.GetHeadPosition(); pos;) {
        const CRtfXmlText *item = row.GetNext(pos);
        if (item->m_layoutRect.top < section.m_bounds.bottom ||
            item->m_layoutRect.left < first->m_bounds.right)
            return false;
    }
    return true;
}

} // namespace

template <class T>
TRtfFlowingText<T>::~TRtfFlowingText() = default;

template <class T>
int TRtfFlowingText<T>::AddRow(DebugRtfXmlTextList *row, DebugRtfXmlTextList *pageItems, CRtfPage *page)
{
    if (!row || row->IsEmpty())
        return 0;
    CRtfSection *last = m_sections.GetTail();
    const bool follows = last && page && page->Reflows() && FollowsColumns(*row, *last);
    if (last && !follows && !StartsBandBelow(*row, *last) && last->MergeRow(row, pageItems, page) != kRowNotMerged)
        return 0;
    m_sections.AddTail(new CRtfSection(*row));
    return 1;
}

template class TRtfFlowingText<void>;
