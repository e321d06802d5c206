#include "capture/HtmlOutputDev.h"

#include <algorithm>

#include <Annot.h>
#include <Error.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <Link.h>
#include <PDFDoc.h>
#include <Page.h>

#include "capture/HtmlLinks.h"
#include "capture/HtmlPageText.h"
#include "capture/PageRecognition.h"

namespace {

void AddDocInfo(std::vector<HtmlDocInfoItem> &items, const char *name, const char *value)
{
    if (value)
        items.push_back(HtmlDocInfoItem { name, value });
}

// User space to whole device pixels, rounding as the core's own conversion does.
void ToDevice(const double *ctm, double ux, double uy, double *dx, double *dy)
{
    *dx = HtmlTrunc(ctm[0] * ux + ctm[2] * uy + ctm[4] + 0.5);
    *dy = HtmlTrunc(ctm[1] * ux + ctm[3] * uy + ctm[5] + 0.5);
}

} // namespace

HtmlOutputDev::HtmlOutputDev(PDFDoc *doc, const char *fileStem, const char * /*title*/, const char *author, const char *keywords, const char *subject,
                             const char *date, const char *pictureExt, bool /*rawOrder*/, int /*firstPage*/, bool /*hasOutline*/)
    : m_docName(fileStem ? fileStem : ""), m_pageText(std::make_unique<HtmlPageText>(pictureExt ? pictureExt : "")), m_doc(doc)
{
    const size_t slash = m_docName.find_last_of('/');
    m_xmlName = (slash == std::string::npos ? m_docName : m_docName.substr(slash + 1)) + ".xml";
    AddDocInfo(m_docInfo, "author", author);
    AddDocInfo(m_docInfo, "keywords", keywords);
    AddDocInfo(m_docInfo, "date", date);
    AddDocInfo(m_docInfo, "subject", subject);

    const std::string fileName = m_docName + ".xml";
    m_file = std::fopen(fileName.c_str(), "w");
    if (!m_file) {
        error(errIO, -1, "Couldn't open html file '{0:s}'", fileName.c_str());
        return;
    }
    std::string encoding = "Latin1";
    if (globalParams) {
        encoding = globalParams->getTextEncodingName();
        m_latin1 = globalParams->getUnicodeMap("Latin1");
    }
    m_writer = std::make_unique<CXmlPageWriter>(m_file);
    m_writer->WriteHeader(encoding, m_docInfo);
    m_ok = true;
}

HtmlOutputDev::~HtmlOutputDev()
{
    if (!m_file)
        return;
    m_writer->WriteTrailer();
    std::fclose(m_file);
}

void HtmlOutputDev::startPage(int pageNum, GfxState *state, XRef * /*xref*/)
{
    if (!m_ok || !state)
        return;
    m_pageNum = pageNum;
    m_pageIsScan = false;
    m_hdpi = state->getHDPI() > 0 ? state->getHDPI() : 72;
    if (m_recognition)
        m_recognition->StartPage();
    m_pageText->StartPage(HtmlTrunc(state->getPageWidth()), HtmlTrunc(state->getPageHeight()), state->getRotate());
    // The paper in twips, exact: the page box in whole pixels is off by up to a pixel.
    const double twipsPerPixel = state->getHDPI() > 0 ? 1440 / state->getHDPI() : 20;
    m_pageText->SetPaperTwips(HtmlTrunc(state->getPageWidth() * twipsPerPixel + 0.5), HtmlTrunc(state->getPageHeight() * twipsPerPixel + 0.5));
    RecordLinks(pageNum, state->getCTM());
    m_writer->WritePageStart(m_pageNum, *m_pageText);
}

void HtmlOutputDev::endPage()
{
    if (!m_ok)
        return;
    m_pageText->EndPage();
    if (m_recognition)
        m_recognition->FinishPage(m_doc, m_pageNum, *m_pageText, m_hdpi);
    m_pageText->ConvertRuns(m_latin1);
    m_writer->WritePageBody(*m_pageText);
    m_writer->WritePageEnd();
}

void HtmlOutputDev::updateFont(GfxState *state)
{
    m_pageText->UpdateFont(state);
}

void HtmlOutputDev::beginString(GfxState *state, const GooString * /*s*/)
{
    m_pageText->BeginString(state);
}

void HtmlOutputDev::endString(GfxState * /*state*/)
{
    m_pageText->EndString();
}

void HtmlOutputDev::drawChar(GfxState *state, double x, double y, double dx, double dy, double /*originX*/, double /*originY*/, CharCode /*code*/,
                             int /*nBytes*/, const Unicode *u, int uLen)
{
    // Render modes 3 and 7 draw nothing visible: hidden text stays out, except over a scan.
    const bool hidden = (state->getRender() & 3) == 3;
    if (m_recognition)
        m_recognition->CountChar(hidden, uLen > 0 && u && !IsUnmappedCode(u[0]));
    if (hidden && !m_pageIsScan)
        return;
    m_pageText->AddChar(state, x, y, dx, dy, u, uLen);
}

// The picture's box on the device against the page's: a scan fills nearly all of it.
void HtmlOutputDev::NotePicture(GfxState *state, int width, int height)
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    for (int corner = 0; corner < 4; ++corner) {
        double x, y;
        state->transform(corner & 1, corner >> 1, &x, &y);
        xMin = corner ? std::min(xMin, x) : x;
        yMin = corner ? std::min(yMin, y) : y;
        xMax = corner ? std::max(xMax, x) : x;
        yMax = corner ? std::max(yMax, y) : y;
    }
    constexpr double kScanShare = 0.8;
    const bool coversPage = xMax - xMin >= kScanShare * state->getPageWidth() && yMax - yMin >= kScanShare * state->getPageHeight();
    if (coversPage)
        m_pageIsScan = true;
    if (m_recognition) {
        // Pixels across the picture's longer side against its size on the page, in inches.
        const double extent = std::max(xMax - xMin, yMax - yMin);
        m_recognition->CountPicture(coversPage, extent > 0 ? std::max(width, height) * m_hdpi / extent : 0);
    }
}

void HtmlOutputDev::drawImage(GfxState *state, Object *ref, Stream *str, int width, int height, GfxImageColorMap *colorMap, bool interpolate,
                              const int *maskColors, bool inlineImg)
{
    NotePicture(state, width, height);
    // The base device skips the data of an inline picture, which the content stream holds.
    OutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
}

void HtmlOutputDev::drawImageMask(GfxState *state, Object *ref, Stream *str, int width, int height, bool invert, bool interpolate, bool inlineImg)
{
    NotePicture(state, width, height);
    OutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
}

// The core does not hand link annotations to the device while displaying, so they are read from the page.
void HtmlOutputDev::RecordLinks(int pageNum, const double *ctm)
{
    if (!m_doc || pageNum < 1 || pageNum > m_doc->getNumPages())
        return;
    Page *page = m_doc->getPage(pageNum);
    if (!page)
        return;
    const std::unique_ptr<Links> links = page->getLinks();
    for (AnnotLink *link : links->getLinks()) {
        double x1, y1, x2, y2, dx1, dy1, dx2, dy2;
        link->getRect(&x1, &y1, &x2, &y2);
        ToDevice(ctm, x1, y2, &dx1, &dy1);
        ToDevice(ctm, x2, y1, &dx2, &dy2);
        m_pageText->AddLink(HtmlLink(dx1, dy1, dx2, dy2, HtmlLinkDestination(m_doc, link->getAction(), m_xmlName)));
    }
}
