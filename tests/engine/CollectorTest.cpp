// Runs with FONTCONFIG_FILE naming tests/support/fonts.conf: the default face "Times New Roman"
// measures as Liberation Serif.
//
// What becomes of the items offered to a page: repeats and text off the page are dropped,
// pieces of a line already read are merged into it, and the rest is placed by the page's
// rotation and the item's direction, in the lines or among the rotated boxes.

#include "EngineXmlFixture.h"
#include "TextItemFactory.h"
#include "engine/RtfDocument.h"
#include "engine/RtfPage.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfXmlParse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// An item of the default face on the default page of 612 x 792.
class EngineCollector : public ::testing::Test
{
protected:
    void SetUp() override { NewPage(0); }

    void NewPage(int32_t rotation)
    {
        m_document.m_page = std::make_unique<CRtfPage>(&m_document, 1);
        Page().m_rotation = rotation;
    }

    CRtfPage &Page() { return *m_document.m_page; }
    CRtfTextCollector &Collector() { return *Page().Collector(); }

    std::unique_ptr<CRtfXmlText> Item(const CRect &rect, const std::string &text = "Hello", int32_t direction = 0)
    {
        std::unique_ptr<CRtfXmlText> item = MakeItem(rect, text, nullptr, 12);
        item->m_fontTables = &m_document.m_fontTables;
        item->m_colors = &m_document.m_colors;
        item->m_layoutRect = CRect();
        item->m_direction = direction;
        return item;
    }

    // The item's text as the page measures it.
    CTextExtent Extent(CRtfXmlText &item)
    {
        const CTextExtent extent = item.m_sentence.Measure(item.m_fontSize, MeasuringFace(&m_document, item));
        EXPECT_GT(extent.m_height, 0);
        return extent;
    }

    // A rectangle at (left, top) just large enough for the text.
    CRect Fitted(int32_t left, int32_t top, const std::string &text = "Hello")
    {
        const CTextExtent extent = Extent(*Item(CRect(), text));
        return CRect{left, top, left + extent.m_width, top + extent.m_height};
    }

    // What the reader does with an item it read: "dropped", "merged", "refused" or "placed".
    std::string Read(std::unique_ptr<CRtfXmlText> item)
    {
        uint8_t merged = 0;
        if (!Page().Admit(item.get(), merged)) {
            if (!merged)
                return "dropped";
            item.release();
            return "merged";
        }
        item->m_page = &Page();
        if (!m_document.AddText(item.get()))
            return "refused";
        item.release();
        return "placed";
    }

    // A line head put straight into the main list, with its line extent.
    CRtfXmlText *Head(const CRect &rect, const CRect &line)
    {
        CRtfXmlText *head = Item(rect).release();
        head->m_page = &Page();
        head->m_layoutRect = line;
        Collector().AddTail(head);
        return head;
    }

    CRtfXmlText *Child(CRtfXmlText *head, const CRect &rect)
    {
        CRtfXmlText *child = Item(rect).release();
        child->m_page = &Page();
        head->AddChild(child);
        return child;
    }

    CRtfDocument m_document{nullptr, ""};
};

bool SameRect(const CRect &a, const CRect &b)
{
    return EqualRect(a, b);
}

TEST_F(EngineCollector, RepeatedWordsAreDropped)
{
    const CRect first = Fitted(100, 100);
    const struct
    {
        int32_t dx, dy;
        const char *outcome;
    } cases[] = {
        {0, 0, "dropped"},  // drawn twice at the same place: one holds the other
        {1, 0, "dropped"},  // drawn again a unit further right: mostly on the first
        {0, 300, "placed"}, // elsewhere on the page
    };
    for (const auto &c : cases) {
        NewPage(0);
        ASSERT_EQ(Read(Item(first)), "placed");
        CRect again = first;
        OffsetRect(again, c.dx, c.dy);
        EXPECT_EQ(Read(Item(again)), c.outcome) << c.dx << "," << c.dy;
        // The first copy keeps its rectangle.
        EXPECT_TRUE(SameRect(Collector().GetHead()->m_rect, first));
    }
}

TEST_F(EngineCollector, OverlapToTheItemsRightEdgeAdmitsAtOnce)
{
    // The head's piece would make the item a repeat, but the head decides first.
    CRtfXmlText *head = Head({100, 100, 300, 120}, {100, 100, 300, 140});
    Child(head, {250, 110, 300, 140});
    uint8_t merged = 0;
    auto item = Item({250, 110, 300, 140});
    EXPECT_EQ(Page().Admit(item.get(), merged), 1);
    EXPECT_EQ(merged, 0);
}

// The item covers 35 % of its area with the head and 35 % with its piece, neither holding the
// other: 70 % in all, so the thinness of the last overlap against the line's height decides.
TEST_F(EngineCollector, CoveredItemIsAdmittedOnlyAgainstATallLine)
{
    const struct
    {
        CRect line;
        int32_t admitted;
    } cases[] = {
        {{50, 0, 170, 200}, 1},    // overlap 20 of 200: thin
        {{50, 100, 170, 120}, 0},  // as high as the overlap
        {{50, 100, 170, 100}, 0},  // a line of no height is never thin against an overlap
        {{50, 120, 170, 100}, 0},  // nor one turned upside down
    };
    for (const auto &c : cases) {
        NewPage(0);
        CRtfXmlText *head = Head({50, 100, 135, 120}, c.line);
        Child(head, {135, 100, 170, 130});
        uint8_t merged = 0;
        auto item = Item({100, 100, 200, 120});
        EXPECT_EQ(Page().Admit(item.get(), merged), c.admitted) << c.line.top << ".." << c.line.bottom;
        ASSERT_EQ(merged, 0);
    }
}

TEST_F(EngineCollector, PieceEndingWithALinePieceIsMergedInFrontOfIt)
{
    const struct
    {
        CRect piece, item;
        const char *outcome;
    } cases[] = {
        {{300, 100, 500, 120}, {250, 104, 350, 124}, "merged"},
        {{300, 100, 500, 120}, {250, 115, 350, 135}, "placed"}, // low against the piece
        {{300, 100, 500, 120}, {290, 110, 350, 130}, "placed"}, // mostly over the piece
        {{300, 100, 340, 120}, {250, 104, 340, 124}, "placed"}, // over most of the piece
    };
    for (const auto &c : cases) {
        NewPage(0);
        CRtfXmlText *head = Head({100, 100, 200, 120}, {100, 100, 500, 120});
        CRtfXmlText *piece = Child(head, c.piece);
        auto item = Item(c.item);
        CRtfXmlText *raw = item.get();
        EXPECT_EQ(Read(std::move(item)), c.outcome) << c.item.left << "," << c.item.top;
        if (std::string(c.outcome) != "merged")
            continue;
        ASSERT_EQ(head->m_children->GetCount(), 2);
        EXPECT_EQ(head->m_children->GetHead(), raw);
        EXPECT_EQ(head->m_children->GetTail(), piece);
        EXPECT_TRUE(SameRect(raw->m_layoutRect, c.piece));
        EXPECT_EQ(raw->m_page, &Page());
    }
}

// An item that ends between the line's start and a piece of it, sharing little of the line's
// height, stands apart; one sharing most of it goes on to the next piece.
TEST_F(EngineCollector, ItemInFrontOfAPieceIsComparedWithTheLine)
{
    const struct
    {
        CRect item;
        const char *outcome;
    } cases[] = {
        {{250, 104, 350, 124}, "merged"}, // on the line's height: merged with the later piece
        {{250, 110, 350, 140}, "placed"}, // a third of its height on the line
    };
    for (const auto &c : cases) {
        NewPage(0);
        CRtfXmlText *head = Head({100, 100, 150, 120}, {100, 100, 600, 120});
        Child(head, {500, 100, 600, 120});
        Child(head, {300, 100, 500, 120});
        EXPECT_EQ(Read(Item(c.item)), c.outcome) << c.item.top;
    }
}

TEST_F(EngineCollector, TextOffThePageIsDroppedAfterFitting)
{
    const struct
    {
        CRect rect;
        const char *outcome;
    } cases[] = {
        {{100, 797, 400, 800}, "dropped"}, // 3 high, bottom at 800 of 792: still below when fitted
        {{100, 700, 400, 800}, "placed"},  // fitted to its text it ends above the bottom
        {{500, 100, 700, 120}, "placed"},  // fitted to its text it ends left of 612
        {{-300, 100, -10, 120}, "dropped"}, // left of the page: beyond it, compared unsigned
    };
    for (const auto &c : cases) {
        NewPage(0);
        EXPECT_EQ(Read(Item(c.rect)), c.outcome) << c.rect.left << "," << c.rect.top;
    }
}

TEST_F(EngineCollector, ItemWithoutHeightIsFittedToItsText)
{
    auto item = Item({100, 120, 400, 120});
    CRtfXmlText *raw = item.get();
    const CTextExtent extent = Extent(*raw);
    EXPECT_EQ(Read(std::move(item)), "placed");
    EXPECT_TRUE(SameRect(raw->m_rect, CRect{100, 120 - extent.m_height, 100 + extent.m_width, 120}));
}

TEST_F(EngineCollector, ItemWithoutWidthNeedsATurnedPageOrTheReflowingLayout)
{
    // Admitted as it is, but too narrow for the lines of an upright page in the described
    // layouts.
    m_document.SetLayoutMode(kLayoutLines);
    uint8_t merged = 0;
    auto item = Item({100, 100, 100, 120});
    EXPECT_EQ(Page().Admit(item.get(), merged), 1);
    EXPECT_EQ(Read(Item({100, 100, 100, 120})), "refused");
    EXPECT_EQ(Read(Item({100, 100, 101, 120})), "refused");

    // The reflowing layout keeps its text, as wide as its letters are.
    m_document.SetLayoutMode(kLayoutFlowing);
    NewPage(0);
    auto narrow = Item({100, 100, 101, 120});
    CRtfXmlText *raw = narrow.get();
    const CTextExtent extent = Extent(*raw);
    EXPECT_EQ(Read(std::move(narrow)), "placed");
    EXPECT_TRUE(SameRect(raw->m_rect, CRect{100, 100, 100 + extent.m_width, 100 + extent.m_height}));

    // On a page turned by 90 an upward item of no width takes the main path and is placed.
    NewPage(90);
    EXPECT_EQ(Read(Item({100, 100, 100, 120}, "Hello", 90)), "placed");
    ASSERT_EQ(Collector().GetCount(), 1);
    EXPECT_EQ(Collector().GetHead()->m_rect.right, 100);
    // On a page turned by 270, text upright in the page's own frame runs across the page as it
    // is seen: without width, it is kept beside the lines (and written as a paragraph).
    NewPage(270);
    auto across = Item({100, 100, 100, 120}, "Across");
    CRtfXmlText *turned = across.get();
    EXPECT_EQ(Read(std::move(across)), "placed");
    EXPECT_EQ(Collector().GetCount(), 0);
    ASSERT_EQ(Collector().m_rotated.GetHead(), turned);
    EXPECT_NE(turned->GetParagraphRtf().find("Across"), std::string::npos);
}

TEST_F(EngineCollector, PlacementFollowsRotationAndDirection)
{
    // l = 100, t = 200, w = 60, h = 20 on a page of W = 612, H = 792.
    const CRect rect{100, 200, 160, 220};
    const struct
    {
        int32_t rotation, direction;
        bool rotated;
        int32_t left, top;
    } cases[] = {
        {0, 0, false, 100, 200},     {0, 90, true, 100, 200},     {0, 180, true, 100, 200},
        {0, 270, true, 100, 200},    {45, 0, false, 100, 200},    {90, 0, true, 200, 492},
        {90, 90, false, 100, 200},   {90, 180, false, 100, 200},  {90, 270, false, 100, 200},
        {180, 0, true, 492, 572},    {180, 90, true, 100, 200},   {180, 180, false, 100, 200},
        {180, 270, true, 492, 572},  {270, 0, false, 100, 200},   {270, 90, true, 40, 180},
        {270, 180, true, 100, 200},  {270, 270, true, 100, 200},
    };
    for (const auto &c : cases) {
        NewPage(c.rotation);
        auto item = Item(rect, "Hi", c.direction);
        CRtfXmlText *raw = item.get();
        const CTextExtent extent = Extent(*raw);
        ASSERT_EQ(Read(std::move(item)), "placed") << c.rotation << "/" << c.direction;
        const DebugRtfXmlTextList &list = c.rotated ? Collector().m_rotated : Collector();
        ASSERT_EQ(list.GetHead(), raw) << c.rotation << "/" << c.direction;
        EXPECT_EQ(raw->m_rect.left, c.left) << c.rotation << "/" << c.direction;
        EXPECT_EQ(raw->m_rect.top, c.top) << c.rotation << "/" << c.direction;
        // A rotated box is as large as its text.
        if (c.rotated) {
            EXPECT_EQ(raw->m_rect.right, c.left + extent.m_width);
            EXPECT_EQ(raw->m_rect.bottom, c.top + extent.m_height);
        }
    }
}

TEST_F(EngineCollector, ItemsOfALineJoinItsHead)
{
    const CRect hello = Fitted(100, 100);
    ASSERT_EQ(Read(Item(hello)), "placed");
    const CRect world = Fitted(hello.right + 6, 100, "World");
    ASSERT_EQ(Read(Item(world, "World")), "placed");
    ASSERT_EQ(Read(Item(Fitted(100, 300, "Below"), "Below")), "placed");
    ASSERT_EQ(Collector().GetCount(), 2);
    CRtfXmlText *head = Collector().GetHead();
    EXPECT_TRUE(SameRect(head->m_layoutRect, CRect{hello.left, hello.top, world.right, world.bottom}));
    ASSERT_TRUE(head->HasChildren());
    EXPECT_EQ(head->m_children->GetHead()->m_sentence.GetText(), "World");
    EXPECT_TRUE(SameRect(Collector().GetTail()->m_layoutRect, Collector().GetTail()->m_rect));
}

TEST_F(EngineCollector, ItemJustAboveTheLastLineStartsItsOwn)
{
    ASSERT_EQ(Read(Item({100, 100, 200, 120}, "Low")), "placed");
    // Overlapping the line by a quarter of its height from above: cut at the line's top.
    auto item = Item({100, 85, 200, 105}, "High");
    CRtfXmlText *raw = item.get();
    ASSERT_EQ(Read(std::move(item)), "placed");
    ASSERT_EQ(Collector().GetCount(), 2);
    EXPECT_EQ(Collector().GetTail(), raw);
    EXPECT_TRUE(SameRect(raw->m_rect, CRect{100, 85, 200, 100}));
    EXPECT_TRUE(SameRect(raw->m_layoutRect, raw->m_rect));
}

TEST_F(EngineCollector, FontSizeIsFittedToTheWidth)
{
    m_document.SetLayoutMode(kLayoutLines);
    auto tooWide = Item({100, 100, 130, 130}, "Hello World");
    tooWide->m_fontSize = 20;
    CRtfXmlText *raw = tooWide.get();
    ASSERT_EQ(Read(std::move(tooWide)), "placed");
    EXPECT_LT(raw->m_fontSize, 20);
    EXPECT_GE(raw->m_fontSize, 6);

    // Five points and less are taken as they are.
    auto small = Item({100, 300, 110, 310}, "Hello World");
    small->m_fontSize = 5;
    raw = small.get();
    ASSERT_EQ(Read(std::move(small)), "placed");
    EXPECT_EQ(raw->m_fontSize, 5);
}

// The reflowing layout keeps the size the page shows: the reader sets the lines again.
TEST_F(EngineCollector, FlowingLayoutKeepsThePageSize)
{
    m_document.SetLayoutMode(kLayoutFlowing);
    auto tooWide = Item({100, 100, 130, 130}, "Hello World");
    tooWide->m_fontSize = 20;
    CRtfXmlText *raw = tooWide.get();
    ASSERT_EQ(Read(std::move(tooWide)), "placed");
    EXPECT_EQ(raw->m_fontSize, 20);
    EXPECT_EQ(raw->m_sentence.GetHead()->m_fontSize, 12);
}

// Counts the items that were deleted.
class CCountedText : public CRtfXmlText
{
public:
    explicit CCountedText(int &deleted) : m_deleted(deleted) {}
    ~CCountedText() override { ++m_deleted; }

private:
    int &m_deleted;
};

TEST(EngineCollectorLife, CollectorDeletesTheItemsOfBothLists)
{
    int deleted = 0;
    {
        CRtfTextCollector collector(nullptr);
        auto *head = new CCountedText(deleted);
        head->AddChild(new CCountedText(deleted));
        collector.AddTail(head);
        collector.m_rotated.AddTail(new CCountedText(deleted));
    }
    EXPECT_EQ(deleted, 3);
}

// The reader hands its items to the same collection (a described layout refuses text of no
// width).
TEST(EngineCollectorRead, ReaderDropsWhatThePageRefuses)
{
    using namespace engine_xml;
    CXmlConversion run;
    run.WriteXml(Root() + Page(1) + FontSpec(0, 12, "TimesNewRomanPSMT") + Text(100, 100, 0, 20, 0, "narrow") +
                 Text(200, 100, 100, 20, 0, "kept") + Text(200, 100, 100, 20, 0, "kept") + PageEnd() + End());
    std::unique_ptr<CRtfDocument> document(CreateRtfDocument(run.XmlPath().c_str(), run.RtfPath().c_str()));
    ASSERT_NE(document, nullptr);
    document->SetLayoutMode(kLayoutLines);
    document->m_page = std::make_unique<CRtfPage>(document.get(), 1);
    EXPECT_EQ(document->m_reader->ReadPage(document.get(), 1), 1);
    const CRtfTextCollector &collector = *document->m_page->m_collector;
    ASSERT_EQ(collector.GetCount(), 1);
    EXPECT_EQ(collector.GetHead()->m_sentence.GetText(), "kept");
    EXPECT_FALSE(collector.GetHead()->HasChildren());
}

} // namespace
