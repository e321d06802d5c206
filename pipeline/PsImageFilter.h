#pragma once
// Renders the pictures of one page that the graphics pass could not decode itself: each such
// picture the page's PostScript draws is cut out into a small job whose page is exactly the
// picture, and Ghostscript turns the job into a raster file that the picture's record then
// points to. A picture that cannot be rendered is reported with its page and counted in the
// run's result.

#include "engine/RtfShpObject.h"
#include "pipeline/ConvertPara.h"
#include "pipeline/PdfRun.h"

#include <cstdint>
#include <fstream>
#include <string>

class CRtfImage;

// Pictures of one page that go to Ghostscript, one run each; the others are left out with a
// warning, so that a page of thousands still ends.
constexpr int32_t kMaxPicturesPerPage = 100;
// Result of FilterPage when a picture of the page was skewed (and left out).
constexpr int32_t kFilterSkewed = 81;

// Orientation classes of a picture, from its placement matrix.
constexpr int32_t kOrientOther = 2;
constexpr int32_t kOrientTurnedRight = 3;
constexpr int32_t kOrientTurnedLeft = 4;
constexpr int32_t kOrientUpright = 5;
constexpr int32_t kOrientTransposed = 7;

// The Ghostscript to run: $ORVANE_GS when set, else "gs", found on $PATH. Empty when missing.
std::string GhostscriptProgram();
// The orientation class of a matrix [c0 c1 c2 c3 ...].
int32_t OrientationClass(const float c[6]);

class CPsImageFilter
{
public:
    // `records` are the page's graphic records; `rotation` is the page's rotation (0, 90, 180,
    // 270); `prologuePath` the job prologue. Losses are counted and reported in `run`.
    CPsImageFilter(CConvertPara &para, TPdfRun &run, const CRtfShpObjectArray &records, int32_t rotation,
                   const std::string &prologuePath);

    // Renders the pictures of the records for `page` from the page's PostScript
    // file with the Ghostscript device `device`. 0, or kFilterSkewed.
    int32_t FilterPage(const std::string &psPath, int32_t page, const std::string &device);

private:
    bool ReadLine(std::string &line);
    void PutBack();
    bool FindNextPicture();
    std::string RenderPicture(const CRtfImage &image, const std::string &device);
    bool RunGhostscript(const std::string &device, const std::string &finalPath, const std::string &target);
    void ReportLoss(int32_t page, const std::string &reason);
    void LeaveOutBeyondBound(int32_t page);
    void KeepDecodedPicture(const CRtfImage &image) const;
    bool WriteJob(const std::string &jobPath, const std::string &imageText);
    void CopyPictureLines(std::ofstream &job);
    bool WriteFinalJob(const std::string &jobPath, const std::string &finalPath);
    void StorePicture(CRtfImage &image, int32_t page, const std::string &picturePath) const;
    void ResetPicture();

    CConvertPara &m_para;
    TPdfRun &m_run;
    const CRtfShpObjectArray &m_records;
    int32_t m_rotation;
    int32_t m_page = 0;
    std::string m_prologuePath;
    std::string m_outputFolder;
    std::ifstream m_ps;
    std::streampos m_lineStart;
    int32_t m_counter = 0;
    int32_t m_boundReported = 0; // the last page whose pictures beyond the bound were reported
    float m_width = 0;
    float m_height = 0;
    float m_recordMatrix[6] = {};
    float m_placement[6] = {};
    std::string m_matrixLine;
    std::string m_keyword;
    std::string m_firstLine;
    // Why the picture in progress could not be rendered.
    std::string m_failure;
};
