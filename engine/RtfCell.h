#pragma once
// Label-and-block tables: a line made of a short label beside a stack of items is written as
// one table row of two cells, the label and the stacked items one paragraph per band.

#include "engine/DocumentModel.h"
#include "engine/OwningList.h"
#include "engine/RtfParagraphs.h"
#include "engine/RtfXmlTextList.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class CRtfDocument;
class CRtfXmlText;

class CRtfCell
{
public:
    CRtfCell() = default;
    ~CRtfCell();
    CRtfCell(const CRtfCell &) = delete;
    CRtfCell &operator=(const CRtfCell &) = delete;

    // Fills the grid from the line headed by `head`.
    void Build(CRtfXmlText *head);
    int32_t GetBlockCount() const { return m_blocks.GetCount(); }
    // Whether the row holds the text of every item of the line: the head is the label and the
    // label is not dropped for starting inside the blocks' span.
    bool WritesEveryItem() const;
    // The row of the model (its left edge left to the caller); the label's font is fitted to
    // its width first. Empty without a label.
    TDocRow GetRow();
    // The row's cells.
    std::string GetRowRtf();

    DebugRtfXmlTextList m_items;
    CRtfXmlText *m_label = nullptr;
    TOwningList<CRtfParagraphs> m_blocks;
    CRect m_rect;
    int32_t m_top = 0;
};

// Shrinks the runs of `item` until its text fits its width (not below 6 points); returns the
// size reached. The item's own size is kept.
int32_t FitLabelFont(CRtfDocument *document, CRtfXmlText *item);
