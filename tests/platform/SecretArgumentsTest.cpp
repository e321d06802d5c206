/*
 * Checks that BlankSecretArguments overwrites, in place, the values of the named password options,
 * so they no longer show in the argument list. Shown passes it mutable copies and prints each
 * argument with NUL bytes as '_', so a blanked value keeps its length.
 */
#include "platform/SecretArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The arguments as ps would show them after the secrets were blanked: NUL bytes as '_'.
std::string Shown(std::vector<std::string> args)
{
    // argv points into the strings held in args, so the blanking shows up there.
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    BlankSecretArguments(static_cast<int>(argv.size()), argv.data(), {"--password", "--owner-password"});
    std::string shown;
    for (const std::string &arg : args) {
        for (char c : arg)
            shown += c ? c : '_';
        shown += ' ';
    }
    return shown;
}

} // namespace

TEST(PlatformSecretArguments, SecretValuesAreBlankedAndNothingElse)
{
    const struct
    {
        std::vector<std::string> m_args;
        const char *m_shown;
    } cases[] = {
        {{"prog", "--password", "abc", "a.pdf"}, "prog --password ___ a.pdf "},
        {{"prog", "--password=abc", "a.pdf"}, "prog --password=___ a.pdf "},
        {{"prog", "--owner-password", "xy", "--password", "z"}, "prog --owner-password __ --password _ "},
        {{"prog", "--passwordx", "abc"}, "prog --passwordx abc "},
        {{"prog", "--", "--password", "abc"}, "prog -- --password abc "},
        {{"prog", "--password"}, "prog --password "},
    };
    // Values are blanked both as the next argument and after '='. A longer option name, anything
    // after "--" and an option with no value are left alone.
    for (const auto &c : cases)
        EXPECT_EQ(Shown(c.m_args), c.m_shown);
}
