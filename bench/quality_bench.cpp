// How close the converted document is to its PDF. Each PDF is converted (flowing layout, Word
// 97-2003 output unless --format says rtf or docx), LibreOffice prints the document back into
// a PDF, and the two PDFs are compared:
//   word F1  - words (runs of letters and digits, case ignored) of pdftotext's text, as bags
//   order    - 2 * longest common word sequence / (words of both): the reading order
//   stream   - the same order measure on the words in the order the producer wrote them into
//              the page (pdftotext -raw): the source's own order for the producers of the
//              corpus, where pdftotext's reading of columns can interleave them
//   ink      - pages rendered by pdftoppm at 50 dpi in grey; an inked pixel counts as matched
//              when the other page has ink within 2 pixels; matched / inked pixels of both
//   paras    - paragraphs of the document (non-empty lines of LibreOffice's text export)
//              against the paragraphs of the source, where there is one
//
//   build/bin/quality_bench [--format doc|rtf|docx] [FILE.pdf...]
//
// Without files it measures its own corpus, made from the sources in bench/corpus by the
// producers installed here (LibreOffice for .fodt, groff -ms for .ms), and the PDFs committed
// for the tests.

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

// The words of the PDF in pdftotext's reading order, or with `raw` in the order of its content.
std::vector<std::string> Words(const std::string &pdf, const std::string &work, bool raw = false)
{
    TProcessOptions quiet;
    quiet.m_quiet = true;
    const std::string text = work + "/words.txt";
    std::vector<std::string> command{"pdftotext", "-q", "-enc", "UTF-8", pdf, text};
    if (raw)
        command.insert(command.begin() + 1, "-raw");
    RunProcess(command, quiet);
    // pdftotext marks right-to-left stretches with invisible embedding and mark characters
    // (U+200E, U+200F, U+202A to U+202E) where its lines start and end: they part words.
    std::string all = ReadAll(text) + " ";
    for (const char *mark : {"\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE"})
        for (size_t at = all.find(mark); at != std::string::npos; at = all.find(mark, at))
            all.replace(at, 3, " ");
    std::vector<std::string> words;
    std::string word;
    for (unsigned char c : all) {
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

size_t Count(const std::string &text, const std::string &piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// Paragraphs of a source: text paragraphs and headings of a flat office document; for -ms,
// the title, author, abstract (heading and text), numbered headings and paragraphs.
long SourceParagraphs(const std::string &source)
{
    const std::string text = ReadAll(source);
    if (source.size() > 5 && source.compare(source.size() - 5, 5, ".fodt") == 0)
        return long(Count(text, "<text:p ") + Count(text, "<text:p>") + Count(text, "<text:h "));
    long count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string macro = line.substr(0, 3);
        if (macro == ".TL" || macro == ".AU" || macro == ".PP" || macro == ".LP" || macro == ".IP" || macro == ".NH")
            ++count;
        else if (macro == ".AB")
            count += 2;
    }
    return count;
}

// Non-empty lines of the document's text: one per paragraph.
long DocumentParagraphs(COfficeSession &office, const std::string &document, const std::string &work)
{
    const std::string text = work + "/paragraphs.txt";
    std::string detail;
    if (office.SaveAs(document, "Text", text, detail) != kOfficePrinted)
        return -1;
    long count = 0;
    std::istringstream lines(ReadAll(text));
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(" \t\r\f") != std::string::npos)
            ++count;
    return count;
}

// The corpus PDFs made in `folder`, with the source of each.
std::vector<std::pair<std::string, std::string>> MakeCorpus(COfficeSession &office, const std::string &folder)
{
    std::vector<std::pair<std::string, std::string>> made;
    const std::string sources = std::string(ORVANE_SOURCE_DIR) + "/bench/corpus";
    std::vector<std::string> names;
    if (DIR *dir = opendir(sources.c_str())) {
        while (dirent *entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        const std::string source = sources + "/" + name;
        const std::string pdf = folder + "/" + name.substr(0, name.rfind('.')) + ".pdf";
        std::string detail;
        bool ok = false;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".fodt") == 0) {
            ok = office.SaveAs(source, "writer_pdf_Export", pdf, detail) == kOfficePrinted;
        } else if (name.size() > 3 && name.compare(name.size() - 3, 3, ".ms") == 0) {
            TProcessOptions toFile;
            toFile.m_stdoutPath = pdf;
            toFile.m_stderrPath = "-";
            ok = RunProcess({"groff", "-ms", "-Tpdf", source}, toFile).Succeeded();
        }
        if (ok)
            made.emplace_back(pdf, source);
        else
            std::fprintf(stderr, "quality_bench: could not make a PDF of %s %s\n", name.c_str(), detail.c_str());
    }
    return made;
}

} // namespace

int main(int argc, char **argv)
{
    CRunFolder work;
    if (!work.Create())
        return 1;
    const std::string out = work.Root();
    COfficeSession office;
    std::string error;
    if (!office.Start(work.Tmpd(), error)) {
        std::fprintf(stderr, "quality_bench: %s\n", error.c_str());
        return 1;
    }
    // Each PDF with its source (empty where there is none).
    std::vector<std::pair<std::string, std::string>> files;
    std::string format = "doc";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--format" && i + 1 < argc)
            format = argv[++i];
        else
            files.emplace_back(argv[i], std::string());
    }
    if (files.empty()) {
        files = MakeCorpus(office, out);
        for (const char *name : {"samples/sample.pdf", "tests/fixtures/documents/form.pdf",
                                 "tests/fixtures/documents/letter.pdf", "tests/fixtures/documents/paper.pdf"})
            files.emplace_back(std::string(ORVANE_SOURCE_DIR) + "/" + name, std::string());
    }
    std::vector<std::string> convert{std::string(ORVANE_BIN_DIR) + "/orvane-pdf2word", "-y", "-f", format, "--layout",
                                     "flowing", "-o", out};
    for (const auto &file : files)
        convert.push_back(file.first);
    TProcessOptions quiet;
    quiet.m_quiet = true;
    RunProcess(convert, quiet);

    std::printf("%-14s %6s %7s %7s %8s %7s %7s %7s %7s %7s\n", "file", "pages", "back", "words", "word F1", "order",
                "stream", "ink", "paras", "source");
    double sums[4] = {0, 0, 0, 0};
    for (const auto &file : files) {
        const std::string base = BaseOf(file.first);
        const std::string document = out + "/" + base + "." + format;
        const std::string back = out + "/" + base + ".back.pdf";
        std::string detail;
        if (office.SaveAs(document, "writer_pdf_Export", back, detail) != kOfficePrinted)
            std::fprintf(stderr, "%s: no document to print back %s\n", base.c_str(), detail.c_str());
        const std::vector<std::string> original = Words(file.first, out), converted = Words(back, out);
        const std::vector<TGrey> pagesA = Render(file.first, out + "/" + base + "-a"),
                                 pagesB = Render(back, out + "/" + base + "-b");
        const double scores[4] = {WordF1(original, converted), OrderSimilarity(original, converted),
                                  OrderSimilarity(Words(file.first, out, true), Words(back, out, true)),
                                  InkOverlap(pagesA, pagesB)};
        for (int i = 0; i < 4; ++i)
            sums[i] += scores[i];
        const long paragraphs = DocumentParagraphs(office, document, out);
        const std::string source = file.second.empty() ? "-" : std::to_string(SourceParagraphs(file.second));
        std::printf("%-14s %6zu %7zu %7zu %8.3f %7.3f %7.3f %7.3f %7ld %7s\n", (base + ".pdf").c_str(), pagesA.size(),
                    pagesB.size(), original.size(), scores[0], scores[1], scores[2], scores[3], paragraphs,
                    source.c_str());
    }
    const double n = static_cast<double>(files.size());
    std::printf("%-14s %6s %7s %7s %8.3f %7.3f %7.3f %7.3f\n", "mean", "", "", "", sums[0] / n, sums[1] / n,
                sums[2] / n, sums[3] / n);
    return 0;
}
