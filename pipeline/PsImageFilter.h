#pragma once
// Renders the pictures of one page: every picture the page's PostScript draws is cut out into
// a small job whose page is exactly the picture, and Ghostscript turns the job into a raster
// file that the picture's record then points to.

#include "pipeline/ConvertPara.h"

#include <cstdint>
#include <fstream>
#include <string>

class CRtfImage;

// Pictures rendered on one page at most; the others are left out with a warning.
constexpr int32_t kMaxPicturesPerPage = 100;
// Result of FilterPage when a skewed picture stopped the page.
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
    // `rotation` is the page's rotation (0, 90, 180, 270); `prologuePath` the job prologue.
    CPsImageFilter(CConvertPara &para, int32_t rotation, const std::string &prologuePath);

    // Renders the pictures recorded for `page` in g_filteredGraphics from the page's PostScript
    // file with the Ghostscript device `device`. 0, or kFilterSkewed.
    int32_t FilterPage(const std::string &psPath, int32_t page, const std::string &device);

private:
    bool ReadLine(std::string &line);
    void PutBack();
    bool FindNextPicture();
    std::string RenderPicture(const CRtfImage &image, const std::string &device);
    bool RunGhostscript(const std::string &device, const std::string &finalPath,
                        const std::string &target) const;
    bool WriteJob(const std::string &jobPath, const std::string &imageText);
    void CopyPictureLines(std::ofstream &job);
    bool WriteFinalJob(const std::string &jobPath, const std::string &finalPath);
    void StorePicture(CRtfImage &image, int32_t page, const std::string &picturePath) const;
    void ResetPicture();

    CConvertPara &m_para;
    int32_t m_rotation;
    std::string m_prologuePath;
    std::string m_outputFolder;
    std::ifstream m_ps;
    std::streampos m_lineStart;
    int32_t m_counter = 0;
    float m_width = 0;
    float m_height = 0;
    float m_recordMatrix[6] = {};
    float m_placement[6] = {};
    std::string m_matrixLine;
    std::string m_keyword;
    std::string m_firstLine;
};
