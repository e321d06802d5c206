#pragma once
// Pictures, drawn shapes and turned text of the model as DrawingML inside a Word document:
// pictures (pic:pic) inline in the text or anchored to the page, shapes and text boxes as
// Word processing shapes (wps:wsp) anchored to the page. Picture bytes go to word/media with
// a relationship of the document each.

#include "engine/DocumentModel.h"

#include <string>
#include <vector>

class CDocxRelations;
class CXmlStream;
class CZipPackage;

class CDocxDrawing
{
public:
    CDocxDrawing(CZipPackage &package, CDocxRelations &relations);

    // Writes the object as a run (<w:r><w:drawing>...) of the paragraph being written. A picture
    // whose bytes are not the JPEG or PNG its format says is left out (false).
    bool WriteObject(CXmlStream &xml, const TDocObject &object);
    bool WriteInlinePicture(CXmlStream &xml, const TDocPicture &picture);

    // The picture extensions the package holds ("jpeg", "png"), for the content types.
    const std::vector<std::string> &MediaExtensions() const { return m_extensions; }
    // Pictures put into word/media so far.
    int PicturesWritten() const { return m_pictures; }
    int PicturesLeftOut() const { return m_leftOut; }

private:
    bool WritePicture(CXmlStream &xml, const TDocPicture &picture);
    void WriteShape(CXmlStream &xml, const TDocShape &shape);
    void WriteTextBox(CXmlStream &xml, const TDocTextBox &box);
    std::string AddMedia(const TDocPicture &picture);
    void OpenAnchor(CXmlStream &xml, const TDocBox &box, bool behind, int32_t stacking);
    void CloseAnchor(CXmlStream &xml);

    CZipPackage &m_package;
    CDocxRelations &m_relations;
    std::vector<std::string> m_extensions;
    int m_nextId = 1;
    int m_pictures = 0;
    int m_leftOut = 0;
};

// Whether the bytes begin as the format's files do.
bool PictureBytesMatch(const TDocPicture &picture);
