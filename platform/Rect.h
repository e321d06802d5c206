#pragma once
// Rectangles combined by the same rules the layout code was first written against: a rectangle
// holds the points with left <= x < right and top <= y < bottom, and one whose right or bottom
// edge does not lie beyond its left or top edge is empty.

#include <cstdint>

struct CRect
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

bool IsRectEmpty(const CRect &r);
// No overlap, or either rectangle empty: dst becomes all zeros and the result is false.
bool IntersectRect(CRect &dst, const CRect &a, const CRect &b);
// Both empty: dst becomes all zeros and the result is false. One empty: dst is the other.
bool UnionRect(CRect &dst, const CRect &a, const CRect &b);
bool EqualRect(const CRect &a, const CRect &b);
void SetRect(CRect &r, int32_t l, int32_t t, int32_t rr, int32_t b);
// Offsetting and inflating saturate at the int32 limits instead of wrapping around.
void OffsetRect(CRect &r, int32_t dx, int32_t dy);
// A negative amount shrinks the rectangle.
void InflateRect(CRect &r, int32_t dx, int32_t dy);
bool PtInRect(const CRect &r, int32_t x, int32_t y);
