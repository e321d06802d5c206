// Output device that the PDF core drives over every page to capture positioned text runs,
// their fonts and links, and writes them page by page to the intermediate XML file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <OutputDev.h>

#include "capture/XmlPageWriter.h"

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

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    // Pictures and drawings reach the document through the PostScript pass, not through here.
    bool needNonText() override { return false; }

    void startPage(int pageNum, GfxState *state, XRef *xref) override;
    void endPage() override;
    void updateFont(GfxState *state) override;
    void beginString(GfxState *state, const GooString *s) override;
    void endString(GfxState *state) override;
    void drawChar(GfxState *state, double x, double y, double dx, double dy, double originX, double originY, CharCode code, int nBytes, const Unicode *u,
                  int uLen) override;

private:
    void RecordLinks(int pageNum, const double *ctm);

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
    bool m_ok = false;
};
