#pragma once
// Writes the RTF file of a run: the header when it is made, then one page at a time, and the
// closing brace when it is destroyed.

#include "platform/CheckedFile.h"

#include <cstdint>
#include <string>

class CRtfDocument;
class CRtfPage;

class CRtfFile
{
public:
    // Opens the file and writes the document header.
    CRtfFile(CRtfDocument *document, const std::string &path);
    virtual ~CRtfFile();
    CRtfFile(const CRtfFile &) = delete;
    CRtfFile &operator=(const CRtfFile &) = delete;

    uint8_t IsOk() const { return m_ok; }
    // Writes the document's current page; position bits 1 = first page of the range,
    // 2 = last page.
    int32_t WritePage(CRtfDocument *document, uint8_t position);
    int32_t WriteString(const std::string &text);
    // Writes the closing brace and puts the file on the disk, with the colours the pages added
    // to the header's table; false when any write failed.
    bool Close();
    // Picture groups ("{\\pict") written so far.
    int32_t PicturesWritten() const { return m_picturesWritten; }
    // errno of the first failed write, 0 while none.
    int Error() const { return m_stream.Error() != 0 ? m_stream.Error() : m_rewriteError; }

private:
    int32_t WriteHeader();
    std::string Header() const;
    bool RewriteHeader();
    std::string PageSetup(const CRtfPage &page) const;
    std::string BodyText(CRtfPage &page, bool lastPage) const;
    std::string FlowingBody(CRtfPage &page, bool lastPage) const;
    static void PlaceSections(CRtfPage &page);
    std::string RotatedText(CRtfPage &page) const;

    uint8_t m_ok = 0;
    uint8_t m_pageWritten = 0;
    uint8_t m_open = 0;
    CCheckedFile m_stream;
    std::string m_path;
    // The header as first written: its length and the colours its table lists.
    size_t m_headerSize = 0;
    int32_t m_headerColors = 0;
    int m_rewriteError = 0;
    int32_t m_picturesWritten = 0;
    CRtfDocument *m_document = nullptr;
};

// The RTF family keyword of a face name ("\froman" for "Times New Roman"), or empty.
std::string FontFamilyKeyword(const std::string &face);
