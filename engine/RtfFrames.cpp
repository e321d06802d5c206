/*
 * Turns a line item and its children into output paragraphs, in one of two forms. The first form
 * is page-positioned frames, one per item, whose boxes are enlarged by kFrameGrowth. The second is
 * a single flowing paragraph. FrameParagraphs and LineParagraphOf build document-model paragraphs
 * that carry both the runs and a ready RTF string. The CRtfXmlText methods build the RTF string
 * only, either with the sentence's styling or with fonts alone and the links stripped.
 */
#include "engine/RtfXmlText.h"

#include "engine/RtfReflowLine.h"
#include "engine/RtfUnits.h"

#include <string>

namespace
{

// Frames are made larger than the item so that a face measuring wider than the PDF's own
// font still fits on one line.
constexpr double kFrameGrowth = 1.15;

std::string Unsigned(int32_t value)
{
    // A negative value is cast to unsigned, so it prints as a large number with no minus sign: -1
    // becomes 4294967295.
    return std::to_string(static_cast<uint32_t>(value));
}

int32_t GrownTwips(int32_t extent)
{
    // The extent is also taken as unsigned before it grows: a width of 100 becomes 115 before
    // ToTwips.
    return ToTwips(static_cast<uint32_t>(extent) * kFrameGrowth);
}

// One frame paragraph, positioned on the page, for a single item.
std::string FrameParagraph(const CRtfXmlText &item)
{
    const CRect &r = item.m_rect;
    // \pvpg and \phpg place the frame relative to the page, \absw and \absh fix its size, and
    // \nowrap keeps other text from wrapping around it.
    const std::string frame = "\\pard \\pvpg\\phpg\\posx" + Unsigned(ToTwips(r.left)) + "\\posy" +
                              Unsigned(ToTwips(r.top)) + "\\absw" + Unsigned(GrownTwips(r.right - r.left)) +
                              "\\absh" + Unsigned(GrownTwips(r.bottom - r.top)) + "\\nowrap " +
                              item.m_sentence.GetRtf(0, false) + "\\par";
    // Hyperlinks are applied to the whole frame string, control words included.
    return item.ApplyHyperlinks(frame);
}

std::string Paragraph(const std::string &text)
{
    return "\\pard " + text + "\\par";
}

} // namespace

std::vector<TDocParagraph> FrameParagraphs(const CRtfXmlText &head)
{
    // The head comes first, then the children in list order, and each becomes its own frame.
    std::vector<const CRtfXmlText *> items{&head};
    if (head.m_children)
        for (auto pos = head.m_children->GetHeadPosition(); pos;)
            items.push_back(head.m_children->GetNext(pos));
    std::vector<TDocParagraph> paragraphs;
    for (const CRtfXmlText *item : items) {
        const CRect &r = item->m_rect;
        TDocParagraph paragraph;
        paragraph.m_frame = true;
        // The box uses the same grown extents as FrameParagraph's \absw and \absh, so the model
        // and the RTF text agree on the frame's size.
        paragraph.m_frameBox.m_box = TDocBox{ToTwips(r.left), ToTwips(r.top), ToTwips(r.left) + GrownTwips(r.right - r.left),
                                              ToTwips(r.top) + GrownTwips(r.bottom - r.top)};
        for (TDocRun &run : DocRunsOf(*item))
            paragraph.m_content.push_back(std::move(run));
        paragraph.m_rtfSpelling = EDocRtfSpelling::Verbatim;
        paragraph.m_rtfText = FrameParagraph(*item);
        paragraphs.push_back(std::move(paragraph));
    }
    return paragraphs;
}

TDocParagraph LineParagraphOf(const CRtfXmlText &head, EDocRtfSpelling spelling, const std::string &rtf)
{
    TDocParagraph paragraph;
    // The runs of the head and all its children go into one paragraph. The caller supplies the RTF
    // text and how it is spelled.
    for (TDocRun &run : DocRunsOf(head))
        paragraph.m_content.push_back(std::move(run));
    if (head.m_children)
        for (auto pos = head.m_children->GetHeadPosition(); pos;)
            for (TDocRun &run : DocRunsOf(*head.m_children->GetNext(pos)))
                paragraph.m_content.push_back(std::move(run));
    paragraph.m_rtfSpelling = spelling;
    paragraph.m_rtfText = rtf;
    return paragraph;
}

std::string CRtfXmlText::GetFrameRtf() const
{
    std::string rtf = FrameParagraph(*this);
    if (m_children)
        for (auto pos = m_children->GetHeadPosition(); pos;)
            rtf += FrameParagraph(*m_children->GetNext(pos));
    return rtf;
}

std::string CRtfXmlText::GetStyledParagraphRtf() const
{
    // The children's text is appended with no separator, so the pieces read as one line.
    std::string text = m_sentence.GetRtf(0, false);
    if (m_children)
        for (auto pos = m_children->GetHeadPosition(); pos;)
            text += m_children->GetNext(pos)->m_sentence.GetRtf(0, false);
    return Paragraph(ApplyHyperlinks(text));
}

std::string CRtfXmlText::GetPlainParagraphRtf() const
{
    // GetFontRtf text with the hyperlinks stripped, unlike the styled form, which applies them.
    std::string text = m_sentence.GetFontRtf();
    if (m_children)
        for (auto pos = m_children->GetHeadPosition(); pos;)
            text += m_children->GetNext(pos)->m_sentence.GetFontRtf();
    return Paragraph(StripHyperlinks(text));
}
