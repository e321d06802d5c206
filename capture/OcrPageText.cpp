/*
 * Turns Tesseract's lines into text runs on the captured page. AddRecognisedText scales the
 * picture's pixels into the page's device pixels. AddLine builds one run per line that has words,
 * registers a font whose point size comes from the line's pixel size, decodes each word with
 * AppendUtf8CodePoints and spreads its characters evenly over the word's box, joining words with
 * one blank that fills the gap.
 */
#include "capture/OcrPageText.h"

#include "capture/HtmlPageText.h"

#include <algorithm>
#include <cmath>

namespace {

// Recognised text has no font of its own: a common sans-serif face, in black.
const char *const kRecognisedFont = "Arial";

// A run's box around the baseline, as the capture sets it for a font without metrics.
constexpr double kAscent = 0.9;
constexpr double kDescent = 0.25;

// The length of a UTF-8 sequence from its lead byte; 0 for continuation bytes (10xxxxxx) and for
// bytes from 0xF8 up, which start none.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

void AddLine(HtmlPageText &page, const TOcrLine &line, double scale, double dpi)
{
    const double size = std::max(1.0, line.m_size * scale);
    const int points = std::max(1, static_cast<int>(std::lround(size * 72 / dpi)));
    const int font = page.AddRecognisedFont(kRecognisedFont, points);
    const double baseline = line.m_baseline * scale;
    // The box hangs on the baseline: with size 20 it spans from 18 above the baseline to 5 below
    // it.
    auto run = std::make_unique<HtmlTextRun>(baseline - kAscent * size, baseline + kDescent * size, font, HtmlTextRun::SSpacing());
    std::vector<unsigned int> chars;
    double previousRight = -1;
    for (const TOcrWord &word : line.m_words) {
        const double left = word.m_left * scale, right = word.m_right * scale;
        // Before every word but the first comes a blank starting at the previous word's right
        // edge; its width is the gap, 0 when the words overlap.
        if (previousRight >= 0)
            run->AddChar(' ', 1, 0, previousRight, std::max(0.0, left - previousRight));
        chars.clear();
        AppendUtf8CodePoints(word.m_text, chars);
        // A word 30 pixels wide with 3 characters gives each 10 pixels, starting at left, left +
        // 10 and left + 20; the divisor is at least 1.
        const double advance = (right - left) / std::max<size_t>(1, chars.size());
        for (size_t i = 0; i < chars.size(); ++i)
            run->AddChar(chars[i], 1, HtmlLetterOrder(chars[i]), left + i * advance, advance);
        previousRight = right;
    }
    page.AddRecognisedRun(std::move(run));
}

} // namespace

void AppendUtf8CodePoints(const std::string &text, std::vector<unsigned int> &out)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = SequenceLength(lead);
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
        // For "é" (C3 A9): 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        unsigned int code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : 0xFFFD);
        // After a bad continuation byte only the lead byte is skipped, so the next byte is decoded
        // afresh.
        i += valid ? length : 1;
    }
}

void AddRecognisedText(HtmlPageText &page, const TOcrPage &ocr, double dpi)
{
    if (ocr.m_width <= 0 || ocr.m_height <= 0)
        return;
    // A picture turned upright may be wider than the page: it is fitted into the page.
    const double scale = std::min(static_cast<double>(page.PageWidth()) / ocr.m_width, static_cast<double>(page.PageHeight()) / ocr.m_height);
    for (const TOcrLine &line : ocr.m_lines)
        if (!line.m_words.empty())
            AddLine(page, line, scale, dpi);
}
