#pragma once
// The document's font tables: the font table that the RTF header writes (distinct installed
// faces, entry 0 the default face) and every font spec read from the intermediate
// XML, each attached to one entry. The tables own their entries and font specs.

#include "engine/RtfFont.h"
#include "engine/OwningList.h"

#include <cstdint>
#include <string>
#include <vector>

// Face names from the PDF keep only what an RTF font table can carry as it stands.
std::string SafeFaceName(const std::string &name);

class CRtfFontTables
{
public:
    CRtfFontTables() = default;
    ~CRtfFontTables();
    CRtfFontTables(const CRtfFontTables &) = delete;
    CRtfFontTables &operator=(const CRtfFontTables &) = delete;

    // With an empty font table, appends entry 0 for `name` (left unnamed when the face cannot
    // be resolved); otherwise resolves `name` into entry 0.
    void SetDefaultFont(const std::string &name);
    // Takes ownership of `font`, appends it to the font specs and attaches it to an
    // entry: the one of an earlier font spec of the same name, else the entry of its
    // resolved face or alternate face (a new one unless an entry has that face, ignoring
    // case), else entry 0 marked substituted. Null only when there is no entry 0 (or no
    // font); `font` is then not taken.
    TRtfFontData<void> *RegisterFont(CRtfFont *font);

    // Lookups by XML font id. The first font spec with that id, or null.
    CRtfFont *FindFontSpec(int32_t id) const;
    // Its entry's number, 0 without one.
    int32_t FontNumber(int32_t id) const;
    // Its size, 10 without a font spec.
    int32_t FontSize(int32_t id) const;
    // Its colour's index, 0 without a font spec or colour.
    int32_t ColorIndex(int32_t id) const;
    // The font table entry numbered `number`, or null.
    TRtfFontData<void> *FindFontEntry(int32_t number) const;
    // The PDF's names of the entries written as a common face, in table order, as the font
    // table writes them.
    std::vector<std::string> SubstitutedFaces() const;

    TOwningList<TRtfFontData<void>> m_fontTable;
    TOwningList<CRtfFont> m_fontSpecs;

private:
    CRtfFont *FindSpecByName(const std::string &name) const;
    TRtfFontData<void> *FindEntryByFace(const std::string &face) const;
    TRtfFontData<void> *ResolveEntry(CRtfFont *font);
};
