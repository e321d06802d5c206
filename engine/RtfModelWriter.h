#pragma once
// The RTF writer of the document model: the header when the file is begun, one page at a
// time, and the closing brace at the end, where the header is written again when the pages
// added colours to its table.

#include "engine/DocumentWriter.h"
#include "platform/CheckedFile.h"

#include <cstdint>
#include <string>

class CRtfModelWriter : public CDocumentWriter
{
public:
    explicit CRtfModelWriter(const std::string &path);
    ~CRtfModelWriter() override;
    CRtfModelWriter(const CRtfModelWriter &) = delete;
    CRtfModelWriter &operator=(const CRtfModelWriter &) = delete;

    bool Begin(const TDocument &document) override;
    // False when the write failed, and for a page without content after the first page.
    bool WritePage(const TDocument &document, const TDocPage &page) override;
    bool Finish(const TDocument &document) override;
    int Error() const override { return m_stream.Error() != 0 ? m_stream.Error() : m_rewriteError; }
    // Picture groups ("{\\pict") written so far.
    int PicturesWritten() const override { return m_picturesWritten; }
    // Whether a page was written (or the first page found empty).
    bool PageWritten() const { return m_pageWritten; }
    // Writes the text as it stands; false when the write failed.
    bool WriteString(const std::string &text);

private:
    std::string PageSetup(const TDocSection &section) const;
    bool RewriteHeader(const TDocument &document);

    std::string m_path;
    CCheckedFile m_stream;
    bool m_open = false;
    bool m_pageWritten = false;
    // The header as first written: its length and the colours its table lists.
    size_t m_headerSize = 0;
    size_t m_headerColors = 0;
    int m_rewriteError = 0;
    int m_picturesWritten = 0;
};

// The RTF family keyword of a face name ("\froman" for "Times New Roman"), or empty.
std::string FontFamilyKeyword(const std::string &face);
// The file's header: font and colour tables, document information, view.
std::string RtfHeader(const TDocument &document);
// One paragraph; `linkPrefix` as TDocument::m_linkPrefix.
std::string RtfParagraph(const TDocParagraph &paragraph, const std::string &linkPrefix);
// The runs of a paragraph of the flowing layout, links as hyperlink fields.
std::string RtfReflowRuns(const std::vector<TDocRun> &runs, const std::string &linkPrefix);
// The cells of a label-and-block row (EDocRtfTable::Layout), links left as markers.
std::string RtfLayoutCells(const TDocRow &row);
// Such a row around its cells' RTF.
std::string RtfLayoutRow(int32_t left, const std::string &cells);
// Blocks one after the other.
std::string RtfBlocks(const std::vector<TDocBlock> &blocks, const std::string &linkPrefix);
// A section of the line layout: its column definitions (`\cols` with the line layout's spacing
// word), then its columns' blocks.
std::string RtfLinesSection(const TDocSection &section, const std::string &linkPrefix);
std::string RtfLinesColumns(const TDocSection &section);
// The page body: its sections (separated by section breaks) and the blocks after them.
std::string RtfPageBody(const TDocument &document, const TDocPage &page);
