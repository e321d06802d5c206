/*
 * Table-driven checks of the CRect helpers: intersection and union, emptiness, point containment,
 * and setting, comparing, offsetting and inflating, including results at INT_MIN and INT_MAX. The
 * stream operator lets failure messages print a rectangle as {left,top,right,bottom}.
 */
#include "platform/Rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// Lets the << in the expectations below print a rectangle.
std::ostream &operator<<(std::ostream &out, const CRect &r)
{
    return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace
{

const CRect kZero = {0, 0, 0, 0};

// Each row gives both answers for one pair: whether the rectangles intersect and the intersection,
// and whether the union is non-empty and the union. A false answer comes with kZero, the all-zero
// result expected in the destination.
struct TPairCase
{
    const char *what;
    CRect a, b;
    bool intersects;
    CRect intersection;
    bool unites;
    CRect union_;
};

// Right and bottom lie outside the rectangle. Edges that only touch therefore do not intersect,
// while an overlap of one column and one row gives the 1x1 {9,9,10,10}. The last two rows span
// nearly the whole int range, so widths must be worked out without overflow.
const TPairCase kPairCases[] = {
    {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, true, {0, 0, 15, 15}},
    {"one shared pixel", {0, 0, 10, 10}, {9, 9, 20, 20}, true, {9, 9, 10, 10}, true, {0, 0, 20, 20}},
    {"touching right edge", {0, 0, 10, 10}, {10, 0, 20, 10}, false, kZero, true, {0, 0, 20, 10}},
    {"touching bottom edge", {0, 0, 10, 10}, {0, 10, 10, 20}, false, kZero, true, {0, 0, 10, 20}},
    {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}, true, {0, 0, 10, 10}},
    {"disjoint", {0, 0, 5, 5}, {10, 10, 20, 20}, false, kZero, true, {0, 0, 20, 20}},
    {"negative coordinates", {-10, -10, -1, -1}, {-5, -20, 5, -5}, true, {-5, -10, -1, -5}, true,
     {-10, -20, 5, -1}},
    // An empty rectangle takes no part in a union, wherever it lies.
    {"zero width", {3, 3, 3, 8}, {0, 0, 10, 10}, false, kZero, true, {0, 0, 10, 10}},
    {"zero height inside", {0, 2, 10, 2}, {0, -5, 10, 5}, false, kZero, true, {0, -5, 10, 5}},
    {"inverted", {10, 10, 0, 0}, {20, 20, 30, 30}, false, kZero, true, {20, 20, 30, 30}},
    {"both empty", {1, 1, 1, 1}, {5, 5, 2, 9}, false, kZero, false, kZero},
    {"extremes", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-5, -5, 5, 5}, true, {-5, -5, 5, 5}, true,
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    {"far apart", {INT_MIN, 0, INT_MIN + 1, 1}, {INT_MAX - 1, 0, INT_MAX, 1}, false, kZero, true,
     {INT_MIN, 0, INT_MAX, 1}},
};

} // namespace

TEST(PlatformRect, IntersectAndUnionTable)
{
    for (const TPairCase &c : kPairCases) {
        // Both orders give the same answer.
        for (int swap = 0; swap < 2; ++swap) {
            const CRect &a = swap ? c.b : c.a;
            const CRect &b = swap ? c.a : c.b;
            // The destination is pre-filled with 7s, so a call that left it unchanged would fail
            // the check. A failed call must write zeros.
            CRect dst = {7, 7, 7, 7};
            EXPECT_EQ(IntersectRect(dst, a, b), c.intersects) << c.what;
            EXPECT_TRUE(EqualRect(dst, c.intersection)) << c.what << " gave " << dst;
            dst = {7, 7, 7, 7};
            EXPECT_EQ(UnionRect(dst, a, b), c.unites) << c.what;
            EXPECT_TRUE(EqualRect(dst, c.union_)) << c.what << " gave " << dst;
        }
    }
}

TEST(PlatformRect, IntersectIntoOneOfItsInputs)
{
    CRect a = {0, 0, 10, 10};
    // The output may alias an input: IntersectRect writes into its own first source, and UnionRect
    // receives a as its second source.
    EXPECT_TRUE(IntersectRect(a, a, CRect{5, 5, 15, 15}));
    EXPECT_TRUE(EqualRect(a, CRect{5, 5, 10, 10}));
    EXPECT_TRUE(UnionRect(a, CRect{0, 0, 1, 1}, a));
    EXPECT_TRUE(EqualRect(a, CRect{0, 0, 10, 10}));
}

TEST(PlatformRect, EmptinessAndPoints)
{
    struct TCase
    {
        CRect r;
        bool empty;
    } const emptiness[] = {
        {{0, 0, 1, 1}, false}, {{0, 0, 0, 1}, true},   {{0, 0, 1, 0}, true},
        {{5, 5, 4, 9}, true},  {{5, 5, 9, 4}, true},   {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, false},
        {kZero, true},         {{-3, -3, -2, -2}, false},
    };
    // A rectangle is empty when right <= left or bottom <= top. Inverted rectangles are therefore
    // empty, while the full int range is not.
    for (const TCase &c : emptiness)
        EXPECT_EQ(IsRectEmpty(c.r), c.empty) << c.r;

    const CRect r = {10, 20, 30, 40};
    struct TPoint
    {
        int32_t x, y;
        bool inside;
    } const points[] = {
        {10, 20, true},  {29, 39, true},  {30, 20, false},       {10, 40, false},
        {9, 25, false},  {15, 19, false}, {INT_MIN, INT_MAX, false}, {20, 30, true},
    };
    // Points on the left and top edges are inside; points on the right or bottom edge are outside.
    for (const TPoint &p : points)
        EXPECT_EQ(PtInRect(r, p.x, p.y), p.inside) << p.x << "," << p.y;
    // A zero-width rectangle contains no point, not even one on its left edge.
    EXPECT_FALSE(PtInRect(CRect{5, 5, 5, 10}, 5, 6));
}

TEST(PlatformRect, SetEqualOffsetInflate)
{
    CRect r;
    SetRect(r, 1, 2, 3, 4);
    EXPECT_TRUE(EqualRect(r, CRect{1, 2, 3, 4}));
    EXPECT_FALSE(EqualRect(r, CRect{1, 2, 3, 5}));
    // {1,2,3,4} moved by (10,-20) becomes {11,-18,13,-16}. Inflating by (2,3) moves each side
    // outward, and the negative amounts undo it.
    OffsetRect(r, 10, -20);
    EXPECT_TRUE(EqualRect(r, CRect{11, -18, 13, -16})) << r;
    InflateRect(r, 2, 3);
    EXPECT_TRUE(EqualRect(r, CRect{9, -21, 15, -13})) << r;
    InflateRect(r, -2, -3);
    EXPECT_TRUE(EqualRect(r, CRect{11, -18, 13, -16})) << r;
}

TEST(PlatformRect, OffsetAndInflateSaturateInsteadOfWrapping)
{
    CRect r = {0, 0, INT_MAX - 1, 10};
    // The right side would be INT_MAX - 1 + 5 and is clamped to INT_MAX. The other sides fit
    // exactly: bottom is 10 + INT_MIN.
    OffsetRect(r, 5, INT_MIN);
    EXPECT_TRUE(EqualRect(r, CRect{5, INT_MIN, INT_MAX, INT_MIN + 10})) << r;
    r = {INT_MIN + 1, -1, INT_MAX - 1, 1};
    // Left INT_MIN + 1 - 5 clamps to INT_MIN and right clamps to INT_MAX. Growing by INT_MAX
    // vertically clamps top and bottom to the two limits.
    InflateRect(r, 5, INT_MAX);
    EXPECT_TRUE(EqualRect(r, CRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX})) << r;
    r = {0, 0, 10, 10};
    // Left 0 - INT_MIN would overflow and clamps to INT_MAX, while right 10 + INT_MIN fits. The
    // result is inverted and counts as empty.
    InflateRect(r, INT_MIN, INT_MIN);
    EXPECT_TRUE(EqualRect(r, CRect{INT_MAX, INT_MAX, INT_MIN + 10, INT_MIN + 10})) << r;
    EXPECT_TRUE(IsRectEmpty(r));
}
