#pragma once
// The file of a run: the document model of each page, as the page analysis made it, written
// by the RTF writer (the header when the file is made, the closing brace when it is closed or
// destroyed) or by the Word writer (the whole package when it is closed).

#include "engine/DocxWriter.h"
#include "engine/RtfEngine.h"
#include "engine/RtfModelWriter.h"

#include <memory>

#include <cstdint>
#include <string>

class CRtfDocument;

class CRtfFile
{
public:
    // Opens the file and writes the document header.
    CRtfFile(CRtfDocument *document, const std::string &path, EDocumentFormat format = EDocumentFormat::Rtf);
    virtual ~CRtfFile();
    CRtfFile(const CRtfFile &) = delete;
    CRtfFile &operator=(const CRtfFile &) = delete;

    uint8_t IsOk() const { return m_ok; }
    // Writes the document's current page; position bits 1 = first page of the range,
    // 2 = last page.
    int32_t WritePage(CRtfDocument *document, uint8_t position);
    int32_t WriteString(const std::string &text) { return m_writer.WriteString(text) ? 1 : 0; }
    // Writes the closing brace and puts the file on the disk, with the colours the pages added
    // to the header's table; false when any write failed.
    bool Close();
    // Pictures the file holds so far, in either format.
    int32_t PicturesWritten() const { return Writer().PicturesWritten(); }
    // errno of the first failed write, 0 while none.
    int Error() const { return Writer().Error(); }

private:
    const CDocumentWriter &Writer() const;
    CDocumentWriter &Writer();

    uint8_t m_ok = 0;
    bool m_open = false;
    CRtfModelWriter m_writer;
    // Set when the file is a Word document; the RTF writer then writes nothing.
    std::unique_ptr<CDocxWriter> m_docx;
    bool m_docxPageWritten = false;
    CRtfDocument *m_document = nullptr;
};
