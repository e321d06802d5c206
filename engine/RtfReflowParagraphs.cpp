/*
 * Builds paragraphs from a column's lines and writes them as model blocks. Build first sorts the
 * lines by top and merges overlapping pieces into single lines. It then takes the block's left and
 * right edges from the lines that are not special, and walks the lines in order. Each line either
 * continues the last paragraph (Continues) or closes it (Finish fixes its pitch and alignment) and
 * starts a new one. AddParagraphs depends on Build having run: it walks m_paragraphs with a pen
 * and turns each paragraph into a table row, a text box or an RTF paragraph through DocParagraph.
 */
#include "engine/RtfReflowParagraphs.h"

#include "engine/RtfObjects.h"
#include "engine/RtfParagraphs.h"
#include "engine/RtfGeometry.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// A line this much taller than the last one's pitch (in percent) starts a new paragraph;
// one line alone allows this many tenths of an em from top to top.
constexpr int32_t kPitchSlackPercent = 20;
// With one line, the next line's top may lie at most 1.7 em below it. At size 10 the em is 15, so
// the test allows 255 tenths: a pitch of 25 continues and 26 breaks.
constexpr int32_t kSingleLinePitchTenths = 17;
// First-line and hanging indents reach at most this many ems.
constexpr int32_t kMaxIndentEms = 8;
// Spacing below this share of the size (in percent) would overlap at the font's own height:
// such lines get their exact pitch.
constexpr int32_t kTightPitchPercent = 115;

// The tolerance is 60% of an em and never less than 3 units. At size 10 the em is 15, giving 9; at
// size 2 the em is 3, giving 1, raised to 3.
int32_t Tolerance(const CRtfReflowLine &line)
{
    return std::max(line.Em() * 6 / 10, 3);
}

// The edges are summed in 64 bits, so two large coordinates cannot overflow before the halving.
int32_t Centre(const CRect &rect)
{
    return int32_t((int64_t(rect.left) + rect.right) / 2);
}

// The test is inclusive: a difference exactly equal to the tolerance still counts as near.
bool Near(int64_t a, int64_t b, int32_t tolerance)
{
    return std::llabs(a - b) <= tolerance;
}

// Left and any value not listed fall back to left alignment.
EDocAlign DocAlign(EReflowAlign align)
{
    switch (align) {
    case EReflowAlign::Justified:
        return EDocAlign::Justified;
    case EReflowAlign::Centred:
        return EDocAlign::Centred;
    case EReflowAlign::Right:
        return EDocAlign::Right;
    default:
        return EDocAlign::Left;
    }
}

int32_t Twips(int64_t units)
{
    return ToTwips(static_cast<double>(units));
}

} // namespace

CRtfReflowColumn::CRtfReflowColumn(std::vector<CRtfReflowLine> lines, int32_t colLeft, int32_t colRight)
    : m_lines(std::move(lines)), m_colLeft(colLeft), m_colRight(colRight)
{
}

void CRtfReflowColumn::MergeOverlappingLines()
{
    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [](const CRtfReflowLine &a, const CRtfReflowLine &b) { return a.m_rect.top < b.m_rect.top; });
    std::vector<CRtfReflowLine> merged;
    merged.reserve(m_lines.size());
    for (CRtfReflowLine &line : m_lines) {
        if (!merged.empty() && !line.m_special && !merged.back().m_special) {
            CRtfReflowLine &last = merged.back();
            const int64_t overlap = int64_t(last.m_rect.bottom) - line.m_rect.top;
            const int64_t smaller = std::min(RectHeight(last.m_rect), RectHeight(line.m_rect));
            if (overlap * 2 > smaller && smaller > 0) {
                // Two pieces of one visual line: the left one reads first.
                if (line.m_rect.left < last.m_rect.left && !last.m_rightToLeft) {
                    // The left piece absorbs the right one and then takes its slot, so the runs
                    // read left to right. Right-to-left lines keep the earlier piece first.
                    line.Absorb(last);
                    last = std::move(line);
                } else {
                    last.Absorb(line);
                }
                continue;
            }
        }
        merged.push_back(std::move(line));
    }
    m_lines = std::move(merged);
}

bool CRtfReflowColumn::FitsIndent(const SReflowParagraph &paragraph, const CRtfReflowLine &next,
                                  int32_t tolerance) const
{
    // For two or more lines, the second line fixes the body edge, since the first may be indented.
    // For one line, the step between the two left edges decides. With an em of 15: a step of 40 is
    // a first-line indent within 8 em (120). A step of -40 is accepted only as a hanging indent
    // after a list marker. A centred match does not count when the line starts flush at the
    // block's left, so flush-left text is not taken as centred.
    const CRtfReflowLine &first = m_lines[paragraph.m_first];
    const int32_t em = first.Em();
    if (paragraph.m_count >= 2) {
        const CRtfReflowLine &second = m_lines[paragraph.m_first + 1];
        return Near(next.m_rect.left, second.m_rect.left, tolerance) ||
               (Near(Centre(next.m_rect), Centre(second.m_rect), tolerance) &&
                !Near(second.m_rect.left, m_blockLeft, tolerance));
    }
    const int64_t step = int64_t(first.m_rect.left) - next.m_rect.left;
    if (Near(step, 0, tolerance))
        return true;
    // A first-line indent, or a hanging indent after a list marker.
    if (step > 0 && step <= int64_t(kMaxIndentEms) * em)
        return true;
    if (step < 0 && -step <= int64_t(kMaxIndentEms) * em && first.StartsListItem())
        return true;
    return Near(Centre(next.m_rect), Centre(first.m_rect), tolerance) &&
           !Near(first.m_rect.left, m_blockLeft, tolerance);
}

bool CRtfReflowColumn::Continues(const SReflowParagraph &paragraph, const CRtfReflowLine &next) const
{
    const CRtfReflowLine &last = m_lines[paragraph.m_first + paragraph.m_count - 1];
    // Lines that are special, change direction, differ in size by more than a point, or start a
    // list item always begin a new paragraph.
    if (last.m_special || next.m_special || last.m_rightToLeft != next.m_rightToLeft ||
        std::abs(last.m_size - next.m_size) > 1 || next.StartsListItem())
        return false;
    const int32_t em = std::max(last.Em(), 1);
    const int32_t tolerance = Tolerance(last);
    const int64_t pitch = int64_t(next.m_rect.top) - last.m_rect.top;
    if (pitch <= 0)
        return false;
    if (paragraph.m_count >= 2) {
        const int64_t expected = paragraph.m_pitch;
        // Once the paragraph has two lines, the pitch must stay between three quarters of that
        // first gap and 120% of it plus 2 units. With an expected pitch of 20, gaps of 15 to 26
        // continue.
        if (pitch * 100 > expected * (100 + kPitchSlackPercent) + 200 || pitch * 4 < expected * 3)
            return false;
    } else if (pitch * 10 > int64_t(em) * kSingleLinePitchTenths) {
        return false;
    }
    if (!FitsIndent(paragraph, next, tolerance))
        return false;
    // A line that had room for the next line's first word ended its paragraph. Right-to-left
    // text set flush left (as some producers set it) leaves that room on the right.
    const int64_t rightRoom = int64_t(m_blockRight) - last.m_rect.right;
    const int64_t room = last.m_rightToLeft ? std::max(int64_t(last.m_rect.left) - m_blockLeft, rightRoom) : rightRoom;
    // The room a word needs is half an em per character, plus one for the blank. A 5-letter word
    // at an em of 15 needs 45, so a line ending with at most 54 units free (tolerance 9)
    // continues. Centred lines continue whatever their room.
    const int64_t needed = int64_t(next.FirstWordLength() + 1) * em / 2;
    const bool centred = Near(Centre(last.m_rect), Centre(next.m_rect), tolerance) &&
                         !Near(last.m_rect.left, m_blockLeft, tolerance);
    return centred || room <= needed + tolerance;
}

void CRtfReflowColumn::Finish(SReflowParagraph &paragraph) const
{
    const CRtfReflowLine &first = m_lines[paragraph.m_first];
    const CRtfReflowLine &last = m_lines[paragraph.m_first + paragraph.m_count - 1];
    const int32_t tolerance = Tolerance(first);
    const bool rtl = first.m_rightToLeft;
    // A single line has no top-to-top distance, so its height serves as its pitch. Its alignment
    // is tested against the block in this order: flush at its starting edge, then centred, then
    // (left-to-right only) flush right.
    if (paragraph.m_count == 1) {
        paragraph.m_pitch = int32_t(RectHeight(first.m_rect));
        const CRect &r = first.m_rect;
        const bool atStart = rtl ? Near(r.right, m_blockRight, tolerance) : r.left <= m_blockLeft + tolerance;
        const bool centred = Near(Centre(r), (int64_t(m_blockLeft) + m_blockRight) / 2, tolerance);
        if (atStart)
            paragraph.m_align = rtl ? EReflowAlign::Right : EReflowAlign::Left;
        else if (centred)
            paragraph.m_align = EReflowAlign::Centred;
        else if (!rtl && Near(r.right, m_blockRight, tolerance))
            paragraph.m_align = EReflowAlign::Right;
        else
            paragraph.m_align = rtl ? EReflowAlign::Right : EReflowAlign::Left;
        return;
    }
    // The pitch becomes the average gap and replaces the first gap that Build stored. Tops of 100
    // and 160 over 4 lines give 60/3 = 20.
    paragraph.m_pitch =
        int32_t((int64_t(last.m_rect.top) - first.m_rect.top) / int64_t(paragraph.m_count - 1));
    bool full = true, starts = true, centres = true, ends = true;
    const CRtfReflowLine &second = m_lines[paragraph.m_first + 1];
    for (size_t i = paragraph.m_first; i < paragraph.m_first + paragraph.m_count; ++i) {
        const CRect &r = m_lines[i].m_rect;
        const bool isLast = i + 1 == paragraph.m_first + paragraph.m_count;
        // Justified needs every line but the last to reach the far edge. The first line is exempt
        // from the start test so that an indent does not break it. The tests are tried in this
        // order: justified, flush start, centred, flush right, then the default for the direction.
        if (!isLast)
            full = full && (rtl ? r.left <= m_blockLeft + tolerance : r.right >= m_blockRight - tolerance);
        if (i > paragraph.m_first)
            starts = starts && (rtl ? Near(r.right, second.m_rect.right, tolerance)
                                    : Near(r.left, second.m_rect.left, tolerance));
        centres = centres && Near(Centre(r), Centre(first.m_rect), tolerance);
        ends = ends && Near(r.right, first.m_rect.right, tolerance);
    }
    if (full && starts)
        paragraph.m_align = EReflowAlign::Justified;
    else if (starts)
        paragraph.m_align = rtl ? EReflowAlign::Right : EReflowAlign::Left;
    else if (centres)
        paragraph.m_align = EReflowAlign::Centred;
    else if (ends)
        paragraph.m_align = EReflowAlign::Right;
    else
        paragraph.m_align = rtl ? EReflowAlign::Right : EReflowAlign::Left;
}

void CRtfReflowColumn::Build()
{
    MergeOverlappingLines();
    // The edges start inverted so that the first line's min and max replace them. If no line is
    // ordinary, they stay inverted and fall back to the column. Continues and Finish read these
    // edges, so they must be set before grouping.
    m_blockLeft = m_colRight;
    m_blockRight = m_colLeft;
    for (const CRtfReflowLine &line : m_lines) {
        if (line.m_special)
            continue;
        m_blockLeft = std::min(m_blockLeft, line.m_rect.left);
        m_blockRight = std::max(m_blockRight, line.m_rect.right);
    }
    if (m_blockLeft > m_blockRight) {
        m_blockLeft = m_colLeft;
        m_blockRight = m_colRight;
    }
    m_paragraphs.clear();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (!m_paragraphs.empty() && Continues(m_paragraphs.back(), m_lines[i])) {
            SReflowParagraph &paragraph = m_paragraphs.back();
            // The first gap is stored when the second line joins, because Continues compares every
            // later line against it.
            if (++paragraph.m_count == 2)
                paragraph.m_pitch = int32_t(int64_t(m_lines[i].m_rect.top) - m_lines[paragraph.m_first].m_rect.top);
            continue;
        }
        if (!m_paragraphs.empty())
            Finish(m_paragraphs.back());
        m_paragraphs.push_back(SReflowParagraph{i, 1, EReflowAlign::Left, 0});
    }
    if (!m_paragraphs.empty())
        Finish(m_paragraphs.back());
}

bool CRtfReflowColumn::DocParagraph(const SReflowParagraph &paragraph, int32_t spaceBefore, TDocBlock &block) const
{
    const CRtfReflowLine &first = m_lines[paragraph.m_first];
    TDocParagraph out;
    if (first.m_special) {
        CRtfXmlText *item = first.m_special;
        // A special line is indented by its distance from the column's left edge, never less than
        // zero. It becomes a one-row layout table when the item yields a row, and otherwise
        // carries its own RTF text. When that text is empty, nothing is written.
        const int32_t indent = Twips(std::max<int64_t>(int64_t(first.m_rect.left) - m_colLeft, 0));
        TDocRow row;
        if (item->GetLayoutRow(row)) {
            TDocTable table;
            table.m_rtfSpelling = EDocRtfTable::Layout;
            row.m_left = indent;
            table.m_rows.push_back(std::move(row));
            block = std::move(table);
            return true;
        }
        // Turned text is a text box anchored at its paragraph; other lines keep their runs.
        TDocTextBox box;
        const bool turned = item->IsTurnedTextBox();
        const std::string text = !turned ? item->GetParagraphRtf()
                                 : item->GetTextBox(box) ? RtfTextBoxShape(box)
                                                         : std::string();
        if (text.empty())
            return false;
        if (turned)
            out.m_anchored.push_back(box);
        else
            for (TDocRun &run : first.DocRuns())
                out.m_content.push_back(std::move(run));
        out.m_left = indent;
        out.m_spaceBefore = Twips(spaceBefore);
        out.m_rtfSpelling = EDocRtfSpelling::Special;
        out.m_rtfText = text;
        block = std::move(out);
        return true;
    }
    // The left indent comes from the second line and the first-line indent is the first line's
    // offset from it. For example, with the column at 50, the first line at 80 and the second at
    // 60, the left indent is 10 and the first-line indent 20. A negative first-line indent is a
    // hanging indent. The right indent is the same for every paragraph of the column.
    int64_t left = paragraph.m_count >= 2 ? m_lines[paragraph.m_first + 1].m_rect.left : first.m_rect.left;
    int64_t firstIndent = int64_t(first.m_rect.left) - left;
    int64_t right = int64_t(m_colRight) - m_blockRight;
    if (paragraph.m_align == EReflowAlign::Centred || paragraph.m_align == EReflowAlign::Right ||
        first.m_rightToLeft) {
        left = m_blockLeft;
        firstIndent = 0;
    }
    left -= m_colLeft;
    CRtfReflowLine text = first;
    // The marker's blank becomes a tab only for a hanging indent, where the text starts left of
    // the marker line.
    if (firstIndent < 0 && first.StartsListItem())
        text.TabAfterMarker();
    for (size_t i = paragraph.m_first + 1; i < paragraph.m_first + paragraph.m_count; ++i)
        text.JoinNext(m_lines[i]);
    const int64_t pitch = paragraph.m_pitch;
    out.m_rightToLeft = first.m_rightToLeft;
    out.m_align = DocAlign(paragraph.m_align);
    out.m_left = Twips(std::max<int64_t>(left, 0));
    out.m_right = Twips(std::max<int64_t>(right, 0));
    out.m_firstLine = Twips(firstIndent);
    out.m_spaceBefore = Twips(spaceBefore);
    out.m_lineSpacing = Twips(std::max<int64_t>(pitch, 1));
    // Spacing is exact when the pitch is under 1.15 em. With an em of 15 the limit is 1725: a
    // pitch of 17 (1700) is exact and 18 is not.
    out.m_lineExact = pitch * 100 < int64_t(first.Em()) * kTightPitchPercent;
    for (TDocRun &run : text.DocRuns())
        out.m_content.push_back(std::move(run));
    block = std::move(out);
    return true;
}

void CRtfReflowColumn::AddParagraphs(int32_t top, int32_t &bottom, std::vector<TDocBlock> &blocks) const
{
    // The space before is the gap from the pen to the paragraph's top, never negative. The pen
    // then moves past the paragraph by its pitch times its line count, even when nothing was
    // written. For example, with top 100 and a paragraph at 110 with pitch 20 over 3 lines, the
    // space is 10 and the pen reaches 170.
    int64_t pen = top;
    for (const SReflowParagraph &paragraph : m_paragraphs) {
        const int64_t start = m_lines[paragraph.m_first].m_rect.top;
        TDocBlock block;
        if (DocParagraph(paragraph, int32_t(std::max<int64_t>(start - pen, 0)), block))
            blocks.push_back(std::move(block));
        pen = std::max(pen, start) + int64_t(paragraph.m_pitch) * int64_t(paragraph.m_count);
    }
    bottom = int32_t(std::min<int64_t>(pen, INT32_MAX));
}
