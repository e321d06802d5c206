// The tables of the Word writer: w:tbl on a grid of every cell edge of the table, merges
// across as grid spans and merges down as vertical merges.

#include "engine/DocxWriter.h"

#include <algorithm>

namespace {

// Cell edges from the table's left: each row's start and every right edge.
std::vector<int32_t> GridEdges(const TDocTable &table, int32_t left)
{
    // Every edge is measured from the leftmost row start and the list is sorted and deduplicated.
    // Take a row at 0 with edges 1000 and 2000, and a row at 500 with edge 1500. The edges 0,
    // 1000, 2000, 500 and 2000 become 0, 500, 1000, 2000.
    std::vector<int32_t> edges;
    for (const TDocRow &row : table.m_rows) {
        edges.push_back(row.m_left - left);
        for (const TDocCell &cell : row.m_cells)
            edges.push_back(row.m_left - left + cell.m_edge);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// An x that lies on an edge gives that edge's index; an x between edges gives the index of the
// next edge up.
int GridIndex(const std::vector<int32_t> &edges, int32_t x)
{
    return static_cast<int>(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin());
}

void Border(CXmlStream &xml, const TDocument &document, const char *side, const TDocBorder &border)
{
    // A width of zero or less writes the side as nil.
    if (border.m_width <= 0) {
        xml.Open(side).Attr("w:val", "nil").Close();
        return;
    }
    // Eighths of a point, as Word keeps them (2 to 96).
    const int eighths = std::min(96, std::max(2, border.m_width * 2 / 5));
    xml.Open(side).Attr("w:val", "single").Attr("w:sz", eighths).Attr("w:space", 0)
        .Attr("w:color", DocxColor(document, border.m_color)).Close();
}

const char *VerticalAlign(EDocVAlign align)
{
    return align == EDocVAlign::Centre ? "center" : align == EDocVAlign::Bottom ? "bottom" : "top";
}

} // namespace

void CDocxWriter::WriteTable(const TDocument &document, const TDocTable &table)
{
    if (table.m_rows.empty())
        return;
    // The table is indented by its leftmost row start, and every row's cells are placed relative
    // to it.
    int32_t left = table.m_rows.front().m_left;
    for (const TDocRow &row : table.m_rows)
        left = std::min(left, row.m_left);
    const std::vector<int32_t> edges = GridEdges(table, left);
    const TDocRow &first = table.m_rows.front();
    m_body.Open("w:tbl").Open("w:tblPr");
    m_body.Open("w:tblW").Attr("w:w", edges.back() - edges.front()).Attr("w:type", "dxa").Close();
    m_body.Open("w:tblInd").Attr("w:w", left).Attr("w:type", "dxa").Close();
    m_body.Leaf("w:tblLayout", "w:type", "fixed");
    m_body.Open("w:tblCellMar");
    // Cell margins come from the first row only, each side at least the row's gap.
    m_body.Open("w:left").Attr("w:w", std::max(first.m_padLeft, first.m_gap)).Attr("w:type", "dxa").Close();
    m_body.Open("w:right").Attr("w:w", std::max(first.m_padRight, first.m_gap)).Attr("w:type", "dxa").Close();
    m_body.Close().Close();
    m_body.Open("w:tblGrid");
    // Each grid column is the distance between neighbouring edges; the example edges give 500, 500
    // and 1000.
    for (size_t i = 1; i < edges.size(); ++i)
        m_body.Leaf("w:gridCol", "w:w", edges[i] - edges[i - 1]);
    m_body.Close();
    for (const TDocRow &row : table.m_rows) {
        m_body.Open("w:tr").Open("w:trPr");
        // A row starting at 500 in the example skips one grid column.
        const int before = GridIndex(edges, row.m_left - left);
        if (before > 0)
            m_body.Leaf("w:gridBefore", "w:val", before);
        if (row.m_keep)
            m_body.Leaf("w:cantSplit");
        // A negative height is an exact height and a positive one a minimum; a height of zero
        // leaves the row's height to Word.
        if (row.m_height != 0)
            m_body.Open("w:trHeight").Attr("w:val", row.m_height < 0 ? -row.m_height : row.m_height)
                .Attr("w:hRule", row.m_height < 0 ? "exact" : "atLeast").Close();
        if (row.m_header)
            m_body.Leaf("w:tblHeader");
        m_body.Close();
        int32_t start = row.m_left - left;
        // A cell marked First absorbs the Continue cells after it into one w:tc. Its span is the
        // number of grid columns between its start and the right edge of its last absorbed cell,
        // and is never less than 1.
        for (size_t c = 0; c < row.m_cells.size();) {
            const TDocCell &cell = row.m_cells[c];
            size_t end = c + 1;
            if (cell.m_mergeAcross == EDocMerge::First)
                while (end < row.m_cells.size() && row.m_cells[end].m_mergeAcross == EDocMerge::Continue)
                    ++end;
            const int32_t right = row.m_left - left + row.m_cells[end - 1].m_edge;
            const int span = std::max(1, GridIndex(edges, right) - GridIndex(edges, start));
            const char *vertical = cell.m_mergeDown == EDocMerge::First      ? "restart"
                                   : cell.m_mergeDown == EDocMerge::Continue ? "continue"
                                                                             : nullptr;
            WriteCell(document, cell, span, right - start, vertical);
            start = right;
            c = end;
        }
        // A row with no cells still gets one empty cell.
        if (row.m_cells.empty())
            m_body.Open("w:tc").Open("w:p").Close().Close();
        m_body.Close();
    }
    m_body.Close();
}

void CDocxWriter::WriteCell(const TDocument &document, const TDocCell &cell, int span, int32_t width,
                            const char *verticalMerge)
{
    m_body.Open("w:tc").Open("w:tcPr");
    // A negative width is written as 0.
    m_body.Open("w:tcW").Attr("w:w", std::max(0, width)).Attr("w:type", "dxa").Close();
    if (span > 1)
        m_body.Leaf("w:gridSpan", "w:val", span);
    if (verticalMerge)
        m_body.Leaf("w:vMerge", "w:val", verticalMerge);
    m_body.Open("w:tcBorders");
    Border(m_body, document, "w:top", cell.m_borderTop);
    Border(m_body, document, "w:left", cell.m_borderLeft);
    Border(m_body, document, "w:bottom", cell.m_borderBottom);
    Border(m_body, document, "w:right", cell.m_borderRight);
    m_body.Close();
    // A negative shading means no shading.
    if (cell.m_shading >= 0)
        m_body.Open("w:shd").Attr("w:val", "clear").Attr("w:color", "auto")
            .Attr("w:fill", DocxColor(document, cell.m_shading)).Close();
    if (cell.m_noWrap)
        m_body.Leaf("w:noWrap");
    m_body.Leaf("w:vAlign", "w:val", VerticalAlign(cell.m_valign));
    m_body.Close();
    for (const TDocParagraph &paragraph : cell.m_paragraphs)
        WriteParagraph(document, paragraph, nullptr, false);
    // A cell with no paragraphs still gets an empty one, since a Word table cell must end with a
    // paragraph.
    if (cell.m_paragraphs.empty())
        m_body.Open("w:p").Close();
    m_body.Close();
}
