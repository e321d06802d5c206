/*
 * Checks .docx packages by running unzip and xmllint as child processes, each function working in
 * a scratch folder of its own. The tools write their output to files in that folder, and those
 * files are then read back. CheckDocxPackage runs the steps in order: the zip integrity test, then
 * the entry list from DocxEntries, then the three required parts, then a lint of each .xml and
 * .rels part extracted into one reused file. It returns the first failure as text.
 */
#include "tests/support/DocxCheck.h"

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <sstream>

namespace {

bool EndsWith(const std::string &text, const std::string &end)
{
    // The size check stops the subtraction from wrapping when the end is longer than the text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Standard output and standard error both go to one file, so the returned text carries the tool's
// own messages for a failure report; the exit status goes out through `result`.
std::string Run(const std::vector<std::string> &argv, const std::string &outPath, TProcessResult &result)
{
    TProcessOptions options;
    options.m_stdoutPath = outPath;
    options.m_stderrPath = outPath;
    result = RunProcess(argv, options);
    return ReadFile(outPath);
}

// unzip takes member names as wildcard patterns: '[' stands for itself only inside brackets.
std::string Literal(const std::string &name)
{
    // For example, "[Content_Types].xml" becomes "[[]Content_Types].xml", which unzip matches only
    // against that exact name.
    std::string pattern;
    for (char c : name)
        pattern += c == '[' ? std::string("[[]") : std::string(1, c);
    return pattern;
}

} // namespace

std::vector<std::string> DocxEntries(const std::string &docx)
{
    CRunFolder folder;
    if (!folder.Create())
        return {};
    TProcessOptions options;
    options.m_stdoutPath = folder.Root() + "/list";
    options.m_stderrPath = "-";
    // With -Z1 unzip prints one entry name per line, which the loop below splits into the result.
    if (!RunProcess({"unzip", "-Z1", docx}, options).Succeeded())
        return {};
    std::vector<std::string> names;
    std::istringstream lines(ReadFile(folder.Root() + "/list"));
    for (std::string line; std::getline(lines, line);)
        names.push_back(line);
    return names;
}

std::string DocxEntry(const std::string &docx, const std::string &name)
{
    CRunFolder folder;
    if (!folder.Create())
        return std::string();
    TProcessOptions options;
    options.m_stdoutPath = folder.Root() + "/entry";
    options.m_stderrPath = "-";
    // With -p unzip writes the member's bytes to standard output, which lands in the scratch file.
    if (!RunProcess({"unzip", "-p", docx, Literal(name)}, options).Succeeded())
        return std::string();
    return ReadFile(folder.Root() + "/entry");
}

std::string CheckDocxPackage(const std::string &docx)
{
    CRunFolder folder;
    if (!folder.Create())
        return "no scratch folder";
    TProcessResult result;
    // With -t unzip tests every member's data, and -q keeps the output down to problems.
    const std::string tested = Run({"unzip", "-t", "-q", docx}, folder.Root() + "/unzip", result);
    if (!result.Succeeded())
        return "unzip -t: " + tested;
    const std::vector<std::string> names = DocxEntries(docx);
    for (const char *needed : {"[Content_Types].xml", "_rels/.rels", "word/document.xml"})
        if (std::find(names.begin(), names.end(), needed) == names.end())
            return std::string("missing part ") + needed;
    for (const std::string &name : names) {
        if (!EndsWith(name, ".xml") && !EndsWith(name, ".rels"))
            continue;
        // Each part overwrites the same file, since only one is linted at a time.
        const std::string part = folder.Root() + "/part.xml";
        TProcessOptions options;
        options.m_stdoutPath = part;
        RunProcess({"unzip", "-p", docx, Literal(name)}, options);
        const std::string lint = Run({"xmllint", "--noout", part}, folder.Root() + "/lint", result);
        if (!result.Succeeded())
            return "xmllint " + name + ": " + lint;
    }
    // An empty string means every check passed.
    return std::string();
}
