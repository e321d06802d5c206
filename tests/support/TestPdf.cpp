/*
 * Builds a complete PDF in memory from the pages, fonts, XObjects, links, named destinations and
 * information entries that CTestPdf's Add and Set calls collect. Build numbers every object
 * through CObjects, reserving the catalog, the page tree and one slot per page first so page
 * references are known early. Placeholders in stored strings ({stream}, {xobject:Name}, {page:N})
 * become object references as those objects appear. Write lays the bodies out with a
 * cross-reference table of byte offsets, and Save stores the result.
 */
#include "tests/support/TestPdf.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

// Objects numbered from 1 in the order they are reserved; bodies may be filled in later.
class CTestPdf::CObjects
{
public:
    // Appends an empty body; the number is the new count, so the first object is 1 and numbers
    // match xref positions.
    int Reserve()
    {
        m_bodies.emplace_back();
        return static_cast<int>(m_bodies.size());
    }
    int Add(const std::string &body)
    {
        const int number = Reserve();
        Set(number, body);
        return number;
    }
    // number must come from Reserve or Add; it indexes the vector unchecked.
    void Set(int number, const std::string &body) { m_bodies[number - 1] = body; }

    // Writes the header, then each object in number order with its byte offset recorded, then the
    // xref table and a trailer naming root and, when info is not 0, the information dictionary.
    std::string Write(int root, int info) const
    {
        std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < m_bodies.size(); ++i) {
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + m_bodies[i] + "\nendobj\n";
        }
        const size_t xref = out.size();
        // Entry 0 is the free list head, so /Size and the count are one more than the objects;
        // each entry is exactly 20 bytes, e.g. offset 15 gives 0000000015 00000 n.
        out += "xref\n0 " + std::to_string(m_bodies.size() + 1) + "\n0000000000 65535 f \n";
        char entry[32];
        for (size_t offset : offsets) {
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            out += entry;
        }
        out += "trailer\n<< /Size " + std::to_string(m_bodies.size() + 1) + " /Root " + std::to_string(root) + " 0 R";
        if (info)
            out += " /Info " + std::to_string(info) + " 0 R";
        out += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

private:
    std::vector<std::string> m_bodies;
};

namespace {

// Plain decimals: PDF numbers have no exponent notation.
std::string Number(double value)
{
    // Four decimals, then trailing zeros and a bare point are cut: 12.5 prints as 12.5000 and
    // becomes 12.5, while 612 goes 612.0000, 612., 612.
    char text[400];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string number = text;
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.')
        number.pop_back();
    return number;
}

std::string Stream(const std::string &dictionary, const std::string &data)
{
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Page object numbers exist only inside Build, so the destination keeps a {page:N} placeholder for
// PageRefs.
std::string PageDest(int page)
{
    return "[{page:" + std::to_string(page) + "} /XYZ null null null]";
}

} // namespace

void CTestPdf::AddXObject(const std::string &resource, const std::string &dictionary, const std::string &data)
{
    m_xobjects.push_back(SFont {resource, dictionary, data});
}

int CTestPdf::AddPage(double width, double height, const std::string &content, int rotate)
{
    m_pages.push_back(SPage { width, height, rotate, content });
    return static_cast<int>(m_pages.size());
}

void CTestPdf::AppendContent(int page, const std::string &content)
{
    // at throws for a page number AddPage never returned; the newline keeps the old text's last
    // operator apart from the new one.
    m_pages.at(page - 1).m_content += "\n" + content;
}

void CTestPdf::AddFont(const std::string &resource, const std::string &baseFont, const std::string &encoding)
{
    m_fonts.push_back(SFont { resource, "<< /Type /Font /Subtype /Type1 /BaseFont " + Name(baseFont) + " /Encoding " + encoding + " >>", "" });
}

void CTestPdf::AddType3Font(const std::string &resource, double glyphWidth, const std::string &fontMatrix)
{
    const std::string width = Number(glyphWidth);
    // d1 sets the advance to width and the glyph box to width by 700, and the rectangle fills that
    // box, e.g. width 500 gives a 500 by 700 block.
    const std::string glyph = width + " 0 0 0 " + width + " 700 d1 0 0 " + width + " 700 re f";
    // Differences maps code 109 to glyph m, the only code between FirstChar and LastChar; Build
    // puts the glyph stream's reference in place of {stream}.
    m_fonts.push_back(SFont { resource,
                              "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 " + width + " 700] /FontMatrix " + fontMatrix
                                  + " /CharProcs << /m {stream} >> /Encoding << /Type /Encoding /Differences [109 /m] >> /FirstChar 109 /LastChar 109 /Widths ["
                                  + width + "] /Resources << >> >>",
                              glyph });
}

void CTestPdf::AddFontObject(const std::string &resource, const std::string &dictionary, const std::string &stream)
{
    m_fonts.push_back(SFont { resource, dictionary, stream });
}

void CTestPdf::AddUriLink(int page, const SRect &rect, const std::string &uri)
{
    AddActionLink(page, rect, "<< /S /URI /URI " + Literal(uri) + " >>");
}

void CTestPdf::AddGoToLink(int page, const SRect &rect, int targetPage)
{
    AddActionLink(page, rect, "<< /S /GoTo /D " + PageDest(targetPage) + " >>");
}

void CTestPdf::AddNamedLink(int page, const SRect &rect, const std::string &name)
{
    AddActionLink(page, rect, "<< /S /GoTo /D " + Literal(name) + " >>");
}

void CTestPdf::AddNamedDest(const std::string &name, int targetPage)
{
    m_namedDests.push_back(SEntry { name, PageDest(targetPage) });
}

void CTestPdf::AddGoToRLink(int page, const SRect &rect, const std::string &file)
{
    AddActionLink(page, rect, "<< /S /GoToR /F " + Literal(file) + " /D [0 /Fit] >>");
}

void CTestPdf::AddActionLink(int page, const SRect &rect, const std::string &action)
{
    m_links.push_back(SLink { page, rect, action });
}

void CTestPdf::SetInfo(const std::string &key, const std::string &value)
{
    m_info.push_back(SEntry { key, value });
}

// Bytes outside ! to ~ and the delimiters become #XX in hex, so "A B" yields /A#20B and "x#"
// yields /x#23.
std::string CTestPdf::Name(const std::string &name)
{
    static const std::string s_delimiters = "()<>[]{}/%#";
    std::string out = "/";
    char escape[4];
    for (unsigned char c : name) {
        if (c < 0x21 || c > 0x7e || s_delimiters.find(static_cast<char>(c)) != std::string::npos) {
            std::snprintf(escape, sizeof escape, "#%02X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Only parentheses and backslashes are escaped; other bytes, line breaks included, pass unchanged.
std::string CTestPdf::Literal(const std::string &text)
{
    std::string out = "(";
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ")";
}

// Replaces every "{page:N}" by the reference of page N.
std::string CTestPdf::PageRefs(const std::string &text, int firstPageObject) const
{
    std::string out = text;
    size_t at;
    while ((at = out.find("{page:")) != std::string::npos) {
        const size_t end = out.find('}', at);
        // With firstPageObject 3, {page:2} becomes 4 0 R; the text after {page: must be a decimal
        // number closed by a brace.
        const int page = std::stoi(out.substr(at + 6, end - at - 6));
        out.replace(at, end - at + 1, std::to_string(firstPageObject + page - 1) + " 0 R");
    }
    return out;
}

std::string CTestPdf::Build() const
{
    CObjects objects;
    // Catalog is 1, the page tree 2 and pages 3 onward, reserved first so links and destinations
    // can refer to any page.
    const int catalog = objects.Reserve();
    const int pages = objects.Reserve();
    const int firstPage = pages + 1;
    for (size_t i = 0; i < m_pages.size(); ++i)
        objects.Reserve();

    std::string fonts;
    for (const SFont &font : m_fonts) {
        std::string body = font.m_dictionary;
        // The glyph stream is added before its font, so its number can replace the first {stream}.
        if (!font.m_glyph.empty())
            body.replace(body.find("{stream}"), 8, std::to_string(objects.Add(Stream("", font.m_glyph))) + " 0 R");
        fonts += Name(font.m_resource) + " " + std::to_string(objects.Add(body)) + " 0 R ";
    }
    std::string xobjects;
    for (const SFont &xobject : m_xobjects) {
        std::string body = xobject.m_dictionary;
        size_t at;
        while ((at = body.find("{xobject:")) != std::string::npos) {
            const size_t end = body.find('}', at);
            const std::string name = Name(body.substr(at + 9, end - at - 9)) + " ";
            // Looks the name up among XObjects already written: in "/Im1 9 0 R " the name /Im1
            // gives 9 0 R; a name not added earlier becomes null.
            const size_t ref = xobjects.find(name);
            body.replace(at, end - at + 1, ref == std::string::npos ? "null" : xobjects.substr(ref + name.size(), xobjects.find(" R ", ref) + 2 - ref - name.size()));
        }
        xobjects += Name(xobject.m_resource) + " " + std::to_string(objects.Add(Stream(body, xobject.m_glyph))) + " 0 R ";
    }
    // One resource dictionary serves every page, so each font and XObject is visible on all pages.
    const int resources = objects.Add("<< /Font << " + fonts + ">> /XObject << " + xobjects + ">> >>");

    std::string kids;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const SPage &page = m_pages[i];
        const int content = objects.Add(Stream("", page.m_content));
        std::string annots;
        // Links are matched to pages by number; a link on a page that does not exist is never
        // written.
        for (const SLink &link : m_links) {
            if (link.m_page != static_cast<int>(i) + 1)
                continue;
            const SRect &r = link.m_rect;
            annots += std::to_string(objects.Add("<< /Type /Annot /Subtype /Link /Rect [" + Number(r.m_x1) + " " + Number(r.m_y1) + " " + Number(r.m_x2) + " "
                                                 + Number(r.m_y2) + "] /Border [0 0 0] /A " + PageRefs(link.m_action, firstPage) + " >>"))
                + " 0 R ";
        }
        const int number = firstPage + static_cast<int>(i);
        // Fills this page's reserved slot now that its content stream and annotations have
        // numbers.
        objects.Set(number, "<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 " + Number(page.m_width) + " " + Number(page.m_height)
                                + "] /Rotate " + std::to_string(page.m_rotate) + " /Resources " + std::to_string(resources) + " 0 R /Contents "
                                + std::to_string(content) + " 0 R" + (annots.empty() ? "" : " /Annots [" + annots + "]") + " >>");
        kids += std::to_string(number) + " 0 R ";
    }
    objects.Set(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pages.size()) + " >>");

    // A name tree lists its keys in sorted order.
    std::vector<SEntry> dests = m_namedDests;
    // Name-tree keys must be in order; they are compared as bytes, and equal keys are all kept.
    std::sort(dests.begin(), dests.end(), [](const SEntry &a, const SEntry &b) { return a.m_key < b.m_key; });
    std::string names;
    for (const SEntry &dest : dests)
        names += Literal(dest.m_key) + " " + PageRefs(dest.m_value, firstPage) + " ";
    objects.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R" + (names.empty() ? "" : " /Names << /Dests << /Names [" + names + "] >> >>") + " >>");

    std::string info;
    for (const SEntry &entry : m_info)
        info += Name(entry.m_key) + " " + entry.m_value + " ";
    // The information dictionary is added last; 0 tells Write to leave /Info out.
    return objects.Write(catalog, info.empty() ? 0 : objects.Add("<< " + info + ">>"));
}

bool CTestPdf::Save(const std::string &path) const
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = Build();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reports the stream state after writing, so a file that cannot be opened or written gives
    // false.
    return static_cast<bool>(file);
}
