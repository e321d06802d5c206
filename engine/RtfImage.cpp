#include "engine/RtfImage.h"

#include "engine/EngineState.h"
#include "engine/RtfDocument.h"
#include "engine/RtfFormat.h"
#include "engine/RtfGeometry.h"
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

const char kHexDigits[] = "0123456789ABCDEF";
const size_t kHexChunk = 16;

// The picture lies behind the text, anchored to the page, without wrapping; its size is that
// of the shape rectangle only.
const char kPictureProperties[] = "{\\sp{\\sn shapeType}{\\sv 75}}\n"
                                  "{\\sp{\\sn fFlipH}{\\sv 0}}\n"
                                  "{\\sp{\\sn fFlipV}{\\sv 0}}\n"
                                  "{\\sp{\\sn pibFlags}{\\sv 2}}\n"
                                  "{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn fEditedWrap}{\\sv 0}}\n"
                                  "{\\sp{\\sn fBehindDocument}{\\sv 1}}\n"
                                  "{\\sp{\\sn pib}{\\sv {\\pict\n";

// The hexadecimal text goes beside the picture under the picture's name with ".txt" for its
// extension. Only the file name is searched for the dot: the folders above it (a temporary
// root such as "/home/u/.cache/tmp") may hold dots of their own. Empty when the name has no
// extension to replace, or when the text would replace the picture itself.
std::string HexPathOf(const std::string &picture)
{
    const size_t nameStart = picture.find_last_of("/\\");
    const size_t dot = picture.rfind('.');
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart))
        return std::string();
    std::string path = picture.substr(0, dot) + ".txt";
    return path == picture ? std::string() : path;
}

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
    return !std::ferror(in);
}

std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncation toward zero of a placement value; values beyond any page are pinned by ToTwips.
double Truncated(double value)
{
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

bool SwapsExtents(int32_t orientation, int32_t rotation)
{
    const bool sideways = rotation == 90 || rotation == 270;
    return ((orientation == 2 || orientation == 5) && sideways) || (orientation == 3 && rotation == 0) ||
           (orientation == 4 && (rotation == 180 || rotation == 0));
}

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
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::fclose(in);
        return std::string();
    }
    const bool written = WriteHex(in, out);
    std::fclose(in);
    const bool closed = std::fclose(out) == 0;
    return written && closed ? path : std::string();
}

// Upper-case hexadecimal text of the bytes, in lines of 128 digits.
std::string HexLines(const std::string &bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2 + bytes.size() / 64 + 1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0x0F];
        if (i % 64 == 63)
            text += '\n';
    }
    return text;
}

std::string CRtfImage::DecodedPictureRtf() const
{
    const int32_t left = ToTwips(m_boxLeft);
    const int32_t top = ToTwips(m_boxTop);
    const int32_t right = std::max(ToTwips(m_boxRight), left + 1);
    const int32_t bottom = std::max(ToTwips(m_boxBottom), top + 1);
    const int32_t id = m_shapeId ? m_shapeId : NextShapeId();
    std::string rtf = Format("{\\shp\n{\\*\\shpinst\n\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\n", left, top,
                             right, bottom);
    rtf += Format("\\shpfhdr0\\shpwr3\\shpwrk0\\shpfblwtxt1\\shplid%d\\shpz%d\\shpbxpage\\shpbypage\n", id,
                  StackingOf(id));
    rtf += kPictureProperties;
    rtf += BlipRtf(right - left, bottom - top);
    rtf += "}\n}}}}";
    return rtf;
}

std::string CRtfImage::BlipRtf(int32_t widthTwips, int32_t heightTwips) const
{
    return Format("%s\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\n", m_blipIsJpeg ? "\\jpegblip" : "\\pngblip",
                  m_pixelWidth, m_pixelHeight, widthTwips, heightTwips) +
           HexLines(m_blip);
}

std::string CRtfImage::GetInlinePictureRtf() const
{
    if (NoPictures() || !IsDecoded())
        return std::string();
    const int32_t width = std::max(ToTwips(m_boxRight) - ToTwips(m_boxLeft), 1);
    const int32_t height = std::max(ToTwips(m_boxBottom) - ToTwips(m_boxTop), 1);
    return "{\\pict" + BlipRtf(width, height) + "}";
}

std::string CRtfImage::GetPictureRtf(CRtfDocument *document) const
{
    if (NoPictures() || document == nullptr || !document->m_page)
        return std::string();
    if (IsDecoded())
        return DecodedPictureRtf();
    if (m_hexFile.empty())
        return std::string();
    const std::string hex = ReadText(m_hexFile);
    if (hex.empty())
        return std::string();
    const CRect &box = document->m_page->m_box;
    const double H = uint32_t(int64_t(box.bottom) - box.top);
    const double W = uint32_t(int64_t(box.right) - box.left);

    TPicturePlace p;
    p.x = m_x;
    const double b0 = H - m_y;
    p.top = std::fabs(b0);
    const double l = std::fabs(W - m_x);
    p.width = std::fabs(m_a) + std::fabs(m_b);
    p.height = std::fabs(m_d);
    if (Truncated(p.height) == 0)
        p.height = std::fabs(m_c) + std::fabs(m_d);
    if (SwapsExtents(m_orientation, m_rotation))
        std::swap(p.width, p.height);
    AdjustForTurns(p, m_orientation, m_rotation, W, l, b0);
    if (m_orientation == 500)
        p.top = m_y;
    if (m_b == 0 && m_c == 0 && m_d > 0 && m_orientation == 2 && m_rotation != 90) {
        if (p.height <= 0)
            p.height = std::fabs(p.height);
        else
            p.top -= p.height;
    }
    p.height = std::fabs(p.height);

    const int32_t left = ToTwips(Truncated(p.x + 0.5));
    const int32_t top = ToTwips(Truncated(p.top + 0.5));
    const int32_t right = ToTwips(Truncated(p.width + p.x + 0.5));
    const int32_t bottom = ToTwips(Truncated(p.height + p.top + 0.5));
    std::string rtf = Format("{\\shp\n{\\*\\shpinst\n\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\n", left, top,
                             right, bottom);
    const int32_t id = m_shapeId ? m_shapeId : NextShapeId();
    rtf += Format("\\shpfhdr0\\shpwr3\\shpwrk0\\shpfblwtxt1\\shplid%d\\shpz%d\\shpbxpage\\shpbypage\n", id,
                  StackingOf(id));
    rtf += Format("\\absh%d\\absw%d", ToTwips(double(RectHeight(box))),
                  ToTwips(double(RectWidth(box))));
    rtf += kPictureProperties;
    rtf += "\\jpegblip\n";
    rtf += hex;
    rtf += "}\n}}}}";
    return rtf;
}
