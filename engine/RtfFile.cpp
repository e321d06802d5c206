/*
 * Ties a document to one output file: the constructor starts either the RTF writer or, for Word
 * output, a Word writer with the document's head model. WritePage turns the document's current
 * page into a page model for that same writer. Close, which the destructor also runs, finishes the
 * writer once.
 */
#include "engine/RtfFile.h"

#include "engine/PageModel.h"
#include "engine/RtfDocument.h"
#include "engine/RtfPage.h"

CRtfFile::CRtfFile(CRtfDocument *document, const std::string &path, EDocumentFormat format) : m_writer(path)
{
    // Without a document the file stays closed, so IsOk reports 0 and Close writes nothing.
    if (document == nullptr)
        return;
    if (format == EDocumentFormat::Docx)
        m_docx = std::make_unique<CDocxWriter>(path);
    m_document = document;
    m_ok = Writer().Begin(DocumentModelHead(*document)) ? 1 : 0;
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
    // Cleared before finishing, so the destructor's Close after an explicit Close does nothing.
    m_open = false;
    return Writer().Finish(DocumentModelHead(*m_document));
}

const CDocumentWriter &CRtfFile::Writer() const
{
    if (m_docx)
        return *m_docx;
    return m_writer;
}

CDocumentWriter &CRtfFile::Writer()
{
    if (m_docx)
        return *m_docx;
    return m_writer;
}

int32_t CRtfFile::WritePage(CRtfDocument *document, uint8_t position)
{
    CRtfPage *page = document != nullptr ? document->m_page.get() : nullptr;
    if (page == nullptr)
        return 0;
    // Whether a page already went out sets the model's first-page flag; for Word output the file
    // tracks this itself.
    const bool written = m_docx ? m_docxPageWritten : m_writer.PageWritten();
    const TDocPage model = PageModel(*document, *page, !written, position);
    m_docxPageWritten = true;
    return Writer().WritePage(DocumentModelHead(*document), model) ? 1 : 0;
}
