#include "engine/RtfXmlParse.h"

#include "engine/ClosestFace.h"
#include "engine/FontNameTable.h"
#include "engine/RtfDocument.h"
#include "engine/RtfPage.h"
#include "engine/RtfXmlText.h"
#include "platform/XmlVocabulary.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

namespace
{

// Coordinates are kept well inside int32 so that widths, heights and the sums the layout code
// forms from them cannot overflow, whatever the file says.
constexpr int64_t kCoordinateLimit = int64_t(1) << 24;

bool StartsWith(const std::string &text, const char *prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// An element line: the element's start, and a ">" somewhere after the "<".
bool IsElement(const std::string &line, const char *start)
{
    return StartsWith(line, start) && line.find('>', 1) != std::string::npos;
}

std::string Trim(const std::string &text)
{
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

std::vector<std::string> SplitAtBlanks(const std::string &line)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        if (end > start)
            tokens.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

// The attribute a `name=value` token sets; EXmlAttribute::kCount for names of no attribute.
EXmlAttribute AttributeOf(const std::string &token)
{
    const size_t equals = token.find('=');
    if (equals == std::string::npos)
        return EXmlAttribute::kCount;
    for (size_t i = 0; i < size_t(EXmlAttribute::kCount); ++i)
        if (token.compare(0, equals, kXmlAttributeNames[i]) == 0)
            return EXmlAttribute(i);
    return EXmlAttribute::kCount;
}

// The text after the first "=", without double quotes and ">"; empty without a "=".
std::string ValueOf(const std::string &token)
{
    std::string value;
    const size_t equals = token.find('=');
    if (equals == std::string::npos)
        return value;
    for (size_t i = equals + 1; i < token.size(); ++i)
        if (token[i] != '"' && token[i] != '>')
            value += token[i];
    return value;
}

int32_t Saturate(int64_t value, int64_t low = INT32_MIN, int64_t high = INT32_MAX)
{
    return int32_t(std::clamp(value, low, high));
}

// Reads like atol (white space, a sign, the digits up to the first other character), but
// saturates at the int32 limits instead of overflowing.
int32_t NumberOf(const std::string &token)
{
    const std::string value = ValueOf(token);
    size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i])))
        ++i;
    const bool negative = i < value.size() && value[i] == '-';
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        ++i;
    int64_t number = 0;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i)
        number = std::min<int64_t>(number * 10 + (value[i] - '0'), int64_t(INT32_MAX) + 1);
    return Saturate(negative ? -number : number);
}

int32_t Coordinate(int64_t value)
{
    return Saturate(value, -kCoordinateLimit, kCoordinateLimit);
}

void ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// The run text of a data line: entities decoded (so "&amp;lt;" gives "<") and braces made RTF.
std::string DecodeText(std::string text)
{
    ReplaceAll(text, "&amp;", "&");
    ReplaceAll(text, "&quot;", "\"");
    ReplaceAll(text, "quot;", "\"");
    ReplaceAll(text, "&lt;", "<");
    ReplaceAll(text, "&gt;", ">");
    ReplaceAll(text, "{", "\\{");
    ReplaceAll(text, "}", "\\}");
    return text;
}

int32_t RotationOf(int32_t value)
{
    return value == 90 || value == 180 || value == 270 ? value : 0;
}

int32_t DirectionOf(int32_t value)
{
    switch (value) {
    case 2:
        return 180;
    case 3:
        return 270;
    case 4:
        return 90;
    default:
        return 0;
    }
}

int32_t MarginOf(int32_t value)
{
    return uint32_t(value) > kMaxMargin ? int32_t(kMaxMargin) : value;
}

// The markup entities of an attribute value back into characters.
std::string DecodeAttribute(std::string text)
{
    ReplaceAll(text, "&quot;", "\"");
    ReplaceAll(text, "&lt;", "<");
    ReplaceAll(text, "&gt;", ">");
    ReplaceAll(text, "&amp;", "&");
    return text;
}

// The whole quoted value of ` name="..."` in an element line (blanks included), decoded; empty
// when the attribute is absent.
std::string QuotedAttribute(const std::string &line, const std::string &name)
{
    const std::string start = " " + name + "=\"";
    const size_t at = line.find(start);
    if (at == std::string::npos)
        return std::string();
    const size_t begin = at + start.size();
    const size_t end = line.find('"', begin);
    return DecodeAttribute(line.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
}

void ReadDocInfo(RtfDocInfo &info, const std::string &line)
{
    // Only the root element's own start: its values never hold a raw '>'.
    const std::string element = line.substr(0, line.find('>'));
    info.m_author = QuotedAttribute(element, XmlName(EXmlAttribute::kAuthor));
    info.m_keywords = QuotedAttribute(element, XmlName(EXmlAttribute::kKeywords));
    info.m_date = QuotedAttribute(element, XmlName(EXmlAttribute::kDate));
    info.m_subject = QuotedAttribute(element, XmlName(EXmlAttribute::kSubject));
}

// A fontspec element into a new font spec, registered with the document: false when the
// tables would not take it.
bool ReadFontSpec(CRtfDocument *document, const std::string &line)
{
    auto *font = new CRtfFont;
    std::string pdfName;
    for (const std::string &token : SplitAtBlanks(line)) {
        switch (AttributeOf(token)) {
        case EXmlAttribute::kId:
            font->m_number = NumberOf(token);
            break;
        case EXmlAttribute::kSize:
            font->SetSize(NumberOf(token));
            break;
        case EXmlAttribute::kFamily: {
            const std::string original = ValueOf(token);
            std::string family = original;
            LookUpFontName(family);
            // A font the name table does not know gets the closest installed face; its own
            // name travels along for readers that have it.
            if (FindFontNameRow(original) == 0) {
                family = ClosestFaceFor(original);
                pdfName = original;
            }
            font->SetName(family);
            break;
        }
        case EXmlAttribute::kAlternate:
            font->SetAlternate(ValueOf(token));
            break;
        case EXmlAttribute::kColor:
            font->m_color = ColorFromHex(document->m_colors, ValueOf(token));
            break;
        default:
            break;
        }
    }
    if (TRtfFontData<void> *entry = document->m_fontTables.RegisterFont(font)) {
        if (entry->m_pdfName.empty() && entry->m_number != 0)
            entry->m_pdfName = pdfName;
        return true;
    }
    delete font;
    return false;
}

// Returns the page number the line names; 0 when it names none.
int32_t PageNumberOf(const std::string &line)
{
    for (const std::string &token : SplitAtBlanks(line))
        if (AttributeOf(token) == EXmlAttribute::kPageNumber)
            return NumberOf(token);
    return 0;
}

void ReadPageBox(CRtfPage &page, int32_t &pageNumber, const std::string &line)
{
    CRect &box = page.m_box;
    for (const std::string &token : SplitAtBlanks(line)) {
        const int32_t value = NumberOf(token);
        switch (AttributeOf(token)) {
        case EXmlAttribute::kPageNumber:
            pageNumber = value;
            break;
        case EXmlAttribute::kPageTop:
            box.top = Coordinate(value);
            break;
        case EXmlAttribute::kPageLeft:
            box.left = Coordinate(value);
            break;
        case EXmlAttribute::kPageHeight:
            box.bottom = Coordinate(std::min<int64_t>(int64_t(box.top) + value, kMaxPageExtent));
            break;
        case EXmlAttribute::kPageWidth:
            box.right = Coordinate(std::min<int64_t>(int64_t(box.left) + value, kMaxPageExtent));
            break;
        case EXmlAttribute::kPageRotation:
            page.m_rotation = RotationOf(value);
            break;
        case EXmlAttribute::kPaperWidth:
            page.m_paperWidth = std::max(value, 0);
            break;
        case EXmlAttribute::kPaperHeight:
            page.m_paperHeight = std::max(value, 0);
            break;
        default:
            break;
        }
    }
}

void ReadMargins(CRect &margins, const std::string &line)
{
    for (const std::string &token : SplitAtBlanks(line)) {
        switch (AttributeOf(token)) {
        case EXmlAttribute::kMarginLeft:
            margins.left = MarginOf(NumberOf(token));
            break;
        case EXmlAttribute::kMarginTop:
            margins.top = MarginOf(NumberOf(token));
            break;
        case EXmlAttribute::kMarginRight:
            margins.right = MarginOf(NumberOf(token));
            break;
        case EXmlAttribute::kMarginBottom:
            margins.bottom = MarginOf(NumberOf(token));
            break;
        default:
            break;
        }
    }
}

void ReadFont(CRtfXmlText &item, int32_t id)
{
    const CRtfFontTables &tables = *item.m_fontTables;
    item.m_fontIndex = uint32_t(tables.FontNumber(id));
    item.m_fontSize = int16_t(tables.FontSize(id));
    if (const CRtfFont *font = tables.FindFontSpec(id)) {
        item.m_substituted = font->m_substituted;
        item.m_colorIndex = uint32_t(font->ColorIndex());
    }
}

// The text line's attributes; right and bottom follow from the left and top read before them.
void ReadTextLine(CRtfXmlText &item, const std::string &line)
{
    CRect &rect = item.m_rect;
    for (const std::string &token : SplitAtBlanks(line)) {
        const int32_t value = NumberOf(token);
        switch (AttributeOf(token)) {
        case EXmlAttribute::kTop:
            rect.top = Coordinate(value);
            break;
        case EXmlAttribute::kLeft:
            rect.left = Coordinate(value);
            break;
        case EXmlAttribute::kWidth:
            rect.right = Coordinate(int64_t(rect.left) + value);
            break;
        case EXmlAttribute::kHeight:
            rect.bottom = Coordinate(int64_t(rect.top) + value);
            break;
        case EXmlAttribute::kFont:
            ReadFont(item, value);
            break;
        case EXmlAttribute::kDirection:
            item.m_direction = DirectionOf(value);
            break;
        case EXmlAttribute::kToc:
            item.m_toc = uint8_t(value);
            break;
        case EXmlAttribute::kAngle:
            item.m_angle = value;
            break;
        default:
            break;
        }
    }
}

// The attributes of a data line (up to its first ">") into a run of the item.
TRtfWord<void> *MakeRun(CRtfXmlText *item, const std::string &attributes)
{
    auto *run = new TRtfWord<void>(item);
    for (const std::string &token : SplitAtBlanks(attributes)) {
        const int32_t value = NumberOf(token);
        switch (AttributeOf(token)) {
        case EXmlAttribute::kCharSpace:
            run->m_charSpace = uint16_t(value);
            break;
        case EXmlAttribute::kWordSpace:
            run->m_wordSpace = int16_t(value);
            break;
        case EXmlAttribute::kHorizontalScale:
            run->m_hScale = uint8_t(value);
            break;
        case EXmlAttribute::kStyle:
            run->m_style = uint8_t(value);
            break;
        case EXmlAttribute::kRise:
            run->m_rise = float(value);
            break;
        case EXmlAttribute::kLeading:
            run->m_leading = float(value);
            break;
        default:
            break;
        }
    }
    return run;
}

// One data line as a run appended to the item; its raw text is added to `combined`.
void ReadDataLine(CRtfXmlText *item, const std::string &line, std::string &combined)
{
    const size_t close = line.find('>', 1);
    std::string text = line.substr(close + 1);
    if (text.empty())
        text = " ";
    combined += text;
    TRtfWord<void> *run = MakeRun(item, line.substr(0, close + 1));
    run->m_text = DecodeText(text);
    item->m_sentence.AddTail(run);
    run->m_fontIndex = item->m_fontIndex;
    run->m_fontSize = uint16_t(item->m_fontSize);
    run->m_colorIndex = item->m_colorIndex;
}

bool EndsElement(const std::string &line)
{
    return StartsWith(line, "</text>") || StartsWith(line, "</page>") || StartsWith(line, "</pdf2xml>");
}

} // namespace

CRtfXmlParse::CRtfXmlParse(const std::string &path) : m_path(path)
{
    m_file = std::fopen(path.c_str(), "rb");
    if (m_file)
        ReadHeader();
}

CRtfXmlParse::~CRtfXmlParse()
{
    if (m_file)
        std::fclose(m_file);
}

bool CRtfXmlParse::ReadLine(std::string &line)
{
    line.clear();
    m_lineStart = std::ftell(m_file);
    int c = std::getc(m_file);
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = std::getc(m_file))
        line += char(c);
    if (c == '\n' && !line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void CRtfXmlParse::UnreadLine()
{
    std::fseek(m_file, m_lineStart, SEEK_SET);
}

// Takes the document information from the root line and leaves the file at the first page.
void CRtfXmlParse::ReadHeader()
{
    std::string line;
    while (ReadLine(line)) {
        if (StartsWith(line, "<page") || StartsWith(line, "</pdf2xml>")) {
            UnreadLine();
            return;
        }
        if (IsElement(line, "<pdf2xml")) {
            m_info = std::make_unique<RtfDocInfo>();
            ReadDocInfo(*m_info, line);
        }
    }
}

int32_t CRtfXmlParse::ReadFontSpecs(CRtfDocument *document)
{
    if (!m_file)
        return 0;
    std::rewind(m_file);
    std::string line;
    while (ReadLine(line)) {
        if (StartsWith(line, "</pdf2xml>")) {
            std::rewind(m_file);
            return 1;
        }
        const std::string trimmed = Trim(line);
        if (StartsWith(trimmed, "<fontspec") && line.find('>', 1) != std::string::npos &&
            !ReadFontSpec(document, trimmed))
            return 0;
    }
    // A file that stops before its root end line was not written to the end.
    std::rewind(m_file);
    return 0;
}

void CRtfXmlParse::GetDocInfo(CRtfDocument *document) const
{
    if (m_info)
        document->m_info = *m_info;
}

int32_t CRtfXmlParse::ReadPage(CRtfDocument *document, int32_t number)
{
    if (!m_file)
        return 0;
    bool reached = false;
    bool reading = false;
    std::string line;
    while (ReadLine(line)) {
        if (StartsWith(line, "</page>") || StartsWith(line, "</pdf2xml>")) {
            if (!reached && m_pageNumber < number)
                continue;
            if (StartsWith(line, "</pdf2xml>"))
                UnreadLine();
            return 1;
        }
        if (IsElement(line, "<page")) {
            const int32_t page = PageNumberOf(line);
            if (page < number)
                continue;
            reached = true;
            if (page > number) {
                UnreadLine();
                return 1;
            }
            if (!document->m_page)
                return 0;
            ReadPageBox(*document->m_page, m_pageNumber, line);
            reading = true;
        } else if (reading && IsElement(line, "<margin")) {
            ReadMargins(document->m_page->m_margins, line);
        } else if (reading && IsElement(line, "<text")) {
            ReadText(document, line);
        }
    }
    return 0;
}

// One text element, offered to the current page: 0 when it ended with the file, had no text
// or could not be placed, 1 otherwise (kept, merged, or declined as a repeat).
int32_t CRtfXmlParse::ReadText(CRtfDocument *document, const std::string &textLine)
{
    auto *item = new CRtfXmlText;
    item->m_fontTables = &document->m_fontTables;
    item->m_colors = &document->m_colors;
    ReadTextLine(*item, textLine);
    std::string combined;
    std::string line;
    while (ReadLine(line) && !EndsElement(line)) {
        if (IsElement(line, "<data"))
            ReadDataLine(item, line, combined);
    }
    if (!EndsElement(line) || Trim(combined).empty()) {
        delete item;
        return 0;
    }
    // The label of a figure drawn as one picture is in that picture already.
    if (document->InPictureRegion(item->m_rect)) {
        delete item;
        return 1;
    }
    CRtfPage *page = document->m_page.get();
    uint8_t merged = 0;
    if (!page->Admit(item, merged)) {
        if (!merged)
            delete item;
        return 1;
    }
    item->m_page = page;
    if (!document->AddText(item)) {
        delete item;
        return 0;
    }
    return 1;
}
