#include "engine/RtfPageTables.h"

#include "engine/EngineState.h"

#include "engine/RtfFormat.h"
#include "engine/RtfGridFinder.h"
#include "engine/RtfImage.h"
#include "engine/RtfPage.h"
#include "engine/RtfRuleTableFinder.h"
#include "engine/RtfSection.h"
#include "engine/RtfTableRules.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <functional>
#include <set>

namespace
{

// A table needs text in at least this many of its cells; an empty grid stays a drawing.
constexpr size_t kFewestFilledCells = 2;
// Space above a table shorter than this (XML units) is not kept.
constexpr int32_t kSmallestGap = 4;

void AddPieces(CRtfXmlText *item, std::vector<CRtfXmlText *> &pieces)
{
    pieces.push_back(item);
    if (item->m_children)
        for (auto pos = item->m_children->GetHeadPosition(); pos;)
            AddPieces(item->m_children->GetNext(pos), pieces);
}

bool MiddleInside(const CRtfXmlText *piece, const CRect &box)
{
    const CRect &r = piece->m_rect;
    return PtInRect(box, int32_t((int64_t(r.left) + r.right) / 2), int32_t((int64_t(r.top) + r.bottom) / 2));
}

// The rule lies on one of the edges, within the span the edges cover.
bool OnEdges(const TTableRule &rule, const std::vector<int32_t> &across, const std::vector<int32_t> &along)
{
    const auto near = std::lower_bound(across.begin(), across.end(), rule.m_at - kRuleTolerance);
    return near != across.end() && *near <= rule.m_at + kRuleTolerance && rule.m_from >= along.front() - kRuleTolerance &&
           rule.m_to <= along.back() + kRuleTolerance;
}

bool Within(const CRect &box, const CRect &bounds)
{
    return box.left >= bounds.left - kRuleTolerance && box.right <= bounds.right + kRuleTolerance &&
           box.top >= bounds.top - kRuleTolerance && box.bottom <= bounds.bottom + kRuleTolerance;
}

// Moves the flowing text's sections to the end of `staged`.
void StageSections(CRtfPage &page, TSafeList<CRtfSection> &staged)
{
    TSafeList<CRtfSection> &sections = page.m_flowingText.m_sections;
    for (auto pos = sections.GetHeadPosition(); pos;)
        staged.AddTail(sections.GetNext(pos));
    sections.RemoveAll();
}

} // namespace

void SetNoTables(bool noTables)
{
    EngineState().m_noTables = noTables;
}

bool NoTables()
{
    return EngineState().m_noTables;
}

// The page's text lines sorted by their top: each with its position in the collector, its
// pieces and the box around them.
struct CRtfPageTables::TLine
{
    TNode<CRtfXmlText> *m_position = nullptr;
    std::vector<CRtfXmlText *> m_pieces;
    CRect m_box;
    bool m_taken = false;
};

size_t CRtfPageTables::Find(CRtfPage &page, const CRtfShpObjectArray &graphics)
{
    const TTableRules drawn = ReadTableRules(graphics, page.m_box);
    if (drawn.m_horizontal.size() < 2 || page.m_collector == nullptr)
        return 0;
    TTableRules merged = drawn;
    CRtfGridFinder grid(merged);
    std::vector<std::unique_ptr<CRtfTable>> found = grid.Find();
    std::vector<TLine> lines = PageLines(*page.m_collector);
    std::vector<CRtfXmlText *> pieces;
    for (const TLine &line : lines)
        pieces.insert(pieces.end(), line.m_pieces.begin(), line.m_pieces.end());
    for (auto &table : FindRuleTables(grid.LoneHorizontalRules(), pieces))
        found.push_back(std::move(table));
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a->m_rowEdges[0] < b->m_rowEdges[0]; });
    int64_t tallest = 0;
    for (const TLine &line : lines)
        tallest = std::max(tallest, int64_t(line.m_box.bottom) - line.m_box.top);
    for (auto &table : found) {
        CRect common;
        const CRect bounds = table->Bounds();
        if (!m_tables.empty() && IntersectRect(common, m_tables.back()->Bounds(), bounds))
            continue;
        // Only lines whose tops lie within the tallest line's height above the table can reach in.
        const auto first = std::lower_bound(lines.begin(), lines.end(), int64_t(bounds.top) - tallest,
                                            [](const TLine &line, int64_t top) { return line.m_box.top < top; });
        auto last = first;
        while (last != lines.end() && last->m_box.top <= bounds.bottom)
            ++last;
        if (!Accept(*table, first, last))
            continue;
        std::vector<const CRtfXmlText *> inside;
        for (auto line = first; line != last; ++line)
            if (!line->m_taken && MiddleInside(line->m_pieces.front(), bounds))
                inside.insert(inside.end(), line->m_pieces.begin(), line->m_pieces.end());
        table->SplitRowsAtLines(inside);
        TakeText(*page.m_collector, *table, first, last);
        m_tables.push_back(std::move(table));
    }
    MarkRecords(drawn);
    TakePictures(graphics);
    return m_tables.size();
}

std::vector<CRtfPageTables::TLine> CRtfPageTables::PageLines(CRtfTextCollector &collector)
{
    std::vector<TLine> lines;
    for (auto pos = collector.GetHeadPosition(); pos; pos = pos->m_next) {
        TLine line;
        line.m_position = pos;
        AddPieces(pos->m_element, line.m_pieces);
        line.m_box = line.m_pieces.front()->m_rect;
        for (const CRtfXmlText *piece : line.m_pieces) {
            const CRect box = line.m_box;
            UnionRect(line.m_box, box, piece->m_rect);
        }
        lines.push_back(std::move(line));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const TLine &a, const TLine &b) { return a.m_box.top < b.m_box.top; });
    return lines;
}

// When in doubt, no table: a line of text that lies partly inside and partly outside, or a
// grid with text in fewer than two cells, stays as it is.
bool CRtfPageTables::Accept(const CRtfTable &table, TLineIterator first, TLineIterator last) const
{
    const CRect bounds = table.Bounds();
    std::set<std::pair<size_t, size_t>> filled;
    for (auto line = first; line != last; ++line) {
        if (line->m_taken)
            continue;
        size_t inside = 0;
        for (const CRtfXmlText *piece : line->m_pieces) {
            if (!MiddleInside(piece, bounds))
                continue;
            ++inside;
            size_t row = 0, column = 0;
            const CRect &r = piece->m_rect;
            if (table.CellAt(int32_t((int64_t(r.left) + r.right) / 2), int32_t((int64_t(r.top) + r.bottom) / 2), row, column))
                filled.emplace(row, column);
        }
        if (inside != 0 && inside != line->m_pieces.size())
            return false;
    }
    return filled.size() >= kFewestFilledCells;
}

void CRtfPageTables::TakeText(CRtfTextCollector &collector, CRtfTable &table, TLineIterator first,
                              TLineIterator last) const
{
    const CRect bounds = table.Bounds();
    for (auto line = first; line != last; ++line) {
        if (line->m_taken || !MiddleInside(line->m_pieces.front(), bounds))
            continue;
        line->m_taken = true;
        collector.RemoveAt(line->m_position);
        // Each piece goes to its own cell: the line no longer holds them.
        for (CRtfXmlText *piece : line->m_pieces)
            if (piece->m_children) {
                piece->m_children->RemoveAll();
                piece->m_children.reset();
            }
        for (CRtfXmlText *piece : line->m_pieces)
            table.Take(piece);
    }
}

// A decoded picture within a cell goes into the cell's text and is not also written as a shape.
void CRtfPageTables::TakePictures(const CRtfShpObjectArray &graphics)
{
    if (NoPictures())
        return;
    for (size_t i = 0; i < graphics.size() && i < m_usedRecords.size(); ++i) {
        const auto *picture = dynamic_cast<const CRtfImage *>(graphics[i].get());
        if (picture == nullptr || !picture->IsDecoded())
            continue;
        for (const auto &table : m_tables)
            if (table->TakePicture(*picture)) {
                m_usedRecords[i] = true;
                break;
            }
    }
}

// A record stays a shape unless the tables drew every rule and fill it gave. Each rule and fill
// is held only against the tables beside it: those between its top and bottom.
void CRtfPageTables::MarkRecords(const TTableRules &rules)
{
    int64_t tallest = 0;
    for (const auto &table : m_tables)
        tallest = std::max(tallest, int64_t(table->m_rowEdges.back()) - table->m_rowEdges.front());
    const auto uses = [this, tallest](int32_t top, int32_t bottom, const std::function<bool(const CRtfTable &)> &drew) {
        const auto first = std::lower_bound(m_tables.begin(), m_tables.end(), int64_t(top) - tallest - kRuleTolerance,
                                            [](const auto &table, int64_t y) { return table->m_rowEdges.front() < y; });
        for (auto table = first; table != m_tables.end() && (*table)->m_rowEdges.front() <= bottom + kRuleTolerance; ++table)
            if (drew(**table))
                return true;
        return false;
    };
    std::vector<uint32_t> used(rules.m_parts.size(), 0);
    for (const TTableRule &rule : rules.m_horizontal)
        used[rule.m_record] += uses(rule.m_at, rule.m_at, [&rule](const CRtfTable &table) {
            return OnEdges(rule, table.m_rowEdges, table.m_columnEdges);
        });
    for (const TTableRule &rule : rules.m_vertical)
        used[rule.m_record] += uses(rule.m_from, rule.m_to, [&rule](const CRtfTable &table) {
            return OnEdges(rule, table.m_columnEdges, table.m_rowEdges);
        });
    for (const TTableFill &fill : rules.m_fills)
        used[fill.m_record] += uses(fill.m_box.top, fill.m_box.bottom,
                                    [&fill](const CRtfTable &table) { return Within(fill.m_box, table.Bounds()); });
    m_usedRecords.assign(used.size(), false);
    for (size_t i = 0; i < used.size(); ++i)
        m_usedRecords[i] = rules.m_parts[i] > 0 && used[i] >= rules.m_parts[i];
}

void CRtfPageTables::FollowHead(std::vector<std::string> &head)
{
    if (m_tables.empty()) {
        head.clear();
        return;
    }
    CRtfTable &first = *m_tables.front();
    const bool hasText = std::any_of(head.begin(), head.end(), [](const std::string &text) { return !text.empty(); });
    first.m_headingRow = hasText && first.Rows() > 1 && first.RowText(0) == head;
    head = m_tables.back()->RowText(0);
}

bool CRtfPageTables::BuildSections(CRtfPage &page, DebugRtfXmlTextList &items)
{
    if (m_tables.empty())
        return false;
    TSafeList<CRtfSection> staged;
    DebugRtfXmlTextList kept;
    auto pos = items.GetHeadPosition();
    for (size_t t = 0; t <= m_tables.size(); ++t) {
        DebugRtfXmlTextList band;
        const int64_t top = t < m_tables.size() ? m_tables[t]->m_rowEdges.front() : INT64_MAX;
        while (pos && (int64_t(pos->m_element->m_layoutRect.top) + pos->m_element->m_layoutRect.bottom) / 2 < top)
            band.AddTail(items.GetNext(pos));
        page.BuildSections(&band);
        StageSections(page, staged);
        kept.AppendList(band);
        if (t < m_tables.size())
            m_sectionAfter.push_back(size_t(staged.GetCount()));
    }
    // A table at the page's foot still has a section after it to stand before.
    if (size_t(staged.GetCount()) == m_sectionAfter.back())
        staged.AddTail(new CRtfSection(1));
    // Pieces glued to others while the bands were built leave the page's item list.
    items.RemoveAll();
    items.AppendList(kept);
    page.m_flowingText.m_sections.AppendList(staged);
    return true;
}

bool CRtfPageTables::TablesBefore(CRtfPage &page, size_t index, CRect &sectionBounds, std::vector<TDocBlock> &blocks)
{
    bool any = false;
    int32_t pen = sectionBounds.top;
    for (size_t t = 0; t < m_tables.size(); ++t) {
        // Without any running text no bands were built: every table stands before the page's
        // one section.
        const size_t after = t < m_sectionAfter.size() ? m_sectionAfter[t] : 0;
        if (after != index)
            continue;
        const int32_t gap = m_tables[t]->m_rowEdges.front() - pen;
        if (gap >= kSmallestGap) {
            TDocParagraph space;
            space.m_lineSpacing = ToTwips(gap);
            space.m_lineExact = true;
            space.m_rtfSpelling = EDocRtfSpelling::Verbatim;
            space.m_rtfText = Format("\\pard\\plain\\sl-%d\\slmult0\\fs2\\par\n", space.m_lineSpacing);
            blocks.push_back(std::move(space));
        }
        // Tables stand where the page has them, measured from the page's left margin.
        TDocTable table = m_tables[t]->GetTable(page, page.m_box.left + page.m_margins.left);
        any = any || !table.m_rows.empty() || gap >= kSmallestGap;
        blocks.push_back(std::move(table));
        pen = m_tables[t]->m_rowEdges.back();
    }
    if (any)
        sectionBounds.top = std::max(sectionBounds.top, pen);
    return any;
}
