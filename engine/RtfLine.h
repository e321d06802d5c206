#pragma once
// A vector drawing of a page (one stroke, fill or even-odd fill): the PostScript fragment the
// page's PostScript pass recorded, turned into free-form drawing shapes.

#include "engine/DocumentModel.h"
#include "engine/RtfShpObject.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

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

    // Fills m_shapes with the drawing's shapes and m_rtf with their RTF; false when there is
    // nothing to write.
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
    std::vector<TDocShape> m_shapes;
    TClipRect m_clipRect;
    std::string m_paintOp;
    int32_t m_pageWidth = 612;
    int32_t m_pageHeight = 792;

private:
    struct TPoint;
    struct TDrawState;
    struct TShapeText;

    std::vector<TDocShape> BuildShapes(CRtfPage *page);
    void ReadFragment(TDrawState &state);
    void SetClipRect(const TDrawState &state);
    // One shape from the start of `text`; the position where the next shape starts, or 0.
    size_t ConvertPath(const std::string &text, TDrawState &state, TShapeText &shape);
    void AddRectangle(const std::vector<double> &numbers, TDrawState &state, std::vector<TPoint> &points);
    // Moves a point into the clip rectangle; false when the point is dropped instead.
    bool ClipPoint(TPoint &point) const;
    static void FlattenCurve(std::vector<TPoint> &points);
    TDocShape WriteShape(const TShapeText &shape, TDrawState &state) const;
};

// Office colour value of a CMYK colour: red | green << 8 | blue << 16 is made of the three.
void CmykToRgb(float c, float m, float y, float k, int &red, int &green, int &blue);
