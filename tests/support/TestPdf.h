// A tiny PDF writer for tests: pages from content-stream text, standard Type 1 fonts by
// resource name, an optional Type 3 font, link annotations, document information.
//
//   CTestPdf pdf;
//   pdf.AddFont("F1", "Helvetica");
//   int page = pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Hello) Tj ET");
//   pdf.AddUriLink(page, { 72, 690, 120, 715 }, "https://example.com");
//   pdf.Save(path);
//
// Fonts are shared by all pages. Strings handed over (content, encodings, info values) are
// written as they are; names and link texts are escaped.
#pragma once

#include <string>
#include <vector>

class CTestPdf
{
public:
    struct SRect
    {
        double m_x1, m_y1, m_x2, m_y2;
    };

    // Returns the page number, counting from 1.
    int AddPage(double width, double height, const std::string &content, int rotate = 0);
    // Appends text to the content stream of an existing page.
    void AppendContent(int page, const std::string &content);
    // encoding is a PDF object: a name such as "/WinAnsiEncoding" or a dictionary "<< ... >>".
    void AddFont(const std::string &resource, const std::string &baseFont, const std::string &encoding = "/WinAnsiEncoding");
    // A Type 3 font with one glyph named "m" at code 'm' (109), its width in glyph units.
    void AddType3Font(const std::string &resource, double glyphWidth, const std::string &fontMatrix = "[0.001 0 0 0.001 0 0]");
    // Any font dictionary, written as it is; "{stream}" in it stands for the reference of a
    // stream holding `stream` (a ToUnicode map, say).
    void AddFontObject(const std::string &resource, const std::string &dictionary, const std::string &stream = "");

    void AddUriLink(int page, const SRect &rect, const std::string &uri);
    void AddGoToLink(int page, const SRect &rect, int targetPage);
    // Jumps to a destination of the catalog's name tree; AddNamedDest defines it.
    void AddNamedLink(int page, const SRect &rect, const std::string &name);
    void AddNamedDest(const std::string &name, int targetPage);
    void AddGoToRLink(int page, const SRect &rect, const std::string &file);
    // Any action dictionary, written as it is (e.g. "<< /S /Launch /F (x.exe) >>").
    void AddActionLink(int page, const SRect &rect, const std::string &action);
    // An image (or any) XObject shared by all pages as /resource: `dictionary` holds its entries
    // without /Length ("/Type /XObject /Subtype /Image /Width 2 ..."), where "{xobject:Name}"
    // stands for the reference of an XObject added before it (a soft mask, say).
    void AddXObject(const std::string &resource, const std::string &dictionary, const std::string &data);
    // An entry of the information dictionary; value is a PDF object such as "(Jane Doe)".
    void SetInfo(const std::string &key, const std::string &value);

    std::string Build() const;
    bool Save(const std::string &path) const;

    // Helpers for callers that build their own objects.
    static std::string Name(const std::string &name);
    static std::string Literal(const std::string &text);

private:
    struct SPage
    {
        double m_width;
        double m_height;
        int m_rotate;
        std::string m_content;
    };
    struct SLink
    {
        int m_page;
        SRect m_rect;
        std::string m_action; // "{page:N}" stands for the reference of page N
    };
    struct SEntry
    {
        std::string m_key;
        std::string m_value;
    };
    struct SFont
    {
        std::string m_resource;
        std::string m_dictionary; // "{stream}" stands for the reference of the stream m_glyph
        std::string m_glyph; // content of the Type 3 glyph "m" or another stream, else empty
    };

    class CObjects;
    std::string PageRefs(const std::string &text, int firstPageObject) const;

    std::vector<SPage> m_pages;
    std::vector<SFont> m_fonts;
    std::vector<SFont> m_xobjects; // m_dictionary, and the stream data in m_glyph
    std::vector<SLink> m_links;
    std::vector<SEntry> m_namedDests;
    std::vector<SEntry> m_info;
};
