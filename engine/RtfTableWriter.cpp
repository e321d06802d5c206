// The table written as RTF rows: one row per row of the grid, each cell with the borders the
// page draws, its shading, its merges and its text, one paragraph per line of the cell.
#include "engine/RtfTableModel.h"

#include "engine/RtfDocument.h"
#include "engine/RtfFormat.h"
#include "engine/RtfImage.h"
#include "engine/RtfObjects.h"
#include "engine/RtfPage.h"
#include "engine/RtfReflowLine.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// Padding left and right of the text of each cell, in twips. Readers draw every border of
// the row this far left of "\\trleft" and "\\cellx", which are moved right by it.
constexpr int32_t kCellPadding = 40;
// Word draws no border wider than 75 twips.
constexpr int32_t kWidestBorder = 75;
// Text this close to a cell's left edge (XML units) is left-aligned, whatever its right gap.
constexpr int64_t kLeftSlack = 8;
// Gaps on both sides that differ by at most this much centre the text.
constexpr int64_t kCentreSlack = 4;
// Pieces sharing this much of the smaller height stand on one line of the cell.
constexpr double kSameLine = 0.5;

// The document's entry of the colour: the table grows when it lacks it, and the file writes
// the grown table when it is closed.
int32_t ColorIndex(const CRtfPage &page, uint32_t color)
{
    if (page.m_document == nullptr)
        return 0;
    return AddColor(page.m_document->m_colors, uint8_t(color & 0xFF), uint8_t((color >> 8) & 0xFF),
                    uint8_t((color >> 16) & 0xFF))
        ->m_index;
}

TDocBorder Border(const CRtfPage &page, const TCellEdge &edge)
{
    if (edge.m_widthTwips <= 0)
        return TDocBorder();
    return TDocBorder{std::min(edge.m_widthTwips, kWidestBorder), ColorIndex(page, edge.m_color)};
}

int32_t Shading(const CRtfPage &page, int64_t shade)
{
    return shade == kNoShade ? -1 : ColorIndex(page, uint32_t(shade));
}

int64_t SharedHeight(const CRect &a, const CRect &b)
{
    return std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
}

// A line of a cell: its text pieces left to right, the pictures that stand on it, and the band
// they cover.
struct TCellLine
{
    std::vector<CRtfXmlText *> m_pieces;
    std::vector<const CRtfImage *> m_pictures;
    CRect m_band;
};

// The box of a picture that a cell took: within the table, so within range.
CRect BoxOf(const CRtfImage &picture)
{
    return CRect{int32_t(picture.m_boxLeft), int32_t(picture.m_boxTop), int32_t(picture.m_boxRight),
                 int32_t(picture.m_boxBottom)};
}

// Boxes sharing this much of the smaller height stand on one line.
bool OnOneLine(const CRect &a, const CRect &b)
{
    const int64_t smaller = std::max<int64_t>(1, std::min(int64_t(a.bottom) - a.top, int64_t(b.bottom) - b.top));
    return SharedHeight(a, b) >= kSameLine * double(smaller);
}

// The cell's pieces as lines, top to bottom, each left to right.
std::vector<TCellLine> CellLines(std::vector<CRtfXmlText *> pieces)
{
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const CRtfXmlText *a, const CRtfXmlText *b) { return a->m_rect.top < b->m_rect.top; });
    std::vector<TCellLine> lines;
    for (CRtfXmlText *piece : pieces) {
        const CRect &r = piece->m_rect;
        if (lines.empty() || !OnOneLine(lines.back().m_band, r)) {
            lines.emplace_back();
            lines.back().m_band = r;
        } else {
            lines.back().m_band.bottom = std::max(lines.back().m_band.bottom, r.bottom);
        }
        lines.back().m_pieces.push_back(piece);
    }
    for (auto &line : lines)
        std::stable_sort(line.m_pieces.begin(), line.m_pieces.end(),
                         [](const CRtfXmlText *a, const CRtfXmlText *b) { return a->m_rect.left < b->m_rect.left; });
    return lines;
}

// Each picture joins the line of text it shares the most height with (a flag before a
// country's name), or stands on a line of its own in its place.
void PlacePictures(std::vector<TCellLine> &lines, const std::vector<const CRtfImage *> &pictures)
{
    for (const CRtfImage *picture : pictures) {
        const CRect box = BoxOf(*picture);
        TCellLine *best = nullptr;
        for (TCellLine &line : lines)
            if (OnOneLine(line.m_band, box) && (!best || SharedHeight(line.m_band, box) > SharedHeight(best->m_band, box)))
                best = &line;
        if (!best) {
            const auto at = std::find_if(lines.begin(), lines.end(),
                                         [&box](const TCellLine &line) { return line.m_band.top > box.top; });
            best = &*lines.insert(at, TCellLine{{}, {}, box});
        }
        const auto at = std::find_if(best->m_pictures.begin(), best->m_pictures.end(),
                                     [picture](const CRtfImage *other) { return other->m_boxLeft > picture->m_boxLeft; });
        best->m_pictures.insert(at, picture);
    }
}

// The line's text through the line writer: the first piece heads the others for as long as
// the line is written, so runs, scripts, gaps and links come out as in running text.
std::string LineText(CRtfPage &page, const std::vector<CRtfXmlText *> &line, std::vector<TDocInline> &content)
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
    for (TDocRun &run : CRtfReflowLine(head).DocRuns())
        content.push_back(std::move(run));
    // The table, not the head, owns the pieces.
    if (head->m_children) {
        head->m_children->RemoveAll();
        head->m_children.reset();
    }
    return text;
}

// The line's pictures and text left to right; a picture stands apart from the text beside it.
TDocParagraph LineParagraph(CRtfPage &page, const TCellLine &line)
{
    TDocParagraph paragraph;
    std::string &rtf = paragraph.m_rtfText;
    std::vector<CRtfXmlText *> run;
    const auto flush = [&page, &rtf, &run, &paragraph]() {
        if (!run.empty())
            rtf += (rtf.empty() ? "" : " ") + LineText(page, run, paragraph.m_content);
        run.clear();
    };
    size_t next = 0;
    const auto picturesBefore = [&](double left) {
        for (; next < line.m_pictures.size() && line.m_pictures[next]->m_boxLeft < left; ++next) {
            flush();
            TDocPicture picture;
            const bool shown = line.m_pictures[next]->InlinePicture(picture);
            rtf += (rtf.empty() ? "" : " ") + (shown ? RtfInlinePicture(picture) : std::string());
            if (shown)
                paragraph.m_content.push_back(std::move(picture));
        }
    };
    for (CRtfXmlText *piece : line.m_pieces) {
        picturesBefore(piece->m_rect.left);
        run.push_back(piece);
    }
    flush();
    picturesBefore(HUGE_VAL);
    return paragraph;
}

EDocAlign Alignment(const TTableCell &cell, int32_t left, int32_t right)
{
    std::vector<CRect> boxes;
    for (const CRtfXmlText *piece : cell.m_pieces)
        boxes.push_back(piece->m_rect);
    for (const CRtfImage *picture : cell.m_pictures)
        boxes.push_back(BoxOf(*picture));
    if (boxes.empty())
        return EDocAlign::Left;
    CRect text = boxes.front();
    for (const CRect &box : boxes)
        text.left = std::min(text.left, box.left), text.right = std::max(text.right, box.right);
    const int64_t leftGap = int64_t(text.left) - left;
    const int64_t rightGap = int64_t(right) - text.right;
    if (leftGap <= kLeftSlack)
        return EDocAlign::Left;
    if (std::llabs(leftGap - rightGap) <= kCentreSlack)
        return EDocAlign::Centred;
    return rightGap < leftGap ? EDocAlign::Right : EDocAlign::Left;
}

} // namespace

TDocTable CRtfTable::GetTable(CRtfPage &page, int32_t origin)
{
    TDocTable table;
    for (size_t row = 0; row < Rows(); ++row)
        table.m_rows.push_back(Row(page, row, origin));
    return table;
}

TDocRow CRtfTable::Row(CRtfPage &page, size_t row, int32_t origin)
{
    const double height = double(m_rowEdges[row + 1]) - m_rowEdges[row];
    TDocRow out;
    out.m_left = ToTwips(double(m_columnEdges.front()) - origin) + kCellPadding;
    out.m_height = ToTwips(std::max(height, 1.0));
    out.m_padLeft = kCellPadding;
    out.m_padRight = kCellPadding;
    out.m_header = row == 0 && m_headingRow;
    for (size_t column = 0; column < Columns(); ++column) {
        const TTableCell &cell = At(row, column);
        // A merged cell draws the borders of the cell it continues.
        const TTableCell &first = Owner(row, column);
        TDocCell docCell;
        if (cell.m_mergedLeft)
            docCell.m_mergeAcross = EDocMerge::Continue;
        else if (column + 1 < Columns() && At(row, column + 1).m_mergedLeft)
            docCell.m_mergeAcross = EDocMerge::First;
        if (cell.m_mergedUp)
            docCell.m_mergeDown = EDocMerge::Continue;
        else if (row + 1 < Rows() && At(row + 1, column).m_mergedUp)
            docCell.m_mergeDown = EDocMerge::First;
        docCell.m_borderTop = Border(page, cell.m_top);
        docCell.m_borderLeft = Border(page, cell.m_left);
        docCell.m_borderBottom = Border(page, cell.m_bottom);
        docCell.m_borderRight = Border(page, cell.m_right);
        docCell.m_shading = Shading(page, first.m_shade);
        docCell.m_edge = ToTwips(double(m_columnEdges[column + 1]) - origin) + kCellPadding;
        docCell.m_width = docCell.m_edge - (column == 0 ? out.m_left : out.m_cells.back().m_edge);
        docCell.m_paragraphs = CellParagraphs(page, cell, row, column);
        out.m_cells.push_back(std::move(docCell));
    }
    return out;
}

std::vector<TDocParagraph> CRtfTable::CellParagraphs(CRtfPage &page, const TTableCell &cell, size_t row,
                                                     size_t column)
{
    size_t last = column;
    while (last + 1 < Columns() && At(row, last + 1).m_mergedLeft)
        ++last;
    const EDocAlign align = Alignment(cell, m_columnEdges[column], m_columnEdges[last + 1]);
    auto lines = CellLines(cell.m_pieces);
    PlacePictures(lines, cell.m_pictures);
    std::vector<TDocParagraph> paragraphs;
    for (const TCellLine &line : lines) {
        paragraphs.push_back(LineParagraph(page, line));
        paragraphs.back().m_align = align;
        paragraphs.back().m_rtfSpelling = EDocRtfSpelling::Verbatim;
    }
    return paragraphs;
}
