#pragma once
// Extents and ratios of the layout rectangles, shared by every layout step.
//
// Items of no height or width (a space drawn alone, a rule drawn as text) make the layout's
// ratios divide by zero. Everywhere in the engine a ratio over an extent that is not positive
// divides by one unit instead: every comparison stays defined, and a real overlap with such an
// item counts as large, never as thin.

#include "platform/Rect.h"

#include <cstdint>

inline int64_t RectWidth(const CRect &r)
{
    return int64_t(r.right) - r.left;
}

inline int64_t RectHeight(const CRect &r)
{
    return int64_t(r.bottom) - r.top;
}

inline double RectArea(const CRect &r)
{
    return double(RectWidth(r)) * double(RectHeight(r));
}

inline double LayoutRatio(double part, double whole)
{
    return part / (whole > 0 ? whole : 1.0);
}
