/*
 * Parses the orvane-office2pdf command line through one static option table, whose setters mostly
 * write into the TPdfOptions member; the help text and manual page are derived from the same
 * table. Setters run in argument order, and Apply notes whether any option needing an owner
 * password appeared. The cross-checks run only after the whole walk, so "--deny copy
 * --owner-password x" is accepted. Shared sentences, such as the exit status, appear in both the
 * help and the manual.
 */
#include "app/Office2PdfOptions.h"

#include "app/OptionTable.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

using TOption = TCliOption<TOffice2PdfOptions>;
using TSetter = decltype(TOption::m_set);

bool Choose(const std::vector<std::string> &names, const std::string &value, int &choice, std::string &error)
{
    // An exact, case-sensitive match, and the position becomes the stored value: "lzw" in
    // {"flate", "lzw"} stores 1.
    for (size_t i = 0; i < names.size(); ++i)
        if (value == names[i]) {
            choice = static_cast<int>(i);
            return true;
        }
    error = "unknown value '" + value + "'";
    return false;
}

TSetter ChoiceSetter(std::vector<std::string> names, int TPdfOptions::*field)
{
    // The names are captured by copy and the field is a member pointer into m_pdf, so one helper
    // serves every choice option.
    return [names, field](TOffice2PdfOptions &o, const std::string &v, std::string &e) {
        return Choose(names, v, o.m_pdf.*field, e);
    };
}

TSetter TextSetter(std::string TPdfOptions::*field)
{
    return [field](TOffice2PdfOptions &o, const std::string &v, std::string &) {
        o.m_pdf.*field = v;
        return true;
    };
}

void SetOwnerPassword(TOffice2PdfOptions &o, const std::string &password)
{
    o.m_pdf.m_ownerPassword = password;
    // Only the owner password turns security on, and CheckSecurity relies on that flag.
    o.m_pdf.m_ownerPasswordEnabled = true;
    o.m_pdf.m_securityEnabled = true;
}

void SetUserPassword(TOffice2PdfOptions &o, const std::string &password)
{
    o.m_pdf.m_userPassword = password;
    // Does not enable security by itself, so --user-password without an owner password is refused
    // later by CheckSecurity.
    o.m_pdf.m_userPasswordEnabled = true;
}

std::string WithoutCarriageReturn(std::string line)
{
    // The password file is read in binary mode, so a CRLF line would otherwise keep its carriage
    // return inside the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// First line the owner password, second line (when present) the user password.
bool ReadPasswordFile(TOffice2PdfOptions &o, const std::string &path, std::string &error)
{
    std::ifstream in(path, std::ios::binary);
    std::string owner, user;
    // An empty or unreadable file fails. An empty first line still sets an empty owner password
    // and turns security on.
    if (!in || !std::getline(in, owner)) {
        error = "cannot read the password file '" + path + "'";
        return false;
    }
    SetOwnerPassword(o, WithoutCarriageReturn(owner));
    // Without a second line, the user password stays as it was.
    if (std::getline(in, user))
        SetUserPassword(o, WithoutCarriageReturn(user));
    return true;
}

bool SetDenied(TOffice2PdfOptions &o, const std::string &list, std::string &error)
{
    static const std::vector<std::pair<std::string, bool TPdfOptions::*>> kActions = {
        {"copy", &TPdfOptions::m_denyCopy},
        {"forms", &TPdfOptions::m_denyForms},
        {"change", &TPdfOptions::m_denyChange},
        {"print", &TPdfOptions::m_denyPrint}};
    // Each comma-separated name sets its flag. The loop runs while start <= size, so "copy,print"
    // reads "copy" (comma at 4) and then "print" up to the end. An empty list or a trailing comma
    // yields an empty action and the error.
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string action = list.substr(start, comma - start);
        auto found = std::find_if(kActions.begin(), kActions.end(), [&](const auto &a) { return a.first == action; });
        if (found == kActions.end()) {
            error = "unknown action '" + action + "' (use copy, forms, change, print)";
            return false;
        }
        // Flags set before an unknown name stay set, but the parse then fails anyway.
        o.m_pdf.*found->second = true;
        start = comma + 1;
    }
    return true;
}

const std::vector<TOption> &Options()
{
    // Built once on first use. The order here is the order of the help lines, and the parser takes
    // the first entry whose short or long name matches.
    static const std::vector<TOption> options = {
        {"-o", "--output", "DIR", "write the PDFs into DIR (default: beside each document)",
         [](TOffice2PdfOptions &o, const std::string &v, std::string &) { o.m_outDir = v; return true; }},
        {nullptr, "--title", "TEXT", "document title", TextSetter(&TPdfOptions::m_title)},
        {nullptr, "--author", "TEXT", "author", TextSetter(&TPdfOptions::m_author)},
        {nullptr, "--subject", "TEXT", "subject", TextSetter(&TPdfOptions::m_subject)},
        {nullptr, "--keywords", "TEXT", "keywords", TextSetter(&TPdfOptions::m_keywords)},
        {nullptr, "--owner-password", "PW", "encrypt the PDF with this owner password (shows in 'ps' while the program starts: --password-file is safer)",
         [](TOffice2PdfOptions &o, const std::string &v, std::string &) { SetOwnerPassword(o, v); return true; }},
        {nullptr, "--user-password", "PW", "password to open the PDF (needs an owner password; shows in 'ps' while the program starts: --password-file is safer)",
         [](TOffice2PdfOptions &o, const std::string &v, std::string &) { SetUserPassword(o, v); return true; }},
        {nullptr, "--password-file", "F", "owner password on the first line of F, user password on the second",
         ReadPasswordFile},
        {nullptr, "--encryption", "LEVEL", "aes256 (preferred), aes128, or the broken RC4 levels 40 (default) and 128",
         [](TOffice2PdfOptions &o, const std::string &v, std::string &e) {
             // The index is the level: 0 for "40", 1 for "128", 2 for "aes128" and 3 for "aes256".
             return Choose({"40", "128", "aes128", "aes256"}, v, o.m_pdf.m_encryptionLevel, e);
         }},
        {nullptr, "--deny", "LIST", "withhold actions: copy,forms,change,print", SetDenied},
        {nullptr, "--compression", "KIND", "document compression: flate (lzw is refused: not available)",
         ChoiceSetter({"flate", "lzw"}, &TPdfOptions::m_compression)},
        {nullptr, "--images", "KIND",
         "image compression: keep (default: a JPEG photo stays as it is, other pictures flate), flate, jpeg or auto",
         ChoiceSetter({"flate", "jpeg", "auto", "keep"}, &TPdfOptions::m_imageCompression)},
        {nullptr, "--jpeg-quality", "Q", "minimum (default), low, medium or maximum",
         ChoiceSetter({"minimum", "low", "medium", "maximum"}, &TPdfOptions::m_jpegQuality)},
        {nullptr, "--pdf-version", "V", "1.3 (default), 1.4 or 1.5",
         ChoiceSetter({"1.3", "1.4", "1.5"}, &TPdfOptions::m_pdfVersion)},
        {nullptr, "--timeout", "SECONDS",
         "end the office when one document takes longer than this (it fails, the office starts again "
         "for the next); 0: no limit (default 1200)",
         [](TOffice2PdfOptions &o, const std::string &v, std::string &e) {
             // LimitOf gives 90 for "90" and 0 for "0" (no limit). It gives -1 for "-5", "1.5" or
             // anything above 31536000, which leads to the error.
             o.m_timeoutSeconds = LimitOf(v, 31536000);
             if (o.m_timeoutSeconds >= 0)
                 return true;
             e = "timeout '" + v + "': give whole seconds, 0 for no limit";
             return false;
         }},
        {"-q", "--quiet", nullptr, "print errors only",
         [](TOffice2PdfOptions &o, const std::string &, std::string &) { o.m_quiet = true; return true; }},
        {"-v", "--verbose", nullptr, "also print the progress of each document",
         [](TOffice2PdfOptions &o, const std::string &, std::string &) { o.m_verbose = true; return true; }},
        {"-y", "--overwrite", nullptr, "replace existing PDFs",
         [](TOffice2PdfOptions &o, const std::string &, std::string &) { o.m_overwrite = true; return true; }},
        {"-h", "--help", nullptr, "show this help",
         [](TOffice2PdfOptions &o, const std::string &, std::string &) { o.m_help = true; return true; }},
        {nullptr, "--version", nullptr, "show the version",
         [](TOffice2PdfOptions &o, const std::string &, std::string &) { o.m_version = true; return true; }},
    };
    return options;
}


// Without an owner password no encryption is written, so the other security options would
// be silently lost: refuse them instead.
bool CheckSecurity(const TOffice2PdfOptions &o, bool securityAsked, std::string &error)
{
    // securityAsked only says that one of the three options appeared. m_securityEnabled is set by
    // an owner password from either source.
    if (securityAsked && !o.m_pdf.m_securityEnabled) {
        error = "--user-password, --encryption and --deny need an owner password "
                "(--owner-password or --password-file)";
        return false;
    }
    return true;
}

bool Apply(const TOption &option, TOffice2PdfOptions &options, const std::string &value, bool &securityAsked,
           std::string &error)
{
    // Always the long name, whichever form was typed, so short and long spellings are treated
    // alike here.
    const std::string name = option.m_long;
    // Marked before the setter runs; a failing setter ends the parse anyway.
    securityAsked = securityAsked || name == "--user-password" || name == "--encryption" || name == "--deny";
    return option.m_set(options, value, error);
}

} // namespace

bool ParseOffice2PdfOptions(const std::vector<std::string> &args, TOffice2PdfOptions &options, std::string &error)
{
    // The Security page starts with its password boxes ticked; here a password ticks its box.
    options.m_pdf.m_userPasswordEnabled = false;
    bool securityAsked = false;
    const TApplyOption<TOffice2PdfOptions> apply = [&](const TOption &option, const std::string &name,
                                                       const std::string &value, std::string &reason) {
        if (Apply(option, options, value, securityAsked, reason))
            return true;
        // Prefixes the name as the user typed it, giving for example "--deny: unknown action 'x'
        // ...".
        reason = name + ": " + reason;
        return false;
    };
    if (!ParseCommandLine(args, Options(), options.m_files, apply, error))
        return false;
    // --help and --version are valid with no document.
    if (options.m_files.empty() && !options.m_help && !options.m_version) {
        error = "no document given";
        return false;
    }
    if (options.m_quiet && options.m_verbose) {
        error = "--quiet and --verbose cannot go together";
        return false;
    }
    // Security is checked before CheckPdfOptions, so its message wins when both would fail.
    return CheckSecurity(options, securityAsked, error) && CheckPdfOptions(options.m_pdf, error);
}

namespace {

const char *const kPasswordPrompt = "A document that needs a password to open asks for it on the terminal.";
const char *const kExitStatus = "0 when every document converted, 1 when any failed, 2 for a usage error.";
const char *const kEncryptionAdvice =
    "Encryption: prefer aes256 (AES-256, for readers of PDF 2.0 or 1.7 extension level 3);\n"
    "aes128 needs PDF 1.6 readers; 40 and 128 are RC4, which is broken: only for old readers.\n"
    "Passwords given as options can be seen by other users (ps); --password-file cannot.";

} // namespace

std::string Office2PdfHelp()
{
    std::string text = "Usage: orvane-office2pdf [options] FILE...\n"
                       "Converts Word and Excel documents (.doc, .docx, .xls, .xlsx) into PDF.\n\nOptions:\n";
    // Descriptions start at column 30. The "--" line is added by hand because it is no table
    // entry.
    text += OptionHelpLines(Options(), 30);
    text += "  --                          end of options; every later argument is a file\n\n";
    text += std::string(kPasswordPrompt) + "\n" + kEncryptionAdvice + "\nExit status: " + kExitStatus + "\n";
    return text;
}

TToolManual Office2PdfManual()
{
    TToolManual tool;
    tool.m_name = "orvane-office2pdf";
    tool.m_summary = "convert Word and Excel documents into PDF";
    tool.m_synopsis = "[options] FILE...";
    tool.m_description = std::string("Converts .doc, .docx, .xls and .xlsx files into PDF with the chosen document "
                                     "information, passwords, permissions and compression. Each PDF appears under "
                                     "its final name only when complete. ") + kPasswordPrompt;
    tool.m_options = OptionDocs(Options());
    // An extended glob matching the four extensions in any letter case, for example "report.DocX".
    tool.m_fileGlob = "*.@([dD][oO][cC]|[dD][oO][cC][xX]|[xX][lL][sS]|[xX][lL][sS][xX])";
    // Uses the same constants as the help text, so both say the same about encryption and exit
    // status.
    tool.m_sections = {
        {"Encryption", kEncryptionAdvice},
        {"Exit status", kExitStatus},
        {"Environment", "ORVANE_SOFFICE, ORVANE_GS and ORVANE_PYTHON name other office, Ghostscript and "
                        "Python programs."},
        {"See also", "orvane-pdf2word(1)"},
    };
    return tool;
}
