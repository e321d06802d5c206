/*
 * Builds a WordprocessingML document in memory and packages it as a .docx archive. Begin opens the
 * root and body elements, WritePage is called once per page, and Finish closes the body and writes
 * every part through m_package in one call. Objects that must sit inside a paragraph wait in
 * m_pending until the next paragraph opens. Style ids and hyperlink relationship ids are made on
 * first use and cached, so the parts built at Finish list those ids. Each section's properties are
 * kept as ready-made XML in m_lastSection, and m_lastSectionOpen records whether the body must end
 * with them.
 */
#include "engine/DocxWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// mc:Ignorable further down names wps and wpc, so those prefixes must be declared among these root
// attributes.
const char *const kNamespaces[][2] = {
    {"xmlns:wpc", "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas"},
    {"xmlns:mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"xmlns:wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
};

// Any alignment not listed here, left included, falls to "left".
const char *AlignValue(EDocAlign align)
{
    switch (align) {
    case EDocAlign::Justified: return "both";
    case EDocAlign::Centred: return "center";
    case EDocAlign::Right: return "right";
    default: return "left";
    }
}

// A target holding "://" or starting with "mailto:" becomes an external relationship. Anything
// else is taken as a bookmark name. A string shorter than seven characters simply fails the
// compare.
bool IsWebTarget(const std::string &target)
{
    return target.find("://") != std::string::npos || target.compare(0, 7, "mailto:") == 0;
}

} // namespace

// Each component is printed as two uppercase hex digits, so 255, 0 and 16 give "FF0010". A
// negative or out-of-range index yields "auto".
std::string DocxColor(const TDocument &document, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= document.m_colors.size())
        return "auto";
    const TDocColor &color = document.m_colors[index];
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", color.m_red, color.m_green, color.m_blue);
    return text;
}

// This is a linear search, and the first font with the number wins. The empty result makes
// WriteRunProperties leave out rFonts.
std::string DocxFace(const TDocument &document, int32_t number)
{
    for (const TDocFont &font : document.m_fonts)
        if (font.m_number == number)
            return font.m_face;
    return std::string();
}

// m_drawing keeps references to m_package and m_relations. The header declares both before it, so
// they are constructed first.
CDocxWriter::CDocxWriter(const std::string &path) : m_path(path), m_drawing(m_package, m_relations) {}

// Both elements are left open here and closed by Finish. The document argument is not read.
bool CDocxWriter::Begin(const TDocument &)
{
    m_body.Open("w:document");
    for (const auto &name : kNamespaces)
        m_body.Attr(name[0], name[1]);
    m_body.Attr("mc:Ignorable", "wps wpc");
    m_body.Open("w:body");
    return true;
}

// The page's objects are queued first so they land in the first paragraph written for the page.
// Every path ends with m_pending empty, so no pointer into this page outlives the call.
bool CDocxWriter::WritePage(const TDocument &document, const TDocPage &page)
{
    for (const TDocObject &object : page.m_objects)
        m_pending.push_back(&object);
    for (size_t i = 0; i < page.m_sections.size(); ++i) {
        // The page's trailing blocks go into its last section, so that section's properties close
        // after them. Only the last section of the last page in the file ends the body itself.
        const bool last = i + 1 == page.m_sections.size();
        WriteSection(document, page.m_sections[i], last ? &page.m_after : nullptr, last && page.m_lastInFile);
    }
    // With no sections, the trailing blocks are written loose and carry no section properties.
    if (page.m_sections.empty())
        for (const TDocBlock &block : page.m_after)
            WriteBlock(document, block, nullptr, false);
    // This catches objects still queued, for example on a page whose only blocks were floating
    // ones.
    if (!m_pending.empty()) {
        m_body.Open("w:p");
        WritePendingObjects();
        m_body.Close();
    }
    return true;
}

// The section's properties go into its last paragraph (a paragraph of their own after a
// table), except for the last section of the document, which the body's own properties close.
void CDocxWriter::WriteSection(const TDocument &document, const TDocSection &section,
                               const std::vector<TDocBlock> *after, bool endsBody)
{
    // Each section overwrites m_lastSection, so after the last page it holds the properties Finish
    // puts at the end of the body.
    m_lastSection = SectionProperties(section);
    m_lastSectionOpen = endsBody;
    std::vector<const TDocBlock *> blocks;
    for (const TDocBlock &block : section.m_blocks)
        blocks.push_back(&block);
    if (after)
        for (const TDocBlock &block : *after)
            blocks.push_back(&block);
    // m_columnStarts holds ascending block indexes, and the while loop consumes every start up to
    // i. A start at block 0 gives no break, because the section already opens its first column.
    // Starts {0, 3} over five blocks put one break before block 3.
    size_t nextColumn = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        bool columnBreak = false;
        while (nextColumn < section.m_columnStarts.size() && section.m_columnStarts[nextColumn] <= i) {
            columnBreak = i > 0;
            ++nextColumn;
        }
        // Only a paragraph's pPr can hold sectPr. When the final block is a table or a floating
        // block, the code below adds a paragraph for it.
        const bool closes = !endsBody && i + 1 == blocks.size() && std::holds_alternative<TDocParagraph>(*blocks[i]);
        WriteBlock(document, *blocks[i], closes ? &m_lastSection : nullptr, columnBreak);
    }
    // With no blocks, or a non-paragraph last block, an empty paragraph carries the section
    // properties and flushes the queued objects.
    const bool closed = !blocks.empty() && std::holds_alternative<TDocParagraph>(*blocks.back());
    if (!endsBody && !closed) {
        m_body.Open("w:p");
        WriteParagraphProperties(TDocParagraph(), &m_lastSection);
        WritePendingObjects();
        m_body.Close();
    }
}

void CDocxWriter::WriteBlock(const TDocument &document, const TDocBlock &block, const std::string *sectionEnd,
                             bool columnBreak)
{
    if (const auto *paragraph = std::get_if<TDocParagraph>(&block)) {
        WriteParagraph(document, *paragraph, sectionEnd, columnBreak);
        return;
    }
    // Before a table or floating block, the column break is a paragraph of its own that holds just
    // the break run.
    if (columnBreak)
        m_body.Open("w:p").Open("w:r").Leaf("w:br", "w:type", "column").Close().Close();
    if (const auto *table = std::get_if<TDocTable>(&block)) {
        WriteTable(document, *table);
        return;
    }
    // Any block that is neither a paragraph nor a table is read as floating; its objects wait for
    // the next paragraph.
    for (const TDocObject &object : std::get<TDocFloating>(block).m_objects)
        m_pending.push_back(&object);
}

void CDocxWriter::WriteParagraph(const TDocument &document, const TDocParagraph &paragraph,
                                 const std::string *sectionEnd, bool columnBreak)
{
    // The order inside w:p is pPr first, then the column break, then queued objects, anchored
    // objects and the text.
    m_body.Open("w:p");
    WriteParagraphProperties(paragraph, sectionEnd);
    if (columnBreak)
        m_body.Open("w:r").Leaf("w:br", "w:type", "column").Close();
    WritePendingObjects();
    for (const TDocObject &object : paragraph.m_anchored)
        m_drawing.WriteObject(m_body, object);
    WriteInlines(document, paragraph.m_content);
    m_body.Close();
}

void CDocxWriter::WriteParagraphProperties(const TDocParagraph &p, const std::string *sectionEnd)
{
    // spacing, ind and jc are written for every paragraph, even when their values are zero.
    m_body.Open("w:pPr");
    if (!p.m_style.empty())
        m_body.Leaf("w:pStyle", "w:val", StyleId(p.m_style));
    if (p.m_frame) {
        const TDocBox &box = p.m_frameBox.m_box;
        // The frame width clamps to 0 when right lies left of left. Both anchors are the page, so
        // x and y are page positions.
        m_body.Open("w:framePr").Attr("w:w", std::max(0, box.m_right - box.m_left))
            .Attr("w:wrap", p.m_frameBox.m_noWrap ? "notBeside" : "around").Attr("w:hAnchor", "page")
            .Attr("w:vAnchor", "page").Attr("w:x", box.m_left).Attr("w:y", box.m_top).Close();
    }
    if (p.m_rightToLeft)
        m_body.Leaf("w:bidi");
    m_body.Open("w:spacing").Attr("w:before", p.m_spaceBefore).Attr("w:after", p.m_spaceAfter);
    // A line spacing of 0 or less omits w:line and w:lineRule.
    if (p.m_lineSpacing > 0)
        m_body.Attr("w:line", p.m_lineSpacing).Attr("w:lineRule", p.m_lineExact ? "exact" : "atLeast");
    m_body.Close();
    m_body.Open("w:ind").Attr("w:left", p.m_left).Attr("w:right", p.m_right);
    // A negative first-line indent is written as a positive hanging indent, so -360 gives hanging
    // 360. Widening to long long keeps the negation in range even for the smallest int32.
    if (p.m_firstLine >= 0)
        m_body.Attr("w:firstLine", p.m_firstLine);
    else
        m_body.Attr("w:hanging", -static_cast<long long>(p.m_firstLine));
    m_body.Close();
    m_body.Leaf("w:jc", "w:val", AlignValue(p.m_align));
    // The section's XML goes in as the last child of pPr.
    if (sectionEnd)
        m_body.Raw(*sectionEnd);
    m_body.Close();
}

void CDocxWriter::WritePendingObjects()
{
    for (const TDocObject *object : m_pending)
        m_drawing.WriteObject(m_body, *object);
    m_pending.clear();
}

// Text runs are gathered until a picture interrupts them. Each group passes through DocLinkedRuns
// with the document's link prefix, and the picture is written between groups so the reading order
// holds.
void CDocxWriter::WriteInlines(const TDocument &document, const std::vector<TDocInline> &content)
{
    std::vector<TDocRun> runs;
    for (const TDocInline &item : content) {
        if (const auto *run = std::get_if<TDocRun>(&item)) {
            runs.push_back(*run);
            continue;
        }
        WriteRuns(document, DocLinkedRuns(runs, document.m_linkPrefix));
        runs.clear();
        m_drawing.WriteInlinePicture(m_body, std::get<TDocPicture>(item));
    }
    // The trailing group may be empty.
    WriteRuns(document, DocLinkedRuns(runs, document.m_linkPrefix));
}

// Neighbouring runs with one target share one hyperlink element.
void CDocxWriter::WriteRuns(const TDocument &document, const std::vector<TDocRun> &runs)
{
    // Links "", "a", "a", "b" give a plain run, one hyperlink around runs 1 and 2, and another
    // around run 3. Consecutive unlinked runs are grouped too, without any wrapper.
    for (size_t i = 0; i < runs.size();) {
        const std::string &link = runs[i].m_link;
        if (!link.empty()) {
            m_body.Open("w:hyperlink");
            if (IsWebTarget(link))
                m_body.Attr("r:id", HyperlinkRelation(link));
            else
                m_body.Attr("w:anchor", link[0] == '#' ? link.substr(1) : link);
        }
        size_t j = i;
        for (; j < runs.size() && runs[j].m_link == link; ++j)
            WriteRun(document, runs[j]);
        if (!link.empty())
            m_body.Close();
        i = j;
    }
}

// Tabs and line breaks of the text are elements of their own.
void CDocxWriter::WriteRun(const TDocument &document, const TDocRun &run)
{
    m_body.Open("w:r");
    WriteRunProperties(document, run.m_format);
    size_t from = 0;
    // Looping while from <= size handles a text that ends in a separator. "a\tb" gives t "a", tab,
    // t "b". "\n" gives a br and no t, because empty pieces are skipped. xml:space="preserve"
    // keeps the edge spaces of each piece.
    while (from <= run.m_text.size()) {
        const size_t at = run.m_text.find_first_of("\t\n", from);
        const std::string piece = run.m_text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (!piece.empty())
            m_body.Open("w:t").Attr("xml:space", "preserve").Text(piece).Close();
        if (at == std::string::npos)
            break;
        m_body.Leaf(run.m_text[at] == '\t' ? "w:tab" : "w:br");
        from = at + 1;
    }
    m_body.Close();
}

void CDocxWriter::WriteRunProperties(const TDocument &document, const TDocCharFormat &f)
{
    // An inherited format writes no rPr, which leaves the run to its paragraph's style.
    if (f.m_inherited)
        return;
    m_body.Open("w:rPr");
    const std::string face = DocxFace(document, f.m_font);
    if (!face.empty())
        m_body.Open("w:rFonts").Attr("w:ascii", face).Attr("w:hAnsi", face).Attr("w:cs", face).Close();
    if (f.m_bold)
        m_body.Leaf("w:b").Leaf("w:bCs");
    if (f.m_italic)
        m_body.Leaf("w:i").Leaf("w:iCs");
    if (f.m_strike)
        m_body.Leaf("w:strike");
    if (f.m_shadow)
        m_body.Leaf("w:shadow");
    // A colour is always written, as "auto" when the index is out of range.
    m_body.Leaf("w:color", "w:val", DocxColor(document, f.m_color));
    // The scale is written only when it is positive and not 100, clamped to 1..600, so 700 becomes
    // 600.
    if (f.m_scale > 0 && f.m_scale != 100)
        m_body.Leaf("w:w", "w:val", std::min(600, std::max(1, f.m_scale)));
    if (f.m_raise != 0)
        m_body.Leaf("w:position", "w:val", f.m_raise);
    // The size is at least 2, so 0 is written as 2.
    m_body.Leaf("w:sz", "w:val", std::max(2, f.m_halfPoints)).Leaf("w:szCs", "w:val", std::max(2, f.m_halfPoints));
    if (f.m_underline)
        m_body.Leaf("w:u", "w:val", "single");
    if (f.m_script != EDocScript::Normal)
        m_body.Leaf("w:vertAlign", "w:val", f.m_script == EDocScript::Super ? "superscript" : "subscript");
    if (f.m_rightToLeft)
        m_body.Leaf("w:rtl");
    m_body.Close();
}

// The properties are built in a separate stream, so they can be stored and placed later in a pPr
// or at the end of the body. A page wider than it is tall is marked landscape. Header, footer and
// gutter distances are always 0.
std::string CDocxWriter::SectionProperties(const TDocSection &s) const
{
    CXmlStream xml(false);
    xml.Open("w:sectPr").Leaf("w:type", "w:val", s.m_break == EDocBreak::NewPage ? "nextPage" : "continuous");
    xml.Open("w:pgSz").Attr("w:w", s.m_pageWidth).Attr("w:h", s.m_pageHeight);
    if (s.m_pageWidth > s.m_pageHeight)
        xml.Attr("w:orient", "landscape");
    xml.Close();
    xml.Open("w:pgMar").Attr("w:top", s.m_marginTop).Attr("w:right", s.m_marginRight)
        .Attr("w:bottom", s.m_marginBottom).Attr("w:left", s.m_marginLeft).Attr("w:header", 0).Attr("w:footer", 0)
        .Attr("w:gutter", 0).Close();
    xml.Open("w:cols");
    // Two or more columns are written with explicit widths, and the first column's spacing serves
    // as the overall spacing. A single column gets only a spacing of 720.
    if (s.m_columns.size() > 1) {
        xml.Attr("w:num", static_cast<int>(s.m_columns.size())).Attr("w:space", s.m_columns.front().m_space)
            .Attr("w:equalWidth", 0);
        for (const TDocColumn &column : s.m_columns)
            xml.Open("w:col").Attr("w:w", column.m_width).Attr("w:space", column.m_space).Close();
    } else {
        xml.Attr("w:space", 720);
    }
    xml.Close();
    // This closes sectPr and returns the text.
    return xml.Close().Take();
}

// Style ids are letters and digits of the name; the styles part names them again.
std::string CDocxWriter::StyleId(const std::string &name)
{
    // Ids are cached per name. A new id is "Style", a running number, then at most 30 letters and
    // digits of the name, so the first new name "Heading 1" gives "Style1Heading1". The number
    // keeps "A-1" and "A 1" distinct.
    auto found = m_styles.find(name);
    if (found != m_styles.end())
        return found->second;
    std::string id;
    for (unsigned char c : name)
        if (std::isalnum(c))
            id += static_cast<char>(c);
    id = "Style" + std::to_string(m_styles.size() + 1) + id.substr(0, 30);
    m_styles[name] = id;
    return id;
}

// Each external target gets one relationship, reused by every later link to it.
std::string CDocxWriter::HyperlinkRelation(const std::string &target)
{
    auto found = m_links.find(target);
    if (found != m_links.end())
        return found->second;
    const std::string id = m_relations.Add(kRelHyperlink, target, true);
    m_links[target] = id;
    return id;
}

bool CDocxWriter::Finish(const TDocument &document)
{
    // This applies when no page wrote a section.
    if (m_lastSection.empty())
        m_lastSection = SectionProperties(TDocSection());
    if (!m_lastSectionOpen) {
        // The last section was closed in a paragraph: an empty one ends the body.
        const std::string nextPage = "<w:type w:val=\"nextPage\"/>";
        // The body-level properties then cover only the empty closing section, so its break
        // becomes continuous and starts no extra page.
        const size_t at = m_lastSection.find(nextPage);
        if (at != std::string::npos)
            m_lastSection.replace(at, nextPage.size(), "<w:type w:val=\"continuous\"/>");
    }
    // The first Close ends w:body, the second w:document.
    m_body.Raw(m_lastSection).Close().Close();
    // Package relations point at the main part and the core properties. The document relations get
    // styles, settings and the font table after any hyperlink or picture relations made while
    // writing.
    CDocxRelations package;
    package.Add(kRelOfficeDocument, "word/document.xml");
    package.Add(kRelCoreProperties, "docProps/core.xml");
    m_relations.Add(kRelStyles, "styles.xml");
    m_relations.Add(kRelSettings, "settings.xml");
    m_relations.Add(kRelFontTable, "fontTable.xml");
    TDocxInfo info;
    info.m_title = document.m_info.m_title;
    info.m_author = document.m_info.m_author;
    info.m_subject = document.m_info.m_subject;
    info.m_keywords = document.m_info.m_keywords;
    m_package.Add("[Content_Types].xml", ContentTypesXml(m_drawing.MediaExtensions()));
    m_package.Add("_rels/.rels", package.Xml());
    m_package.Add("docProps/core.xml", CorePropertiesXml(info));
    m_package.Add("word/document.xml", m_body.Take());
    m_package.Add("word/_rels/document.xml.rels", m_relations.Xml());
    m_package.Add("word/styles.xml", Styles(document));
    m_package.Add("word/settings.xml", SettingsXml());
    m_package.Add("word/fontTable.xml", FontTableXml(Fonts(document)));
    // Nothing reaches the path before this write. On failure, m_errorText and m_error hold the
    // cause.
    return m_package.WriteTo(m_path, m_errorText, m_error);
}

// Faces are kept in font table order, with empty and repeated faces skipped.
std::vector<TDocxFont> CDocxWriter::Fonts(const TDocument &document) const
{
    std::vector<TDocxFont> fonts;
    std::set<std::string> seen;
    for (const TDocFont &font : document.m_fonts)
        if (!font.m_face.empty() && seen.insert(font.m_face).second)
            fonts.push_back(TDocxFont{font.m_face, "auto", false});
    return fonts;
}

std::string CDocxWriter::Styles(const TDocument &document) const
{
    // The default face is the first font's face, or "Times New Roman" when the table or that face
    // is empty. Styles are passed as name and id pairs in name order.
    std::string face = document.m_fonts.empty() ? std::string() : document.m_fonts.front().m_face;
    std::vector<std::pair<std::string, std::string>> paragraphStyles(m_styles.begin(), m_styles.end());
    return StylesXml(face.empty() ? "Times New Roman" : face, 24, paragraphStyles);
}
