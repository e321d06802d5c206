/*
 * Checks TPdfOptions and turns them into Ghostscript arguments. The options hold indexes into the
 * fixed item lists returned here, and ChoicesInLists bounds them; CheckPdfOptions then refuses LZW
 * and passwords that do not fit together. EncryptionWritten is true only when security and the
 * owner password are both enabled. It gates OpeningPassword, CompatibilityLevel's raise and
 * SecurityArguments, which emits the RC4 settings and returns nothing for the AES levels.
 */
#include "office2pdf/PdfOptions.h"

namespace
{

// Points at the option's deny flag and gives the bits to clear at the 40-bit level and at the
// other levels.
struct TPermissionAmount
{
    bool TPdfOptions::*m_box;
    int m_low;
    int m_high;
};

// The permission bits each withheld action clears. The 128-bit level (revision 3) splits
// printing, changing and form filling into two bits each: print (4) and high-quality print
// (2048), modify (8) and assemble (1024), annotate (32) and fill forms (256). Clearing bits
// rather than subtracting amounts keeps two withheld actions from borrowing into the others.
const TPermissionAmount kPermissionAmounts[] = {
    {&TPdfOptions::m_denyCopy, 16, 16},
    {&TPdfOptions::m_denyForms, 32, 32 | 256},
    {&TPdfOptions::m_denyChange, 8, 8 | 1024},
    {&TPdfOptions::m_denyPrint, 4, 4 | 2048},
};

bool IsAscii(const std::string &text)
{
    for (unsigned char c : text)
        if (c > 127)
            return false;
    return true;
}

bool InList(int index, const std::vector<std::string> &items)
{
    return index >= 0 && index < static_cast<int>(items.size());
}

bool ChoicesInLists(const TPdfOptions &o)
{
    // Each index must lie within its list, and the encryption level must lie between kEncryptLow40
    // and kEncryptAes256.
    return InList(o.m_imageCompression, ImageCompressionItems()) && InList(o.m_jpegQuality, JpegQualityItems()) &&
           InList(o.m_pdfVersion, PdfVersionItems()) && InList(o.m_compression, CompressionItems()) &&
           o.m_encryptionLevel >= kEncryptLow40 && o.m_encryptionLevel <= kEncryptAes256;
}

bool CheckPasswords(const TPdfOptions &o, std::string &error)
{
    const bool withUser = o.m_userPasswordEnabled && !o.m_userPassword.empty();
    // The first check holds even without encryption: a user password with security on but no owner
    // password is refused. The later checks apply only when encryption is written. A non-ASCII
    // password passes only at AES-256, and the user password counts only when it is both enabled
    // and given.
    if (o.m_securityEnabled && !o.m_ownerPasswordEnabled && withUser)
        error = "a user password needs an owner password, or the PDF is not encrypted at all";
    else if (!EncryptionWritten(o))
        return true;
    else if (o.m_ownerPassword.empty())
        error = "the owner password is empty, so the PDF could not be encrypted; give an owner password";
    else if (withUser && o.m_userPassword == o.m_ownerPassword)
        error = "the user password equals the owner password, so every reader would have full rights; "
                "give two different passwords";
    else if (o.m_encryptionLevel != kEncryptAes256 &&
             !IsAscii(o.m_ownerPassword + (withUser ? o.m_userPassword : std::string())))
        error = "passwords with characters beyond ASCII need AES-256 encryption";
    return error.empty();
}

const std::string &ItemOrFirst(const std::vector<std::string> &items, int index)
{
    // An index outside the list gives the first item.
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : items.front();
}

} // namespace

const std::vector<std::string> &CompressionItems()
{
    static const std::vector<std::string> items = {"Flate", "LZW"};
    return items;
}

const std::vector<std::string> &ImageCompressionItems()
{
    static const std::vector<std::string> items = {"Flate", "JPEG", "Automatic", "Keep JPEG"};
    return items;
}

const std::vector<std::string> &JpegQualityItems()
{
    static const std::vector<std::string> items = {"Minimum", "Low", "Medium", "Maximum"};
    return items;
}

const std::vector<std::string> &PdfVersionItems()
{
    static const std::vector<std::string> items = {"V1.3 (Acrobat 4.x)", "V1.4", "V1.5"};
    return items;
}

std::string CompatibilityLevel(const TPdfOptions &options)
{
    const std::string &text = ItemOrFirst(PdfVersionItems(), options.m_pdfVersion);
    std::string level = "1.3";
    // The fourth character of the item names the minor version: "V1.4" gives "1.4", and "V1.3
    // (Acrobat 4.x)" gives "1.3".
    for (char digit : {'3', '4', '5'})
        if (text.size() > 3 && text[3] == digit)
            level = std::string("1.") + digit;
    // PDF 1.3 knows only 40-bit keys; Ghostscript refuses to start with 128 bits there.
    // The AES levels raise the version themselves when libqpdf writes them.
    const bool highKey = EncryptionWritten(options) && options.m_encryptionLevel == kEncryptHigh128;
    return highKey && level == "1.3" ? "1.4" : level;
}

bool EncryptionWritten(const TPdfOptions &options)
{
    return options.m_securityEnabled && options.m_ownerPasswordEnabled;
}

bool AesWritten(const TPdfOptions &options)
{
    return EncryptionWritten(options) &&
           (options.m_encryptionLevel == kEncryptAes128 || options.m_encryptionLevel == kEncryptAes256);
}

std::string OpeningPassword(const TPdfOptions &options)
{
    return EncryptionWritten(options) ? options.m_ownerPassword : std::string();
}

bool CheckPdfOptions(const TPdfOptions &options, std::string &error)
{
    if (!ChoicesInLists(options)) {
        error = "an option holds a value outside its list";
        return false;
    }
    if (options.m_compression == kCompressLzw) {
        error = "LZW document compression is not available (Ghostscript writes Flate only); choose Flate";
        return false;
    }
    return CheckPasswords(options, error);
}

int PermissionValue(const TPdfOptions &options)
{
    // -4 has every bit set but the lowest two, and each denied action clears its bits. Denying
    // copy and print at 128 bits clears 16, 4 and 2048 for -2072; at 40 bits it clears 16 and 4
    // for -24.
    int value = -4;
    for (const TPermissionAmount &amount : kPermissionAmounts)
        if (options.*amount.m_box)
            value &= ~(options.m_encryptionLevel == kEncryptLow40 ? amount.m_low : amount.m_high);
    return value;
}

std::vector<std::string> SecurityArguments(const TPdfOptions &options)
{
    std::vector<std::string> arguments;
    if (!EncryptionWritten(options) || AesWritten(options))
        return arguments;
    if (!options.m_ownerPassword.empty())
        arguments.push_back("-sOwnerPassword=" + options.m_ownerPassword);
    // An enabled user password is passed even when it is empty.
    if (options.m_userPasswordEnabled)
        arguments.push_back("-sUserPassword=" + options.m_userPassword);
    const bool high = options.m_encryptionLevel == kEncryptHigh128;
    // 128-bit keys use revision 3; any other level here uses revision 2 with 40 bits.
    arguments.push_back(high ? "-dEncryptionR=3" : "-dEncryptionR=2");
    arguments.push_back(high ? "-dKeyLength=128" : "-dKeyLength=40");
    arguments.push_back("-dPermissions=" + std::to_string(PermissionValue(options)));
    return arguments;
}

std::string OutputPathFor(const std::string &document, const std::string &outDir)
{
    // Only the last extension of the file name is dropped: "/x/report.v2.docx" into "/out" gives
    // "/out/report.v2.pdf". A trailing slash on the folder is not doubled.
    const size_t slash = document.rfind('/');
    std::string name = slash == std::string::npos ? document : document.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    const bool endsWithSlash = !outDir.empty() && outDir.back() == '/';
    return outDir + (endsWithSlash ? "" : "/") + name + ".pdf";
}
