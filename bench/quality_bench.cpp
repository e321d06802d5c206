// How close the converted document is to its PDF. Each PDF is converted (flowing layout, Word
// 97-2003 output), LibreOffice prints the document back into a PDF, and the two PDFs are
// compared:
//   word F1  - words (runs of letters and digits, case ignored) of pdftotext's text, as bags
//   order    - 2 * longest common word sequence / (words of both): the reading order
//   ink      - pages rendered by pdftoppm at 50 dpi in grey; an inked pixel counts as matched
//              when the other page has ink within 2 pixels; matched / inked pixels of both
//
//   build/bin/quality_bench [FILE.pdf...]
//
// Without files it measures the PDFs committed for the tests.

#include "office2pdf/OfficeSession.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TGrey
{
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_pixels;
    bool Ink(int x, int y) const { return x < m_width && y < m_height && m_pixels[y * m_width + x] < 160; }
};

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string BaseOf(const std::string &path)
{
    std::string name = path.substr(path.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}

std::vector<std::string> Words(const std::string &pdf, const std::string &work)
{
    TProcessOptions quiet;
    quiet.m_quiet = true;
    const std::string text = work + "/words.txt";
    RunProcess({"pdftotext", "-q", "-enc", "UTF-8", pdf, text}, quiet);
    std::vector<std::string> words;
    std::string word;
    for (unsigned char c : ReadAll(text) + " ") {
        if (std::isalnum(c) || c >= 0x80) {
            word += static_cast<char>(std::tolower(c));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

double WordF1(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    std::map<std::string, int> counts;
    for (const std::string &w : a)
        ++counts[w];
    int common = 0;
    for (const std::string &w : b)
        if (counts[w]-- > 0)
            ++common;
    return a.empty() && b.empty() ? 1.0 : 2.0 * common / (a.size() + b.size());
}

double OrderSimilarity(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    std::vector<int> previous(b.size() + 1, 0), current(b.size() + 1, 0);
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j)
            current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        std::swap(previous, current);
    }
    return a.empty() && b.empty() ? 1.0 : 2.0 * previous[b.size()] / (a.size() + b.size());
}

bool ReadPgm(const std::string &path, TGrey &grey)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> grey.m_width >> grey.m_height >> maxValue) || magic != "P5")
        return false;
    in.get();
    grey.m_pixels.resize(static_cast<size_t>(grey.m_width) * grey.m_height);
    return static_cast<bool>(in.read(reinterpret_cast<char *>(grey.m_pixels.data()), grey.m_pixels.size()));
}

std::vector<TGrey> Render(const std::string &pdf, const std::string &prefix)
{
    TProcessOptions quiet;
    quiet.m_quiet = true;
    RunProcess({"pdftoppm", "-r", "50", "-gray", pdf, prefix}, quiet);
    const std::string folder = prefix.substr(0, prefix.rfind('/'));
    const std::string stem = prefix.substr(prefix.rfind('/') + 1) + "-";
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir))
            if (std::string(entry->d_name).rfind(stem, 0) == 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::vector<TGrey> pages(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        ReadPgm(folder + "/" + names[i], pages[i]);
    return pages;
}

// Inked pixels of `a` that have ink of `b` within 2 pixels; adds the inked pixels to `inked`.
long Matched(const TGrey &a, const TGrey &b, long &inked)
{
    long matched = 0;
    for (int y = 0; y < a.m_height; ++y)
        for (int x = 0; x < a.m_width; ++x) {
            if (!a.Ink(x, y))
                continue;
            ++inked;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = x + dx >= 0 && y + dy >= 0 && b.Ink(x + dx, y + dy);
            matched += found;
        }
    return matched;
}

double InkOverlap(const std::vector<TGrey> &a, const std::vector<TGrey> &b)
{
    const size_t pages = std::max(a.size(), b.size());
    double sum = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        long inked = 0;
        const long matched = Matched(a[i], b[i], inked) + Matched(b[i], a[i], inked);
        sum += inked ? static_cast<double>(matched) / inked : 1.0;
    }
    return pages ? sum / pages : 1.0;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> files(argv + 1, argv + argc);
    if (files.empty())
        for (const char *name : {"samples/sample.pdf", "tests/fixtures/documents/form.pdf",
                                 "tests/fixtures/documents/letter.pdf", "tests/fixtures/documents/paper.pdf"})
            files.push_back(std::string(ORVANE_SOURCE_DIR) + "/" + name);
    CRunFolder work;
    if (!work.Create())
        return 1;
    const std::string out = work.Root();
    std::vector<std::string> convert{std::string(ORVANE_BIN_DIR) + "/orvane-pdf2word", "-y", "-f", "doc", "--layout",
                                     "flowing", "-o", out};
    convert.insert(convert.end(), files.begin(), files.end());
    TProcessOptions quiet;
    quiet.m_quiet = true;
    RunProcess(convert, quiet);

    COfficeSession office;
    std::string error;
    if (!office.Start(work.Tmpd(), error)) {
        std::fprintf(stderr, "quality_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("%-14s %6s %7s %7s %8s %7s %7s\n", "file", "pages", "back", "words", "word F1", "order", "ink");
    double sums[3] = {0, 0, 0};
    for (const std::string &file : files) {
        const std::string base = BaseOf(file);
        const std::string back = out + "/" + base + ".back.pdf";
        std::string detail;
        if (office.SaveAs(out + "/" + base + ".doc", "writer_pdf_Export", back, detail) != kOfficePrinted)
            std::fprintf(stderr, "%s: no document to print back %s\n", base.c_str(), detail.c_str());
        const std::vector<std::string> original = Words(file, out), converted = Words(back, out);
        const std::vector<TGrey> pagesA = Render(file, out + "/" + base + "-a"), pagesB = Render(back, out + "/" + base + "-b");
        const double scores[3] = {WordF1(original, converted), OrderSimilarity(original, converted),
                                  InkOverlap(pagesA, pagesB)};
        for (int i = 0; i < 3; ++i)
            sums[i] += scores[i];
        std::printf("%-14s %6zu %7zu %7zu %8.3f %7.3f %7.3f\n", (base + ".pdf").c_str(), pagesA.size(), pagesB.size(),
                    original.size(), scores[0], scores[1], scores[2]);
    }
    const double n = static_cast<double>(files.size());
    std::printf("%-14s %6s %7s %7s %8.3f %7.3f %7.3f\n", "mean", "", "", "", sums[0] / n, sums[1] / n, sums[2] / n);
    return 0;
}
