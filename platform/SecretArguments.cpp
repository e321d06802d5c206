/*
 * Scans argv up to a literal "--" and zero-fills in place the value of each listed option, given
 * either as the next argument or after '='.
 */
#include "platform/SecretArguments.h"

#include <cstring>

namespace
{

void Blank(char *text)
{
    std::memset(text, 0, std::strlen(text));
}

} // namespace

void BlankSecretArguments(int argc, char **argv, const std::vector<std::string> &options)
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        for (const std::string &option : options) {
            // Skips past the value; a bare option as the last argument blanks nothing.
            if (argv[i] == option && i + 1 < argc) {
                Blank(argv[++i]);
                break;
            }
            if (std::strncmp(argv[i], option.c_str(), option.size()) == 0 && argv[i][option.size()] == '=') {
                Blank(argv[i] + option.size() + 1);
                break;
            }
        }
    }
}
