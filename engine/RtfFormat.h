#pragma once
// printf-style formatting into a string, for the RTF fragments the engine writes.

#include <string>

__attribute__((format(printf, 1, 2))) std::string Format(const char *format, ...);
