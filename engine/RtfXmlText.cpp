/*
 * Implements the text item's lookups of its document and font face through the page and stored
 * tables, and its child list, made on the first join.
 */
#include "engine/RtfXmlText.h"

#include "engine/RtfDocument.h"
#include "engine/RtfPage.h"

CRtfXmlText::~CRtfXmlText() = default;

CRtfDocument *CRtfXmlText::Document() const
{
    return m_page ? m_page->m_document : nullptr;
}

std::string CRtfXmlText::FaceName() const
{
    const TRtfFontData<void> *entry = m_fontTables ? m_fontTables->FindFontEntry(static_cast<int32_t>(m_fontIndex)) : nullptr;
    return entry ? entry->m_name : std::string();
}

TNode<CRtfXmlText> *CRtfXmlText::AddChild(CRtfXmlText *child)
{
    if (!m_children)
        m_children = std::make_unique<COwnedRtfXmlTextList>();
    return m_children->AddTail(child);
}
