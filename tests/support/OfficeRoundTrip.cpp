/*
 * Reads documents back through external tools. LibreOffice converts headless with a fresh profile
 * folder for each call, and the output path is worked out from the input's name and the format.
 * pdftotext writes its text next to the PDF. NormalizedWords turns any text into its words
 * separated by single spaces, so outputs can be compared word by word.
 */
#include "tests/support/OfficeRoundTrip.h"

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"

#include <cctype>
#include <fstream>
#include <sstream>

std::string ConvertWithLibreOffice(const std::string &input, const std::string &format, const std::string &outDir)
{
    CRunFolder profile;
    if (!profile.Create())
        return std::string();
    TProcessOptions options;
    options.m_quiet = true;
    TProcessResult result = RunProcess({"soffice", "--headless", "--norestore",
                                        "-env:UserInstallation=file://" + profile.Root(), "--convert-to", format,
                                        "--outdir", outDir, input},
                                       options);
    if (!result.Succeeded())
        return std::string();
    std::string name = LastComponent(input);
    // Only the part before any ':' names the extension, so "txt:Text" gives "txt".
    std::string extension = format.substr(0, format.find(':'));
    // For example, input "/d/report.rtf" with format "pdf" gives outDir + "/report.pdf"; a name
    // without a dot is kept whole, because rfind yields npos.
    std::string output = outDir + "/" + name.substr(0, name.rfind('.')) + "." + extension;
    // The path is returned only if a file can actually be opened there.
    return std::ifstream(output).good() ? output : std::string();
}

std::string PdfText(const std::string &pdf)
{
    // The text is written beside the PDF, under its name plus ".txt".
    const std::string text = pdf + ".txt";
    TProcessOptions options;
    options.m_quiet = true;
    if (!RunProcess({"pdftotext", "-q", pdf, text}, options).Succeeded())
        return std::string();
    return ReadFile(text);
}

std::string NormalizedWords(const std::string &text)
{
    std::string words;
    bool inWord = false;
    for (unsigned char c : text) {
        // Bytes of 0x80 and above count as letters, so multibyte UTF-8 characters stay inside
        // their words.
        if (std::isalnum(c) || c >= 0x80) {
            // A space goes in only between words, never at the start or end; "Hello, world!\n42"
            // becomes "Hello world 42".
            if (!inWord && !words.empty())
                words += ' ';
            words += static_cast<char>(c);
            inWord = true;
        } else {
            inWord = false;
        }
    }
    return words;
}
