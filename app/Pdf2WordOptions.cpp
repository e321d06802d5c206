/*
 * Defines every command-line option of the converter once, as a table of short name, long name,
 * argument name, help text and setter, and builds the parser, the help text and the manual page
 * from that table. ParsePdf2WordOptions runs each option's setter through ParseCommandLine and
 * copies the options a child run needs into m_optionArgs. Once all arguments are read, it refuses
 * the combinations that cannot go together. The page-list check is also exported as
 * PageListProblem, so other callers judge a --pages list by the same rules. Help and manual share
 * the exit-status and limits texts, so they say the same thing.
 */
#include "app/Pdf2WordOptions.h"

#include "app/OptionTable.h"
#include "capture/OcrLanguages.h"


#include <algorithm>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <functional>
#include <iostream>

namespace {

// Upper bound for --jobs, and also the ceiling for the core count that -j 0 turns into.
const long kMaxJobs = 64;
// Far beyond any real document, and well inside the page numbers the pipeline holds.
const long kMaxPageNumber = 10000000;

// A page number written in digits alone, from 1 to kMaxPageNumber; 0 for anything else.
long PageNumberOf(const std::string &text)
{
    // Digits only and at most eight of them, so strtol cannot overflow and any sign, space or
    // trailing letter is refused: "12a" gives 0, while "00000007" gives 7.
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long number = std::strtol(text.c_str(), nullptr, 10);
    // Eight digits can still pass the limit: "99999999" is refused here and gives 0.
    return number <= kMaxPageNumber ? number : 0;
}

// Empty when every entry is a page ("7"), a range ("7-10") or an open range ("7-", page 7 to
// the end); else why not.
std::string PageListError(const std::string &list)
{
    std::string text = list;
    // Spaces are dropped first, so "1, 3 - 5" is checked as "1,3-5", and an entry quoted in a
    // reason appears without its spaces.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    if (text.empty())
        return "no page given";
    size_t start = 0;
    // Takes one comma-separated entry per pass. The first bad entry ends the walk with its reason,
    // and the last entry, which has no comma after it, ends it with success.
    for (;;) {
        const size_t comma = text.find(',', start);
        // With no comma left, the length npos takes the rest of the text as the entry.
        const std::string entry = text.substr(start, comma == std::string::npos ? comma : comma - start);
        const size_t dash = entry.find('-');
        // Only the first dash splits the entry. "-5" has an empty start and gives 0, and "7-8-9"
        // leaves "8-9" as the end, which PageNumberOf also refuses.
        const long first = PageNumberOf(entry.substr(0, dash));
        const std::string rest = dash == std::string::npos ? std::string() : entry.substr(dash + 1);
        // An entry without a dash, or an open range such as "7-", has no end text and ends at its
        // own first page, so "7-" passes the backwards check.
        const long last = rest.empty() ? first : PageNumberOf(rest);
        // An empty entry, as in "1,,2" or after a trailing comma, also fails here, because
        // PageNumberOf gives 0 for empty text.
        if (first == 0 || last == 0)
            return "'" + entry + "' is not a page number from 1 to " + std::to_string(kMaxPageNumber) +
                   " or a range of them";
        // "10-7" is refused, while "7-7" is a single page.
        if (last < first)
            return "a range runs backwards";
        if (comma == std::string::npos)
            return std::string();
        start = comma + 1;
    }
}

} // namespace

std::string PageListProblem(const std::string &list)
{
    // Puts the list as given, spaces included, in front of PageListError's reason. An accepted
    // list stays empty, and that empty result is what callers test for.
    const std::string reason = PageListError(list);
    return reason.empty() ? reason : "page list '" + list + "': " + reason;
}

namespace {

using TOption = TCliOption<TPdf2WordOptions>;

// "-" reads standard input, once: the workers of a batch get the password from us.
bool ReadPasswordFile(TPdf2WordOptions &o, const std::string &path, std::string &error)
{
    std::ifstream file;
    // For "-" the ifstream stays closed and the stream tested below is std::cin.
    if (path != "-")
        file.open(path, std::ios::binary);
    std::istream &in = path == "-" ? std::cin : file;
    // Catches a path that could not be opened, or a standard input already in a failed state.
    if (!in) {
        error = "cannot read the password file '" + path + "'";
        return false;
    }
    // Only the first line becomes the password; anything after it is never read.
    std::getline(in, o.m_password);
    // Drops the carriage return that a CRLF-ended file leaves at the end of the line.
    if (!o.m_password.empty() && o.m_password.back() == '\r')
        o.m_password.pop_back();
    // The flag is set even when the line is empty, so an empty password is still passed on as a
    // password.
    o.m_hasPassword = true;
    return true;
}

// Built on the first call and then shared by the parser, the help and the manual. Each setter gets
// the value and an error string, and returns false with a reason to refuse the value. A null short
// name means there is no short form, and a null argument name marks a flag with no value. A
// trailing word list, as on --format and --layout, names the values the setter accepts.
const std::vector<TOption> &Options()
{
    static const std::vector<TOption> options = {
        {"-o", "--output", "DIR", "write the documents into DIR (default: beside each PDF)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &) { o.m_outDir = v; return true; }},
        {"-p", "--pages", "LIST", "convert only these pages, e.g. \"1,3,5,7-10\"; \"5-\" is page 5 to the end (default: all)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             // Uses the same check as PageListProblem and keeps the list as text. PrepareRequest
             // parses it for each file, once that file's page count is known.
             e = PageListProblem(v);
             if (!e.empty())
                 return false;
             o.m_pages = v;
             return true;
         }},
        {"-f", "--format", "FMT", "output format: rtf (default), doc (Word 97-2003), docx or odt",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             // Only these four spellings are accepted, and case matters.
             if (v == "rtf" || v == "doc" || v == "docx" || v == "odt") {
                 o.m_format = v;
                 return true;
             }
             e = "unknown format '" + v + "' (use rtf, doc, docx or odt)";
             return false;
         },
         "rtf doc docx odt"},
        {nullptr, "--via-office", nullptr, "make docx through LibreOffice from the RTF, as doc and odt are",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_viaOffice = true; return true; }},
        {"-j", "--jobs", "N", "convert N files at once, each in a process of its own (default 1; 0: one per core)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             char *end = nullptr;
             // end must reach the terminator, so "4x" is refused. The accepted range is 0 to
             // kMaxJobs, where 0 asks for one job per core.
             const long jobs = std::strtol(v.c_str(), &end, 10);
             if (v.empty() || *end != '\0' || jobs < 0 || jobs > kMaxJobs) {
                 e = "jobs '" + v + "': give a number from 1 to " + std::to_string(kMaxJobs) + ", or 0 for one per core";
                 return false;
             }
             // hardware_concurrency may report 0. The clamp turns that into 1 and caps a large
             // machine at kMaxJobs, so 128 cores give 64 jobs.
             const long cores = std::clamp<long>(std::thread::hardware_concurrency(), 1, kMaxJobs);
             o.m_jobs = static_cast<int>(jobs == 0 ? cores : jobs);
             return true;
         }},
        {nullptr, "--layout", "MODE",
         "page layout: flowing (default), frames, styles, plain or lines",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             static const struct
             {
                 const char *name;
                 int mode;
             } kModes[] = {{"flowing", 0}, {"frames", 1}, {"styles", 2}, {"plain", 3}, {"lines", 5}};
             // Needs an exact, case-sensitive name. Mode number 4 has no name in this list, so it
             // cannot be chosen from the command line.
             for (const auto &mode : kModes)
                 if (v == mode.name) {
                     o.m_layout = mode.mode;
                     return true;
                 }
             e = "unknown layout '" + v + "' (use flowing, frames, styles, plain or lines)";
             return false;
         },
         "flowing frames styles plain lines"},
        {nullptr, "--timeout", "SECONDS",
         "stop a file that takes longer than this; 0: no limit (default 1200)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             // LimitOf gets the largest accepted value, and any negative result is taken as a
             // refused value.
             o.m_timeoutSeconds = LimitOf(v, 31536000);
             if (o.m_timeoutSeconds >= 0)
                 return true;
             e = "timeout '" + v + "': give whole seconds, 0 for no limit";
             return false;
         }},
        {nullptr, "--max-memory", "MB",
         "stop a file that needs more memory than this; 0: no limit (default 3072)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             o.m_maxMemoryMb = LimitOf(v, 16777216);
             // Only 0 (no limit) or 256 and above pass: "128" is refused, and so is a negative
             // result from LimitOf.
             if (o.m_maxMemoryMb == 0 || o.m_maxMemoryMb >= 256)
                 return true;
             e = "max-memory '" + v + "': give megabytes, at least 256, 0 for no limit";
             return false;
         }},
        {nullptr, "--password", "PW",
         "password of the PDF files; other users can read it in 'ps' while the program starts: --password-file is safer",
         [](TPdf2WordOptions &o, const std::string &v, std::string &) {
             // The value stays in memory only. ParsePdf2WordOptions keeps --password off
             // m_optionArgs, so it is not forwarded to child runs.
             o.m_password = v;
             o.m_hasPassword = true;
             return true;
         }},
        {nullptr, "--password-file", "F", "read the password from the first line of F ('-': standard input)",
         ReadPasswordFile},
        {nullptr, "--keep-xml", "DIR", "copy the intermediate XML of each file into DIR",
         [](TPdf2WordOptions &o, const std::string &v, std::string &) { o.m_keepXmlDir = v; return true; }},
        {nullptr, "--ocr", "MODE", "recognise the text of scanned pages: auto (pages without usable text, the default), always or never",
         [](TPdf2WordOptions &o, const std::string &v, std::string &e) {
             // ParseOcrMode writes the mode into the settings only when it accepts the text.
             if (ParseOcrMode(v, o.m_ocr.m_mode))
                 return true;
             e = "unknown OCR mode '" + v + "' (use auto, always or never)";
             return false;
         }},
        {nullptr, "--ocr-lang", "LANGS", "languages of the scanned text, e.g. deu+eng (default: the locale's, with eng)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &) { o.m_ocr.m_languages = v; return true; }},
        {nullptr, "--ocr-keep-image", nullptr, "keep the scan as the page's picture under the recognised text",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_ocr.m_keepImage = true; return true; }},
        {nullptr, "--no-pictures", nullptr, "leave the pictures out (drawings and text stay)",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_noPictures = true; return true; }},
        {nullptr, "--no-tables", nullptr, "leave ruled tables as text and drawings",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_noTables = true; return true; }},
        {"-r", "--recursive", nullptr, "convert every PDF below the folders given, mirroring their tree under -o",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_recursive = true; return true; }},
        {nullptr, "--files-from", "F", "convert the files listed in F, one a line ('-': standard input)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &) { o.m_filesFrom = v; return true; }},
        {"-0", "--null", nullptr, "the --files-from list is separated by NUL characters, not lines",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_nulSeparated = true; return true; }},
        {nullptr, "--report", "FILE", "write a JSON record of every file to FILE ('-': standard output)",
         [](TPdf2WordOptions &o, const std::string &v, std::string &) { o.m_reportPath = v; return true; }},
        {"-q", "--quiet", nullptr, "print errors only",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_quiet = true; return true; }},
        {"-v", "--verbose", nullptr, "also print the messages of the PDF reader and the converter",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_verbose = true; return true; }},
        {"-y", "--overwrite", nullptr, "replace existing output files",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_overwrite = true; return true; }},
        {nullptr, "--skip-existing", nullptr, "skip a file whose output exists (no failure): a rerun converts only what is missing",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_skipExisting = true; return true; }},
        {"-h", "--help", nullptr, "show this help",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_help = true; return true; }},
        {nullptr, "--version", nullptr, "show the version",
         [](TPdf2WordOptions &o, const std::string &, std::string &) { o.m_version = true; return true; }},
    };
    return options;
}


} // namespace

bool ParsePdf2WordOptions(const std::vector<std::string> &args, TPdf2WordOptions &options,
                          std::string &error)
{
    // Set when --password-file reads standard input. This lets a --files-from list on the same
    // input be refused after all arguments are read, whichever of the two came first.
    bool passwordFromStdin = false;
    const TApplyOption<TPdf2WordOptions> apply = [&](const TOption &option, const std::string &name,
                                                     const std::string &value, std::string &reason) {
        // Recorded before the setter runs, so it holds even when reading the password fails.
        passwordFromStdin = passwordFromStdin || (name == "--password-file" && value == "-");
        // A refused value stops the whole parse with the setter's reason.
        if (!option.m_set(options, value, reason))
            return false;
        // A batch hands the same choices on to the program converting each file; the password
        // goes to it through a pipe, never on its command line.
        // The list of files, the report and what is printed are this process's alone.
        static const char *const kOwnOptions[] = {"--password", "--password-file", "-r", "--recursive",
                                                  "--files-from", "-0", "--null", "--report",
                                                  "-q", "--quiet", "-v", "--verbose", "--skip-existing"};
        // Options are matched by the spelling actually used, which is why both the short and the
        // long form of each one are listed.
        for (const char *own : kOwnOptions)
            if (name == own)
                return true;
        // Every other option is forwarded as spelled, with its value when it takes one: "-j 4"
        // adds "-j" and "4", and "-y" adds just "-y".
        options.m_optionArgs.push_back(name);
        if (option.m_argName)
            options.m_optionArgs.push_back(value);
        return true;
    };
    // ParseCommandLine puts the non-option arguments into m_files and calls apply once for each
    // option, in order.
    if (!ParseCommandLine(args, Options(), options.m_files, apply, error))
        return false;
    // Help and version need no input. A --files-from list counts as input before it is read.
    if (options.m_files.empty() && options.m_filesFrom.empty() && !options.m_help && !options.m_version) {
        error = "no PDF file given";
        return false;
    }
    if (options.m_overwrite && options.m_skipExisting) {
        error = "--overwrite and --skip-existing cannot go together";
        return false;
    }
    if (options.m_quiet && options.m_verbose) {
        error = "--quiet and --verbose cannot go together";
        return false;
    }
    // Checked only after all arguments, so "--ocr never" anywhere on the line skips the language
    // check. An empty language list is not checked here either.
    if (options.m_ocr.m_mode != eOcrNever && !options.m_ocr.m_languages.empty()) {
        error = MissingOcrLanguages(options.m_ocr.m_languages);
        if (!error.empty())
            return false;
    }
    if (options.m_filesFrom == "-" && passwordFromStdin) {
        error = "--password-file and --files-from cannot both read standard input";
        return false;
    }
    return true;
}

namespace {

const char *const kExitStatus = "0 when every file converted, 1 when any failed, 2 for a usage error.";
// The manual's sections use these same constants, so the help and the manual cannot differ.
const char *const kLimitsAndSignals = "Every file converts in a process of its own, under the time and memory limits.\n"
                                      "One Ctrl-C, SIGTERM or SIGHUP stops the run within about a second; nothing of the\n"
                                      "stopped files is left.";

const char *const kExamples =
    "orvane-pdf2word -o out report.pdf letter.pdf\n"
    "converts two files into the folder out (made when missing).\n\n"
    "orvane-pdf2word -r -j 0 -q --skip-existing -o /converted --report run.json /archive\n"
    "converts every PDF below /archive into the same place below /converted, one file per core, printing only the "
    "failures; run again, it converts only what is still missing.\n\n"
    "find . -iname '*.pdf' -print0 | orvane-pdf2word --files-from - -0 -f docx -y\n"
    "converts a list made by another program into Word documents beside the PDFs, replacing earlier ones.\n\n"
    "orvane-pdf2word --password-file pw.txt -p 1-3 locked.pdf\n"
    "converts the first three pages of a locked PDF, its password read from the first line of pw.txt.";

const char *const kReportFields =
    "--report writes a JSON array with one record per input, in input order: input (the file as given), status "
    "(converted, skipped or failed), reason (the text printed for a file not converted, else null), output (the "
    "document written, else null), pages (of the PDF; 0 when it could not be read), pictures_kept, "
    "pictures_left_out, seconds and peak_memory_kb (of the file's worker; 0 for a file refused before one started) "
    "and fonts_substituted (the PDF's names of the fonts written as the closest common face).";

} // namespace

std::string Pdf2WordHelp()
{
    // Puts together the usage lines, the table's option lines, and then the limits and exit-status
    // texts that the manual also uses.
    std::string text = "Usage: orvane-pdf2word [options] FILE.pdf...\n"
                       "       orvane-pdf2word -r [options] FOLDER...\n"
                       "Converts PDF files into editable documents.\n\nOptions:\n";
    text += OptionHelpLines(Options(), 28);
    // "--" is not an entry in the table, so its help line is written by hand here.
    text += "  --                        end of options; every later argument is a file\n\n";
    text += kLimitsAndSignals;
    text += "\n\nExit status: ";
    text += kExitStatus;
    text += "\n";
    return text;
}

TToolManual Pdf2WordManual()
{
    TToolManual tool;
    tool.m_name = "orvane-pdf2word";
    tool.m_summary = "convert PDF files into editable RTF and Word documents";
    tool.m_synopsis = "[options] FILE.pdf|FOLDER...";
    tool.m_description =
        "Converts each PDF file into a document that a word processor can edit: the text of every page "
        "with its fonts, colours and links, rebuilt as sections, columns and paragraphs, with the pages' "
        "pictures and drawings. Each output file appears under its final name only when complete; "
        "a file that cannot be converted is reported and the other files still convert.";
    // The option docs come from the same table as the parser, so the manual lists exactly the
    // options the parser accepts.
    tool.m_options = OptionDocs(Options());
    // Matches a .pdf extension in any mix of upper and lower case.
    tool.m_fileGlob = "*.[pP][dD][fF]";
    tool.m_sections = {
        {"Limits and signals", kLimitsAndSignals},
        {"Exit status", kExitStatus},
        {"Report", kReportFields},
        {"Examples", kExamples},
        {"Environment", "ORVANE_GS names the Ghostscript program (default: gs on PATH); "
                        "ORVANE_SOFFICE the office program used for Word output."},
        {"See also", "orvane-office2pdf(1)"},
    };
    return tool;
}

bool DocxThroughOffice(const TPdf2WordOptions &options)
{
    // Only the --via-office flag decides; the format is not looked at here. CDocumentOutput
    // receives both the format and this flag.
    return options.m_viaOffice;
}
