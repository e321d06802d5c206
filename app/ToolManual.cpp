/*
 * Writes two texts from one TToolManual: a roff manual page for section 1 and a bash completion
 * script. Both walk m_options in table order. Every free text that enters the page passes through
 * RoffText first, while the script sorts option names into case branches by argument name. No
 * state is kept between calls.
 */
#include "app/ToolManual.h"

namespace {

// Roff takes a leading dot or quote as a request and a backslash as an escape.
std::string RoffText(const std::string &text)
{
    // lineStart is true at the start and after each newline, so only a line's first character is
    // guarded: ".x\n'y" becomes "\&.x\n\&'y".
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        // A backslash becomes \e, which roff prints as a backslash, and a dash becomes \-, so
        // "a-b" is written "a\-b".
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

// This is a .TP paragraph with bold names and an italic argument on the tag line and the help text
// as its body. Short "-o", long "--out" and argument "DIR" give \fB\-o\fR, \fB\-\-out\fR
// \fIDIR\fR.
std::string RoffOption(const TOptionDoc &option)
{
    std::string line = ".TP\n";
    if (!option.m_short.empty())
        line += "\\fB" + RoffText(option.m_short) + "\\fR, ";
    line += "\\fB" + RoffText(option.m_long) + "\\fR";
    if (!option.m_argName.empty())
        line += " \\fI" + RoffText(option.m_argName) + "\\fR";
    return line + "\n" + RoffText(option.m_help) + "\n";
}

std::string Upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Bash function names may not hold dashes.
std::string FunctionName(const std::string &program)
{
    std::string name = "_" + program;
    for (char &c : name)
        if (c == '-')
            c = '_';
    return name;
}

} // namespace

std::string ManualPage(const TToolManual &tool, const std::string &version)
{
    std::string page = ".TH " + Upper(tool.m_name) + " 1 \"\" \"Orvane PDF Converter " + version +
                       "\" \"User Commands\"\n";
    page += ".SH NAME\n" + RoffText(tool.m_name) + " \\- " + RoffText(tool.m_summary) + "\n";
    page += ".SH SYNOPSIS\n\\fB" + RoffText(tool.m_name) + "\\fR " + RoffText(tool.m_synopsis) + "\n";
    page += ".SH DESCRIPTION\n" + RoffText(tool.m_description) + "\n";
    page += ".SH OPTIONS\n";
    for (const TOptionDoc &option : tool.m_options)
        page += RoffOption(option);
    // The "--" entry is not in the table, so it is added after every listed option.
    page += ".TP\n\\fB\\-\\-\\fR\nend of options; every later argument is a file\n";
    for (const auto &section : tool.m_sections)
        page += ".SH " + Upper(section.first) + "\n" + RoffText(section.second) + "\n";
    return page;
}

std::string BashCompletion(const TToolManual &tool)
{
    std::string options, dirOptions, fileOptions, valueOptions, listed;
    for (const TOptionDoc &option : tool.m_options) {
        if (!option.m_values.empty())
            listed += "        " + (option.m_short.empty() ? "" : option.m_short + "|") + option.m_long +
                      ") COMPREPLY=($(compgen -W \"" + option.m_values + "\" -- \"$cur\")); return ;;\n";
        for (const std::string &name : {option.m_short, option.m_long}) {
            if (name.empty())
                continue;
            options += " " + name;
            // DIR completes folders and F or FILE completes files. Any other argument without a
            // value list returns nothing, so nothing is offered while its value is typed.
            if (option.m_argName == "DIR")
                dirOptions += "|" + name;
            else if (option.m_argName == "F" || option.m_argName == "FILE")
                fileOptions += "|" + name;
            else if (!option.m_argName.empty() && option.m_values.empty())
                valueOptions += "|" + name;
        }
    }
    const std::string function = FunctionName(tool.m_name);
    std::string script = "# bash completion for " + tool.m_name + "\n" + function + "()\n{\n";
    script += "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n";
    script += "    case \"$prev\" in\n" + listed;
    // substr(1) drops the leading bar, so "|-o|--out" becomes "-o|--out". A branch is written only
    // when it has names.
    if (!dirOptions.empty())
        script += "        " + dirOptions.substr(1) + ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
    if (!fileOptions.empty())
        script += "        " + fileOptions.substr(1) + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    if (!valueOptions.empty())
        script += "        " + valueOptions.substr(1) + ") return ;;\n";
    script += "    esac\n";
    script += "    if [[ \"$cur\" == -* ]]; then\n";
    // The guard keeps substr(1) from throwing std::out_of_range when the table has no names.
    script += "        COMPREPLY=($(compgen -W \"" + options.substr(options.empty() ? 0 : 1) + "\" -- \"$cur\"))\n";
    script += "        return\n    fi\n";
    // Outside an option, folders and the files matching m_fileGlob are offered; the ! makes -X
    // drop every name that does not match.
    script += "    COMPREPLY=($(compgen -d -- \"$cur\") $(compgen -f -X '!" + tool.m_fileGlob + "' -- \"$cur\"))\n";
    script += "}\ncomplete -o filenames -F " + function + " " + tool.m_name + "\n";
    return script;
}
