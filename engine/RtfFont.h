#pragma once
// Fonts of the RTF document: the font table entries that the RTF header lists (one per
// distinct installed face) and the font specs of the intermediate XML that refer
// to them.

#include <cstdint>
#include <string>

class RtfColorData;

template <class T>
class TRtfFontBase
{
public:
    virtual ~TRtfFontBase() = default;

    std::string m_name;
    int32_t m_number = 0;
    // The PDF's own name of a face that stands in for it (written as the alternative face).
    std::string m_pdfName;
};

// A font table entry: m_name is the installed face written in the font table, m_number the
// "\f" number, equal to the entry's position in the table.
template <class T>
class TRtfFontData : public TRtfFontBase<T>
{
public:
    // Takes `name` when it is installed, else the face the font mapping file gives for it
    // when that one is installed (and sets `substituted`). Returns 1 when m_name was set, 0
    // otherwise (m_name unchanged); `substituted` is cleared first in every case.
    virtual int32_t ResolveName(const std::string &name, uint8_t &substituted);
};

extern template class TRtfFontData<void>;

// One font spec of the intermediate XML. m_name is the face as read, m_number the
// XML font id.
class CRtfFont : public TRtfFontBase<void>
{
public:
    // Drops a subset prefix ("ABCDEF+") and writes commas as dashes. 1 when the name that
    // results is not empty.
    int32_t SetName(const std::string &text);
    // The low 16 bits of the value; 10 when they are 0.
    void SetSize(int32_t value);
    void SetAlternate(const std::string &text);
    // The colour's "\cf" index, 0 (black) without a colour.
    int32_t ColorIndex() const;

    // Set when the font spec is registered; points into the document's font table.
    TRtfFontData<void> *m_entry = nullptr;
    // Points into the document's colour table; null without a valid colour.
    RtfColorData *m_color = nullptr;
    int32_t m_size = 10;
    std::string m_alternate;
    // 1 when the face written is not one the font spec named: taken from the mapping
    // file, or the default face because nothing resolved.
    uint8_t m_substituted = 0;
};
