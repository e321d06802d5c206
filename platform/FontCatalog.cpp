/*
 * Answers font questions through fontconfig. IsFontInstalled checks a name against the installed
 * families, directly or through the aliases the configuration substitutes for it.
 * ClosestInstalledFamily builds a pattern from a TFaceRequest and returns the family of
 * fontconfig's best match. Each call makes and destroys its own patterns, and the public functions
 * call FcInit before any query.
 */
#include "platform/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

namespace
{

// Names longer than this, 32 characters and up, are never installed.
const size_t kMaxFaceName = 31;

bool HasOuterBlank(const std::string &name)
{
    // IsFontInstalled tests for an empty name first, since front() and back() need one character.
    return name.front() == ' ' || name.back() == ' ';
}

bool ListedFamilyEquals(FcPattern *font, const char *family)
{
    FcChar8 *value = nullptr;
    // A font may list several family names; the index walks them until fontconfig has no more.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char *>(value), family) == 0)
            return true;
    return false;
}

// fontconfig lists families ignoring blanks as well as case; the comparison afterwards keeps
// only the fonts whose family is the name itself.
bool HasFamily(const char *family)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // Only fonts carrying the asked family are listed, and only their families are fetched.
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    bool found = false;
    for (int i = 0; fonts != nullptr && i < fonts->nfont && !found; ++i)
        found = ListedFamilyEquals(fonts->fonts[i], family);
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// After substitution the asked name keeps a strong binding and the metric-compatible aliases
// are bound "same"; generic fallbacks (sans-serif and its preferred faces) are weak, so they
// never make an unknown name look installed.
bool NameOrAliasInstalled(const std::string &name)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcValue value;
    FcValueBinding binding;
    bool found = false;
    for (int i = 0; !found; ++i) {
        if (FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) != FcResultMatch)
            break;
        // Each strong or same-bound family is checked against the installed list in turn, and the
        // first installed one ends the loop.
        found = binding != FcValueBindingWeak && value.type == FcTypeString &&
                HasFamily(reinterpret_cast<const char *>(value.u.s));
    }
    FcPatternDestroy(pattern);
    return found;
}

FcPattern *RequestPattern(const TFaceRequest &request)
{
    FcPattern *pattern = FcPatternCreate();
    for (const std::string &family : request.m_families)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    // fontconfig keeps its own weight scale, so the OpenType class is converted. FC_WIDTH already
    // counts percent of normal, so m_width goes in as it is.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(request.m_weight));
    FcPatternAddInteger(pattern, FC_SLANT, request.m_italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, request.m_width);
    // Without fixed pitch no spacing is asked, so proportional and monospaced faces compete alike.
    if (request.m_fixedPitch)
        FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    return pattern;
}

} // namespace

std::string ClosestInstalledFamily(const TFaceRequest &request)
{
    if (!FcInit())
        return std::string();
    FcPattern *pattern = RequestPattern(request);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    // Default substitution fills the properties the request left open, so FcFontMatch can score
    // every font against them.
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    std::string family;
    FcChar8 *value = nullptr;
    // Only the first family of the match is returned; with no match the result stays empty.
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        family = reinterpret_cast<const char *>(value);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

bool IsFontInstalled(const std::string &name)
{
    if (name.empty() || name.size() > kMaxFaceName || HasOuterBlank(name))
        return false;
    return FcInit() && NameOrAliasInstalled(name);
}

bool LoadFontConfiguration()
{
    return FcInit();
}
