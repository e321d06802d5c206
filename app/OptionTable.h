#pragma once
// The command-line tools define each option once, in a table that both the parser and the help
// text read. This is the walk over the arguments that every tool shares.

#include "app/ToolManual.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// A whole number from 1 to `most`, or 0 for "no limit"; -1 for anything else.
inline long LimitOf(const std::string &text, long most)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value <= most ? value : -1;
}

template <class TOptions>
struct TCliOption
{
    const char *m_short;   // may be null
    const char *m_long;
    const char *m_argName; // null for a switch
    const char *m_help;
    std::function<bool(TOptions &, const std::string &, std::string &)> m_set;
    const char *m_values = nullptr; // the values the shell offers, blank-separated; may be null
};

// Applies one recognised option with its value; false with the reason in error.
template <class TOptions>
using TApplyOption = std::function<bool(const TCliOption<TOptions> &, const std::string &name,
                                        const std::string &value, std::string &error)>;

// Options by the table ("--name=value" or "--name value"); every other argument, and all after
// "--", is a file. False on a usage error, with the reason in error.
template <class TOptions>
bool ParseCommandLine(const std::vector<std::string> &args, const std::vector<TCliOption<TOptions>> &table,
                      std::vector<std::string> &files, const TApplyOption<TOptions> &apply, std::string &error)
{
    bool filesOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (filesOnly || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            filesOnly = true;
            continue;
        }
        std::string name = arg;
        std::string value;
        bool inlineValue = false;
        const size_t equals = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            inlineValue = true;
        }
        auto option = std::find_if(table.begin(), table.end(), [&](const TCliOption<TOptions> &o) {
            return (o.m_short && name == o.m_short) || name == o.m_long;
        });
        if (option == table.end()) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (option->m_argName && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = "option '" + name + "' needs " + option->m_argName;
                return false;
            }
            value = args[++i];
        } else if (!option->m_argName && inlineValue) {
            error = "option '" + name + "' takes no value";
            return false;
        }
        if (!apply(*option, name, value, error))
            return false;
    }
    return true;
}

// One help line per option, the descriptions starting at `column`.
template <class TOptions>
std::string OptionHelpLines(const std::vector<TCliOption<TOptions>> &table, size_t column)
{
    std::string text;
    for (const TCliOption<TOptions> &option : table) {
        std::string names = std::string("  ") + (option.m_short ? option.m_short + std::string(", ") : "    ") +
                            option.m_long + (option.m_argName ? std::string(" ") + option.m_argName : "");
        names.resize(std::max(names.size() + 2, column), ' ');
        text += names + option.m_help + "\n";
    }
    return text;
}

// The table without its setters, for the manual page and the shell completion.
template <class TOptions>
std::vector<TOptionDoc> OptionDocs(const std::vector<TCliOption<TOptions>> &table)
{
    std::vector<TOptionDoc> docs;
    for (const TCliOption<TOptions> &option : table)
        docs.push_back({option.m_short ? option.m_short : "", option.m_long, option.m_argName ? option.m_argName : "",
                        option.m_help, option.m_values ? option.m_values : ""});
    return docs;
}
