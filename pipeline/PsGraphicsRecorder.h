#pragma once
// Poppler's PostScript output for one page, without text, that also records every stroke,
// fill and picture of the page as a graphic record (GraphicsRecords.h). Pictures are taken as
// Poppler decodes them (PictureDecoder.h) and never reach the PostScript; only a picture that
// cannot be decoded here is written to it, for the picture filter (PsImageFilter.h) to cut out.

#include "engine/RtfShpObject.h"
#include "pipeline/DrawingBudget.h"
#include "pipeline/PictureDecoder.h"

#include <PSOutputDev.h>

#include <cstdint>
#include <string>
#include <vector>

class CRtfImage;

class CPsGraphicsRecorder : public PSOutputDev
{
public:
    // Writes `page` of `doc` to the open descriptor `fd` on paper of the given size in points.
    // Its records are appended to `records`. With `decodePictures` false every picture goes to
    // the PostScript, as a fallback would.
    CPsGraphicsRecorder(int fd, PDFDoc *doc, int page, int paperWidth, int paperHeight, CRtfShpObjectArray &records,
                        bool decodePictures = true);

    // Why each picture that could not be converted on the page was lost, in drawing order.
    const std::vector<std::string> &Failures() const { return m_failures; }
    // Pictures written to the PostScript for the picture filter.
    int32_t FallbackCount() const { return m_fallbackCount; }
    // The drawing records of the page with the box each covers, in drawing order.
    const std::vector<TDrawnRecord> &Drawings() const { return m_drawings; }
    // The page's size in its units (108 an inch), as drawn.
    double PageWidth() const { return m_pageWidth; }
    double PageHeight() const { return m_pageHeight; }

    void startPage(int pageNum, GfxState *state, XRef *xref) override;
    void saveState(GfxState *state) override;
    void restoreState(GfxState *state) override;

    void stroke(GfxState *state) override;
    void fill(GfxState *state) override;
    void eoFill(GfxState *state) override;
    void clip(GfxState *state) override;
    void eoClip(GfxState *state) override;
    bool tilingPatternFill(GfxState *state, Gfx *gfx, Catalog *cat, GfxTilingPattern *tPat,
                           const double *mat, int x0, int y0, int x1, int y1, double xStep,
                           double yStep) override;

    void drawImageMask(GfxState *state, Object *ref, Stream *str, int width, int height,
                       bool invert, bool interpolate, bool inlineImg) override;
    void drawImage(GfxState *state, Object *ref, Stream *str, int width, int height,
                   GfxImageColorMap *colorMap, bool interpolate, const int *maskColors,
                   bool inlineImg) override;
    void drawMaskedImage(GfxState *state, Object *ref, Stream *str, int width, int height,
                         GfxImageColorMap *colorMap, bool interpolate, Stream *maskStr,
                         int maskWidth, int maskHeight, bool maskInvert,
                         bool maskInterpolate) override;
    void drawSoftMaskedImage(GfxState *state, Object *ref, Stream *str, int width, int height,
                             GfxImageColorMap *colorMap, bool interpolate, Stream *maskStr, int maskWidth,
                             int maskHeight, GfxImageColorMap *maskColorMap, bool maskInterpolate) override;

private:
    void RecordDrawing(GfxState *state, const char *paintOp, bool withClips);
    CRtfImage *RecordPicture(GfxState *state, int width, int height);
    // True when the picture is done with: decoded, or lost (an inline picture's data cannot be
    // read twice; its record is dropped). False sends it to the PostScript.
    bool TakePicture(GfxState *state, CRtfImage *picture, const TPictureSource &source);
    std::string ClipFragment(GfxState *state, int width, int height) const;

    std::string m_clipText;
    std::string m_eoClipText;
    // Scales (a, d) of the saved graphics states, innermost last.
    std::vector<std::pair<double, double>> m_savedScales;
    int32_t m_objectCount = 0;
    int32_t m_drawingCount = 0;
    int32_t m_imageCount = 0;
    // Pattern cells are drawn in pattern space; they are no drawings of the page.
    int m_patternDepth = 0;
    bool m_decodePictures = true;
    int32_t m_fallbackCount = 0;
    std::vector<std::string> m_failures;
    std::vector<TDrawnRecord> m_drawings;
    CRtfShpObjectArray &m_records;
    double m_pageWidth = 0;
    double m_pageHeight = 0;
};

// PostScript text of a path in user space: "m", "l", "c", "h" lines, or one "re" line for a
// lone axis-aligned rectangle.
std::string PsPathText(const GfxPath *path);
// The fill ("g", "rg", "k") or stroke ("G", "RG", "K") colour of the state as one line.
std::string PsColorLine(GfxState *state, bool stroke);
