/*
 * Writes an RTF file from a document model: a header with font, colour and info tables, then each
 * page's objects, page setup and sections, then the closing brace. CRtfModelWriter expects Begin,
 * then WritePage for each page, then Finish. Begin records the header's size and colour count, so
 * that Finish can write the header again if pages added colours. BlockRtf spells paragraphs,
 * tables and floating objects by their spelling kind. Lines and Reflow pages differ in their
 * column words and in how the document's last paragraph mark is dropped.
 */
#include "engine/RtfModelWriter.h"

#include "engine/RtfFontTables.h"
#include "engine/RtfFormat.h"
#include "engine/RtfHyperlinks.h"
#include "engine/RtfObjects.h"
#include "engine/RtfRunText.h"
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
// Ends the section and starts the next one on a new page.
const char kPageBreak[] = "\\pard\\sect\\sectd\\sbkpage";
// Ends the section but keeps the next one on the same page, as between the column sections of one
// page.
const char kSectionBreak[] = "\\pard\\sect\\sectd\\sbknone";
// The blank followed by a paragraph end that closes Lines text; it is dropped at the end of the
// last page.
const char kEmptyLastParagraph[] = " \\par";
const char kParagraphEnd[] = "\\par";
// Declared in the header by \ansicpg: the \' escapes that RtfText writes are read in this code
// page.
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
        // For example, "a{b" becomes "a\{b", byte 0xE9 becomes "\'e9" and a tab becomes a blank.
        if (c == '\\' || c == '{' || c == '}')
            out += std::string("\\") + c;
        else if (byte >= 0x80)
            out += Format("\\'%02x", unsigned(byte));
        else
            out += byte < 0x20 ? ' ' : c;
    }
    return out;
}

std::string FontTable(const std::vector<TDocFont> &fonts)
{
    // Each entry reads "{\fN<family> name" with an optional alternative name, then ";}". The
    // numbers come from the fonts themselves, not from their order here.
    std::string text = std::string("{\\fonttbl") + kLineEnd;
    for (const TDocFont &font : fonts) {
        // A ';' would end the name early.
        std::string name = RtfText(font.m_face);
        // RtfText leaves ';' alone, so the semicolons are removed after escaping.
        name.erase(std::remove(name.begin(), name.end(), ';'), name.end());
        text += Format("{\\f%u%s %s", uint32_t(font.m_number), FontFamilyKeyword(font.m_face).c_str(), name.c_str());
        // The alternative name goes through SafeFaceName, not RtfText.
        if (!font.m_pdfName.empty())
            text += "{\\*\\falt " + SafeFaceName(font.m_pdfName) + "}";
        text += ";}";
    }
    return text + "}" + kLineEnd;
}

// Entries follow the order of the vector, and the colour numbers of \cf, \brdrcf and \clcbpat
// count from its first entry. No empty automatic entry is written first.
std::string ColorTable(const std::vector<TDocColor> &colors)
{
    std::string text = "{\\colortbl";
    for (const TDocColor &color : colors)
        text += Format("\\red%u\\green%u\\blue%u;", color.m_red, color.m_green, color.m_blue);
    return text + "}" + kLineEnd;
}

// Each field whole under its own control word; the title and the date are not written.
std::string InfoGroup(const TDocInfo &info)
{
    const std::pair<const char *, const std::string *> fields[] = {
        {"author", &info.m_author}, {"subject", &info.m_subject}, {"keywords", &info.m_keywords}};
    std::string groups;
    for (const auto &field : fields)
        if (!field.second->empty())
            groups += std::string("{\\") + field.first + " " + RtfText(*field.second) + "}";
    // When all three fields are empty, no \info group is written at all.
    return groups.empty() ? groups : "{\\info" + groups + "}" + kLineEnd;
}

// Left, and any value not listed, gives \ql.
const char *AlignWord(EDocAlign align)
{
    switch (align) {
    case EDocAlign::Justified:
        return "\\qj";
    case EDocAlign::Centred:
        return "\\qc";
    case EDocAlign::Right:
        return "\\qr";
    default:
        return "\\ql";
    }
}

// An inherited format writes no words, so the run takes its paragraph's formatting. Otherwise size
// in half points, colour and font are always written. A scale of 0 or 100 means normal width and
// writes no \charscalex.
std::string ReflowRunFormat(const TDocCharFormat &format)
{
    if (format.m_inherited)
        return std::string();
    std::string words = format.m_rightToLeft ? "\\rtlch" : "";
    words += "\\fs" + std::to_string(uint32_t(format.m_halfPoints)) + "\\cf" + std::to_string(format.m_color) +
             "\\f" + std::to_string(format.m_font);
    if (format.m_scale != 0 && format.m_scale != 100)
        words += "\\charscalex" + std::to_string(format.m_scale);
    if (format.m_bold)
        words += "\\b";
    if (format.m_italic)
        words += "\\i";
    if (format.m_underline)
        words += "\\ul";
    if (format.m_shadow)
        words += "\\shad";
    if (format.m_script == EDocScript::Super)
        words += "\\super";
    else if (format.m_script == EDocScript::Sub)
        words += "\\sub";
    return words;
}

std::string ReflowParagraph(const TDocParagraph &paragraph, const std::string &linkPrefix)
{
    std::vector<TDocRun> runs;
    // Only the runs of the paragraph's content are written; other inline content is skipped here.
    for (const TDocInline &content : paragraph.m_content)
        if (const auto *run = std::get_if<TDocRun>(&content))
            runs.push_back(*run);
    // A negative \sl with \slmult0 makes the line spacing exact; a positive one makes it at least
    // that much.
    return std::string("\\pard") + (paragraph.m_rightToLeft ? "\\rtlpar" : "\\ltrpar") + AlignWord(paragraph.m_align) +
           "\\li" + std::to_string(paragraph.m_left) + "\\ri" + std::to_string(paragraph.m_right) + "\\fi" +
           std::to_string(paragraph.m_firstLine) + "\\sb" + std::to_string(paragraph.m_spaceBefore) + "\\sa" +
           std::to_string(paragraph.m_spaceAfter) + "\\sl" + (paragraph.m_lineExact ? "-" : "") +
           std::to_string(paragraph.m_lineSpacing) + "\\slmult0 " + RtfReflowRuns(runs, linkPrefix) + kParagraphEnd;
}

std::string Border(const char *side, const TDocBorder &border)
{
    // A width of 0 or less writes no border words for that side, not even \brdrnone.
    if (border.m_width <= 0)
        return std::string();
    return Format("\\clbrdr%s\\brdrs\\brdrw%d\\brdrcf%d", side, border.m_width, border.m_color);
}

std::string MergeWords(const TDocCell &cell)
{
    std::string words;
    // Merging across and merging down are written independently, so one cell can carry both.
    if (cell.m_mergeAcross == EDocMerge::Continue)
        words += "\\clmrg";
    else if (cell.m_mergeAcross == EDocMerge::First)
        words += "\\clmgf";
    if (cell.m_mergeDown == EDocMerge::Continue)
        words += "\\clvmrg";
    else if (cell.m_mergeDown == EDocMerge::First)
        words += "\\clvmgf";
    return words;
}

// The lines of a cell share its first paragraph's formatting.
std::string CellText(const TDocCell &cell)
{
    // Every paragraph of the cell takes the first one's alignment. A cell without paragraphs is
    // aligned left.
    const EDocAlign align = cell.m_paragraphs.empty() ? EDocAlign::Left : cell.m_paragraphs.front().m_align;
    std::string text = std::string("\\pard\\intbl\\plain") + AlignWord(align);
    for (size_t i = 0; i < cell.m_paragraphs.size(); ++i) {
        text += " " + cell.m_paragraphs[i].m_rtfText;
        // \par goes only between paragraphs: \cell ends the last one.
        if (i + 1 < cell.m_paragraphs.size())
            text += kParagraphEnd;
    }
    return text + "\\cell\n";
}

// RTF needs every cell's definition before any cell's text, so the definitions collect in rtf and
// the texts in cells. The two are joined after the loop.
std::string RowRtf(const TDocRow &row)
{
    std::string rtf = Format("\\trowd\\trgaph%d\\trleft%d\\trrh%d\\trpaddl%d\\trpaddr%d\\trpaddfl3\\trpaddfr3",
                             row.m_gap, row.m_left, row.m_height, row.m_padLeft, row.m_padRight);
    if (row.m_header)
        rtf += "\\trhdr";
    std::string cells;
    for (const TDocCell &cell : row.m_cells) {
        rtf += MergeWords(cell) + "\\clvertalt" + Border("t", cell.m_borderTop) + Border("l", cell.m_borderLeft) +
               Border("b", cell.m_borderBottom) + Border("r", cell.m_borderRight);
        // A negative shading means no background pattern.
        if (cell.m_shading >= 0)
            rtf += Format("\\clcbpat%d", cell.m_shading);
        // \cellx is the cell's right edge, measured from the same origin as \trleft.
        rtf += Format("\\cellx%d", cell.m_edge);
        cells += CellText(cell);
    }
    return rtf + "\n" + cells + "\\row\n";
}

std::string BlockRtf(const TDocBlock &block, const std::string &linkPrefix)
{
    if (const auto *paragraph = std::get_if<TDocParagraph>(&block))
        return RtfParagraph(*paragraph, linkPrefix);
    // A Layout table is written row by row with borderless cells, with hyperlinks applied to each
    // row. Any other table uses the full row definition.
    if (const auto *table = std::get_if<TDocTable>(&block)) {
        std::string rtf;
        for (const TDocRow &row : table->m_rows)
            rtf += table->m_rtfSpelling == EDocRtfTable::Layout
                       ? RtfLayoutRow(row.m_left, ApplyHyperlinks(RtfLayoutCells(row), linkPrefix))
                       : RowRtf(row);
        return rtf;
    }
    std::string rtf;
    // A block that is neither a paragraph nor a table writes its floating objects; anything else
    // writes nothing.
    if (const auto *floating = std::get_if<TDocFloating>(&block))
        for (const TDocObject &object : floating->m_objects)
            rtf += RtfObject(object);
    return rtf;
}

// Column definitions of the flowing layout.
std::string ReflowColumns(const TDocSection &section)
{
    // A single column, or none, needs no column words.
    if (section.m_columns.size() < 2)
        return std::string();
    std::string rtf = "\\cols" + std::to_string(section.m_columns.size());
    for (size_t i = 0; i < section.m_columns.size(); ++i)
        rtf += "\\colno" + std::to_string(i + 1) + "\\colw" + std::to_string(section.m_columns[i].m_width) +
               "\\colsr" + std::to_string(section.m_columns[i].m_space);
    return rtf;
}

// The columns' blocks, a column break before each column after the first.
std::string ColumnsRtf(const TDocSection &section, const std::string &linkPrefix)
{
    std::string rtf;
    size_t nextColumn = 0;
    // The loop runs one step past the last block, so a column start equal to the block count still
    // writes its \column. With three blocks and starts {2}, the output is block 0, block 1,
    // \column, block 2. Starts that repeat write one \column each.
    for (size_t i = 0; i <= section.m_blocks.size(); ++i) {
        for (; nextColumn < section.m_columnStarts.size() && section.m_columnStarts[nextColumn] == i; ++nextColumn)
            rtf += "\\column";
        if (i < section.m_blocks.size())
            rtf += BlockRtf(section.m_blocks[i], linkPrefix);
    }
    return rtf;
}

bool EndsWith(const std::string &text, const char *end)
{
    const size_t length = std::strlen(end);
    // The text must be strictly longer than its end, so a body that is only "\par" is kept.
    return text.size() > length && text.compare(text.size() - length, length, end) == 0;
}

// The document ends with its last paragraph: an empty one after it could start a page.
void DropLastParagraphMark(std::string &body, EDocRtfSpelling spelling)
{
    if (spelling == EDocRtfSpelling::Reflow) {
        // Reflow bodies end in a bare \par, which is removed.
        if (EndsWith(body, kParagraphEnd))
            body.erase(body.size() - std::strlen(kParagraphEnd));
        return;
    }
    // Spellings other than Reflow and Lines keep their endings.
    if (spelling != EDocRtfSpelling::Lines)
        return;
    const size_t last = body.rfind(kEmptyLastParagraph);
    // The mark is dropped only when " \par" ends the body and is not its whole content.
    if (last != std::string::npos && last != 0 && last + std::strlen(kEmptyLastParagraph) == body.size())
        body.erase(last);
}

} // namespace

std::string FontFamilyKeyword(const std::string &face)
{
    std::string name = face;
    // Only ASCII letters are lowered, and the name must match an entry whole. "Arial" gives
    // \fswiss; "Arial Black" gives nothing.
    for (char &c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto &pair : kFamilyKeywords)
        if (name == pair.first)
            return pair.second;
    return std::string();
}

std::string RtfHeader(const TDocument &document)
{
    // Font 0 is always the default face the document put first.
    std::string header = Format("{\\rtf\\ansi\\deff%u\\ansicpg%u", 0u, kAnsiCodePage) + kLineEnd;
    header += FontTable(document.m_fonts);
    header += ColorTable(document.m_colors);
    header += InfoGroup(document.m_info);
    return header + "\\jexpand\\viewkind1\\viewscale100" + kLineEnd;
}

std::string RtfReflowRuns(const std::vector<TDocRun> &runs, const std::string &linkPrefix)
{
    std::string rtf;
    for (const TDocRun &run : runs)
        rtf += "{" + ReflowRunFormat(run.m_format) + " " + RtfFromDocText(run.m_text, run.m_links) + "}";
    return ApplyHyperlinks(rtf, linkPrefix);
}

std::string RtfParagraph(const TDocParagraph &paragraph, const std::string &linkPrefix)
{
    switch (paragraph.m_rtfSpelling) {
    case EDocRtfSpelling::Reflow:
        return ReflowParagraph(paragraph, linkPrefix);
    case EDocRtfSpelling::Lines:
        // Lines paragraphs always have exact spacing; their text is already built and is written
        // as it stands.
        return "\\pard\\li" + std::to_string(paragraph.m_left) + "\\ri0\\sl-" + std::to_string(paragraph.m_lineSpacing) +
               "\\slmult0 " + paragraph.m_rtfText + kParagraphEnd;
    case EDocRtfSpelling::Special:
        return "\\pard\\ql\\li" + std::to_string(paragraph.m_left) + "\\ri0\\sb" +
               std::to_string(paragraph.m_spaceBefore) + " " + paragraph.m_rtfText + kParagraphEnd;
    default:
        // Any other spelling writes its prepared text without \pard or \par.
        return paragraph.m_rtfText;
    }
}

std::string RtfLayoutCells(const TDocRow &row)
{
    std::string rtf;
    for (const TDocCell &cell : row.m_cells) {
        std::string paragraphs;
        for (const TDocParagraph &paragraph : cell.m_paragraphs)
            paragraphs += std::string(paragraphs.empty() ? "" : kParagraphEnd) + "\\pard\\li0\\ri0\\sl-" +
                          std::to_string(paragraph.m_lineSpacing) + "\\widctlpar\\intbl " + paragraph.m_rtfText;
        // Every side is drawn without a border, and the width is given in twips.
        rtf += "\\clvertalt\\clbrdrt\\brdrnone\\clbrdrl\\brdrnone\\clbrdrb\\brdrnone\\clbrdrr\\brdrnone\\cltxlrtb"
               "\\clNoWrap\\clftsWidth3\\clwWidth" +
               std::to_string(uint32_t(cell.m_width)) + "\\clpadt0\\clpadr0\\clpadft3\\clpadfr3\\cellx" +
               std::to_string(uint32_t(cell.m_edge)) + " " + paragraphs + "\\cell";
    }
    return rtf;
}

std::string RtfLayoutRow(int32_t left, const std::string &cells)
{
    // The whole row is one group, so its row words do not reach the text that follows.
    return "{\\trowd\\trleft" + std::to_string(static_cast<uint32_t>(left)) +
           "\\trkeep\\trftsWidth1\\trpaddl0\\trpaddr0\\trpaddfl3\\trpaddfr3 " + cells + "\\row}";
}

std::string RtfBlocks(const std::vector<TDocBlock> &blocks, const std::string &linkPrefix)
{
    std::string rtf;
    for (const TDocBlock &block : blocks)
        rtf += BlockRtf(block, linkPrefix);
    return rtf;
}

std::string RtfLinesColumns(const TDocSection &section)
{
    std::string rtf = "\\cols" + std::to_string(section.m_columns.size());
    for (size_t i = 0; i < section.m_columns.size(); ++i)
        rtf += "\\colno" + std::to_string(i + 1) + "\\colw" + std::to_string(uint32_t(section.m_columns[i].m_width)) +
               (i + 1 == section.m_columns.size() ? "" : "\\colsr-0");
    return rtf;
}

std::string RtfLinesSection(const TDocSection &section, const std::string &linkPrefix)
{
    // One column writes no column words, only the blocks.
    return (section.m_columns.size() > 1 ? RtfLinesColumns(section) : std::string()) + ColumnsRtf(section, linkPrefix);
}

std::string RtfPageBody(const TDocument &document, const TDocPage &page)
{
    std::string body;
    for (size_t i = 0; i < page.m_sections.size(); ++i) {
        const TDocSection &section = page.m_sections[i];
        // Sections after the first are on the same page. Unless the page is the first in the file,
        // they repeat the page size and the left and right margins.
        if (i > 0) {
            body += kSectionBreak;
            if (!page.m_firstInFile)
                body += Format("\\pgwsxn%u\\pghsxn%u\\marglsxn%u\\margrsxn%u", uint32_t(section.m_pageWidth),
                               uint32_t(section.m_pageHeight), uint32_t(section.m_marginLeft),
                               uint32_t(section.m_marginRight));
        }
        body += page.m_rtfSpelling == EDocRtfSpelling::Lines
                    ? RtfLinesSection(section, document.m_linkPrefix)
                    : ReflowColumns(section) + ColumnsRtf(section, document.m_linkPrefix);
    }
    // The mark is dropped before the page's after-blocks are added, so those blocks keep their own
    // endings.
    if (page.m_lastInFile)
        DropLastParagraphMark(body, page.m_rtfSpelling);
    for (const TDocBlock &block : page.m_after)
        body += BlockRtf(block, document.m_linkPrefix);
    return body;
}

CRtfModelWriter::CRtfModelWriter(const std::string &path) : m_path(path) {}

CRtfModelWriter::~CRtfModelWriter() = default;

bool CRtfModelWriter::Begin(const TDocument &document)
{
    // If the file cannot be opened, m_open stays false and every later WriteString refuses.
    m_open = m_stream.Open(m_path);
    if (!m_open)
        return false;
    const std::string header = RtfHeader(document);
    // Finish compares the saved colour count, and RewriteHeader skips the saved size of the old
    // header.
    m_headerSize = header.size();
    m_headerColors = document.m_colors.size();
    return WriteString(header);
}

bool CRtfModelWriter::WriteString(const std::string &text)
{
    if (!m_open || !m_stream.Write(text))
        return false;
    // Each search starts one past the last hit, so every "{\pict" in the text is counted once.
    for (size_t at = text.find("{\\pict"); at != std::string::npos; at = text.find("{\\pict", at + 1))
        ++m_picturesWritten;
    return true;
}

bool CRtfModelWriter::WritePage(const TDocument &document, const TDocPage &page)
{
    std::string out;
    // A page break comes only after a page has been written, and never before a page that starts a
    // range.
    if (m_pageWritten && !page.m_startsRange)
        out = kPageBreak;
    std::string graphics;
    for (const TDocObject &object : page.m_objects)
        graphics += RtfObject(object);
    // PageSetup runs while m_pageWritten still tells whether this is the first page.
    const std::string body = RtfPageBody(document, page);
    // A page without content still separates the pages around it, but sets up nothing.
    if ((!graphics.empty() || !body.empty()) && !page.m_sections.empty())
        out += graphics + PageSetup(page.m_sections.front()) + body;
    // Nothing to write: the first page still counts as written. A later page yields false, as when
    // it starts a range and has no content.
    if (out.empty()) {
        if (m_pageWritten)
            return false;
        m_pageWritten = true;
        return true;
    }
    if (!WriteString(out))
        return false;
    m_pageWritten = true;
    return true;
}

// The first page written sets the document's paper and margins; every later page sets its own
// in its section.
std::string CRtfModelWriter::PageSetup(const TDocSection &section) const
{
    // The first page sets the document-wide paper and margins; later pages use section words.
    if (!m_pageWritten)
        return Format("\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%u\\margb%u", section.m_pageWidth,
                      section.m_pageHeight, section.m_marginLeft, section.m_marginRight,
                      uint32_t(section.m_marginTop), uint32_t(section.m_marginBottom)) +
               kLineEnd;
    return Format("\\pgwsxn%u\\pghsxn%u\\marglsxn%u\\margrsxn%u\\margtsxn%u\\margbsxn%u",
                  uint32_t(section.m_pageWidth), uint32_t(section.m_pageHeight), uint32_t(section.m_marginLeft),
                  uint32_t(section.m_marginRight), uint32_t(section.m_marginTop), uint32_t(section.m_marginBottom));
}

bool CRtfModelWriter::Finish(const TDocument &document)
{
    if (!m_open)
        return false;
    // Closes the document group opened by the header. The result of this write is not checked.
    WriteString("}");
    m_open = false;
    if (!m_stream.Close())
        return false;
    // The header is written again only when the number of colours changed since Begin. For
    // example, 5 colours in the header and 7 now.
    return document.m_colors.size() == m_headerColors || RewriteHeader(document);
}

// Colours that pages added after the header was written (the borders and shading of tables)
// need a header that lists them: the file is written again under a part name, the new header
// followed by the rest of the old file, and put in the old file's place.
bool CRtfModelWriter::RewriteHeader(const TDocument &document)
{
    // A part file is reserved beside the target. If none can be had, the errno is kept and the old
    // file stays as written.
    const std::string part = ReservePartFile(m_path);
    if (part.empty()) {
        m_rewriteError = errno;
        return false;
    }
    CCheckedFile out;
    bool written = out.Open(part) && out.Write(RtfHeader(document));
    std::FILE *in = std::fopen(m_path.c_str(), "rb");
    // Seeking past the old header's bytes copies only the body after the new header; the body's
    // final "}" still closes the group.
    written = written && in != nullptr && std::fseek(in, long(m_headerSize), SEEK_SET) == 0;
    char buffer[1 << 16];
    // Copies in 64 KiB pieces until a read returns nothing or a write fails.
    for (size_t count; written && (count = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        written = out.Write(buffer, count);
    // A read error is told apart from the end of the file only after the loop.
    written = written && in != nullptr && !std::ferror(in);
    if (in != nullptr)
        std::fclose(in);
    // Close comes first in the condition, so the part file is closed even after a failure.
    written = out.Close() && written;
    if (written && CommitPartFile(part, m_path, true))
        return true;
    // Failure reports the part file's error first, then errno, then EIO. The part file is removed,
    // leaving the file written by Finish in place.
    m_rewriteError = out.Error() != 0 ? out.Error() : (errno != 0 ? errno : EIO);
    std::remove(part.c_str());
    return false;
}
