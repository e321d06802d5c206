/*
 * Drives the engine page by page over one XML file, and checks the written RTF for unbalanced
 * braces while skipping backslash-escaped characters.
 */
#include "EngineRun.h"

#include "engine/RtfDocument.h"

#include <memory>

bool RunEngine(const std::string &xmlPath, const std::string &rtfPath, uint8_t mode, int32_t lastPage)
{
    std::unique_ptr<CRtfDocument> document(CreateRtfDocument(xmlPath.c_str(), rtfPath.c_str()));
    if (!document || !document->Init())
        return false;
    document->SetLayoutMode(mode);
    for (int32_t page = 1; page <= lastPage; ++page) {
        if (!document->ConvertPage(page))
            return true;
        // 1 marks the first page and 2 the last, so a one-page run passes 3.
        uint8_t position = (page == 1 ? 1 : 0) | (page == lastPage ? 2 : 0);
        document->FinishPage(position);
    }
    return true;
}

bool RtfBracesBalanced(const std::string &rtf)
{
    long depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        char c = rtf[i];
        if (c == '\\') {
            ++i; // the escaped character, braces and backslashes included
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}
