/*
 * Builds one document and one page of the model in code, for the Word writer tests and the
 * read-back test. SampleDocument supplies the font and colour tables that the page's runs point
 * into: font 0 and colour 1. SamplePage puts the runs, table, pictures, line and text box together
 * into one section and splits its blocks into two columns by block index. Every run made here uses
 * font 0 at 22 half-points unless a test changes it.
 */
#pragma once
// A page of the document model built in code with one of each thing a Word document must
// carry: two columns, a justified paragraph with a first-line indent, bold, italic and
// coloured runs, a hyperlink, a 3 x 3 table with a merged cell, a JPEG and a PNG picture, a
// turned text box and a drawn line.

#include "engine/DocumentModel.h"
#include "tests/support/TestPictures.h"

#include <string>

constexpr const char *kSampleLink = "https://example.org/piers?a=1&b=2";

inline TDocRun SampleRun(const std::string &text, bool bold = false, bool italic = false, int32_t color = 0)
{
    TDocRun run;
    run.m_text = text;
    run.m_format.m_font = 0;
    run.m_format.m_halfPoints = 22;
    run.m_format.m_bold = bold;
    run.m_format.m_italic = italic;
    run.m_format.m_color = color;
    return run;
}

inline TDocParagraph SampleParagraph(const std::string &text)
{
    TDocParagraph paragraph;
    paragraph.m_content.push_back(SampleRun(text));
    return paragraph;
}

// A run showing a link: the target text between the Start and TargetEnd marks.
inline TDocRun SampleLinkRun(const std::string &target, const std::string &shown)
{
    // The text holds the target, then the shown words; for kSampleLink (33 characters) and
    // "harbour site" (12) the marks fall at 0, 33 and 45.
    TDocRun run = SampleRun(target + shown);
    run.m_links = {{0, EDocLinkMark::Start}, {target.size(), EDocLinkMark::TargetEnd},
                   {target.size() + shown.size(), EDocLinkMark::End}};
    return run;
}

inline TDocTable SampleTable()
{
    TDocTable table;
    const char *words[3][3] = {{"Alpha", "Beta", "Gamma"}, {"Delta", "", "Zeta"}, {"Eta", "Theta", "Iota"}};
    for (int r = 0; r < 3; ++r) {
        TDocRow row;
        for (int c = 0; c < 3; ++c) {
            TDocCell cell;
            // The right edges run 1400, 2800 and 4200, and each cell is 1400 wide.
            cell.m_edge = 1400 * (c + 1);
            cell.m_width = 1400;
            cell.m_borderTop = cell.m_borderLeft = cell.m_borderBottom = cell.m_borderRight = TDocBorder{10, 0};
            // In the middle row the first cell starts a merge across and the second continues it,
            // so writers give eight cells, one of them two wide.
            if (r == 1 && c == 0)
                cell.m_mergeAcross = EDocMerge::First;
            if (r == 1 && c == 1)
                cell.m_mergeAcross = EDocMerge::Continue;
            // The empty word belongs to the merged-over cell, which gets no paragraph.
            if (*words[r][c])
                cell.m_paragraphs.push_back(SampleParagraph(words[r][c]));
            row.m_cells.push_back(cell);
        }
        table.m_rows.push_back(row);
    }
    return table;
}

inline TDocPicture SamplePicture(EDocPictureFormat format, const TDocBox &box, bool inlined)
{
    TDocPicture picture;
    picture.m_format = format;
    picture.m_bytes = format == EDocPictureFormat::Jpeg ? MakeTestJpeg(16, 8) : MakeTestPng(16, 8);
    picture.m_pixelWidth = 16;
    picture.m_pixelHeight = 8;
    picture.m_box = box;
    picture.m_inline = inlined;
    picture.m_behindText = false;
    return picture;
}

inline TDocShape SampleLine()
{
    TDocShape line;
    line.m_box = TDocBox{1440, 14000, 10800, 14020};
    line.m_points = {{0, 0}, {9360, 20}};
    line.m_segments = {EDocSegment::MoveTo, EDocSegment::LineTo};
    line.m_stroked = true;
    line.m_line = TDocColor{0, 0, 0};
    line.m_lineWidth = 12700;
    return line;
}

inline TDocTextBox SampleTextBox()
{
    TDocTextBox box;
    box.m_box = TDocBox{9000, 6000, 12000, 6400};
    // Ninety scaled by 65536; the writer test expects this as a vertical text box, and the
    // read-back test expects it as a -90 rotation.
    box.m_rotation = 90LL * 65536;
    box.m_text = "Turned note";
    box.m_face = "Liberation Sans";
    return box;
}

inline TDocument SampleDocument()
{
    TDocument document;
    // Runs with m_font 0 take this entry; m_color 1 takes the second colour, 200, 0, 0, which the
    // writer test expects as C80000.
    document.m_fonts = {TDocFont{0, "Liberation Serif", ""}};
    document.m_colors = {TDocColor{0, 0, 0}, TDocColor{200, 0, 0}};
    document.m_info.m_title = "Piers of the harbour";
    document.m_info.m_author = "Harbour Office";
    return document;
}

// Letter paper with one-inch margins; the first column holds the text, the table and the
// inline JPEG, the second the PNG paragraph.
inline TDocPage SamplePage()
{
    TDocPage page;
    page.m_number = 1;
    page.m_firstInFile = page.m_startsRange = page.m_lastInFile = true;
    TDocSection section;
    // Letter size in twips, 8.5 by 11 inches at 1440 to the inch; with one-inch margins the text
    // width is 9360, exactly two 4320 columns and the 720 gap.
    section.m_pageWidth = 12240;
    section.m_pageHeight = 15840;
    section.m_marginLeft = section.m_marginRight = section.m_marginTop = section.m_marginBottom = 1440;
    section.m_columns = {TDocColumn{4320, 720}, TDocColumn{4320, 0}};

    TDocParagraph justified;
    justified.m_align = EDocAlign::Justified;
    justified.m_firstLine = 360;
    justified.m_content = {SampleRun("Pier seven opens in May "), SampleRun("bold ", true),
                           SampleRun("italic ", false, true), SampleRun("both ", true, true),
                           SampleRun("red ", false, false, 1), SampleLinkRun(kSampleLink, "harbour site"),
                           SampleRun(" and the ferries run every hour between the piers of the old town.")};
    section.m_blocks.emplace_back(justified);
    section.m_blocks.emplace_back(SampleTable());
    TDocParagraph jpeg = SampleParagraph("Jpeg follows ");
    jpeg.m_content.emplace_back(SamplePicture(EDocPictureFormat::Jpeg, TDocBox{0, 0, 1440, 720}, true));
    section.m_blocks.emplace_back(jpeg);
    // Three blocks come before this point, so the second column begins at block 3, the PNG
    // paragraph, and the writer puts one column break before it.
    section.m_columnStarts = {section.m_blocks.size()};
    TDocParagraph png = SampleParagraph("Second column with the png picture.");
    png.m_anchored.emplace_back(SamplePicture(EDocPictureFormat::Png, TDocBox{7200, 9000, 8640, 9720}, false));
    section.m_blocks.emplace_back(png);
    page.m_sections.push_back(section);
    // The line is placed on the page and the text box after it, both outside the section's blocks.
    page.m_objects.emplace_back(SampleLine());
    TDocFloating turned;
    turned.m_objects.emplace_back(SampleTextBox());
    page.m_after.emplace_back(turned);
    return page;
}
