#pragma once
// Tables drawn as grids: horizontal and vertical rules that cross, joined where they meet or
// nearly meet, with the fills inside as cell backgrounds. A lone frame, an underline or a page
// border is no table.

#include "engine/RtfTableModel.h"
#include "engine/RtfTableRules.h"

#include <memory>
#include <vector>

// Word takes no more columns than this in one row.
constexpr size_t kMostTableColumns = 63;
constexpr size_t kMostTableRows = 2000;

// Finds the grids among the rules. The rules are merged in place (rules drawn twice or in
// pieces become one); m_usedHorizontal marks the horizontal rules a grid took.
class CRtfGridFinder
{
public:
    explicit CRtfGridFinder(TTableRules &rules);

    std::vector<std::unique_ptr<CRtfTable>> Find();
    // Horizontal rules that no vertical rule meets: the candidates of rule-only tables.
    std::vector<TTableRule> LoneHorizontalRules() const;

private:
    struct TGroup;

    void Connect();
    size_t Root(size_t node);
    std::unique_ptr<CRtfTable> BuildTable(const TGroup &group) const;
    void SetBorders(CRtfTable &table, const TGroup &group) const;
    void SetShading(CRtfTable &table) const;

    TTableRules &m_rules;
    std::vector<size_t> m_parent;
    std::vector<bool> m_touched;
};

// Sorts the rules and joins those on one line (within the tolerance) that overlap or nearly
// meet; the widest width wins.
std::vector<TTableRule> MergeRules(std::vector<TTableRule> rules);
