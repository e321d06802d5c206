#include "engine/RtfDocument.h"
#include "engine/RtfHyperlinks.h"
#include "engine/RtfPage.h"
#include "engine/RtfSentence.h"
#include "engine/RtfXmlParse.h"
#include "engine/RtfXmlText.h"

#include <gtest/gtest.h>

namespace
{

const char kPrefix[] = "doc.xml";

std::string Field(const std::string &target, const std::string &display)
{
    return "{\\field{\\*\\fldinst{HYPERLINK \"" + target + "\"}}{\\fldrslt {" + display + "}}}";
}

// Braces that are not escaped by a backslash, opening counted +1 and closing -1; -1 as soon
// as a closing one has no partner.
int32_t BraceBalance(const std::string &rtf)
{
    int32_t depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        if (depth < 0)
            return -1;
    }
    return depth;
}

TRtfWord<void> *NewRun(const std::string &text, uint8_t style = 0)
{
    auto *run = new TRtfWord<void>;
    run->m_text = text;
    run->m_style = style;
    run->m_hScale = 100;
    return run;
}

} // namespace

TEST(EngineHyperlinks, LinksBecomeFields)
{
    const struct
    {
        std::string fragment, rtf;
    } cases[] = {
        {"", ""},
        {"no links here", "no links here"},
        {"see <#dsAnchor#http://a.example/~dsAnchor#>site</~dsAnchor#> now",
         "see " + Field("http://a.example/", "site") + " now"},
        // Targets into the converted file keep only their anchor.
        {"<#dsAnchor#doc.xml#3~dsAnchor#>page 3</~dsAnchor#>", Field("#3", "page 3")},
        {"<#dsAnchor#doc.xml~dsAnchor#>top</~dsAnchor#>!", "top!"},
        // A quote in the target stays inside the field's argument: RTF text \\" is the field's \".
        {"<#dsAnchor#http://q.example/\"a\"~dsAnchor#>q</~dsAnchor#>", Field("http://q.example/\\\\\"a\\\\\"", "q")},
        {"<#dsAnchor#~dsAnchor#>nothing</~dsAnchor#>", "nothing"},
        // Only a leading prefix is removed.
        {"<#dsAnchor#x/doc.xml~dsAnchor#>d</~dsAnchor#>", Field("x/doc.xml", "d")},
        {"a<#dsAnchor#t1~dsAnchor#>one</~dsAnchor#>b<#dsAnchor#t2~dsAnchor#>two</~dsAnchor#>c",
         "a" + Field("t1", "one") + "b" + Field("t2", "two") + "c"},
        // Start markers inside a target are dropped from it.
        {"<#dsAnchor#u<#dsAnchor#v~dsAnchor#>d</~dsAnchor#>", Field("uv", "d")},
        // Without a middle marker the whole link is dropped.
        {"x<#dsAnchor#target</~dsAnchor#>y", "xy"},
        {"x<#dsAnchor#a</~dsAnchor#>y~dsAnchor#>z", "xy~dsAnchor#>z"},
        {"stray</~dsAnchor#> end</~dsAnchor#>", "stray end"},
        // A start without an end stops the walk; the rest is copied, bar stray end markers.
        {"<#dsAnchor#t~dsAnchor#>d</~dsAnchor#> and <#dsAnchor#u~dsAnchor#>e",
         Field("t", "d") + " and <#dsAnchor#u~dsAnchor#>e"},
        {"</~dsAnchor#>x<#dsAnchor#u~dsAnchor#>e", "x<#dsAnchor#u~dsAnchor#>e"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApplyHyperlinks(c.fragment, kPrefix), c.rtf) << c.fragment;
}

TEST(EngineHyperlinks, WithoutPrefixTargetsStayWhole)
{
    EXPECT_EQ(ApplyHyperlinks("<#dsAnchor#doc.xml#3~dsAnchor#>p</~dsAnchor#>", ""),
              Field("doc.xml#3", "p"));
}

TEST(EngineHyperlinks, StrippingKeepsDisplayTexts)
{
    const struct
    {
        const char *fragment, *text;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a<#dsAnchor#t1~dsAnchor#>one</~dsAnchor#>b<#dsAnchor#doc.xml~dsAnchor#>two</~dsAnchor#>c",
         "aonebtwoc"},
        {"x<#dsAnchor#target</~dsAnchor#>y", "xy"},
        {"stray</~dsAnchor#>", "stray"},
        {"<#dsAnchor#u~dsAnchor#>e", "<#dsAnchor#u~dsAnchor#>e"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StripHyperlinks(c.fragment), c.text) << c.fragment;
}

TEST(EngineHyperlinks, LinkAcrossTwoRunsStaysBalanced)
{
    CRtfSentence sentence;
    sentence.AddTail(NewRun("Go <#dsAnchor#http://x.example/~dsAnchor#>bold "));
    sentence.AddTail(NewRun("part</~dsAnchor#> after", kStyleBold));
    const std::string fragment = "{" + sentence.GetRtf(0, false) + "}";
    const std::string rtf = ApplyHyperlinks(fragment, kPrefix);
    EXPECT_EQ(rtf, "{\\fs20\\cf0\\f0\\charscalex100 {Go " +
                       Field("http://x.example/", "bold }\\fs20\\cf0\\f0\\charscalex100\\b {part") +
                       " after}\\b0 }");
    EXPECT_EQ(BraceBalance(fragment), 0);
    EXPECT_EQ(BraceBalance(rtf), 0);
}

TEST(EngineHyperlinks, ItemWithoutPageHasNoPrefix)
{
    CRtfXmlText item;
    const std::string fragment = "<#dsAnchor#doc.xml#3~dsAnchor#>p</~dsAnchor#>";
    EXPECT_EQ(item.ApplyHyperlinks(fragment), Field("doc.xml#3", "p"));
    EXPECT_EQ(item.ApplyHyperlinks(""), "");
    EXPECT_EQ(item.StripHyperlinks(fragment + "</~dsAnchor#>"), "p");
}

TEST(EngineHyperlinks, ItemTakesThePrefixFromItsDocument)
{
    // The prefix is the intermediate file's name; the file need not exist for that.
    CRtfDocument document(new CRtfXmlParse("/nowhere/tmpd/doc.xml"), "");
    CRtfPage page(&document, 1);
    CRtfXmlText item;
    item.m_page = &page;
    const std::string fragment = "<#dsAnchor#doc.xml#3~dsAnchor#>p</~dsAnchor#>"
                                 "<#dsAnchor#doc.xml~dsAnchor#>top</~dsAnchor#>";
    EXPECT_EQ(item.ApplyHyperlinks(fragment), Field("#3", "p") + "top");
    EXPECT_EQ(item.StripHyperlinks(fragment), "ptop");
}
