/*
 * Holds the page being converted: it makes its text collector on first use, tells whether the
 * document uses the flowing layout, and gives the paper size in twips.
 */
#include "engine/RtfPage.h"

#include "engine/RtfDocument.h"
#include "engine/RtfPageTables.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfUnits.h"

CRtfPage::CRtfPage(CRtfDocument *document, int32_t number) : m_number(number), m_document(document)
{
}

CRtfPage::~CRtfPage() = default;

CRtfTextCollector *CRtfPage::Collector()
{
    // The collector is made once and owned by the page; later calls return the same one.
    if (!m_collector)
        m_collector = std::make_unique<CRtfTextCollector>(this);
    return m_collector.get();
}

bool CRtfPage::Reflows() const
{
    // False when the page has no document.
    return m_document != nullptr && m_document->m_layoutMode == kLayoutFlowing;
}

int32_t CRtfPage::PaperWidthTwips() const
{
    // A captured width of 0 or less falls back to the page box's width, converted by ToTwips.
    return m_paperWidth > 0 ? m_paperWidth : ToTwips(m_box.right - m_box.left);
}

int32_t CRtfPage::PaperHeightTwips() const
{
    return m_paperHeight > 0 ? m_paperHeight : ToTwips(m_box.bottom - m_box.top);
}
