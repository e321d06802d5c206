/*
 * Models a found table as a grid: sorted column and row edges bound the spans, and cells sit in
 * one vector row by row. Pieces and pictures are placed by locating a point between the edges, and
 * CellAt walks on to the cell that starts its merge, so a merged area answers as one cell.
 * MergeUndrawnEdges sets the merge flags from the drawn borders. SplitRowsAtLines rebuilds edges
 * and cells, copying cell contents, so it runs before any Take.
 */
#include "engine/RtfTableModel.h"

#include "engine/RtfImage.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{

// The index of the span between the edges that holds `value`, or the count when outside.
size_t SpanIndex(const std::vector<int32_t> &edges, int32_t value)
{
    if (edges.size() < 2 || value < edges.front() || value > edges.back())
        return edges.size();
    const auto above = std::upper_bound(edges.begin(), edges.end(), value);
    const size_t index = size_t(above - edges.begin());
    // With edges {0, 10, 20}, value 10 finds 20 at index 2, giving span 1; value 20 finds the end,
    // index 3, and the clamp to size minus two keeps it in span 1.
    return index == 0 ? 0 : std::min(index - 1, edges.size() - 2);
}

// Pieces sharing this much of the smaller height stand on one line.
constexpr double kSameLine = 0.5;

int32_t Middle(int32_t a, int32_t b)
{
    return int32_t((int64_t(a) + b) / 2);
}

// The box lies within the bounds grown by the tolerance; false too for a box that is not made
// of numbers.
bool WithinGrown(double left, double top, double right, double bottom, const CRect &bounds)
{
    return left >= bounds.left - kRuleTolerance && left <= right && right <= bounds.right + kRuleTolerance &&
           top >= bounds.top - kRuleTolerance && top <= bottom && bottom <= bounds.bottom + kRuleTolerance;
}

// The start (or end) of a span moved in by the tolerance, but not past the span's middle.
int32_t Inner(double from, double to, bool start)
{
    const double middle = (from + to) / 2;
    // With the tolerance of 3, a span from 0 to 100 gives 3 and 97; a span from 10 to 14 gives its
    // middle, 12, for both.
    return int32_t(std::floor(start ? std::min(from + kRuleTolerance, middle) : std::max(to - kRuleTolerance, middle)));
}

} // namespace

std::vector<std::pair<int32_t, int32_t>> TextLines(std::vector<const CRtfXmlText *> pieces)
{
    std::sort(pieces.begin(), pieces.end(),
              [](const CRtfXmlText *a, const CRtfXmlText *b) { return a->m_rect.top < b->m_rect.top; });
    std::vector<std::pair<int32_t, int32_t>> lines;
    for (const CRtfXmlText *piece : pieces) {
        const CRect &r = piece->m_rect;
        if (!lines.empty()) {
            auto &line = lines.back();
            const int64_t shared = std::min<int64_t>(line.second, r.bottom) - std::max<int64_t>(line.first, r.top);
            const int64_t smaller =
                std::max<int64_t>(1, std::min(int64_t(line.second) - line.first, int64_t(r.bottom) - r.top));
            if (shared >= kSameLine * double(smaller) || int64_t(r.top) < int64_t(line.second) - kRuleTolerance) {
                line.second = std::max(line.second, r.bottom);
                continue;
            }
        }
        lines.emplace_back(r.top, r.bottom);
    }
    return lines;
}

CRtfTable::CRtfTable(std::vector<int32_t> columnEdges, std::vector<int32_t> rowEdges)
    : m_columnEdges(std::move(columnEdges)), m_rowEdges(std::move(rowEdges))
{
    m_cells.resize(Rows() * Columns());
}

CRtfTable::~CRtfTable() = default;

CRect CRtfTable::Bounds() const
{
    return CRect{m_columnEdges.front(), m_rowEdges.front(), m_columnEdges.back(), m_rowEdges.back()};
}

bool CRtfTable::CellAt(int32_t x, int32_t y, size_t &row, size_t &column) const
{
    column = SpanIndex(m_columnEdges, x);
    row = SpanIndex(m_rowEdges, y);
    if (column >= Columns() || row >= Rows())
        return false;
    OwnerOf(row, column);
    return true;
}

void CRtfTable::OwnerOf(size_t &row, size_t &column) const
{
    // Walking left reaches the column that starts the horizontal span; since MergeUndrawnEdges
    // flags a whole span alike for rows, walking up from there ends at the top-left cell.
    while (column > 0 && At(row, column).m_mergedLeft)
        --column;
    while (row > 0 && At(row, column).m_mergedUp)
        --row;
}

const TTableCell &CRtfTable::Owner(size_t row, size_t column) const
{
    OwnerOf(row, column);
    return At(row, column);
}

void CRtfTable::Take(CRtfXmlText *piece)
{
    m_pieces.emplace_back(piece);
    const CRect &r = piece->m_rect;
    const int32_t x = int32_t((int64_t(r.left) + r.right) / 2);
    const int32_t y = int32_t((int64_t(r.top) + r.bottom) / 2);
    size_t row = 0, column = 0;
    // A middle just outside the edges still belongs to the nearest cell: no text is dropped.
    const int32_t cx = std::min(std::max(x, m_columnEdges.front()), m_columnEdges.back());
    const int32_t cy = std::min(std::max(y, m_rowEdges.front()), m_rowEdges.back());
    // The clamped point lies inside the edges, so a middle at x = -5 with edges from 0 lands in
    // column 0.
    if (CellAt(cx, cy, row, column))
        At(row, column).m_pieces.push_back(piece);
}

// The box's corners, moved in by the tolerance (up to its middle), must fall in one cell.
bool CRtfTable::TakePicture(const CRtfImage &picture)
{
    const double left = picture.m_boxLeft, top = picture.m_boxTop, right = picture.m_boxRight,
                 bottom = picture.m_boxBottom;
    if (!WithinGrown(left, top, right, bottom, Bounds()))
        return false;
    size_t row = 0, column = 0, lastRow = 0, lastColumn = 0;
    // Both inner corners resolve to span start cells, so a picture across a merged span counts as
    // one cell; a box from 10 to 100 tests x = 13 and 97.
    if (!CellAt(Inner(left, right, true), Inner(top, bottom, true), row, column) ||
        !CellAt(Inner(left, right, false), Inner(top, bottom, false), lastRow, lastColumn) || row != lastRow ||
        column != lastColumn)
        return false;
    At(row, column).m_pictures.push_back(&picture);
    return true;
}

std::vector<std::string> CRtfTable::RowText(size_t row) const
{
    std::vector<std::string> texts;
    // A row past the last gives an empty list; continuation cells of a merge give empty strings,
    // since Take files pieces under the span's start cell.
    for (size_t column = 0; row < Rows() && column < Columns(); ++column) {
        std::string text;
        for (const CRtfXmlText *piece : At(row, column).m_pieces)
            text += (text.empty() ? "" : " ") + piece->m_sentence.GetText();
        texts.push_back(text);
    }
    return texts;
}

size_t CRtfTable::FilledCells() const
{
    size_t count = 0;
    for (const TTableCell &cell : m_cells)
        count += !cell.m_mergedLeft && !cell.m_mergedUp && !cell.m_pieces.empty();
    return count;
}

void CRtfTable::MergeUndrawnEdges()
{
    // Column 0 never merges left; another cell merges only when neither its own left side nor its
    // neighbour's right side is drawn.
    for (size_t r = 0; r < Rows(); ++r)
        for (size_t c = 1; c < Columns(); ++c)
            At(r, c).m_mergedLeft = At(r, c - 1).m_right.m_widthTwips == 0 && At(r, c).m_left.m_widthTwips == 0;
    for (size_t r = 1; r < Rows(); ++r)
        for (size_t c = 0; c < Columns();) {
            size_t end = c + 1;
            while (end < Columns() && At(r, end).m_mergedLeft)
                ++end;
            const bool merged = SameSpanAbove(r, c, end) && !RuleAbove(r, c, end);
            for (size_t i = c; i < end; ++i)
                At(r, i).m_mergedUp = merged;
            c = end;
        }
}

bool CRtfTable::SameSpanAbove(size_t row, size_t first, size_t end) const
{
    // The span above must start at first and stop at end: first is not a continuation, column end
    // starts a new span, and every column between continues it.
    if (At(row - 1, first).m_mergedLeft || (end < Columns() && At(row - 1, end).m_mergedLeft))
        return false;
    for (size_t c = first + 1; c < end; ++c)
        if (!At(row - 1, c).m_mergedLeft)
            return false;
    return true;
}

bool CRtfTable::RuleAbove(size_t row, size_t first, size_t end) const
{
    // A drawn bottom above or a drawn top below, anywhere along the span, keeps the rows apart.
    for (size_t c = first; c < end; ++c)
        if (At(row - 1, c).m_bottom.m_widthTwips != 0 || At(row, c).m_top.m_widthTwips != 0)
            return true;
    return false;
}

// A row is split only when each of its lines has text in two cells or more: a cell whose text
// merely wraps keeps its lines together.
std::vector<int32_t> CRtfTable::LineEdges(size_t row, const std::vector<const CRtfXmlText *> &pieces) const
{
    std::vector<const CRtfXmlText *> inRow;
    for (const CRtfXmlText *piece : pieces) {
        const int32_t y = Middle(piece->m_rect.top, piece->m_rect.bottom);
        // The band is half-open: a middle exactly on the lower edge belongs to the next row.
        if (y >= m_rowEdges[row] && y < m_rowEdges[row + 1])
            inRow.push_back(piece);
    }
    const auto lines = TextLines(inRow);
    std::vector<int32_t> edges;
    for (size_t i = 0; i < lines.size() && lines.size() > 1; ++i) {
        std::set<size_t> cells;
        for (const CRtfXmlText *piece : inRow) {
            size_t r = 0, c = 0;
            const int32_t y = Middle(piece->m_rect.top, piece->m_rect.bottom);
            if (y >= lines[i].first && y <= lines[i].second &&
                CellAt(Middle(piece->m_rect.left, piece->m_rect.right), y, r, c))
                cells.insert(c);
        }
        // One line with text in fewer than two columns cancels the whole split.
        if (cells.size() < 2)
            return {};
        if (i > 0)
            edges.push_back(Middle(lines[i - 1].second, lines[i].first));
    }
    return edges;
}

void CRtfTable::SplitRowsAtLines(const std::vector<const CRtfXmlText *> &pieces)
{
    std::vector<int32_t> rowEdges{m_rowEdges.front()};
    std::vector<TTableCell> cells;
    for (size_t r = 0; r < Rows(); ++r) {
        bool merged = false;
        for (size_t c = 0; c < Columns(); ++c)
            merged = merged || At(r, c).m_mergedUp || (r + 1 < Rows() && At(r + 1, c).m_mergedUp);
        const std::vector<int32_t> inner = merged ? std::vector<int32_t>() : LineEdges(r, pieces);
        for (size_t part = 0; part <= inner.size(); ++part) {
            rowEdges.push_back(part < inner.size() ? inner[part] : m_rowEdges[r + 1]);
            for (size_t c = 0; c < Columns(); ++c) {
                TTableCell cell = At(r, c);
                // Inner parts drop their top and all but the last drop their bottom: a row cut in
                // three keeps its top rule on the first part and its bottom rule on the third.
                if (part > 0)
                    cell.m_top = TCellEdge();
                if (part < inner.size())
                    cell.m_bottom = TCellEdge();
                cells.push_back(cell);
            }
        }
    }
    m_rowEdges = std::move(rowEdges);
    m_cells = std::move(cells);
}
