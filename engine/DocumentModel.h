#pragma once
// The document model: what the page analysis found, in the terms of a word processor, between
// the layouts that build it and the writers that turn it into files (RTF, Word).
//
// Units, unless a field says otherwise: lengths and positions in twips (1/20 point, 1/1440
// inch); font sizes in half-points; fonts by their number in TDocument::m_fonts, colours by
// their index in TDocument::m_colors. Text is UTF-8 (see TDocRun::m_text).
//
// A few fields carry what one writer needs to reproduce its established output and that the
// others may ignore; each says so. The model is filled page by page: a writer gets the
// document's head once, then each page (TDocPage), then the head again at the end, when the
// tables may have grown.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// ---- The document's tables -------------------------------------------------------------

struct TDocColor
{
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
};

struct TDocFont
{
    // The number runs refer to it by (unique, entry 0 the document's default face).
    int32_t m_number = 0;
    // The installed face the text is set in; may be empty (an unresolved default face).
    std::string m_face;
    // The PDF's own name of the font when the face stands in for it, else empty.
    std::string m_pdfName;
};

struct TDocInfo
{
    std::string m_title;
    std::string m_author;
    std::string m_subject;
    std::string m_keywords;
};

// ---- Text ------------------------------------------------------------------------------

enum class EDocScript
{
    Normal,
    Super,
    Sub,
};

struct TDocCharFormat
{
    // No formatting of its own: the run takes the paragraph's (the other fields are unset).
    bool m_inherited = false;
    int32_t m_font = 0;         // font number
    int32_t m_halfPoints = 20;  // size in half-points
    int32_t m_color = 0;        // colour index
    int32_t m_scale = 0;        // horizontal scaling in percent; 0 = as the font draws it (100)
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strike = false;
    bool m_shadow = false;
    EDocScript m_script = EDocScript::Normal;
    // Raise of the baseline in half-points (positive up); a superscript set by its measured
    // height rather than by the script size alone.
    int32_t m_raise = 0;
    bool m_rightToLeft = false;
};

bool operator==(const TDocCharFormat &a, const TDocCharFormat &b);
inline bool operator!=(const TDocCharFormat &a, const TDocCharFormat &b) { return !(a == b); }

// Where a hyperlink of the PDF starts or ends inside a run's text. A link is written as
// Start, its target text, TargetEnd, its display text, End: the characters between Start and
// TargetEnd are the target, not text of the page. The marks of one link may lie in several
// runs of a paragraph, and a PDF may leave a link unfinished (such marks are kept as they are
// so that the established output is reproduced). DocLinkedRuns resolves them.
enum class EDocLinkMark
{
    Start,
    TargetEnd,
    End,
};

struct TDocLinkMark
{
    size_t m_offset = 0; // byte offset in TDocRun::m_text where the mark stands
    EDocLinkMark m_kind = EDocLinkMark::Start;
};

struct TDocRun
{
    // UTF-8; a tab is '\t'. Code points the PDF gave as U+D800..U+DFFF are kept as their
    // three-byte forms: a writer that needs valid UTF-8 replaces them.
    std::string m_text;
    TDocCharFormat m_format;
    std::vector<TDocLinkMark> m_links; // in offset order
    // Target of the hyperlink the run shows, once resolved by DocLinkedRuns; empty otherwise.
    std::string m_link;
};

// ---- Pictures, drawings, text boxes ----------------------------------------------------

struct TDocBox
{
    int32_t m_left = 0; // twips; from the page's top left corner for anchored objects
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
};

enum class EDocPictureFormat
{
    Jpeg,
    Png,
};

struct TDocPicture
{
    std::string m_bytes;                               // the file's bytes as the format holds them
    EDocPictureFormat m_format = EDocPictureFormat::Jpeg;
    int32_t m_pixelWidth = 0;                          // pixels; 0 when not known
    int32_t m_pixelHeight = 0;
    TDocBox m_box;                                     // where it lies (anchored) or its size (inline)
    bool m_inline = false;                             // in the text flow rather than anchored to the page
    bool m_behindText = true;                          // anchored: drawn behind the text
    int32_t m_id = 0;                                  // shape identifier, unique in the document
    int32_t m_stacking = 0;                            // z order: higher is drawn later, on top
    // A picture the graphics pass could not decode, rendered to a JPEG (no pixel size): RTF
    // writes the page's size with it, in twips, as it always has.
    bool m_rendered = false;
    int32_t m_pageWidth = 0;
    int32_t m_pageHeight = 0;
};

// One segment of a drawn path. Points are in twips inside the shape's box, from its top left.
enum class EDocSegment
{
    MoveTo, // one point
    LineTo, // one point
    CurveTo, // three points: two controls and the end
    Close,  // none
};

struct TDocPoint
{
    int32_t m_x = 0;
    int32_t m_y = 0;
};

struct TDocShape
{
    TDocBox m_box;                                       // anchored to the page
    std::vector<TDocPoint> m_points;
    std::vector<EDocSegment> m_segments;
    bool m_filled = false;
    TDocColor m_fill;
    bool m_stroked = false;
    TDocColor m_line;
    int32_t m_lineWidth = 0;                             // EMU (12700 a point)
    int32_t m_dashing = 0;                               // 0 solid, else a dash pattern number
    // Outlined without a stroke of its own (a thin filled rectangle standing for a rule) in
    // this colour; with a stroke, the outline is the stroke.
    bool m_outlined = false;
    TDocColor m_outline;
    bool m_behindText = true;
    int32_t m_id = 0;
    int32_t m_stacking = 0;
    // The shape exactly as the RTF writer writes it: vertices and segment information in the
    // drawing-shape property syntax. Other writers use m_points and m_segments.
    std::string m_rtfVertices;
    std::string m_rtfSegments;
};

// Text turned on the page, drawn as one line of text in a box.
struct TDocTextBox
{
    TDocBox m_box;                  // the box before it is turned, anchored to the page
    int64_t m_rotation = 0;         // clockwise, in 1/65536 degree
    std::string m_text;             // UTF-8, plain (no formatting inside)
    std::string m_face;
    TDocColor m_color;
    bool m_behindText = true;
    int32_t m_id = 0;
};

// An object anchored to the page (or, inside a paragraph, to that paragraph's page).
using TDocObject = std::variant<TDocPicture, TDocShape, TDocTextBox>;

// ---- Paragraphs ------------------------------------------------------------------------

enum class EDocAlign
{
    Left,
    Justified,
    Centred,
    Right,
};

// A paragraph placed at a fixed place on the page, the text flowing around it.
struct TDocFrame
{
    TDocBox m_box;          // from the page's top left corner
    bool m_noWrap = true;   // text does not flow beside it
};

// How the RTF writer spells a paragraph: each layout has written its own for years. Writers
// other than RTF ignore it.
enum class EDocRtfSpelling
{
    Reflow,  // the flowing layout's paragraphs
    Lines,   // one paragraph per line of the page
    Frame,   // a frame paragraph of the frames layout
    Styled,  // the styles layout
    Plain,   // the plain layout: font changes only
    Special, // a line the flowing layout leaves to the line writer: m_rtfText, placed
    Verbatim, // m_rtfText exactly: what a layout not yet described by the model writes
};

using TDocInline = std::variant<TDocRun, TDocPicture>;

struct TDocParagraph
{
    std::string m_style;                      // paragraph style name; empty = the normal style
    EDocAlign m_align = EDocAlign::Left;
    bool m_rightToLeft = false;
    int32_t m_left = 0;                       // indents in twips
    int32_t m_right = 0;
    int32_t m_firstLine = 0;                  // relative to m_left; negative = hanging
    int32_t m_spaceBefore = 0;
    int32_t m_spaceAfter = 0;
    int32_t m_lineSpacing = 0;                // twips from baseline to baseline; 0 = single
    bool m_lineExact = false;                 // m_lineSpacing exactly, not at least
    bool m_frame = false;                     // placed by m_frameBox rather than in the flow
    TDocFrame m_frameBox;
    std::vector<TDocInline> m_content;
    std::vector<TDocObject> m_anchored;       // objects anchored at this paragraph
    EDocRtfSpelling m_rtfSpelling = EDocRtfSpelling::Reflow;
    // Special and Verbatim: the RTF of the paragraph (m_content still holds its runs where the
    // layout made them, for the other writers).
    std::string m_rtfText;
};

// ---- Tables ----------------------------------------------------------------------------

enum class EDocMerge
{
    None,
    First,    // the first cell of a merged range
    Continue, // merged into the cell before it (left, or above)
};

enum class EDocVAlign
{
    Top,
    Centre,
    Bottom,
};

struct TDocBorder
{
    int32_t m_width = 0; // twips; 0 = no border
    int32_t m_color = 0; // colour index
};

struct TDocCell
{
    int32_t m_edge = 0;                        // right edge, twips from the row's origin
    int32_t m_width = 0;                       // twips
    EDocMerge m_mergeAcross = EDocMerge::None;
    EDocMerge m_mergeDown = EDocMerge::None;
    EDocVAlign m_valign = EDocVAlign::Top;
    TDocBorder m_borderTop, m_borderLeft, m_borderBottom, m_borderRight;
    int32_t m_shading = -1;                    // colour index of the fill; -1 = none
    bool m_noWrap = false;
    std::vector<TDocParagraph> m_paragraphs;
};

// How the RTF writer spells a table row. Writers other than RTF ignore it.
enum class EDocRtfTable
{
    Ruled,  // a ruled table found in the page's drawings
    Layout, // a label beside a stack of lines, set as a borderless row
};

struct TDocRow
{
    int32_t m_left = 0;        // twips from the text's left edge
    int32_t m_height = 0;      // twips; negative = exactly, positive = at least, 0 = auto
    int32_t m_gap = 0;         // half the space between cells, twips
    int32_t m_padLeft = 0;     // cell padding, twips
    int32_t m_padRight = 0;
    bool m_header = false;     // repeated at the top of each page
    bool m_keep = false;       // not broken across pages
    std::vector<TDocCell> m_cells;
};

struct TDocTable
{
    std::vector<TDocRow> m_rows;
    EDocRtfTable m_rtfSpelling = EDocRtfTable::Ruled;
};

// ---- Sections and pages ----------------------------------------------------------------

// Objects anchored to the page that stand between blocks (no paragraph of their own).
struct TDocFloating
{
    std::vector<TDocObject> m_objects;
};

using TDocBlock = std::variant<TDocParagraph, TDocTable, TDocFloating>;

struct TDocColumn
{
    int32_t m_width = 0; // twips
    int32_t m_space = 0; // twips to the next column
};

enum class EDocBreak
{
    NewPage,    // the section starts a page
    Continuous, // the section goes on on the same page
};

struct TDocSection
{
    EDocBreak m_break = EDocBreak::NewPage;
    int32_t m_pageWidth = 12240;  // twips
    int32_t m_pageHeight = 15840;
    int32_t m_marginLeft = 0;     // twips
    int32_t m_marginRight = 0;
    int32_t m_marginTop = 0;
    int32_t m_marginBottom = 0;
    // Empty or one entry: one column over the text width.
    std::vector<TDocColumn> m_columns;
    // The blocks, column after column.
    std::vector<TDocBlock> m_blocks;
    // Index in m_blocks of the first block of each column after the first (a column break
    // before it).
    std::vector<size_t> m_columnStarts;
};

struct TDocPage
{
    int32_t m_number = 0;                // the PDF's page number, from 1
    // Pictures and drawings anchored to the page, in the order the PDF draws them.
    std::vector<TDocObject> m_objects;
    std::vector<TDocSection> m_sections; // top to bottom
    // After the sections: text turned across the page (text boxes in floating blocks, or
    // paragraphs on a turned page).
    std::vector<TDocBlock> m_after;
    // The layout's spelling of the page body in RTF (section breaks, the end of the file).
    EDocRtfSpelling m_rtfSpelling = EDocRtfSpelling::Reflow;
    // No page was written to the file before this one: its setup is the document's.
    bool m_firstInFile = false;
    // The page starts a range of pages (no page break before it) / ends the file.
    bool m_startsRange = false;
    bool m_lastInFile = false;
};

struct TDocument
{
    std::vector<TDocFont> m_fonts;
    std::vector<TDocColor> m_colors;
    TDocInfo m_info;
    // Link targets starting with this (the intermediate file's name) point into the document
    // itself: writers keep only the anchor after it.
    std::string m_linkPrefix;
};

// The runs with their hyperlinks resolved: each run split where a link starts or ends, the
// target text removed, m_link set on the runs a link shows; marks of unfinished links dropped.
std::vector<TDocRun> DocLinkedRuns(const std::vector<TDocRun> &runs, const std::string &linkPrefix);
