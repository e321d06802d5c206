/*
 * Exercises TSafeList, a doubly linked list of element pointers walked through positions. GetNext
 * and GetPrev return the element at a position and move the position on, and a null position ends
 * a walk. The tests cover insertion at every place, removal down to an empty list, Find by pointer
 * identity, and appending and clearing. They also check that neither clearing nor destroying a
 * list destroys the elements it points to.
 */
#include "engine/RtfXmlTextList.h"
#include "engine/SafeList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// GetNext advances pos itself, so the loop has no increment step.
std::vector<int> Elements(const TSafeList<int> &list)
{
    std::vector<int> out;
    for (auto pos = list.GetHeadPosition(); pos;)
        out.push_back(*list.GetNext(pos));
    return out;
}

// Walking from the tail checks the back links separately from the forward ones.
std::vector<int> ElementsBackwards(const TSafeList<int> &list)
{
    std::vector<int> out;
    for (auto pos = list.GetTailPosition(); pos;)
        out.push_back(*list.GetPrev(pos));
    return out;
}

TEST(EngineSafeList, InsertsAtEveryPlaceAndKeepsBothDirectionsInStep)
{
    int a = 1, b = 2, c = 3, d = 4, e = 5;
    TSafeList<int> list;
    auto pb = list.AddTail(&b);
    list.AddHead(&a);
    auto pd = list.AddTail(&d);
    // pd is D's position, so C goes in just before D and E just after it, becoming the new tail.
    list.InsertBefore(pd, &c);
    list.InsertAfter(pd, &e);
    EXPECT_EQ(Elements(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ElementsBackwards(list), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(list.GetCount(), 5);

    // Without a position the inserts act at the ends.
    int f = 0, g = 6;
    list.InsertBefore(nullptr, &f);
    list.InsertAfter(nullptr, &g);
    EXPECT_EQ(Elements(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    // pb stays valid across the later inserts. Removing it and then both ends takes out 2, 0 and
    // 6.
    list.RemoveAt(pb);
    list.RemoveAt(list.GetHeadPosition());
    list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(Elements(list), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(ElementsBackwards(list), (std::vector<int>{5, 4, 3, 1}));
}

TEST(EngineSafeList, RemovingTheOnlyNodeEmptiesTheList)
{
    int a = 1;
    TSafeList<int> list;
    list.RemoveAt(list.AddTail(&a));
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(&a);
    EXPECT_EQ(Elements(list), (std::vector<int>{1}));
}

TEST(EngineSafeList, FindReturnsTheFirstOccurrenceAtOrAfterTheStart)
{
    int a = 1, b = 2;
    TSafeList<int> list;
    auto first = list.AddTail(&a);
    auto middle = list.AddTail(&b);
    auto second = list.AddTail(&a);
    EXPECT_EQ(list.Find(&a), first);
    // Matching is by pointer, and both first and second hold &a. The start position is itself
    // searched, which is why starting at second finds second.
    EXPECT_EQ(list.Find(&a, middle), second);
    EXPECT_EQ(list.Find(&a, second), second);
    int missing = 9;
    EXPECT_EQ(list.Find(&missing), nullptr);

    // FindRemove drops only the first match, so second becomes the first one found.
    list.FindRemove(&a);
    EXPECT_EQ(list.Find(&a), second);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(EngineSafeList, AppendListAndRemoveAllLeaveTheElementsAlone)
{
    std::vector<int> values{1, 2, 3};
    TSafeList<int> one, two;
    for (int &v : values)
        one.AddTail(&v);
    two.AddTail(&values[0]);
    // AppendList copies the pointers: values[0] appears twice in two, and one is left as it was.
    two.AppendList(one);
    EXPECT_EQ(Elements(two), (std::vector<int>{1, 1, 2, 3}));
    two.RemoveAll();
    EXPECT_EQ(two.GetCount(), 0);
    EXPECT_EQ(two.GetHeadPosition(), nullptr);
    EXPECT_EQ(Elements(one), (std::vector<int>{1, 2, 3}));
}

// The text lists only refer to items; the items outlive a destroyed list.
struct TCountedItem
{
    // Counts live instances, so the test can see whether deleting a list also deleted its
    // elements.
    static int s_alive;
    TCountedItem() { ++s_alive; }
    ~TCountedItem() { --s_alive; }
};
int TCountedItem::s_alive = 0;

TEST(EngineSafeList, DestroyingAListDoesNotDestroyItsElements)
{
    TCountedItem items[3];
    {
        auto *list = new TSafeList<TCountedItem>;
        for (auto &item : items)
            list->AddTail(&item);
        delete list;
    }
    // All three items are still alive after the list that held them was deleted.
    EXPECT_EQ(TCountedItem::s_alive, 3);
    DebugRtfXmlTextList texts;
    EXPECT_EQ(texts.GetCount(), 0);
}

} // namespace
