#pragma once
// The RTF document engine of one conversion run: it reads the intermediate XML page by page
// and writes one RTF file. It owns the reader, the writer, the font and colour tables and the
// page being converted.

#include "engine/RtfColor.h"
#include "engine/RtfEngine.h"
#include "engine/RtfFontTables.h"

#include <cstdint>
#include <memory>
#include <string>

class CRtfFile;
class CRtfPage;
class CRtfXmlParse;
class CRtfXmlText;

struct RtfDocInfo
{
    std::string m_author;
    std::string m_keywords;
    std::string m_date;
    std::string m_subject;
};

// Layout modes.
constexpr int32_t kLayoutFlowing = 0;
constexpr int32_t kLayoutFrames = 1;
constexpr int32_t kLayoutStyles = 2;
constexpr int32_t kLayoutPlain = 3;
// The flowing analysis written one paragraph per line of the page, with exact line spacing.
// (Mode 4 is the conversion driver's pictures-only run, which makes no engine.)
constexpr int32_t kLayoutLines = 5;

// Whether the layout mode runs the flowing analysis (sections and columns of the page).
bool IsFlowingLayout(int32_t mode);

class CRtfDocument : public CRtfEngine
{
public:
    // Takes the reader. rtfPath is the file Init writes ("local.rtf" when empty).
    CRtfDocument(CRtfXmlParse *reader, const std::string &rtfPath);
    ~CRtfDocument() override;

    int Init() override;
    void SetLayoutMode(uint8_t mode) override;
    void SetDocumentFormat(EDocumentFormat format) override { m_format = format; }
    void SetPictureRegions(const std::vector<CRect> &regions) override { m_pictureRegions = regions; }
    int ConvertPage(int32_t pageNumber) override;
    int AddPageGraphics(const CRtfShpObjectArray &graphics) override;
    int FinishPage(uint8_t position) override;
    int SaveAs(const char *path) override;
    int WriteError() const override;
    std::vector<std::string> SubstitutedFonts() const override { return m_fontTables.SubstitutedFaces(); }
    int32_t PicturesWritten() const override;

    // Places an item the current page admitted; 0 without a current page or when refused.
    int32_t AddText(CRtfXmlText *item);
    // Whether the text box lies wholly inside a region the page shows as a picture.
    bool InPictureRegion(const CRect &box) const;
    // The file name of the intermediate XML, which link targets into this document start with.
    std::string LinkPrefix() const;
    // The flowing analysis of the current page, once; `graphics` (may be null) are searched
    // for ruled tables first.
    void AnalysePage(const CRtfShpObjectArray *graphics);

    std::unique_ptr<CRtfPage> m_page;
    std::unique_ptr<CRtfXmlParse> m_reader;
    std::unique_ptr<CRtfFile> m_file;
    int m_writeError = 0;
    RtfDocInfo m_info;
    CRtfColorList m_colors;
    CRtfFontTables m_fontTables;
    int32_t m_pageNumber = 0;
    std::string m_rtfPath;
    EDocumentFormat m_format = EDocumentFormat::Rtf;
    int32_t m_layoutMode = kLayoutFlowing;
    std::vector<CRect> m_pictureRegions;
    // The first row of the last ruled table of the page before, for a table that goes on.
    std::vector<std::string> m_tableHead;
};

// Makes the engine on an intermediate XML file: its fonts, colours and document information
// are read before it returns. Null when the path is empty or the file cannot be read to its end.
CRtfDocument *CreateRtfDocument(const char *xmlPath, const char *rtfPath);
