// Writes the manual pages and bash completions of the command-line tools at build time, from
// the same option tables that their parsers and help texts use.
//   orvane-manual OUTDIR   writes OUTDIR/man/man1/TOOL.1 and OUTDIR/bash-completion/completions/TOOL

#include "app/Office2PdfOptions.h"
#include "app/Pdf2WordOptions.h"
#include "app/ToolManual.h"
#include "app/Version.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

bool MakeFolders(const std::string &path)
{
    // Creates each prefix up to a slash and then the whole path: for "out/man/man1" it makes
    // "out", "out/man" and "out/man/man1". The search starts at 1 so a leading "/" gives no empty
    // prefix, and a folder that already exists counts as made.
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

bool WriteText(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Closing flushes, so this check also catches a write that failed on the flush.
    if (out)
        return true;
    std::fprintf(stderr, "orvane-manual: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Status 2 for a wrong call, 1 for folders or files that could not be made.
    if (argc != 2) {
        std::fputs("usage: orvane-manual OUTDIR\n", stderr);
        return 2;
    }
    const std::string root = argv[1];
    const std::string manDir = root + "/man/man1", completionDir = root + "/bash-completion/completions";
    if (!MakeFolders(manDir) || !MakeFolders(completionDir)) {
        std::fprintf(stderr, "orvane-manual: cannot create the folders under %s\n", root.c_str());
        return 1;
    }
    bool ok = true;
    for (const TToolManual &tool : {Pdf2WordManual(), Office2PdfManual()}) {
        // The call comes before "&& ok" so every file is still tried after a failure, while ok
        // stays false and the exit status becomes 1.
        ok = WriteText(manDir + "/" + tool.m_name + ".1", ManualPage(tool, OrvaneVersion())) && ok;
        ok = WriteText(completionDir + "/" + tool.m_name, BashCompletion(tool)) && ok;
    }
    return ok ? 0 : 1;
}
