/*
 * Turns a page picture into a picture shape in one of two ways. A picture decoded by the graphics
 * pass carries its bytes in m_blip and its box in m_boxLeft to m_boxBottom; DecodedPicture builds
 * the document picture from these, for InlinePicture and AnchoredPicture alike. For any other
 * picture, SetFile must run first: MakeHexFile writes the rendered file as hexadecimal text beside
 * it. AnchoredPicture later reads that text back into bytes and places the box from the placement
 * values m_a to m_d, m_x and m_y and the page box, adjusted for orientation and rotation. The
 * constructor and destructor keep the live count in the engine state.
 */
#include "engine/RtfImage.h"

#include "engine/EngineState.h"
#include "engine/RtfDocument.h"
#include "engine/RtfFormat.h"
#include "engine/RtfGeometry.h"
#include "engine/RtfObjects.h"
#include "engine/RtfPage.h"
#include "engine/RtfUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace
{

// Indexed by a nibble from 0 to 15, so each byte becomes two upper-case digits.
const char kHexDigits[] = "0123456789ABCDEF";
// Bytes read per fread; the text buffer holds twice as many characters.
const size_t kHexChunk = 16;

// The hexadecimal text goes beside the picture under the picture's name with ".txt" for its
// extension. Only the file name is searched for the dot: the folders above it (a temporary
// root such as "/home/u/.cache/tmp") may hold dots of their own. Empty when the name has no
// extension to replace, or when the text would replace the picture itself.
std::string HexPathOf(const std::string &picture)
{
    // A dot before the last separator lies in a folder name: for "/tmp/a.b/pic" the dot sits at 6
    // and the slash at 8, so the result is empty, while "/tmp/pic.jpg" gives "/tmp/pic.txt".
    const size_t nameStart = picture.find_last_of("/\\");
    const size_t dot = picture.rfind('.');
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart))
        return std::string();
    std::string path = picture.substr(0, dot) + ".txt";
    return path == picture ? std::string() : path;
}

// Returns true for empty input, with nothing written; false on a short write or a read error.
bool WriteHex(std::FILE *in, std::FILE *out)
{
    unsigned char bytes[kHexChunk];
    char text[2 * kHexChunk];
    size_t count;
    while ((count = std::fread(bytes, 1, sizeof bytes, in)) > 0) {
        for (size_t i = 0; i < count; ++i) {
            text[2 * i] = kHexDigits[bytes[i] >> 4];
            text[2 * i + 1] = kHexDigits[bytes[i] & 0x0F];
        }
        if (std::fwrite(text, 1, 2 * count, out) != 2 * count)
            return false;
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells the two apart.
    return !std::ferror(in);
}

// The bytes the hexadecimal text stands for (the text holds digits only, in pairs).
std::string BytesOfHex(const std::string &hex)
{
    // Letters are folded to upper case by clearing bit 0x20, so 'f' (0x66) becomes 'F' and gives
    // 15, the same as 'F'.
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10; };
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    // With an odd length the last digit is dropped: "ABC" gives the single byte 0xAB.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
    return bytes;
}

std::string ReadText(const std::string &path)
{
    // A file that cannot be opened yields an empty string, which AnchoredPicture takes as no
    // picture.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncation toward zero of a placement value; values beyond any page are pinned by ToTwips.
double Truncated(double value)
{
    // With the +0.5 added by AnchoredPicture this rounds non-negative values: 10.4 + 0.5 gives 10
    // and 10.6 + 0.5 gives 11.
    return std::trunc(value);
}

// Where the picture's shape goes on the page, in XML units, from its placement matrix and the
// way the picture and the page are turned.
struct TPicturePlace
{
    double x = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// True only for the listed pairs, such as orientation 2 with rotation 90 or orientation 3 with
// rotation 0; any other pair keeps width and height as they are.
bool SwapsExtents(int32_t orientation, int32_t rotation)
{
    const bool sideways = rotation == 90 || rotation == 270;
    return ((orientation == 2 || orientation == 5) && sideways) || (orientation == 3 && rotation == 0) ||
           (orientation == 4 && (rotation == 180 || rotation == 0));
}

// Keys on orientation * 1000 + rotation, so orientation 3 with rotation 180 gives 3180: x is
// mirrored against the page width W and top moves up by the height. Any pair not listed leaves p
// unchanged.
void AdjustForTurns(TPicturePlace &p, int32_t orientation, int32_t rotation, double W, double l, double b0)
{
    switch (orientation * 1000 + rotation) {
    case 2090:
    case 3090:
        p.x = W - (p.width + l);
        break;
    case 2180:
    case 5180:
        p.x -= p.width;
        p.top = b0;
        break;
    case 3180:
        p.x = W - (p.width + l);
        p.top -= p.height;
        break;
    case 3270:
    case 4090:
        p.top -= p.height;
        break;
    case 4270:
        p.x = W - (p.width + l);
        break;
    case 4000:
        p.x -= p.width;
        p.top -= p.height;
        break;
    case 5090:
        p.x = W - l;
        break;
    case 5270:
        p.x = l;
        p.top -= p.height;
        break;
    case 5000:
        // A negative height is made positive and top is kept; a positive one moves top up by the
        // height.
        if (p.height < 0)
            p.height = std::fabs(p.height);
        else
            p.top -= p.height;
        break;
    default:
        break;
    }
}

} // namespace

CRtfImage::CRtfImage()
{
    // Each construction increments the shared count and each destruction decrements it, so
    // LiveCount reports the records alive.
    ++EngineState().m_liveImages;
}

CRtfImage::~CRtfImage()
{
    --EngineState().m_liveImages;
}

int32_t CRtfImage::LiveCount()
{
    return EngineState().m_liveImages;
}

int32_t CRtfImage::SetFile(const std::string &path, bool noHex)
{
    m_file = path;
    // m_hexFile is left as it was, so an undecoded picture with no earlier text gets nothing from
    // AnchoredPicture.
    if (noHex)
        return 1;
    m_hexFile = MakeHexFile();
    return m_hexFile.empty() ? 0 : 1;
}

std::string CRtfImage::MakeHexFile()
{
    if (m_file.empty())
        return std::string();
    const std::string path = HexPathOf(m_file);
    if (path.empty())
        return std::string();
    std::FILE *in = std::fopen(m_file.c_str(), "rb");
    if (in == nullptr)
        return std::string();
    // The input is closed here too, so a failed output open leaks no handle.
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::fclose(in);
        return std::string();
    }
    const bool written = WriteHex(in, out);
    std::fclose(in);
    // fclose flushes buffered output, so its failure also counts as a failed write.
    const bool closed = std::fclose(out) == 0;
    return written && closed ? path : std::string();
}

// The decoded picture with its bytes and pixel size, as large as its box.
TDocPicture CRtfImage::DecodedPicture() const
{
    TDocPicture picture;
    picture.m_bytes = m_blip;
    picture.m_format = m_blipIsJpeg ? EDocPictureFormat::Jpeg : EDocPictureFormat::Png;
    picture.m_pixelWidth = m_pixelWidth;
    picture.m_pixelHeight = m_pixelHeight;
    const int32_t left = ToTwips(m_boxLeft);
    const int32_t top = ToTwips(m_boxTop);
    // Each side gets at least one twip: a left of 100 and a right that also comes to 100 gives a
    // right of 101.
    picture.m_box = TDocBox{left, top, std::max(ToTwips(m_boxRight), left + 1), std::max(ToTwips(m_boxBottom), top + 1)};
    return picture;
}

bool CRtfImage::InlinePicture(TDocPicture &picture) const
{
    if (NoPictures() || !IsDecoded())
        return false;
    picture = DecodedPicture();
    picture.m_inline = true;
    const int32_t width = std::max(ToTwips(m_boxRight) - ToTwips(m_boxLeft), 1);
    const int32_t height = std::max(ToTwips(m_boxBottom) - ToTwips(m_boxTop), 1);
    // An inline picture keeps only its size, placed at the origin.
    picture.m_box = TDocBox{0, 0, width, height};
    return true;
}

std::string CRtfImage::GetInlinePictureRtf() const
{
    TDocPicture picture;
    return InlinePicture(picture) ? RtfInlinePicture(picture) : std::string();
}

std::string CRtfImage::GetPictureRtf(CRtfDocument *document) const
{
    TDocPicture picture;
    return AnchoredPicture(document, picture) ? RtfPictureShape(picture) : std::string();
}

bool CRtfImage::AnchoredPicture(CRtfDocument *document, TDocPicture &picture) const
{
    // Placement needs the page box, so a missing document or page gives no picture.
    if (NoPictures() || document == nullptr || !document->m_page)
        return false;
    if (IsDecoded()) {
        picture = DecodedPicture();
        // An id taken at handover keeps the page's stacking order; otherwise a fresh one is drawn.
        picture.m_id = m_shapeId ? m_shapeId : NextShapeId();
        picture.m_stacking = StackingOf(picture.m_id);
        return true;
    }
    if (m_hexFile.empty())
        return false;
    const std::string hex = ReadText(m_hexFile);
    if (hex.empty())
        return false;
    const CRect &box = document->m_page->m_box;
    const double H = uint32_t(int64_t(box.bottom) - box.top);
    const double W = uint32_t(int64_t(box.right) - box.left);

    TPicturePlace p;
    p.x = m_x;
    // With H 792 and m_y 100, b0 is 692.
    const double b0 = H - m_y;
    p.top = std::fabs(b0);
    // With W 612 and m_x 100, l is 512.
    const double l = std::fabs(W - m_x);
    // A turned matrix keeps its extent in b or c: with a 0, b 200, c -300 and d 0, the width is
    // 200 and the height falls back to 300, since |d| truncates to 0.
    p.width = std::fabs(m_a) + std::fabs(m_b);
    p.height = std::fabs(m_d);
    if (Truncated(p.height) == 0)
        p.height = std::fabs(m_c) + std::fabs(m_d);
    if (SwapsExtents(m_orientation, m_rotation))
        std::swap(p.width, p.height);
    AdjustForTurns(p, m_orientation, m_rotation, W, l, b0);
    // Orientation 500 takes top straight from m_y, overriding every adjustment above.
    if (m_orientation == 500)
        p.top = m_y;
    if (m_b == 0 && m_c == 0 && m_d > 0 && m_orientation == 2 && m_rotation != 90) {
        if (p.height <= 0)
            p.height = std::fabs(p.height);
        else
            p.top -= p.height;
    }
    // Height is made non-negative before the box is formed.
    p.height = std::fabs(p.height);

    picture = TDocPicture();
    // Right and bottom are x + width and top + height: x 10.4 and width 20 give a left of 10 and a
    // right of 30, before conversion to twips.
    picture.m_box = TDocBox{ToTwips(Truncated(p.x + 0.5)), ToTwips(Truncated(p.top + 0.5)),
                            ToTwips(Truncated(p.width + p.x + 0.5)), ToTwips(Truncated(p.height + p.top + 0.5))};
    picture.m_id = m_shapeId ? m_shapeId : NextShapeId();
    picture.m_stacking = StackingOf(picture.m_id);
    picture.m_rendered = true;
    picture.m_pageHeight = ToTwips(double(RectHeight(box)));
    picture.m_pageWidth = ToTwips(double(RectWidth(box)));
    picture.m_bytes = BytesOfHex(hex);
    return true;
}
