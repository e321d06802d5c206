// Damaged intermediate XML files (kept from fuzzing and written by hand) through the whole
// engine in every layout mode: no crash, and the RTF written keeps its braces balanced.

#include "EngineRun.h"

#include "engine/RtfDocument.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <cstdio>

namespace {

std::vector<std::string> FixtureFiles()
{
    std::vector<std::string> files;
    const std::string folder = std::string(ORVANE_FIXTURES) + "/xml";
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir))
            if (entry->d_name[0] != '.')
                files.push_back(folder + "/" + entry->d_name);
        closedir(dir);
    }
    return files;
}

TEST(EngineRegression, DamagedXmlNeverUnbalancesTheRtf)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::vector<std::string> files = FixtureFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string &xml : files) {
        for (uint8_t mode = 0; mode <= kLayoutLines; ++mode) {
            const std::string rtf = folder.Root() + "/out.rtf";
            std::remove(rtf.c_str());
            if (!RunEngine(xml, rtf, mode, 4))
                continue;
            EXPECT_TRUE(RtfBracesBalanced(ReadFile(rtf))) << xml << " mode " << int(mode);
        }
    }
}

TEST(EngineRegression, BraceCheckerSeesEscapes)
{
    EXPECT_TRUE(RtfBracesBalanced("{\\rtf1 {a\\{b} \\\\}"));
    EXPECT_FALSE(RtfBracesBalanced("{\\rtf1 {a\\\\{b}"));
    EXPECT_FALSE(RtfBracesBalanced("}{"));
}

} // namespace
