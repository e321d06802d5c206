// Ruled tables: quality on the own corpus and the cost of looking for them.
//
//   build/bin/table_bench [--runs N]
//
// Quality: each PDF of tests/fixtures/tables is converted by orvane-pdf2word; the tables of
// the RTF are held against the tables of the PDF's source (the flat ODF file or the tbl input):
// a source cell counts as found when the RTF has its text in the same row and column of the
// same table (a table continued on the next page is read as one). Speed: a 100-page text PDF
// with and without --no-tables, and the table pass alone on pages of 1,000 to 10,000 rules.

#include "engine/RtfLine.h"
#include "engine/RtfPage.h"
#include "engine/RtfPageTables.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfXmlText.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// Cell texts by row; merged-over positions hold an empty text.
using TGrid = std::vector<std::vector<std::string>>;

std::string Squeeze(const std::string &text)
{
    // Runs of spaces, newlines and tabs collapse to one space and the ends are trimmed: "  a\n\tb
    // " becomes "a b". Source and RTF texts compare equal only after both pass through this.
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The tables of a flat ODF text: covered cells keep their place with an empty text.
std::vector<TGrid> OdfTables(const std::string &xml)
{
    std::vector<TGrid> tables;
    // Each table runs from an opening "<table:table " tag to the next closing tag, or to the end
    // of the text if none follows. Rows are the row elements inside that span, and cells are read
    // left to right within each row.
    const std::regex row("<table:table-row>(.*?)</table:table-row>");
    // The first alternative matches a covered cell and sets group 1, which becomes an empty text
    // so later cells keep their column. Otherwise the inner tags become spaces before squeezing,
    // so two paragraphs "a" and "b" in one cell give "a b".
    const std::regex cell("<table:(covered-table-cell)/>|<table:table-cell[^>]*>(.*?)</table:table-cell>");
    for (size_t at = xml.find("<table:table "); at != std::string::npos; at = xml.find("<table:table ", at + 1)) {
        const std::string body = xml.substr(at, xml.find("</table:table>", at) - at);
        TGrid grid;
        for (std::sregex_iterator r(body.begin(), body.end(), row), none; r != none; ++r) {
            const std::string cells = (*r)[1];
            grid.emplace_back();
            for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != none; ++c)
                grid.back().push_back((*c)[1].matched ? "" : Squeeze(std::regex_replace((*c)[2].str(), std::regex("<[^>]*>"), " ")));
        }
        tables.push_back(grid);
    }
    return tables;
}

// The tables of a tbl input: data lines between the format line and ".TE", rules left out.
std::vector<TGrid> TblTables(const std::string &source)
{
    std::vector<TGrid> tables;
    bool inTable = false, inData = false;
    size_t start = 0;
    while (start < source.size()) {
        // The last line may have no newline, so the end is clamped to the size of the text.
        const size_t end = std::min(source.find('\n', start), source.size());
        const std::string line = source.substr(start, end - start);
        start = end + 1;
        if (line == ".TS") {
            inTable = true, inData = false;
            tables.emplace_back();
        } else if (line == ".TE") {
            inTable = false;
        } else if (inTable && !inData) {
            inData = !line.empty() && line.back() == '.';
        } else if (inTable && line != "_" && line != "=") {
            tables.back().emplace_back();
            for (size_t from = 0;;) {
                const size_t tab = line.find('\t', from);
                // Tabs separate cells: "a\tb" gives "a" and "b". For the last cell, npos as the
                // length takes the rest of the line.
                tables.back().back().push_back(Squeeze(line.substr(from, tab == std::string::npos ? tab : tab - from)));
                if (tab == std::string::npos)
                    break;
                from = tab + 1;
            }
        }
    }
    return tables;
}

// The visible text of an RTF fragment: groups' text without control words.
std::string RtfText(const std::string &rtf)
{
    // The order matters. Destination groups {\*...} go first. Hex escapes become one "?" each.
    // \par, \line and \tab must become spaces before the general control-word removal, or it would
    // delete them and glue words together: "{\b Total}\par 12" gives "Total 12".
    std::string text = std::regex_replace(rtf, std::regex("\\{\\\\\\*[^{}]*\\}"), "");
    text = std::regex_replace(text, std::regex("\\\\'[0-9a-fA-F]{2}"), "?");
    text = std::regex_replace(text, std::regex("\\\\(par|line|tab)\\b ?"), " ");
    text = std::regex_replace(text, std::regex("\\\\[a-zA-Z]+-?[0-9]* ?"), "");
    text = std::regex_replace(text, std::regex("[{}]"), "");
    return Squeeze(text);
}

// The RTF's tables; rows that follow each other with no text between them form one table.
std::vector<TGrid> RtfTables(const std::string &rtf)
{
    std::vector<TGrid> tables;
    size_t previousEnd = std::string::npos;
    for (size_t at = rtf.find("\\trowd"); at != std::string::npos; at = rtf.find("\\trowd", at + 1)) {
        const size_t end = rtf.find("\\row\n", at);
        if (end == std::string::npos)
            break;
        // A row joins the previous table when nothing visible lies between the previous "\row\n"
        // and this "\trowd". This lets a table split across a page be read as one.
        const bool continues = previousEnd != std::string::npos && RtfText(rtf.substr(previousEnd, at - previousEnd)).empty();
        if (!continues || tables.empty())
            tables.emplace_back();
        tables.back().emplace_back();
        const std::string row = rtf.substr(at, end - at);
        // Cells start at the first "\pard\intbl"; a row without it stays empty.
        const size_t firstCell = row.find("\\pard\\intbl");
        for (size_t from = firstCell; from != std::string::npos && from < row.size();) {
            const size_t stop = row.find("\\cell\n", from);
            if (stop == std::string::npos)
                break;
            tables.back().back().push_back(RtfText(row.substr(from, stop - from)));
            // This skips the six characters of "\cell\n". Further down, end + 5 skips "\row\n" the
            // same way.
            from = stop + 6;
        }
        previousEnd = end + 5;
        // The search resumes after this row's end, so a "\trowd" inside the row is not taken as a
        // new row.
        at = end;
    }
    return tables;
}

// Only non-empty texts count, so covered or merged positions are never scored.
size_t CellCount(const TGrid &grid)
{
    size_t count = 0;
    for (const auto &row : grid)
        for (const std::string &cell : row)
            count += !cell.empty();
    return count;
}

// Only positions present in both grids are compared, by exact text. A source cell missing from the
// RTF grid, or shifted by one column, counts as not found.
size_t FoundInPlace(const TGrid &source, const TGrid &found)
{
    size_t count = 0;
    for (size_t r = 0; r < source.size() && r < found.size(); ++r)
        for (size_t c = 0; c < source[r].size() && c < found[r].size(); ++c)
            count += !source[r][c].empty() && source[r][c] == found[r][c];
    return count;
}

// This measures wall-clock time. With an even count it takes the upper of the two middle values.
// runs must be at least 1, which main ensures.
double MedianSeconds(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool Quality(const std::string &program, const std::string &out)
{
    const std::string corpus = std::string(ORVANE_SOURCE_DIR) + "/tests/fixtures/tables/";
    // Each converted PDF is paired with the source it was made from; a name ending in ".ms"
    // selects the tbl reader.
    const std::pair<const char *, const char *> files[] = {
        {"tables.pdf", "tables.fodt"}, {"paper.pdf", "paper.ms"}, {"form.pdf", "form.fodt"}};
    TProcessOptions quiet;
    quiet.m_quiet = true;
    size_t allSource = 0, allFound = 0;
    std::printf("%-12s %5s %13s %12s %11s %7s\n", "file", "table", "source cells", "cells found", "in place", "share");
    for (const auto &[pdf, source] : files) {
        // The first file that fails to convert ends the whole measure, and main then exits with 1.
        if (!RunProcess({program, "-y", "-o", out, corpus + pdf}, quiet).Succeeded())
            return false;
        const std::string name(pdf);
        // Dropping the four characters of ".pdf" names the RTF written next to it, e.g.
        // "tables.rtf".
        const std::vector<TGrid> found = RtfTables(ReadFile(out + "/" + name.substr(0, name.size() - 4) + ".rtf"));
        const std::string text = ReadFile(corpus + source);
        const std::vector<TGrid> wanted = std::string(source).find(".ms") != std::string::npos ? TblTables(text) : OdfTables(text);
        for (size_t t = 0; t < wanted.size(); ++t) {
            const size_t cells = CellCount(wanted[t]);
            // Tables are paired by their order. An RTF table beyond the source's count is never
            // scored, and a missing one scores 0.
            const size_t inPlace = t < found.size() ? FoundInPlace(wanted[t], found[t]) : 0;
            allSource += cells, allFound += inPlace;
            // The share divides by at least 1, so a table with no text cells prints 0.0% instead
            // of dividing by zero.
            std::printf("%-12s %5zu %13zu %12zu %11zu %6.1f%%\n", pdf, t + 1, cells,
                        t < found.size() ? CellCount(found[t]) : 0, inPlace, 100.0 * inPlace / std::max<size_t>(cells, 1));
        }
        std::printf("%-12s tables in the source: %zu, in the RTF: %zu\n", pdf, wanted.size(), found.size());
    }
    std::printf("%-12s %5s %13zu %12s %11zu %6.1f%%\n", "all", "", allSource, "", allFound,
                100.0 * allFound / std::max<size_t>(allSource, 1));
    return true;
}

std::string WriteTextPdf(const std::string &path, int pages)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    for (int page = 1; page <= pages; ++page) {
        std::string content = "BT /F1 10 Tf 12 TL 72 740 Td\n";
        // 58 lines at a 12-point leading from y 740 put the last line at 740 - 57 * 12 = 56, still
        // on the 792-point page.
        for (int line = 0; line < 58; ++line)
            content += "(Page " + std::to_string(page) + " line " + std::to_string(line) +
                       ": the quick brown fox jumps over the lazy dog.) Tj T*\n";
        pdf.AddPage(612, 792, content + "ET\n");
    }
    // An empty path means the PDF could not be saved.
    return pdf.Save(path) ? path : std::string();
}

// A page of `rules` rules: grids of 10 x 10 cells with a word in each, side by side and down.
double TablePassSeconds(int rules, int runs)
{
    CRtfShpObjectArray graphics;
    CRtfPage page(nullptr, 1);
    page.m_box = CRect{0, 0, 20000, 20000};
    // A 10 x 10 grid takes 11 horizontal and 11 vertical rules, 22 in all. So 1,000 rules give 45
    // grids, or 990 rules.
    const int grids = std::max(1, rules / 22);
    for (int g = 0; g < grids; ++g) {
        // Grids sit 300 units apart, 30 to a row of grids. Each spans 10 cells of 24 units, 240 in
        // all, so 10,000 rules (454 grids, 16 rows) reach 15 * 300 + 240 = 4740, inside the 20000
        // box.
        const int left = (g % 30) * 300, top = (g / 30) * 300;
        for (int i = 0; i <= 10; ++i) {
            for (const bool across : {true, false}) {
                auto line = std::make_unique<CRtfLine>();
                const double a = (across ? top : left) + i * 24, from = across ? left : top;
                char text[160];
                if (across)
                    std::snprintf(text, sizeof text, "0 G\n%.2f %.2f m\n%.2f %.2f l\nS\n", from / 1.5, (20000 - a) / 1.5, (from + 240) / 1.5, (20000 - a) / 1.5);
                else
                    std::snprintf(text, sizeof text, "0 G\n%.2f %.2f m\n%.2f %.2f l\nS\n", a / 1.5, (20000 - from) / 1.5, a / 1.5, (20000 - from - 240) / 1.5);
                line->m_pathText = text;
                graphics.push_back(std::move(line));
            }
        }
    }
    // The rules are built once outside the timing. Each run builds a fresh page of words, so Find
    // always starts from an unprocessed page.
    return MedianSeconds(runs, [&] {
        CRtfPage fresh(nullptr, 1);
        fresh.m_box = page.m_box;
        for (int g = 0; g < grids; ++g)
            for (int cell = 0; cell < 100; ++cell) {
                auto *item = new CRtfXmlText;
                // Each word is a 12-unit box 4 units right and 6 units down inside its 24-unit
                // cell, clear of the rules.
                const int left = (g % 30) * 300 + (cell % 10) * 24 + 4, top = (g / 30) * 300 + (cell / 10) * 24 + 6;
                item->m_rect = item->m_layoutRect = CRect{left, top, left + 12, top + 12};
                fresh.Collector()->AddTail(item);
            }
        CRtfPageTables tables;
        tables.Find(fresh, graphics);
    });
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 3;
    // "--runs" takes the next argument. Values below 1, or text atoi cannot read, become 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[++i]));
    CRunFolder folder;
    if (!folder.Create())
        return 1;
    const std::string out = folder.Root();
    const std::string program = std::string(ORVANE_BIN_DIR) + "/orvane-pdf2word";
    if (!Quality(program, out)) {
        std::fprintf(stderr, "table_bench: a corpus file did not convert\n");
        return 1;
    }
    const std::string text = WriteTextPdf(out + "/text-100.pdf", 100);
    TProcessOptions quiet;
    quiet.m_quiet = true;
    const auto convert = [&](bool tables) {
        std::vector<std::string> args{program, "-y", "-o", out, text};
        if (!tables)
            args.insert(args.begin() + 1, "--no-tables");
        RunProcess(args, quiet);
    };
    const double with = MedianSeconds(runs, [&] { convert(true); });
    const double without = MedianSeconds(runs, [&] { convert(false); });
    // The percentage is the extra time of the table search relative to the run with --no-tables.
    std::printf("\ntext-100.pdf: %.3f s with tables, %.3f s with --no-tables (%+.1f%%)\n", with, without,
                100.0 * (with - without) / without);
    std::printf("\n%8s %10s %12s\n", "rules", "s/page", "us/rule");
    for (int rules : {1000, 2500, 5000, 10000}) {
        const double seconds = TablePassSeconds(rules, runs);
        std::printf("%8d %10.4f %12.2f\n", rules, seconds, 1e6 * seconds / rules);
    }
    std::printf("median of %d runs\n", runs);
    return 0;
}
