#include "engine/RtfXmlText.h"

#include "engine/EngineState.h"
#include "engine/RtfHyperlinks.h"
#include "engine/RtfObjects.h"
#include "engine/RtfRunText.h"
#include "engine/RtfPage.h"
#include "engine/RtfUnits.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Consecutive rotated items usually spell one rotated line that the PDF drew piece by piece,
// so each box is placed against the box written before it, across pages and documents.
TTextBoxState &TextBox()
{
    return EngineState().m_textBox;
}

constexpr double kRadiansPerDegree = 3.14 / 180;

void StoreBox(const CRect &box, const CRect &initial, int32_t angle)
{
    TTextBoxState &state = TextBox();
    state.m_box = box;
    state.m_initialTop = initial.top;
    state.m_initialLeft = initial.left;
    state.m_angle = angle;
}

enum class Spacing
{
    Heights,
    Widths,
};

// The box of `initial`'s size, centred one half-extent of both boxes away from the previous
// box's centre in the direction (dx, dy).
CRect ContinueBox(const CRect &initial, double dx, double dy, Spacing spacing)
{
    const CRect &p = TextBox().m_box;
    const int32_t cx = (p.left + p.right) / 2;
    const int32_t cy = (p.top + p.bottom) / 2;
    const int32_t w = initial.right - initial.left;
    const int32_t h = initial.bottom - initial.top;
    const int32_t d = spacing == Spacing::Heights ? (p.bottom - p.top + h) / 2 : (p.right - p.left + w) / 2;
    CRect box;
    box.left = static_cast<int32_t>(cx + d * dx - w / 2);
    box.right = static_cast<int32_t>(cx + d * dx + w / 2);
    box.top = static_cast<int32_t>(cy + d * dy - h / 2);
    box.bottom = static_cast<int32_t>(cy + d * dy + h / 2);
    return box;
}

// Text reading upwards.
CRect UpwardBox(const CRect &r, int32_t angle)
{
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    if (angle > 45 && angle <= 90) {
        CRect initial;
        initial.left = ToTwips(r.left - 0.55 * h);
        initial.top = ToTwips(r.top - w);
        initial.right = initial.left + ToTwips(h);
        initial.bottom = initial.top + ToTwips(w + 2);
        CRect box = initial;
        if (TextBox().m_angle != 0 && angle == 90) {
            // Stacked on the previous box unless both started at the same height.
            if (TextBox().m_initialTop != initial.top) {
                box.bottom = TextBox().m_box.top;
                box.top = TextBox().m_box.top - (initial.bottom - initial.top);
            }
        } else if (TextBox().m_angle != 0) {
            const double a = angle * kRadiansPerDegree;
            box = ContinueBox(initial, std::cos(a), -std::sin(a), Spacing::Heights);
        }
        StoreBox(box, initial, angle);
        return box;
    }
    if (angle > 0 && angle <= 45) {
        // Slanted text: kept where it is, with the page's height squeezed a little.
        const CRect box{ToTwips(r.left), ToTwips(0.87 * r.top), ToTwips(r.right), ToTwips(0.87 * r.bottom)};
        StoreBox(box, box, angle);
        return box;
    }
    StoreBox(CRect(), CRect(), angle);
    return CRect();
}

// Text reading downwards.
CRect DownwardBox(const CRect &r, int32_t angle)
{
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    const double theta = (90 - std::abs(static_cast<double>(angle))) * kRadiansPerDegree;
    if ((angle > -90 && angle < -45) || (angle >= 270 && angle < 315)) {
        CRect initial;
        initial.left = ToTwips(r.left);
        initial.top = ToTwips(r.top);
        initial.right = initial.left + ToTwips(h + 2);
        initial.bottom = initial.top + ToTwips(1.4 * w + 2);
        const CRect box =
            TextBox().m_angle != 0 ? ContinueBox(initial, std::sin(theta), std::cos(theta), Spacing::Heights) : initial;
        StoreBox(box, initial, angle);
        return box;
    }
    const CRect initial{ToTwips(r.left), ToTwips(r.top), ToTwips(r.right), ToTwips(r.bottom)};
    if (TextBox().m_angle == 0)
        return initial;
    const CRect box = ContinueBox(initial, std::sin(theta), std::cos(theta), Spacing::Widths);
    StoreBox(box, initial, angle);
    return box;
}

// Upside-down text, set off to the left by its own width and the page's margin.
CRect UpsideDownBox(const CRect &r, uint32_t margin)
{
    const int32_t w = r.right - r.left;
    CRect box;
    box.left = ToTwips(static_cast<int32_t>(static_cast<int64_t>(r.left - 2.5 * w - margin)));
    box.top = ToTwips(r.top);
    box.right = box.left + ToTwips(2.5 * w);
    box.bottom = box.top + ToTwips(r.bottom - r.top);
    return box;
}

// The colour as red + 256 green + 65536 blue; black when the table has no such entry.
long ColorValue(const CRtfColorList *colors, uint32_t index)
{
    if (!colors)
        return 0;
    uint32_t position = 0;
    for (auto pos = colors->GetHeadPosition(); pos; ++position) {
        const RtfColorData *color = colors->GetNext(pos);
        if (position == index)
            return color->m_rgb[0] + 256L * color->m_rgb[1] + 65536L * color->m_rgb[2];
    }
    return 0;
}

// The box above is where the turned text lies. LibreOffice, which reads and saves our
// documents, takes the rectangle of a shape as the shape before it is turned, so a shape turned
// by a quarter is written with the same centre and its width and height exchanged.
CRect UnturnedBox(const CRect &box, long long degrees)
{
    const long long half = ((degrees % 180) + 180) % 180;
    if (half <= 45 || half >= 135)
        return box;
    const long long cx = (static_cast<long long>(box.left) + box.right) / 2;
    const long long cy = (static_cast<long long>(box.top) + box.bottom) / 2;
    const long long halfWidth = (static_cast<long long>(box.bottom) - box.top) / 2;
    const long long halfHeight = (static_cast<long long>(box.right) - box.left) / 2;
    CRect unturned;
    unturned.left = static_cast<int32_t>(cx - halfWidth);
    unturned.right = static_cast<int32_t>(cx + halfWidth);
    unturned.top = static_cast<int32_t>(cy - halfHeight);
    unturned.bottom = static_cast<int32_t>(cy + halfHeight);
    return unturned;
}

// The word-art string is plain text: run formatting inside it would be drawn as letters, and
// the face and colour come from gtextFont and fillColor. Links keep their display text.
std::string ShapeText(const CRtfSentence &sentence)
{
    std::string text;
    for (auto pos = sentence.GetHeadPosition(); pos;)
        text += EscapeRunText(sentence.GetNext(pos)->m_text);
    return StripHyperlinks(text);
}

} // namespace

CRect CRtfXmlText::GetTextBoxRect()
{
    if (!m_page)
        return CRect();
    const int32_t rotation = m_page->m_rotation;
    if (rotation == 90 || rotation == 180 || rotation == 270 || m_direction == 0)
        return CRect();
    switch (m_direction) {
    case 90:
        return UpwardBox(m_rect, m_angle);
    case 270:
        return DownwardBox(m_rect, m_angle);
    default:
        return UpsideDownBox(m_rect, static_cast<uint32_t>(m_page->m_margins.left));
    }
}

bool CRtfXmlText::GetTextBox(TDocTextBox &textBox)
{
    const CRect box = GetTextBoxRect();
    if (box.right <= box.left || box.bottom <= box.top)
        return false;
    const long long degrees = 360 - static_cast<long long>(m_angle);
    const CRect unturned = UnturnedBox(box, degrees);
    textBox.m_box = TDocBox{unturned.left, unturned.top, unturned.right, unturned.bottom};
    textBox.m_id = ++TextBox().m_shapeCount;
    textBox.m_rotation = degrees * 65536;
    textBox.m_text = DocTextFromRtf(ShapeText(m_sentence));
    textBox.m_face = FaceName();
    textBox.m_color = DocColorOfValue(ColorValue(m_colors, m_colorIndex));
    return true;
}

std::string CRtfXmlText::GetTextBoxRtf()
{
    TDocTextBox box;
    return GetTextBox(box) ? RtfTextBoxShape(box) : std::string();
}
