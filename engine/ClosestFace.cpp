/*
 * Turns a PDF font's PostScript name into a fontconfig request and caches the installed family
 * that answers it. The name loses its subset prefix and is cut into words. Each word after the
 * first that the style table knows sets weight, width or slant, and the rest form the family.
 * Computer Modern prefixes then add their own style, and the font's kind picks the generic family
 * and common face listed after the family words. ClosestFaceFor serves each name from a
 * process-wide map, asking fontconfig only on the first call for it.
 */
#include "engine/ClosestFace.h"

#include "engine/FontNameTable.h"

#include <cctype>
#include <map>
#include <mutex>
#include <vector>

namespace
{

constexpr int kBold = 700;
constexpr int kCondensed = 75;

// A style word of a font name and what it says; 0 where it says nothing.
struct SStyleWord
{
    const char *m_word;
    int m_weight;
    int m_width;
    bool m_italic;
};

// Matched lowercased against one word or two adjacent words joined; a later match overrides an
// earlier weight or width, while italic only accumulates. All-zero entries such as "mt" just keep
// those words out of the family name.
const SStyleWord kStyleWords[] = {
    {"thin", 100, 0, false},       {"hairline", 100, 0, false},    {"extralight", 200, 0, false},
    {"ultralight", 200, 0, false}, {"light", 300, 0, false},       {"book", 400, 0, false},
    {"regular", 400, 0, false},    {"roman", 400, 0, false},       {"normal", 400, 0, false},
    {"medium", 500, 0, false},     {"medi", 500, 0, false},        {"semibold", 600, 0, false},
    {"demibold", 600, 0, false},   {"demi", 600, 0, false},        {"bold", kBold, 0, false},
    {"extrabold", 800, 0, false},  {"ultrabold", 800, 0, false},   {"heavy", 800, 0, false},
    {"black", 900, 0, false},      {"italic", 0, 0, true},         {"ital", 0, 0, true},
    {"it", 0, 0, true},            {"oblique", 0, 0, true},        {"obl", 0, 0, true},
    {"slanted", 0, 0, true},       {"inclined", 0, 0, true},       {"condensed", 0, kCondensed, false},
    {"cond", 0, kCondensed, false}, {"narrow", 0, kCondensed, false}, {"compressed", 0, 62, false},
    {"semicondensed", 0, 87, false}, {"expanded", 0, 125, false},  {"extended", 0, 125, false},
    {"wide", 0, 125, false},       {"mt", 0, 0, false},            {"ps", 0, 0, false},
    {"psmt", 0, 0, false},
};

// TeX's Computer Modern faces say their style in the family name itself.
const SStyleWord kTeXFaces[] = {
    {"cmbxti", kBold, 0, true}, {"cmbxsl", kBold, 0, true}, {"cmbx", kBold, 0, false}, {"cmb", kBold, 0, false},
    {"cmti", 0, 0, true},       {"cmsl", 0, 0, true},       {"cmmi", 0, 0, true},      {"cmitt", 0, 0, true},
};

std::string Lower(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsUpper(char c)
{
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}

// The words of a PostScript name: parted at punctuation and where a capital follows a small
// letter or digit, or ends a run of capitals ("FooSans-BoldIt": Foo, Sans, Bold, It).
std::vector<std::string> NameWords(const std::string &name)
{
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&words, &word]() {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            flush();
            continue;
        }
        // Digits count as small letters here, so "Foo2Bold" parts before the B; a capital after
        // capitals parts only when a small letter follows it, so "ABCSans" gives ABC and Sans.
        const bool afterSmall = !word.empty() && !IsUpper(word.back());
        const bool endsCapitals = !word.empty() && IsUpper(word.back()) && i + 1 < name.size() &&
                                  std::islower(static_cast<unsigned char>(name[i + 1]));
        if (IsUpper(c) && (afterSmall || endsCapitals))
            flush();
        word += c;
    }
    flush();
    return words;
}

const SStyleWord *StyleWordOf(const std::string &lowerWord)
{
    for (const SStyleWord &style : kStyleWords)
        if (lowerWord == style.m_word)
            return &style;
    return nullptr;
}

void Apply(const SStyleWord &style, TFaceRequest &request)
{
    if (style.m_weight != 0)
        request.m_weight = style.m_weight;
    if (style.m_width != 0)
        request.m_width = style.m_width;
    request.m_italic = request.m_italic || style.m_italic;
}

// Reads the style words after the first word into the request; returns the family words.
std::string FamilyAndStyle(const std::vector<std::string> &words, TFaceRequest &request)
{
    std::string family;
    // The first word always goes to the family. Unknown words after style words still join it:
    // "Foo-Bold-Sans" gives the family "Foo Sans".
    for (size_t i = 0; i < words.size(); ++i) {
        const SStyleWord *style = nullptr;
        // "Semi Bold", "Extra Light": two words that make one style word.
        if (i > 0 && i + 1 < words.size() && (style = StyleWordOf(Lower(words[i] + words[i + 1]))) != nullptr) {
            Apply(*style, request);
            ++i;
        } else if (i > 0 && (style = StyleWordOf(Lower(words[i]))) != nullptr) {
            Apply(*style, request);
        } else {
            family += (family.empty() ? "" : " ") + words[i];
        }
    }
    return family;
}

void ApplyTeXFace(const std::string &name, TFaceRequest &request)
{
    const std::string lower = Lower(name);
    // Longer prefixes stand before their shorter ones (cmbxti before cmbx before cmb) and only the
    // first match applies.
    for (const SStyleWord &face : kTeXFaces)
        if (lower.rfind(face.m_word, 0) == 0) {
            Apply(face, request);
            return;
        }
}

// The generic family of a kind and its common face, which installed systems resolve to a
// metric-compatible face through fontconfig; in the order of EFaceKind.
struct SKindFaces
{
    const char *m_generic;
    const char *m_common;
};

const SKindFaces kKindFaces[] = {{"serif", "Times New Roman"}, {"sans-serif", "Arial"}, {"monospace", "Courier New"}};

const SKindFaces &FacesOf(EFaceKind kind)
{
    // Indexes by the enum's value, so kKindFaces has to keep EFaceKind's order and size.
    return kKindFaces[static_cast<size_t>(kind)];
}

std::string WithoutSubsetPrefix(const std::string &name)
{
    const size_t plus = name.find('+');
    // Only the first '+' counts, and a '+' at the very start leaves the name whole; the letters
    // before it are not checked.
    return plus != std::string::npos && plus > 0 ? name.substr(plus + 1) : name;
}

} // namespace

TFaceRequest FaceRequestFor(const std::string &postScriptName)
{
    const std::string name = WithoutSubsetPrefix(postScriptName);
    TFaceRequest request;
    // For "ABCDEF+Arial-BoldMT" the words are Arial, Bold, MT: "BoldMT" is no style word, "Bold"
    // sets weight 700, "MT" is dropped, and the family is "Arial".
    const std::string family = FamilyAndStyle(NameWords(name), request);
    // Runs after the name's style words, so a nonzero TeX weight replaces theirs.
    ApplyTeXFace(name, request);
    const EFaceKind kind = FaceKindOf(name);
    request.m_fixedPitch = kind == EFaceKind::Mono;
    if (!family.empty())
        request.m_families.push_back(family);
    request.m_families.push_back(FacesOf(kind).m_generic);
    // A sans name whose width words give a width under 100 (75 for "Condensed") asks for Arial
    // Narrow instead of Arial as its last choice.
    const bool narrowSans = kind == EFaceKind::Sans && request.m_width < 100;
    request.m_families.push_back(narrowSans ? "Arial Narrow" : FacesOf(kind).m_common);
    return request;
}

std::string ClosestFaceFor(const std::string &postScriptName)
{
    // The lock is held across the fontconfig query, so concurrent first calls run one after
    // another. Keys are full names with the subset prefix, so "ABCDEF+Arial" and "GHIJKL+Arial"
    // are each queried once.
    static std::mutex s_lock;
    static std::map<std::string, std::string> s_faces;
    const std::lock_guard<std::mutex> hold(s_lock);
    const auto known = s_faces.find(postScriptName);
    if (known != s_faces.end())
        return known->second;
    std::string face = ClosestInstalledFamily(FaceRequestFor(postScriptName));
    // The fallback is stored too, so a name fontconfig cannot answer is not asked again.
    if (face.empty())
        face = FacesOf(FaceKindOf(WithoutSubsetPrefix(postScriptName))).m_common;
    s_faces.emplace(postScriptName, face);
    return face;
}
