/*
 * Finds things in RTF text by plain string search, without parsing it. ColourTable splits the
 * header's colour table and ColourIndex finds an entry's number in it. BorderColourMismatch
 * compares those numbers with the \brdrcf values that follow each cell border. CellTexts cuts the
 * text into cells, and HoldsInOrder checks a cell with FindWord and Count.
 */
#include "tests/support/RtfTableText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

size_t FindWord(const std::string &rtf, const std::string &word, size_t from)
{
    const auto isPart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (size_t at = rtf.find(word, from); at != std::string::npos; at = rtf.find(word, at + 1)) {
        const size_t end = at + word.size();
        // A match preceded by a backslash is part of a control word, so "par" is not found inside
        // "\par"; a match next to a letter or digit on either side is part of a longer word.
        const bool startsWord = at == 0 || (!isPart(rtf[at - 1]) && rtf[at - 1] != '\\');
        if (startsWord && (end == rtf.size() || !isPart(rtf[end])))
            return at;
    }
    return std::string::npos;
}

size_t Count(const std::string &text, const std::string &what)
{
    size_t count = 0;
    // Searching again from one past the last match counts overlaps, so "aa" occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

std::vector<std::string> ColourTable(const std::string &rtf)
{
    const std::string opening = "{\\colortbl";
    const size_t start = rtf.find(opening);
    // The table ends at the first '}' after its opening; when the opening is missing, the search
    // starting at npos also gives npos, and the check below returns nothing.
    const size_t end = rtf.find('}', start);
    std::vector<std::string> entries;
    if (start == std::string::npos || end == std::string::npos)
        return entries;
    const std::string table = rtf.substr(start + opening.size(), end - start - opening.size());
    // Each entry ends at a ';', so "{\colortbl;\red255\green0\blue0;}" gives an empty entry 0
    // followed by "\red255\green0\blue0", and text after the last ';' is dropped.
    for (size_t from = 0, semicolon; (semicolon = table.find(';', from)) != std::string::npos; from = semicolon + 1)
        entries.push_back(table.substr(from, semicolon - from));
    return entries;
}

int ColourIndex(const std::string &rtf, const std::string &entry)
{
    const auto entries = ColourTable(rtf);
    const auto at = std::find(entries.begin(), entries.end(), entry);
    // The position matches the colour number RTF uses, with the empty automatic entry at 0.
    return at == entries.end() ? -1 : int(at - entries.begin());
}

namespace
{

// The colour numbers that the cell borders of one side ("t", "l", "b", "r") name.
std::set<int> BorderColours(const std::string &rtf, const std::string &side)
{
    const std::string start = "\\clbrdr" + side + "\\brdrs\\brdrw";
    const std::string colour = "\\brdrcf";
    std::set<int> colours;
    // Only borders written as single lines with a width count. The width digits are skipped, and a
    // colour is taken only when \brdrcf follows straight after them.
    for (size_t at = rtf.find(start); at != std::string::npos; at = rtf.find(start, at + 1)) {
        size_t end = at + start.size();
        while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end])))
            ++end;
        if (rtf.compare(end, colour.size(), colour) == 0)
            colours.insert(std::atoi(rtf.c_str() + end + colour.size()));
    }
    return colours;
}

} // namespace

std::string BorderColourMismatch(const std::string &rtf, const std::string &across, const std::string &down)
{
    const int acrossIndex = ColourIndex(rtf, across), downIndex = ColourIndex(rtf, down);
    // An index of 0 would be the automatic colour, so it is rejected together with a missing
    // entry; the message shows the header up to the end of the colour table's line.
    if (acrossIndex <= 0 || downIndex <= 0)
        return "the colour table lacks a colour: " + rtf.substr(0, rtf.find("}\n", rtf.find("{\\colortbl")));
    std::string mismatch;
    for (const char *side : {"t", "b", "l", "r"}) {
        const int expected = side[0] == 't' || side[0] == 'b' ? acrossIndex : downIndex;
        // The set has to be exactly the one expected number, so a side with no bordered cells is
        // also reported.
        if (BorderColours(rtf, side) != std::set<int>{expected})
            mismatch += std::string("the borders ") + side + " do not all name colour " + std::to_string(expected) + "; ";
    }
    return mismatch;
}

std::vector<std::string> CellTexts(const std::string &rtf)
{
    const std::string start = "\\pard\\intbl";
    std::vector<std::string> cells;
    for (size_t at = rtf.find(start); at != std::string::npos; at = rtf.find(start, at + 1))
        cells.push_back(rtf.substr(at, rtf.find("\\cell\n", at) - at));
    return cells;
}

bool HoldsInOrder(const std::string &cell, const std::vector<std::string> &tokens)
{
    size_t at = 0, pictures = 0;
    for (const std::string &token : tokens) {
        const bool picture = token == "P";
        pictures += picture;
        if (picture)
            at = cell.find("{\\pict", at);
        else
            at = token[0] == '\\' ? cell.find(token, at) : FindWord(cell, token, at);
        if (at == std::string::npos)
            return false;
        // Each token is searched for after the start of the previous one.
        ++at;
    }
    // Counting every picture in the cell catches pictures that no "P" token named.
    return Count(cell, "{\\pict") == pictures;
}
