#include "capture/XmlPageWriter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "capture/HtmlPageText.h"
#include "platform/XmlVocabulary.h"

namespace {

const char *const s_linkEnd = "</~dsAnchor#>";

// ` name="value"`; the value may be a printf format for the element's values.
std::string Field(EXmlAttribute attribute, const std::string &value)
{
    return std::string(" ") + XmlName(attribute) + "=\"" + value + "\"";
}

// The formats are put together once from the shared names.
const std::string &PageFormat()
{
    static const std::string format = "<page" + Field(EXmlAttribute::kPageNumber, "%u") + Field(EXmlAttribute::kPagePosition, "absolute")
        + Field(EXmlAttribute::kPageTop, "%u") + Field(EXmlAttribute::kPageLeft, "%u") + Field(EXmlAttribute::kPageHeight, "%u")
        + Field(EXmlAttribute::kPageWidth, "%u") + Field(EXmlAttribute::kPageRotation, "%u") + Field(EXmlAttribute::kPaperWidth, "%u")
        + Field(EXmlAttribute::kPaperHeight, "%u") + ">\n";
    return format;
}

// The values are never negative, so a sign flag would print nothing: "%+04u" reads as "%04u".
const std::string &MarginFormat()
{
    static const std::string format = "<margin" + Field(EXmlAttribute::kMarginLeft, "%04u") + Field(EXmlAttribute::kMarginTop, "%04u")
        + Field(EXmlAttribute::kMarginBottom, "%04u") + Field(EXmlAttribute::kMarginRight, "%04u") + ">\n";
    return format;
}

const std::string &TextFormat()
{
    static const std::string format = "<text" + Field(EXmlAttribute::kTop, "%d") + Field(EXmlAttribute::kLeft, "%d") + Field(EXmlAttribute::kWidth, "%d")
        + Field(EXmlAttribute::kHeight, "%d") + Field(EXmlAttribute::kFont, "%d") + Field(EXmlAttribute::kDirection, "%d")
        + Field(EXmlAttribute::kToc, "%d") + Field(EXmlAttribute::kAngle, "%d") + ">\n";
    return format;
}

const std::string &DataFormat()
{
    static const std::string format = "<data" + Field(EXmlAttribute::kCharSpace, "%+07.2f") + Field(EXmlAttribute::kWordSpace, "%+08.2f")
        + Field(EXmlAttribute::kHorizontalScale, "%03u") + Field(EXmlAttribute::kStyle, "%01u") + Field(EXmlAttribute::kRise, "%+08.2f")
        + Field(EXmlAttribute::kLeading, "%+08.2f") + ">";
    return format;
}

// The only entry of the encoding-name table; other encodings are written by their own name.
std::string XmlEncodingName(const std::string &textEncoding)
{
    return textEncoding == "Latin1" ? "ISO-8859-1" : textEncoding;
}

// An attribute value as XML: the markup characters as entities, so that a value from the PDF
// can neither end the attribute nor start an element; control characters (line ends
// included, since the reader works by lines) become blanks.
std::string XmlAttribute(const std::string &value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c; break;
        }
    }
    return out;
}

void AssignFormat(std::string &out, const char *format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) {
        out.clear();
    } else if (static_cast<size_t>(length) < sizeof buffer) {
        out.assign(buffer, static_cast<size_t>(length));
    } else {
        // Absurd spacing values print hundreds of digits.
        out.resize(static_cast<size_t>(length) + 1);
        va_start(args, format);
        std::vsnprintf(&out[0], out.size(), format, args);
        va_end(args);
        out.resize(static_cast<size_t>(length));
    }
}

// Bits: 1 bold, 2 italic; bold italic is both.
int Style(const HtmlFont *font)
{
    if (!font)
        return 0;
    return (font->m_bold ? 1 : 0) | (font->m_italic ? 2 : 0);
}

// The target percent-encoded where it could end the marker or the line: a link target from
// the PDF can then neither close the link early nor start another element.
void AppendLinkStart(std::string &text, const HtmlTextRun &run)
{
    text += "<#dsAnchor#";
    for (const char c : run.m_link->m_destination) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '<' || c == '>') {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", unsigned(byte));
            text += escape;
        } else {
            text += c;
        }
    }
    text += "~dsAnchor#>";
}

} // namespace

void CXmlPageWriter::WriteHeader(const std::string &textEncoding, const std::vector<HtmlDocInfoItem> &docInfo)
{
    std::fprintf(m_file, "<?xml %s=\"1.0\" %s=\"%s\"?>\n", XmlName(EXmlAttribute::kVersion), XmlName(EXmlAttribute::kEncoding),
                 XmlEncodingName(textEncoding).c_str());
    std::fputs("<pdf2xml", m_file);
    for (const HtmlDocInfoItem &item : docInfo)
        std::fprintf(m_file, " %s=\"%s\"", item.m_name.c_str(), XmlAttribute(item.m_value).c_str());
    std::fputs(">\n", m_file);
}

void CXmlPageWriter::WritePageStart(int pageNumber, const HtmlPageText &page)
{
    std::fprintf(m_file, PageFormat().c_str(),
                 static_cast<unsigned>(pageNumber), static_cast<unsigned>(page.PageTop()), static_cast<unsigned>(page.PageLeft()),
                 static_cast<unsigned>(page.PageHeight()), static_cast<unsigned>(page.PageWidth()), static_cast<unsigned>(page.Rotation()),
                 static_cast<unsigned>(page.PaperTwipsWidth()), static_cast<unsigned>(page.PaperTwipsHeight()));
}

void CXmlPageWriter::WritePageBody(const HtmlPageText &page)
{
    WriteFontSpecs(page);
    if (!page.FirstRun())
        return;
    WriteMargin(page);
    WriteElements(page);
}

void CXmlPageWriter::WritePageEnd()
{
    std::fputs("</page>\n", m_file);
}

void CXmlPageWriter::WriteTrailer()
{
    std::fputs("</pdf2xml>\n", m_file);
}

void CXmlPageWriter::WriteFontSpecs(const HtmlPageText &page)
{
    const HtmlFontList &fonts = page.Fonts();
    std::string line;
    for (int i = page.FontsBeforePage(); i < fonts.Size(); ++i) {
        const HtmlFont &font = fonts.Get(i);
        line = "\t<fontspec";
        line += Field(EXmlAttribute::kId, std::to_string(i));
        line += Field(EXmlAttribute::kSize, std::to_string(font.m_size));
        line += Field(EXmlAttribute::kFamily, XmlAttribute(font.Family()));
        line += Field(EXmlAttribute::kAlternate, "");
        line += Field(EXmlAttribute::kColor, "#" + font.ColorHex());
        line += ">\n";
        std::fwrite(line.data(), 1, line.size(), m_file);
    }
}

void CXmlPageWriter::WriteMargin(const HtmlPageText &page)
{
    const HtmlTextRun *first = page.FirstRun();
    double minX = first->m_xMin, minY = first->m_yMin, maxX = first->m_xMax, maxY = first->m_yMax;
    for (const HtmlTextRun *run = first->m_next; run; run = run->m_next) {
        minX = std::min(minX, run->m_xMin);
        minY = std::min(minY, run->m_yMin);
        maxX = std::max(maxX, run->m_xMax);
        maxY = std::max(maxY, run->m_yMax);
    }
    minX = std::min(minX, 50.0);
    minY = std::min(minY, 50.0);
    const int left = minX > 0 ? HtmlTrunc(minX + 0.5) : 0;
    const int top = minY > 0 ? HtmlTrunc(minY + 0.5) : 0;
    const double r = (page.PageWidth() - (maxX + 1)) / 2;
    const double right = r > 20 ? 10 : std::max(r * 0.5, 0.0);
    const int b = HtmlTrunc((page.PageHeight() - (maxY + 1)) / 2);
    const double bottom = b > 20 ? 10 : std::max(b * 0.5, 0.0);
    std::fprintf(m_file, MarginFormat().c_str(), static_cast<unsigned>(left), static_cast<unsigned>(top),
                 static_cast<unsigned>(HtmlTrunc(bottom)), static_cast<unsigned>(HtmlTrunc(right)));
}

void CXmlPageWriter::FormatData(const HtmlTextRun &run, const HtmlPageText &page, std::string &data) const
{
    const HtmlTextRun::SSpacing &spacing = run.m_spacing;
    AssignFormat(data, DataFormat().c_str(), spacing.m_charSpace * 1000,
                 spacing.m_wordSpace * 1000, static_cast<unsigned>(HtmlTrunc(spacing.m_horizScaling * 100)), static_cast<unsigned>(Style(page.Fonts().Find(run.m_font))),
                 spacing.m_rise * 1000, spacing.m_leading * 1000);
}

// The angle the text is turned by, which the engine's text boxes are drawn at: text reading
// upwards (direction 4) is turned by 90 degrees, text reading downwards (3) by 270. Without it
// every box of upward text would come out empty and its text would be lost.
static int TextAngle(int direction)
{
    return direction == 4 ? 90 : direction == 3 ? 270 : 0;
}

void CXmlPageWriter::StartElement(const HtmlTextRun &run, const std::string &data, bool &linkOpen)
{
    m_element.m_left = HtmlTrunc(run.m_xMin + 0.5);
    m_element.m_top = HtmlTrunc(run.m_yMin + 0.5);
    m_element.m_height = HtmlTrunc(run.m_yMax - run.m_yMin + 0.5);
    m_element.m_xMin = run.m_xMin;
    m_element.m_xMax = run.m_xMax;
    m_element.m_font = run.m_font;
    m_element.m_direction = run.m_direction;
    m_element.m_angle = TextAngle(run.m_direction);
    m_element.m_data = data;
    m_element.m_text.clear();
    linkOpen = run.m_link != nullptr;
    if (linkOpen)
        AppendLinkStart(m_element.m_text, run);
    m_element.m_text += run.m_encoded;
}

// A run continues the element only when it starts on the first pixel after the element's right edge,
// on the same line, with the same font and spacing.
bool CXmlPageWriter::Continues(const HtmlTextRun &run, const std::string &data, const std::string &previousData) const
{
    if (data != previousData || HtmlTrunc(run.m_yMin + 0.5) != m_element.m_top || run.m_font != m_element.m_font
        || HtmlTrunc(run.m_yMax - run.m_yMin + 0.5) != m_element.m_height)
        return false;
    const long long gap = static_cast<long long>(HtmlTrunc(run.m_xMin + 0.5)) - m_element.m_left - HtmlTrunc(m_element.m_xMax - m_element.m_xMin + 0.5) - 1;
    return gap == 0;
}

void CXmlPageWriter::WriteElements(const HtmlPageText &page)
{
    std::string data, previousData;
    bool linkOpen = false;
    const HtmlTextRun *run = page.FirstRun();
    FormatData(*run, page, previousData);
    StartElement(*run, previousData, linkOpen);
    for (run = run->m_next; run; run = run->m_next) {
        FormatData(*run, page, data);
        if (Continues(*run, data, previousData)) {
            m_element.m_xMax = run->m_xMax;
            if (linkOpen && !run->m_link) {
                m_element.m_text += s_linkEnd;
                linkOpen = false;
            }
            m_element.m_text += run->m_encoded;
        } else {
            if (linkOpen)
                m_element.m_text += s_linkEnd;
            WriteElement();
            StartElement(*run, data, linkOpen);
        }
        previousData.swap(data);
    }
    if (linkOpen)
        m_element.m_text += s_linkEnd;
    WriteElement();
}

void CXmlPageWriter::WriteElement()
{
    const int width = HtmlTrunc(HtmlTrunc(m_element.m_xMax - m_element.m_xMin + 0.5) + 1.0);
    std::fprintf(m_file, TextFormat().c_str(), m_element.m_top, m_element.m_left, width, m_element.m_height, m_element.m_font, m_element.m_direction, 0,
                 m_element.m_angle);
    std::fwrite(m_element.m_data.data(), 1, m_element.m_data.size(), m_file);
    std::fwrite(m_element.m_text.data(), 1, m_element.m_text.size(), m_file);
    std::fputs("\n</text>\n", m_file);
}
