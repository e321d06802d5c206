#pragma once
// The table pass of a page in the flowing layout: finds the tables that the page's drawings
// rule, takes their text out of the running text, lets the sections be built in bands around
// them, and writes each table before the section that follows it on the page.

#include "engine/DocumentModel.h"
#include "engine/RtfShpObject.h"
#include "engine/RtfTableModel.h"
#include "engine/RtfXmlTextList.h"
#include "platform/Rect.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CRtfPage;
class CRtfTextCollector;

// When set, ruled tables stay text and drawings (the conversion request's choice).
void SetNoTables(bool noTables);
bool NoTables();

class CRtfPageTables
{
public:
    // Finds the tables and takes their text, and the pictures within their cells, out of the
    // page; the number found.
    size_t Find(CRtfPage &page, const CRtfShpObjectArray &graphics);
    // Whether the tables took the record (drew all of its rules and fills, or hold its picture):
    // it is not written as a shape.
    bool UsesRecord(size_t index) const { return index < m_usedRecords.size() && m_usedRecords[index]; }
    // Builds the page's sections from `items` (the page's ordered line items) in bands
    // between the tables, so that no section reaches across a table; false without tables.
    bool BuildSections(CRtfPage &page, DebugRtfXmlTextList &items);
    // The tables that stand before the section numbered `index` (from 0), with the space
    // above each; the section then starts below them.
    // The blocks are appended to `blocks`; false when there are none.
    bool TablesBefore(CRtfPage &page, size_t index, CRect &sectionBounds, std::vector<TDocBlock> &blocks);

    // A table that the page before ended with and this page continues repeats its first row:
    // when this page's first table starts with `head`, the first row of the page before's
    // last table, that row becomes a heading row. `head` then takes this page's last table's
    // first row (nothing without tables).
    void FollowHead(std::vector<std::string> &head);

    const std::vector<std::unique_ptr<CRtfTable>> &Tables() const { return m_tables; }

private:
    struct TLine;
    using TLineIterator = std::vector<TLine>::iterator;

    static std::vector<TLine> PageLines(CRtfTextCollector &collector);
    bool Accept(const CRtfTable &table, TLineIterator first, TLineIterator last) const;
    void TakeText(CRtfTextCollector &collector, CRtfTable &table, TLineIterator first, TLineIterator last) const;
    void MarkRecords(const TTableRules &rules);
    void TakePictures(const CRtfShpObjectArray &graphics);

    // Top to bottom.
    std::vector<std::unique_ptr<CRtfTable>> m_tables;
    // The section each table stands before.
    std::vector<size_t> m_sectionAfter;
    std::vector<bool> m_usedRecords;
};
