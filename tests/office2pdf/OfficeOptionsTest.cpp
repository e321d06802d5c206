// The option model of the PDF step: values, parameter file text and Ghostscript arguments.

#include "office2pdf/GhostscriptCommand.h"
#include "office2pdf/ParameterFile.h"
#include "office2pdf/PdfOptions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds options with security on at the given level and every other field at its default. The
// cases below rely on those defaults: owner and user passwords enabled, and the owner password
// empty.
TPdfOptions Encrypted(int level)
{
    TPdfOptions o;
    o.m_securityEnabled = true;
    o.m_encryptionLevel = level;
    return o;
}

// The default version item gives 1.3. A 128-bit key raises the level to 1.4, but only while
// encryption is really written, so disabling the owner password brings it back to 1.3.
TEST(OfficeOptions, CompatibilityLevelFromTheVersionItem)
{
    TPdfOptions o;
    EXPECT_EQ(CompatibilityLevel(o), "1.3");
    o.m_pdfVersion = kPdf14;
    EXPECT_EQ(CompatibilityLevel(o), "1.4");
    o.m_pdfVersion = kPdf15;
    EXPECT_EQ(CompatibilityLevel(o), "1.5");
    TPdfOptions high = Encrypted(kEncryptHigh128);
    EXPECT_EQ(CompatibilityLevel(high), "1.4") << "PDF 1.3 has no 128-bit keys";
    high.m_ownerPasswordEnabled = false;
    EXPECT_EQ(CompatibilityLevel(high), "1.3") << "no encryption written";
}

// Low keeps the amounts of the original table (single bits). High clears the revision-3 bit
// pairs instead of subtracting overlapping amounts, whose borrows left actions allowed that
// were meant to be withheld (all four boxes gave -3784: changing, copying and forms allowed).
TEST(OfficeOptions, PermissionValues)
{
    // Each row gives the level, the four deny flags (copy, forms, change, print) and the expected
    // value. Low subtracts one single bit per denied action from -4: print alone gives -4 - 4 =
    // -8, and all four give -4 - 4 - 8 - 16 - 32 = -64. High clears masks instead: copy alone
    // clears 16 (-20), and print clears 4 and 2048, so -4 & ~2052 = -2056.
    struct TCase { int level; bool copy, forms, change, print; int expected; } cases[] = {
        {kEncryptLow40, false, false, false, false, -4},
        {kEncryptLow40, false, false, false, true, -8},
        {kEncryptLow40, true, true, true, true, -64},
        {kEncryptHigh128, false, false, false, false, -4},
        {kEncryptHigh128, true, false, false, false, -20},
        {kEncryptHigh128, false, false, false, true, -4 & ~(4 | 2048)},
        {kEncryptHigh128, true, true, true, true, -4 & ~(16 | 32 | 256 | 8 | 1024 | 4 | 2048)},
    };
    for (const TCase &c : cases) {
        TPdfOptions o = Encrypted(c.level);
        o.m_denyCopy = c.copy;
        o.m_denyForms = c.forms;
        o.m_denyChange = c.change;
        o.m_denyPrint = c.print;
        EXPECT_EQ(PermissionValue(o), c.expected);
    }
}

TEST(OfficeOptions, SecurityArgumentsFollowTheEnableRules)
{
    // With security off, no argument is produced even though a user password was typed.
    TPdfOptions off;
    off.m_userPassword = "typed";
    EXPECT_TRUE(SecurityArguments(off).empty()) << "security not enabled";

    TPdfOptions noOwner = Encrypted(kEncryptLow40);
    noOwner.m_ownerPasswordEnabled = false;
    noOwner.m_userPassword = "typed";
    EXPECT_TRUE(SecurityArguments(noOwner).empty()) << "no owner password, no encryption";

    // With the default empty owner password only the user password argument appears, and it is
    // written even when empty. Low means revision 2 with a 40-bit key.
    TPdfOptions emptyOwner = Encrypted(kEncryptLow40);
    EXPECT_EQ(SecurityArguments(emptyOwner),
              (std::vector<std::string>{"-sUserPassword=", "-dEncryptionR=2", "-dKeyLength=40", "-dPermissions=-4"}));

    // High means revision 3 with a 128-bit key. With the user password disabled only the owner
    // password is passed, and with no deny flag the permissions stay at -4.
    TPdfOptions high = Encrypted(kEncryptHigh128);
    high.m_ownerPassword = "own";
    high.m_userPasswordEnabled = false;
    EXPECT_EQ(SecurityArguments(high),
              (std::vector<std::string>{"-sOwnerPassword=own", "-dEncryptionR=3", "-dKeyLength=128", "-dPermissions=-4"}));
}

TEST(OfficeOptions, OutputPathHasOneSlashBetweenFolderAndName)
{
    // Only the last extension is replaced, so ".v2" stays, and the input folder is dropped. A
    // trailing slash on the output folder is not doubled, and a bare folder name gets exactly one.
    EXPECT_EQ(OutputPathFor("/in/Report.v2.docx", "/out"), "/out/Report.v2.pdf");
    EXPECT_EQ(OutputPathFor("/in/Report.docx", "/out/"), "/out/Report.pdf");
    EXPECT_EQ(OutputPathFor("book", "out"), "out/book.pdf");
}

TEST(OfficeOptions, DefaultParameterFile)
{
    // The default image choice keeps images as they are. In the text this shows as
    // AutoFilterColorImages false and Flate for monochrome images.
    EXPECT_EQ(TPdfOptions().m_imageCompression, kImagesKeep);
    const std::string text = ParameterFileText(TPdfOptions());
    // The document information block comes first and is empty here, so four line breaks come
    // before the distiller dictionary opens.
    EXPECT_EQ(text.substr(0, 7), "\n\n\n\n<<\n");
    EXPECT_NE(text.find("/CompressPages true\n/UseFlateCompression true\n/AutoFilterColorImages false\n"),
              std::string::npos);
    EXPECT_NE(text.find("/MonoImageFilter /FlateEncode\n/ColorImageDict \n<</QFactor 1.5 /HSamples [2 1 1 2]"),
              std::string::npos);
    // The last 22 characters close the dictionary and hand it to setdistillerparams.
    EXPECT_EQ(text.substr(text.size() - 22), "\n>> setdistillerparams");
    // When no information field is set, no DOCINFO pdfmark is written at all.
    EXPECT_EQ(text.find("DOCINFO"), std::string::npos);
}

TEST(OfficeOptions, DocumentInformationEntries)
{
    TPdfOptions o;
    o.m_title = "Plan";
    // A title alone fills the leading block. It is followed by the DOCINFO pdfmark line and then
    // the same four line breaks seen in the default text: 17 + 17 + 3 characters are compared.
    EXPECT_EQ(ParameterFileText(o).substr(0, 37), "[ /Title (Plan) \n/DOCINFO pdfmark\n\n\n\n");
    o.m_author = "A";
    o.m_subject = "S";
    o.m_keywords = "K";
    // Each further field goes on its own line with a leading blank, in the order author, subject,
    // keywords, before the single DOCINFO pdfmark.
    EXPECT_EQ(ParameterFileText(o).substr(0, 81),
              "[ /Title (Plan) \n /Author (A)\n /Subject (S)\n /Keywords (K)\n/DOCINFO pdfmark\n\n\n\n<<");
}

// A typed title can never end the string early and inject PostScript.
TEST(OfficeOptions, PostScriptStrings)
{
    // Pure ASCII stays a literal string: parentheses and backslashes get a backslash, and a
    // newline becomes octal \012. Any byte beyond ASCII switches the whole string to hex UTF-16
    // after the FEFF mark. A code point above 0xFFFF gives a surrogate pair, and a lone byte that
    // starts no valid sequence stands for itself.
    struct TCase { const char *text; const char *expected; } cases[] = {
        {"plain", "(plain)"},
        {"a (b) c", "(a \\(b\\) c)"},
        {") /Title (x) pdfmark", "(\\) /Title \\(x\\) pdfmark)"},
        {"back\\slash", "(back\\\\slash)"},
        {"line\nbreak", "(line\\012break)"},
        {"\xC3\xA9t\xC3\xA9", "<FEFF00E9007400E9>"},
        {"\xF0\x9F\x98\x80", "<FEFFD83DDE00>"},
        {"\xE9", "<FEFF00E9>"}, // Latin-1 byte, not UTF-8
    };
    for (const TCase &c : cases)
        EXPECT_EQ(PostScriptString(c.text), c.expected) << c.text;
}

TEST(OfficeOptions, ImageChoicesAndQuality)
{
    TPdfOptions o;
    // Maximum quality gives the smallest QFactor, 0.1, with no subsampling ([1 1 1 1]). Medium
    // gives 0.55 and low 0.8, both with [2 1 1 2], against 1.5 in the default dictionary.
    o.m_imageCompression = kImagesJpeg;
    o.m_jpegQuality = kJpegMaximum;
    std::string text = ParameterFileText(o);
    EXPECT_NE(text.find("/ColorImageFilter /DCTEncode\n/GrayImageFilter /DCTEncode\n/ColorImageDict \n"
                        "<</QFactor 0.1 /HSamples [1 1 1 1] /VSamples [1 1 1 1] /Blend 1 /ColorTransform 1 >>"),
              std::string::npos);
    // Automatic compression switches on automatic filter choice and puts the chosen quality into
    // the ACS dictionaries.
    o.m_imageCompression = kImagesAutomatic;
    o.m_jpegQuality = kJpegMedium;
    text = ParameterFileText(o);
    EXPECT_NE(text.find("/AutoFilterColorImages true\n"), std::string::npos);
    EXPECT_NE(text.find("/GrayACSImageDict \n<</QFactor 0.55 /HSamples [2 1 1 2]"), std::string::npos);
    EXPECT_EQ(QualityDictionary(kJpegLow), "<</QFactor 0.8 /HSamples [2 1 1 2] /VSamples [2 1 1 2] /Blend 1 /ColorTransform 1 >>");
}

// Ghostscript 10 has no .setpdfwrite; the parameter file is read before the inputs and the
// information given after them; JPEG pictures pass through unless an encoding is chosen;
// passwords stay in the argument file.
TEST(OfficeOptions, GhostscriptArgumentVector)
{
    TGhostscriptJob job;
    job.m_program = "gs";
    // The output path holds a space and a percent sign to show how it is passed.
    job.m_outputPath = "/out/100% done.pdf";
    job.m_parameterFile = "/run/pdfmarks";
    job.m_argumentFile = "/run/args";
    job.m_informationFile = "/run/docinfo";
    job.m_inputs = {"/run/tmp_1.ps", "/run/tmp_2.ps"};
    TPdfOptions o;
    // With default options the vector holds the fixed switches, JPEG pass-through and
    // compatibility 1.3. The percent sign is doubled so Ghostscript does not read it as a
    // page-number format. Then come -f, the parameter file and the inputs in order; no information
    // file is listed because no field is set.
    EXPECT_EQ(GhostscriptArguments(job, o),
              (std::vector<std::string>{"gs", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite",
                                        "-dNEWPDF=false", "-dPassThroughJPEGImages=true",
                                        "-dCompatibilityLevel=1.3", "-sOutputFile=/out/100%% done.pdf", "-f",
                                        "/run/pdfmarks", "/run/tmp_1.ps", "/run/tmp_2.ps"}));
    o.m_imageCompression = kImagesFlate;
    o.m_author = "A";
    const std::vector<std::string> chosen = GhostscriptArguments(job, o);
    // Index 6 is the pass-through switch; choosing Flate turns it off.
    EXPECT_EQ(chosen[6], "-dPassThroughJPEGImages=false");
    // Once an information field is set, its file is read after every input.
    EXPECT_EQ(chosen.back(), "/run/docinfo");
    EXPECT_EQ(DocumentInformation(o), "[ /Author (A)\n/DOCINFO pdfmark");
    o = Encrypted(kEncryptLow40);
    o.m_ownerPassword = "secret";
    const std::vector<std::string> argv = GhostscriptArguments(job, o);
    // When encryption is written, the argument file is referenced at index 8, ahead of the output
    // file. No password may then appear in any argument, which the loop below checks.
    EXPECT_EQ(argv[8], "@/run/args");
    for (const std::string &argument : argv)
        EXPECT_EQ(argument.find("secret"), std::string::npos);
    o.m_encryptionLevel = kEncryptAes256;
    // AES-256 keeps the vector at the 13 entries of the default run: no argument file and no
    // security arguments.
    EXPECT_EQ(GhostscriptArguments(job, o).size(), 13u) << "AES is written after Ghostscript, not by it";
    EXPECT_TRUE(SecurityArguments(o).empty());
}

// Choices no PDF can honour are refused before any work, with a reason; the rest pass.
TEST(OfficeOptions, CheckRefusesWhatCannotBeWritten)
{
    // Each row gives the level, whether the owner password is enabled, both passwords, the
    // compression, and a part of the expected error text. AES-256 accepts passwords beyond ASCII,
    // while High-128 and AES-128 refuse them. An empty owner password is refused at every level
    // tried; an empty user password is not.
    struct TCase
    {
        int level;
        bool ownerEnabled;
        const char *owner;
        const char *user;
        int compression;
        const char *reason; // nullptr: accepted
    } cases[] = {
        {kEncryptAes256, true, "own", "use", kCompressFlate, nullptr},
        {kEncryptAes256, true, "\xCE\xB1\xCE\xB2", "\xC3\xA9t\xC3\xA9", kCompressFlate, nullptr},
        {kEncryptAes128, true, "own", "", kCompressFlate, nullptr},
        {kEncryptLow40, true, "own", "use", kCompressLzw, "LZW"},
        {kEncryptAes128, true, "", "use", kCompressFlate, "owner password is empty"},
        {kEncryptLow40, true, "", "", kCompressFlate, "owner password is empty"},
        {kEncryptAes256, true, "same", "same", kCompressFlate, "equals the owner password"},
        {kEncryptAes128, false, "", "use", kCompressFlate, "needs an owner password"},
        {kEncryptHigh128, true, "\xC3\xA9t\xC3\xA9", "use", kCompressFlate, "beyond ASCII"},
        {kEncryptAes128, true, "own", "\xC3\xA9", kCompressFlate, "beyond ASCII"},
        {7, true, "own", "use", kCompressFlate, "outside its list"},
    };
    for (const TCase &c : cases) {
        TPdfOptions o = Encrypted(c.level);
        o.m_ownerPasswordEnabled = c.ownerEnabled;
        o.m_ownerPassword = c.owner;
        o.m_userPassword = c.user;
        o.m_compression = c.compression;
        std::string error;
        // Acceptance must coincide with a null reason, and every refusal must name its reason in
        // the message.
        EXPECT_EQ(CheckPdfOptions(o, error), c.reason == nullptr) << c.owner << "/" << c.user;
        if (c.reason) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    // With encryption on and no user password, the password expected for opening is the owner's.
    // Without encryption none is expected.
    TPdfOptions owned = Encrypted(kEncryptAes128);
    owned.m_ownerPassword = "own";
    EXPECT_EQ(OpeningPassword(owned), "own");
    owned.m_securityEnabled = false;
    EXPECT_EQ(OpeningPassword(owned), "") << "not encrypted";
}

TEST(OfficeOptions, ArgumentFileQuoting)
{
    std::string text, error;
    // Each argument is written in double quotes on its own line. Inner quotes get a backslash, and
    // a dollar sign stays as typed.
    ASSERT_TRUE(ArgumentFileText({"-sOwnerPassword=a \"b\" $c", "-dKeyLength=40"}, text, error));
    EXPECT_EQ(text, "\"-sOwnerPassword=a \\\"b\\\" $c\"\n\"-dKeyLength=40\"\n");
    // A line break, a backslash before a quote and a trailing backslash each make the whole text
    // refused.
    for (const char *bad : {"-sUserPassword=line\nbreak", "-sUserPassword=x\\\"y", "-sUserPassword=end\\"})
        EXPECT_FALSE(ArgumentFileText({bad}, text, error)) << bad;
}

} // namespace
