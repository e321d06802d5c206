#pragma once
// XML text made in one place: every element, attribute and character of the Word document
// parts passes through here, so whatever the PDF carried (control characters, broken UTF-8,
// surrogate halves, '<' or '&' in a font name) comes out as well-formed XML 1.0.

#include <cstddef>
#include <string>
#include <vector>

// Appends `text` (UTF-8) escaped for XML: the metacharacters as entities (quotes too, so the
// result serves inside attributes), characters XML 1.0 does not allow (controls other than
// tab, line feed and carriage return, U+FFFE, U+FFFF) dropped, and every byte that is not
// part of a well-formed UTF-8 character (overlong forms and encoded surrogates included)
// replaced by U+FFFD.
void AppendXmlEscaped(std::string &out, const char *text, size_t size);
inline void AppendXmlEscaped(std::string &out, const std::string &text)
{
    AppendXmlEscaped(out, text.data(), text.size());
}

// Builds one XML document. Element and attribute names are the writer's own literals; values
// and text are escaped.
class CXmlStream
{
public:
    // Starts with the declaration every package part carries, unless it makes a fragment to
    // go inside another stream (Raw).
    explicit CXmlStream(bool declaration = true);

    // Starts an element; its attributes follow until content or Close().
    CXmlStream &Open(const char *name);
    CXmlStream &Attr(const char *name, const std::string &value);
    CXmlStream &Attr(const char *name, const char *value) { return Attr(name, std::string(value)); }
    CXmlStream &Attr(const char *name, long long value);
    CXmlStream &Attr(const char *name, int value) { return Attr(name, static_cast<long long>(value)); }
    // An element with one attribute and nothing inside, such as <w:jc w:val="both"/>.
    CXmlStream &Leaf(const char *name, const char *attribute, const std::string &value);
    CXmlStream &Leaf(const char *name, const char *attribute, long long value);
    CXmlStream &Leaf(const char *name) { return Open(name).Close(); }
    CXmlStream &Text(const std::string &text);
    // A fragment another stream made (complete elements, already escaped).
    CXmlStream &Raw(const std::string &fragment);
    // Closes the innermost open element.
    CXmlStream &Close();

    // The document; every element must be closed.
    std::string Take();
    size_t Depth() const { return m_open.size(); }

private:
    void EndStartTag();

    std::string m_out;
    std::vector<const char *> m_open;
    bool m_inStartTag = false;
};
