/*
 * Drives CRtfXmlText::JoinLine through a table of geometric cases in which a head item decides,
 * from vertical overlap and horizontal distance, whether another item joins its line. Each case
 * builds the head, optionally widens its layout rectangle or joins one member first, then offers
 * the item and checks the returned node, the code, the item's rectangle and the member count. An
 * accepted item belongs to the head, so the test releases its unique_ptr; a refused one stays with
 * the test.
 */
#include "engine/RtfXmlText.h"

#include "tests/engine/TextItemFactory.h"

#include <gtest/gtest.h>

namespace
{

constexpr CRect kHead{100, 100, 200, 120};
// An all-zero rectangle marks a field as not given, so no case can use that rectangle itself.
constexpr CRect kNone{0, 0, 0, 0};

struct JoinCase
{
    const char *what;
    CRect head;
    CRect line;   // the head's line extent; kNone: the head's rectangle
    CRect member; // joined to the head first; kNone: no member
    CRect item;
    bool joined;
    // In the table, code 1 goes with items refused from above and 2 with items refused below or
    // too far left.
    int32_t code; // 0: no decision
    CRect after;  // the item's rectangle afterwards; kNone: unchanged
};

// Against kHead, y 100 to 120: an item 87 to 107 overlaps 7 of its 20 units, 0.35, and joins,
// while 86 to 106 is refused and cut to the line's top at 100. To the right a gap of 30 from x 200
// still joins and 31 does not; an item from 40 to 69, ending 31 before the head, is refused with
// code 2.
const JoinCase kCases[] = {
    {"entirely above", kHead, kNone, kNone, {100, 70, 150, 100}, false, 1, kNone},
    {"entirely below", kHead, kNone, kNone, {100, 120, 150, 140}, false, 2, kNone},
    // 6/20 is exactly 0.3, which counts as less than the threshold.
    {"dips 30% into the line from above", kHead, kNone, kNone, {210, 86, 250, 106}, false, 1, {210, 86, 250, 100}},
    {"dips 35% into the line from above", kHead, kNone, kNone, {210, 87, 250, 107}, true, 0, kNone},
    {"same height and top, 31 to the right", kHead, kNone, kNone, {231, 100, 260, 120}, false, 0, kNone},
    {"same height and top, 30 to the right", kHead, kNone, kNone, {230, 100, 260, 120}, true, 0, kNone},
    {"same height and top, 5 to the right", kHead, kNone, kNone, {205, 100, 250, 120}, true, 0, kNone},
    {"40% overlap below, centre below the line, under it", kHead, kNone, kNone, {150, 112, 190, 132}, false, 0, kNone},
    {"40% overlap below, centre below the line, right of it", kHead, kNone, kNone, {205, 112, 240, 132}, true, 0,
     kNone},
    {"25% overlap below", kHead, kNone, kNone, {150, 115, 180, 135}, false, 0, kNone},
    {"70% of itself but 7% of a tall line", {100, 100, 200, 200}, kNone, kNone, {150, 193, 180, 203}, false, 2, kNone},
    {"70% of itself and 35% of the line", kHead, kNone, kNone, {150, 113, 180, 123}, true, 0, kNone},
    {"covers the line's height", kHead, kNone, kNone, {150, 95, 180, 125}, true, 0, kNone},
    {"inside the line's height", kHead, kNone, kNone, {150, 105, 180, 115}, true, 0, kNone},
    {"starts 25 left of the head", kHead, kNone, kNone, {75, 100, 99, 120}, true, 0, kNone},
    {"starts 40 left, ends 5 before the head", kHead, kNone, kNone, {60, 100, 95, 120}, true, 0, kNone},
    {"starts 60 left, ends 31 before the head", kHead, kNone, kNone, {40, 100, 69, 120}, false, 2, kNone},
    {"starts 80 left, reaches into the head", kHead, kNone, kNone, {20, 100, 110, 120}, true, 0, kNone},
    {"from above, touching only the widened line's top", kHead, {100, 90, 200, 120}, kNone, {210, 80, 250, 100},
     false, 0, kNone},
    {"from below, sharing 15% with the head itself", {100, 100, 200, 113}, {100, 100, 200, 120}, kNone,
     {150, 110, 180, 130}, false, 0, kNone},
    {"from above, barely touching a member under it", kHead, kNone, {210, 104, 300, 120}, {250, 86, 280, 107}, false,
     0, kNone},
    {"from above, the member ending left of it", kHead, kNone, {205, 104, 240, 120}, {250, 86, 280, 107}, true, 0,
     kNone},
    // 61/200 lies between the general threshold of 0.3 and the members' own of 0.31.
    {"from below, sharing 30.5% with a member", {100, 100, 200, 200}, kNone, {205, 100, 250, 191},
     {250, 130, 280, 330}, false, 0, kNone},
    {"from below, sharing 35% with a member", kHead, kNone, {205, 100, 250, 117}, {245, 110, 280, 130}, true, 0, kNone},
    {"20 right of the line widened by a member", kHead, kNone, {220, 100, 300, 120}, {320, 100, 350, 120}, true, 0,
     kNone},
};

bool IsNone(const CRect &r)
{
    return EqualRect(r, kNone);
}

} // namespace

TEST(EngineLineJoin, DecidesByOverlapAndDistance)
{
    for (const JoinCase &c : kCases) {
        auto head = MakeItem(c.head);
        if (!IsNone(c.line))
            head->m_layoutRect = c.line;
        if (!IsNone(c.member)) {
            auto member = MakeItem(c.member);
            int32_t code = 0;
            // The member must be accepted so that the case really measures against a line that
            // already has one.
            ASSERT_NE(head->JoinLine(member.get(), &code), nullptr) << c.what;
            member.release();
        }
        const int32_t membersBefore = head->HasChildren() ? head->m_children->GetCount() : 0;
        auto item = MakeItem(c.item);
        int32_t code = 0;
        TNode<CRtfXmlText> *pos = head->JoinLine(item.get(), &code);
        EXPECT_EQ(pos != nullptr, c.joined) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        // Only items refused from above have their rectangle changed, cut at the line's top.
        EXPECT_TRUE(EqualRect(item->m_rect, IsNone(c.after) ? c.item : c.after)) << c.what;
        const int32_t membersAfter = head->HasChildren() ? head->m_children->GetCount() : 0;
        EXPECT_EQ(membersAfter, membersBefore + (c.joined ? 1 : 0)) << c.what;
        if (pos) {
            EXPECT_EQ(pos->m_element, item.get()) << c.what;
            // An accepted item is appended as the line's last member.
            EXPECT_EQ(head->m_children->GetTail(), item.get()) << c.what;
            item.release();
        }
    }
}

// The layout rectangle grows to the union of the head and each joined item, first to y 95 to 125
// and x 260, then left to 50, while the head's own rectangle stays kHead; the second item joins
// though it ends 10 units before the head.
TEST(EngineLineJoin, JoiningWidensTheLineToTheItem)
{
    auto head = MakeItem(kHead);
    auto first = MakeItem({205, 95, 260, 125});
    auto second = MakeItem({50, 100, 90, 118});
    ASSERT_NE(head->JoinLine(first.get(), nullptr), nullptr);
    first.release();
    EXPECT_TRUE(EqualRect(head->m_layoutRect, CRect{100, 95, 260, 125}));
    EXPECT_TRUE(EqualRect(head->m_rect, kHead));
    ASSERT_NE(head->JoinLine(second.get(), nullptr), nullptr);
    second.release();
    EXPECT_TRUE(EqualRect(head->m_layoutRect, CRect{50, 95, 260, 125}));
    EXPECT_EQ(head->m_children->GetCount(), 2);
}

TEST(EngineLineJoin, ItemsAboveAreCutWithoutACodeToWrite)
{
    auto head = MakeItem(kHead);
    auto item = MakeItem({210, 80, 250, 105});
    // A null code pointer is accepted; the refused item is still cut at the line's top, 100.
    EXPECT_EQ(head->JoinLine(item.get(), nullptr), nullptr);
    EXPECT_TRUE(EqualRect(item->m_rect, CRect{210, 80, 250, 100}));
    EXPECT_FALSE(head->HasChildren());
}
