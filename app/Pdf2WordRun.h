#pragma once
// Converts the files of one orvane-pdf2word call, one after the other, through the same
// request and driver that the desktop program uses.

#include "app/MyConvertPara.h"
#include "app/Pdf2WordOptions.h"
#include "engine/RtfEngine.h"

#include <cstdio>
#include <string>

class CTerminalObserver;

class CPdf2WordRun
{
public:
    CPdf2WordRun(const TPdf2WordOptions &options, MyConvertPara &para, TCreateRtfEngine createEngine);

    // Prints one result line per file to out (errors to err); returns the exit status:
    // 0 when every file converted, 1 when any did not.
    int Run(std::FILE *out, std::FILE *err, CTerminalObserver *observer);

private:
    // Empty on success, else the reason the file was not converted.
    std::string ConvertOne(const std::string &file, std::string &written);
    std::string OutputFolderOf(const std::string &file) const;
    void PrepareRequest(const std::string &file, const std::string &outDir);

    const TPdf2WordOptions &m_options;
    MyConvertPara &m_para;
    TCreateRtfEngine m_createEngine;
};
