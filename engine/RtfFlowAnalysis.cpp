// The page-level steps of the flowing analysis: the item list ordered top to bottom that the
// rows are cut from, and the fallback section of a page without rows.
#include "engine/RtfFlowingText.h"

#include "engine/RtfPage.h"
#include "engine/RtfPageTables.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfXmlText.h"

#include <cstdint>

namespace
{

// The lowest item not yet taken. The candidate's rectangle as read is held against the layout
// top of the item chosen so far; a line grown upwards by joining thus keeps its place in the
// reading order. Among equal tops the earlier-read item wins, except at top 0, where a best of
// 0 counts as "nothing chosen yet" and the later-read item wins. Tops compare unsigned, so an
// item above the page counts as the lowest.
CRtfXmlText *LowestUntaken(const DebugRtfXmlTextList &items)
{
    CRtfXmlText *chosen = nullptr;
    uint32_t best = 0;
    for (auto pos = items.GetHeadPosition(); pos;) {
        CRtfXmlText *item = items.GetNext(pos);
        if (item->m_layoutFlags & kFlagFlowTaken)
            continue;
        if (best == 0 || best < uint32_t(item->m_rect.top)) {
            chosen = item;
            best = uint32_t(item->m_layoutRect.top);
        }
    }
    return chosen;
}

} // namespace

// Each pass puts the lowest remaining item in front, so the list fills from the bottom of the
// page up; a pass that finds nothing left ends early.
DebugRtfXmlTextList *BuildFlowItems(CRtfPage *page)
{
    const CRtfTextCollector *items = page->m_collector.get();
    if (!items || items->IsEmpty())
        return nullptr;
    auto *ordered = new DebugRtfXmlTextList;
    for (int32_t pass = items->GetCount(); pass > 0; --pass) {
        CRtfXmlText *item = LowestUntaken(*items);
        if (!item)
            break;
        ordered->AddHead(item);
        item->m_layoutFlags |= kFlagFlowTaken;
    }
    return ordered;
}

int32_t AnalyseFlowingText(CRtfPage *page)
{
    if (DebugRtfXmlTextList *items = BuildFlowItems(page)) {
        page->m_flowItems.reset(items);
        if (!page->m_tables || !page->m_tables->BuildSections(*page, *items))
            page->BuildSections(items);
    }
    // The writer needs a section on every page, even one without text.
    if (!page->m_flowingText.m_sections.IsEmpty())
        return 0;
    page->m_flowingText.m_sections.AddTail(new CRtfSection(1));
    return 1;
}
