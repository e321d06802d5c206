#pragma once
// The page being converted: its geometry from the intermediate XML, its text items (through
// the collector) and its graphics. Only one page exists at a time.

#include "engine/RtfFlowingText.h"
#include "engine/RtfXmlTextList.h"
#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CRtfDocument;
class CRtfPageTables;
class CRtfShpObject;
class CRtfTextCollector;
class CRtfXmlText;

// Right and bottom of the page box are capped here; margins above this are cut to it.
constexpr int32_t kMaxPageExtent = 2375;
constexpr uint32_t kMaxMargin = 50;

class CRtfPage
{
public:
    CRtfPage(CRtfDocument *document, int32_t number);
    ~CRtfPage();
    CRtfPage(const CRtfPage &) = delete;
    CRtfPage &operator=(const CRtfPage &) = delete;

    // Decides whether a newly read item joins the page (1), or not (0). merged is set to 1
    // when the item was merged into a line already on the page, which then holds it.
    int32_t Admit(CRtfXmlText *item, uint8_t &merged);
    // The collector, made on first use.
    CRtfTextCollector *Collector();

    // Rows of the flowing layout: fills `row` with the next row from `cursor` on in the page
    // item list and advances the cursor.
    void ExtractRow(TNode<CRtfXmlText> *&cursor, DebugRtfXmlTextList *pageItems, DebugRtfXmlTextList &row);
    // Cuts the page item list into rows and hands each to the sections; 0 without items.
    int BuildSections(DebugRtfXmlTextList *pageItems);

    // Whether the page is written in the reflowing (default flowing) layout.
    bool Reflows() const;
    // The paper's width and height in twips.
    int32_t PaperWidthTwips() const;
    int32_t PaperHeightTwips() const;

    int32_t m_number = 0;
    CRect m_box{0, 0, 612, 792};
    CRect m_margins;
    // The paper in twips as the capture measured it; 0 when it did not say (the box is used).
    int32_t m_paperWidth = 0;
    int32_t m_paperHeight = 0;
    int32_t m_rotation = 0;
    CRtfDocument *m_document = nullptr;
    std::unique_ptr<CRtfTextCollector> m_collector;
    uint8_t m_firstInFile = 0;
    // The sections of the flowing layout, top to bottom.
    TRtfFlowingText<void> m_flowingText;
    // Not owned: the driver's per-page graphics list holds them.
    std::vector<CRtfShpObject *> m_graphics;
    // The line items ordered by top edge (flowing layout only); refers to the collector's items.
    std::unique_ptr<DebugRtfXmlTextList> m_flowItems;
    // The ruled tables of the page (flowing layout only), when any were looked for.
    std::unique_ptr<CRtfPageTables> m_tables;
    uint8_t m_flowAnalysed = 0;
};
