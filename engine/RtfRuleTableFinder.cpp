/*
 * Finds tables ruled by horizontal lines. Rules shorter than 40 points are dropped, and the rest
 * are sorted from top to bottom. Each run of rules with about the same horizontal extent forms a
 * group. A group of three or more goes to CRuleTableBuilder, which files the text pieces into the
 * bands between the rules. The builder derives row edges from the rules and the gaps between text
 * lines, and column edges from the gaps in the body text. It then sets cell borders from the rules
 * and merges cells under header pieces that cross columns. Groups that miss the size limits give
 * no table.
 */
#include "engine/RtfRuleTableFinder.h"

#include "engine/RtfGridFinder.h"
#include "engine/RtfXmlText.h"

#include <algorithm>

namespace
{

// Rules shorter than this (XML units, 40 points) rule no table.
constexpr int32_t kShortestTableRule = 60;
// Rules of one table start and end this close to each other.
constexpr int32_t kSameExtent = 3 * kRuleTolerance;
// Text of one column lies closer together than this; a wider gap in every body row separates
// columns (word gaps stay below it).
constexpr int32_t kColumnGap = 8;

int32_t MiddleX(const CRtfXmlText *piece)
{
    return int32_t((int64_t(piece->m_rect.left) + piece->m_rect.right) / 2);
}

int32_t MiddleY(const CRtfXmlText *piece)
{
    return int32_t((int64_t(piece->m_rect.top) + piece->m_rect.bottom) / 2);
}

// The rules of one table from `first` on: the following rules of the same extent; shorter
// rules inside it (partial rules under a spanning header) are passed over.
std::vector<TTableRule> RuleGroup(const std::vector<TTableRule> &rules, size_t first, size_t &next)
{
    // A rule joins the group when both of its ends lie within three tolerances of the top rule's
    // ends. A rule lying wholly inside the extent is skipped, and any other rule ends the group.
    // `next` points past the last rule that joined, so a skipped rule after it can head the next
    // group.
    const TTableRule &top = rules[first];
    std::vector<TTableRule> group{top};
    next = first + 1;
    for (size_t j = first + 1; j < rules.size(); ++j) {
        const TTableRule &rule = rules[j];
        const bool same = std::abs(rule.m_from - top.m_from) <= kSameExtent && std::abs(rule.m_to - top.m_to) <= kSameExtent;
        const bool inside = rule.m_from >= top.m_from - kSameExtent && rule.m_to <= top.m_to + kSameExtent;
        if (!same && !inside)
            break;
        if (same) {
            group.push_back(rule);
            next = j + 1;
        }
    }
    return group;
}

// Column edges from the gaps every piece leaves, between the rule's ends.
std::vector<int32_t> ColumnEdges(std::vector<const CRtfXmlText *> pieces, int32_t from, int32_t to)
{
    // Pieces are walked by left edge while the rightmost right edge so far is tracked. A gap of 8
    // or more adds an edge midway: a reach of 100 and a next left of 112 give 106. With no pieces,
    // only the two outer edges remain, which Build rejects. The last edge always lies at least one
    // past the one before it.
    std::sort(pieces.begin(), pieces.end(),
              [](const CRtfXmlText *a, const CRtfXmlText *b) { return a->m_rect.left < b->m_rect.left; });
    std::vector<int32_t> edges{from};
    int32_t reach = INT32_MIN;
    for (const CRtfXmlText *piece : pieces) {
        const CRect &r = piece->m_rect;
        if (reach != INT32_MIN && int64_t(r.left) - reach >= kColumnGap)
            edges.push_back(int32_t((int64_t(reach) + r.left) / 2));
        reach = std::max(reach, r.right);
    }
    edges.push_back(std::max(to, edges.back() + 1));
    return edges;
}

class CRuleTableBuilder
{
public:
    CRuleTableBuilder(const std::vector<TTableRule> &group, const std::vector<CRtfXmlText *> &pieces);
    std::unique_ptr<CRtfTable> Build();

private:
    void SetBorders(CRtfTable &table) const;
    void SpanCrossingPieces(CRtfTable &table) const;

    const std::vector<TTableRule> &m_group;
    // The pieces between each pair of rules.
    std::vector<std::vector<const CRtfXmlText *>> m_segments;
};

// A piece is kept only when its middle lies within the top rule's extent, widened by the
// tolerance, and strictly between the first and last rules. The loop moves down a band while the
// middle lies below the next rule, and it stops at the last band. A middle exactly on a rule stays
// in the band above.
CRuleTableBuilder::CRuleTableBuilder(const std::vector<TTableRule> &group, const std::vector<CRtfXmlText *> &pieces)
    : m_group(group), m_segments(group.size() - 1)
{
    const int32_t left = group.front().m_from - kRuleTolerance, right = group.front().m_to + kRuleTolerance;
    for (const CRtfXmlText *piece : pieces) {
        const int32_t x = MiddleX(piece), y = MiddleY(piece);
        if (x < left || x > right || y <= group.front().m_at || y >= group.back().m_at)
            continue;
        size_t s = 0;
        while (s + 2 < group.size() && y > group[s + 1].m_at)
            ++s;
        m_segments[s].push_back(piece);
    }
}

std::unique_ptr<CRtfTable> CRuleTableBuilder::Build()
{
    std::vector<int32_t> rows;
    std::vector<const CRtfXmlText *> body;
    size_t filled = 0;
    for (size_t s = 0; s < m_segments.size(); ++s) {
        if (m_segments[s].empty())
            continue;
        // The first segment with text is the header; the columns come from the rest.
        if (filled++ > 0 || m_segments.size() == 1)
            body.insert(body.end(), m_segments[s].begin(), m_segments[s].end());
        // Each band with text starts a row at its upper rule, plus one row edge midway between
        // each pair of consecutive text lines in it. An empty band adds no edge, so the row above
        // stretches over it.
        rows.push_back(m_group[s].m_at);
        const auto lines = TextLines(m_segments[s]);
        for (size_t i = 1; i < lines.size(); ++i)
            rows.push_back(int32_t((int64_t(lines[i - 1].second) + lines[i].first) / 2));
    }
    // At least two bands must hold text, a header and a body. The row test runs before the closing
    // edge is added, while the count of edges equals the count of rows.
    if (filled < 2 || rows.size() > kMostTableRows)
        return nullptr;
    rows.push_back(m_group.back().m_at);
    std::vector<int32_t> columns = ColumnEdges(body, m_group.front().m_from, m_group.front().m_to);
    if (columns.size() < 3 || columns.size() - 1 > kMostTableColumns)
        return nullptr;
    auto table = std::make_unique<CRtfTable>(std::move(columns), std::move(rows));
    SetBorders(*table);
    SpanCrossingPieces(*table);
    return table;
}

void CRuleTableBuilder::SetBorders(CRtfTable &table) const
{
    const std::vector<int32_t> &edges = table.m_rowEdges;
    for (const TTableRule &rule : m_group) {
        // A rule sets a border only when its position is exactly a row edge. Rules above empty
        // bands are not row edges and set none. The rule's edge becomes the bottom of the row
        // above and the top of the row below, across every column.
        const auto at = std::lower_bound(edges.begin(), edges.end(), rule.m_at);
        if (at == edges.end() || *at != rule.m_at)
            continue;
        const size_t edge = size_t(at - edges.begin());
        for (size_t c = 0; c < table.Columns(); ++c) {
            if (edge > 0)
                table.At(edge - 1, c).m_bottom = TCellEdge{rule.m_widthTwips, rule.m_color};
            if (edge < table.Rows())
                table.At(edge, c).m_top = TCellEdge{rule.m_widthTwips, rule.m_color};
        }
    }
}

// A header piece over several columns makes its cell span them.
void CRuleTableBuilder::SpanCrossingPieces(CRtfTable &table) const
{
    const std::vector<int32_t> &edges = table.m_columnEdges;
    for (const auto &segment : m_segments)
        for (const CRtfXmlText *piece : segment) {
            size_t row = 0, column = 0;
            if (!table.CellAt(MiddleX(piece), MiddleY(piece), row, column))
                continue;
            size_t first = 0;
            // The piece's first column is the last one whose left edge lies at or before the
            // piece's left edge, within the tolerance. Each later column starting before the
            // piece's right edge is merged into its left neighbour. With edges 0, 50, 100 and 150
            // and a piece from 10 to 140, columns 1 and 2 merge into column 0.
            while (first + 1 < edges.size() && edges[first + 1] <= int64_t(piece->m_rect.left) + kRuleTolerance)
                ++first;
            for (size_t c = first + 1; c < table.Columns() && edges[c] < int64_t(piece->m_rect.right) - kRuleTolerance; ++c)
                table.At(row, c).m_mergedLeft = true;
        }
}

} // namespace

std::vector<std::unique_ptr<CRtfTable>> FindRuleTables(std::vector<TTableRule> rules,
                                                       const std::vector<CRtfXmlText *> &pieces)
{
    rules.erase(std::remove_if(rules.begin(), rules.end(),
                               [](const TTableRule &rule) { return rule.m_to - rule.m_from < kShortestTableRule; }),
                rules.end());
    std::sort(rules.begin(), rules.end(), [](const TTableRule &a, const TTableRule &b) { return a.m_at < b.m_at; });
    std::vector<std::unique_ptr<CRtfTable>> tables;
    // `first` always moves on by at least one, so a group of fewer than three rules, or one that
    // gives no table, cannot stall the walk.
    for (size_t first = 0, next = 0; first < rules.size(); first = std::max(next, first + 1)) {
        const std::vector<TTableRule> group = RuleGroup(rules, first, next);
        if (group.size() < 3)
            continue;
        if (auto table = CRuleTableBuilder(group, pieces).Build())
            tables.push_back(std::move(table));
    }
    return tables;
}
