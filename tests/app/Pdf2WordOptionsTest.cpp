/*
 * Tests for the pdf2word command-line parser, its help text, and the functions that map layout and
 * recognition choices to engine modes. Each case builds a fresh TPdf2WordOptions and error string
 * and calls ParsePdf2WordOptions. It then checks the boolean result, the exact error text, and the
 * fields that were filled in. The desktop-label mappings are checked against the same modes the
 * command-line names give, so both front ends agree.
 */
#include "app/ConvertSettings.h"
#include "app/Pdf2WordOptions.h"
#include "capture/OcrLanguages.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct TUsageCase
{
    // Arguments start with the first option, not the program name: a lone "-o" is read as an
    // option that lacks its DIR.
    std::vector<std::string> m_args;
    const char *m_error; // empty when the line is valid
};

TEST(AppPdf2WordOptions, RejectsBadLinesWithAReason)
{
    // Valid lines are mixed in on purpose. A bare "-h" passes with no PDF, and open ranges like
    // "5-" or spaced lists like "1, 3-4,9-" pass. An uninstalled language passes under "--ocr
    // never", so the language check depends on the OCR mode. Page numbers run from 1 to 10000000,
    // and an empty item between commas is reported as ''.
    const TUsageCase cases[] = {
        {{}, "no PDF file given"},
        {{"-o"}, "option '-o' needs DIR"},
        {{"--frobnicate", "a.pdf"}, "unknown option '--frobnicate'"},
        {{"-p", "5-3", "a.pdf"}, "page list '5-3': a range runs backwards"},
        {{"-p", "abc", "a.pdf"}, "page list 'abc': 'abc' is not a page number from 1 to 10000000 or a range of them"},
        {{"-p", "0", "a.pdf"}, "page list '0': '0' is not a page number from 1 to 10000000 or a range of them"},
        {{"-p", "99999999999", "a.pdf"},
         "page list '99999999999': '99999999999' is not a page number from 1 to 10000000 or a range of them"},
        {{"-p", "1,,2", "a.pdf"}, "page list '1,,2': '' is not a page number from 1 to 10000000 or a range of them"},
        {{"-p", "-3", "a.pdf"}, "page list '-3': '-3' is not a page number from 1 to 10000000 or a range of them"},
        {{"-p", "", "a.pdf"}, "page list '': no page given"},
        {{"-p", "5-", "a.pdf"}, ""},
        {{"-p", "1, 3-4,9-", "a.pdf"}, ""},
        {{"-f", "pdf", "a.pdf"}, "unknown format 'pdf' (use rtf, doc, docx or odt)"},
        {{"-f", "doc", "a.pdf"}, ""},
        {{"--format=odt", "-f", "docx", "a.pdf"}, ""},
        {{"-j", "0", "a.pdf"}, ""},
        {{"-j", "-1", "a.pdf"}, "jobs '-1': give a number from 1 to 64, or 0 for one per core"},
        {{"--jobs=4x", "a.pdf"}, "jobs '4x': give a number from 1 to 64, or 0 for one per core"},
        {{"-j", "64", "a.pdf"}, ""},
        {{"--layout", "wavy", "a.pdf"}, "unknown layout 'wavy' (use flowing, frames, styles, plain or lines)"},
        {{"--ocr", "sometimes", "a.pdf"}, "unknown OCR mode 'sometimes' (use auto, always or never)"},
        {{"--ocr-lang", "xyz", "a.pdf"}, "the recognition language 'xyz' is not installed (install the package tesseract-ocr-xyz)"},
        {{"--ocr-lang", "deu+chi_sim", "a.pdf"},
         "the recognition language 'chi_sim' is not installed (install the package tesseract-ocr-chi-sim)"},
        {{"--ocr-lang", "../eng", "a.pdf"}, "'../eng' is not a list of recognition languages (names joined by '+', like deu+eng)"},
        {{"--ocr-lang", "eng+", "a.pdf"}, "'eng+' is not a list of recognition languages (names joined by '+', like deu+eng)"},
        {{"--ocr", "always", "--ocr-lang=deu+eng", "--ocr-keep-image", "a.pdf"}, ""},
        {{"--ocr", "never", "--ocr-lang", "xyz", "a.pdf"}, ""},
        {{"--overwrite=yes", "a.pdf"}, "option '--overwrite' takes no value"},
        {{"-y", "--skip-existing", "a.pdf"}, "--overwrite and --skip-existing cannot go together"},
        {{"--skip-existing", "a.pdf"}, ""},
        {{"--password-file", "/nonexistent/pw", "a.pdf"}, "cannot read the password file '/nonexistent/pw'"},
        {{"-h"}, ""},
    };
    // A fresh options object and error per case keep one case's fields from leaking into the next.
    for (const TUsageCase &c : cases) {
        TPdf2WordOptions options;
        std::string error;
        // The parser must return true exactly when the expected error is empty; streaming m_error
        // names the failing case in the output.
        EXPECT_EQ(ParsePdf2WordOptions(c.m_args, options, error), *c.m_error == '\0') << c.m_error;
        // Success must also leave the error string empty, not just return true.
        EXPECT_EQ(error, c.m_error);
    }
}

TEST(AppPdf2WordOptions, ReadsEveryOptionAndKeepsDashFilesAfterTheSeparator)
{
    // The file ends its first line with CRLF and has a second line. The password read back must be
    // only the first line, without the carriage return.
    const std::string pwFile = testing::TempDir() + "/pw.txt";
    std::FILE *f = std::fopen(pwFile.c_str(), "w");
    std::fputs("s3cret word\r\nsecond line\n", f);
    std::fclose(f);

    TPdf2WordOptions options;
    std::string error;
    // Everything after "--" is a file, even "-b.pdf" and "--help". A lone "-" before it is also a
    // file, which the help calls standard input.
    ASSERT_TRUE(ParsePdf2WordOptions({"-o", "out dir", "--pages=1,3-4", "-f", "rtf", "--password-file", pwFile,
                                      "--keep-xml", "x", "--layout", "frames", "-y", "--via-office", "a.pdf", "-", "--", "-b.pdf", "--help"},
                                     options, error))
        << error;
    EXPECT_EQ(options.m_outDir, "out dir");
    EXPECT_EQ(options.m_pages, "1,3-4");
    EXPECT_EQ(options.m_format, "rtf");
    EXPECT_TRUE(options.m_hasPassword);
    EXPECT_EQ(options.m_password, "s3cret word");
    EXPECT_EQ(options.m_keepXmlDir, "x");
    EXPECT_TRUE(options.m_overwrite);
    EXPECT_TRUE(options.m_viaOffice);
    // "frames" is layout mode 1, matching the table in LayoutsGiveTheEngineModes.
    EXPECT_EQ(options.m_layout, 1);
    // False because "--help" came after the separator and was taken as a file name.
    EXPECT_FALSE(options.m_help);
    EXPECT_EQ(options.m_files, (std::vector<std::string>{"a.pdf", "-", "-b.pdf", "--help"}));
}

TEST(AppPdf2WordOptions, HelpListsEveryOption)
{
    const std::string help = Pdf2WordHelp();
    // Only presence is checked, so the help may add options freely but must keep these names.
    for (const char *name : {"--output", "--pages", "--format", "--password", "--password-file", "--keep-xml",
                             "--overwrite", "--layout", "--jobs", "--via-office", "--help"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

} // namespace

// The help says which option shows the password to other users, and the limits' defaults.
TEST(AppPdf2WordOptions, HelpWarnsAboutPasswordsOnTheCommandLine)
{
    const std::string help = Pdf2WordHelp();
    EXPECT_NE(help.find("--password PW"), std::string::npos);
    EXPECT_NE(help.find("other users can read it in 'ps' while the program starts: --password-file is safer"), std::string::npos) << help;
    EXPECT_NE(help.find("('-': standard input)"), std::string::npos) << help;
    EXPECT_NE(help.find("--timeout SECONDS"), std::string::npos) << help;
    EXPECT_NE(help.find("--max-memory MB"), std::string::npos) << help;
    TPdf2WordOptions options;
    std::string error;
    // A timeout of 0 means no limit and is accepted. 512 MB is accepted because it is at least
    // 256.
    ASSERT_TRUE(ParsePdf2WordOptions({"--timeout", "0", "--max-memory=512", "a.pdf"}, options, error)) << error;
    EXPECT_EQ(options.m_timeoutSeconds, 0);
    EXPECT_EQ(options.m_maxMemoryMb, 512);
    // The same options object is reused. The failing call must still set the error, replacing any
    // earlier text.
    EXPECT_FALSE(ParsePdf2WordOptions({"--max-memory", "10", "a.pdf"}, options, error));
    EXPECT_EQ(error, "max-memory '10': give megabytes, at least 256, 0 for no limit");
    EXPECT_FALSE(ParsePdf2WordOptions({"--timeout", "-5", "a.pdf"}, options, error));
    EXPECT_EQ(error, "timeout '-5': give whole seconds, 0 for no limit");
}

// The layout names and the desktop's Layout choices give the engine's modes; mode 4 is the
// driver's pictures-only run and is never a layout.
TEST(AppPdf2WordOptions, LayoutsGiveTheEngineModes)
{
    // Each row pairs the command-line name with the desktop's label. Mode 4 is skipped, so "lines"
    // maps to 5.
    const struct
    {
        const char *name;
        const char *choice;
        int mode;
    } cases[] = {
        {"flowing", "Flowing Text", 0}, {"frames", "Text in Frames", 1}, {"styles", "Text with Styles", 2},
        {"plain", "Plain Text", 3},     {"lines", "Text in Lines", 5},
    };
    for (const auto &c : cases) {
        TPdf2WordOptions options;
        std::string error;
        ASSERT_TRUE(ParsePdf2WordOptions({"--layout", c.name, "a.pdf"}, options, error)) << error;
        EXPECT_EQ(options.m_layout, c.mode) << c.name;
        // The desktop label must give the same mode as the command-line name.
        EXPECT_EQ(LayoutModeOf(c.choice), c.mode) << c.choice;
    }
    // Both an uppercase name and an unknown label give 0, the flowing mode. Unrecognised labels
    // therefore fall back to flowing rather than failing.
    EXPECT_EQ(LayoutModeOf("FLOWING"), 0);
    EXPECT_EQ(LayoutModeOf("unknown"), 0);
}

// The recognition modes by name and by the desktop's choices; languages from the locale.
TEST(AppPdf2WordOptions, RecognitionChoices)
{
    // The same pairing for recognition, with EOcrMode values instead of numbers.
    const struct
    {
        const char *name;
        const char *choice;
        EOcrMode mode;
    } cases[] = {{"auto", "Automatic", eOcrAuto}, {"always", "Always", eOcrAlways}, {"never", "Never", eOcrNever}};
    for (const auto &c : cases) {
        TPdf2WordOptions options;
        std::string error;
        ASSERT_TRUE(ParsePdf2WordOptions({"--ocr", c.name, "a.pdf"}, options, error)) << error;
        EXPECT_EQ(options.m_ocr.m_mode, c.mode) << c.name;
        EXPECT_EQ(OcrModeOf(c.choice), c.mode) << c.choice;
    }
    // An unknown choice falls back to automatic recognition.
    EXPECT_EQ(OcrModeOf("unknown"), eOcrAuto);
    // "Automatic" and an unknown language both give an empty list, while a valid "+" list passes
    // through unchanged.
    EXPECT_EQ(OcrLanguagesOf("Automatic"), "");
    EXPECT_EQ(OcrLanguagesOf("deu+eng"), "deu+eng");
    EXPECT_EQ(OcrLanguagesOf("klingon"), "");
    // The locale's language becomes its recognition code plus "eng". An English or "C" locale
    // gives just "eng", and any country or encoding suffix is ignored.
    EXPECT_EQ(DefaultOcrLanguages("de_DE.UTF-8"), "deu+eng");
    EXPECT_EQ(DefaultOcrLanguages("fr_CH"), "fra+eng");
    EXPECT_EQ(DefaultOcrLanguages("en_GB.UTF-8"), "eng");
    EXPECT_EQ(DefaultOcrLanguages("C"), "eng");
    // A default-built options object recognises automatically and does not keep the page image.
    TPdf2WordOptions defaults;
    EXPECT_EQ(defaults.m_ocr.m_mode, eOcrAuto);
    EXPECT_FALSE(defaults.m_ocr.m_keepImage);
}
