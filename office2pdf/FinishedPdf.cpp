#include "office2pdf/FinishedPdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace
{

void OpenStrict(QPDF &pdf, const std::string &path, const std::string &password)
{
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(false);
    pdf.processFile(path.c_str(), password.empty() ? nullptr : password.c_str());
}

void SetAes(QPDFWriter &writer, const TPdfOptions &o)
{
    const std::string user = o.m_userPasswordEnabled ? o.m_userPassword : std::string();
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

} // namespace

int PdfPageCount(const std::string &pdf, const std::string &password, std::string &error)
{
    try {
        QPDF document;
        OpenStrict(document, pdf, password);
        const int pages = static_cast<int>(QPDFPageDocumentHelper(document).getAllPages().size());
        if (document.anyWarnings()) {
            error = "the PDF is damaged";
            return -1;
        }
        return pages;
    } catch (const std::exception &failure) {
        error = failure.what();
        return -1;
    }
}

bool WriteAesEncrypted(const std::string &pdf, const std::string &target, const TPdfOptions &options,
                       std::string &error)
{
    try {
        QPDF document;
        OpenStrict(document, pdf, std::string());
        QPDFWriter writer(document, target.c_str());
        SetAes(writer, options);
        writer.write();
        return true;
    } catch (const std::exception &failure) {
        error = std::string("cannot encrypt the PDF: ") + failure.what();
        return false;
    }
}
