#pragma once
// The version of the tools, set once in the top CMakeLists.txt (project VERSION).

const char *OrvaneVersion();
