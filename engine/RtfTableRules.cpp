// The rules and fills of the page's line drawings, read from their fragments.
#include "engine/RtfTableRules.h"

#include "engine/RtfLinePath.h"
#include "engine/RtfUnits.h"

#include <algorithm>
#include <cmath>

namespace
{

// A filled box at most this thick (XML units) is a rule drawn as a fill.
constexpr double kThinFill = 4;
// Shorter pieces are dots, dashes or glyph parts, never table rules.
constexpr double kShortestRule = 6;
// Strokes without a width of their own are drawn half a point wide.
constexpr double kDefaultStroke = 0.75;
// All three channels at 255 in the red | green << 8 | blue << 16 packing; fills of this colour
// give no background.
constexpr uint32_t kWhite = 0xFFFFFF;
// Drawings this far off the page (XML units) are no table's: the finders' sums stay in range.
constexpr double kFarOff = 1e6;

bool FarOff(double a, double b, double c)
{
    // Written as a negated conjunction so a NaN coordinate also counts as far off.
    return !(std::fabs(a) < kFarOff && std::fabs(b) < kFarOff && std::fabs(c) < kFarOff);
}

struct TPoint
{
    double x = 0;
    double y = 0;
};

uint32_t Channel(double value)
{
    // Clamps to 0 to 1 and rounds: 0.5 becomes 127.5 plus 0.5, so 128.
    return uint32_t(std::min(std::max(value, 0.0), 1.0) * 255 + 0.5);
}

uint32_t ColorOf(const TFragmentLine &line, float (&cmyk)[4])
{
    // Grey repeats one channel in all three bytes: 0.5 gives 128 in red, green and blue.
    if (line.op == "g" || line.op == "G")
        return Channel(line.Number(0)) * 0x010101;
    if (line.op == "rg" || line.op == "RG")
        return Channel(line.Number(0)) | Channel(line.Number(1)) << 8 | Channel(line.Number(2)) << 16;
    // Any other operator is read as CMYK; numbers it lacks keep the reader's earlier values, as
    // the array is shared by fill and stroke colours.
    for (size_t i = 0; i < 4 && i < line.numbers.size(); ++i)
        cmyk[i] = float(line.numbers[i]);
    int red = 0, green = 0, blue = 0;
    CmykToRgb(cmyk[0], cmyk[1], cmyk[2], cmyk[3], red, green, blue);
    return uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
}

// One drawing's state while its fragment is read: an upright matrix only.
class CFragmentReader
{
public:
    CFragmentReader(size_t record, double pageBottom, TTableRules &rules)
        : m_record(record), m_pageBottom(pageBottom), m_rules(rules)
    {
    }

    void Read(const std::string &fragment);

private:
    // Only scale and offset apply; y is flipped from the drawing's upward axis into the page's
    // downward one by subtracting from the page bottom.
    TPoint ToPage(double x, double y) const { return TPoint{m_a * x + m_e, m_pageBottom - (m_d * y + m_f)}; }
    void ReadLine(const TFragmentLine &line);
    void Paint(bool stroke, bool fill);
    void StrokeSubpath(const std::vector<TPoint> &points);
    void FillSubpath(const std::vector<TPoint> &points);
    void AddRule(bool horizontal, double at, double from, double to, double width, uint32_t color);

    size_t m_record;
    double m_pageBottom;
    TTableRules &m_rules;
    double m_a = 1.5, m_d = 1.5, m_e = 0, m_f = 0;
    bool m_turned = false;
    // Matches w, which scales a width by the horizontal factor; the default factor is m_a's
    // starting value.
    double m_lineWidth = kDefaultStroke * 1.5;
    uint32_t m_fillColor = 0;
    uint32_t m_lineColor = 0;
    float m_cmyk[4] = {0, 0, 0, 0};
    std::vector<std::vector<TPoint>> m_subpaths;
    uint32_t m_parts = 0;
};

void CFragmentReader::Read(const std::string &fragment)
{
    CLineCursor cursor(fragment);
    std::string text;
    std::string lastOp;
    while (cursor.Next(text)) {
        const TFragmentLine line(text);
        ReadLine(line);
        lastOp = line.op;
    }
    // A turned matrix paints nothing, leaving the record's count at zero.
    if (!m_turned)
        Paint(lastOp == "S" || lastOp == "B" || lastOp == "B*", lastOp.find('f') != std::string::npos ||
                                                                     lastOp == "B" || lastOp == "B*");
    m_rules.m_parts[m_record] = m_parts;
}

void CFragmentReader::ReadLine(const TFragmentLine &line)
{
    const std::string &op = line.op;
    if (op == "cm") {
        m_a = line.Number(0), m_d = line.Number(3), m_e = line.Number(4), m_f = line.Number(5);
        m_turned = line.Number(1) != 0 || line.Number(2) != 0;
    } else if (op == "w") {
        // The width is scaled when read, so a later cm does not rescale it.
        m_lineWidth = line.Number(0) * std::fabs(m_a);
    } else if (op == "g" || op == "rg" || op == "k") {
        m_fillColor = ColorOf(line, m_cmyk);
    } else if (op == "G" || op == "RG" || op == "K") {
        m_lineColor = ColorOf(line, m_cmyk);
    } else if (op == "m") {
        m_subpaths.push_back({ToPage(line.Number(0), line.Number(1))});
    } else if (op == "l" && !m_subpaths.empty()) {
        m_subpaths.back().push_back(ToPage(line.Number(0), line.Number(1)));
    } else if (op == "h" && !m_subpaths.empty() && m_subpaths.back().size() > 1) {
        // The subpath is closed by repeating its first point, only once it has a segment.
        m_subpaths.back().push_back(m_subpaths.back().front());
    } else if (op == "re") {
        const double x = line.Number(0), y = line.Number(1), w = line.Number(2), h = line.Number(3);
        m_subpaths.push_back({ToPage(x, y), ToPage(x + w, y), ToPage(x + w, y + h), ToPage(x, y + h), ToPage(x, y)});
    } else if (op == "c") {
        // A curve makes its subpath no table's business.
        m_subpaths.push_back({});
    } else if (op == "W" || op == "W*") {
        // Clipping discards the collected subpaths, so a clip box is never read as a rule or fill.
        m_subpaths.clear();
    }
}

void CFragmentReader::Paint(bool stroke, bool fill)
{
    // Fill wins over stroke, so a B path gives fills only; single points are skipped.
    for (const std::vector<TPoint> &points : m_subpaths) {
        if (points.size() < 2)
            continue;
        if (fill)
            FillSubpath(points);
        else if (stroke)
            StrokeSubpath(points);
    }
}

void CFragmentReader::StrokeSubpath(const std::vector<TPoint> &points)
{
    for (size_t i = 1; i < points.size(); ++i) {
        const TPoint &p = points[i - 1], &q = points[i];
        // A segment within half a unit of level is a horizontal rule at its mean y: (10, 50) to
        // (200, 50.3) gives a rule at 50.15, stored as 50. Diagonal segments give nothing.
        if (std::fabs(p.y - q.y) < 0.5)
            AddRule(true, (p.y + q.y) / 2, std::min(p.x, q.x), std::max(p.x, q.x), m_lineWidth, m_lineColor);
        else if (std::fabs(p.x - q.x) < 0.5)
            AddRule(false, (p.x + q.x) / 2, std::min(p.y, q.y), std::max(p.y, q.y), m_lineWidth, m_lineColor);
    }
}

// Only boxes with upright sides count; a thin one is a rule, a wider one a background.
void CFragmentReader::FillSubpath(const std::vector<TPoint> &points)
{
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (size_t i = 0; i < points.size(); ++i) {
        const TPoint &p = points[i], &q = points[(i + 1) % points.size()];
        // One slanted edge rejects the whole subpath.
        if (std::fabs(p.x - q.x) >= 0.5 && std::fabs(p.y - q.y) >= 0.5)
            return;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const double width = maxX - minX, height = maxY - minY;
    // A box 10 to 200 wide and 50 to 52 high becomes a horizontal rule at 51 from 10 to 200, 2
    // units thick; the floor of 0.5 keeps a zero-height box visible.
    if (height <= kThinFill && width > height)
        return AddRule(true, (minY + maxY) / 2, minX, maxX, std::max(height, 0.5), m_fillColor);
    if (width <= kThinFill && height > width)
        return AddRule(false, (minX + maxX) / 2, minY, maxY, std::max(width, 0.5), m_fillColor);
    // Backgrounds need both sides at least kShortestRule and a colour other than white; the second
    // FarOff checks the fourth coordinate.
    if (m_fillColor == kWhite || width < kShortestRule || height < kShortestRule || FarOff(minX, maxX, minY) ||
        FarOff(maxY, 0, 0))
        return;
    TTableFill fill;
    fill.m_box = CRect{TruncToInt(minX + 0.5), TruncToInt(minY + 0.5), TruncToInt(maxX + 0.5), TruncToInt(maxY + 0.5)};
    fill.m_color = m_fillColor;
    fill.m_record = m_record;
    m_rules.m_fills.push_back(fill);
    ++m_parts;
}

void CFragmentReader::AddRule(bool horizontal, double at, double from, double to, double width, uint32_t color)
{
    if (to - from < kShortestRule || FarOff(at, from, to))
        return;
    TTableRule rule;
    rule.m_at = TruncToInt(std::floor(at + 0.5));
    rule.m_from = TruncToInt(std::floor(from + 0.5));
    rule.m_to = TruncToInt(std::floor(to + 0.5));
    // At least 1 twip, because a width of 0 means an undrawn edge in TCellEdge.
    rule.m_widthTwips = std::max(1, ToTwips(width));
    rule.m_color = color;
    rule.m_record = m_record;
    (horizontal ? m_rules.m_horizontal : m_rules.m_vertical).push_back(rule);
    ++m_parts;
}

} // namespace

TTableRules ReadTableRules(const CRtfShpObjectArray &graphics, const CRect &pageBox)
{
    TTableRules rules;
    // One count per record, so counts index like the list; records that are not line drawings keep
    // 0.
    rules.m_parts.assign(graphics.size(), 0);
    for (size_t i = 0; i < graphics.size(); ++i) {
        const auto *line = dynamic_cast<const CRtfLine *>(graphics[i].get());
        if (line == nullptr || line->m_pathText.empty())
            continue;
        // A fresh reader per record keeps matrix, colours and width from carrying over between
        // drawings.
        CFragmentReader reader(i, pageBox.bottom, rules);
        reader.Read(line->m_pathText);
    }
    return rules;
}
