#pragma once
// The engine's text item: one per text element of the intermediate XML, with its runs. Items
// joined into a line live in the line head's m_children. The page's collector owns the items,
// and each item owns the items joined to it.

#include "engine/DocumentModel.h"
#include "engine/RtfColor.h"
#include "engine/RtfSentence.h"
#include "engine/RtfXmlTextList.h"
#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRtfDocument;
class CRtfFontTables;
class CRtfPage;
class CRtfParagraphs;

// Bits of m_layoutFlags.
constexpr uint32_t kFlagFlowTaken = 0x4; // taken into the page's flowing item list
constexpr uint32_t kFlagOrdered = 0x8;  // taken by a line ordering pass
constexpr uint32_t kFlagInRow = 0x40;   // taken into a row of the page
constexpr uint32_t kFlagScript = 0x80;  // written as a superscript or subscript
constexpr uint32_t kFlagTable = 0x100;  // written as a table row

class CRtfXmlText
{
public:
    CRtfXmlText() = default;
    virtual ~CRtfXmlText();
    CRtfXmlText(const CRtfXmlText &) = delete;
    CRtfXmlText &operator=(const CRtfXmlText &) = delete;

    // The document through the page, or null.
    CRtfDocument *Document() const;
    // Face of the font table entry numbered m_fontIndex; empty without one.
    std::string FaceName() const;
    // Appends an item to m_children (made on first use) and returns its position.
    TNode<CRtfXmlText> *AddChild(CRtfXmlText *child);
    bool HasChildren() const { return m_children && !m_children->IsEmpty(); }

    // Links of an assembled fragment as hyperlink fields (the link prefix of the document's
    // intermediate XML removed from their targets), or as their display text only.
    std::string ApplyHyperlinks(const std::string &fragment) const;
    std::string StripHyperlinks(const std::string &fragment) const;

    // Measuring: the rectangle fitted to the measured text; the rectangle set from the
    // measured text at its top-left corner (returns the size used, 0 without runs).
    void FitRectToText(CRtfDocument *document);
    int32_t SetRectFromText(CRtfDocument *document);
    // Shrinks this item, its runs and its joined items by n points. 0 when it has no runs.
    int32_t ReduceFontSize(int32_t n);

    // Lines: joins `item` to the line this item heads and returns its position among the
    // children, or null (code: 1 item lies above, 2 starts a new line, 0 undecided).
    TNode<CRtfXmlText> *JoinLine(CRtfXmlText *item, int32_t *code);
    // The RTF text of the line this item heads; empty without a page.
    std::string GetParagraphRtf();
    // 0 normal, 1 superscript, 2 subscript, relative to the previous item of the line.
    int32_t GetScriptKind(const CRtfXmlText *previous) const;
    // Blanks that stand for the gap after the previous item; false when there is no gap.
    bool GetGapFiller(const CRtfXmlText *previous, int32_t &blanks) const;
    // Whether the line this item heads is a label beside a stack of items (written as a table).
    bool IsTableLike() const;
    // The line as a label-and-block row when it is one that keeps all its text (marks the
    // item kFlagTable); false otherwise. The row's left edge is left to the caller.
    bool GetLayoutRow(TDocRow &row);

    // Underlines: whether a thin line drawing with these bounds lies under this item's text (or
    // under one of its joined items'), which then becomes underlined. Non-zero when accepted.
    uint8_t AcceptUnderline(const CRect &line);
    uint8_t AcceptUnderlineInChildren(const CRect &line);

    // Writers of the layout modes 1 to 3, and the rotated text box.
    std::string GetFrameRtf() const;
    std::string GetStyledParagraphRtf() const;
    std::string GetPlainParagraphRtf() const;
    std::string GetTextBoxRtf();
    // Whether the line is text across its upright page, written as a turned text box.
    bool IsTurnedTextBox() const;
    // The turned text as a text box; false when its box is empty.
    bool GetTextBox(TDocTextBox &box);
    CRect GetTextBoxRect();

    CRect m_rect;
    CRtfPage *m_page = nullptr;
    // Writing direction as an angle: 0, 90, 180 or 270.
    int32_t m_direction = 0;
    uint8_t m_toc = 0;
    CRtfSentence m_sentence;
    // The document's tables, stored by the reader.
    CRtfFontTables *m_fontTables = nullptr;
    CRtfColorList *m_colors = nullptr;
    uint32_t m_fontIndex = 0;
    uint32_t m_colorIndex = 0;
    int16_t m_fontSize = 10;
    uint8_t m_substituted = 0;
    CRect m_layoutRect;
    // Owned; absent until the first join.
    std::unique_ptr<COwnedRtfXmlTextList> m_children;
    uint32_t m_layoutFlags = 0;
    // The column of a section the item goes to while a row is merged; null when unset.
    TNode<CRtfParagraphs> *m_column = nullptr;
    int32_t m_angle = 0;
    // Top of the item's paragraph as the paragraph writer placed it.
    int32_t m_paragraphTop = 0;
};

// The frames layout's paragraphs of the line the item heads: one frame for each of its items.
std::vector<TDocParagraph> FrameParagraphs(const CRtfXmlText &head);
// The paragraph of the line the item heads, with its runs and the RTF `rtf` its layout wrote.
TDocParagraph LineParagraphOf(const CRtfXmlText &head, EDocRtfSpelling spelling, const std::string &rtf);
