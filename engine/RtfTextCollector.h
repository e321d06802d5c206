#pragma once
// The page's text: the main list of line heads in reading order, and the list of rotated
// items written as text boxes. The collector owns the items of both lists.

#include "engine/RtfXmlTextList.h"

#include <cstdint>

class CRtfPage;

class CRtfTextCollector : public COwnedRtfXmlTextList
{
public:
    // Out of line: the owned lists need the whole item type to be made and destroyed.
    explicit CRtfTextCollector(CRtfPage *page);
    ~CRtfTextCollector() override;

    // Places an admitted item by the page rotation and its direction: 1 placed (or merged),
    // 0 refused (the caller deletes it).
    int32_t Place(CRtfXmlText *item);
    // Joins the item to the line of the last head, or starts a new line with it.
    int32_t AddMain(CRtfXmlText *item);
    int32_t AddRotated(CRtfXmlText *item);

    COwnedRtfXmlTextList m_rotated;

private:
    CRtfPage *m_page;
};
