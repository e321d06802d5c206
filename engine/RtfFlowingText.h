#pragma once
// The sections of a page in the flowing layout, top to bottom. Owns them.

#include "engine/RtfSection.h"
#include "engine/OwningList.h"

class CRtfPage;

template <class T>
class TRtfFlowingText
{
public:
    TRtfFlowingText() = default;
    virtual ~TRtfFlowingText();
    TRtfFlowingText(const TRtfFlowingText &) = delete;
    TRtfFlowingText &operator=(const TRtfFlowingText &) = delete;

    // Merges the row into the last section or starts a new section with it: 1 when a section
    // was made.
    int AddRow(DebugRtfXmlTextList *row, DebugRtfXmlTextList *pageItems, CRtfPage *page);

    TOwningList<CRtfSection> m_sections;
};

extern template class TRtfFlowingText<void>;

// The flowing analysis of a page: orders its line items top to bottom, cuts them into rows and
// builds the sections; a page without rows gets one section with one empty column. 1 when that
// fallback section was added.
int32_t AnalyseFlowingText(CRtfPage *page);
// The page's line items ordered by their top edges, or null without any.
DebugRtfXmlTextList *BuildFlowItems(CRtfPage *page);
