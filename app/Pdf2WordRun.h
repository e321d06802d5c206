#pragma once
// Converts the files of a batch in this process, one after the other, through the same
// request and driver that the desktop program uses. Each output appears under its final name
// only when complete.

#include "app/DocumentOutput.h"
#include "app/MyConvertPara.h"
#include "app/PdfBatch.h"
#include "app/Pdf2WordOptions.h"
#include "engine/RtfEngine.h"

#include <string>
#include <vector>

class CPdf2WordRun : public CPdfFileWork
{
public:
    CPdf2WordRun(const TPdf2WordOptions &options, MyConvertPara &para, TCreateRtfEngine createEngine);

    // Reads the PDF, converts the pages asked for and delivers the output; the file's facts
    // (pages, pictures, reports) are filled as far as it got.
    void Convert(TBatchFile &file) override;
    // One name per converted file: the base name, a dot and the format.
    const std::vector<std::string> &Finished() const { return m_output.Finished(); }

private:
    // The complete RTF under a working name in outDir, or the reason there is none.
    std::string MakeRtf(const std::string &outDir, const char *password, std::string &rtfWork, TFileResult &facts);
    // False when none of the pages asked for is one of the file's `pageCount`.
    bool PrepareRequest(const std::string &file, const std::string &outDir, int pageCount);

    const TPdf2WordOptions &m_options;
    MyConvertPara &m_para;
    TCreateRtfEngine m_createEngine;
    CDocumentOutput m_output;
};

// The checks of a file that need no PDF reader, made by the batch; each gives an empty text
// when it passes, else the reason.
std::string CheckInputFile(const std::string &file);
std::string CheckOutputFolder(const std::string &outDir);
// Makes the --keep-xml folder when it does not exist yet.
std::string PrepareKeepXmlFolder(const std::string &folder);
// For each file of the call, empty, or the reason it is not converted: an earlier file has
// the same output (same folder, same base name).
std::vector<std::string> SharedOutputs(const TPdf2WordOptions &options);
// The output folder of a PDF: the option's, else the PDF's own.
std::string OutputFolderOf(const TPdf2WordOptions &options, const std::string &file);
// The output folder of the call's file number `index`: below the option's, a file found in a
// folder given with -r keeps its place in that folder's tree.
std::string OutputFolderOf(const TPdf2WordOptions &options, size_t index);
