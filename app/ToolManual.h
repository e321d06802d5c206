#pragma once
// What a command-line tool tells about itself, gathered from its option table: the help text,
// the manual page and the shell completion are all written from it, so they cannot disagree.

#include <string>
#include <vector>

struct TOptionDoc
{
    std::string m_short; // empty: no short name
    std::string m_long;
    std::string m_argName; // empty: a switch
    std::string m_help;
    std::string m_values; // the values the shell offers, blank-separated; empty: any
};

struct TToolManual
{
    std::string m_name;       // program name, e.g. orvane-pdf2word
    std::string m_summary;    // one line for the NAME section
    std::string m_synopsis;   // arguments after the program name
    std::string m_description;
    std::vector<TOptionDoc> m_options;
    std::string m_fileGlob;   // the inputs the shell offers, e.g. "*.pdf"
    std::vector<std::pair<std::string, std::string>> m_sections; // further sections: title, text
};

// The manual page in roff (man(7)), for section 1.
std::string ManualPage(const TToolManual &tool, const std::string &version);

// A bash completion script for the tool: option names, folders for DIR, the values of an option
// that has a list of them, files for the rest.
std::string BashCompletion(const TToolManual &tool);
