#include "engine/RtfSection.h"

#include "engine/RtfDocument.h"
#include "engine/RtfGeometry.h"
#include "engine/RtfModelWriter.h"
#include "engine/RtfPage.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <vector>

namespace
{

// An item reaching into the next column by up to this part of its height belongs to it.
const double kNextColumnReach = 0.95f;
// Parts of an item's height above a column's bottom edge: up to kBelowColumn the item still
// stacks below the column; beyond kBesideLine it stands beside the column's lowest line; in
// between it straddles the edge and fits no column.
constexpr double kBelowColumn = 0.34;
constexpr double kBesideLine = 0.75;
// Items ending this close before the next column are shrunk a point so that the written text
// stays inside its own column.
constexpr int64_t kNearNextColumn = 3;
// Vertical overlaps of two items of one column, as parts of the later item's height: a thin
// one stacks the items, a near-full one makes them one line, anything between means the row
// does not fit the section's columns.
constexpr double kThinOverlap = 0.2;
const double kFullOverlap = 0.8f;

int64_t VerticalOverlap(const CRect &a, const CRect &b)
{
    return std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
}

// Makes `joined` one of `head`'s line pieces, bringing its own pieces along.
void AdoptInto(CRtfXmlText *head, CRtfXmlText *joined)
{
    head->AddChild(joined);
    UnionRect(head->m_layoutRect, head->m_layoutRect, joined->m_layoutRect);
    if (!joined->m_children)
        return;
    for (auto pos = joined->m_children->GetHeadPosition(); pos;)
        head->AddChild(joined->m_children->GetNext(pos));
    joined->m_children->RemoveAll();
    joined->m_children.reset();
}

// The decision of FindColumn for one item, column by column.
class CColumnQuery
{
public:
    CColumnQuery(CRtfXmlText *item, const CRect &rect, bool &insertNew, int &insertAfter, int &side)
        : m_item(item), m_rect(rect), m_insertNew(insertNew), m_insertAfter(insertAfter), m_side(side)
    {
    }

    // True when the column decides; `found` is then the answer (null: no column fits).
    bool Decide(TColumnPosition column, TColumnPosition &found)
    {
        if (m_rect.left >= Bounds(column).right)
            return RightOf(column, found);
        return Within(column, found);
    }

private:
    static const CRect &Bounds(TColumnPosition column) { return column->m_element->m_bounds; }

    double HeightRatio(int64_t part) const { return LayoutRatio(double(part), double(RectHeight(m_rect))); }

    bool Answer(TColumnPosition column, TColumnPosition &found)
    {
        found = column;
        return true;
    }

    bool AskNew(TColumnPosition column, int insertAfter, TColumnPosition &found)
    {
        m_insertNew = true;
        m_insertAfter = insertAfter;
        return Answer(column, found);
    }

    bool RightOf(TColumnPosition column, TColumnPosition &found)
    {
        const TColumnPosition next = column->m_next;
        if (!next)
            return AskNew(column, 1, found);
        const CRect &c = Bounds(column);
        const CRect &n = Bounds(next);
        const CRect &r = m_rect;
        if (r.right > n.left && r.left <= n.left && r.right <= n.right &&
            HeightRatio(int64_t(r.right) - n.left) <= kNextColumnReach)
            return Answer(next, found);
        if (r.right < n.left && r.left > c.right)
            return AskNew(next, 0, found);
        return false;
    }

    bool Within(TColumnPosition column, TColumnPosition &found)
    {
        const CRect &c = Bounds(column);
        const CRect &r = m_rect;
        if (r.right > c.right)
            return Overhanging(column, found);
        // An item left of the column starts a new column only beside it; wholly below it, the
        // item is the next block of the page's text (the recipient under a letter's sender).
        if (r.right <= c.left && r.top < c.bottom)
            return AskNew(column, 0, found);
        if (r.top >= c.bottom)
            return Answer(column, found);
        const double above = HeightRatio(int64_t(c.bottom) - r.top);
        if (above > kBesideLine)
            return BesideLowestLine(column, found);
        if (above > kBelowColumn)
            return Answer(nullptr, found);
        if (r.right == c.right)
            m_item->ReduceFontSize(1);
        return Answer(column, found);
    }

    // The item starts inside the column and ends right of it.
    bool Overhanging(TColumnPosition column, TColumnPosition &found)
    {
        const TColumnPosition next = column->m_next;
        if (!next)
            return Answer(column, found);
        const int64_t room = int64_t(Bounds(next).left) - m_rect.right;
        if (room <= 0)
            return Answer(nullptr, found);
        if (room < kNearNextColumn)
            m_item->ReduceFontSize(1);
        return Answer(column, found);
    }

    // Judged against the column's first item: on its left or right the item continues the
    // lowest line of the column.
    bool BesideLowestLine(TColumnPosition column, TColumnPosition &found)
    {
        const CRtfXmlText *first = column->m_element->m_items.GetHead();
        if (!first)
            return false;
        const CRect &f = first->m_layoutRect;
        const CRect &r = m_rect;
        if (f.left > r.right)
            return Beside(-1, column, found);
        if (r.left > f.right)
            return Beside(1, column, found);
        if ((r.left < f.left && f.left < r.right) || (r.left < f.right && f.right < r.right))
            return Answer(column, found);
        if (!first->m_children)
            return false;
        return Beside(1, column, found);
    }

    bool Beside(int side, TColumnPosition column, TColumnPosition &found)
    {
        m_side = side;
        return Answer(column, found);
    }

    CRtfXmlText *m_item;
    const CRect &m_rect;
    bool &m_insertNew;
    int &m_insertAfter;
    int &m_side;
};

// One row merged into a section as a transaction. Joining two items of one column line is
// only recorded during the walk and carried out at commit, so a failed row leaves every list
// and child list untouched; the walk itself reads only the grown line rectangles, which the
// log restores. The side joins with a column's lowest line are carried out at once and stay.
class CRowMerge
{
public:
    CRowMerge(CRtfSection &section, DebugRtfXmlTextList &row, DebugRtfXmlTextList *pageItems, CRtfPage *page)
        : m_section(section), m_row(row), m_pageItems(pageItems),
          m_store(page ? page->m_collector.get() : nullptr)
    {
    }

    int Run()
    {
        for (auto pos = m_row.GetHeadPosition(); pos;) {
            TNode<CRtfXmlText> *current = pos;
            pos = pos->m_next;
            if (!Place(current)) {
                Rollback();
                return kRowNotMerged;
            }
        }
        Commit();
        return kRowMerged;
    }

private:
    struct SQueued
    {
        TNode<CRtfXmlText> *m_rowPos;
        TColumnPosition m_column;
        int m_insertAfter;
    };

    struct SJoin
    {
        CRtfXmlText *m_line;
        CRtfXmlText *m_item;
        TNode<CRtfXmlText> *m_rowPos;
        CRect m_lineRect;
    };

    struct SPlaced
    {
        CRtfXmlText *m_item;
        TColumnPosition m_column;
    };

    // False when the row cannot be merged.
    bool Place(TNode<CRtfXmlText> *rowPos)
    {
        CRtfXmlText *item = rowPos->m_element;
        bool insertNew = false;
        int insertAfter = 0;
        int side = 0;
        const TColumnPosition column = m_section.FindColumn(item, item->m_layoutRect, insertNew, insertAfter, side);
        if (side != 0 && JoinBeside(rowPos, column, side))
            return true;
        if (!column)
            return false;
        const TColumnPosition previous = m_previous;
        m_previous = column;
        if (insertNew) {
            m_queue.push_back({rowPos, column, insertAfter});
            return true;
        }
        if (column != previous) {
            SetColumn(item, column);
            return true;
        }
        return PlaceUnderPrevious(rowPos, column);
    }

    // Joins the item with the column's lowest line: the one on the left heads the line.
    bool JoinBeside(TNode<CRtfXmlText> *rowPos, TColumnPosition column, int side)
    {
        CRtfParagraphs *block = column ? column->m_element : nullptr;
        CRtfXmlText *last = block ? block->m_items.GetTail() : nullptr;
        if (!last)
            return false;
        CRtfXmlText *item = rowPos->m_element;
        CRtfXmlText *head = side < 0 ? item : last;
        CRtfXmlText *joined = side < 0 ? last : item;
        Forget(joined);
        m_row.RemoveAt(rowPos);
        AdoptInto(head, joined);
        block->m_items.RemoveAt(block->m_items.GetTailPosition());
        block->AddItem(head);
        UnionRect(m_section.m_bounds, m_section.m_bounds, head->m_layoutRect);
        return true;
    }

    // A second item in a row for the same column, judged against the row's items of that
    // column: stacked below them, joined to one of their lines, or not fitting at all.
    bool PlaceUnderPrevious(TNode<CRtfXmlText> *rowPos, TColumnPosition column)
    {
        CRtfXmlText *item = rowPos->m_element;
        const CRect &m = item->m_layoutRect;
        for (auto pos = m_row.GetHeadPosition(); pos;) {
            CRtfXmlText *other = m_row.GetNext(pos);
            if (other == item || other->m_column != column)
                continue;
            const int64_t overlap = VerticalOverlap(other->m_layoutRect, m);
            if (overlap <= 0)
                continue;
            const double ratio = LayoutRatio(double(overlap), double(RectHeight(m)));
            if (ratio <= kThinOverlap)
                break;
            if (ratio <= kFullOverlap)
                return false;
            if (m.right > other->m_layoutRect.right) {
                Join(other, rowPos);
                return true;
            }
        }
        SetColumn(item, column);
        return true;
    }

    void Join(CRtfXmlText *line, TNode<CRtfXmlText> *rowPos)
    {
        CRtfXmlText *item = rowPos->m_element;
        m_joins.push_back({line, item, rowPos, line->m_layoutRect});
        UnionRect(line->m_layoutRect, line->m_layoutRect, item->m_layoutRect);
    }

    void SetColumn(CRtfXmlText *item, TColumnPosition column)
    {
        m_placed.push_back({item, item->m_column});
        item->m_column = column;
    }

    // The item leaves the page's lists: it lives on as a piece of another item's line.
    void Forget(CRtfXmlText *item)
    {
        if (m_pageItems)
            m_pageItems->FindRemove(item);
        if (m_store)
            m_store->FindRemove(item);
    }

    void Commit()
    {
        for (const SJoin &join : m_joins) {
            Forget(join.m_item);
            m_row.RemoveAt(join.m_rowPos);
            AdoptInto(join.m_line, join.m_item);
        }
        // Several new columns on one side of a column keep the order of the row.
        for (const SQueued &queued : m_queue)
            if (queued.m_insertAfter == 0)
                AddColumn(queued);
        for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it)
            if (it->m_insertAfter != 0)
                AddColumn(*it);
        for (auto pos = m_row.GetHeadPosition(); pos;) {
            CRtfXmlText *item = m_row.GetNext(pos);
            if (!item->m_column)
                continue;
            item->m_column->m_element->AddItem(item);
            UnionRect(m_section.m_bounds, m_section.m_bounds, item->m_layoutRect);
        }
    }

    void AddColumn(const SQueued &queued)
    {
        auto *column = new CRtfParagraphs(queued.m_rowPos->m_element);
        m_row.RemoveAt(queued.m_rowPos);
        if (queued.m_insertAfter == 0)
            m_section.m_columns.InsertBefore(queued.m_column, column);
        else
            m_section.m_columns.InsertAfter(queued.m_column, column);
        UnionRect(m_section.m_bounds, m_section.m_bounds, column->m_bounds);
    }

    void Rollback()
    {
        for (auto it = m_joins.rbegin(); it != m_joins.rend(); ++it)
            it->m_line->m_layoutRect = it->m_lineRect;
        for (auto it = m_placed.rbegin(); it != m_placed.rend(); ++it)
            it->m_item->m_column = it->m_column;
    }

    CRtfSection &m_section;
    DebugRtfXmlTextList &m_row;
    DebugRtfXmlTextList *m_pageItems;
    CRtfTextCollector *m_store;
    TColumnPosition m_previous = nullptr;
    std::vector<SQueued> m_queue;
    std::vector<SJoin> m_joins;
    std::vector<SPlaced> m_placed;
};

} // namespace

CRtfSection::CRtfSection(int32_t columns)
{
    for (int32_t i = 0; i < columns; ++i)
        m_columns.AddTail(new CRtfParagraphs);
}

CRtfSection::CRtfSection(const DebugRtfXmlTextList &row)
{
    for (auto pos = row.GetHeadPosition(); pos;) {
        CRtfXmlText *item = row.GetNext(pos);
        UnionRect(m_bounds, m_bounds, item->m_layoutRect);
        m_columns.AddTail(new CRtfParagraphs(item));
    }
}

CRtfSection::~CRtfSection() = default;

int CRtfSection::MergeRow(DebugRtfXmlTextList *row, DebugRtfXmlTextList *pageItems, CRtfPage *page)
{
    if (!row || row->IsEmpty())
        return kRowEmpty;
    return CRowMerge(*this, *row, pageItems, page).Run();
}

TColumnPosition CRtfSection::FindColumn(CRtfXmlText *item, const CRect &rect, bool &insertNew, int &insertAfter,
                                        int &side)
{
    if (RectWidth(rect) == 0 && RectHeight(rect) != 0)
        return nullptr;
    CColumnQuery query(item, rect, insertNew, insertAfter, side);
    for (auto pos = m_columns.GetHeadPosition(); pos; pos = pos->m_next) {
        TColumnPosition found = nullptr;
        if (query.Decide(pos, found))
            return found;
    }
    return nullptr;
}

void CRtfSection::FitColumns()
{
    CRtfParagraphs *previous = nullptr;
    for (auto pos = m_columns.GetHeadPosition(); pos;) {
        CRtfParagraphs *column = m_columns.GetNext(pos);
        column->m_bounds.top = m_bounds.top;
        column->m_bounds.bottom = m_bounds.bottom;
        if (previous)
            previous->m_bounds.right = column->m_bounds.left;
        else
            column->m_bounds.left = m_bounds.left;
        previous = column;
    }
    if (previous)
        previous->m_bounds.right = m_bounds.right;
}

void CRtfSection::AddTo(CRtfPage *page, TDocSection &section)
{
    FitColumns();
    const bool several = m_columns.GetCount() > 1;
    bool first = true;
    for (auto pos = m_columns.GetHeadPosition(); pos; first = false) {
        CRtfParagraphs *column = m_columns.GetNext(pos);
        if (several)
            section.m_columns.push_back(
                TDocColumn{int32_t(static_cast<uint32_t>(ToTwips(double(RectWidth(column->m_bounds))))), 0});
        if (!first)
            section.m_columnStarts.push_back(section.m_blocks.size());
        column->AddParagraphs(page, section.m_blocks);
    }
}

std::string CRtfSection::GetRtf(CRtfPage *page)
{
    TDocSection section;
    AddTo(page, section);
    return RtfLinesSection(section, page && page->m_document ? page->m_document->LinkPrefix() : std::string());
}

std::string CRtfSection::GetColumnsRtf() const
{
    TDocSection section;
    for (auto pos = m_columns.GetHeadPosition(); pos;)
        section.m_columns.push_back(
            TDocColumn{int32_t(static_cast<uint32_t>(ToTwips(double(RectWidth(m_columns.GetNext(pos)->m_bounds))))), 0});
    return RtfLinesColumns(section);
}
