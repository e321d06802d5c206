#pragma once
// The PDF step: the parameter file and Ghostscript turn the office's PDF export of one document
// (or any PDF or PostScript pages) into its PDF with the user's choices. The PDF appears under
// its final name only when Ghostscript succeeded and the result opens with all its pages; until
// then it has a temporary name in the output folder.

#include "office2pdf/PdfOptions.h"

#include <string>
#include <vector>

struct TPdfStepJob
{
    std::string m_document;            // the office document, for the output name
    std::string m_outDir;              // the output folder
    std::vector<std::string> m_inputs; // the pages, in order
    std::string m_workDir;             // private folder for the parameter and argument files
    int m_expectedPages = 0;           // the page count the result must have; 0 when not known
};

// The parameter file's name inside the work folder.
extern const char *const kParameterFileName;

// True when the PDF was made; `outputPath` is its path. Otherwise `error` says why, and no
// file of ours is left in the output folder. The parameter and argument files (mode 0600)
// are deleted before returning; Ghostscript's messages go to "gs.log" in the work folder.
bool MakePdf(const TPdfStepJob &job, const TPdfOptions &options, std::string &outputPath, std::string &error);
// After a failed step: when the output folder of `pdf` or the work folder is full, `error`
// becomes "cannot write 'PDF': No space left on device" or "no space left on device in the
// temporary folder 'FOLDER'", and true is returned.
bool ExplainFullDisk(const std::string &pdf, const std::string &workDir, std::string &error);
