// Writer of the intermediate XML ("pdf2xml"): a line-oriented file, one page at a time.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class HtmlPageText;
class HtmlTextRun;

struct HtmlDocInfoItem
{
    std::string m_name;
    std::string m_value;
};

class CXmlPageWriter
{
public:
    // The writer does not own the file.
    explicit CXmlPageWriter(FILE *file) : m_file(file) { }

    void WriteHeader(const std::string &textEncoding, const std::vector<HtmlDocInfoItem> &docInfo);
    void WritePageStart(int pageNumber, const HtmlPageText &page);
    // New fontspecs, then the margin and the merged text elements when the page has text.
    void WritePageBody(const HtmlPageText &page);
    void WritePageEnd();
    void WriteTrailer();

private:
    struct SElement
    {
        int m_top = 0;
        int m_left = 0;
        int m_height = 0;
        double m_xMin = 0;
        double m_xMax = 0;
        int m_font = 0;
        int m_direction = 0;
        int m_angle = 0;
        std::string m_data;
        std::string m_text;
    };

    void WriteFontSpecs(const HtmlPageText &page);
    void WriteMargin(const HtmlPageText &page);
    void WriteElements(const HtmlPageText &page);
    void StartElement(const HtmlTextRun &run, const std::string &data, bool &linkOpen);
    bool Continues(const HtmlTextRun &run, const std::string &data, const std::string &previousData) const;
    void WriteElement();
    void FormatData(const HtmlTextRun &run, const HtmlPageText &page, std::string &data) const;

    FILE *m_file;
    // Reused for every element of the document, so merging allocates only while strings grow.
    SElement m_element;
};
