/*
 * Extends Poppler's PSOutputDev so that each stroke, fill and picture drawn on a page also becomes
 * a graphic record, while the base class still writes its PostScript. Paths are recorded as
 * PostScript text built from the graphics state: the matrix, dash, line settings and colours, the
 * latest clip paths, then the path and its paint operator. Each picture gets a record holding its
 * matrix, fill colour and clip, and is then decoded by DecodePicture; only a picture that fails
 * and can be read again is passed on to the base class. startPage clears all per-page state,
 * saveState and restoreState keep a stack of the matrix's scales, and a depth counter keeps tiling
 * pattern cells out of the records.
 */
#include "pipeline/PsGraphicsRecorder.h"

#include "engine/RtfImage.h"
#include "pipeline/GraphicsRecords.h"

#include <GfxState.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

void AppendFormat(std::string &text, const char *format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length wanted, so output longer than 255 characters is cut at the
    // end of the buffer. An error or empty output appends nothing.
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length > 0)
        text.append(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1));
}

// Negative zero would print as "-0".
double Plain(double v)
{
    // -0.0 compares equal to 0, so it comes back as positive zero.
    return v == 0 ? 0.0 : v;
}

std::string MatrixText(const double *m)
{
    std::string text;
    AppendFormat(text, "[%g %g %g %g %g %g]", Plain(m[0]), Plain(m[1]), Plain(m[2]), Plain(m[3]),
                 Plain(m[4]), Plain(m[5]));
    return text;
}

// A single closed subpath of four corners whose edges run along the axes.
bool IsRectangle(const GfxSubpath *sub)
{
    const int n = sub->getNumPoints();
    // Four points closed by the subpath, or five points with the last one back on the first.
    if (n != 4 && n != 5)
        return false;
    for (int i = 0; i < n; ++i)
        if (sub->getCurve(i))
            return false;
    if (n == 5 && (sub->getX(4) != sub->getX(0) || sub->getY(4) != sub->getY(0)))
        return false;
    if (n == 4 && !sub->isClosed())
        return false;
    const double x0 = sub->getX(0), y0 = sub->getY(0), x2 = sub->getX(2), y2 = sub->getY(2);
    // Corner 2 is opposite corner 0, and the edges go across first or down first: (0,0) (10,0)
    // (10,5) (0,5) goes across.
    const bool across = sub->getY(1) == y0 && sub->getX(1) == x2 && sub->getX(3) == x0 && sub->getY(3) == y2;
    const bool down = sub->getX(1) == x0 && sub->getY(1) == y2 && sub->getY(3) == y0 && sub->getX(3) == x2;
    return across || down;
}

void AppendSubpath(std::string &text, const GfxSubpath *sub)
{
    AppendFormat(text, "%g %g m\n", sub->getX(0), sub->getY(0));
    for (int i = 1; i < sub->getNumPoints(); ++i) {
        // A curve takes three points, two controls and an end. A curve flag with fewer than three
        // points left is written as a line.
        if (sub->getCurve(i) && i + 2 < sub->getNumPoints()) {
            AppendFormat(text, "%g %g %g %g %g %g c\n", sub->getX(i), sub->getY(i), sub->getX(i + 1),
                         sub->getY(i + 1), sub->getX(i + 2), sub->getY(i + 2));
            i += 2;
        } else {
            AppendFormat(text, "%g %g l\n", sub->getX(i), sub->getY(i));
        }
    }
    if (sub->isClosed())
        text += "h\n";
}

std::string StateText(GfxState *state)
{
    // The path is in user space, so the record starts by setting the current matrix, followed by
    // the dash array and its phase.
    std::string text = MatrixText(state->getCTM()) + " cm\n[";
    double phase = 0;
    const std::vector<double> &dash = state->getLineDash(&phase);
    for (size_t i = 0; i < dash.size(); ++i)
        AppendFormat(text, i ? " %g" : "%g", dash[i]);
    AppendFormat(text, "] %g d\n", phase);
    AppendFormat(text, "%d i\n%d j\n%d J\n", state->getFlatness(), state->getLineJoin(), state->getLineCap());
    AppendFormat(text, "%g M\n%g w\n", state->getMiterLimit(), state->getLineWidth());
    return text + PsColorLine(state, false) + PsColorLine(state, true);
}

// The box of the path's points on the page, y downwards.
TPageBox PathBox(GfxState *state)
{
    const GfxPath *path = state->getPath();
    // The box starts inverted so that the first point sets each edge. With no points, left stays
    // above right and an empty box is returned.
    TPageBox box{1e9, 1e9, -1e9, -1e9};
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        const GfxSubpath *sub = path->getSubpath(i);
        for (int j = 0; j < sub->getNumPoints(); ++j) {
            double x, y;
            // Each point goes through the current matrix onto the page, and then its y is flipped
            // to run downwards.
            state->transform(sub->getX(j), sub->getY(j), &x, &y);
            y = state->getPageHeight() - y;
            box.m_left = std::min(box.m_left, x), box.m_right = std::max(box.m_right, x);
            box.m_top = std::min(box.m_top, y), box.m_bottom = std::max(box.m_bottom, y);
        }
    }
    return box.m_left <= box.m_right ? box : TPageBox{};
}

// A picture drawn with a mask of its own (stencil or soft), as the decoder takes it.
TPictureSource MaskedSource(Stream *str, int width, int height, GfxImageColorMap *colorMap, Stream *maskStr,
                            int maskWidth, int maskHeight)
{
    // Fields shared by both masked draw calls. The callers add the invert flag or the soft mask's
    // colour map, and m_inline stays false.
    TPictureSource source;
    source.m_stream = str;
    source.m_width = width;
    source.m_height = height;
    source.m_colorMap = colorMap;
    source.m_maskStream = maskStr;
    source.m_maskWidth = maskWidth;
    source.m_maskHeight = maskHeight;
    return source;
}

} // namespace

std::string PsPathText(const GfxPath *path)
{
    std::string text;
    // A lone axis-aligned rectangle becomes one re line. Its width and height are negative when
    // corner 2 lies left of or below corner 0.
    if (path->getNumSubpaths() == 1 && IsRectangle(path->getSubpath(0))) {
        const GfxSubpath *sub = path->getSubpath(0);
        AppendFormat(text, "%g %g %g %g re\n", sub->getX(0), sub->getY(0),
                     sub->getX(2) - sub->getX(0), sub->getY(2) - sub->getY(0));
        return text;
    }
    for (int i = 0; i < path->getNumSubpaths(); ++i)
        if (path->getSubpath(i)->getNumPoints() > 0)
            AppendSubpath(text, path->getSubpath(i));
    return text;
}

std::string PsColorLine(GfxState *state, bool stroke)
{
    std::string text;
    GfxColorSpace *space = stroke ? state->getStrokeColorSpace() : state->getFillColorSpace();
    // Device CMYK is written as its four components, unconverted; every other space goes through
    // RGB.
    if (space && space->getMode() == csDeviceCMYK) {
        GfxCMYK cmyk;
        stroke ? state->getStrokeCMYK(&cmyk) : state->getFillCMYK(&cmyk);
        AppendFormat(text, stroke ? "%g %g %g %g K\n" : "%g %g %g %g k\n", colToDbl(cmyk.c),
                     colToDbl(cmyk.m), colToDbl(cmyk.y), colToDbl(cmyk.k));
        return text;
    }
    // With no colour space, the colour stays black.
    GfxRGB rgb = {0, 0, 0};
    if (space)
        stroke ? state->getStrokeRGB(&rgb) : state->getFillRGB(&rgb);
    // Equal channels are written as one grey value: 0.5 0.5 0.5 becomes 0.5 g.
    if (rgb.r == rgb.g && rgb.g == rgb.b)
        AppendFormat(text, stroke ? "%g G\n" : "%g g\n", colToDbl(rgb.r));
    else
        AppendFormat(text, stroke ? "%g %g %g RG\n" : "%g %g %g rg\n", colToDbl(rgb.r),
                     colToDbl(rgb.g), colToDbl(rgb.b));
    return text;
}

// Text is left out; a page with transparency is still written as vectors, since rasterising
// it would bake the text into a picture.
CPsGraphicsRecorder::CPsGraphicsRecorder(int fd, PDFDoc *doc, int page, int paperWidth, int paperHeight,
                                         CRtfShpObjectArray &records, bool decodePictures)
    : PSOutputDev(fd, doc, const_cast<char *>(""), std::vector<int>{page}, psModePS, paperWidth,
                  paperHeight, false, true, 0, 0, paperWidth, paperHeight, psNeverRasterize),
      m_decodePictures(decodePictures), m_records(records)
{
    setDisplayText(false);
}

void CPsGraphicsRecorder::startPage(int pageNum, GfxState *state, XRef *xref)
{
    // Clips, saved scales, counters, failures and drawings all belong to one page, and they are
    // reset before the base class starts it.
    m_clipText.clear();
    m_eoClipText.clear();
    m_savedScales.clear();
    m_objectCount = m_drawingCount = m_imageCount = 0;
    m_fallbackCount = 0;
    m_failures.clear();
    m_drawings.clear();
    // A null state gives a page size of 0.
    m_pageWidth = state ? state->getPageWidth() : 0;
    m_pageHeight = state ? state->getPageHeight() : 0;
    PSOutputDev::startPage(pageNum, state, xref);
}

void CPsGraphicsRecorder::saveState(GfxState *state)
{
    // Only a and d of the matrix are kept; ClipFragment reads the innermost pair.
    m_savedScales.emplace_back(state->getCTM()[0], state->getCTM()[3]);
    PSOutputDev::saveState(state);
}

void CPsGraphicsRecorder::restoreState(GfxState *state)
{
    // A restore with nothing saved leaves the stack empty rather than popping past it.
    if (!m_savedScales.empty())
        m_savedScales.pop_back();
    PSOutputDev::restoreState(state);
}

void CPsGraphicsRecorder::RecordDrawing(GfxState *state, const char *paintOp, bool withClips)
{
    // Drawings inside a tiling pattern cell, or with no path, make no record.
    if (m_patternDepth > 0 || !state->getPath())
        return;
    std::string text;
    // The latest clip path and even-odd clip path come first, so the drawing in the record is cut
    // by them.
    if (withClips && !m_clipText.empty())
        text += m_clipText + "W\n";
    if (withClips && !m_eoClipText.empty())
        text += m_eoClipText + "W*\n";
    text += StateText(state) + PsPathText(state->getPath()) + paintOp + "\n";
    // m_objectCount numbers drawings and pictures together; m_drawingCount counts drawings alone.
    AddLineDrawing(m_records, text, state->getLineWidth(), m_objectCount++, m_drawingCount++);
    // back() is the record AddLineDrawing just appended. m_records keeps ownership, and m_drawings
    // holds a raw pointer to it with the path's page box.
    m_drawings.push_back(TDrawnRecord{m_records.back().get(), PathBox(state)});
}

void CPsGraphicsRecorder::stroke(GfxState *state)
{
    // The paint operator depends on the state's stroke adjustment.
    RecordDrawing(state, state->getStrokeAdjust() ? "Sf" : "S", true);
    PSOutputDev::stroke(state);
}

void CPsGraphicsRecorder::fill(GfxState *state)
{
    RecordDrawing(state, "f", true);
    PSOutputDev::fill(state);
}

void CPsGraphicsRecorder::eoFill(GfxState *state)
{
    // Even-odd fills are recorded without the clip paths.
    RecordDrawing(state, "f*", false);
    PSOutputDev::eoFill(state);
}

void CPsGraphicsRecorder::clip(GfxState *state)
{
    // Each clip replaces the previous clip text rather than adding to it; a clip with no path
    // keeps the old text.
    if (state->getPath())
        m_clipText = PsPathText(state->getPath());
    PSOutputDev::clip(state);
}

void CPsGraphicsRecorder::eoClip(GfxState *state)
{
    if (state->getPath())
        m_eoClipText = PsPathText(state->getPath());
    PSOutputDev::eoClip(state);
}

bool CPsGraphicsRecorder::tilingPatternFill(GfxState *state, Gfx *gfx, Catalog *cat,
                                            GfxTilingPattern *tPat, const double *mat, int x0,
                                            int y0, int x1, int y1, double xStep, double yStep)
{
    // The count nests, so drawings of a pattern inside a pattern are skipped too, until the
    // outermost call returns.
    ++m_patternDepth;
    bool done = PSOutputDev::tilingPatternFill(state, gfx, cat, tPat, mat, x0, y0, x1, y1, xStep, yStep);
    --m_patternDepth;
    return done;
}

std::string CPsGraphicsRecorder::ClipFragment(GfxState *state, int width, int height) const
{
    const double *ctm = state->getCTM();
    // Takes the scales of the innermost saved state, or of the current matrix when nothing is
    // saved.
    const std::pair<double, double> scale =
        m_savedScales.empty() ? std::make_pair(ctm[0], ctm[3]) : m_savedScales.back();
    std::string text;
    if (!m_clipText.empty()) {
        // Each clip gets a line with the scales and the picture's pixel size before its path.
        // Without clips the fragment is empty.
        AppendFormat(text, "%g %g %d %d ctm\n", scale.first, scale.second, width, height);
        text += m_clipText + "W\n";
    }
    if (!m_eoClipText.empty()) {
        AppendFormat(text, "%g %g %d %d ctm\n", scale.first, scale.second, width, height);
        text += m_eoClipText + "W*\n";
    }
    return text;
}

CRtfImage *CPsGraphicsRecorder::RecordPicture(GfxState *state, int width, int height)
{
    // No record is made inside a pattern. The null makes TakePicture return false, so the base
    // class draws the picture.
    if (m_patternDepth > 0)
        return nullptr;
    AddPicture(m_records, MatrixText(state->getCTM()), PsColorLine(state, false),
               ClipFragment(state, width, height), m_objectCount++, m_imageCount++);
    // The cast takes the record AddPicture just appended to be a CRtfImage.
    return static_cast<CRtfImage *>(m_records.back().get());
}

bool CPsGraphicsRecorder::TakePicture(GfxState *state, CRtfImage *picture, const TPictureSource &source)
{
    if (!picture || !m_decodePictures)
        return false;
    // DecodePicture writes the bytes, pixel size and box straight into the record.
    const std::string failure = DecodePicture(source, state->getCTM(), state->getPageHeight(), *picture);
    if (failure.empty())
        return true;
    // On failure, any bytes already written are dropped.
    picture->m_blip.clear();
    // An inline picture's data cannot be read twice, so the picture is counted as lost and its
    // record removed.
    if (source.m_inline) {
        m_failures.push_back(failure);
        m_records.pop_back();
        return true;
    }
    // Any other picture keeps its record, with no bytes, and goes to the PostScript.
    ++m_fallbackCount;
    return false;
}

void CPsGraphicsRecorder::drawImageMask(GfxState *state, Object *ref, Stream *str, int width,
                                        int height, bool invert, bool interpolate, bool inlineImg)
{
    TPictureSource source;
    source.m_stream = str;
    source.m_width = width;
    source.m_height = height;
    source.m_inline = inlineImg;
    source.m_invert = invert;
    // A stencil paints in the fill colour, which is black when the state has no fill colour space.
    GfxRGB fill = {0, 0, 0};
    if (state->getFillColorSpace())
        state->getFillRGB(&fill);
    source.m_fill[0] = colToByte(fill.r), source.m_fill[1] = colToByte(fill.g), source.m_fill[2] = colToByte(fill.b);
    if (!TakePicture(state, RecordPicture(state, width, height), source))
        PSOutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
}

void CPsGraphicsRecorder::drawImage(GfxState *state, Object *ref, Stream *str, int width,
                                    int height, GfxImageColorMap *colorMap, bool interpolate,
                                    const int *maskColors, bool inlineImg)
{
    TPictureSource source;
    source.m_stream = str;
    source.m_width = width;
    source.m_height = height;
    source.m_colorMap = colorMap;
    source.m_maskColors = maskColors;
    source.m_inline = inlineImg;
    if (!TakePicture(state, RecordPicture(state, width, height), source))
        PSOutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
}

void CPsGraphicsRecorder::drawMaskedImage(GfxState *state, Object *ref, Stream *str, int width,
                                          int height, GfxImageColorMap *colorMap, bool interpolate,
                                          Stream *maskStr, int maskWidth, int maskHeight,
                                          bool maskInvert, bool maskInterpolate)
{
    TPictureSource source = MaskedSource(str, width, height, colorMap, maskStr, maskWidth, maskHeight);
    // Gives the stencil mask its sense. m_maskColorMap stays null, so ReadMask reads the mask as
    // 1-bit.
    source.m_maskInvert = maskInvert;
    if (!TakePicture(state, RecordPicture(state, width, height), source))
        PSOutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr,
                                     maskWidth, maskHeight, maskInvert, maskInterpolate);
}

// The PostScript has no soft masks: a picture the filter must render goes there opaque.
void CPsGraphicsRecorder::drawSoftMaskedImage(GfxState *state, Object *ref, Stream *str, int width,
                                              int height, GfxImageColorMap *colorMap, bool interpolate,
                                              Stream *maskStr, int maskWidth, int maskHeight,
                                              GfxImageColorMap *maskColorMap, bool /*maskInterpolate*/)
{
    TPictureSource source = MaskedSource(str, width, height, colorMap, maskStr, maskWidth, maskHeight);
    // The soft mask's colour map makes ReadMask take graded opacity from its grey values.
    source.m_maskColorMap = maskColorMap;
    if (!TakePicture(state, RecordPicture(state, width, height), source))
        PSOutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, nullptr, false);
}
