/*
 * Sets font records: ResolveName puts a table entry on an installed face, directly or through the
 * font map. The CRtfFont setters clean up the name and size read from the XML.
 */
#include "engine/RtfFont.h"

#include "engine/FontMap.h"
#include "engine/RtfColor.h"
#include "platform/FontCatalog.h"

namespace
{

const int32_t kDefaultSize = 10;

} // namespace

template <class T>
int32_t TRtfFontData<T>::ResolveName(const std::string &name, uint8_t &substituted)
{
    substituted = 0;
    if (name.empty())
        return 0;
    if (IsFontInstalled(name)) {
        this->m_name = name;
        return 1;
    }
    const std::string mapped = LookUpFontMap(name);
    if (mapped.empty() || !IsFontInstalled(mapped))
        return 0;
    this->m_name = mapped;
    substituted = 1;
    return 1;
}

template class TRtfFontData<void>;

int32_t CRtfFont::SetName(const std::string &text)
{
    std::string name = text;
    const size_t plus = name.find('+');
    // Only a '+' after at least one character counts as a prefix: "ABCDEF+Arial" becomes "Arial",
    // while "+Arial" stays as it is.
    if (plus != std::string::npos && plus > 0)
        name.erase(0, plus + 1);
    for (char &c : name)
        if (c == ',')
            c = '-';
    m_name = name;
    return m_name.empty() ? 0 : 1;
}

void CRtfFont::SetSize(int32_t value)
{
    // Only the low 16 bits count: 0x0001000C gives 12, and 0x00010000 gives 0, so the default 10.
    const int32_t low = int32_t(uint32_t(value) & 0xFFFFu);
    m_size = low != 0 ? low : kDefaultSize;
}

void CRtfFont::SetAlternate(const std::string &text)
{
    m_alternate = text;
}

int32_t CRtfFont::ColorIndex() const
{
    return m_color != nullptr ? m_color->m_index : 0;
}
