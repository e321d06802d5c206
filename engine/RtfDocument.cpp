#include "engine/RtfDocument.h"

#include "engine/EngineState.h"
#include "engine/RtfFile.h"
#include "engine/RtfFlowingText.h"
#include "engine/RtfGeometry.h"
#include "engine/RtfImage.h"
#include "engine/RtfLine.h"
#include "engine/RtfPage.h"
#include "engine/RtfPageTables.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfXmlParse.h"
#include "engine/RtfXmlText.h"

#include <limits>

namespace
{

const char kDefaultRtfPath[] = "local.rtf";
const char kDefaultFace[] = "Times New Roman";

// A line drawing at most one unit high that lies under the text of a flowing item becomes that
// item's underline. Only the flowing layout knows which items form the page's lines.
bool TakeAsUnderline(CRtfPage &page, CRect bounds)
{
    const int64_t height = RectHeight(bounds);
    if (height < 0 || height > 1 || !page.m_flowItems)
        return false;
    // A line of no height is taken as the unit above it, which is where the text's foot is.
    if (height == 0 && bounds.top > std::numeric_limits<int32_t>::min())
        bounds.top -= 1;
    for (auto pos = page.m_flowItems->GetHeadPosition(); pos;) {
        CRtfXmlText *item = page.m_flowItems->GetNext(pos);
        if (item->m_layoutRect.bottom >= bounds.top && item->AcceptUnderline(bounds))
            return true;
    }
    return false;
}

} // namespace

CRtfDocument::CRtfDocument(CRtfXmlParse *reader, const std::string &rtfPath)
    : m_reader(reader), m_rtfPath(rtfPath.empty() ? kDefaultRtfPath : rtfPath)
{
    // Black and the default face come first so that "\cf0" and "\deff0" always name them.
    AddColor(m_colors, 0, 0, 0);
    m_fontTables.SetDefaultFont(kDefaultFace);
}

CRtfDocument::~CRtfDocument()
{
    // The page goes before the tables its items refer to; the writer's closing brace ends the
    // file before the reader lets go of the XML.
    m_page.reset();
    m_file.reset();
    m_reader.reset();
    m_colors.DeleteAll();
}

int CRtfDocument::Init()
{
    if (!m_file) {
        ResetDocumentState();
        m_file = std::make_unique<CRtfFile>(this, m_rtfPath, m_format);
    }
    if (m_file->IsOk())
        return 1;
    m_writeError = m_file->Error();
    m_file.reset();
    return 0;
}

bool IsFlowingLayout(int32_t mode)
{
    return mode == kLayoutFlowing || mode == kLayoutLines;
}

void CRtfDocument::SetLayoutMode(uint8_t mode)
{
    const bool known = mode == kLayoutFrames || mode == kLayoutStyles || mode == kLayoutPlain || mode == kLayoutLines;
    m_layoutMode = known ? mode : kLayoutFlowing;
}

int CRtfDocument::ConvertPage(int32_t pageNumber)
{
    if (!m_reader)
        return 1;
    if (!m_page)
        m_page = std::make_unique<CRtfPage>(this, pageNumber);
    // A page that reads only partly is still written as far as it was read.
    m_reader->ReadPage(this, pageNumber);
    m_pageNumber = pageNumber;
    return 1;
}

// The flowing analysis waits for the page's drawings, whose ruled tables take their text out
// of the running text first; a page given no drawings is analysed when it is finished.
void CRtfDocument::AnalysePage(const CRtfShpObjectArray *graphics)
{
    if (!IsFlowingLayout(m_layoutMode) || m_page->m_flowAnalysed)
        return;
    if (graphics != nullptr && !NoTables()) {
        m_page->m_tables = std::make_unique<CRtfPageTables>();
        m_page->m_tables->Find(*m_page, *graphics);
        m_page->m_tables->FollowHead(m_tableHead);
    } else {
        m_tableHead.clear();
    }
    AnalyseFlowingText(m_page.get());
    m_page->m_flowAnalysed = 1;
}

int CRtfDocument::AddPageGraphics(const CRtfShpObjectArray &graphics)
{
    if (!m_page)
        return 0;
    AnalysePage(&graphics);
    for (size_t i = 0; i < graphics.size(); ++i) {
        const auto &object = graphics[i];
        if (m_page->m_tables && m_page->m_tables->UsesRecord(i))
            continue;
        if (auto *line = dynamic_cast<CRtfLine *>(object.get())) {
            if (!line->Prepare(m_page.get()))
                continue;
            if (TakeAsUnderline(*m_page, line->m_bounds)) {
                line->Clear();
                continue;
            }
        } else if (auto *picture = dynamic_cast<CRtfImage *>(object.get())) {
            picture->m_shapeId = NextShapeId();
        }
        m_page->m_graphics.push_back(object.get());
    }
    return 0;
}

// A page that could not be written (a full disk) fails the run; an empty page is no failure.
int CRtfDocument::FinishPage(uint8_t position)
{
    if (m_page)
        AnalysePage(nullptr);
    if (m_file)
        m_file->WritePage(this, position);
    m_page.reset();
    m_pictureRegions.clear();
    return m_file && m_file->Error() != 0 ? 0 : 1;
}

// Ends the file and puts it on the disk; the file is complete only when this succeeds.
int CRtfDocument::SaveAs(const char *)
{
    if (!m_file)
        return 0;
    m_writeError = m_file->Close() ? 0 : m_file->Error();
    return m_writeError == 0 ? 1 : 0;
}

int32_t CRtfDocument::PicturesWritten() const
{
    return m_file ? m_file->PicturesWritten() : 0;
}

int CRtfDocument::WriteError() const
{
    return m_file && m_file->Error() != 0 ? m_file->Error() : m_writeError;
}

int32_t CRtfDocument::AddText(CRtfXmlText *item)
{
    if (!m_page)
        return 0;
    CRtfTextCollector *collector = m_page->Collector();
    return collector ? collector->Place(item) : 0;
}

bool CRtfDocument::InPictureRegion(const CRect &box) const
{
    for (const CRect &region : m_pictureRegions)
        if (box.left >= region.left && box.right <= region.right && box.top >= region.top && box.bottom <= region.bottom)
            return true;
    return false;
}

std::string CRtfDocument::LinkPrefix() const
{
    if (!m_reader)
        return std::string();
    const std::string &path = m_reader->Path();
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

CRtfDocument *CreateRtfDocument(const char *xmlPath, const char *rtfPath)
{
    if (xmlPath == nullptr || *xmlPath == '\0')
        return nullptr;
    auto *document = new CRtfDocument(new CRtfXmlParse(xmlPath), rtfPath ? rtfPath : "");
    // Every font and colour must be known before Init writes the header, which is never
    // rewritten; a file that cannot be read to its end yields no document at all.
    if (!document->m_reader->ReadFontSpecs(document)) {
        delete document;
        return nullptr;
    }
    document->m_reader->GetDocInfo(document);
    return document;
}
