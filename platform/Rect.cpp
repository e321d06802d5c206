/*
 * Implements the rectangle rules declared beside it as free functions on CRect. Emptiness decides
 * what intersection and union return. Offsetting and inflating widen each edge to 64 bits and
 * clamp it back, so edges stop at the int32 limits instead of wrapping.
 */
#include "platform/Rect.h"

#include <algorithm>
#include <limits>

namespace
{

// Clamps a 64-bit sum into int32 range; for example INT32_MAX plus 10 stays INT32_MAX instead of
// turning negative.
int32_t Saturate(int64_t value)
{
    const int64_t low = std::numeric_limits<int32_t>::min();
    const int64_t high = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(value, low, high));
}

} // namespace

bool IsRectEmpty(const CRect &r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool IntersectRect(CRect &dst, const CRect &a, const CRect &b)
{
    // The overlap is computed first and tested with the inputs: a = {0,0,10,10} and b =
    // {5,5,20,20} give {5,5,10,10}; with b = {20,0,30,10} the cut's right 10 lies left of its left
    // 20, so it is empty and dst is zeroed.
    CRect cut;
    cut.left = std::max(a.left, b.left);
    cut.top = std::max(a.top, b.top);
    cut.right = std::min(a.right, b.right);
    cut.bottom = std::min(a.bottom, b.bottom);
    if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(cut)) {
        dst = CRect();
        return false;
    }
    dst = cut;
    return true;
}

bool UnionRect(CRect &dst, const CRect &a, const CRect &b)
{
    const bool aEmpty = IsRectEmpty(a);
    const bool bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        dst = CRect();
        return false;
    }
    if (aEmpty || bEmpty) {
        dst = aEmpty ? b : a;
        return true;
    }
    // Two non-empty rectangles give the smallest rectangle covering both, gap included.
    dst.left = std::min(a.left, b.left);
    dst.top = std::min(a.top, b.top);
    dst.right = std::max(a.right, b.right);
    dst.bottom = std::max(a.bottom, b.bottom);
    return true;
}

bool EqualRect(const CRect &a, const CRect &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void SetRect(CRect &r, int32_t l, int32_t t, int32_t rr, int32_t b)
{
    r.left = l;
    r.top = t;
    r.right = rr;
    r.bottom = b;
}

void OffsetRect(CRect &r, int32_t dx, int32_t dy)
{
    // Each edge is clamped on its own, so an edge held at a limit can leave the rectangle narrower
    // or empty.
    r.left = Saturate(int64_t(r.left) + dx);
    r.right = Saturate(int64_t(r.right) + dx);
    r.top = Saturate(int64_t(r.top) + dy);
    r.bottom = Saturate(int64_t(r.bottom) + dy);
}

void InflateRect(CRect &r, int32_t dx, int32_t dy)
{
    r.left = Saturate(int64_t(r.left) - dx);
    r.right = Saturate(int64_t(r.right) + dx);
    r.top = Saturate(int64_t(r.top) - dy);
    r.bottom = Saturate(int64_t(r.bottom) + dy);
}

bool PtInRect(const CRect &r, int32_t x, int32_t y)
{
    // Right and bottom are exclusive: a rectangle from 0 to 10 holds x from 0 to 9.
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}
