#pragma once
// The options of orvane-pdf2word, defined once: the parser and the help text both come from
// the same table.

#include "app/ToolManual.h"
#include "capture/OcrSettings.h"

#include <string>
#include <vector>

struct TPdf2WordOptions
{
    std::string m_outDir;    // empty: each PDF's own folder
    std::string m_pages;     // empty: all pages
    std::string m_format = "rtf"; // rtf, doc, docx or odt
    // .docx made by the office from the RTF rather than written by the converter itself.
    bool m_viaOffice = false;
    // Files converted at once, each in a process of its own.
    int m_jobs = 1;
    // Layout mode of the engine: 0 flowing (the default), 1 frames, 2 styles, 3 plain, 5 lines.
    int m_layout = 0;
    std::string m_password;
    bool m_hasPassword = false;
    // Each file converts in a process of its own, killed past these limits (0: none).
    long m_timeoutSeconds = 1200;
    long m_maxMemoryMb = 3072;
    std::string m_keepXmlDir;
    TOcrSettings m_ocr;
    bool m_overwrite = false;
    // A file whose output exists is skipped, which is no failure: a rerun converts the rest.
    bool m_skipExisting = false;
    // Pictures are neither rendered nor written.
    bool m_noPictures = false;
    // Ruled tables are not rebuilt as tables.
    bool m_noTables = false;
    bool m_help = false;
    bool m_version = false;
    // -q: errors alone; -v: also the PDF reader's and the converter's own messages.
    bool m_quiet = false;
    bool m_verbose = false;
    // The JSON report of the run ("-": standard output); empty: none.
    std::string m_reportPath;
    // Folders among the files convert every PDF below them.
    bool m_recursive = false;
    // A list of files, one a line ("-": standard input), NUL-separated with -0.
    std::string m_filesFrom;
    bool m_nulSeparated = false;
    std::vector<std::string> m_files;
    // For each file, the folder under the output folder that mirrors its place below a folder
    // given with -r; empty for a file given by itself.
    std::vector<std::string> m_subFolders;
    // The option arguments as given (values included, files and passwords left out), for a
    // child run.
    std::vector<std::string> m_optionArgs;
};

// Fills the options from the command line (without the program name). On a usage error
// returns false with the reason in error.
bool ParsePdf2WordOptions(const std::vector<std::string> &args, TPdf2WordOptions &options,
                          std::string &error);

// Empty when --pages takes the list; else the message it refuses the list with.
std::string PageListProblem(const std::string &list);

std::string Pdf2WordHelp();

// Whether .docx is made by the office from the RTF: when asked (--via-office).
bool DocxThroughOffice(const TPdf2WordOptions &options);

// The tool described for its manual page and shell completion.
TToolManual Pdf2WordManual();
