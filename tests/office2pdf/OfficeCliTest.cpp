// orvane-office2pdf: its options land in the PDF option structure; failures are one line each.

#include "app/Office2PdfOptions.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/office2pdf/OfficeTestTools.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(OfficeCli, OptionsFillThePdfOptions)
{
    TOffice2PdfOptions o;
    std::string error;
    // "--title=T (1)" uses the inline form, and "--" ends the options, so "-a.docx" is a file. An
    // empty --user-password still enables the user password.
    ASSERT_TRUE(ParseOffice2PdfOptions({"-o", "out", "--title=T (1)", "--author", "A", "--subject", "S", "--keywords",
                                        "K", "--owner-password", "own", "--user-password", "", "--encryption", "128",
                                        "--deny", "copy,print", "--compression", "flate", "--images", "auto",
                                        "--jpeg-quality", "maximum", "--pdf-version", "1.5", "-y", "--", "-a.docx"},
                                       o, error))
        << error;
    EXPECT_EQ(o.m_outDir, "out");
    EXPECT_EQ(o.m_pdf.m_title, "T (1)");
    EXPECT_EQ(o.m_pdf.m_keywords, "K");
    EXPECT_TRUE(o.m_pdf.m_securityEnabled && o.m_pdf.m_ownerPasswordEnabled && o.m_pdf.m_userPasswordEnabled);
    EXPECT_EQ(o.m_pdf.m_encryptionLevel, kEncryptHigh128);
    // --deny copy,print sets only those two denials.
    EXPECT_TRUE(o.m_pdf.m_denyCopy && o.m_pdf.m_denyPrint && !o.m_pdf.m_denyForms && !o.m_pdf.m_denyChange);
    EXPECT_EQ(o.m_pdf.m_compression, kCompressFlate);
    EXPECT_EQ(o.m_pdf.m_imageCompression, kImagesAutomatic);
    EXPECT_EQ(o.m_pdf.m_jpegQuality, kJpegMaximum);
    EXPECT_EQ(CompatibilityLevel(o.m_pdf), "1.5");
    EXPECT_TRUE(o.m_overwrite);
    EXPECT_EQ(o.m_files, std::vector<std::string>{"-a.docx"});
}

TEST(OfficeCli, DefaultsWriteNoEncryption)
{
    TOffice2PdfOptions o;
    std::string error;
    ASSERT_TRUE(ParseOffice2PdfOptions({"a.doc"}, o, error));
    // A bare file name gives no security arguments and PDF version 1.3.
    EXPECT_TRUE(SecurityArguments(o.m_pdf).empty());
    EXPECT_EQ(CompatibilityLevel(o.m_pdf), "1.3");
    // Parsed again into the same structure: each --encryption value, given with an owner password,
    // maps to its own level.
    ASSERT_TRUE(ParseOffice2PdfOptions({"--owner-password", "o", "--encryption", "aes256", "a.doc"}, o, error));
    EXPECT_EQ(o.m_pdf.m_encryptionLevel, kEncryptAes256);
    ASSERT_TRUE(ParseOffice2PdfOptions({"--owner-password", "o", "--encryption", "aes128", "a.doc"}, o, error));
    EXPECT_EQ(o.m_pdf.m_encryptionLevel, kEncryptAes128);
}

TEST(OfficeCli, UsageErrors)
{
    // Each case must be refused with a message. The list covers no arguments, unknown values, a
    // missing value, encryption settings without an owner password, an empty owner password, equal
    // passwords, a value where none is taken, and -q with -v.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--images", "png", "a.doc"},
        {"--pdf-version", "1.7", "a.doc"},
        {"--deny", "copy,fly", "--owner-password", "x", "a.doc"},
        {"--user-password", "u", "a.doc"}, // no owner password: no encryption, so refused
        {"--encryption", "128", "a.doc"},
        {"--encryption", "aes512", "--owner-password", "x", "a.doc"},
        {"--compression", "lzw", "a.doc"},
        {"--owner-password", "", "--user-password", "u", "a.doc"},
        {"--owner-password", "same", "--user-password", "same", "a.doc"},
        {"--overwrite=yes", "a.doc"},
        {"--title"},
        {"-q", "-v", "a.doc"},
    };
    for (const auto &args : cases) {
        TOffice2PdfOptions o;
        std::string error;
        EXPECT_FALSE(ParseOffice2PdfOptions(args, o, error)) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(error.empty());
    }
    // The program itself exits with 2 when its options are refused; "best" is no JPEG quality it
    // knows.
    TProcessOptions quiet;
    quiet.m_quiet = true;
    EXPECT_EQ(RunProcess({ORVANE_OFFICE2PDF, "--jpeg-quality", "best", "a.doc"}, quiet).m_exitCode, 2);
}

TEST(OfficeCli, MissingOfficeGivesOneLineAndExitOne)
{
    CRunFolder run;
    ASSERT_TRUE(run.Create());
    const std::string document = run.Root() + "/letter.docx";
    // A .docx file holding only the zip signature.
    FILE *file = fopen(document.c_str(), "wb");
    fputs("PK\x03\x04", file);
    fclose(file);
    TProcessOptions options;
    options.m_stdoutPath = run.Root() + "/out.txt";
    options.m_stderrPath = run.Root() + "/err.txt";
    // Points the program at an office that does not exist.
    options.m_extraEnv = {"ORVANE_SOFFICE=/nonexistent/soffice"};
    const TProcessResult result = RunProcess({ORVANE_OFFICE2PDF, document}, options);
    // Exit 1, one stderr line naming the document, nothing on stdout, and no PDF.
    EXPECT_EQ(result.m_exitCode, 1);
    EXPECT_NE(ReadFile(run.Root() + "/err.txt").find(document + ": /nonexistent/soffice was not found\n"),
              std::string::npos);
    EXPECT_TRUE(ReadFile(run.Root() + "/out.txt").empty());
    EXPECT_FALSE(FileExists(run.Root() + "/letter.pdf"));

    // Quiet leaves the error alone; the usual run also says which document it converts.
    EXPECT_EQ(RunProcess({ORVANE_OFFICE2PDF, "-q", document}, options).m_exitCode, 1);
    EXPECT_EQ(ReadFile(run.Root() + "/err.txt"), document + ": /nonexistent/soffice was not found\n");
    EXPECT_TRUE(ReadFile(run.Root() + "/out.txt").empty());
    EXPECT_EQ(RunProcess({ORVANE_OFFICE2PDF, "--verbose", document}, options).m_exitCode, 1);
    // --verbose adds a "converting" line before the error and a 100% line after it.
    EXPECT_EQ(ReadFile(run.Root() + "/err.txt"), "converting " + document + "\n" + document +
                                                    ": /nonexistent/soffice was not found\n" + document + ": 100%\n");
}

} // namespace
