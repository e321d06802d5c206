#pragma once
// A picture of a page, written as a picture shape. The graphics pass decodes most pictures
// itself and hands over their JPEG or PNG bytes with the box they fill; the others are
// recorded while the page is written as PostScript and rendered to a JPEG file by the
// picture filter.

#include "engine/DocumentModel.h"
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
    // The picture anchored to the page; false when it writes none (pictures are off, or it
    // has no bytes). Takes the picture's shape identifier when it has none yet.
    bool AnchoredPicture(CRtfDocument *document, TDocPicture &picture) const;
    // The decoded picture in the text (a table cell's, say), as large as its box; false for
    // any other.
    bool InlinePicture(TDocPicture &picture) const;
    // The picture shape, or empty.
    std::string GetPictureRtf(CRtfDocument *document) const;
    // A decoded picture as a picture in the text (a table cell's, say), as large as its box;
    // empty for any other.
    std::string GetInlinePictureRtf() const;
    // Whether the picture has its bytes already (decoded by the graphics pass).
    bool IsDecoded() const { return !m_blip.empty(); }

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
    // A decoded picture: JPEG bytes as the PDF holds them, or PNG, already turned the way the
    // page shows it; its box in XML units from the page's top left corner.
    std::string m_blip;
    bool m_blipIsJpeg = false;
    int32_t m_pixelWidth = 0;
    // Taken when the page's graphics are handed over, so that pictures and drawings stack in
    // the order the page draws them; 0 until then.
    int32_t m_shapeId = 0;
    int32_t m_pixelHeight = 0;
    double m_boxLeft = 0;
    double m_boxTop = 0;
    double m_boxRight = 0;
    double m_boxBottom = 0;

private:
    TDocPicture DecodedPicture() const;
};
