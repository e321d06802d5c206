#pragma once
// A vector drawing of a page (one stroke, fill or even-odd fill): the PostScript fragment the
// page's PostScript pass recorded, turned into free-form drawing shapes.

#include "engine/RtfShpObject.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class CRtfPage;

struct TClipRect
{
    double m_minX = 0;
    double m_minY = 0;
    double m_maxX = 612.0;
    double m_maxY = 792.0;
};

class CRtfLine : public CRtfShpObject
{
public:
    CRtfLine() = default;
    ~CRtfLine() override = default;

    // Fills m_rtf with the drawing's shapes; false when there is nothing to write.
    bool Prepare(CRtfPage *page);
    // A drawing taken as an underline writes nothing.
    void Clear();

    int32_t m_kind = kShapeLine;
    int32_t m_rotation = 0;
    int32_t m_objectNumber = 0;
    int32_t m_drawingNumber = 0;
    CRect m_bounds;
    int32_t m_lineWidth = 0;
    std::string m_pathText;
    std::string m_rtf;
    TClipRect m_clipRect;
    std::string m_paintOp;
    int32_t m_pageWidth = 612;
    int32_t m_pageHeight = 792;
};

// Office colour value of a CMYK colour: red | green << 8 | blue << 16 is made of the three.
void CmykToRgb(float c, float m, float y, float k, int &red, int &green, int &blue);
