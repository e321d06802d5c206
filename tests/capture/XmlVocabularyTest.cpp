// The writer and the reader of the intermediate XML share one table of attribute names: the
// capture of a page with every element on it may use no name outside the table, and must use
// every name in it, so that neither side can know an attribute the other does not.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/XmlVocabulary.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/support/TestPdf.h"

namespace {

// The attribute names of every element start in the XML; the text after a data element is
// left out, since it is the page's text and not markup.
std::set<std::string> WrittenNames(const std::string &xml)
{
    static const std::regex s_attribute(" ([A-Za-z]+)=\"");
    std::set<std::string> names;
    for (const std::string &line : SplitLines(xml)) {
        const std::string element = line.substr(0, line.find('>'));
        for (std::sregex_iterator it(element.begin(), element.end(), s_attribute), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

std::set<std::string> TableNames()
{
    return std::set<std::string>(std::begin(kXmlAttributeNames), std::end(kXmlAttributeNames));
}

std::string CaptureEveryElement()
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 60 700 Td (word \"quoted\" a=b) Tj ET");
    const SCaptureInfo info { "Jane Doe", "k1 k2", "A <subject>", "2024-01-02T03:04:05+00:00" };
    return CaptureXml(pdf.Build(), "doc", info);
}

TEST(XmlVocabulary, WriterUsesOnlyTableNames)
{
    const std::set<std::string> table = TableNames();
    const std::string xml = CaptureEveryElement();
    ASSERT_NE(xml.find("<text"), std::string::npos);
    for (const std::string &name : WrittenNames(xml))
        EXPECT_TRUE(table.count(name)) << "written but unknown to the reader: " << name;
}

TEST(XmlVocabulary, EveryTableNameIsWritten)
{
    const std::set<std::string> written = WrittenNames(CaptureEveryElement());
    for (const std::string &name : TableNames())
        EXPECT_TRUE(written.count(name)) << "in the table but never written: " << name;
}

TEST(XmlVocabulary, NamesAreDistinctAndPlain)
{
    EXPECT_EQ(TableNames().size(), static_cast<size_t>(EXmlAttribute::kCount));
    const std::regex plain("[A-Za-z]+");
    for (const char *name : kXmlAttributeNames)
        EXPECT_TRUE(std::regex_match(name, plain)) << name;
}

} // namespace
