#pragma once
// Pages with ruled tables made in code: words as text elements of the intermediate XML, rules
// and fills as the drawing fragments the PostScript pass records, pictures as the graphics
// pass hands them over. Converted by the engine in
// the flowing layout, with the page's tables kept for inspection.

#include "EngineXmlFixture.h"
#include "engine/RtfDocument.h"
#include "engine/RtfImage.h"
#include "engine/RtfLine.h"
#include "engine/RtfPage.h"
#include "engine/RtfPng.h"
#include "engine/RtfPageTables.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct TTableShape
{
    size_t m_rows = 0;
    size_t m_columns = 0;
    // Cells that continue the one on their left or above.
    size_t m_mergedLeft = 0;
    size_t m_mergedUp = 0;
    size_t m_shaded = 0;
    size_t m_pieces = 0;
};

class CRuledPage
{
public:
    // A word of `width` units (6 a letter when 0) and 12 units high, its top at `top`.
    void Word(int left, int top, const std::string &text, int width = 0)
    {
        m_xml += engine_xml::Text(top, left, width ? width : 6 * int(text.size()), 12, 0, text);
    }
    // Rules in XML units, stroked one unit wide; `thick` ones are filled boxes of that height.
    void Across(double left, double right, double y, double thick = 0)
    {
        if (thick > 0)
            return Fill(left, y - thick / 2, right, y + thick / 2, 0);
        Stroke(left, y, right, y);
    }
    void Down(double x, double top, double bottom) { Stroke(x, top, x, bottom); }
    // A filled box in XML units, grey level 0..1.
    void Fill(double left, double top, double right, double bottom, double grey)
    {
        char text[200];
        std::snprintf(text, sizeof text, "%.3f g\n%.3f %.3f %.3f %.3f re\nf\n", grey, left / 1.5, Y(bottom),
                      (right - left) / 1.5, (bottom - top) / 1.5);
        m_fragments.push_back(m_prefix + text);
    }
    // A rectangle outlined by one stroke.
    void Frame(double left, double top, double right, double bottom)
    {
        char text[200];
        std::snprintf(text, sizeof text, "0 G\n0.6667 w\n%.3f %.3f %.3f %.3f re\nS\n", left / 1.5, Y(bottom),
                      (right - left) / 1.5, (bottom - top) / 1.5);
        m_fragments.push_back(m_prefix + text);
    }
    // A full grid: `columns` x `rows` cells of the given size from (left, top), every word
    // "rRcC" placed in its cell.
    void Grid(int left, int top, int columns, int rows, int width, int height)
    {
        for (int r = 0; r <= rows; ++r)
            Across(left, left + columns * width, top + r * height);
        for (int c = 0; c <= columns; ++c)
            Down(left + c * width, top, top + rows * height);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                Word(left + c * width + 4, top + r * height + (height - 12) / 2, CellWord(r, c));
    }
    // A decoded picture (a small PNG) filling the box, in XML units.
    void Picture(double left, double top, double right, double bottom)
    {
        m_pictures.push_back(CRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)});
    }
    // Rules from here on are stroked in this colour (0..1 each).
    void StrokeColour(double red, double green, double blue)
    {
        char text[100];
        std::snprintf(text, sizeof text, "%.3f %.3f %.3f RG\n", red, green, blue);
        m_stroke = text;
    }
    // Drawings from here on are made under a matrix that turns the page a quarter.
    void Turn() { m_prefix = "0 1.5 -1.5 0 918 0 cm\n"; }
    static std::string CellWord(int row, int column)
    {
        return "r" + std::to_string(row) + "c" + std::to_string(column);
    }

    // Converts the page (one page, or two when `second` holds another page) and returns the
    // RTF; `shapes` receives the table shapes found on each page, `kept` the drawing records
    // left to be written as shapes.
    std::string Convert(std::vector<TTableShape> *shapes = nullptr, size_t *kept = nullptr,
                        const CRuledPage *second = nullptr) const
    {
        using namespace engine_xml;
        std::string xml = Root() + Page(1) + FontSpec(0, 10, "ArialMT") + m_xml + PageEnd();
        if (second)
            xml += Page(2) + second->m_xml + PageEnd();
        m_run.WriteXml(xml + End());
        std::unique_ptr<CRtfDocument> document(CreateRtfDocument(m_run.XmlPath().c_str(), m_run.RtfPath().c_str()));
        if (!document || !document->Init())
            return "<no document>";
        document->SetLayoutMode(kLayoutFlowing);
        const CRuledPage *pages[] = {this, second};
        for (int32_t p = 0; p < (second ? 2 : 1); ++p) {
            document->ConvertPage(p + 1);
            CRtfShpObjectArray graphics;
            for (const std::string &fragment : pages[p]->m_fragments) {
                auto line = std::make_unique<CRtfLine>();
                line->m_pathText = fragment;
                graphics.push_back(std::move(line));
            }
            for (const CRect &box : pages[p]->m_pictures)
                graphics.push_back(PictureOf(box));
            document->AddPageGraphics(graphics);
            if (kept)
                *kept += document->m_page->m_graphics.size();
            if (shapes && document->m_page->m_tables)
                for (const auto &table : document->m_page->m_tables->Tables())
                    shapes->push_back(ShapeOf(*table));
            document->FinishPage(uint8_t((p == 0 ? 1 : 0) | (p + 1 == (second ? 2 : 1) ? 2 : 0)));
        }
        document.reset();
        return ReadFile(m_run.RtfPath());
    }

    std::string RtfPath() const { return m_run.RtfPath(); }
    std::string Folder() const { return m_run.XmlPath().substr(0, m_run.XmlPath().rfind('/')); }

private:
    static TTableShape ShapeOf(const CRtfTable &table)
    {
        TTableShape shape{table.Rows(), table.Columns(), 0, 0, 0, table.PieceCount()};
        for (const TTableCell &cell : table.m_cells) {
            shape.m_mergedLeft += cell.m_mergedLeft;
            shape.m_mergedUp += cell.m_mergedUp;
            shape.m_shaded += cell.m_shade != kNoShade;
        }
        return shape;
    }
    static std::unique_ptr<CRtfImage> PictureOf(const CRect &box)
    {
        auto picture = std::make_unique<CRtfImage>();
        // Three by two pixels: red, green and blue above, white below.
        const std::vector<unsigned char> pixels{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        picture->m_blip = EncodePng(3, 2, 3, pixels);
        picture->m_pixelWidth = 3, picture->m_pixelHeight = 2;
        picture->m_boxLeft = box.left, picture->m_boxTop = box.top;
        picture->m_boxRight = box.right, picture->m_boxBottom = box.bottom;
        return picture;
    }
    void Stroke(double x0, double y0, double x1, double y1)
    {
        char text[200];
        std::snprintf(text, sizeof text, "0.6667 w\n%.3f %.3f m\n%.3f %.3f l\nS\n", x0 / 1.5, Y(y0), x1 / 1.5, Y(y1));
        m_fragments.push_back(m_prefix + m_stroke + text);
    }
    // PDF points upwards from the foot of the 1188-unit page.
    static double Y(double units) { return (1188 - units) / 1.5; }

    std::string m_xml;
    std::vector<std::string> m_fragments;
    std::vector<CRect> m_pictures;
    std::string m_prefix;
    std::string m_stroke = "0 G\n";
    engine_xml::CXmlConversion m_run;
};
