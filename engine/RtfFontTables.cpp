/*
 * Keeps the two lists behind the RTF font table: entries, which are distinct installed faces
 * numbered by position, and font specs, which are XML fonts that each point at an entry.
 * RegisterFont attaches a spec in one of three ways: it reuses the entry of an earlier spec with
 * the same name, resolves a new face, or falls back to entry 0. Without entry 0, specs that fail
 * to resolve are not stored, so SetDefaultFont comes first. The lookups by XML id turn a spec into
 * its entry number, size and colour index.
 */
#include "engine/RtfFontTables.h"

#include <strings.h>

namespace
{

const int32_t kDefaultSize = 10;

} // namespace

std::string SafeFaceName(const std::string &name)
{
    std::string safe;
    // Keeps printable ASCII only and drops spaces, backslashes, braces and semicolons: "My
    // Font;{x}" becomes "MyFontx".
    for (char c : name)
        if (c > ' ' && c < 127 && c != '\\' && c != '{' && c != '}' && c != ';')
            safe += c;
    return safe;
}

// The specs, declared last, go before the table entries.
CRtfFontTables::~CRtfFontTables() = default;

void CRtfFontTables::SetDefaultFont(const std::string &name)
{
    uint8_t substituted = 0;
    // An existing entry 0 is resolved in place, so specs already attached to it follow the new
    // default. If the name does not resolve, the entry keeps its face.
    if (TRtfFontData<void> *entry = m_fontTable.GetHead()) {
        entry->ResolveName(name, substituted);
        return;
    }
    auto *entry = new TRtfFontData<void>;
    entry->ResolveName(name, substituted);
    m_fontTable.AddTail(entry);
}

TRtfFontData<void> *CRtfFontTables::RegisterFont(CRtfFont *font)
{
    if (font == nullptr)
        return nullptr;
    // Specs with the same name share one entry and one substitution flag, and the face is not
    // resolved again.
    if (const CRtfFont *earlier = FindSpecByName(font->m_name)) {
        font->m_entry = earlier->m_entry;
        font->m_substituted = earlier->m_substituted;
    } else {
        font->m_entry = ResolveEntry(font);
    }
    // A spec that gets no entry is not stored, and the caller keeps ownership of it.
    if (font->m_entry != nullptr)
        m_fontSpecs.AddTail(font);
    return font->m_entry;
}

// Sets the font spec's substituted flag along with the entry it finds.
TRtfFontData<void> *CRtfFontTables::ResolveEntry(CRtfFont *font)
{
    uint8_t substituted = 0;
    auto *entry = new TRtfFontData<void>;
    // The name is tried first, then the alternate. Each ResolveName clears `substituted`, so the
    // flag comes from the attempt that succeeded.
    const bool resolved = entry->ResolveName(font->m_name, substituted) != 0 ||
                          (!font->m_alternate.empty() &&
                           entry->ResolveName(font->m_alternate, substituted) != 0);
    if (!resolved) {
        delete entry;
        // Falling back to entry 0 counts as a substitution.
        font->m_substituted = 1;
        return m_fontTable.GetHead();
    }
    font->m_substituted = substituted;
    // Two names can resolve to the same face. Because the comparison ignores case, "arial" reuses
    // an entry named "Arial" and the new entry is dropped.
    if (TRtfFontData<void> *existing = FindEntryByFace(entry->m_name)) {
        delete entry;
        return existing;
    }
    // The entry is numbered before it is appended, so its number equals its position: with three
    // entries, the new one gets 3.
    entry->m_number = m_fontTable.GetCount();
    m_fontTable.AddTail(entry);
    return entry;
}

CRtfFont *CRtfFontTables::FindSpecByName(const std::string &name) const
{
    for (auto pos = m_fontSpecs.GetHeadPosition(); pos;) {
        CRtfFont *font = m_fontSpecs.GetNext(pos);
        if (font->m_name == name)
            return font;
    }
    return nullptr;
}

TRtfFontData<void> *CRtfFontTables::FindEntryByFace(const std::string &face) const
{
    for (auto pos = m_fontTable.GetHeadPosition(); pos;) {
        TRtfFontData<void> *entry = m_fontTable.GetNext(pos);
        if (strcasecmp(entry->m_name.c_str(), face.c_str()) == 0)
            return entry;
    }
    return nullptr;
}

CRtfFont *CRtfFontTables::FindFontSpec(int32_t id) const
{
    for (auto pos = m_fontSpecs.GetHeadPosition(); pos;) {
        CRtfFont *font = m_fontSpecs.GetNext(pos);
        if (font->m_number == id)
            return font;
    }
    return nullptr;
}

int32_t CRtfFontTables::FontNumber(int32_t id) const
{
    const CRtfFont *font = FindFontSpec(id);
    // An unknown id and a spec without an entry both map to font 0.
    return font != nullptr && font->m_entry != nullptr ? font->m_entry->m_number : 0;
}

int32_t CRtfFontTables::FontSize(int32_t id) const
{
    const CRtfFont *font = FindFontSpec(id);
    // A spec whose size is 0 also falls back to 10.
    return font != nullptr && font->m_size != 0 ? font->m_size : kDefaultSize;
}

int32_t CRtfFontTables::ColorIndex(int32_t id) const
{
    const CRtfFont *font = FindFontSpec(id);
    return font != nullptr ? font->ColorIndex() : 0;
}

TRtfFontData<void> *CRtfFontTables::FindFontEntry(int32_t number) const
{
    for (auto pos = m_fontTable.GetHeadPosition(); pos;) {
        TRtfFontData<void> *entry = m_fontTable.GetNext(pos);
        if (entry->m_number == number)
            return entry;
    }
    return nullptr;
}

std::vector<std::string> CRtfFontTables::SubstitutedFaces() const
{
    std::vector<std::string> faces;
    for (auto pos = m_fontTable.GetHeadPosition(); pos;) {
        const TRtfFontData<void> *entry = m_fontTable.GetNext(pos);
        if (!entry->m_pdfName.empty())
            faces.push_back(SafeFaceName(entry->m_pdfName));
    }
    return faces;
}
