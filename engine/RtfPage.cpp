#include "engine/RtfPage.h"

#include "engine/RtfPageTables.h"
#include "engine/RtfTextCollector.h"

CRtfPage::CRtfPage(CRtfDocument *document, int32_t number) : m_number(number), m_document(document)
{
}

CRtfPage::~CRtfPage() = default;

CRtfTextCollector *CRtfPage::Collector()
{
    if (!m_collector)
        m_collector = std::make_unique<CRtfTextCollector>(this);
    return m_collector.get();
}
