// Whatever text the PDF carried becomes well-formed XML: metacharacters as entities, the
// characters XML forbids left out, broken UTF-8 and surrogate halves as U+FFFD.

#include "engine/XmlStream.h"

#include <gtest/gtest.h>

namespace {

// One escaping case: a label shown on failure, the input, and the expected XML.
struct TEscapeCase
{
    const char *m_what;
    std::string m_text;
    std::string m_xml;
};

// The UTF-8 encoding of U+FFFD, the replacement character.
const std::string kFffd = "\xEF\xBF\xBD";

TEST(XmlStream, TextIsEscapedInOnePlace)
{
    // Each byte of a rejected sequence becomes its own U+FFFD. A lone surrogate gives three, a cut
    // three-byte character gives two, and a code point past U+10FFFF gives four.
    const TEscapeCase cases[] = {
        {"plain", "Pier seven", "Pier seven"},
        {"metacharacters", "a<b & \"c\" 'd'>", "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;"},
        {"tab, line feed and return stay", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"other controls go", std::string("a\x01\x08\x0B\x0C\x1F", 6) + "b" + std::string(1, '\0') + "c", "abc"},
        {"two-, three- and four-byte characters", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a high surrogate alone", "a\xED\xA0\x80" "b", "a" + kFffd + kFffd + kFffd + "b"},
        {"a low surrogate alone", "\xED\xBF\xBF", kFffd + kFffd + kFffd},
        {"a stray continuation byte", "a\x80" "b", "a" + kFffd + "b"},
        {"a cut-off character at the end", "a\xE2\x82", "a" + kFffd + kFffd},
        {"an overlong slash", "\xC0\xAF", kFffd + kFffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"the noncharacters U+FFFE and U+FFFF go", "a\xEF\xBF\xBE\xEF\xBF\xBF" "b", "ab"},
    };
    for (const TEscapeCase &c : cases) {
        std::string out;
        AppendXmlEscaped(out, c.m_text);
        EXPECT_EQ(out, c.m_xml) << c.m_what;
    }
}

TEST(XmlStream, ElementsCloseAsTheyWereOpened)
{
    CXmlStream xml;
    // Leaf writes an element that closes itself; Open leaves its element open until Close.
    xml.Open("w:rPr").Leaf("w:b").Leaf("w:rFonts", "w:ascii", "A&B <Sans>");
    xml.Open("w:t").Attr("xml:space", "preserve").Text(" x ").Close();
    // Only w:rPr is still open after w:t was closed.
    EXPECT_EQ(xml.Depth(), 1u);
    xml.Close();
    // Take returns the declaration with CRLF, then everything written, with attribute values
    // escaped.
    EXPECT_EQ(xml.Take(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                          "<w:rPr><w:b/><w:rFonts w:ascii=\"A&amp;B &lt;Sans&gt;\"/>"
                          "<w:t xml:space=\"preserve\"> x </w:t></w:rPr>");
}

} // namespace
