#include "engine/RtfXmlText.h"

#include "engine/RtfDocument.h"
#include "engine/RtfPage.h"

CRtfXmlText::~CRtfXmlText()
{
    if (!m_children)
        return;
    for (auto pos = m_children->GetHeadPosition(); pos;)
        delete m_children->GetNext(pos);
    delete m_children;
}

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
        m_children = new DebugRtfXmlTextList;
    return m_children->AddTail(child);
}
