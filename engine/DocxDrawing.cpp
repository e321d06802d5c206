/*
 * Turns the model's pictures, drawn shapes and turned text into DrawingML runs of a Word document
 * body. WriteObject dispatches on the object's kind; each writer takes the next drawing id from
 * m_nextId, and pictures first pass a signature check and then AddMedia, which stores the bytes in
 * the package and returns the relationship id that the pic:blip embeds. Anchored objects are
 * wrapped by OpenAnchor and CloseAnchor, which must be called as a pair around the docPr and
 * graphic each writer emits. Box coordinates arrive in twips and are converted to EMU only when
 * written.
 */
#include "engine/DocxDrawing.h"

#include "engine/DocxParts.h"
#include "engine/XmlStream.h"
#include "engine/ZipPackage.h"

#include <algorithm>
#include <cstdio>

namespace {

// The same URI serves as the graphicData uri and as the pic namespace in PictureGraphic.
const char *const kUriPicture = "http://schemas.openxmlformats.org/drawingml/2006/picture";
const char *const kUriShape = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";

// English Metric Units: 635 to a twip.
long long Emu(long long twips)
{
    return twips * 635;
}

// The subtraction is done in long long so that extreme int32 edges cannot overflow; an inverted
// box counts as zero wide.
long long Width(const TDocBox &box)
{
    return std::max<long long>(0, static_cast<long long>(box.m_right) - box.m_left);
}

long long Height(const TDocBox &box)
{
    return std::max<long long>(0, static_cast<long long>(box.m_bottom) - box.m_top);
}

// Each channel becomes two upper-case hex digits, six characters plus the terminator in eight
// bytes: red 255, green 128, blue 0 gives "FF8000".
std::string Hex(const TDocColor &color)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", color.m_red, color.m_green, color.m_blue);
    return text;
}

void SolidFill(CXmlStream &xml, const TDocColor &color)
{
    xml.Open("a:solidFill").Leaf("a:srgbClr", "val", Hex(color)).Close();
}

void Extent(CXmlStream &xml, const char *name, const TDocBox &box)
{
    xml.Open(name).Attr("cx", Emu(Width(box))).Attr("cy", Emu(Height(box))).Close();
}

// The offset is always 0,0 because the page position comes from the anchor's posOffset; only the
// extent and any rotation matter here, and a rotation of zero is left out.
void Transform(CXmlStream &xml, const TDocBox &box, long long rotation)
{
    xml.Open("a:xfrm");
    if (rotation != 0)
        xml.Attr("rot", rotation);
    xml.Open("a:off").Attr("x", 0).Attr("y", 0).Close();
    Extent(xml, "a:ext", box);
    xml.Close();
}

void RectangleGeometry(CXmlStream &xml)
{
    xml.Open("a:prstGeom").Attr("prst", "rect").Leaf("a:avLst").Close();
}

// The name carries the id, so the third object named "Shape" is written as "Shape 3".
void DocProperties(CXmlStream &xml, int id, const std::string &name)
{
    xml.Open("wp:docPr").Attr("id", id).Attr("name", name + " " + std::to_string(id)).Close();
}

void Point(CXmlStream &xml, const TDocPoint &point)
{
    xml.Open("a:pt").Attr("x", Emu(point.m_x)).Attr("y", Emu(point.m_y)).Close();
}

// The segments with their points; segments short of points end the path.
void PathSegments(CXmlStream &xml, const TDocShape &shape)
{
    // p walks shape.m_points in step with the segments: MoveTo and LineTo take one point, CurveTo
    // three, Close none. If a CurveTo finds only two points left, it and every later segment are
    // dropped.
    size_t p = 0;
    for (EDocSegment segment : shape.m_segments) {
        const size_t needed = segment == EDocSegment::CurveTo ? 3 : segment == EDocSegment::Close ? 0 : 1;
        if (p + needed > shape.m_points.size())
            return;
        const char *name = segment == EDocSegment::MoveTo    ? "a:moveTo"
                           : segment == EDocSegment::LineTo  ? "a:lnTo"
                           : segment == EDocSegment::CurveTo ? "a:cubicBezTo"
                                                             : "a:close";
        xml.Open(name);
        for (size_t i = 0; i < needed; ++i)
            Point(xml, shape.m_points[p++]);
        xml.Close();
    }
}

// The path's w and h equal the box extent in EMU, the same units as the points, so each point
// lands where its twips put it without scaling.
void CustomGeometry(CXmlStream &xml, const TDocShape &shape, const TDocBox &box)
{
    xml.Open("a:custGeom").Leaf("a:avLst").Leaf("a:gdLst").Leaf("a:ahLst").Leaf("a:cxnLst");
    xml.Open("a:rect").Attr("l", "l").Attr("t", "t").Attr("r", "r").Attr("b", "b").Close();
    xml.Open("a:pathLst").Open("a:path").Attr("w", Emu(Width(box))).Attr("h", Emu(Height(box)));
    // An unfilled shape marks its path fill as none as well as writing a:noFill in the shape
    // properties.
    if (!shape.m_filled)
        xml.Attr("fill", "none");
    PathSegments(xml, shape);
    xml.Close().Close().Close();
}

void Outline(CXmlStream &xml, const TDocShape &shape)
{
    // With neither stroke nor outline the line is written explicitly as noFill.
    if (!shape.m_stroked && !shape.m_outlined) {
        xml.Open("a:ln").Leaf("a:noFill").Close();
        return;
    }
    xml.Open("a:ln");
    // The width is written only for a stroke, with negatives raised to 0. A shape that is only
    // outlined gets the outline colour and no width.
    if (shape.m_stroked)
        xml.Attr("w", std::max<int32_t>(shape.m_lineWidth, 0));
    SolidFill(xml, shape.m_stroked ? shape.m_line : shape.m_outline);
    if (shape.m_stroked && shape.m_dashing != 0)
        xml.Leaf("a:prstDash", "val", "dash");
    xml.Close();
}

// The shape's box grown to hold every point of its path, at least a twip each way: a rule drawn
// as a thin rectangle may have a box of no height, and a path of no height cannot be scaled.
TDocBox PathBox(const TDocShape &shape)
{
    // The points are compared with the width and height, so they are taken as offsets from the
    // box's top left. A box 1000 wide and 0 high whose points all have y 0 becomes 1000 by 1.
    TDocBox box = shape.m_box;
    int32_t width = std::max(1, box.m_right - box.m_left), height = std::max(1, box.m_bottom - box.m_top);
    for (const TDocPoint &point : shape.m_points) {
        width = std::max(width, point.m_x);
        height = std::max(height, point.m_y);
    }
    box.m_right = box.m_left + width;
    box.m_bottom = box.m_top + height;
    return box;
}

// The box turned a quarter about its centre: width and height exchanged.
TDocBox QuarterTurned(const TDocBox &box)
{
    // Centre and half sizes are computed in long long before being narrowed back. A box 0,0 to
    // 400,100 has centre 200,50 and becomes 150,-150 to 250,250: 100 wide and 400 high.
    const long long cx = (static_cast<long long>(box.m_left) + box.m_right) / 2;
    const long long cy = (static_cast<long long>(box.m_top) + box.m_bottom) / 2;
    const long long halfWidth = Height(box) / 2, halfHeight = Width(box) / 2;
    return TDocBox{static_cast<int32_t>(cx - halfWidth), static_cast<int32_t>(cy - halfHeight),
                   static_cast<int32_t>(cx + halfWidth), static_cast<int32_t>(cy + halfHeight)};
}

} // namespace

// Only Jpeg is checked against its own signature; every other format is checked as PNG. The bytes
// must be strictly longer than the signature.
bool PictureBytesMatch(const TDocPicture &picture)
{
    const std::string &b = picture.m_bytes;
    if (picture.m_format == EDocPictureFormat::Jpeg)
        return b.size() > 3 && b.compare(0, 3, "\xFF\xD8\xFF") == 0;
    return b.size() > 8 && b.compare(0, 8, std::string("\x89PNG\r\n\x1A\n", 8)) == 0;
}

CDocxDrawing::CDocxDrawing(CZipPackage &package, CDocxRelations &relations)
    : m_package(package), m_relations(relations)
{
}

// The extension is recorded once for the content types however many pictures use it. m_pictures
// numbers the files image1, image2 and so on, and the target is relative to the word folder, where
// the document part lives.
std::string CDocxDrawing::AddMedia(const TDocPicture &picture)
{
    const std::string extension = picture.m_format == EDocPictureFormat::Jpeg ? "jpeg" : "png";
    if (std::find(m_extensions.begin(), m_extensions.end(), extension) == m_extensions.end())
        m_extensions.push_back(extension);
    const std::string name = "media/image" + std::to_string(++m_pictures) + "." + extension;
    m_package.Add("word/" + name, picture.m_bytes, false);
    return m_relations.Add(kRelImage, name);
}

// Only a picture that fails the signature check returns false; a shape or a text box always
// returns true. Anything not a picture or shape is taken as a text box.
bool CDocxDrawing::WriteObject(CXmlStream &xml, const TDocObject &object)
{
    if (const auto *picture = std::get_if<TDocPicture>(&object))
        return picture->m_inline ? WriteInlinePicture(xml, *picture) : WritePicture(xml, *picture);
    if (const auto *shape = std::get_if<TDocShape>(&object))
        WriteShape(xml, *shape);
    else
        WriteTextBox(xml, std::get<TDocTextBox>(object));
    return true;
}

// pic:pic, the picture itself, the same inline and anchored.
static void PictureGraphic(CXmlStream &xml, int id, const std::string &relation, const TDocBox &box)
{
    // The same id goes into pic:cNvPr as into the enclosing wp:docPr. a:stretch with fillRect
    // makes the image fill the extent of the box.
    xml.Open("a:graphic").Attr("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
    xml.Open("a:graphicData").Attr("uri", kUriPicture);
    xml.Open("pic:pic").Attr("xmlns:pic", kUriPicture);
    xml.Open("pic:nvPicPr").Open("pic:cNvPr").Attr("id", id).Attr("name", "Picture " + std::to_string(id)).Close();
    xml.Leaf("pic:cNvPicPr").Close();
    xml.Open("pic:blipFill").Open("a:blip").Attr("r:embed", relation).Close();
    xml.Open("a:stretch").Leaf("a:fillRect").Close().Close();
    xml.Open("pic:spPr");
    Transform(xml, box, 0);
    RectangleGeometry(xml);
    xml.Close().Close().Close().Close();
}

bool CDocxDrawing::WriteInlinePicture(CXmlStream &xml, const TDocPicture &picture)
{
    // A rejected picture consumes neither an id nor a media file; it is only counted in m_leftOut.
    if (!PictureBytesMatch(picture)) {
        ++m_leftOut;
        return false;
    }
    const std::string relation = AddMedia(picture);
    const int id = m_nextId++;
    xml.Open("w:r").Open("w:drawing").Open("wp:inline");
    for (const char *distance : {"distT", "distB", "distL", "distR"})
        xml.Attr(distance, 0);
    Extent(xml, "wp:extent", picture.m_box);
    DocProperties(xml, id, "Picture");
    PictureGraphic(xml, id, relation, picture.m_box);
    xml.Close().Close().Close();
    return true;
}

// Leaves w:r, w:drawing and wp:anchor open for the caller's docPr and graphic. CloseAnchor closes
// exactly those three.
void CDocxDrawing::OpenAnchor(CXmlStream &xml, const TDocBox &box, bool behind, int32_t stacking)
{
    xml.Open("w:r").Open("w:drawing").Open("wp:anchor");
    for (const char *distance : {"distT", "distB", "distL", "distR"})
        xml.Attr(distance, 0);
    // A stacking below zero counts as zero, so larger stacking values give a larger
    // relativeHeight, which DrawingML uses to order overlapping anchors.
    xml.Attr("simplePos", 0).Attr("relativeHeight", 251658240LL + std::max(0, stacking))
        .Attr("behindDoc", behind ? 1 : 0).Attr("locked", 0).Attr("layoutInCell", 1).Attr("allowOverlap", 1);
    xml.Open("wp:simplePos").Attr("x", 0).Attr("y", 0).Close();
    // The position is taken from the page's top left and converted from twips to EMU; wrapNone
    // lets text run under the object.
    xml.Open("wp:positionH").Attr("relativeFrom", "page").Open("wp:posOffset").Text(std::to_string(Emu(box.m_left)));
    xml.Close().Close();
    xml.Open("wp:positionV").Attr("relativeFrom", "page").Open("wp:posOffset").Text(std::to_string(Emu(box.m_top)));
    xml.Close().Close();
    Extent(xml, "wp:extent", box);
    xml.Leaf("wp:wrapNone");
}

void CDocxDrawing::CloseAnchor(CXmlStream &xml)
{
    xml.Close().Close().Close();
}

bool CDocxDrawing::WritePicture(CXmlStream &xml, const TDocPicture &picture)
{
    if (!PictureBytesMatch(picture)) {
        ++m_leftOut;
        return false;
    }
    const std::string relation = AddMedia(picture);
    const int id = m_nextId++;
    OpenAnchor(xml, picture.m_box, picture.m_behindText, picture.m_stacking);
    DocProperties(xml, id, "Picture");
    PictureGraphic(xml, id, relation, picture.m_box);
    CloseAnchor(xml);
    return true;
}

void CDocxDrawing::WriteShape(CXmlStream &xml, const TDocShape &shape)
{
    const int id = m_nextId++;
    // The grown box serves both the anchor and the geometry, so the anchor is large enough to hold
    // every point of the path.
    const TDocBox box = PathBox(shape);
    OpenAnchor(xml, box, shape.m_behindText, shape.m_stacking);
    DocProperties(xml, id, "Shape");
    xml.Open("a:graphic").Attr("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
    xml.Open("a:graphicData").Attr("uri", kUriShape).Open("wps:wsp").Leaf("wps:cNvSpPr").Open("wps:spPr");
    Transform(xml, box, 0);
    CustomGeometry(xml, shape, box);
    if (shape.m_filled)
        SolidFill(xml, shape.m_fill);
    else
        xml.Leaf("a:noFill");
    Outline(xml, shape);
    xml.Close().Leaf("wps:bodyPr").Close().Close().Close();
    CloseAnchor(xml);
}

// One line of text in a box without fill or outline, turned about its centre; the letters
// take most of the box's height. A quarter turn either way is written as vertical text in the
// turned box, which word processors draw turned (LibreOffice leaves the text of a turned text
// box level); other angles turn the box.
void CDocxDrawing::WriteTextBox(CXmlStream &xml, const TDocTextBox &box)
{
    const int id = m_nextId++;
    // m_rotation is in 65536ths of a degree; adding half a unit before the division rounds
    // non-negative angles to the nearest degree. For example, 90 degrees is 5898240, which plus
    // 32768 divides to 90, so the text is written as "vert".
    const long long degrees = ((box.m_rotation + 32768) / 65536 % 360 + 360) % 360;
    const char *vertical = degrees == 90 ? "vert" : degrees == 270 ? "vert270" : nullptr;
    const TDocBox placed = vertical ? QuarterTurned(box.m_box) : box.m_box;
    OpenAnchor(xml, placed, box.m_behindText, 0);
    DocProperties(xml, id, "Text Box");
    xml.Open("a:graphic").Attr("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
    xml.Open("a:graphicData").Attr("uri", kUriShape).Open("wps:wsp");
    xml.Open("wps:cNvSpPr").Attr("txBox", 1).Close().Open("wps:spPr");
    // A quarter turn is already carried by the vertical text, so its transform has no rotation.
    // Otherwise 65536ths become the 60000ths that DrawingML uses: 45 degrees, 2949120, becomes
    // 2700000.
    Transform(xml, placed, vertical ? 0 : box.m_rotation * 60000 / 65536);
    RectangleGeometry(xml);
    xml.Leaf("a:noFill").Open("a:ln").Leaf("a:noFill").Close().Close();
    // The height is in twips and sizes are in half-points, so seven hundredths of it is 70 percent
    // of the height. A box 400 twips high gives 28 half-points, 14 pt; the minimum is 2.
    const long long halfPoints = std::max<long long>(2, Height(box.m_box) * 7 / 100);
    xml.Open("wps:txbx").Open("w:txbxContent").Open("w:p").Open("w:pPr");
    // No space before or after and single line spacing keep the line within the box's height.
    xml.Open("w:spacing").Attr("w:before", 0).Attr("w:after", 0).Attr("w:line", 240).Attr("w:lineRule", "auto").Close();
    xml.Close().Open("w:r").Open("w:rPr");
    // Without a face the run takes the document's default font.
    if (!box.m_face.empty())
        xml.Open("w:rFonts").Attr("w:ascii", box.m_face).Attr("w:hAnsi", box.m_face).Attr("w:cs", box.m_face).Close();
    xml.Leaf("w:color", "w:val", Hex(box.m_color)).Leaf("w:sz", "w:val", halfPoints).Leaf("w:szCs", "w:val", halfPoints);
    // xml:space preserve keeps leading and trailing spaces of the text.
    xml.Close().Open("w:t").Attr("xml:space", "preserve").Text(box.m_text).Close().Close();
    xml.Close().Close().Close();
    xml.Open("wps:bodyPr").Attr("rot", 0);
    if (vertical)
        xml.Attr("vert", vertical);
    // Zero insets and ctr anchoring centre the line in the box with nothing added around it;
    // noAutofit keeps the box at its given size.
    xml.Attr("wrap", "none").Attr("lIns", 0).Attr("tIns", 0).Attr("rIns", 0)
        .Attr("bIns", 0).Attr("anchor", "ctr").Leaf("a:noAutofit").Close();
    xml.Close().Close().Close();
    CloseAnchor(xml);
}
