// Output device that the PDF core drives over every page to capture positioned text runs,
// their fonts and links, and writes them page by page to the intermediate XML file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <OutputDev.h>

#include "capture/XmlPageWriter.h"

class CPageRecognition;

class HtmlPageText;
class PDFDoc;
class UnicodeMap;

class HtmlOutputDev : public OutputDev
{
public:
    // Opens fileStem + ".xml"; isOk() tells whether the file was created and its header written.
    // Only author, keywords, date and subject reach the file (null values are left out).
    HtmlOutputDev(PDFDoc *doc, const char *fileStem, const char *title, const char *author, const char *keywords, const char *subject, const char *date,
                  const char *pictureExt, bool rawOrder, int firstPage, bool hasOutline);
    ~HtmlOutputDev() override;
    HtmlOutputDev(const HtmlOutputDev &) = delete;
    HtmlOutputDev &operator=(const HtmlOutputDev &) = delete;

    bool isOk() const { return m_ok; }
    // Pages without usable text are recognised by this (not owned) before they are written.
    void SetRecognition(CPageRecognition *recognition) { m_recognition = recognition; }

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    // Pictures and drawings reach the document through the PostScript pass; here a picture
    // only tells whether the page is a scan (see drawImage).
    bool needNonText() override { return true; }
    // Patterns and shadings draw nothing here; claiming them keeps the core from breaking them
    // into thousands of small fills.
    bool useTilingPatternFill() override { return true; }
    bool useShadedFills(int) override { return true; }
    bool tilingPatternFill(GfxState *, Gfx *, Catalog *, GfxTilingPattern *, const double *, int, int, int, int, double, double) override { return true; }
    bool functionShadedFill(GfxState *, GfxFunctionShading *) override { return true; }
    bool axialShadedFill(GfxState *, GfxAxialShading *, double, double) override { return true; }
    bool radialShadedFill(GfxState *, GfxRadialShading *, double, double) override { return true; }
    bool gouraudTriangleShadedFill(GfxState *, GfxGouraudTriangleShading *) override { return true; }
    bool patchMeshShadedFill(GfxState *, GfxPatchMeshShading *) override { return true; }

    void startPage(int pageNum, GfxState *state, XRef *xref) override;
    void endPage() override;
    void updateFont(GfxState *state) override;
    void beginString(GfxState *state, const GooString *s) override;
    void endString(GfxState *state) override;
    void drawChar(GfxState *state, double x, double y, double dx, double dy, double originX, double originY, CharCode code, int nBytes, const Unicode *u,
                  int uLen) override;
    // A picture that covers the page makes the page a scan: its invisible text (render mode 3,
    // the recognised text a scanner lays over the picture) is then the page's text.
    void drawImage(GfxState *state, Object *ref, Stream *str, int width, int height, GfxImageColorMap *colorMap, bool interpolate,
                   const int *maskColors, bool inlineImg) override;
    // A stencil picture (a 1-bit fax page) counts as a picture of the page as well.
    void drawImageMask(GfxState *state, Object *ref, Stream *str, int width, int height, bool invert, bool interpolate, bool inlineImg) override;

private:
    void RecordLinks(int pageNum, const double *ctm);
    void NotePicture(GfxState *state, int width, int height);

    FILE *m_file = nullptr;
    std::string m_docName;
    // Last path component of the document name plus ".xml": the target of links into this document.
    std::string m_xmlName;
    std::vector<HtmlDocInfoItem> m_docInfo;
    std::unique_ptr<HtmlPageText> m_pageText;
    std::unique_ptr<CXmlPageWriter> m_writer;
    PDFDoc *m_doc;
    const UnicodeMap *m_latin1 = nullptr;
    int m_pageNum = 0;
    bool m_pageIsScan = false;
    double m_hdpi = 72;
    CPageRecognition *m_recognition = nullptr;
    bool m_ok = false;
};
