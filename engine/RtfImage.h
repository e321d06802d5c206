#pragma once
// A picture of a page: recorded while the page is written as PostScript, rendered to a JPEG
// file by the graphics filter, and written as a picture shape holding the JPEG data.

#include "engine/RtfShpObject.h"

#include <cstdint>
#include <string>

class CRtfDocument;

class CRtfImage : public CRtfShpObject
{
public:
    CRtfImage();
    ~CRtfImage() override;

    // Stores the rendered picture file and, unless `noHex`, makes its hexadecimal text. 0 when
    // the text could not be made.
    int32_t SetFile(const std::string &path, bool noHex = false);
    // Writes the picture file as upper-case hexadecimal text beside it; its path, or empty.
    std::string MakeHexFile();
    // The picture shape, or empty.
    std::string GetPictureRtf(CRtfDocument *document) const;

    // Number of picture records alive in the process.
    static int32_t LiveCount();

    int32_t m_kind = kShapePicture;
    int32_t m_rotation = 0;
    int32_t m_objectNumber = 0;
    int32_t m_imageNumber = 0;
    double m_x = 0;
    double m_y = 0;
    float m_a = 0;
    float m_b = 0;
    float m_c = 0;
    float m_d = 0;
    int32_t m_pageNumber = 0;
    int32_t m_orientation = 0;
    std::string m_matrixText;
    std::string m_imageText;
    std::string m_clipText;
    std::string m_file;
    std::string m_hexFile;
};
