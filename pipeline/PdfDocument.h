#pragma once
// Opening a PDF the way the driver needs it: tolerant of a refused password or a damaged
// file, with an access flag telling whether the content may be read at all.

#include <memory>
#include <string>

class PDFDoc;

class CPdfDocument
{
public:
    // Empty passwords count as absent. The owner password is tried before the user password.
    CPdfDocument(const std::string &path, const char *ownerPassword, const char *userPassword);
    ~CPdfDocument();

    // Set when the file opened and is either not encrypted or one of the passwords was accepted.
    bool HasAccess() const { return m_access; }
    // The cross-reference table and the catalog were read: pages can be displayed.
    bool IsUsable() const;
    int PageCount() const;
    PDFDoc *Doc() const { return m_doc.get(); }

private:
    std::unique_ptr<PDFDoc> m_doc;
    bool m_access = false;
};

// A text string of the document information as single bytes: UTF-16 strings (with their
// byte-order mark) become Latin-1, characters outside it '?'; line breaks become blanks so
// the value stays on its line of the intermediate XML.
std::string DocInfoText(const std::string &raw);
