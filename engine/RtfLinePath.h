#pragma once
// Inside the line drawing: the fragment's graphics state while its shapes are built, and the
// reading of the fragment's lines. Shared by RtfLine.cpp, RtfLinePath.cpp and the table rule
// reader.

#include "engine/RtfLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

struct CRtfLine::TPoint
{
    double x = 0;
    double y = 0;

    bool operator==(const TPoint &other) const { return x == other.x && y == other.y; }
    bool operator!=(const TPoint &other) const { return !(*this == other); }
};

struct CRtfLine::TDrawState
{
    // The fragment's matrix maps PDF points to XML units.
    double a = 1.5, b = 0, c = 0, d = 1.5, e = 0, f = 0;
    uint32_t fillColor = 0;
    uint32_t lineColor = 0;
    int32_t lineWidth = 0;
    int32_t dashing = 0;
    bool matrixSeen = false;
    std::string path;
    std::string clip;
    // The last CMYK colour read: a "k" or "K" line that lacks a component keeps it from here.
    float cmyk[4] = {0, 0, 0, 0};
    bool stroke = false;
    bool fill = false;
    bool thin = false;
    // Bottom edge and height of the page box: points are turned to y downwards on them.
    double pageBottom = 0;
    double pageHeight = 0;

    // A point of the fragment on the page, in XML units with y growing downwards.
    TPoint ToPage(double x, double y) const { return TPoint{a * x + c * y + e, pageBottom - (b * x + d * y + f)}; }
};

struct CRtfLine::TShapeText
{
    std::string vertices;
    std::string segments;
    std::vector<TDocPoint> points;
    std::vector<EDocSegment> segmentKinds;
    CRect twips;
};

// Truncation toward zero, pinned to the int32 range; not a number gives 0.
inline int32_t TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double pinned = std::min(std::max(std::trunc(value), double(std::numeric_limits<int32_t>::min())),
                                   double(std::numeric_limits<int32_t>::max()));
    return int32_t(pinned);
}

// A fragment line: the operator after the last blank (the whole line without one), and the
// numbers before it. Brackets separate numbers like blanks, so "[1 0 0 1 0 0] cm" and
// "[3 2] 0 d" read as plain lists. A field that is not a finite number reads as 0.
struct TFragmentLine
{
    explicit TFragmentLine(const std::string &line);

    double Number(size_t i) const { return i < numbers.size() ? numbers[i] : 0; }

    std::string op;
    std::vector<double> numbers;
};

// Walks the lines of a text, skipping empty ones. Start() and End() delimit the last line
// returned, End() after its line feed.
class CLineCursor
{
public:
    explicit CLineCursor(const std::string &text) : m_text(text) {}

    bool Next(std::string &line);
    size_t Start() const { return m_start; }
    size_t End() const { return m_end; }

private:
    const std::string &m_text;
    size_t m_start = 0;
    size_t m_end = 0;
};
