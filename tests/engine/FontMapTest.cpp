/*
 * Checks the font map reader: ReadMapValue joins, in file order, the values of every line starting
 * with the key and an equals sign, and LookUpFontMap reads the map from the folder the settings
 * name and trims the value.
 */
#include "FontMapFolder.h"
#include "engine/FontMap.h"
#include "platform/RunFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

class EngineFontMap : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }
    std::string Write(const std::string &text)
    {
        const std::string path = m_folder.Root() + "/xml2rtffont.map";
        // Binary mode writes the carriage return before the Baz line's newline as it stands, so
        // the test sees it dropped along with the line end.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    CRunFolder m_folder;
};

} // namespace

TEST_F(EngineFontMap, EveryLineStartingWithTheKeyContributes)
{
    // "Food", " Foo" and "xFoo" miss because a line must begin with exactly the key and then "=";
    // the first and last lines both match "Foo" and give "ArialBar".
    const std::string path = Write("Foo=Arial\n"
                                   "Food=Not this\n"
                                   " Foo=Not indented\n"
                                   "xFoo=Nor this\n"
                                   "foo=Nor another case\n"
                                   "\n"
                                   "Baz=  Times New Roman  \r\n"
                                   "Foo=Bar\n");
    const struct
    {
        const char *key;
        const char *value;
    } cases[] = {
        {"Foo", "ArialBar"},
        {"Baz", "  Times New Roman  "}, // line ends go, blanks stay
        {"foo", "Nor another case"},
        {"Qux", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadMapValue(path, c.key), c.value) << c.key;
}

TEST_F(EngineFontMap, NoFileNoValue)
{
    EXPECT_EQ(ReadMapValue("", "Foo"), "");
    EXPECT_EQ(ReadMapValue(m_folder.Root() + "/missing.map", "Foo"), "");
    EXPECT_EQ(ReadMapValue(m_folder.Root(), "Foo"), ""); // a folder is no map
}

TEST(EngineFontMapLookUp, FolderComesFromTheSettingsValue)
{
    // Unlike ReadMapValue, this path trims blanks and tabs around the value, so a value of spaces
    // only gives an empty name.
    CFontMapFolder::WriteMap("Baz= \t Liberation Serif  \nEmpty=   \n");
    EXPECT_EQ(LookUpFontMap("Baz"), "Liberation Serif");
    EXPECT_EQ(LookUpFontMap("Empty"), "");
    EXPECT_EQ(LookUpFontMap("Unlisted"), "");
}
