#pragma once
// A section of a page in the flowing layout: a horizontal band laid out in side-by-side
// columns. Rows of the page are merged into the last section or start a new one.

#include "engine/DocumentModel.h"
#include "engine/OwningList.h"
#include "engine/RtfParagraphs.h"
#include "engine/RtfXmlTextList.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class CRtfPage;
class CRtfXmlText;

using TColumnPosition = TNode<CRtfParagraphs> *;

// Results of MergeRow.
constexpr int kRowMerged = 0;
constexpr int kRowNotMerged = 1;
constexpr int kRowEmpty = 5;

class CRtfSection
{
public:
    // `columns` empty columns.
    explicit CRtfSection(int32_t columns);
    // One column per item of the row, in row order.
    explicit CRtfSection(const DebugRtfXmlTextList &row);
    virtual ~CRtfSection();
    CRtfSection(const CRtfSection &) = delete;
    CRtfSection &operator=(const CRtfSection &) = delete;

    // Merges the row into the columns; on kRowNotMerged every logged change is undone.
    int MergeRow(DebugRtfXmlTextList *row, DebugRtfXmlTextList *pageItems, CRtfPage *page);
    // The column the item belongs to, or null. The out-parameters are only ever set:
    // insertNew asks for a new column before (insertAfter 0) or after (1) the one returned;
    // side -1 or +1 says the item continues the lowest line of that column on that side.
    TColumnPosition FindColumn(CRtfXmlText *item, const CRect &rect, bool &insertNew, int &insertAfter, int &side);
    // Tiles the section with the columns, left to right.
    void FitColumns();
    // The section's columns and their lines, appended to the model's section.
    void AddTo(CRtfPage *page, TDocSection &section);
    // The same as RTF (the line layout's), and its column definitions.
    std::string GetRtf(CRtfPage *page);
    std::string GetColumnsRtf() const;

    CRect m_bounds;
    // Owned.
    TOwningList<CRtfParagraphs> m_columns;
};
