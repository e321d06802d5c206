/*
 * Converts run text between the RTF spelling and UTF-8 in both directions. DocTextFromRtf scans
 * the RTF left to right. It lifts link markers out as offsets into the growing text, decodes code
 * point escapes, "\tab " and escaped backslashes and braces, and widens every other byte as a
 * Latin-1 code point. RtfFromDocText walks the UTF-8 text and writes each mark once its offset is
 * reached, then re-escapes the character there. Both use EscapeAt, so an escape prefix that
 * decodes to nothing stays literal either way.
 */
#include "engine/RtfRunText.h"

#include <cctype>
#include <cstring>

namespace
{

const char kUnicodeEscape[] = "\\uc1\\u";
// sizeof counts the terminating NUL, hence the minus one; the prefix is six characters.
const size_t kUnicodeEscapeLength = sizeof(kUnicodeEscape) - 1;
const char kTab[] = "\\tab ";
// The largest code point, 1114111, has seven decimal digits, so a longer number can never be
// valid.
constexpr size_t kMaxDigits = 7;
// Code points below this are written as single bytes, so an escape for one of them is not the
// spelling and is rejected.
constexpr uint32_t kFirstEscaped = 0x100;
constexpr uint32_t kLastCodePoint = 0x10FFFF;

// Indexed by the EDocLinkMark value when markers are written back, so the entries must stay in the
// enum's order.
const struct
{
    const char *m_text;
    EDocLinkMark m_kind;
} kMarkers[] = {
    {"<#dsAnchor#", EDocLinkMark::Start},
    {"~dsAnchor#>", EDocLinkMark::TargetEnd},
    {"</~dsAnchor#>", EDocLinkMark::End},
};

bool StartsWith(const std::string &text, size_t pos, const char *prefix)
{
    return text.compare(pos, std::strlen(prefix), prefix) == 0;
}

// The value is not range-checked; for example 0xE9 gives the bytes C3 A9.
void AppendUtf8(std::string &out, uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The code point of the escape at `pos` and its length; 0 when it is none that the RTF
// spelling would write for a code point (leading zeros, too long, too small or too large).
size_t EscapeAt(const std::string &text, size_t pos, uint32_t &code)
{
    if (!StartsWith(text, pos, kUnicodeEscape))
        return 0;
    size_t end = pos + kUnicodeEscapeLength;
    uint64_t value = 0;
    // Reading stops after seven digits; an eighth digit then stands where 'X' must be, so the
    // escape is rejected.
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) &&
           end - pos - kUnicodeEscapeLength < kMaxDigits)
        value = value * 10 + uint64_t(text[end++] - '0');
    const size_t digits = end - pos - kUnicodeEscapeLength;
    if (digits == 0 || text[pos + kUnicodeEscapeLength] == '0' || end >= text.size() || text[end] != 'X' ||
        value < kFirstEscaped || value > kLastCodePoint)
        return 0;
    code = uint32_t(value);
    return end + 1 - pos;
}

// The UTF-8 sequence at `pos` and its length (1 for a byte that starts none).
size_t Utf8At(const std::string &text, size_t pos, uint32_t &code)
{
    const auto byte = static_cast<unsigned char>(text[pos]);
    // Continuation bytes (0x80 to 0xBF) count as length 1 and come back as Latin-1 bytes.
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text yields its lead byte alone, so it is written back
    // unchanged.
    if (length == 1 || pos + length > text.size()) {
        code = byte;
        return 1;
    }
    // The lead byte keeps 5, 4 or 3 payload bits for lengths 2, 3 and 4.
    code = byte & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    return length;
}

} // namespace

std::string DocTextFromRtf(const std::string &rtf)
{
    std::vector<TDocLinkMark> marks;
    const std::string text = DocTextFromRtf(rtf, marks);
    std::string out;
    size_t from = 0;
    for (const TDocLinkMark &mark : marks) {
        // Offsets never decrease, because they are recorded as the text grows, so the count here
        // cannot underflow.
        out.append(text, from, mark.m_offset - from);
        out += kMarkers[size_t(mark.m_kind)].m_text;
        from = mark.m_offset;
    }
    return out.append(text, from, std::string::npos);
}

std::string DocTextFromRtf(const std::string &rtf, std::vector<TDocLinkMark> &marks)
{
    std::string text;
    text.reserve(rtf.size());
    marks.clear();
    // Markers are tested first so that their characters are never copied into the text.
    for (size_t pos = 0; pos < rtf.size();) {
        bool marker = false;
        for (const auto &entry : kMarkers)
            if (StartsWith(rtf, pos, entry.m_text)) {
                marks.push_back({text.size(), entry.m_kind});
                pos += std::strlen(entry.m_text);
                marker = true;
                break;
            }
        if (marker)
            continue;
        uint32_t code = 0;
        const char c = rtf[pos];
        if (const size_t length = EscapeAt(rtf, pos, code)) {
            AppendUtf8(text, code);
            pos += length;
        } else if (StartsWith(rtf, pos, kTab)) {
            text += '\t';
            pos += std::strlen(kTab);
        } else if (c == '\\' && pos + 1 < rtf.size() &&
                   (rtf[pos + 1] == '\\' || rtf[pos + 1] == '{' || rtf[pos + 1] == '}')) {
            text += rtf[pos + 1];
            pos += 2;
        } else {
            // A backslash starting no escape is kept as it stands: it is an escape prefix
            // the spelling leaves alone ("\uc1\u" before no code point).
            AppendUtf8(text, static_cast<unsigned char>(c));
            ++pos;
        }
    }
    return text;
}

std::string RtfFromDocText(const std::string &text, const std::vector<TDocLinkMark> &marks)
{
    std::string rtf;
    rtf.reserve(text.size() + 16);
    size_t mark = 0;
    // The loop runs once more at the text's end so that marks at the final offset are still
    // written.
    for (size_t pos = 0;;) {
        for (; mark < marks.size() && marks[mark].m_offset <= pos; ++mark)
            rtf += kMarkers[size_t(marks[mark].m_kind)].m_text;
        if (pos >= text.size())
            break;
        uint32_t code = 0;
        // An escape prefix before no code point is left as it stands, as the spelling leaves it.
        if (StartsWith(text, pos, kUnicodeEscape) && EscapeAt(text, pos, code) == 0) {
            rtf += kUnicodeEscape;
            pos += kUnicodeEscapeLength;
            continue;
        }
        const size_t length = Utf8At(text, pos, code);
        if (code == '\\')
            rtf += "\\\\";
        else if (code == '{' || code == '}')
            rtf += std::string("\\") + char(code);
        else if (code == '\t')
            rtf += kTab;
        else if (code < kFirstEscaped)
            rtf += char(code);
        else
            rtf += kUnicodeEscape + std::to_string(code) + "X";
        pos += length;
    }
    return rtf;
}
