/*
 * Turns the model's page-anchored objects and in-text pictures into RTF text. RtfObject picks the
 * writer by the object's alternative. The picture, drawing-shape and text-box writers each open a
 * \shp group with the box, then list shape properties as {\sp{\sn name}{\sv value}} pairs. Picture
 * bytes go out as upper-case hexadecimal, either in 128-digit lines or, for rendered pictures, in
 * one line. Colours become a single integer with red in the low byte, and DocColorOfValue reads
 * one back.
 */
#include "engine/RtfObjects.h"

#include "engine/RtfFormat.h"
#include "engine/RtfRunText.h"

#include <algorithm>
#include <utility>

namespace
{

// Indexed by a nibble (0 to 15) to give its upper-case digit; Hex and HexLines both use it.
const char kHexDigits[] = "0123456789ABCDEF";

// The picture lies behind the text, anchored to the page, without wrapping; its size is that
// of the shape rectangle only.
const char kPictureProperties[] = "{\\sp{\\sn shapeType}{\\sv 75}}\n"
                                  "{\\sp{\\sn fFlipH}{\\sv 0}}\n"
                                  "{\\sp{\\sn fFlipV}{\\sv 0}}\n"
                                  "{\\sp{\\sn pibFlags}{\\sv 2}}\n"
                                  "{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn fEditedWrap}{\\sv 0}}\n"
                                  "{\\sp{\\sn fBehindDocument}{\\sv 1}}\n"
                                  "{\\sp{\\sn pib}{\\sv {\\pict\n";

// Two digits per byte, high nibble first, with no line breaks: byte 0xA7 gives "A7", so n bytes
// give 2n characters.
std::string Hex(const std::string &bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // The cast to unsigned char keeps bytes above 0x7F from being shifted as negative values.
        const auto byte = static_cast<unsigned char>(c);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0x0F];
    }
    return text;
}

// Opens both the \shp and \*\shpinst groups and leaves them open for the caller to close; the id
// goes to \shplid and the stacking to \shpz.
std::string ShapeHead(const TDocBox &box, int32_t id, int32_t stacking)
{
    return Format("{\\shp\n{\\*\\shpinst\n\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\n", box.m_left, box.m_top,
                  box.m_right, box.m_bottom) +
           Format("\\shpfhdr0\\shpwr3\\shpwrk0\\shpfblwtxt1\\shplid%d\\shpz%d\\shpbxpage\\shpbypage\n", id, stacking);
}

// The picture's kind, pixel size, size on the page and bytes.
std::string BlipRtf(const TDocPicture &picture, int32_t widthTwips, int32_t heightTwips)
{
    // The caller gives the goal size in twips, and the bytes follow in HexLines' 128-digit lines;
    // any format other than JPEG is labelled as PNG.
    return Format("%s\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\n",
                  picture.m_format == EDocPictureFormat::Jpeg ? "\\jpegblip" : "\\pngblip", picture.m_pixelWidth,
                  picture.m_pixelHeight, widthTwips, heightTwips) +
           HexLines(picture.m_bytes);
}

// Name and value are written exactly as passed; a value that is already RTF, such as the text
// box's converted text, goes in unchanged.
std::string Property(const std::string &name, const std::string &value)
{
    return "{\\sp{\\sn " + name + "}{\\sv " + value + "}}";
}

// The difference is taken in 64 bits and clamped, so from -2000000000 to 2000000000 gives
// INT32_MAX rather than overflowing; a reversed pair gives a negative extent.
int32_t Extent(int32_t from, int32_t to)
{
    return int32_t(std::clamp<int64_t>(int64_t(to) - from, INT32_MIN, INT32_MAX));
}

} // namespace

std::string HexLines(const std::string &bytes)
{
    std::string text;
    // Reserves two digits per byte, one newline per 64 bytes and one spare character.
    text.reserve(bytes.size() * 2 + bytes.size() / 64 + 1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0x0F];
        // A newline follows every 64th byte, so each full line holds 128 digits. With 130 bytes,
        // newlines follow bytes 63 and 127, and the last line has 4 digits and no newline. Exactly
        // 64 bytes end with a newline.
        if (i % 64 == 63)
            text += '\n';
    }
    return text;
}

long RtfColorValue(const TDocColor &color)
{
    // Red is the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    return color.m_red + 256L * color.m_green + 65536L * color.m_blue;
}

TDocColor DocColorOfValue(long value)
{
    // Inverse of RtfColorValue: 33023 gives red 255, green 128, blue 0; bits above the third byte
    // are dropped.
    return TDocColor{uint8_t(value & 0xFF), uint8_t((value >> 8) & 0xFF), uint8_t((value >> 16) & 0xFF)};
}

// A picture the graphics pass decoded is written with its pixel size; one rendered to a JPEG
// file with the page's size, its hexadecimal text in one line.
std::string RtfPictureShape(const TDocPicture &picture)
{
    std::string rtf = ShapeHead(picture.m_box, picture.m_id, picture.m_stacking);
    // A rendered picture puts the page's height and width in \absh and \absw ahead of the
    // properties and is always labelled JPEG. A decoded one uses the box's width and height as its
    // goal size.
    if (picture.m_rendered)
        rtf += Format("\\absh%d\\absw%d", picture.m_pageHeight, picture.m_pageWidth) + kPictureProperties +
               "\\jpegblip\n" + Hex(picture.m_bytes);
    else
        rtf += kPictureProperties + BlipRtf(picture, picture.m_box.m_right - picture.m_box.m_left,
                                            picture.m_box.m_bottom - picture.m_box.m_top);
    // Closes the five groups left open: \pict, \sv and \sp from the properties, then \shpinst and
    // \shp from ShapeHead.
    return rtf + "}\n}}}}";
}

std::string RtfInlinePicture(const TDocPicture &picture)
{
    // BlipRtf supplies the blip keyword, so the result is one self-contained \pict group with no
    // shape around it.
    return "{\\pict" +
           BlipRtf(picture, picture.m_box.m_right - picture.m_box.m_left, picture.m_box.m_bottom - picture.m_box.m_top) +
           "}";
}

std::string RtfDrawingShape(const TDocShape &shape)
{
    const TDocBox &r = shape.m_box;
    // geoRight and geoBottom are the box's width and height through Extent; the vertex and segment
    // strings are copied in as already formatted.
    std::string rtf = Format(
        "\n{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\\shpfhdr0\\shpwr3\\shpwrk0"
        "\\shpfblwtxt1\\shplid%d\\shpz%d\\shpbxpage\\shpbypage\n{\\sp{\\sn shapeType}{\\sv 0}}\n"
        "{\\sp{\\sn fFlipH}{\\sv 0}}\n{\\sp{\\sn fFlipV}{\\sv 0}}\n{\\sp{\\sn rotation}{\\sv 0}}\n"
        "{\\sp{\\sn geoRight}{\\sv %d}}\n{\\sp{\\sn geoBottom}{\\sv %d}}\n{\\sp{\\sn shapePath}{\\sv 4}}\n"
        "{\\sp{\\sn pVerticies}{\\sv %s}}\n{\\sp{\\sn pSegmentInfo}{\\sv %s}}\n{\\sp{\\sn fFillOK}{\\sv 1}}\n"
        "{\\sp{\\sn fFilled}{\\sv %d}}",
        r.m_left, r.m_top, r.m_right, r.m_bottom, shape.m_id, shape.m_stacking, Extent(r.m_left, r.m_right),
        Extent(r.m_top, r.m_bottom), shape.m_rtfVertices.c_str(), shape.m_rtfSegments.c_str(), shape.m_filled ? 1 : 0);
    // A fill colour is written only for a filled shape; fFilled above is 0 otherwise.
    if (shape.m_filled)
        rtf += Format("\n{\\sp{\\sn fillColor}{\\sv %d}}", int32_t(RtfColorValue(shape.m_fill)));
    if (shape.m_stroked)
        rtf += Format("\n{\\sp{\\sn lineWidth}{\\sv %d}}\n{\\sp{\\sn lineColor}{\\sv %d}}\n"
                      "{\\sp{\\sn lineDashing}{\\sv %d}}",
                      shape.m_lineWidth, int32_t(RtfColorValue(shape.m_line)), shape.m_dashing);
    // The outline colour comes from m_outline when outlined, else from the stroke's line colour,
    // else 0 with fLine 0. The closing block below also closes \shpinst and \shp.
    const bool outlined = shape.m_outlined || shape.m_stroked;
    const long outline = shape.m_outlined ? RtfColorValue(shape.m_outline)
                                          : shape.m_stroked ? RtfColorValue(shape.m_line) : 0;
    rtf += Format("\n{\\sp{\\sn fLine}{\\sv %d}}{\\sp{\\sn lineColor}{\\sv %d}}\n{\\sp{\\sn lineType}{\\sv 0}}\n"
                  "{\\sp{\\sn fArrowheadsOK}{\\sv 0}}\n{\\sp{\\sn fBehindDocument}{\\sv 1}}\n"
                  "{\\sp{\\sn fLayoutInCell}{\\sv 1}}}}",
                  outlined ? 1 : 0, int32_t(outline));
    return rtf;
}

// The shape draws the text as a word-art string: behind the text, anchored to the page, with
// the text colour as its fill.
std::string RtfTextBoxShape(const TDocTextBox &box)
{
    // Written in this order, one property per line; the rotation goes in unchanged and the text
    // goes through RtfFromDocText with an empty second argument.
    const std::vector<std::pair<const char *, std::string>> properties = {
        {"fBehindDocument", "1"},   {"shapeType", "136"},          {"fFlipH", "0"},
        {"fFlipV", "0"},            {"rotation", std::to_string(box.m_rotation)},
        {"gtextUNICODE", RtfFromDocText(box.m_text, {})}, {"gtextFont", box.m_face}, {"fGtext", "1"},
        {"gtextFVertical", "0"},    {"gtextFKern", "1"},           {"gtextFTight", "0"},
        {"gtextFStretch", "1"},     {"gtextFShrinkFit", "0"},      {"gtextFBestFit", "0"},
        {"gtextFNormalize", "0"},   {"gtextFDxMeasure", "0"},      {"gtextFBold", "0"},
        {"gtextFItalic", "0"},      {"gtextFUnderline", "0"},      {"gtextFShadow", "0"},
        {"gtextFSmallcaps", "0"},   {"gtextFStrikethrough", "0"},  {"fColumnLineOK", "0"},
        {"fillColor", std::to_string(RtfColorValue(box.m_color))}, {"fRecolorFillAsPicture", "0"},
        {"fUseShapeAnchor", "0"},   {"fFilled", "1"},              {"fHitTestFill", "1"},
        {"fillShape", "1"},         {"fillUseRect", "0"},          {"fLineUseShapeAnchor", "0"},
        {"fLine", "0"},             {"shadowColor", "8816262"},    {"fShadow", "0"},
        {"fshadowObscured", "0"},   {"fc3DConstrainRotation", "1"}, {"fc3DRotationCenterAuto", "1"},
        {"fAllowOverlap", "1"},
    };
    const TDocBox &r = box.m_box;
    // Unlike the other shapes, this one is always at \shpz0 and has no \shpfhdr or \shpwrk words.
    std::string shape = "\n{\\shp{\\*\\shpinst\\shpleft" + std::to_string(r.m_left) + "\\shptop" +
                        std::to_string(r.m_top) + "\\shpright" + std::to_string(r.m_right) + "\\shpbottom" +
                        std::to_string(r.m_bottom) + "\\shpbxpage\\shpbypage\\shpwr3\\shpfblwtxt1\\shpz0\\shplid" +
                        std::to_string(box.m_id);
    for (const auto &property : properties)
        shape += "\n" + Property(property.first, property.second);
    // The two braces close \shpinst and \shp.
    return shape + "}}\n";
}

std::string RtfObject(const TDocObject &object)
{
    // Anything that is neither a picture nor a drawing shape is taken as a text box; std::get
    // throws std::bad_variant_access if the object holds another alternative.
    if (const auto *picture = std::get_if<TDocPicture>(&object))
        return RtfPictureShape(*picture);
    if (const auto *shape = std::get_if<TDocShape>(&object))
        return RtfDrawingShape(*shape);
    return RtfTextBoxShape(std::get<TDocTextBox>(object));
}
