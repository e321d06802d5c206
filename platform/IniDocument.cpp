/*
 * Reads INI text into sections of lines and writes it back. Parse splits the text into a
 * headerless first section and one section per bracketed header. It keeps comments, blank lines
 * and other text lines verbatim, and unescapes the name and value lines. Find and Set match keys
 * and names ignoring case, and Format escapes again so that Parse reads the same values back.
 * RemoveKey drops a section together with its backslash-joined sub keys.
 */
#include "platform/IniDocument.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace
{

bool IsCommentStart(char c)
{
    return c == ';' || c == '#';
}

// Names escape '=' everywhere, since the first unescaped '=' ends the name. They also escape '[',
// ';' or '#' as the first character, which could make the line a header or a comment. Control
// characters other than tab become \xHH, so byte 1 is written as \x01.
std::string Escape(const std::string &text, bool isName)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 && c != '\t') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else if (isName && (c == '=' || (i == 0 && (c == '[' || IsCommentStart(c)))))
            out += std::string("\\") + char(c);
        else
            out += char(c);
    }
    return out;
}

int HexDigit(char c)
{
    if (std::isdigit(static_cast<unsigned char>(c)))
        return c - '0';
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Appends the meaning of the escape at text[i] (a backslash) and returns the index after it.
// An unknown escape stands for itself, so a hand-typed backslash survives.
size_t Unescape(const std::string &text, size_t i, std::string &out)
{
    if (i + 1 >= text.size()) {
        out += '\\';
        return i + 1;
    }
    const char c = text[i + 1];
    if (c == 'n' || c == 'r') {
        out += c == 'n' ? '\n' : '\r';
        return i + 2;
    }
    if (c == '\\' || c == '=' || c == '[' || IsCommentStart(c)) {
        out += c;
        return i + 2;
    }
    // \x needs two hex digits of either case; otherwise the backslash stays literal and the x is
    // read as plain text.
    if (c == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
        out += char(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
        return i + 4;
    }
    out += '\\';
    return i + 1;
}

std::string UnescapeAll(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size();)
        i = text[i] == '\\' ? Unescape(text, i, out) : (out += text[i], i + 1);
    return out;
}

// The '=' that ends the name: the first one not escaped.
size_t SeparatorOf(const std::string &line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        // The character after a backslash is skipped, so in "a\=b=c" the separator is at index 4,
        // giving name "a=b" and value "c".
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            return i;
    }
    return std::string::npos;
}

CIniLine ParseLine(const std::string &line)
{
    CIniLine result;
    const size_t separator = SeparatorOf(line);
    // Blank lines, comments and lines without '=' keep their text in m_raw and are written back
    // unchanged; a comment stays a comment even when it holds '='.
    if (line.empty() || IsCommentStart(line[0]) || separator == std::string::npos) {
        result.m_raw = line;
        return result;
    }
    result.m_isValue = true;
    result.m_name = UnescapeAll(line.substr(0, separator));
    result.m_value = UnescapeAll(line.substr(separator + 1));
    return result;
}

bool IsSubKey(const std::string &candidate, const std::string &key)
{
    // A sub key continues the key with a backslash: "Soft\Opts" is one of "soft", while "Software"
    // is not.
    return candidate.size() > key.size() && candidate[key.size()] == '\\' &&
           SameText(candidate.substr(0, key.size()), key);
}

} // namespace

bool SameText(const std::string &a, const std::string &b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void CIniDocument::Parse(const std::string &text)
{
    // The first section holds the lines before any header and is never written with one.
    m_sections.assign(1, CIniSection());
    m_sections.back().m_hasHeader = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed is still read, and a text ending in a line feed adds no
        // empty line after it.
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        // A file saved by a Windows editor ends its lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Header keys are taken as written, without unescaping, and the line must be at least
        // "[]".
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            m_sections.emplace_back();
            m_sections.back().m_key = line.substr(1, line.size() - 2);
        } else
            m_sections.back().m_lines.push_back(ParseLine(line));
    }
}

std::string CIniDocument::Format() const
{
    std::string text;
    for (const CIniSection &section : m_sections) {
        if (section.m_hasHeader)
            text += "[" + section.m_key + "]\n";
        for (const CIniLine &line : section.m_lines)
            text += (line.m_isValue ? Escape(line.m_name, true) + "=" + Escape(line.m_value, false)
                                    : line.m_raw) + "\n";
    }
    return text;
}

const std::string *CIniDocument::Find(const std::string &key, const std::string &name) const
{
    // Every headed section with the key is searched in order, so with two [a] sections a name
    // missing from the first can come from the second. A later Set or Parse can move the line the
    // returned pointer points into.
    for (const CIniSection &section : m_sections) {
        if (!section.m_hasHeader || !SameText(section.m_key, key))
            continue;
        for (const CIniLine &line : section.m_lines)
            if (line.m_isValue && SameText(line.m_name, name))
                return &line.m_value;
    }
    return nullptr;
}

void CIniDocument::Set(const std::string &key, const std::string &name, const std::string &value)
{
    auto section = std::find_if(m_sections.begin(), m_sections.end(), [&](const CIniSection &s) {
        return s.m_hasHeader && SameText(s.m_key, key);
    });
    if (section == m_sections.end()) {
        std::vector<CIniLine> &previous = m_sections.back().m_lines;
        // A blank line goes at the end of the current last section before the new header, unless
        // that section is empty or already ends in a blank line.
        if (!previous.empty() && (previous.back().m_isValue || !previous.back().m_raw.empty()))
            previous.emplace_back();
        m_sections.emplace_back();
        section = m_sections.end() - 1;
        section->m_key = key;
    }
    for (CIniLine &line : section->m_lines) {
        // Only the first line with the name is changed; later duplicates keep their values.
        if (line.m_isValue && SameText(line.m_name, name)) {
            line.m_value = value;
            return;
        }
    }
    CIniLine line;
    line.m_isValue = true;
    line.m_name = name;
    line.m_value = value;
    // New values go before the blank lines that separate this section from the next.
    auto position = section->m_lines.end();
    // Lines a=1, blank, blank get b=2 at index 1, before both blanks.
    while (position != section->m_lines.begin() && !(position - 1)->m_isValue &&
           (position - 1)->m_raw.empty())
        --position;
    section->m_lines.insert(position, line);
}

bool CIniDocument::RemoveKey(const std::string &key)
{
    const size_t before = m_sections.size();
    // Every matching section is removed, duplicates and sub keys included; the headerless first
    // section never is.
    m_sections.erase(std::remove_if(m_sections.begin(), m_sections.end(),
                                    [&](const CIniSection &s) {
                                        return s.m_hasHeader &&
                                               (SameText(s.m_key, key) || IsSubKey(s.m_key, key));
                                    }),
                     m_sections.end());
    return m_sections.size() != before;
}
