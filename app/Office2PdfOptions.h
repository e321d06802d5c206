#pragma once
// The options of orvane-office2pdf, defined once: the parser and the help text both come from
// the same table, and the PDF options land in the structure the desktop options window fills.

#include "app/ToolManual.h"
#include "office2pdf/OfficeConverter.h"
#include "office2pdf/PdfOptions.h"

#include <string>
#include <vector>

struct TOffice2PdfOptions
{
    std::string m_outDir; // empty: each document's own folder
    TPdfOptions m_pdf;
    bool m_overwrite = false;
    // Seconds the office may spend on one document; 0: no limit.
    long m_timeoutSeconds = kOfficeSeconds;
    // -q: errors alone; -v: also each document's progress.
    bool m_quiet = false;
    bool m_verbose = false;
    bool m_help = false;
    bool m_version = false;
    std::vector<std::string> m_files;
};

// Fills the options from the command line (without the program name). On a usage error
// returns false with the reason in error.
bool ParseOffice2PdfOptions(const std::vector<std::string> &args, TOffice2PdfOptions &options, std::string &error);

std::string Office2PdfHelp();

// The tool described for its manual page and shell completion.
TToolManual Office2PdfManual();
