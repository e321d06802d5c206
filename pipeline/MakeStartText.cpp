// Build step: writes the picture jobs' prologue "starttext.ps" to the path given.

#include "pipeline/PsPrologue.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_starttext OUTPUT\n");
        return 2;
    }
    if (!WritePsPrologue(argv[1])) {
        std::fprintf(stderr, "make_starttext: cannot write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
