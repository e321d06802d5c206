/*
 * Finds ruled tables among the page's rules. The constructor first merges collinear rules that
 * overlap, replacing the rules in m_rules. It then links each horizontal rule with every vertical
 * rule it crosses in a union-find forest. Find gathers the crossing rules by root and builds a
 * table from each group that has at least two rules each way. The grid is cut at the rule
 * positions, cell borders come from the rules, and shading comes from the fills that lie inside
 * the table. Horizontal rules that cross nothing are returned by LoneHorizontalRules.
 */
#include "engine/RtfGridFinder.h"

#include <algorithm>

namespace
{

bool ByLine(const TTableRule &a, const TTableRule &b)
{
    // Sorting by the line's position, then by start, keeps the rules of one line adjacent and lets
    // Connect binary-search vertical rules by x.
    return a.m_at != b.m_at ? a.m_at < b.m_at : a.m_from < b.m_from;
}

// Sorted positions joined where they lie within the tolerance of the first of their run.
std::vector<int32_t> Edges(std::vector<int32_t> positions)
{
    std::sort(positions.begin(), positions.end());
    std::vector<int32_t> edges;
    // Each position is compared with the last kept edge, which is the first of its run. With a
    // tolerance of 2, the positions 10, 11, 12, 13 give the edges 10 and 13.
    for (int32_t at : positions)
        if (edges.empty() || at - edges.back() > kRuleTolerance)
            edges.push_back(at);
    return edges;
}

// The edge within the tolerance of `at`, or the count.
size_t EdgeIndex(const std::vector<int32_t> &edges, int32_t at)
{
    // lower_bound finds the first edge not below at minus the tolerance. It matches only if it is
    // also not above at plus the tolerance; otherwise the size means no edge.
    const auto near = std::lower_bound(edges.begin(), edges.end(), at - kRuleTolerance);
    if (near == edges.end() || *near - at > kRuleTolerance)
        return edges.size();
    return size_t(near - edges.begin());
}

// The spans between edges that the rule covers from end to end: [first, last).
void CoveredSpans(const std::vector<int32_t> &edges, const TTableRule &rule, size_t &first, size_t &last)
{
    // With edges 0, 100, 200, 300, a rule from 98 to 201 and a tolerance of 2, first is 1 and last
    // is 2, so the rule covers only the span from 100 to 200.
    first = size_t(std::lower_bound(edges.begin(), edges.end(), rule.m_from - kRuleTolerance) - edges.begin());
    last = first;
    while (last + 1 < edges.size() && edges[last + 1] <= rule.m_to + kRuleTolerance)
        ++last;
}

// The spans whose middles lie within [from, to): [first, last).
void MiddlesWithin(const std::vector<int32_t> &edges, int32_t from, int32_t to, size_t &first, size_t &last)
{
    // The sum is taken in 64 bits, so two large edges do not overflow.
    const auto middle = [&edges](size_t i) { return int32_t((int64_t(edges[i]) + edges[i + 1]) / 2); };
    // The search starts at the span holding `from` and skips spans whose middle lies before it.
    // With edges 0, 100, 200 and a fill from 60 to 160, first is 1 (middle 150) and last is 2.
    first = size_t(std::upper_bound(edges.begin(), edges.end(), from) - edges.begin());
    first = first > 0 ? first - 1 : 0;
    while (first + 1 < edges.size() && middle(first) < from)
        ++first;
    last = first;
    while (last + 1 < edges.size() && middle(last) < to)
        ++last;
}

TCellEdge EdgeOf(const TTableRule &rule)
{
    return TCellEdge{rule.m_widthTwips, rule.m_color};
}

} // namespace

std::vector<TTableRule> MergeRules(std::vector<TTableRule> rules)
{
    std::sort(rules.begin(), rules.end(), ByLine);
    std::vector<TTableRule> merged;
    size_t lineStart = 0;
    for (const TTableRule &rule : rules) {
        // A new line starts when the rule lies beyond the tolerance of the line's first rule.
        if (merged.empty() || rule.m_at - merged[lineStart].m_at > kRuleTolerance) {
            lineStart = merged.size();
            merged.push_back(rule);
            continue;
        }
        // Within one line the rules are sorted by where they start, except across the
        // tolerance band; joining looks at every rule of the line so far.
        bool joined = false;
        for (size_t i = lineStart; i < merged.size() && !joined; ++i) {
            TTableRule &into = merged[i];
            // Rules that overlap, or whose ends lie within the tolerance, join. With a tolerance
            // of 2, 0–100 and 102–200 become 0–200 with the larger width and the first rule's
            // colour.
            if (rule.m_from > into.m_to + kRuleTolerance || rule.m_to < into.m_from - kRuleTolerance)
                continue;
            into.m_from = std::min(into.m_from, rule.m_from);
            into.m_to = std::max(into.m_to, rule.m_to);
            into.m_widthTwips = std::max(into.m_widthTwips, rule.m_widthTwips);
            joined = true;
        }
        if (!joined)
            merged.push_back(rule);
    }
    return merged;
}

struct CRtfGridFinder::TGroup
{
    std::vector<const TTableRule *> m_horizontal;
    std::vector<const TTableRule *> m_vertical;
};

CRtfGridFinder::CRtfGridFinder(TTableRules &rules) : m_rules(rules)
{
    m_rules.m_horizontal = MergeRules(std::move(m_rules.m_horizontal));
    m_rules.m_vertical = MergeRules(std::move(m_rules.m_vertical));
    // Indices 0 to offset-1 are the horizontal rules, and offset+i is vertical rule i.
    m_parent.resize(m_rules.m_horizontal.size() + m_rules.m_vertical.size());
    for (size_t i = 0; i < m_parent.size(); ++i)
        m_parent[i] = i;
    // Only rules that cross another rule become part of a table. The rest stay lone.
    m_touched.assign(m_parent.size(), false);
    Connect();
}

size_t CRtfGridFinder::Root(size_t node)
{
    while (m_parent[node] != node) {
        // Path halving: each step points the node at its grandparent, which shortens later
        // searches.
        m_parent[node] = m_parent[m_parent[node]];
        node = m_parent[node];
    }
    return node;
}

// Vertical rules are sorted by their x: each horizontal rule looks only at those within its
// own extent, so the work grows with the crossings, not with the square of the rules.
void CRtfGridFinder::Connect()
{
    const std::vector<TTableRule> &vertical = m_rules.m_vertical;
    const size_t offset = m_rules.m_horizontal.size();
    for (size_t h = 0; h < offset; ++h) {
        const TTableRule &across = m_rules.m_horizontal[h];
        TTableRule key;
        // The lowest possible start makes lower_bound land on the first vertical rule at that x.
        key.m_at = across.m_from - kRuleTolerance;
        key.m_from = INT32_MIN;
        auto v = std::lower_bound(vertical.begin(), vertical.end(), key, ByLine);
        for (; v != vertical.end() && v->m_at <= across.m_to + kRuleTolerance; ++v) {
            // The horizontal rule's y must lie within the vertical rule's span, widened by the
            // tolerance at each end, so rules that only meet at a corner still connect.
            if (across.m_at < v->m_from - kRuleTolerance || across.m_at > v->m_to + kRuleTolerance)
                continue;
            const size_t index = offset + size_t(v - vertical.begin());
            m_touched[h] = m_touched[index] = true;
            m_parent[Root(h)] = Root(index);
        }
    }
}

std::vector<std::unique_ptr<CRtfTable>> CRtfGridFinder::Find()
{
    // One slot per possible root; slots that are not roots stay empty.
    std::vector<TGroup> groups(m_parent.size());
    const size_t offset = m_rules.m_horizontal.size();
    for (size_t i = 0; i < m_parent.size(); ++i) {
        if (!m_touched[i])
            continue;
        TGroup &group = groups[Root(i)];
        if (i < offset)
            group.m_horizontal.push_back(&m_rules.m_horizontal[i]);
        else
            group.m_vertical.push_back(&m_rules.m_vertical[i - offset]);
    }
    std::vector<std::unique_ptr<CRtfTable>> tables;
    for (const TGroup &group : groups)
        if (group.m_horizontal.size() >= 2 && group.m_vertical.size() >= 2)
            if (auto table = BuildTable(group))
                tables.push_back(std::move(table));
    return tables;
}

std::vector<TTableRule> CRtfGridFinder::LoneHorizontalRules() const
{
    std::vector<TTableRule> lone;
    for (size_t i = 0; i < m_rules.m_horizontal.size(); ++i)
        if (!m_touched[i])
            lone.push_back(m_rules.m_horizontal[i]);
    return lone;
}

// Edges at every rule, and at the ends of rules that reach past the outermost rules across
// them (a table open at its sides).
std::unique_ptr<CRtfTable> CRtfGridFinder::BuildTable(const TGroup &group) const
{
    std::vector<int32_t> xs, ys;
    for (const TTableRule *rule : group.m_vertical)
        xs.push_back(rule->m_at);
    for (const TTableRule *rule : group.m_horizontal)
        ys.push_back(rule->m_at);
    // Widens the edges to the reach of the rules across them. If the horizontal rules run from 0
    // to 500 but the vertical rules stand at 100 and 400, the edges 0 and 500 are added, giving
    // columns that are open at the sides.
    const auto reach = [](const std::vector<const TTableRule *> &rules, std::vector<int32_t> &edges) {
        const auto [low, high] = std::minmax_element(edges.begin(), edges.end());
        int32_t from = *low, to = *high;
        for (const TTableRule *rule : rules)
            from = std::min(from, rule->m_from), to = std::max(to, rule->m_to);
        edges.push_back(from);
        edges.push_back(to);
    };
    reach(group.m_horizontal, xs);
    reach(group.m_vertical, ys);
    xs = Edges(std::move(xs));
    ys = Edges(std::move(ys));
    // Fewer than three edges each way cannot make two rows and two columns.
    if (xs.size() < 3 || ys.size() < 3 || xs.size() - 1 > kMostTableColumns || ys.size() - 1 > kMostTableRows)
        return nullptr;
    auto table = std::make_unique<CRtfTable>(std::move(xs), std::move(ys));
    SetBorders(*table, group);
    SetShading(*table);
    return table;
}

void CRtfGridFinder::SetBorders(CRtfTable &table, const TGroup &group) const
{
    const std::vector<int32_t> &xs = table.m_columnEdges, &ys = table.m_rowEdges;
    size_t first = 0, last = 0;
    for (const TTableRule *rule : group.m_horizontal) {
        // A rule that matches no edge gets the size as its index, and the loop test then skips it.
        const size_t edge = EdgeIndex(ys, rule->m_at);
        CoveredSpans(xs, *rule, first, last);
        // The rule sets the bottom border of the cell above it and the top border of the cell
        // below it, across each span it fully covers.
        for (size_t c = first; edge < ys.size() && c < last; ++c) {
            if (edge > 0)
                table.At(edge - 1, c).m_bottom = EdgeOf(*rule);
            if (edge < table.Rows())
                table.At(edge, c).m_top = EdgeOf(*rule);
        }
    }
    for (const TTableRule *rule : group.m_vertical) {
        const size_t edge = EdgeIndex(xs, rule->m_at);
        CoveredSpans(ys, *rule, first, last);
        for (size_t r = first; edge < xs.size() && r < last; ++r) {
            if (edge > 0)
                table.At(r, edge - 1).m_right = EdgeOf(*rule);
            if (edge < table.Columns())
                table.At(r, edge).m_left = EdgeOf(*rule);
        }
    }
    // Runs only after every rule has set its borders.
    table.MergeUndrawnEdges();
}

void CRtfGridFinder::SetShading(CRtfTable &table) const
{
    const CRect bounds = table.Bounds();
    for (const TTableFill &fill : m_rules.m_fills) {
        const CRect &box = fill.m_box;
        // A fill counts only if it lies inside the table's bounds, allowing the tolerance on each
        // side.
        if (box.left < bounds.left - kRuleTolerance || box.right > bounds.right + kRuleTolerance ||
            box.top < bounds.top - kRuleTolerance || box.bottom > bounds.bottom + kRuleTolerance)
            continue;
        size_t firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
        MiddlesWithin(table.m_rowEdges, box.top, box.bottom, firstRow, lastRow);
        MiddlesWithin(table.m_columnEdges, box.left, box.right, firstColumn, lastColumn);
        // A later fill overwrites the shade an earlier fill gave the same cell.
        for (size_t r = firstRow; r < lastRow; ++r)
            for (size_t c = firstColumn; c < lastColumn; ++c)
                table.At(r, c).m_shade = fill.m_color;
    }
}
