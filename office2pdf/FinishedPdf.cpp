/*
 * Opens PDFs with qpdf without repair, counts their pages, and rewrites Ghostscript's output.
 * RewritePdf opens the file, trims doubled JPEG end markers when pictures were passed through,
 * adds Unicode maps to simple fonts that lack one, then writes the target, encrypting it with AES
 * when the options ask. Each Unicode map comes from a font's /Differences glyph names:
 * UnicodeOfGlyph turns them into code points, Utf16Hex into UTF-16 hex, and UnicodeCMap into a
 * ToUnicode CMap. The two public functions catch every qpdf exception and turn it into an error
 * text.
 */
#include "office2pdf/FinishedPdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/Buffer.hh>

#include <cstdio>
#include <algorithm>
#include <exception>
#include <map>

// Poppler's table of the standard glyph names: the names a reader would take them for.
#include <NameToUnicodeTable.h>

namespace
{

void OpenStrict(QPDF &pdf, const std::string &path, const std::string &password)
{
    // Warnings are not printed but are still counted. With recovery off, a damaged file throws
    // instead of being quietly repaired, and PdfPageCount treats any counted warning as damage.
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(false);
    // An empty password is passed as no password at all.
    pdf.processFile(path.c_str(), password.empty() ? nullptr : password.c_str());
}

// Both levels get the same permissions. Copying follows m_denyCopy, assembling and other changes
// follow m_denyChange, annotating and form filling follow m_denyForms, and metadata is encrypted.
// The last true of the R4 call selects AES over RC4.
void SetAes(QPDFWriter &writer, const TPdfOptions &o)
{
    // With the user password off, the user password is empty. The PDF then opens without one, and
    // only the owner password stands behind the permissions.
    const std::string user = o.m_userPasswordEnabled ? o.m_userPassword : std::string();
    // Printing is either fully allowed or not allowed at all; no low-resolution level is used.
    const qpdf_r3_print_e print = o.m_denyPrint ? qpdf_r3p_none : qpdf_r3p_full;
    // Screen readers keep their access whatever is withheld, as the 128-bit level does.
    if (o.m_encryptionLevel == kEncryptAes256)
        writer.setR6EncryptionParameters(user.c_str(), o.m_ownerPassword.c_str(), true, !o.m_denyCopy,
                                         !o.m_denyChange, !o.m_denyForms, !o.m_denyForms, !o.m_denyChange, print,
                                         true);
    else
        writer.setR4EncryptionParametersInsecure(user.c_str(), o.m_ownerPassword.c_str(), true, !o.m_denyCopy,
                                                 !o.m_denyChange, !o.m_denyForms, !o.m_denyForms, !o.m_denyChange,
                                                 print, true, true);
}

// The Unicode of a standard glyph name, of "uniXXXX" or of "uXXXX" to "uXXXXXX"; 0 when unknown.
unsigned UnicodeOfGlyph(const std::string &name)
{
    // The table is built once, on first use, and skips entries without a name. A name listed twice
    // keeps its first value, because emplace never overwrites.
    static const std::map<std::string, unsigned> names = [] {
        std::map<std::string, unsigned> table;
        for (const NameToUnicodeTab &entry : nameToUnicodeTextTab)
            if (entry.name)
                table.emplace(entry.name, entry.u);
        return table;
    }();
    const auto found = names.find(name);
    if (found != names.end())
        return found->second;
    // Two forms are accepted: "uni" plus exactly four hex digits, or "u" plus four to six. For
    // example, "uni00E9" gives 0xE9 and "u1F600" gives 0x1F600.
    const bool uni = name.size() == 7 && name.compare(0, 3, "uni") == 0;
    const bool u = name.size() >= 5 && name.size() <= 7 && name[0] == 'u';
    if (!uni && !u)
        return 0;
    const std::string hex = name.substr(uni ? 3 : 1);
    // Only upper-case hex digits are accepted, so "uni00e9" gives 0. The check also keeps any sign
    // or space away from stoul.
    if (hex.find_first_not_of("0123456789ABCDEF") != std::string::npos)
        return 0;
    const unsigned long value = std::stoul(hex, nullptr, 16);
    // Values past 0x10FFFF, and the surrogate range D800 to DFFF, are not characters and give 0.
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF) ? static_cast<unsigned>(value) : 0;
}

std::string Utf16Hex(unsigned point)
{
    char hex[16];
    // Code points above 0xFFFF become a surrogate pair. For 0x1F600, subtracting 0x10000 gives
    // 0xF600; its top ten bits give D83D and its bottom ten give DE00, so the text is "D83DDE00".
    if (point < 0x10000)
        std::snprintf(hex, sizeof hex, "%04X", point);
    else
        std::snprintf(hex, sizeof hex, "%04X%04X", 0xD800 + ((point - 0x10000) >> 10), 0xDC00 + (point & 0x3FF));
    return hex;
}

// "<code> <unicode>" lines, from the glyph names of a simple font's encoding differences.
std::vector<std::string> UnicodeEntries(QPDFObjectHandle encoding)
{
    std::vector<std::string> entries;
    if (!encoding.isDictionary() || !encoding.getKey("/Differences").isArray())
        return entries;
    // A /Differences array like [65 /A /B 97 /a] sets the code at each integer and gives each
    // following name the next code, here 65, 66 and 97.
    int code = 0;
    for (QPDFObjectHandle item : encoding.getKey("/Differences").aitems()) {
        if (item.isInteger()) {
            code = item.getIntValueAsInt();
            continue;
        }
        // Names lose their leading slash before the lookup. An unknown name, or an item that is
        // not a name, still uses up its code.
        const unsigned point = item.isName() ? UnicodeOfGlyph(item.getName().substr(1)) : 0;
        // Codes outside one byte cannot appear in the CMap's <00> to <FF> code space, so they are
        // left out.
        if (point && code >= 0 && code < 256) {
            char text[8];
            // For code 65 and glyph A the entry is "<41> <0041>".
            std::snprintf(text, sizeof text, "<%02X> <", code);
            entries.push_back(text + Utf16Hex(point) + ">");
        }
        ++code;
    }
    return entries;
}

std::string UnicodeCMap(const std::vector<std::string> &entries)
{
    // The fixed header declares a one-byte code space, matching the two-hex-digit codes of
    // UnicodeEntries.
    std::string text = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    // At most 100 entries to a block.
    for (size_t first = 0; first < entries.size(); first += 100) {
        // For example, 250 entries give blocks of 100, 100 and 50. The count before beginbfchar
        // must match the number of lines in its block.
        const size_t count = std::min<size_t>(100, entries.size() - first);
        text += std::to_string(count) + " beginbfchar\n";
        for (size_t i = first; i < first + count; ++i)
            text += entries[i] + "\n";
        text += "endbfchar\n";
    }
    return text + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Ghostscript leaves out the Unicode map of a simple font whose glyph names are standard (the
// office's Type 1 faces); copying and searching then rest on each reader's guess. The map is
// made again from those names.
void AddMissingUnicodeMaps(QPDF &pdf)
{
    // Every object is scanned, so a font shared by several pages is mended once. Fonts that
    // already have /ToUnicode are left alone.
    for (QPDFObjectHandle font : pdf.getAllObjects()) {
        if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font") || font.hasKey("/ToUnicode"))
            continue;
        QPDFObjectHandle subtype = font.getKey("/Subtype");
        // Only simple fonts are handled; Type3 and composite fonts are skipped.
        if (!subtype.isNameAndEquals("/Type1") && !subtype.isNameAndEquals("/MMType1") &&
            !subtype.isNameAndEquals("/TrueType"))
            continue;
        const std::vector<std::string> entries = UnicodeEntries(font.getKey("/Encoding"));
        // A font whose encoding is a name, or has no usable glyph names, gets no map rather than
        // an empty one.
        if (!entries.empty())
            font.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, UnicodeCMap(entries)));
    }
}

// One end-of-image marker more than the JPEG had, from Ghostscript's pass-through.
void TrimDoubledJpegEnds(QPDF &pdf)
{
    // The check looks at the last four bytes, FF D9 FF D9.
    static const std::string kDoubledEnd("\xFF\xD9\xFF\xD9", 4);
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isStream())
            continue;
        QPDFObjectHandle dict = object.getDict();
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image") || !dict.getKey("/Filter").isNameAndEquals("/DCTDecode"))
            continue;
        // The raw, still DCT-encoded bytes are read, so the JPEG is never decoded.
        const std::shared_ptr<Buffer> raw = object.getRawStreamData();
        std::string data(reinterpret_cast<const char *>(raw->getBuffer()), raw->getSize());
        if (data.size() < kDoubledEnd.size() || data.compare(data.size() - 4, 4, kDoubledEnd) != 0)
            continue;
        // Dropping two bytes leaves a single end marker. The filter and decode parameters are
        // passed back unchanged, so the stream stays the same kind of JPEG.
        data.resize(data.size() - 2);
        object.replaceStreamData(data, dict.getKey("/Filter"), dict.getKey("/DecodeParms"));
    }
}

} // namespace

int PdfPageCount(const std::string &pdf, const std::string &password, std::string &error)
{
    try {
        QPDF document;
        OpenStrict(document, pdf, password);
        // Counting the pages walks the page tree, so warnings raised by that walk are seen by the
        // check below.
        const int pages = static_cast<int>(QPDFPageDocumentHelper(document).getAllPages().size());
        if (document.anyWarnings()) {
            error = "the PDF is damaged";
            return -1;
        }
        // A readable PDF with no pages returns 0, not -1.
        return pages;
    } catch (const std::exception &failure) {
        error = failure.what();
        return -1;
    }
}

bool RewritePdf(const std::string &pdf, const std::string &target, const TPdfOptions &options, std::string &error)
{
    try {
        QPDF document;
        OpenStrict(document, pdf, std::string());
        // Trimming applies only with Keep JPEG, since only then did Ghostscript pass JPEG bytes
        // through.
        if (options.m_imageCompression == kImagesKeep)
            TrimDoubledJpegEnds(document);
        AddMissingUnicodeMaps(document);
        // Both changes are made on the loaded document before the writer exists, so write() saves
        // them.
        QPDFWriter writer(document, target.c_str());
        // Encryption parameters must be set before write() runs.
        if (AesWritten(options))
            SetAes(writer, options);
        writer.write();
        return true;
    } catch (const std::exception &failure) {
        error = std::string("cannot finish the PDF: ") + failure.what();
        return false;
    }
}
