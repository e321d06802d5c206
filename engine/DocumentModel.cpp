/*
 * Resolves link marks inside runs into linked runs. Pieces flattens the runs into text and mark
 * pieces in order, and DocLinkedRuns walks from each Start to its End, emitting the text before it
 * unlinked and the text after TargetEnd with the collected target.
 */
#include "engine/DocumentModel.h"

#include <algorithm>
#include <optional>

namespace
{

// A run cut at its link marks: pieces of text of one run, and the marks between them.
struct TPiece
{
    size_t m_run = 0;
    std::string m_text;
    std::optional<EDocLinkMark> m_mark;
};

std::vector<TPiece> Pieces(const std::vector<TDocRun> &runs)
{
    std::vector<TPiece> pieces;
    for (size_t r = 0; r < runs.size(); ++r) {
        const TDocRun &run = runs[r];
        size_t from = 0;
        for (const TDocLinkMark &mark : run.m_links) {
            // Clamped between the previous mark and the text's end, so a mark out of order cuts
            // nothing backwards. For "abcdef" with Start at 2 and TargetEnd at 4 the pieces are
            // "ab", Start, "cd", TargetEnd, "ef".
            const size_t at = std::min(std::max(mark.m_offset, from), run.m_text.size());
            if (at > from)
                pieces.push_back({r, run.m_text.substr(from, at - from), std::nullopt});
            pieces.push_back({r, std::string(), mark.m_kind});
            from = at;
        }
        if (from < run.m_text.size())
            pieces.push_back({r, run.m_text.substr(from), std::nullopt});
    }
    return pieces;
}

size_t Find(const std::vector<TPiece> &pieces, size_t from, size_t to, EDocLinkMark kind)
{
    for (size_t i = from; i < to; ++i)
        if (pieces[i].m_mark == kind)
            return i;
    return to;
}

void Emit(std::vector<TDocRun> &out, const std::vector<TDocRun> &runs, const TPiece &piece,
          const std::string &link)
{
    // Output runs take the source run's format but no marks; a link spanning runs comes out as
    // several runs with one m_link.
    if (piece.m_mark || piece.m_text.empty())
        return;
    TDocRun run;
    run.m_text = piece.m_text;
    run.m_format = runs[piece.m_run].m_format;
    run.m_link = link;
    out.push_back(std::move(run));
}

} // namespace

bool operator==(const TDocCharFormat &a, const TDocCharFormat &b)
{
    return a.m_inherited == b.m_inherited && a.m_font == b.m_font && a.m_halfPoints == b.m_halfPoints &&
           a.m_color == b.m_color && a.m_scale == b.m_scale && a.m_bold == b.m_bold && a.m_italic == b.m_italic &&
           a.m_underline == b.m_underline && a.m_strike == b.m_strike && a.m_shadow == b.m_shadow &&
           a.m_script == b.m_script && a.m_raise == b.m_raise && a.m_rightToLeft == b.m_rightToLeft;
}

// The same walk as the RTF hyperlink fields take: a link is complete from its start to the
// first end after it; without a target end inside, it shows nothing.
std::vector<TDocRun> DocLinkedRuns(const std::vector<TDocRun> &runs, const std::string &linkPrefix)
{
    const std::vector<TPiece> pieces = Pieces(runs);
    std::vector<TDocRun> out;
    size_t pos = 0;
    for (;;) {
        const size_t start = Find(pieces, pos, pieces.size(), EDocLinkMark::Start);
        const size_t end = Find(pieces, start, pieces.size(), EDocLinkMark::End);
        // Without a Start both indexes are the list's end; a Start without a later End also stops
        // the walk, and the tail loop emits that link's target text as plain text.
        if (end == pieces.size())
            break;
        for (size_t i = pos; i < start; ++i)
            Emit(out, runs, pieces[i], std::string());
        const size_t middle = Find(pieces, start, end, EDocLinkMark::TargetEnd);
        // Without a TargetEnd every piece between Start and End is dropped.
        if (middle != end) {
            std::string target;
            for (size_t i = start; i < middle; ++i)
                target += pieces[i].m_text;
            // For "See ", Start, "file.xml#p2", TargetEnd, "page 2", End, "." with prefix
            // "file.xml", "page 2" gets the link "#p2" and the rest stays unlinked.
            if (!linkPrefix.empty() && target.compare(0, linkPrefix.size(), linkPrefix) == 0)
                target.erase(0, linkPrefix.size());
            for (size_t i = middle; i < end; ++i)
                Emit(out, runs, pieces[i], target);
        }
        pos = end + 1;
    }
    for (size_t i = pos; i < pieces.size(); ++i)
        Emit(out, runs, pieces[i], std::string());
    return out;
}
