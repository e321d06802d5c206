#pragma once
// The parsed form of the settings file: the lines of each section in their order, values
// unescaped, and everything else kept as raw text so that a rewrite loses nothing.

#include <string>
#include <vector>

struct CIniLine
{
    bool m_isValue = false;
    std::string m_name;  // unescaped, when m_isValue
    std::string m_value; // unescaped, when m_isValue
    std::string m_raw;   // the text as read, when not a value
};

struct CIniSection
{
    // Lines before the first section header belong to a section without a header.
    bool m_hasHeader = true;
    std::string m_key;
    std::vector<CIniLine> m_lines;
};

class CIniDocument
{
public:
    void Parse(const std::string &text);
    std::string Format() const;

    const std::string *Find(const std::string &key, const std::string &name) const;
    void Set(const std::string &key, const std::string &name, const std::string &value);
    // Removes the key and its sub-keys; false if there was none.
    bool RemoveKey(const std::string &key);

private:
    std::vector<CIniSection> m_sections;
};

bool SameText(const std::string &a, const std::string &b);
