#include "engine/RtfFile.h"

#include "engine/RtfDocument.h"
#include "engine/RtfFormat.h"
#include "engine/RtfImage.h"
#include "engine/RtfLine.h"
#include "engine/RtfPage.h"
#include "engine/RtfReflow.h"
#include "engine/RtfPageTables.h"
#include "engine/RtfSection.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"
#include "platform/PartFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace
{

// Line feeds only: the file is written in binary, and RTF readers accept bare line feeds.
const char kLineEnd[] = "\n";
const char kPageBreak[] = "\\pard\\sect\\sectd\\sbkpage";
const char kSectionBreak[] = "\\pard\\sect\\sectd\\sbknone";
const char kEmptyLastParagraph[] = " \\par";
const uint32_t kAnsiCodePage = 1252;

// Whole lower-case face names only: "Courier New" or "Arial Black" get no keyword.
const std::pair<const char *, const char *> kFamilyKeywords[] = {
    {"times new roman", "\\froman"}, {"palatino", "\\froman"},   {"symbol", "\\ftech"},
    {"wingdings", "\\ftech"},        {"wingdings 2", "\\ftech"}, {"wingdings 3", "\\ftech"},
    {"old english", "\\fdecor"},     {"itc zapf", "\\fdecor"},   {"zapf itc", "\\fdecor"},
    {"courier", "\\fmodern"},        {"pica", "\\fmodern"},      {"serif", "\\fserif"},
    {"helvetica", "\\fswiss"},       {"arial", "\\fswiss"},      {"trebuchetms", "\\fswiss"},
    {"cursive", "\\fscript"},        {"miriam", "\\fbidi"},
};

// Text from the PDF as RTF text: braces and backslashes escaped, so that it can neither close
// its group nor start a control word; bytes past ASCII as code-page escapes, control
// characters as blanks.
std::string RtfText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}')
            out += std::string("\\") + c;
        else if (byte >= 0x80)
            out += Format("\\'%02x", unsigned(byte));
        else
            out += byte < 0x20 ? ' ' : c;
    }
    return out;
}

// Pictures and drawings come first, behind the text that follows them.
std::string GraphicsText(const CRtfPage &page, CRtfDocument *document)
{
    std::string text;
    for (CRtfShpObject *object : page.m_graphics) {
        if (const auto *picture = dynamic_cast<const CRtfImage *>(object))
            text += picture->GetPictureRtf(document);
        else if (const auto *line = dynamic_cast<const CRtfLine *>(object))
            text += line->m_rtf;
    }
    return text;
}

std::string FontTable(const CRtfFontTables &tables)
{
    std::string text = std::string("{\\fonttbl") + kLineEnd;
    for (auto pos = tables.m_fontTable.GetHeadPosition(); pos;) {
        const TRtfFontData<void> *entry = tables.m_fontTable.GetNext(pos);
        // A ';' would end the name early.
        std::string name = RtfText(entry->m_name);
        name.erase(std::remove(name.begin(), name.end(), ';'), name.end());
        text += Format("{\\f%u%s %s", uint32_t(entry->m_number), FontFamilyKeyword(entry->m_name).c_str(),
                       name.c_str());
        if (!entry->m_pdfName.empty())
            text += "{\\*\\falt " + SafeFaceName(entry->m_pdfName) + "}";
        text += ";";
        text += "}";
    }
    return text + "}" + kLineEnd;
}

std::string ColorTable(const CRtfColorList &colors)
{
    std::string text = "{\\colortbl";
    for (auto pos = colors.GetHeadPosition(); pos;) {
        const RtfColorData *color = colors.GetNext(pos);
        text += Format("\\red%u\\green%u\\blue%u;", color->m_rgb[0], color->m_rgb[1], color->m_rgb[2]);
    }
    return text + "}" + kLineEnd;
}

// Each field whole under its own control word; the date is not written at all.
std::string InfoGroup(const RtfDocInfo &info)
{
    const std::pair<const char *, const std::string *> fields[] = {
        {"author", &info.m_author}, {"subject", &info.m_subject}, {"keywords", &info.m_keywords}};
    std::string groups;
    for (const auto &field : fields)
        if (!field.second->empty())
            groups += std::string("{\\") + field.first + " " + RtfText(*field.second) + "}";
    return groups.empty() ? groups : "{\\info" + groups + "}" + kLineEnd;
}

using ItemWriter = std::string (CRtfXmlText::*)() const;

ItemWriter ItemWriterOf(int32_t layoutMode)
{
    switch (layoutMode) {
    case kLayoutFrames:
        return &CRtfXmlText::GetFrameRtf;
    case kLayoutStyles:
        return &CRtfXmlText::GetStyledParagraphRtf;
    case kLayoutPlain:
        return &CRtfXmlText::GetPlainParagraphRtf;
    default:
        return nullptr;
    }
}

} // namespace

std::string FontFamilyKeyword(const std::string &face)
{
    std::string name = face;
    for (char &c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto &pair : kFamilyKeywords)
        if (name == pair.first)
            return pair.second;
    return std::string();
}

CRtfFile::CRtfFile(CRtfDocument *document, const std::string &path)
{
    if (document == nullptr)
        return;
    m_document = document;
    m_path = path;
    m_open = m_stream.Open(path);
    if (m_open)
        m_ok = uint8_t(WriteHeader());
}

CRtfFile::~CRtfFile()
{
    Close();
}

bool CRtfFile::Close()
{
    if (!m_open)
        return false;
    WriteString("}");
    m_open = 0;
    if (!m_stream.Close())
        return false;
    return m_document->m_colors.GetCount() == m_headerColors || RewriteHeader();
}

// Colours that pages added after the header was written (the borders and shading of tables)
// need a header that lists them: the file is written again under a part name, the new header
// followed by the rest of the old file, and put in the old file's place.
bool CRtfFile::RewriteHeader()
{
    const std::string part = ReservePartFile(m_path);
    if (part.empty()) {
        m_rewriteError = errno;
        return false;
    }
    CCheckedFile out;
    bool written = out.Open(part) && out.Write(Header());
    std::FILE *in = std::fopen(m_path.c_str(), "rb");
    written = written && in != nullptr && std::fseek(in, long(m_headerSize), SEEK_SET) == 0;
    char buffer[1 << 16];
    for (size_t count; written && (count = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        written = out.Write(buffer, count);
    written = written && in != nullptr && !std::ferror(in);
    if (in != nullptr)
        std::fclose(in);
    written = out.Close() && written;
    if (written && CommitPartFile(part, m_path, true))
        return true;
    m_rewriteError = out.Error() != 0 ? out.Error() : (errno != 0 ? errno : EIO);
    std::remove(part.c_str());
    return false;
}

int32_t CRtfFile::WriteString(const std::string &text)
{
    if (!m_open || !m_stream.Write(text))
        return 0;
    for (size_t at = text.find("{\\pict"); at != std::string::npos; at = text.find("{\\pict", at + 1))
        ++m_picturesWritten;
    return 1;
}

int32_t CRtfFile::WriteHeader()
{
    if (m_document == nullptr)
        return 0;
    const std::string header = Header();
    m_headerSize = header.size();
    m_headerColors = m_document->m_colors.GetCount();
    return WriteString(header);
}

std::string CRtfFile::Header() const
{
    // Font 0 is always the default face the document put first.
    std::string header = Format("{\\rtf\\ansi\\deff%u\\ansicpg%u", 0u, kAnsiCodePage) + kLineEnd;
    header += FontTable(m_document->m_fontTables);
    header += ColorTable(m_document->m_colors);
    header += InfoGroup(m_document->m_info);
    return header + "\\jexpand\\viewkind1\\viewscale100" + kLineEnd;
}

int32_t CRtfFile::WritePage(CRtfDocument *document, uint8_t position)
{
    CRtfPage *page = document != nullptr ? document->m_page.get() : nullptr;
    if (page == nullptr)
        return 0;
    page->m_firstInFile = m_pageWritten == 0;
    std::string out;
    if (m_pageWritten && !(position & 1))
        out = kPageBreak;
    const std::string graphics = GraphicsText(*page, document);
    const std::string body = BodyText(*page, (position & 2) != 0);
    const std::string rotated = RotatedText(*page);
    // A page without content still separates the pages around it, but sets up nothing.
    if (!graphics.empty() || !body.empty() || !rotated.empty())
        out += graphics + PageSetup(*page) + body + rotated;
    if (out.empty()) {
        if (m_pageWritten)
            return 0;
        m_pageWritten = 1;
        return 1;
    }
    if (!WriteString(out))
        return 0;
    m_pageWritten = 1;
    return 1;
}

// The first page written sets the document's paper and margins; every later page sets its own
// in its section.
std::string CRtfFile::PageSetup(const CRtfPage &page) const
{
    const CRect &margins = page.m_margins;
    const int32_t width = page.PaperWidthTwips();
    const int32_t height = page.PaperHeightTwips();
    const int32_t left = ToTwips(margins.left);
    const int32_t right = ToTwips(margins.right);
    const uint32_t top = uint32_t(ToTwips(margins.top));
    const uint32_t bottom = uint32_t(ToTwips(margins.bottom));
    if (!m_pageWritten)
        return Format("\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%u\\margb%u", width, height, left, right,
                      top, bottom) +
               kLineEnd;
    return Format("\\pgwsxn%u\\pghsxn%u\\marglsxn%u\\margrsxn%u\\margtsxn%u\\margbsxn%u", uint32_t(width),
                  uint32_t(height), uint32_t(left), uint32_t(right), top, bottom);
}

std::string CRtfFile::BodyText(CRtfPage &page, bool lastPage) const
{
    if (m_document != nullptr && IsFlowingLayout(m_document->m_layoutMode))
        return FlowingBody(page, lastPage);
    std::string body;
    const ItemWriter writer = m_document != nullptr ? ItemWriterOf(m_document->m_layoutMode) : nullptr;
    if (page.m_collector == nullptr || writer == nullptr)
        return body;
    for (auto pos = page.m_collector->GetHeadPosition(); pos;)
        body += (page.m_collector->GetNext(pos)->*writer)();
    return body;
}

// Sections follow each other down the page from its top margin; the first one without a
// bottom of its own reaches to the bottom of the page.
void CRtfFile::PlaceSections(CRtfPage &page)
{
    const TSafeList<CRtfSection> &sections = page.m_flowingText.m_sections;
    int32_t top = page.m_margins.top;
    bool first = true;
    for (auto pos = sections.GetHeadPosition(); pos;) {
        CRect &bounds = sections.GetNext(pos)->m_bounds;
        bounds.top = top;
        if (first && bounds.bottom == 0)
            bounds.bottom = page.m_box.bottom - page.m_box.top - page.m_margins.top;
        top = bounds.bottom;
        first = false;
    }
}

// The sections separated by continuous section breaks; the page ends with its last section,
// and the document does not end with an empty paragraph.
std::string CRtfFile::FlowingBody(CRtfPage &page, bool lastPage) const
{
    const TSafeList<CRtfSection> &sections = page.m_flowingText.m_sections;
    if (sections.IsEmpty())
        return std::string();
    const bool reflow = m_document->m_layoutMode == kLayoutFlowing;
    if (reflow)
        SetContentMargins(page);
    else
        PlaceSections(page);
    std::string sectionBreak = kSectionBreak;
    if (!page.m_firstInFile)
        sectionBreak = Format("%s\\pgwsxn%u\\pghsxn%u\\marglsxn%u\\margrsxn%u", kSectionBreak,
                              uint32_t(page.PaperWidthTwips()), uint32_t(page.PaperHeightTwips()),
                              uint32_t(ToTwips(page.m_margins.left)), uint32_t(ToTwips(page.m_margins.right)));
    if (reflow) {
        // The document ends with its last paragraph: an empty one after it could start a page.
        std::string body = ReflowSectionsRtf(page, sectionBreak);
        const std::string mark = "\\par";
        if (lastPage && body.size() > mark.size() && body.compare(body.size() - mark.size(), mark.size(), mark) == 0)
            body.erase(body.size() - mark.size());
        return body;
    }
    std::string body;
    size_t index = 0;
    for (auto pos = sections.GetHeadPosition(); pos; ++index) {
        CRtfSection *section = sections.GetNext(pos);
        // Ruled tables stand before the section that follows them on the page.
        const std::string tables = page.m_tables ? page.m_tables->TablesBefore(page, index, section->m_bounds) : "";
        // Columns are set for a whole section: tables keep a section of their own before them.
        body += tables.empty() || section->m_columns.GetCount() < 2 ? tables : tables + sectionBreak;
        body += section->GetRtf(&page) + sectionBreak;
    }
    body.erase(body.size() - sectionBreak.size());
    const size_t last = body.rfind(kEmptyLastParagraph);
    if (lastPage && last != std::string::npos && last != 0 && last + std::strlen(kEmptyLastParagraph) == body.size())
        body.erase(last);
    return body;
}

std::string CRtfFile::RotatedText(CRtfPage &page) const
{
    std::string text;
    if (page.m_collector == nullptr)
        return text;
    const DebugRtfXmlTextList &rotated = page.m_collector->m_rotated;
    for (auto pos = rotated.GetHeadPosition(); pos;) {
        CRtfXmlText *item = rotated.GetNext(pos);
        item->m_page = &page;
        text += item->GetParagraphRtf();
    }
    return text;
}
