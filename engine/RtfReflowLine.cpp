/*
 * Builds a reflowable line from a line item and its child pieces. The constructor puts the pieces
 * in reading order, decides whether the line is mainly right to left, and merges words into runs
 * of equal character format with single blanks. It also keeps a plain text copy, which the hyphen
 * and list tests read. JoinNext and Absorb merge lines, with line-end hyphens kept or dropped by
 * the compound lists. StartsListItem, FirstWordLength and TabAfterMarker serve list detection.
 * DocRuns and DocRunsOf turn run text into document runs with their links.
 */
#include "engine/RtfReflowLine.h"

#include "engine/RtfHyperlinks.h"
#include "engine/RtfRunText.h"
#include "engine/RtfWord.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace
{

// The RTF escape prefix IsMainlyRightToLeft looks for; a decimal code number follows it.
const char kUnicodeEscape[] = "\\uc1\\u";
// A gap of more than this many hundredths of an em between two pieces of a line is a word
// space: glyph boxes of one word touch or overlap by a unit.
constexpr int32_t kBlankGapPercent = 10;

// Halves of hyphenated compounds that are words of their own: such a hyphen at a line end
// belongs to the word and stays.
const char *const kCompoundFirsts[] = {"well", "self", "long", "short", "high", "low", "full", "half", "ill",
                                       "all", "ever", "cross", "one", "two", "three", "first", "second", "third",
                                       "life", "world", "state", "user", "time", "open", "real", "left", "right"};
const char *const kCompoundSeconds[] = {"known", "based", "like", "free", "made", "wide", "level", "term",
                                        "scale", "specific", "related", "aware", "friendly", "time", "end", "side",
                                        "up", "out", "off", "down", "over", "in", "on", "to", "the", "of"};

// Only space and tab count as blanks; other whitespace is kept as is.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Appends the text with whole runs of blanks made one, also where it meets what `result`
// holds: the page's spacing is the reader's business now. Only the new text is read, so a
// paragraph grows in time linear to its length.
void AppendOneBlankBetweenWords(std::string &result, const std::string &text)
{
    // Example: result "a " plus text "  b" gives "a b", because blanks next to the existing
    // trailing blank are skipped.
    for (char c : text) {
        if (IsBlank(c) && !result.empty() && IsBlank(result.back()))
            continue;
        result += IsBlank(c) ? ' ' : c;
    }
}

std::string OneBlankBetweenWords(const std::string &text)
{
    std::string result;
    result.reserve(text.size());
    AppendOneBlankBetweenWords(result, text);
    return result;
}

// The font size is doubled into half points (12 becomes 24). Script 1 is superscript, 2 is
// subscript, anything else is normal.
TDocCharFormat RunFormat(const TRtfWord<void> &word, int32_t script, bool rightToLeft)
{
    TDocCharFormat format;
    format.m_rightToLeft = rightToLeft;
    format.m_halfPoints = int32_t(word.m_fontSize * 2u);
    format.m_color = int32_t(word.m_colorIndex);
    format.m_font = int32_t(word.m_fontIndex);
    format.m_scale = word.m_hScale;
    format.m_bold = (word.m_style & kStyleBold) != 0;
    format.m_italic = (word.m_style & kStyleItalic) != 0;
    format.m_underline = (word.m_style & kStyleUnderline) != 0;
    format.m_shadow = (word.m_style & kStyleShadow) != 0;
    format.m_script = script == 1 ? EDocScript::Super : script == 2 ? EDocScript::Sub : EDocScript::Normal;
    return format;
}

// A format marked inherited, used for a blank run added before the line has any run of its own.
TDocCharFormat Inherited()
{
    TDocCharFormat format;
    format.m_inherited = true;
    return format;
}

// The members of the line in reading order.
std::vector<CRtfXmlText *> Members(CRtfXmlText *head, bool rightToLeft)
{
    std::vector<CRtfXmlText *> members{head};
    if (head->HasChildren())
        for (auto pos = head->m_children->GetHeadPosition(); pos;)
            members.push_back(head->m_children->GetNext(pos));
    // The sort is stable, so pieces with the same edge keep the head-then-children order.
    // Right-to-left lines are ordered by right edge, descending.
    std::stable_sort(members.begin(), members.end(), [rightToLeft](const CRtfXmlText *a, const CRtfXmlText *b) {
        return rightToLeft ? a->m_rect.right > b->m_rect.right : a->m_rect.left < b->m_rect.left;
    });
    return members;
}

std::string SentencePlain(const CRtfXmlText &item)
{
    return StripHyperlinks(item.m_sentence.GetText());
}

std::string Trimmed(const std::string &text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool IsLetter(char c)
{
    // Any byte with the high bit set counts as a letter, so bytes of non-ASCII text join words.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || (static_cast<unsigned char>(c) & 0x80) != 0;
}

std::string Lower(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsOneOf(const std::string &word, const char *const *list, size_t count)
{
    return std::any_of(list, list + count, [&word](const char *entry) { return word == entry; });
}

// The letters at the end of the text before its last character (the hyphen).
std::string LastWordBeforeHyphen(const std::string &text)
{
    // Expects non-empty text ending in the hyphen; the callers first check
    // EndsWithHyphenBeforeLowerCase. Example: "a self-" gives "self".
    size_t start = text.size() - 1;
    while (start > 0 && IsLetter(text[start - 1]))
        --start;
    return text.substr(start, text.size() - 1 - start);
}

std::string FirstWord(const std::string &text)
{
    size_t end = 0;
    while (end < text.size() && IsLetter(text[end]))
        ++end;
    return text.substr(0, end);
}

bool IsRomanNumeral(const std::string &text)
{
    // One to four of the lowercase letters i, v, x, l, c: "iv" and "xii" pass, "IV" does not.
    return !text.empty() && text.size() <= 4 && text.find_first_not_of("ivxlc") == std::string::npos;
}

} // namespace

// The first pass over the members, in left-to-right order, only decides the direction of the line.
CRtfReflowLine::CRtfReflowLine(CRtfXmlText *head) : m_rect(head->m_layoutRect), m_head(head)
{
    std::string all;
    for (CRtfXmlText *member : Members(head, false))
        all += SentencePlain(*member);
    m_rightToLeft = IsMainlyRightToLeft(all);
    const CRtfXmlText *previous = nullptr;
    for (CRtfXmlText *member : Members(head, m_rightToLeft)) {
        // In right-to-left lines script kinds are not read, so every piece is normal script.
        const int32_t script = m_rightToLeft ? 0 : member->GetScriptKind(previous);
        if (previous && script == 0) {
            const int64_t gap = m_rightToLeft ? int64_t(previous->m_rect.left) - member->m_rect.right
                                              : int64_t(member->m_rect.left) - previous->m_rect.right;
            // A piece that starts more than an em back inside the one before is other text
            // drawn over it, not the next letters of a word.
            const int64_t em = std::max<int64_t>(int64_t(member->m_fontSize) * 3 / 2, 1);
            // Gaps are compared in hundredths of an em: a gap of 2 with Em() 12 gives 200 > 120,
            // so a blank is added. Example of overlap: font size 10 gives em 15, so a gap of -20
            // also adds a blank.
            if (gap * 100 > int64_t(std::max(Em(), 1)) * kBlankGapPercent || -gap > em) {
                AddRun(m_runs.empty() ? Inherited() : m_runs.back().m_format, " ");
                m_plain += ' ';
            }
        }
        for (auto pos = member->m_sentence.GetHeadPosition(); pos;) {
            const TRtfWord<void> *word = member->m_sentence.GetNext(pos);
            if (word->m_text.empty())
                continue;
            // Only normal-script words set the line size; superscripts and subscripts do not.
            if (script == 0)
                m_size = std::max<int32_t>(m_size, word->m_fontSize);
            AddRun(RunFormat(*word, script, m_rightToLeft), EscapeRunText(word->m_text));
        }
        m_plain += SentencePlain(*member);
        previous = member;
    }
    m_plain = OneBlankBetweenWords(Trimmed(m_plain));
    // A line without normal-script words takes the head's font size, at least 1.
    if (m_size == 0)
        m_size = std::max<int32_t>(head->m_fontSize, 1);
}

void CRtfReflowLine::AddRun(const TDocCharFormat &format, const std::string &text)
{
    if (text.empty())
        return;
    // Text in the same format, or blank-only text, extends the last run, so a word space never
    // starts a run of its own.
    if (!m_runs.empty() && (m_runs.back().m_format == format || Trimmed(text).empty())) {
        AppendOneBlankBetweenWords(m_runs.back().m_text, text);
        return;
    }
    m_runs.push_back({format, OneBlankBetweenWords(text)});
}

// Joins a line lying beside this one: a blank, then the other's runs; the rectangle is the union
// and the size the larger of the two.
void CRtfReflowLine::Absorb(const CRtfReflowLine &other)
{
    AddRun(m_runs.empty() ? Inherited() : m_runs.back().m_format, " ");
    for (const SReflowRun &run : other.m_runs)
        AddRun(run.m_format, run.m_text);
    m_plain += " " + other.m_plain;
    const CRect rect = m_rect;
    UnionRect(m_rect, rect, other.m_rect);
    m_size = std::max(m_size, other.m_size);
}

void CRtfReflowLine::JoinNext(const CRtfReflowLine &next)
{
    // An empty line takes the next line's runs as they are; the plain text is not touched on this
    // path.
    if (m_runs.empty()) {
        m_runs = next.m_runs;
        return;
    }
    std::string &tail = m_runs.back().m_text;
    while (!tail.empty() && IsBlank(tail.back()))
        tail.pop_back();
    // Example: "exam-" then "ple" drops the hyphen and joins the halves into "example". "self-"
    // then "known" keeps the hyphen, also without a blank. Any other ending gets one blank.
    if (!EndsWithHyphenBeforeLowerCase(next)) {
        tail += ' ';
        m_plain += ' ';
    } else if (!KeepsHyphen(next)) {
        if (!tail.empty() && tail.back() == '-')
            tail.pop_back();
        // Removes the hyphen that EndsWithHyphenBeforeLowerCase found at the end of the plain
        // text.
        m_plain.pop_back();
    }
    m_plain += next.m_plain;
    for (const SReflowRun &run : next.m_runs) {
        const bool first = &run == &next.m_runs.front();
        // Leading blanks of the next line's first run are cut; min turns npos (all blanks) into
        // the text's size, which leaves an empty string.
        AddRun(run.m_format, first ? std::string(run.m_text.begin() + long(std::min(run.m_text.find_first_not_of(' '),
                                                                                    run.m_text.size())),
                                                  run.m_text.end())
                                   : run.m_text);
    }
}

bool CRtfReflowLine::StartsListItem() const
{
    static const char *const kBullets[] = {"\\uc1\\u8226X", "\\uc1\\u8211X", "\\uc1\\u9702X", "\\uc1\\u9642X",
                                           "\\uc1\\u9679X", "\\uc1\\u8212X", "-",           "*",
                                           "\x95",          "\x96",          "\xb7"};
    const size_t blank = m_plain.find(' ');
    if (blank == std::string::npos)
        return false;
    // The marker is the first word and must be followed by a blank; a line of one word never
    // starts a list item.
    const std::string marker = m_plain.substr(0, blank);
    if (std::any_of(std::begin(kBullets), std::end(kBullets), [&marker](const char *b) { return marker == b; }))
        return true;
    // Numbered markers are 2 to 6 characters ending in "." or ")", or enclosed in parentheses:
    // "1.", "12)", "(a)" and "iv)" pass, "A." fails.
    if (marker.size() < 2 || marker.size() > 6)
        return false;
    const char last = marker.back();
    std::string body = marker.substr(0, marker.size() - 1);
    // The marker has at least two characters, so the body is non-empty here.
    if (last == ')' && body.front() == '(')
        body.erase(0, 1);
    else if (last != '.' && last != ')')
        return false;
    const bool digits = !body.empty() && body.find_first_not_of("0123456789") == std::string::npos;
    const bool letter = body.size() == 1 && std::islower(static_cast<unsigned char>(body[0]));
    return digits || letter || IsRomanNumeral(body);
}

size_t CRtfReflowLine::FirstWordLength() const
{
    // Letters beyond Latin 1 (Hebrew, Arabic, Greek...) are escapes of several bytes each.
    return ReplaceUnicodeEscapes(m_plain.substr(0, m_plain.find(' ')), 'x').size();
}

bool CRtfReflowLine::EndsWithHyphenBeforeLowerCase(const CRtfReflowLine &next) const
{
    const std::string &text = m_plain;
    // The plain text must be at least three characters, ending in a hyphen after a letter, and the
    // next line must start with a lowercase letter.
    return text.size() >= 3 && text.back() == '-' && IsLetter(text[text.size() - 2]) && !next.m_plain.empty() &&
           std::islower(static_cast<unsigned char>(next.m_plain.front()));
}

bool CRtfReflowLine::KeepsHyphen(const CRtfReflowLine &next) const
{
    const std::string first = Lower(LastWordBeforeHyphen(m_plain));
    const std::string second = Lower(FirstWord(next.m_plain));
    // Either half found in its list keeps the hyphen, compared in lowercase: "Long-" with "term"
    // keeps it.
    return IsOneOf(first, kCompoundFirsts, std::size(kCompoundFirsts)) ||
           IsOneOf(second, kCompoundSeconds, std::size(kCompoundSeconds));
}

void CRtfReflowLine::TabAfterMarker()
{
    // Only the first blank, in the first run that has one, becomes a tab.
    for (SReflowRun &run : m_runs) {
        const size_t blank = run.m_text.find(' ');
        if (blank != std::string::npos) {
            run.m_text.replace(blank, 1, "\\tab ");
            return;
        }
    }
}

std::vector<TDocRun> CRtfReflowLine::DocRuns() const
{
    std::vector<TDocRun> runs(m_runs.size());
    for (size_t i = 0; i < m_runs.size(); ++i) {
        // DocTextFromRtf collects each run's links into its m_links.
        runs[i].m_text = DocTextFromRtf(m_runs[i].m_text, runs[i].m_links);
        runs[i].m_format = m_runs[i].m_format;
    }
    return runs;
}

// One document run per non-empty word, always left to right and normal script, without the blank
// merging of the line runs.
std::vector<TDocRun> DocRunsOf(const CRtfXmlText &item)
{
    std::vector<TDocRun> runs;
    for (auto pos = item.m_sentence.GetHeadPosition(); pos;) {
        const TRtfWord<void> *word = item.m_sentence.GetNext(pos);
        if (word->m_text.empty())
            continue;
        runs.emplace_back();
        runs.back().m_text = DocTextFromRtf(EscapeRunText(word->m_text), runs.back().m_links);
        runs.back().m_format = RunFormat(*word, 0, false);
    }
    return runs;
}

bool IsMainlyRightToLeft(const std::string &text)
{
    const size_t escapeLength = std::strlen(kUnicodeEscape);
    int32_t rightToLeft = 0;
    int32_t others = 0;
    // Counts escapes in the two right-to-left ranges against other escapes and ASCII letters; the
    // line is mainly right to left only with strictly more of the former, so a tie is false.
    for (size_t pos = 0; pos < text.size();) {
        if (text.compare(pos, escapeLength, kUnicodeEscape) == 0) {
            char *end = nullptr;
            const long code = std::strtol(text.c_str() + pos + escapeLength, &end, 10);
            pos = size_t(end - text.c_str()) + 1;
            const bool hebrewOrArabic = (code >= 0x0590 && code < 0x0900) || (code >= 0xFB1D && code < 0xFF00);
            (hebrewOrArabic ? rightToLeft : others) += 1;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(text[pos])))
            ++others;
        ++pos;
    }
    return rightToLeft > others;
}
