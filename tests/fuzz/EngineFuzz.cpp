// libFuzzer target: any bytes as an intermediate XML file, through the reader and the whole
// engine in every layout mode. Fails when the engine crashes or writes unbalanced braces.

#include "tests/engine/EngineRun.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/orvane-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    const std::string xml = folder + "/in.xml";
    const std::string rtf = folder + "/out.rtf";
    {
        std::ofstream out(xml, std::ios::binary);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    const uint8_t mode = size ? data[size - 1] % 6 : 0;
    if (RunEngine(xml, rtf, mode, 4)) {
        std::ifstream in(rtf, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!RtfBracesBalanced(text.str())) {
            std::fprintf(stderr, "unbalanced RTF braces in mode %u\n", mode);
            std::abort();
        }
    }
    std::remove(rtf.c_str());
    return 0;
}
