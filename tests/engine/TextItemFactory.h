#pragma once
// Text items built in code for the line, frame and text box tests.

#include "engine/RtfXmlText.h"

#include <memory>
#include <string>

// A run as the reader makes it: the item's font, size and colour, scaled 100 percent.
inline void AddRun(CRtfXmlText &item, const std::string &text)
{
    auto *run = new TRtfWord<void>(&item);
    run->m_text = text;
    run->m_fontSize = static_cast<uint16_t>(item.m_fontSize);
    run->m_fontIndex = item.m_fontIndex;
    run->m_colorIndex = item.m_colorIndex;
    run->m_hScale = 100;
    item.m_sentence.AddTail(run);
}

// An item that starts a line of its own: its line extent is its rectangle.
inline std::unique_ptr<CRtfXmlText> MakeItem(const CRect &rect, const std::string &text = std::string(),
                                             CRtfPage *page = nullptr, int16_t size = 10)
{
    auto item = std::make_unique<CRtfXmlText>();
    item->m_rect = rect;
    item->m_layoutRect = rect;
    item->m_page = page;
    item->m_fontSize = size;
    if (!text.empty())
        AddRun(*item, text);
    return item;
}

// The group of a plain run made by AddRun, on the baseline.
inline std::string RunRtf(const std::string &text, int size = 10)
{
    return "\\fs" + std::to_string(size * 2) + "\\cf0\\f0\\charscalex100 {" + text + "}";
}

// An item's text followed by its joined pieces, each after a "+".
inline std::string Name(const CRtfXmlText *item)
{
    std::string name = item->m_sentence.GetText();
    if (item->m_children)
        for (auto pos = item->m_children->GetHeadPosition(); pos;)
            name += "+" + Name(item->m_children->GetNext(pos));
    return name;
}

// The names of a list's items, separated by blanks.
inline std::string Names(const DebugRtfXmlTextList &list)
{
    std::string out;
    for (auto pos = list.GetHeadPosition(); pos;)
        out += (out.empty() ? "" : " ") + Name(list.GetNext(pos));
    return out;
}
