#include "engine/RtfXmlText.h"

#include "engine/RtfUnits.h"

#include <string>

namespace
{

// Frames are made larger than the item so that a face measuring wider than the PDF's own
// font still fits on one line.
constexpr double kFrameGrowth = 1.15;

std::string Unsigned(int32_t value)
{
    return std::to_string(static_cast<uint32_t>(value));
}

int32_t GrownTwips(int32_t extent)
{
    return ToTwips(static_cast<uint32_t>(extent) * kFrameGrowth);
}

// One frame paragraph, positioned on the page, for a single item.
std::string FrameParagraph(const CRtfXmlText &item)
{
    const CRect &r = item.m_rect;
    const std::string frame = "\\pard \\pvpg\\phpg\\posx" + Unsigned(ToTwips(r.left)) + "\\posy" +
                              Unsigned(ToTwips(r.top)) + "\\absw" + Unsigned(GrownTwips(r.right - r.left)) +
                              "\\absh" + Unsigned(GrownTwips(r.bottom - r.top)) + "\\nowrap " +
                              item.m_sentence.GetRtf(0, false) + "\\par";
    return item.ApplyHyperlinks(frame);
}

std::string Paragraph(const std::string &text)
{
    return "\\pard " + text + "\\par";
}

} // namespace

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
    std::string text = m_sentence.GetRtf(0, false);
    if (m_children)
        for (auto pos = m_children->GetHeadPosition(); pos;)
            text += m_children->GetNext(pos)->m_sentence.GetRtf(0, false);
    return Paragraph(ApplyHyperlinks(text));
}

std::string CRtfXmlText::GetPlainParagraphRtf() const
{
    std::string text = m_sentence.GetFontRtf();
    if (m_children)
        for (auto pos = m_children->GetHeadPosition(); pos;)
            text += m_children->GetNext(pos)->m_sentence.GetFontRtf();
    return Paragraph(StripHyperlinks(text));
}
