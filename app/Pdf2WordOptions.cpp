#include "app/Pdf2WordOptions.h"

#include "app/OptionTable.h"

#include "pipeline/ConvertPara.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

const long kMaxJobs = 64;

using TOption = TCliOption<TPdf2WordOptions>;

bool ReadPasswordFile(TPdf2WordOptions &o, const std::string &path, std::string &error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the password file '" + path + "'";
        return false;
    }
    std::getline(in, o.m_password);
    if (!o.m_password.empty() && o.m_password.back() == '\r')
        o.m_password.pop_back();
    o.m_hasPassword = true;
    return true;
}

const std::vector<TOption> &Options()
{
    static const std::vector<TOption> options = {
        {"-o", "--output", "DIR", "write the documents into DIR (default: beside each PDF)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &) { o.m_outDir = v; return true; }},
        {"-p", "--pages", "LIST", "convert only these pages, e.g. \"1,3,5,7-10\" (default: all)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             TPageList pages;
             if (!ParsePageList(v, pages)) {
                 e = "page list '" + v + "': a range runs backwards";
                 return false;
             }
             o.m_pages = v;
             return true;
         }},
        {"-f", "--format", "FMT", "output format: rtf (default), doc (Word 97-2003), docx or odt",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             if (v == "rtf" || v == "doc" || v == "docx" || v == "odt") {
                 o.m_format = v;
                 return true;
             }
             e = "unknown format '" + v + "' (use rtf, doc, docx or odt)";
             return false;
         }},
        {"-j", "--jobs", "N", "convert N files at once, each in a process of its own (default 1)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             char *end = nullptr;
             const long jobs = std::strtol(v.c_str(), &end, 10);
             if (v.empty() || *end != '\0' || jobs < 1 || jobs > kMaxJobs) {
                 e = "jobs '" + v + "': give a number from 1 to " + std::to_string(kMaxJobs);
                 return false;
             }
             o.m_jobs = static_cast<int>(jobs);
             return true;
         }},
        {nullptr, "--layout", "MODE",
         "page layout: flowing (default), frames, styles or plain",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             static const char *const kModes[] = {"flowing", "frames", "styles", "plain"};
             for (int mode = 0; mode < 4; ++mode)
                 if (v == kModes[mode]) {
                     o.m_layout = mode;
                     return true;
                 }
             e = "unknown layout '" + v + "' (use flowing, frames, styles or plain)";
             return false;
         }},
        {nullptr, "--password", "PW", "password of the PDF files",
         [](TPdf2WordOptions &o, const std::string &v, std::string &) {
             o.m_password = v;
             o.m_hasPassword = true;
             return true;
         }},
        {nullptr, "--password-file", "F", "read the password from the first line of F", ReadPasswordFile},
        {nullptr, "--keep-xml", "DIR", "copy the intermediate XML of each file into DIR",
         [](TPdf2WordOptions &o, const std::string &v, std::string &) { o.m_keepXmlDir = v; return true; }},
        {nullptr, "--no-pictures", nullptr, "leave the pictures out (drawings and text stay)",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_noPictures = true; return true; }},
        {nullptr, "--no-tables", nullptr, "leave ruled tables as text and drawings",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_noTables = true; return true; }},
        {"-y", "--overwrite", nullptr, "replace existing output files",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_overwrite = true; return true; }},
        {"-h", "--help", nullptr, "show this help",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_help = true; return true; }},
    };
    return options;
}


} // namespace

bool ParsePdf2WordOptions(const std::vector<std::string> &args, TPdf2WordOptions &options,
                          std::string &error)
{
    const TApplyOption<TPdf2WordOptions> apply = [&](const TOption &option, const std::string &name,
                                                     const std::string &value, std::string &reason) {
        if (!option.m_set(options, value, reason))
            return false;
        // A batch hands the same choices on to the program converting each file.
        options.m_optionArgs.push_back(name);
        if (option.m_argName)
            options.m_optionArgs.push_back(value);
        return true;
    };
    if (!ParseCommandLine(args, Options(), options.m_files, apply, error))
        return false;
    if (options.m_files.empty() && !options.m_help) {
        error = "no PDF file given";
        return false;
    }
    return true;
}

std::string Pdf2WordHelp()
{
    std::string text = "Usage: orvane-pdf2word [options] FILE.pdf...\n"
                       "Converts PDF files into editable documents.\n\nOptions:\n";
    text += OptionHelpLines(Options(), 28);
    text += "  --                        end of options; every later argument is a file\n"
            "\nExit status: 0 when every file converted, 1 when any failed, 2 for a usage error.\n";
    return text;
}
