// The line drawing read from its fragment and written as drawing shapes.
#include "engine/RtfLinePath.h"

#include "engine/RtfFormat.h"
#include "engine/RtfObjects.h"
#include "engine/RtfGeometry.h"
#include "engine/RtfPage.h"
#include "engine/RtfUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

// Office line widths are in EMU.
const double kEmuPerPoint = 12700;
const double kPointsPerUnit = 0.6666666666666666;
// A stroke without a width of its own gets the Office default of 0.75 point.
const int32_t kDefaultLineWidth = 9525;
// The dashing given whenever a d line's first number is non-zero.
const int32_t kDashed = 6;
// Red is packed in the low byte, so white has all three bytes at 0xFF.
const uint32_t kWhite = 0xFFFFFF;

uint32_t LowByte(double value)
{
    // Truncates toward zero and keeps the low 8 bits: 255.9 gives 255, while 256 wraps to 0.
    return uint32_t(TruncToInt(value)) & 0xFF;
}

uint32_t PackColor(uint32_t red, uint32_t green, uint32_t blue)
{
    // Red 0x12, green 0x34 and blue 0x56 pack to 0x563412.
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

// The painting operator is the fragment's last line.
std::string PaintOperator(const std::string &fragment)
{
    std::string text = fragment;
    // The trailing newline is dropped first, so "...\nS\n" gives "S" rather than an empty
    // operator.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    const size_t feed = text.rfind('\n');
    return feed == std::string::npos ? text : text.substr(feed + 1);
}

uint32_t GrayColor(double value)
{
    // Exactly 1 and 0 map straight to white and black; 0.5 gives 127 (127.5 truncated), or
    // 0x7F7F7F.
    if (value == 1)
        return kWhite;
    if (value == 0)
        return 0;
    return LowByte(value * 255) * 0x010101;
}

uint32_t RgbColor(const TFragmentLine &line)
{
    // Adding 0.5 rounds to nearest: 0.5 * 255 + 0.5 is 128, or 0x80.
    return PackColor(LowByte(line.Number(0) * 255 + 0.5), LowByte(line.Number(1) * 255 + 0.5),
                     LowByte(line.Number(2) * 255 + 0.5));
}

uint32_t CmykColor(const TFragmentLine &line, float (&cmyk)[4])
{
    // Only as many numbers as the line holds are copied; the rest of cmyk keeps the values left in
    // the state by earlier lines.
    for (size_t i = 0; i < 4 && i < line.numbers.size(); ++i)
        cmyk[i] = float(line.numbers[i]);
    int red = 0, green = 0, blue = 0;
    CmykToRgb(cmyk[0], cmyk[1], cmyk[2], cmyk[3], red, green, blue);
    return PackColor(uint32_t(red), uint32_t(green), uint32_t(blue));
}

int32_t Extent(int32_t from, int32_t to)
{
    return TruncToInt(double(to) - double(from));
}

} // namespace

void CmykToRgb(float c, float m, float y, float k, int &red, int &green, int &blue)
{
    const auto component = [k](float value) {
        // With c 0 and k 0 the component is 255, with c 1 it is 0, and with c 0 and k 0.5 it is
        // 0.5 * 255 + 0.5, which gives 128.
        return TruncToInt((1 - (double(value) * (1 - double(k)) + double(k))) * 255 + 0.5);
    };
    red = component(c);
    green = component(m);
    blue = component(y);
}

bool CRtfLine::Prepare(CRtfPage *page)
{
    if (page == nullptr || m_pathText.empty())
        return false;
    // Cleared first, so a repeated call does not append to old RTF.
    m_rtf.clear();
    const int64_t width = RectWidth(page->m_box);
    const int64_t height = RectHeight(page->m_box);
    // A page of zero width or height falls back to 612 by 792; the clip starts as the whole page,
    // and SetClipRect may narrow it while the shapes are built.
    m_pageWidth = width == 0 ? 612 : TruncToInt(double(width));
    m_pageHeight = height == 0 ? 792 : TruncToInt(double(height));
    m_clipRect = TClipRect{0, 0, double(m_pageWidth), double(m_pageHeight)};
    m_shapes = BuildShapes(page);
    for (const TDocShape &shape : m_shapes)
        m_rtf += RtfDrawingShape(shape);
    return !m_rtf.empty();
}

void CRtfLine::Clear()
{
    m_pathText.clear();
    m_rtf.clear();
    m_shapes.clear();
}

std::vector<TDocShape> CRtfLine::BuildShapes(CRtfPage *page)
{
    // Stroke only when the operator is exactly "S"; fill whenever it contains 'f', as "f" and "f*"
    // do.
    m_paintOp = PaintOperator(m_pathText);
    m_rotation = 0;
    m_bounds = CRect();
    TDrawState state;
    state.stroke = m_paintOp == "S";
    state.fill = m_paintOp.find('f') != std::string::npos;
    state.lineWidth = kDefaultLineWidth;
    state.pageBottom = page->m_box.bottom;
    state.pageHeight = double(RectHeight(page->m_box));
    ReadFragment(state);
    // A white even-odd fill only cuts holes that the page's own white shows anyway.
    if (state.fillColor == kWhite && m_paintOp == "f*")
        return {};

    std::vector<TDocShape> result;
    std::string remaining = state.path;
    // Starts at 1 so that the loop runs at least once; ConvertPath returns where the next shape
    // starts, or 0 after the last one, and the used prefix is erased each time.
    size_t next = 1;
    while (next != 0) {
        TShapeText shape;
        next = ConvertPath(remaining, state, shape);
        remaining.erase(0, std::min(next, remaining.size()));
        if (remaining.empty())
            next = 0;
        // A shape that produced no vertices is skipped.
        if (!shape.vertices.empty())
            result.push_back(WriteShape(shape, state));
    }
    return result;
}

void CRtfLine::ReadFragment(TDrawState &state)
{
    CLineCursor cursor(m_pathText);
    std::string text;
    while (cursor.Next(text)) {
        const TFragmentLine line(text);
        const std::string &op = line.op;
        if (op == "cm") {
            state.a = line.Number(0), state.b = line.Number(1), state.c = line.Number(2);
            state.d = line.Number(3), state.e = line.Number(4), state.f = line.Number(5);
            state.matrixSeen = true;
            // Later tests override earlier ones: a matrix with a, b, c and d all zero matches all
            // three tests and ends at 270.
            if (state.a == 0 && state.d == 0 && state.c >= 0)
                m_rotation = 90;
            if (state.a == 0 && state.b == 0 && state.c == 0)
                m_rotation = 180;
            if (state.a == 0 && state.c == 0 && state.d == 0)
                m_rotation = 270;
        } else if (op == "w") {
            // The scale comes from b when turned by 90 or 270 degrees, from a otherwise: a width
            // of 1 with a of 1 gives 8466.67 + 0.5, which truncates to 8467.
            const double scale = (m_rotation == 90 || m_rotation == 270) ? state.b : state.a;
            state.lineWidth = TruncToInt(line.Number(0) * std::fabs(scale) * kPointsPerUnit * kEmuPerPoint + 0.5);
        } else if (op == "d") {
            state.dashing = line.Number(0) == 0 ? 0 : kDashed;
        } else if (op == "g" || op == "G") {
            (op == "g" ? state.fillColor : state.lineColor) = GrayColor(line.Number(0));
        } else if (op == "rg" || op == "RG") {
            (op == "rg" ? state.fillColor : state.lineColor) = RgbColor(line);
        } else if (op == "k" || op == "K") {
            (op == "k" ? state.fillColor : state.lineColor) = CmykColor(line, state.cmyk);
        } else if (op == "re" || op == "c" || op == "l" || op == "m" || op == "h") {
            // Path lines are kept with their newline, so ConvertPath can walk them line by line.
            state.path += text + "\n";
        } else if (op == "W" || op == "W*") {
            state.clip = state.matrixSeen ? state.path : std::string();
            // Clearing the path keeps the clip outline out of the drawn shapes.
            state.path.clear();
            SetClipRect(state);
        }
    }
}

// The clip rectangle is the box around the clip path's points, in page coordinates. The
// PostScript pass writes its clip lines before the matrix, so a fragment from it never sets
// one, and the whole page stays the clip rectangle.
void CRtfLine::SetClipRect(const TDrawState &state)
{
    CLineCursor cursor(state.clip);
    std::string text;
    std::vector<TPoint> points;
    const auto add = [&state, &points](double x, double y) {
        points.push_back(state.ToPage(x, y));
    };
    while (cursor.Next(text)) {
        const TFragmentLine line(text);
        if (line.op == "re") {
            add(line.Number(0), line.Number(1));
            add(line.Number(0) + line.Number(2), line.Number(1) + line.Number(3));
            continue;
        }
        // A curve contributes three point pairs, a move or line one, and a close none.
        const size_t pairs = line.op == "c" ? 3 : (line.op == "m" || line.op == "l") ? 1 : 0;
        for (size_t i = 0; i < pairs; ++i)
            add(line.Number(2 * i), line.Number(2 * i + 1));
    }
    // With no points, the clip rectangle stays as it was.
    if (points.empty())
        return;
    // Starting from the first point means min and max need no sentinel values.
    TClipRect clip{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const TPoint &p : points) {
        clip.m_minX = std::min(clip.m_minX, p.x), clip.m_maxX = std::max(clip.m_maxX, p.x);
        clip.m_minY = std::min(clip.m_minY, p.y), clip.m_maxY = std::max(clip.m_maxY, p.y);
    }
    m_clipRect = clip;
}

TDocShape CRtfLine::WriteShape(const TShapeText &shape, TDrawState &state) const
{
    TDocShape out;
    const CRect &r = shape.twips;
    out.m_box = TDocBox{r.left, r.top, r.right, r.bottom};
    // Each shape takes a fresh id, and its stacking follows from that id.
    out.m_id = NextShapeId();
    out.m_stacking = StackingOf(out.m_id);
    out.m_points = shape.points;
    out.m_segments = shape.segmentKinds;
    out.m_rtfVertices = shape.vertices;
    out.m_rtfSegments = shape.segments;
    out.m_filled = state.fill;
    out.m_fill = DocColorOfValue(long(state.fillColor));
    out.m_stroked = state.stroke;
    out.m_line = DocColorOfValue(long(state.lineColor));
    out.m_lineWidth = state.lineWidth;
    out.m_dashing = state.dashing;
    // A thin rectangle is outlined in its fill colour, so that a rule drawn as a fill stays visible.
    out.m_outlined = state.thin;
    out.m_outline = out.m_fill;
    // Reset after each shape, so the outline applies only to the shape it was set for.
    state.thin = false;
    return out;
}
