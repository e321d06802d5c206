#pragma once
// A table found on the page: its column and row edges, its cells with their drawn borders,
// shading and merges, and the text pieces that each cell holds. The table owns the pieces it
// took out of the page's text.

#include "engine/DocumentModel.h"
#include "engine/RtfTableRules.h"
#include "platform/Rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CRtfImage;
class CRtfPage;
class CRtfXmlText;

struct TCellEdge
{
    int32_t m_widthTwips = 0; // 0: not drawn
    uint32_t m_color = 0;
};

// Colours are red | green << 8 | blue << 16.
constexpr int64_t kNoShade = -1;

struct TTableCell
{
    TCellEdge m_top, m_left, m_bottom, m_right;
    int64_t m_shade = kNoShade;
    // The cell continues the one on its left (a span across columns) or the one above it.
    bool m_mergedLeft = false;
    bool m_mergedUp = false;
    // Not owned: the table's m_pieces own them.
    std::vector<CRtfXmlText *> m_pieces;
    // Pictures that lie within the cell, written in its text; the page's graphics own them.
    std::vector<const CRtfImage *> m_pictures;
};

// The lines that the pieces stand on, top to bottom: the top and bottom of each.
std::vector<std::pair<int32_t, int32_t>> TextLines(std::vector<const CRtfXmlText *> pieces);

class CRtfTable
{
public:
    // Edges left to right and top to bottom; at least two of each.
    CRtfTable(std::vector<int32_t> columnEdges, std::vector<int32_t> rowEdges);
    ~CRtfTable();
    CRtfTable(const CRtfTable &) = delete;
    CRtfTable &operator=(const CRtfTable &) = delete;

    size_t Rows() const { return m_rowEdges.size() - 1; }
    size_t Columns() const { return m_columnEdges.size() - 1; }
    TTableCell &At(size_t row, size_t column) { return m_cells[row * Columns() + column]; }
    const TTableCell &At(size_t row, size_t column) const { return m_cells[row * Columns() + column]; }
    CRect Bounds() const;
    // The cell a point falls in, as row and column of the cell that starts its span; false
    // outside the table.
    bool CellAt(int32_t x, int32_t y, size_t &row, size_t &column) const;
    // Cells with no drawn edge between them are merged: across columns where no rule
    // separates them, down rows where no rule does and both rows span the same columns.
    void MergeUndrawnEdges();
    // Splits each row that holds several lines of text, every line with text in two cells or
    // more, into one row per line: a grid ruled only around its header and body. Rows in a
    // merge across rows stay whole. Done before any piece is taken.
    void SplitRowsAtLines(const std::vector<const CRtfXmlText *> &pieces);
    // Gives the piece to the cell that holds its middle; the table owns it from then on.
    void Take(CRtfXmlText *piece);
    // Gives the decoded picture to the cell (spans included) whose box holds it within the
    // rules' tolerance; false, and nothing taken, when no single cell does.
    bool TakePicture(const CRtfImage &picture);
    size_t PieceCount() const { return m_pieces.size(); }
    // Cells that start a span (merged cells counted once) and hold text.
    size_t FilledCells() const;
    // The table of the document model; `origin` is the x (XML units) that the writer puts at
    // the left margin. Colours of borders and shading join the document's table.
    TDocTable GetTable(CRtfPage &page, int32_t origin);
    // The text of each cell of the row, its pieces' words joined by blanks.
    std::vector<std::string> RowText(size_t row) const;

    std::vector<int32_t> m_columnEdges;
    std::vector<int32_t> m_rowEdges;
    std::vector<TTableCell> m_cells;
    // The drawing records whose rules and fills the table drew, and how many of each record's.
    std::vector<size_t> m_records;
    // The first row is a heading row, which readers repeat where the table breaks across pages.
    bool m_headingRow = false;

private:
    // The cell that starts the span the cell belongs to.
    const TTableCell &Owner(size_t row, size_t column) const;
    void OwnerOf(size_t &row, size_t &column) const;
    bool SameSpanAbove(size_t row, size_t first, size_t end) const;
    bool RuleAbove(size_t row, size_t first, size_t end) const;
    std::vector<int32_t> LineEdges(size_t row, const std::vector<const CRtfXmlText *> &pieces) const;
    TDocRow Row(CRtfPage &page, size_t row, int32_t origin);
    std::vector<TDocParagraph> CellParagraphs(CRtfPage &page, const TTableCell &cell, size_t row, size_t column);

    std::vector<std::unique_ptr<CRtfXmlText>> m_pieces;
};
