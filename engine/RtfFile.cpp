#include "engine/RtfFile.h"

#include "engine/PageModel.h"
#include "engine/RtfDocument.h"
#include "engine/RtfPage.h"

CRtfFile::CRtfFile(CRtfDocument *document, const std::string &path) : m_writer(path)
{
    if (document == nullptr)
        return;
    m_document = document;
    m_ok = m_writer.Begin(DocumentModelHead(*document)) ? 1 : 0;
    m_open = true;
}

CRtfFile::~CRtfFile()
{
    Close();
}

bool CRtfFile::Close()
{
    if (!m_open)
        return false;
    m_open = false;
    return m_writer.Finish(DocumentModelHead(*m_document));
}

int32_t CRtfFile::WritePage(CRtfDocument *document, uint8_t position)
{
    CRtfPage *page = document != nullptr ? document->m_page.get() : nullptr;
    if (page == nullptr)
        return 0;
    const TDocPage model = PageModel(*document, *page, !m_writer.PageWritten(), position);
    return m_writer.WritePage(DocumentModelHead(*document), model) ? 1 : 0;
}
