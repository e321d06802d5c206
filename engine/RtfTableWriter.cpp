// The table written as RTF rows: one row per row of the grid, each cell with the borders the
// page draws, its shading, its merges and its text, one paragraph per line of the cell.
#include "engine/RtfTableModel.h"

#include "engine/RtfDocument.h"
#include "engine/RtfFormat.h"
#include "engine/RtfPage.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// Word draws no border wider than 75 twips.
// Padding left and right of the text of each cell, in twips. Readers draw every border of
// the row this far left of "\\trleft" and "\\cellx", which are moved right by it.
constexpr int32_t kCellPadding = 40;
constexpr int32_t kWidestBorder = 75;
// Text this close to a cell's left edge (XML units) is left-aligned, whatever its right gap.
constexpr int64_t kLeftSlack = 8;
// Gaps on both sides that differ by at most this much centre the text.
constexpr int64_t kCentreSlack = 4;
// Pieces sharing this much of the smaller height stand on one line of the cell.
constexpr double kSameLine = 0.5;

int64_t ColorDistance(uint32_t a, uint32_t b)
{
    int64_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int64_t d = int64_t((a >> shift) & 0xFF) - int64_t((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// The document's colour nearest to `color`: the colour table is written before any page, so a
// border or shade takes the closest colour it has.
int32_t NearestColor(const CRtfPage &page, uint32_t color, int64_t &distance)
{
    int32_t best = 0;
    distance = ColorDistance(0, color);
    if (page.m_document == nullptr)
        return best;
    int32_t index = 0;
    for (auto pos = page.m_document->m_colors.GetHeadPosition(); pos; ++index) {
        const RtfColorData *entry = page.m_document->m_colors.GetNext(pos);
        const uint32_t rgb = entry->m_rgb[0] | uint32_t(entry->m_rgb[1]) << 8 | uint32_t(entry->m_rgb[2]) << 16;
        const int64_t d = ColorDistance(rgb, color);
        if (d < distance)
            distance = d, best = index;
    }
    return best;
}

std::string Border(const CRtfPage &page, const char *side, const TCellEdge &edge)
{
    if (edge.m_widthTwips <= 0)
        return std::string();
    int64_t distance = 0;
    const int32_t color = NearestColor(page, edge.m_color, distance);
    return Format("\\clbrdr%s\\brdrs\\brdrw%d\\brdrcf%d", side, std::min(edge.m_widthTwips, kWidestBorder), color);
}

// A shade the colour table holds (nearly) is used as it is; any other becomes a grey of the
// same lightness.
std::string Shading(const CRtfPage &page, int64_t shade)
{
    if (shade == kNoShade)
        return std::string();
    const uint32_t rgb = uint32_t(shade);
    int64_t distance = 0;
    const int32_t color = NearestColor(page, rgb, distance);
    if (distance <= 3 * 12 * 12)
        return Format("\\clcbpat%d", color);
    const double light = (0.299 * (rgb & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * ((rgb >> 16) & 0xFF)) / 255;
    return Format("\\clshdng%d", int32_t((1 - light) * 10000 + 0.5));
}

int64_t SharedHeight(const CRect &a, const CRect &b)
{
    return std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
}

// The cell's pieces as lines, top to bottom, each left to right.
std::vector<std::vector<CRtfXmlText *>> CellLines(std::vector<CRtfXmlText *> pieces)
{
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const CRtfXmlText *a, const CRtfXmlText *b) { return a->m_rect.top < b->m_rect.top; });
    std::vector<std::vector<CRtfXmlText *>> lines;
    CRect band;
    for (CRtfXmlText *piece : pieces) {
        const CRect &r = piece->m_rect;
        const int64_t smaller = std::max<int64_t>(1, std::min(int64_t(r.bottom) - r.top, int64_t(band.bottom) - band.top));
        if (lines.empty() || SharedHeight(band, r) < kSameLine * double(smaller)) {
            lines.emplace_back();
            band = r;
        } else {
            band.bottom = std::max(band.bottom, r.bottom);
        }
        lines.back().push_back(piece);
    }
    for (auto &line : lines)
        std::stable_sort(line.begin(), line.end(),
                         [](const CRtfXmlText *a, const CRtfXmlText *b) { return a->m_rect.left < b->m_rect.left; });
    return lines;
}

// The line's text through the line writer: the first piece heads the others for as long as
// the line is written, so runs, scripts, gaps and links come out as in running text.
std::string LineText(CRtfPage &page, const std::vector<CRtfXmlText *> &line)
{
    CRtfXmlText *head = line.front();
    for (CRtfXmlText *piece : line)
        piece->m_page = &page;
    head->m_layoutRect = head->m_rect;
    for (size_t i = 1; i < line.size(); ++i) {
        head->AddChild(line[i]);
        const CRect grown = head->m_layoutRect;
        UnionRect(head->m_layoutRect, grown, line[i]->m_rect);
    }
    const uint32_t flags = head->m_layoutFlags;
    std::string text = head->GetParagraphRtf();
    // A line read as a label-and-block row would nest a row in the cell: its runs go plain.
    if (head->m_layoutFlags & kFlagTable) {
        head->m_layoutFlags = flags;
        text.clear();
        for (const CRtfXmlText *piece : line)
            text += piece->ApplyHyperlinks(piece->m_sentence.GetRtf(0, false)) + " ";
    }
    // The table, not the head, owns the pieces.
    if (head->m_children) {
        head->m_children->RemoveAll();
        head->m_children.reset();
    }
    return text;
}

const char *Alignment(const TTableCell &cell, int32_t left, int32_t right)
{
    if (cell.m_pieces.empty())
        return "\\ql";
    CRect text = cell.m_pieces.front()->m_rect;
    for (const CRtfXmlText *piece : cell.m_pieces)
        text.left = std::min(text.left, piece->m_rect.left), text.right = std::max(text.right, piece->m_rect.right);
    const int64_t leftGap = int64_t(text.left) - left;
    const int64_t rightGap = int64_t(right) - text.right;
    if (leftGap <= kLeftSlack)
        return "\\ql";
    if (std::llabs(leftGap - rightGap) <= kCentreSlack)
        return "\\qc";
    return rightGap < leftGap ? "\\qr" : "\\ql";
}

} // namespace

std::string CRtfTable::GetRtf(CRtfPage &page, int32_t origin)
{
    std::string rtf;
    for (size_t row = 0; row < Rows(); ++row)
        rtf += RowRtf(page, row, origin);
    return rtf;
}

std::string CRtfTable::RowRtf(CRtfPage &page, size_t row, int32_t origin)
{
    const double height = double(m_rowEdges[row + 1]) - m_rowEdges[row];
    std::string rtf = Format("\\trowd\\trgaph0\\trleft%d\\trrh%d\\trpaddl%d\\trpaddr%d\\trpaddfl3\\trpaddfr3",
                             ToTwips(double(m_columnEdges.front()) - origin) + kCellPadding,
                             ToTwips(std::max(height, 1.0)), kCellPadding, kCellPadding);
    std::string cells;
    for (size_t column = 0; column < Columns(); ++column) {
        const TTableCell &cell = At(row, column);
        // A merged cell draws the borders of the cell it continues.
        const TTableCell &first = Owner(row, column);
        if (cell.m_mergedLeft)
            rtf += "\\clmrg";
        else if (column + 1 < Columns() && At(row, column + 1).m_mergedLeft)
            rtf += "\\clmgf";
        if (cell.m_mergedUp)
            rtf += "\\clvmrg";
        else if (row + 1 < Rows() && At(row + 1, column).m_mergedUp)
            rtf += "\\clvmgf";
        rtf += "\\clvertalt" + Border(page, "t", cell.m_top) + Border(page, "l", cell.m_left) +
               Border(page, "b", cell.m_bottom) + Border(page, "r", cell.m_right) + Shading(page, first.m_shade);
        rtf += Format("\\cellx%d", ToTwips(double(m_columnEdges[column + 1]) - origin) + kCellPadding);
        cells += CellText(page, cell, row, column);
    }
    return rtf + "\n" + cells + "\\row\n";
}

std::string CRtfTable::CellText(CRtfPage &page, const TTableCell &cell, size_t row, size_t column)
{
    size_t last = column;
    while (last + 1 < Columns() && At(row, last + 1).m_mergedLeft)
        ++last;
    std::string text = "\\pard\\intbl\\plain";
    text += Alignment(cell, m_columnEdges[column], m_columnEdges[last + 1]);
    const auto lines = CellLines(cell.m_pieces);
    for (size_t i = 0; i < lines.size(); ++i) {
        text += " " + LineText(page, lines[i]);
        if (i + 1 < lines.size())
            text += "\\par";
    }
    return text + "\\cell\n";
}
