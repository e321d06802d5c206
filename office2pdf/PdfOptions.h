#pragma once
// The PDF options of the office job: the values of the Description, Security and Advanced
// pages, with their initial values. The desktop options window and orvane-office2pdf both fill
// this one structure; every Ghostscript option and parameter is derived from it alone.

#include <string>
#include <vector>

enum EDocumentCompression { kCompressFlate, kCompressLzw };
// kImagesKeep: a JPEG photo stays the JPEG it is, byte for byte; other pictures are Flate.
enum EImageCompression { kImagesFlate, kImagesJpeg, kImagesAutomatic, kImagesKeep };
enum EJpegQuality { kJpegMinimum, kJpegLow, kJpegMedium, kJpegMaximum };
enum EPdfVersion { kPdf13, kPdf14, kPdf15 };
// RC4 (40 and 128 bit) stays for readers that know nothing newer; RC4 is broken, so AES-256
// is the level to prefer. Ghostscript writes the RC4 levels, libqpdf the AES ones.
enum EEncryptionLevel { kEncryptLow40, kEncryptHigh128, kEncryptAes128, kEncryptAes256 };

struct TPdfOptions
{
    // Description page.
    std::string m_title;
    std::string m_author;
    std::string m_subject;
    std::string m_keywords;
    // Security page.
    bool m_securityEnabled = false;
    bool m_ownerPasswordEnabled = true;
    bool m_userPasswordEnabled = true;
    bool m_denyCopy = false;
    bool m_denyForms = false;
    bool m_denyChange = false;
    bool m_denyPrint = false;
    std::string m_ownerPassword;
    int m_encryptionLevel = kEncryptLow40;
    std::string m_userPassword;
    // Advanced page: the selected item of each list. Page layout and page mode have one
    // item each and do not reach the PDF.
    int m_pageLayout = 0;
    int m_pageMode = 0;
    int m_compression = kCompressFlate;
    int m_imageCompression = kImagesKeep;
    int m_jpegQuality = kJpegMinimum;
    int m_pdfVersion = kPdf13;
};

// The item texts of the Advanced lists, in list order.
const std::vector<std::string> &CompressionItems();
const std::vector<std::string> &ImageCompressionItems();
const std::vector<std::string> &JpegQualityItems();
const std::vector<std::string> &PdfVersionItems();

// "1.3", "1.4" or "1.5": the digit at index 3 of the selected "PDF Version" item, raised to
// "1.4" when a 128-bit key is written.
std::string CompatibilityLevel(const TPdfOptions &options);
// True when the PDF is encrypted: security and the owner password are both enabled.
bool EncryptionWritten(const TPdfOptions &options);
// True when the PDF is encrypted with AES (128 or 256 bit).
bool AesWritten(const TPdfOptions &options);
// The password to open the PDF with full rights: the owner password when encrypted, else empty.
std::string OpeningPassword(const TPdfOptions &options);
// False (with the reason) for choices no PDF can honour, checked before any work starts: an
// unknown list item, LZW compression (Ghostscript writes only Flate), encryption without an
// owner password (it would not be written) or with the user password as the owner password
// (the permissions would bind nobody), and characters beyond ASCII in a password for any
// level but AES-256 (the older levels leave their encoding to each reader).
bool CheckPdfOptions(const TPdfOptions &options, std::string &error);
// -4 with the permission bits of each withheld action cleared, at the chosen level.
int PermissionValue(const TPdfOptions &options);
// The Ghostscript security options, one argument each, empty without RC4 encryption:
// "-sOwnerPassword=..." (when not empty), "-sUserPassword=..." (when enabled, even empty),
// "-dEncryptionR=2|3", "-dKeyLength=40|128", "-dPermissions=P".
std::vector<std::string> SecurityArguments(const TPdfOptions &options);
// The PDF made from `document` in `outDir`: the name between the last '/' and the last '.',
// with ".pdf", and exactly one '/' after the folder.
std::string OutputPathFor(const std::string &document, const std::string &outDir);
