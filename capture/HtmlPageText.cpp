#include "capture/HtmlPageText.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <GfxFont.h>
#include <GfxState.h>

namespace {

double NearZero(double value)
{
    return std::fabs(value) < 0.001 ? 0 : value;
}

// Type 3 glyphs live in their own glyph space: scale by the width of "m" and the font matrix.
double Type3FontSize(const GfxFont &font, double size)
{
    const auto &font8 = static_cast<const Gfx8BitFont &>(font);
    for (int code = 0; code < 256; ++code) {
        const char *name = font8.getCharName(code);
        if (name && std::strcmp(name, "m") == 0) {
            const double width = font8.getWidth(static_cast<unsigned char>(code));
            if (width != 0)
                size *= width / 0.6;
            break;
        }
    }
    const double *matrix = font.getFontMatrix();
    if (matrix[0] != 0)
        size *= std::fabs(matrix[3] / matrix[0]);
    return size;
}

// Fill colour as 0..255 components; a component out of range makes the colour black.
HtmlColor FillColor(GfxState *state)
{
    GfxRGB rgb;
    state->getFillRGB(&rgb);
    const double components[3] = { colToDbl(rgb.r) * 255, colToDbl(rgb.g) * 255, colToDbl(rgb.b) * 255 };
    for (double component : components) {
        if (!(component >= 0 && component <= 255)) {
            std::printf("Error : Bad color \n");
            return HtmlColor();
        }
    }
    return HtmlColor { static_cast<int>(components[0]), static_cast<int>(components[1]), static_cast<int>(components[2]) };
}

// Bold (1) and italic (2) as the font's descriptor gives them: its flags and its weight.
int DescriptorStyle(const GfxFont &font)
{
    int style = 0;
    if (font.isBold() || font.getWeight() >= GfxFont::W600)
        style |= 1;
    if (font.isItalic())
        style |= 2;
    return style;
}

} // namespace

int HtmlTrunc(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

int HtmlTextDirection(const GfxState *state)
{
    // The way a glyph advances on the device (y grows downwards), where the page's own turn
    // is already applied; text upright on the turned page runs along the page's rotation,
    // which is how the page's text is read back.
    const double *text = state->getTextMat();
    const double *ctm = state->getCTM();
    const double dx = NearZero(text[0] * ctm[0] + text[1] * ctm[2]);
    const double dy = NearZero(text[0] * ctm[1] + text[1] * ctm[3]);
    int angle = 0;
    if (std::fabs(dy) > std::fabs(dx))
        angle = dy < 0 ? 90 : 270;
    else if (dx < 0)
        angle = 180;
    switch ((angle + state->getRotate()) % 360) {
    case 90:
        return 4;
    case 180:
        return 2;
    case 270:
        return 3;
    default:
        return 1;
    }
}

HtmlPageText::HtmlPageText(std::string pictureExtension) : m_links(std::make_unique<HtmlLinkList>()), m_pictureExtension(std::move(pictureExtension)) { }

HtmlPageText::~HtmlPageText()
{
    DeleteRuns();
}

void HtmlPageText::DeleteRuns()
{
    delete m_current;
    m_current = nullptr;
    delete m_held;
    m_held = nullptr;
    while (m_first) {
        HtmlTextRun *next = m_first->m_next;
        delete m_first;
        m_first = next;
    }
    m_last = nullptr;
}

void HtmlPageText::StartPage(int width, int height, int rotation)
{
    DeleteRuns();
    m_links = std::make_unique<HtmlLinkList>();
    m_fontsBeforePage = m_fonts.Size();
    m_pageWidth = width;
    m_pageHeight = height;
    m_rotation = rotation;
}

void HtmlPageText::UpdateFont(GfxState *state)
{
    m_fontSize = state->getTransformedFontSize();
    const std::shared_ptr<GfxFont> &font = state->getFont();
    if (font && font->getType() == fontType3)
        m_fontSize = Type3FontSize(*font, m_fontSize);
}

int HtmlPageText::FontIndex(GfxState *state, const GfxFont &font)
{
    // The size as the page shows it: the font size through the text matrix and the current
    // transformation (m_fontSize, in device pixels) back in points.
    const double dpi = state->getHDPI() > 0 ? state->getHDPI() : 72;
    int size = HtmlTrunc(std::ceil(m_fontSize * 72 / dpi - 0.05));
    if (size < 1)
        size = 1;
    return m_fonts.AddFont(font.getName(), size, FillColor(state), DescriptorStyle(font));
}

void HtmlPageText::StartRun(GfxState *state)
{
    double x, y;
    state->transform(state->getCurX(), state->getCurY(), &x, &y);
    double yMin = y - 0.95 * m_fontSize;
    double yMax = y + 0.35 * m_fontSize;
    int font = 0;
    if (const GfxFont *gfxFont = state->getFont().get()) {
        yMin = y - gfxFont->getAscent() * m_fontSize;
        yMax = y - gfxFont->getDescent() * m_fontSize;
        font = FontIndex(state, *gfxFont);
    }
    if (yMin == yMax) {
        yMin = y;
        yMax = y + 1;
    }
    HtmlTextRun::SSpacing spacing;
    spacing.m_charSpace = state->getCharSpace();
    spacing.m_wordSpace = state->getWordSpace();
    spacing.m_horizScaling = state->getHorizScaling();
    spacing.m_rise = state->getRise();
    spacing.m_leading = state->getLeading();
    m_current = new HtmlTextRun(yMin, yMax, font, spacing);
}

void HtmlPageText::AppendRun(HtmlTextRun *run)
{
    if (!run)
        return;
    if (run->Length() == 0) {
        delete run;
        return;
    }
    run->ReverseIfRightToLeft();
    if (m_last)
        m_last->m_next = run;
    else
        m_first = run;
    m_last = run;
}

void HtmlPageText::FinishRun()
{
    AppendRun(m_held);
    m_held = nullptr;
    AppendRun(m_current);
    m_current = nullptr;
}

void HtmlPageText::BeginString(GfxState *state)
{
    if (m_current && m_held) {
        FinishRun();
    } else {
        AppendRun(m_current);
        m_current = nullptr;
    }
    StartRun(state);
}

void HtmlPageText::EndString()
{
    // Pages position right-to-left text glyph by glyph, one string each: a run that may go on
    // right to left is held until the next character shows whether it continues it.
    if (!m_current || m_current->Length() == 0 || m_current->m_letters == 1) {
        FinishRun();
        return;
    }
    AppendRun(m_held);
    m_held = m_current;
    m_current = nullptr;
}

bool HtmlPageText::ContinuesHeld(int direction, int letters, double x) const
{
    const HtmlTextRun &held = *m_held, &fresh = *m_current;
    const HtmlTextRun::SSpacing &a = held.m_spacing, &b = fresh.m_spacing;
    // Blanks, punctuation and digits may still turn out to lead into right-to-left letters.
    return letters != 1 && fresh.Length() == 0 && direction == held.m_direction && fresh.m_font == held.m_font
        && std::fabs(fresh.m_yMin - held.m_yMin) < 0.01 && std::fabs(fresh.m_yMax - held.m_yMax) < 0.01 && a.m_charSpace == b.m_charSpace
        && a.m_wordSpace == b.m_wordSpace && a.m_horizScaling == b.m_horizScaling && a.m_rise == b.m_rise && a.m_leading == b.m_leading
        && std::fabs(x - held.LastRightEdge()) <= 0.1 * (held.m_yMax - held.m_yMin);
}

void HtmlPageText::AddChar(GfxState *state, double x, double y, double dx, double dy, const Unicode *u, int uLen)
{
    if (uLen <= 0 || !u)
        return;
    double x1, y1;
    state->transform(x, y, &x1, &y1);
    const int direction = HtmlTextDirection(state);
    if (m_held && m_current && ContinuesHeld(direction, HtmlLetterOrder(u[0]), x1)) {
        delete m_current;
        m_current = m_held;
        m_held = nullptr;
    } else if (m_held) {
        AppendRun(m_held);
        m_held = nullptr;
    }
    // An empty run needs no restart: a new one from the same state would be identical.
    if (!m_current) {
        StartRun(state);
    } else if (m_current->Length() > 0
               && (direction != m_current->m_direction || !m_current->Admits(HtmlLetterOrder(u[0])) || std::fabs(x1 - m_current->LastRightEdge()) > 0.1 * (m_current->m_yMax - m_current->m_yMin))) {
        FinishRun();
        StartRun(state);
    }
    double dx2, dy2, w, h;
    state->textTransformDelta(state->getCharSpace() * state->getHorizScaling(), 0, &dx2, &dy2);
    state->transformDelta(dx - dx2, dy - dy2, &w, &h);
    w /= uLen;
    h /= uLen;
    for (int i = 0; i < uLen; ++i)
        m_current->AddChar(u[i], direction, HtmlLetterOrder(u[i]), x1 + i * w, w);
}

void HtmlPageText::ConvertRuns(const UnicodeMap *latin1)
{
    for (HtmlTextRun *run = m_first; run; run = run->m_next) {
        run->Encode(latin1);
        run->m_link = m_links->FindForRun(run->m_xMin, run->m_yMin, run->m_xMax, run->m_yMax);
    }
}
