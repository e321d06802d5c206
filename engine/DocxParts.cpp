/*
 * Builds the XML of the Word package parts around the document body: content types, relationships,
 * core properties, settings, font table and styles. Each function fills its own CXmlStream from a
 * root element it opens and closes, and then returns the text with Take. CDocxRelations collects
 * one part's relationships in order. Xml derives each id from the relationship's position, so it
 * reproduces exactly the ids that Add handed out earlier.
 */
#include "engine/DocxParts.h"

#include "engine/XmlStream.h"

const char *const kNsMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char *const kNsRelDoc = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char *const kRelCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
const char *const kRelStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char *const kRelSettings = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
const char *const kRelFontTable = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable";
const char *const kRelHyperlink = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
const char *const kRelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

namespace {

const char *const kWordMain = "application/vnd.openxmlformats-officedocument.wordprocessingml";

// Override gives the content type of one named part, while Default covers every part with a given
// extension.
void Override(CXmlStream &xml, const char *part, const std::string &type)
{
    xml.Open("Override").Attr("PartName", part).Attr("ContentType", type).Close();
}

void Default(CXmlStream &xml, const std::string &extension, const std::string &type)
{
    xml.Open("Default").Attr("Extension", extension).Attr("ContentType", type).Close();
}

// Empty values are left out entirely rather than written as empty elements.
void CoreField(CXmlStream &xml, const char *name, const std::string &value)
{
    if (!value.empty())
        xml.Open(name).Text(value).Close();
}

// All four script slots get the same face.
void RunFonts(CXmlStream &xml, const std::string &face)
{
    xml.Open("w:rFonts").Attr("w:ascii", face).Attr("w:hAnsi", face).Attr("w:cs", face).Attr("w:eastAsia", face).Close();
}

// Leaves w:style open after its name; the caller adds the style's properties and closes it.
void StyleHead(CXmlStream &xml, const char *type, const char *id, const char *name, bool isDefault)
{
    xml.Open("w:style").Attr("w:type", type);
    if (isDefault)
        xml.Attr("w:default", "1");
    xml.Attr("w:styleId", id).Leaf("w:name", "w:val", name);
}

// Sizes are in half-points, so 24 is 12 pt. Paragraphs default to no space after and single line
// spacing.
void DocDefaults(CXmlStream &xml, const std::string &font, int halfPoints)
{
    xml.Open("w:docDefaults").Open("w:rPrDefault").Open("w:rPr");
    RunFonts(xml, font);
    xml.Leaf("w:sz", "w:val", halfPoints).Leaf("w:szCs", "w:val", halfPoints);
    xml.Open("w:lang").Attr("w:val", "en-US").Attr("w:eastAsia", "en-US").Attr("w:bidi", "ar-SA").Close();
    xml.Close().Close();
    xml.Open("w:pPrDefault").Open("w:pPr");
    xml.Open("w:spacing").Attr("w:after", 0).Attr("w:line", 240).Attr("w:lineRule", "auto").Close();
    xml.Close().Close().Close();
}

} // namespace

// The id is the list's new size, so the first is rId1. Nothing is deduplicated: the same target
// added twice gets two ids.
std::string CDocxRelations::Add(const char *type, const std::string &target, bool external)
{
    m_relations.push_back(TRelation{type, target, external});
    return "rId" + std::to_string(m_relations.size());
}

std::string CDocxRelations::Xml() const
{
    CXmlStream xml;
    xml.Open("Relationships").Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    for (size_t i = 0; i < m_relations.size(); ++i) {
        const TRelation &relation = m_relations[i];
        // The id is rebuilt from the index as i + 1, which matches what Add returned for the same
        // entry.
        xml.Open("Relationship").Attr("Id", "rId" + std::to_string(i + 1)).Attr("Type", relation.m_type);
        xml.Attr("Target", relation.m_target);
        if (relation.m_external)
            xml.Attr("TargetMode", "External");
        xml.Close();
    }
    return xml.Close().Take();
}

// Each extension in the list gets a Default of image/ plus the extension, such as image/png. The
// list kept by CDocxDrawing::AddMedia holds each extension only once.
std::string ContentTypesXml(const std::vector<std::string> &mediaExtensions)
{
    CXmlStream xml;
    xml.Open("Types").Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    Default(xml, "rels", "application/vnd.openxmlformats-package.relationships+xml");
    Default(xml, "xml", "application/xml");
    for (const std::string &extension : mediaExtensions)
        Default(xml, extension, "image/" + extension);
    const std::string word(kWordMain);
    Override(xml, "/word/document.xml", word + ".document.main+xml");
    Override(xml, "/word/styles.xml", word + ".styles+xml");
    Override(xml, "/word/settings.xml", word + ".settings+xml");
    Override(xml, "/word/fontTable.xml", word + ".fontTable+xml");
    Override(xml, "/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    return xml.Close().Take();
}

// Fields that are empty are skipped. The created time is typed as W3CDTF, the W3C date format
// described on TDocxInfo.
std::string CorePropertiesXml(const TDocxInfo &info)
{
    CXmlStream xml;
    xml.Open("cp:coreProperties")
        .Attr("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties")
        .Attr("xmlns:dc", "http://purl.org/dc/elements/1.1/")
        .Attr("xmlns:dcterms", "http://purl.org/dc/terms/")
        .Attr("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    CoreField(xml, "dc:title", info.m_title);
    CoreField(xml, "dc:subject", info.m_subject);
    CoreField(xml, "dc:creator", info.m_author);
    CoreField(xml, "cp:keywords", info.m_keywords);
    if (!info.m_created.empty())
        xml.Open("dcterms:created").Attr("xsi:type", "dcterms:W3CDTF").Text(info.m_created).Close();
    return xml.Close().Take();
}

std::string SettingsXml()
{
    CXmlStream xml;
    xml.Open("w:settings").Attr("xmlns:w", kNsMain);
    // 720 twips puts the default tab stops every half inch.
    xml.Leaf("w:defaultTabStop", "w:val", 720);
    xml.Leaf("w:characterSpacingControl", "w:val", "doNotCompress");
    xml.Open("w:compat").Open("w:compatSetting").Attr("w:name", "compatibilityMode")
        .Attr("w:uri", "http://schemas.microsoft.com/office/word").Attr("w:val", "15").Close().Close();
    return xml.Close().Take();
}

std::string FontTableXml(const std::vector<TDocxFont> &fonts)
{
    CXmlStream xml;
    xml.Open("w:fonts").Attr("xmlns:w", kNsMain);
    for (const TDocxFont &font : fonts) {
        xml.Open("w:font").Attr("w:name", font.m_name);
        // An empty family is written as "auto".
        xml.Leaf("w:family", "w:val", font.m_family.empty() ? std::string("auto") : font.m_family);
        xml.Leaf("w:pitch", "w:val", font.m_fixedPitch ? "fixed" : "variable");
        xml.Close();
    }
    return xml.Close().Take();
}

std::string StylesXml(const std::string &defaultFont, int defaultHalfPoints,
                      const std::vector<std::pair<std::string, std::string>> &paragraphStyles)
{
    CXmlStream xml;
    xml.Open("w:styles").Attr("xmlns:w", kNsMain);
    DocDefaults(xml, defaultFont, defaultHalfPoints);
    // The built-in styles are marked as defaults; Hyperlink is not, since it is only applied to
    // link runs.
    StyleHead(xml, "paragraph", "Normal", "Normal", true);
    xml.Leaf("w:qFormat").Close();
    StyleHead(xml, "character", "DefaultParagraphFont", "Default Paragraph Font", true);
    xml.Leaf("w:uiPriority", "w:val", 1).Leaf("w:semiHidden").Leaf("w:unhideWhenUsed").Close();
    StyleHead(xml, "table", "TableNormal", "Normal Table", true);
    xml.Leaf("w:uiPriority", "w:val", 99).Leaf("w:semiHidden").Leaf("w:unhideWhenUsed");
    xml.Open("w:tblPr");
    xml.Open("w:tblInd").Attr("w:w", 0).Attr("w:type", "dxa").Close();
    xml.Close().Close();
    StyleHead(xml, "character", "Hyperlink", "Hyperlink", false);
    xml.Leaf("w:basedOn", "w:val", "DefaultParagraphFont").Leaf("w:uiPriority", "w:val", 99).Leaf("w:unhideWhenUsed");
    xml.Open("w:rPr").Leaf("w:color", "w:val", "0563C1").Leaf("w:u", "w:val", "single").Close();
    xml.Close();
    // In each pair, first is the displayed name and second the style id that paragraphs refer to.
    for (const auto &style : paragraphStyles) {
        xml.Open("w:style").Attr("w:type", "paragraph").Attr("w:customStyle", "1").Attr("w:styleId", style.second);
        xml.Leaf("w:name", "w:val", style.first).Leaf("w:basedOn", "w:val", "Normal").Leaf("w:qFormat").Close();
    }
    return xml.Close().Take();
}
