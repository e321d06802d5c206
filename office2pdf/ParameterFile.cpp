/*
 * Builds the text of the Ghostscript parameter file from TPdfOptions: a DOCINFO pdfmark of the
 * document fields, then one setdistillerparams dictionary of page and image compression. Each
 * information string goes through PostScriptString, which writes pure ASCII as an escaped literal
 * and anything else as UTF-16BE hex. The hex form decodes UTF-8 and falls back to Latin-1 for
 * stray bytes.
 */
#include "office2pdf/ParameterFile.h"

#include <cstdio>
#include <vector>

namespace
{

bool IsAscii(const std::string &text)
{
    for (unsigned char c : text)
        if (c > 127)
            return false;
    return true;
}

// For example "a(b" gives "(a\(b)", and a tab, byte 9, gives the octal escape "\011".
std::string LiteralString(const std::string &text)
{
    std::string result = "(";
    for (unsigned char c : text) {
        if (c == '\\' || c == '(' || c == ')') {
            result += '\\';
            result += static_cast<char>(c);
        } else if (c < 32 || c == 127) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            result += octal;
        } else {
            result += static_cast<char>(c);
        }
    }
    return result + ")";
}

// Bytes that are not valid UTF-8 are taken as Latin-1, so no typed byte is lost.
std::vector<unsigned> CodePoints(const std::string &text)
{
    std::vector<unsigned> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = text[i];
        // The lead byte gives the count of continuation bytes, so 0xC3 needs one; bytes below 0xC2
        // start no sequence and stand for themselves.
        const int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
        unsigned point = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
        // A sequence cut off by the end of the text is invalid, so a lone trailing 0xE9 becomes
        // U+00E9.
        bool valid = extra > 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = i + k < text.size() ? text[i + k] : 0;
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        if (valid) {
            points.push_back(point);
            i += extra + 1;
        } else {
            points.push_back(lead);
            ++i;
        }
    }
    return points;
}

void AppendUnit(std::string &hex, unsigned unit)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", unit & 0xFFFF);
    hex += digits;
}

std::string Utf16HexString(const std::string &text)
{
    std::string hex = "<FEFF";
    for (unsigned point : CodePoints(text)) {
        if (point < 0x10000) {
            AppendUnit(hex, point);
        } else {
            // Code points above 0xFFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
            // which gives D83D and DE00.
            point -= 0x10000;
            AppendUnit(hex, 0xD800 + (point >> 10));
            AppendUnit(hex, 0xDC00 + (point & 0x3FF));
        }
    }
    return hex + ">";
}

} // namespace

std::string DocumentInformation(const TPdfOptions &o)
{
    if (o.m_title.empty() && o.m_author.empty() && o.m_subject.empty() && o.m_keywords.empty())
        return std::string();
    // The result reads "[ /Title (...) ... /DOCINFO pdfmark", with one key for each field that is
    // given.
    std::string text = "[";
    if (!o.m_title.empty())
        text += " /Title " + PostScriptString(o.m_title) + " \n";
    if (!o.m_author.empty())
        text += " /Author " + PostScriptString(o.m_author) + "\n";
    if (!o.m_subject.empty())
        text += " /Subject " + PostScriptString(o.m_subject) + "\n";
    if (!o.m_keywords.empty())
        text += " /Keywords " + PostScriptString(o.m_keywords) + "\n";
    return text + "/DOCINFO pdfmark";
}

namespace
{

std::string ImageParameters(const TPdfOptions &o)
{
    const std::string q = QualityDictionary(o.m_jpegQuality);
    // JPEG forces DCT on color and gray images with the quality dictionary. Automatic lets
    // Ghostscript choose per image and uses the ACS dictionaries. Any other value writes Flate for
    // color, gray and mono images.
    switch (o.m_imageCompression) {
    case kImagesJpeg:
        return "/AutoFilterColorImages false\n/AutoFilterGrayImages false\n/EncodeColorImages true\n"
               "/EncodeGrayImages true\n/ColorImageFilter /DCTEncode\n/GrayImageFilter /DCTEncode"
               "\n/ColorImageDict \n" + q + "\n/GrayImageDict \n" + q;
    case kImagesAutomatic:
        return "/AutoFilterColorImages true\n/AutoFilterGrayImages true\n/EncodeColorImages true\n"
               "/EncodeGrayImages true\n/ColorImageFilter /DCTEncode\n/GrayImageFilter /DCTEncode"
               "\n/ColorACSImageDict \n" + q + "\n/GrayACSImageDict \n" + q;
    default: // Flate, and with "Keep JPEG" every picture that is not a JPEG already
        return "/AutoFilterColorImages false\n/AutoFilterGrayImages false\n/EncodeColorImages true\n"
               "/EncodeGrayImages true\n/EncodeMonoImages true\n/ColorImageFilter /FlateEncode\n"
               "/GrayImageFilter /FlateEncode\n/MonoImageFilter /FlateEncode"
               "\n/ColorImageDict \n" + q + "\n/GrayImageDict \n" + q;
    }
}

} // namespace

std::string PostScriptString(const std::string &text)
{
    // A single byte above 127 switches the whole string to the hex form.
    return IsAscii(text) ? LiteralString(text) : Utf16HexString(text);
}

std::string QualityDictionary(int jpegQuality)
{
    static const char *const kFactors[] = {"1.5", "0.8", "0.55", "0.1"};
    // A quality outside the range falls back to index 0, the factor 1.5; only the maximum index
    // drops chroma subsampling to [1 1 1 1].
    const int index = jpegQuality >= kJpegMinimum && jpegQuality <= kJpegMaximum ? jpegQuality : 0;
    const std::string samples = index == kJpegMaximum ? "[1 1 1 1]" : "[2 1 1 2]";
    return std::string("<</QFactor ") + kFactors[index] + " /HSamples " + samples + " /VSamples " +
           samples + " /Blend 1 /ColorTransform 1 >>";
}

std::string ParameterFileText(const TPdfOptions &options)
{
    // The pdfmark comes before the dictionary, and an empty one still leaves the line feeds in
    // place.
    std::string text = DocumentInformation(options) + "\n\n\n\n<<\n";
    // LZW is refused before any work starts: Ghostscript writes Flate only.
    text += "/CompressPages true\n/UseFlateCompression true\n";
    return text + ImageParameters(options) + "\n>> setdistillerparams";
}
