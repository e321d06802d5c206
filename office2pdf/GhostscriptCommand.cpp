/*
 * Builds Ghostscript's argument vector for the PDF step and the text of its argument file.
 * GhostscriptArguments fixes the order: options, security file, output, parameter file, inputs and
 * information file. OutputFileArgument escapes the output path, and ArgumentFileText quotes each
 * security argument after Readable rejects those the quoting cannot carry.
 */
#include "office2pdf/GhostscriptCommand.h"

#include "office2pdf/ParameterFile.h"

#include <cstdlib>

namespace
{

// A backslash is refused only at the end or right before a double quote, where it would be read
// together with the quote. Every other backslash passes as it is.
bool Readable(const std::string &argument)
{
    for (size_t i = 0; i < argument.size(); ++i) {
        const char c = argument[i];
        if (c == '\n' || c == '\r' || c == '\0')
            return false;
        if (c == '\\' && (i + 1 == argument.size() || argument[i + 1] == '"'))
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> GhostscriptArguments(const TGhostscriptJob &job, const TPdfOptions &options)
{
    std::vector<std::string> argv = {job.m_program, "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite",
                                     "-dNEWPDF=false",
                                     std::string("-dPassThroughJPEGImages=") +
                                         (options.m_imageCompression == kImagesKeep ? "true" : "false"),
                                     "-dCompatibilityLevel=" + CompatibilityLevel(options)};
    // The "@" file is named only when there are security arguments; this function only names it
    // and does not write it.
    if (!SecurityArguments(options).empty())
        argv.push_back("@" + job.m_argumentFile);
    argv.push_back("-sOutputFile=" + OutputFileArgument(job.m_outputPath));
    argv.push_back("-f");
    argv.push_back(job.m_parameterFile);
    argv.insert(argv.end(), job.m_inputs.begin(), job.m_inputs.end());
    if (!DocumentInformation(options).empty())
        argv.push_back(job.m_informationFile);
    return argv;
}

std::string OutputFileArgument(const std::string &path)
{
    std::string result;
    for (char c : path) {
        result += c;
        // For example, "out%d.pdf" becomes "out%%d.pdf".
        if (c == '%')
            result += '%';
    }
    return result;
}

bool ArgumentFileText(const std::vector<std::string> &arguments, std::string &text, std::string &error)
{
    text.clear();
    for (const std::string &argument : arguments) {
        if (!Readable(argument)) {
            error = "a password holds a line break, a backslash before a double quote or a final "
                    "backslash, which Ghostscript cannot be given safely";
            return false;
        }
        std::string quoted = "\"";
        for (char c : argument)
            quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
        text += quoted + "\"\n";
    }
    return true;
}
