#pragma once
// Reading the RTF the converter writes, as tests of its tables need it: words, cells, the
// colour table and the colours that borders name.

#include <string>
#include <vector>

// Where `word` stands as a word of the text (a run of its own in a cell, or among the words of
// a paragraph), from `from` on; npos when nowhere.
size_t FindWord(const std::string &rtf, const std::string &word, size_t from = 0);
// How often `what` occurs in `text`, overlaps counted.
size_t Count(const std::string &text, const std::string &what);
// The entries of the header's colour table, "\redR\greenG\blueB" each.
std::vector<std::string> ColourTable(const std::string &rtf);
// The number of the colour table's entry, -1 when it has none.
int ColourIndex(const std::string &rtf, const std::string &entry);
// Empty when the colour table lists both colours (entries "\redR\greenG\blueB", neither of them
// the first) and every top and bottom cell border names `across`, every left and right one
// `down`; else what differs.
std::string BorderColourMismatch(const std::string &rtf, const std::string &across, const std::string &down);
// The text of each table cell of the RTF, in order.
std::vector<std::string> CellTexts(const std::string &rtf);
// Whether the cell holds the tokens in this order: "P" a picture, a token starting with a
// backslash that control word, any other a word of the text; and no picture beyond those named.
bool HoldsInOrder(const std::string &cell, const std::vector<std::string> &tokens);
