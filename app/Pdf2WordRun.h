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

private:
    // The complete RTF under a working name in outDir, or the reason there is none.
    // `xmlNotKept` receives the reason a --keep-xml copy failed, which the document outlives.
    std::string MakeRtf(const std::string &outDir, const char *password, std::string &rtfWork, TFileResult &facts,
                        std::string &xmlNotKept);
    // False when none of the pages asked for is one of the file's `pageCount`.
    bool PrepareRequest(const std::string &file, const std::string &outDir, int pageCount);

    const TPdf2WordOptions &m_options;
    MyConvertPara &m_para;
    TCreateRtfEngine m_createEngine;
    CDocumentOutput m_output;
};
