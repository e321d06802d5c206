// The path of a line drawing turned into the vertices and segments of its shapes.
#include "engine/RtfLinePath.h"

#include "engine/RtfUnits.h"

#include <cstdlib>

namespace
{

// Numbers beyond any page are pinned here, so that every later conversion to an integer stays
// defined whatever a fragment holds.
const double kLargestNumber = 1e12;
// Bézier curves are drawn as this many straight pieces.
const int kCurvePoints = 20;
// Codes of the Office path segment format: move to, line to, close, end.
const char kSegmentMoveTo[] = "16384;";
const char kSegmentLineTo[] = "45824;";
const char kSegmentClose[] = "24577;";
const char kSegmentEnd[] = "32768";

double ReadNumber(const std::string &token)
{
    char *end = nullptr;
    const double value = std::strtod(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0' || !std::isfinite(value))
        return 0;
    return std::min(std::max(value, -kLargestNumber), kLargestNumber);
}

std::string SegmentText(size_t count, bool closed)
{
    const size_t entries = 2 * count + (closed ? 2 : 1);
    std::string text = "2;" + std::to_string(entries) + ";" + kSegmentMoveTo;
    for (size_t i = 1; i < count; ++i)
        text += std::string(kSegmentLineTo) + "1;";
    text += kSegmentLineTo;
    if (closed)
        text += kSegmentClose;
    return text + kSegmentEnd;
}

} // namespace

TFragmentLine::TFragmentLine(const std::string &line)
{
    const size_t blank = line.rfind(' ');
    op = blank == std::string::npos ? line : line.substr(blank + 1);
    const std::string fields = blank == std::string::npos ? std::string() : line.substr(0, blank);
    size_t pos = 0;
    while (pos < fields.size()) {
        const size_t start = fields.find_first_not_of(" \t[]", pos);
        if (start == std::string::npos)
            break;
        const size_t stop = std::min(fields.find_first_of(" \t[]", start), fields.size());
        numbers.push_back(ReadNumber(fields.substr(start, stop - start)));
        pos = stop;
    }
}

bool CLineCursor::Next(std::string &line)
{
    while (m_end < m_text.size()) {
        m_start = m_end;
        const size_t feed = m_text.find('\n', m_start);
        const size_t stop = feed == std::string::npos ? m_text.size() : feed;
        m_end = feed == std::string::npos ? m_text.size() : feed + 1;
        if (stop > m_start) {
            line = m_text.substr(m_start, stop - m_start);
            return true;
        }
    }
    return false;
}

// A stroke ends its shape at every "h"; a fill keeps its subpaths in one shape, so that the
// holes of an outline stay holes. A new subpath that follows an open one starts a new shape.
size_t CRtfLine::ConvertPath(const std::string &text, TDrawState &state, TShapeText &shape)
{
    const bool strokeOnly = m_paintOp == "S";
    std::vector<TPoint> points;
    bool afterClose = false;
    size_t next = 0;
    state.thin = false;
    CLineCursor cursor(text);
    std::string lineText;
    while (cursor.Next(lineText)) {
        const TFragmentLine line(lineText);
        const bool closedBefore = afterClose;
        afterClose = false;
        if (line.op == "m" && !points.empty() && !closedBefore) {
            next = cursor.Start();
            break;
        }
        if (line.op == "m" || line.op == "l") {
            points.push_back(state.ToPage(line.Number(0), line.Number(1)));
        } else if (line.op == "c") {
            std::vector<TPoint> curve;
            for (size_t i = 0; i < 3; ++i)
                curve.push_back(state.ToPage(line.Number(2 * i), line.Number(2 * i + 1)));
            // A curve that opens its shape starts at its first control point.
            curve.insert(curve.begin(), points.empty() ? curve.front() : points.back());
            FlattenCurve(curve);
            points.insert(points.end(), curve.begin(), curve.end());
        } else if (line.op == "re") {
            AddRectangle(line.numbers, state, points);
        } else if (line.op == "h") {
            if (!points.empty() && points.back() != points.front())
                points.push_back(points.front());
            afterClose = true;
            if (strokeOnly) {
                next = cursor.End();
                break;
            }
        }
    }
    // A shape without any point writes nothing.
    if (points.empty())
        return next;
    if (!strokeOnly && points.back() != points.front())
        points.push_back(points.front());
    shape.segments = SegmentText(points.size(), points.front() == points.back());

    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const TPoint &p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    shape.vertices = "8;" + std::to_string(points.size()) + ";";
    for (const TPoint &p : points) {
        const TDocPoint point{ToTwips(std::trunc(p.x - minX + 0.5)), ToTwips(std::trunc(p.y - minY + 0.5))};
        shape.vertices += "(" + std::to_string(point.m_x) + "," + std::to_string(point.m_y) + ");";
        shape.points.push_back(point);
        shape.segmentKinds.push_back(shape.segmentKinds.empty() ? EDocSegment::MoveTo : EDocSegment::LineTo);
    }
    if (points.front() == points.back())
        shape.segmentKinds.push_back(EDocSegment::Close);
    m_bounds = CRect{TruncToInt(minX + 0.5), TruncToInt(minY + 0.5), TruncToInt(maxX + 0.5), TruncToInt(maxY + 0.5)};
    shape.twips =
        CRect{ToTwips(m_bounds.left), ToTwips(m_bounds.top), ToTwips(m_bounds.right), ToTwips(m_bounds.bottom)};
    return next;
}

// The corners of a rectangle, from its corner on the page in the direction the page is
// turned. A rectangle less than two units across in either direction is a rule drawn as a fill.
void CRtfLine::AddRectangle(const std::vector<double> &numbers, TDrawState &state, std::vector<TPoint> &points)
{
    const auto number = [&numbers](size_t i) { return i < numbers.size() ? numbers[i] : 0.0; };
    double x = number(0), y = number(1), w = number(2), h = number(3);
    if (w < 0)
        x -= std::fabs(w), w = std::fabs(w);
    if (h < 0)
        y -= std::fabs(h), h = std::fabs(h);
    const double tx = state.a * x + state.c * y + state.e;
    const double ty = state.b * x + state.d * y + state.f;
    const double H = state.pageHeight;
    const double a = std::fabs(state.a), b = std::fabs(state.b), c = std::fabs(state.c), d = std::fabs(state.d);
    TPoint corner;
    double down = 0, across = 0;
    bool thin = false;
    switch (m_rotation) {
    case 90:
    case 270:
        down = b * w, across = c * h;
        corner = m_rotation == 90 ? TPoint{tx, H - ty} : TPoint{tx - c * h, H - ty - b * w};
        thin = down <= 2 || across <= 2;
        break;
    case 180:
        down = d * h, across = a * w;
        corner = TPoint{tx - a * w, H - ty};
        thin = across <= 2 || down <= 2;
        break;
    default: {
        const double shiftedY = b * x + state.d * y + state.f;
        down = d * h, across = state.a * w;
        corner = TPoint{tx, state.d >= 0 ? H - shiftedY - d * h : H - shiftedY};
        thin = (across != 0 && across < 2) || (down != 0 && down < 2);
        break;
    }
    }
    const TPoint corners[] = {corner,
                              {corner.x, corner.y + down},
                              {corner.x + across, corner.y + down},
                              {corner.x + across, corner.y},
                              corner};
    for (TPoint p : corners)
        if (ClipPoint(p))
            points.push_back(p);
    if (thin)
        state.thin = true;
}

bool CRtfLine::ClipPoint(TPoint &point) const
{
    const TClipRect &clip = m_clipRect;
    if (clip.m_minX == 0 && clip.m_minY == 0 && clip.m_maxX == m_pageWidth && clip.m_maxY == m_pageHeight)
        return true;
    const auto inRange = [](double v, double low, double high) {
        return std::trunc(low) <= std::trunc(v) && std::trunc(v) <= std::trunc(high);
    };
    if (inRange(point.x, clip.m_minX, clip.m_maxX) && inRange(point.y, clip.m_minY, clip.m_maxY))
        return true;
    const bool outsideX = point.x < clip.m_minX || point.x > clip.m_maxX;
    const bool outsideY = point.y < clip.m_minY || point.y > clip.m_maxY;
    // A stroke corner outside the clip on both axes is dropped rather than drawn along its edge.
    if (m_paintOp == "S" && outsideX && outsideY)
        return false;
    point.x = std::min(std::max(point.x, clip.m_minX), clip.m_maxX);
    point.y = std::min(std::max(point.y, clip.m_minY), clip.m_maxY);
    return true;
}

void CRtfLine::FlattenCurve(std::vector<TPoint> &points)
{
    if (points.size() < 4)
        return;
    const TPoint p0 = points[0], p1 = points[1], p2 = points[2], p3 = points[3];
    points.clear();
    for (int i = 1; i <= kCurvePoints; ++i) {
        // t as a fraction of whole steps ends the curve exactly on its end point.
        const double t = double(i) / kCurvePoints;
        const double u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
        points.push_back(
            {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
    }
}
