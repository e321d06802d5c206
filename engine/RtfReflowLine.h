#pragma once
// One line of a column as the reflowing paragraph writer sees it: its box, its size, its runs
// with neighbouring runs of one formatting merged, and its plain text for the paragraph rules.

#include "engine/DocumentModel.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

class CRtfXmlText;

// A stretch of text with one character formatting and its RTF-safe text.
struct SReflowRun
{
    TDocCharFormat m_format;
    std::string m_text;
};

class CRtfReflowLine
{
public:
    CRtfReflowLine() = default;
    // The line the item heads: its members left to right (right to left for right-to-left
    // text), one blank where the page leaves a gap between them.
    explicit CRtfReflowLine(CRtfXmlText *head);

    // Appends a run, merged into the last one when the formatting is the same.
    void AddRun(const TDocCharFormat &format, const std::string &text);
    // Takes the other line's runs after this line's (one blank between them), its box too.
    void Absorb(const CRtfReflowLine &other);
    // Joins the next line of the paragraph: one blank, or none after a word broken by a hyphen
    // (the hyphen dropped).
    void JoinNext(const CRtfReflowLine &next);

    // Height of an em in XML units.
    int32_t Em() const { return m_size * 3 / 2; }
    // Whether the line starts with a list marker: a bullet, a dash, "1.", "a)", "(iv)".
    bool StartsListItem() const;
    // Characters of the first word, for the room a line would have needed to take it.
    size_t FirstWordLength() const;
    // Whether the line ends with a hyphen after a letter and `next` goes on in lower case:
    // one word goes on across the line end.
    bool EndsWithHyphenBeforeLowerCase(const CRtfReflowLine &next) const;
    // Whether that hyphen belongs to the word: both halves are words of their own
    // ("well-known"), so it stays; otherwise it only broke the word and goes.
    bool KeepsHyphen(const CRtfReflowLine &next) const;
    // The blank after a list marker becomes a tab, so that the item's text starts at its
    // hanging indent.
    void TabAfterMarker();
    // The runs of the model, their link markers as link marks.
    std::vector<TDocRun> DocRuns() const;

    CRect m_rect;
    // Largest font size in points.
    int32_t m_size = 0;
    bool m_rightToLeft = false;
    std::string m_plain;
    std::vector<SReflowRun> m_runs;
    // A line that the paragraph rules leave alone (a table row, turned text): written by the
    // item itself. Not owned.
    CRtfXmlText *m_special = nullptr;
    // The item that heads the line; not owned.
    CRtfXmlText *m_head = nullptr;
};

// The runs of the item's own words (not of the items joined to it), in the model.
std::vector<TDocRun> DocRunsOf(const CRtfXmlText &item);

// Whether most letters of the plain text are Hebrew or Arabic (code points written as
// "\uc1\u<decimal>X" escapes).
bool IsMainlyRightToLeft(const std::string &text);
