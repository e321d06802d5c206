#pragma once
// Runs the whole engine the way the conversion driver does, on an intermediate XML file that a
// test writes from a few lines, and gives back the RTF file it wrote.

#include "engine/RtfDocument.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine_xml
{

// The root start line; every attribute is written, empty when not given, as the capture does.
inline std::string Root(const std::string &author = "", const std::string &keywords = "",
                        const std::string &date = "", const std::string &subject = "")
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<pdf2xml author=\"" + author + "\" keywords=\"" +
           keywords + "\" date=\"" + date + "\" subject=\"" + subject + "\">\n";
}

inline std::string End()
{
    return "</pdf2xml>\n";
}

inline std::string FontSpec(int id, int size, const std::string &family, const std::string &color = "#000000")
{
    return "\t<fontspec id=\"" + std::to_string(id) + "\" size=\"" + std::to_string(size) + "\" family=\"" + family +
           "\" alternate=\"\" color=\"" + color + "\">\n";
}

// A page line with a size, or without one when width and height are 0.
inline std::string Page(int number, int width = 918, int height = 1188)
{
    std::string line = "<page pnumber=\"" + std::to_string(number) + "\" pposition=\"absolute\" ptop=\"0\" pleft=\"0\"";
    if (width != 0 || height != 0)
        line += " pheight=\"" + std::to_string(height) + "\" pwidth=\"" + std::to_string(width) + "\"";
    return line + " protation=\"0\">\n";
}

inline std::string PageEnd()
{
    return "</page>\n";
}

inline std::string Margin(const std::string &left, const std::string &top, const std::string &bottom,
                          const std::string &right)
{
    return "<margin mleft=\"" + left + "\" mtop=\"" + top + "\" mbottom=\"" + bottom + "\" mright=\"" + right +
           "\">\n";
}

// A text element of one run in plain style at 100 % scaling; direction 1 is left to right,
// 4 upwards.
inline std::string Text(int top, int left, int width, int height, int font, const std::string &text,
                        int direction = 1, int angle = 0)
{
    return "<text top=\"" + std::to_string(top) + "\" left=\"" + std::to_string(left) + "\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" font=\"" + std::to_string(font) +
           "\" direction=\"" + std::to_string(direction) + "\" toc=\"0\" Angle=\"" + std::to_string(angle) + "\">\n" +
           "<data cSpace=\"+000.00\" wSpace=\"+0000.00\" hScal=\"100\" style=\"0\" cRise=\"+0000.00\" "
           "cLeading=\"+0000.00\">" +
           text + "\n</text>\n";
}

// The header the engine writes for documents whose fonts are ArialMT (entry 1) and nothing
// else, with black as the only colour and no document information.
inline std::string ArialHeader()
{
    return "{\\rtf\\ansi\\deff0\\ansicpg1252\n"
           "{\\fonttbl\n{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\n"
           "{\\colortbl\\red0\\green0\\blue0;}\n"
           "\\jexpand\\viewkind1\\viewscale100\n";
}

class CXmlConversion
{
public:
    CXmlConversion() { EXPECT_TRUE(m_folder.Create()); }

    std::string XmlPath() const { return m_folder.Root() + "/doc.xml"; }
    std::string RtfPath() const { return m_folder.Root() + "/doc.rtf"; }

    void WriteXml(const std::string &xml) const { std::ofstream(XmlPath(), std::ios::binary) << xml; }

    // Converts `pages` of the XML as one range in `mode` and returns the RTF, or "<no document>"
    // and "<no file>" when the engine could not be made or initialised.
    std::string Convert(const std::string &xml, uint8_t mode, const std::vector<int32_t> &pages) const
    {
        WriteXml(xml);
        CRtfDocument *document = CreateRtfDocument(XmlPath().c_str(), RtfPath().c_str());
        if (document == nullptr)
            return "<no document>";
        if (!document->Init()) {
            delete document;
            return "<no file>";
        }
        document->SetLayoutMode(mode);
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(document->ConvertPage(pages[i]), 1);
            const uint8_t position = uint8_t((i == 0 ? 1 : 0) | (i + 1 == pages.size() ? 2 : 0));
            EXPECT_EQ(document->FinishPage(position), 1);
        }
        delete document;
        return ReadFile(RtfPath());
    }

private:
    CRunFolder m_folder;
};

} // namespace engine_xml
