#pragma once
// Every user can read a process's command line (ps, /proc/PID/cmdline), which the kernel reads
// from the process's own argument memory, and every copy forked from it shows the same. A
// secret given as an option is blanked there as soon as the options are parsed; the program
// keeps its own copy of the value.

#include <string>
#include <vector>

// Overwrites with NUL bytes the value of each of `options` in argv: the argument after
// "--name", or the part after "--name=". Arguments after "--" are names of files and stay.
void BlankSecretArguments(int argc, char **argv, const std::vector<std::string> &options);
