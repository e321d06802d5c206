#pragma once
// The lines of one column made into paragraphs that reflow: consecutive lines of one
// paragraph become one RTF paragraph with its alignment, indents, space before and line
// spacing, taken from the page.

#include "engine/DocumentModel.h"
#include "engine/RtfReflowLine.h"

#include <cstdint>
#include <string>
#include <vector>

// Alignments of a paragraph.
enum class EReflowAlign
{
    Left,
    Justified,
    Centred,
    Right,
};

struct SReflowParagraph
{
    size_t m_first = 0;
    size_t m_count = 0;
    EReflowAlign m_align = EReflowAlign::Left;
    // Top-to-top distance of its lines in XML units (the line's height for one line).
    int32_t m_pitch = 0;
};

class CRtfReflowColumn
{
public:
    // colLeft and colRight: the column's edges on the RTF page, in XML units.
    CRtfReflowColumn(std::vector<CRtfReflowLine> lines, int32_t colLeft, int32_t colRight);

    // Groups the lines into paragraphs (lines overlapping one another become one line first).
    void Build();
    // Appends the paragraphs to `blocks`, starting at `top` (the place where the column
    // starts on the page as written); `bottom` is set to where they end.
    void AddParagraphs(int32_t top, int32_t &bottom, std::vector<TDocBlock> &blocks) const;

    const std::vector<SReflowParagraph> &Paragraphs() const { return m_paragraphs; }
    const std::vector<CRtfReflowLine> &Lines() const { return m_lines; }

private:
    void MergeOverlappingLines();
    bool Continues(const SReflowParagraph &paragraph, const CRtfReflowLine &next) const;
    bool FitsIndent(const SReflowParagraph &paragraph, const CRtfReflowLine &next, int32_t tolerance) const;
    void Finish(SReflowParagraph &paragraph) const;
    // The paragraph of the model; false when it has nothing to write.
    bool DocParagraph(const SReflowParagraph &paragraph, int32_t spaceBefore, TDocBlock &block) const;

    std::vector<CRtfReflowLine> m_lines;
    std::vector<SReflowParagraph> m_paragraphs;
    int32_t m_colLeft;
    int32_t m_colRight;
    int32_t m_blockLeft = 0;
    int32_t m_blockRight = 0;
};
