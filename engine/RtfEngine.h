#pragma once
// What the conversion driver needs of the RTF engine: one object per run, fed page by page.
// Results are nonzero for success. The driver creates the engine through a factory so the
// page loop can run against another engine (a recording one in the tests).

#include "engine/RtfShpObject.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

// The file the engine writes.
enum class EDocumentFormat
{
    Rtf,
    Docx,
};

class CRtfEngine
{
public:
    virtual ~CRtfEngine() = default;

    // Before Init: the format of the file Init makes (RTF unless told otherwise).
    virtual void SetDocumentFormat(EDocumentFormat) {}
    // Creates the RTF file and writes the document header.
    virtual int Init() = 0;
    virtual void SetLayoutMode(uint8_t mode) = 0;
    // Regions of the next page that its graphics show as one picture, with the text wholly
    // inside them; that text leaves the page's own text. Empty for most pages.
    virtual void SetPictureRegions(const std::vector<CRect> &) {}
    virtual int ConvertPage(int32_t pageNumber) = 0;
    virtual int AddPageGraphics(const CRtfShpObjectArray &graphics) = 0;
    // Position bits: 1 = first page of the range, 2 = last page of the range.
    virtual int FinishPage(uint8_t position) = 0;
    virtual int SaveAs(const char *path) = 0;
    // errno of the first failed write of the RTF file (a full disk), 0 while none.
    virtual int WriteError() const { return 0; }
    // The PDF's names of the fonts the document writes as the closest common face.
    virtual std::vector<std::string> SubstitutedFonts() const { return {}; }
    // Pictures written into the RTF so far.
    virtual int32_t PicturesWritten() const { return 0; }
};

// Makes the engine that reads an intermediate XML file and writes an RTF file, or null.
using TCreateRtfEngine = CRtfEngine *(*)(const char *xmlPath, const char *rtfPath);
