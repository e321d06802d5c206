/*
 * Escapes UTF-8 text for XML 1.0 one decoded character at a time, and builds documents in one
 * string, with a stack of open element names that Close pops for its end tag. A start tag stays
 * open for attributes until the next Open, Text, Raw or Close ends it; Close with nothing inside
 * writes a self-closing tag.
 */
#include "engine/XmlStream.h"

#include <cstdint>

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

bool AllowedInXml(uint32_t c)
{
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    return c != 0xFFFE && c != 0xFFFF;
}

// Length of the well-formed UTF-8 character at `p` (at most `left` bytes) and its code point;
// 0 when the bytes there are not one.
size_t DecodeUtf8(const unsigned char *p, size_t left, uint32_t &c)
{
    const unsigned char b = p[0];
    size_t length = 0;
    uint32_t minimum = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 can only start overlong forms and 0xF5 and up would pass U+10FFFF,
    // so these ranges leave them out; a continuation byte 0x80 to 0xBF as a lead falls to the else
    // branch.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, c = b & 0x1F, minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, c = b & 0x0F, minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, c = b & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // For example C3 A9 gives c = (0x03 << 6) | 0x29 = 0xE9, not below the minimum 0x80, so length
    // 2; E0 80 80 gives 0, below 0x800, and is rejected as overlong.
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return (c < minimum || c > 0x10FFFF || surrogate) ? 0 : length;
}

} // namespace

void AppendXmlEscaped(std::string &out, const char *text, size_t size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    size_t i = 0;
    while (i < size) {
        uint32_t c = 0;
        const size_t length = DecodeUtf8(p + i, size - i, c);
        // A bad byte is replaced alone and decoding restarts at the next byte, so E0 80 80 yields
        // three replacements.
        if (length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // Disallowed characters are dropped, yet i still moves past them.
            if (AllowedInXml(c))
                out.append(text + i, length);
        }
        i += length;
    }
}

CXmlStream::CXmlStream(bool declaration)
{
    if (declaration)
        m_out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
}

CXmlStream &CXmlStream::Open(const char *name)
{
    EndStartTag();
    m_out += '<';
    m_out += name;
    m_open.push_back(name);
    m_inStartTag = true;
    return *this;
}

CXmlStream &CXmlStream::Attr(const char *name, const std::string &value)
{
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
    AppendXmlEscaped(m_out, value);
    m_out += '"';
    return *this;
}

CXmlStream &CXmlStream::Attr(const char *name, long long value)
{
    return Attr(name, std::to_string(value));
}

CXmlStream &CXmlStream::Leaf(const char *name, const char *attribute, const std::string &value)
{
    return Open(name).Attr(attribute, value).Close();
}

CXmlStream &CXmlStream::Leaf(const char *name, const char *attribute, long long value)
{
    return Open(name).Attr(attribute, value).Close();
}

CXmlStream &CXmlStream::Text(const std::string &text)
{
    EndStartTag();
    AppendXmlEscaped(m_out, text);
    return *this;
}

CXmlStream &CXmlStream::Raw(const std::string &fragment)
{
    EndStartTag();
    m_out += fragment;
    return *this;
}

// Needs an open element; the stacked names are pointers, so each must outlive the stream.
CXmlStream &CXmlStream::Close()
{
    if (m_inStartTag) {
        m_out += "/>";
        m_inStartTag = false;
    } else {
        m_out += "</";
        m_out += m_open.back();
        m_out += '>';
    }
    m_open.pop_back();
    return *this;
}

std::string CXmlStream::Take()
{
    return std::move(m_out);
}

void CXmlStream::EndStartTag()
{
    if (m_inStartTag)
        m_out += '>';
    m_inStartTag = false;
}
