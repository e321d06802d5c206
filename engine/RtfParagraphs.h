#pragma once
// A paragraph block: a vertical stack of line items with the rectangle that bounds them. A
// column of a section is one; so is a band of a table cell. The block does not own its items.

#include "engine/DocumentModel.h"
#include "engine/RtfXmlTextList.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

class CRtfPage;
class CRtfXmlText;

class CRtfParagraphs
{
public:
    CRtfParagraphs() = default;
    // A block of this one item, bounded by its layout rectangle.
    explicit CRtfParagraphs(CRtfXmlText *item);
    virtual ~CRtfParagraphs() = default;
    CRtfParagraphs(const CRtfParagraphs &) = delete;
    CRtfParagraphs &operator=(const CRtfParagraphs &) = delete;

    // Appends the item and widens the bounds by its layout rectangle.
    void AddItem(CRtfXmlText *item);
    // Appends the item when its vertical centre lies above the block's bottom (widening the
    // bounds by its rectangle as read); 1 when added.
    uint8_t TryAddItem(CRtfXmlText *item);
    // The run groups of the items, without paragraph marks.
    std::string GetRunsRtf() const;
    // One paragraph per line, keeping the page's vertical distances with exact line spacing
    // and blank paragraphs (label-and-block lines as rows), appended to `blocks`.
    void AddParagraphs(CRtfPage *page, std::vector<TDocBlock> &blocks);
    // The same as RTF.
    std::string GetParagraphsRtf(CRtfPage *page);

    DebugRtfXmlTextList m_items;
    CRect m_bounds;
};
