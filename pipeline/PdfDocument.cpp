/*
 * Opens a PDF through Poppler, records whether its content may be read, and turns
 * document-information strings into single-byte text.
 */
#include "pipeline/PdfDocument.h"

#include <ErrorCodes.h>
#include <goo/GooString.h>
#include <PDFDoc.h>

#include <optional>

namespace {

std::optional<GooString> Password(const char *text)
{
    // Null or empty text gives no password, so Poppler opens the file without one.
    if (!text || !*text)
        return std::nullopt;
    return GooString(text);
}

} // namespace

CPdfDocument::CPdfDocument(const std::string &path, const char *ownerPassword, const char *userPassword)
    : m_doc(std::make_unique<PDFDoc>(std::make_unique<GooString>(path), Password(ownerPassword),
                                     Password(userPassword)))
{
    // A damaged cross-reference table or catalog still leaves the file open and unlocked;
    // only a file that cannot be opened or a refused password keep the content closed.
    int error = m_doc->isOk() ? errNone : m_doc->getErrorCode();
    m_access = error != errOpenFile && error != errEncrypted;
}

CPdfDocument::~CPdfDocument() = default;

bool CPdfDocument::IsUsable() const
{
    return m_doc->isOk();
}

int CPdfDocument::PageCount() const
{
    // A document that cannot be displayed reports no pages, so page loops over it do not run.
    return IsUsable() ? m_doc->getNumPages() : 0;
}

std::string DocInfoText(const std::string &raw)
{
    std::string text;
    if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFE &&
        static_cast<unsigned char>(raw[1]) == 0xFF) {
        // Pairs are read big-endian after the byte-order mark, and an odd last byte is dropped, so
        // FE FF 00 41 20 AC gives "A?".
        for (size_t i = 2; i + 1 < raw.size(); i += 2) {
            unsigned code = static_cast<unsigned char>(raw[i]) << 8 | static_cast<unsigned char>(raw[i + 1]);
            text += code < 0x100 ? static_cast<char>(code) : '?';
        }
    } else {
        text = raw;
    }
    for (char &c : text)
        if (c == '\n' || c == '\r' || c == '\0')
            c = ' ';
    return text;
}
