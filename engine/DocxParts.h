#pragma once
// The parts of a Word package around the document body: content types, relationships, core
// properties, settings, the font table and the styles. Each returns the XML of its part.

#include <string>
#include <vector>

// Namespaces and relationship types the writer uses.
extern const char *const kNsMain;     // w:
extern const char *const kNsRelDoc;   // r: relationships inside the document
extern const char *const kRelOfficeDocument;
extern const char *const kRelCoreProperties;
extern const char *const kRelStyles;
extern const char *const kRelSettings;
extern const char *const kRelFontTable;
extern const char *const kRelHyperlink;
extern const char *const kRelImage;

// A part's relationships, numbered rId1, rId2, ... in the order they are added.
class CDocxRelations
{
public:
    // The new relationship's id. `external` marks a target outside the package (a web link).
    std::string Add(const char *type, const std::string &target, bool external = false);
    std::string Xml() const;
    bool Empty() const { return m_relations.empty(); }

private:
    struct TRelation
    {
        std::string m_type;
        std::string m_target;
        bool m_external;
    };
    std::vector<TRelation> m_relations;
};

// What the core properties say; empty fields are left out.
struct TDocxInfo
{
    std::string m_title;
    std::string m_author;
    std::string m_subject;
    std::string m_keywords;
    // W3C date and time, such as "2024-05-01T10:00:00Z".
    std::string m_created;
};

// A face of the font table: its name, its generic family ("roman", "swiss", "modern",
// "script", "decorative", "auto") and whether it is monospaced.
struct TDocxFont
{
    std::string m_name;
    std::string m_family;
    bool m_fixedPitch = false;
};

// [Content_Types].xml; `mediaExtensions` names the picture extensions used ("png", "jpeg").
std::string ContentTypesXml(const std::vector<std::string> &mediaExtensions);
std::string CorePropertiesXml(const TDocxInfo &info);
std::string SettingsXml();
std::string FontTableXml(const std::vector<TDocxFont> &fonts);
// Styles: the document defaults in `defaultFont` at `defaultHalfPoints`, the paragraph style
// Normal, the character styles "Default Paragraph Font" and Hyperlink, the table style
// "Normal Table", and a paragraph style based on Normal for each (name, id) of
// `paragraphStyles`.
std::string StylesXml(const std::string &defaultFont, int defaultHalfPoints,
                      const std::vector<std::pair<std::string, std::string>> &paragraphStyles = {});
