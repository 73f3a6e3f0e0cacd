// The scrolling list: layout, item changes, jumps and scrolls, drags and disabled lists.
#include <cmath>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

using namespace platform;
using namespace platform::ui;
using uitest::Calls;
using uitest::UiFixture;

// Drives a ListBox with simulated touches and stepped frames and checks item boxes in world space,
// scroll offsets and touch callbacks. The fixture puts a list at (100,100) in the shared scene and
// fills it with items of known size, so the expected numbers can be worked out by hand. Offset 0
// shows the first item, and the offset grows up to content length minus view length. Layout, jumps
// and drags take effect inside the call, while timed scrolls, the bounce return and the
// destruction of removed items need frames(). Callback types are 0 began, 1 moved, 2 ended, 3
// cancelled.
class UiListTest : public UiFixture {
protected:
    // A 200x300 view with its bottom-left at (100,100): it covers x 100..300, y 100..400.
    ListBox* makeList(ListDirection d = ListDirection::Vertical, Size view = Size(200, 300)) {
        ListBox* list = ListBox::create();
        list->setDirection(d);
        list->setContentSize(view);
        list->setPosition(100, 100);
        scene->addChild(list);
        return list;
    }
    // A touchable item of the given size.
    static WidgetNode* item(float w, float h) {
        WidgetNode* i = WidgetNode::create();
        i->setContentSize(Size(w, h));
        i->setTouchEnabled(true);
        return i;
    }
    // Maps the unscaled content rectangle through the node's full transform, so anchor, scale,
    // parent position and the list's scroll are already in the result and the expected boxes need
    // no correction for them.
    static Rect worldBox(const Node* n) {
        const Size& s = n->contentSize();
        return n->nodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
    }
    // Ten 200x100 touchable items: 1000 units of content in a 300 unit view.
    ListBox* tenItems(ListDirection d = ListDirection::Vertical) {
        ListBox* list = d == ListDirection::Vertical ? makeList(d) : makeList(d, Size(300, 200));
        for (int i = 0; i < 10; ++i) {
            list->pushBack(d == ListDirection::Vertical ? item(200, 100) : item(100, 200));
        }
        return list;
    }
};

void expectBox(const Rect& got, const Rect& want) {
    EXPECT_FLOAT_EQ(got.minX(), want.minX());
    EXPECT_FLOAT_EQ(got.minY(), want.minY());
    EXPECT_FLOAT_EQ(got.size.width, want.size.width);
    EXPECT_FLOAT_EQ(got.size.height, want.size.height);
}

// ---- layout ---------------------------------------------------------------------------------

TEST_F(UiListTest, VerticalLayoutIsSynchronousAndStartsAtTheTop) {
    ListBox* list = makeList();
    list->setLeadingPadding(17);
    list->setItemsMargin(10);
    PanelWidget* a = PanelWidget::create(Size(200, 100));  // anchor (0,0)
    WidgetNode* b = item(100, 50);                          // anchor (0.5,0.5)
    WidgetNode* c = item(300, 160);
    c->setScale(0.5f);                                      // a 150x80 box
    ASSERT_TRUE(list->pushBack(a));
    ASSERT_TRUE(list->pushBack(b));
    ASSERT_TRUE(list->pushBack(c));
    // Tops in world space: 400 - 17 = 383, then 383 - 100 - 10, then - 50 - 10.
    expectBox(worldBox(a), Rect(100, 283, 200, 100));
    // Items are centred across the list whatever their anchor: b starts at x 100 + (200 - 100) / 2
    // = 150. The scaled c counts with its 150x80 box, so its x is 125 and its bottom is 223 - 10 -
    // 80 = 133.
    expectBox(worldBox(b), Rect(150, 223, 100, 50));
    expectBox(worldBox(c), Rect(125, 133, 150, 80));

    WidgetNode* d = item(200, 40);
    // The new item takes index 1 and pushes b down: its top is 383 - 100 - 10 = 273, its bottom
    // 233, and b then spans 173..223.
    ASSERT_TRUE(list->insert(d, 1));
    expectBox(worldBox(d), Rect(100, 233, 200, 40));
    expectBox(worldBox(b), Rect(150, 173, 100, 50));
    ASSERT_TRUE(list->removeItem(0));
    expectBox(worldBox(d), Rect(100, 343, 200, 40));
    EXPECT_EQ(list->items(), (std::vector<WidgetNode*>{d, b, c}));
    EXPECT_EQ(list->indexOf(c), 2);
    EXPECT_EQ(list->indexOf(a), -1);

    // An item that changes its own size moves its neighbours at relayout.
    d->setContentSize(Size(200, 140));
    // d now spans 243..383, so b's top is 243 - 10 = 233 and its bottom 183.
    list->relayout();
    expectBox(worldBox(b), Rect(150, 183, 100, 50));
}

TEST_F(UiListTest, LongContentStartsWithTheFirstItemAtTheTop) {
    ListBox* list = tenItems();
    EXPECT_FLOAT_EQ(list->maxScroll(), 700.f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0.f);
    expectBox(worldBox(list->itemAt(0)), Rect(100, 300, 200, 100));
    expectBox(worldBox(list->itemAt(9)), Rect(100, -600, 200, 100));
}

TEST_F(UiListTest, HorizontalLayout) {
    ListBox* list = makeList(ListDirection::Horizontal, Size(300, 100));
    list->setLeadingPadding(17);
    list->setItemsMargin(10);
    WidgetNode* a = item(100, 60);
    WidgetNode* b = item(50, 100);
    list->pushBack(a);
    list->pushBack(b);
    // The padding counts from the left edge here: 100 + 17 = 117, then b at 117 + 100 + 10 = 227.
    // The 60 tall item is centred in the 100 tall view, hence y 120.
    expectBox(worldBox(a), Rect(117, 120, 100, 60));
    expectBox(worldBox(b), Rect(227, 100, 50, 100));
}

TEST_F(UiListTest, BadItemOperationsAreRefused) {
    ListBox* list = makeList();
    WidgetNode* owned = item(10, 10);
    scene->addChild(owned);
    EXPECT_FALSE(list->pushBack(nullptr));
    EXPECT_FALSE(list->pushBack(owned));
    // The list is empty, so 1 is past the end and -1 is below the range.
    EXPECT_FALSE(list->insert(item(10, 10), 1));
    EXPECT_FALSE(list->insert(item(10, 10), -1));
    EXPECT_FALSE(list->removeItem(0));
    EXPECT_FALSE(list->removeItem(owned));
    EXPECT_EQ(list->itemAt(0), nullptr);
    EXPECT_FALSE(list->jumpToItem(0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(logged("ListBox"));
    EXPECT_EQ(list->itemCount(), 0);
}

TEST_F(UiListTest, ItemsRemovedBehindTheListsBackDropOut) {
    ListBox* list = tenItems();
    WidgetNode* gone = list->itemAt(3);
    WidgetNode* next = list->itemAt(4);
    gone->removeFromParent();
    frames(1);  // the removed item is destroyed
    EXPECT_EQ(list->itemCount(), 9);
    // The list closes the gap by itself: next moves from index 4 to 3 without a call on the list.
    // Its box is checked after relayout(), where slot 3 spans y 0..100.
    EXPECT_EQ(list->indexOf(next), 3);
    list->relayout();
    expectBox(worldBox(next), Rect(100, 0, 200, 100));
    list->removeAll();
    EXPECT_EQ(list->itemCount(), 0);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0.f);
}

TEST_F(UiListTest, ItemRemovesItselfFromItsOwnCallback) {
    ListBox* list = tenItems();
    std::vector<int> seen;
    for (WidgetNode* i : list->items()) {
        i->addTouchEventListener([list, &seen](WidgetNode* sender, int type) {
            seen.push_back(type);
            if (type == kTouchEnded) list->removeItem(sender);
        });
    }
    WidgetNode* second = list->itemAt(1);
    WidgetNode* third = list->itemAt(2);
    // Taken while the item is alive: after its destruction the pointer must not be dereferenced,
    // but the number can still be looked for in the registry.
    const auto serial = second->serial();
    tap(Vec2(200, 250));  // the middle of the second item
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(list->itemCount(), 9);
    // The removal ran inside the item's own ended callback, and the list is already laid out again
    // when tap() returns: third has moved up into the slot at y 200..300.
    EXPECT_EQ(list->itemAt(1), third);
    expectBox(worldBox(third), Rect(100, 200, 200, 100));
    frames(1);
    bool alive = false;
    for (const auto& o : registry::live()) alive = alive || o.serial == serial;
    EXPECT_FALSE(alive);
    // The list keeps working with the rest.
    tap(Vec2(200, 250));
    EXPECT_EQ(list->itemCount(), 8);
}

TEST_F(UiListTest, ListRecoversWhenAnItemVanishesMidTouch) {
    ListBox* list = tenItems();
    list->itemAt(0)->addTouchEventListener([list](WidgetNode* sender, int type) {
        if (type == kTouchBegan) list->removeItem(sender);
    });
    down(Vec2(200, 350));
    move(Vec2(200, 380));  // the item is gone: nobody gets this touch any more
    up(Vec2(200, 380));
    EXPECT_EQ(list->itemCount(), 9);
    // The first touch must leave nothing behind that blocks the second. The listener sat on the
    // removed item, so this touch lands on one that stays, and 30 units up are enough for a drag.
    down(Vec2(200, 350));
    move(Vec2(200, 380));
    EXPECT_TRUE(list->isDragging());
    EXPECT_FLOAT_EQ(list->scrollOffset(), 30.f);
    up(Vec2(200, 380));
    EXPECT_FALSE(list->isDragging());
}

// ---- jumps and scrolls ----------------------------------------------------------------------

TEST_F(UiListTest, JumpToItemIsClampedToTheScrollRange) {
    ListBox* list = tenItems();
    const Vec2 top(0.5f, 1.f), mid(0.5f, 0.5f), bottom(0.5f, 0.f);
    struct Case {
        int index;
        Vec2 ratio, anchor;
        float offset;
    };
    // The offset is the item point's distance from the content top minus the view point's distance
    // from the view top, clamped to 0..700. Item 5 centred: 5 * 100 + 50 = 550, minus 150, gives
    // 400. Item 3 at the bottom: 400 - 300 = 100.
    const std::vector<Case> cases = {
        {0, top, top, 0.f},
        {5, mid, mid, 400.f},
        {3, bottom, bottom, 100.f},
        {9, top, top, 700.f},       // would be 900
        {0, bottom, bottom, 0.f},   // would be -200
        {9, bottom, bottom, 700.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(list->jumpToItem(c.index, c.ratio, c.anchor));
        EXPECT_FLOAT_EQ(list->scrollOffset(), c.offset);
    }
    // Unclamped, the item's anchor really lands on the view ratio.
    list->jumpToItem(5, mid, mid);
    const Rect box = worldBox(list->itemAt(5));
    EXPECT_FLOAT_EQ(box.midY(), 250.f);
}

TEST_F(UiListTest, HorizontalJumpCentresTheItem) {
    ListBox* list = tenItems(ListDirection::Horizontal);
    ASSERT_TRUE(list->jumpToItem(5, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)));
    // Along x the same sum runs from the left: 550 - 150 = 400, and the item's centre lands at 100
    // + 550 - 400 = 250. The next jump asks for 900 and gets 700.
    EXPECT_FLOAT_EQ(list->scrollOffset(), 400.f);
    EXPECT_FLOAT_EQ(worldBox(list->itemAt(5)).midX(), 250.f);
    list->jumpToItem(9, Vec2(0.f, 0.5f), Vec2(0.f, 0.5f));
    EXPECT_FLOAT_EQ(list->scrollOffset(), 700.f);
}

TEST_F(UiListTest, ScrollToItemIsLinearAndEndsExactly) {
    ListBox* list = tenItems();
    ASSERT_TRUE(list->scrollToItem(5, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), 0.5f));
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0.f);  // nothing moves inside the call
    EXPECT_TRUE(list->isScrolling());
    std::vector<float> offsets;
    // The cap of 40 ends the loop if the scroll doesn't finish; the size check below then fails
    // instead of the test hanging.
    for (int i = 0; i < 40 && list->isScrolling(); ++i) {
        frames(1);
        offsets.push_back(list->scrollOffset());
    }
    ASSERT_EQ(offsets.size(), 30u);  // 0.5 s of frames
    EXPECT_EQ(offsets.back(), 400.f);
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        // After frame i + 1 the offset is that share of the way: frame 1 gives 13.33, frame 15
        // gives 200. The last frame is left to the exact check above.
        EXPECT_NEAR(offsets[i], 400.f * static_cast<float>(i + 1) / 30.f, 1e-3f);
    }
    frames(5);
    EXPECT_EQ(list->scrollOffset(), 400.f);
    // A target past the end is clamped before the scroll starts.
    list->scrollToItem(9, Vec2(0.5f, 1.f), Vec2(0.5f, 1.f), 0.2f);
    frames(20);
    EXPECT_EQ(list->scrollOffset(), 700.f);
}

// ---- drags ----------------------------------------------------------------------------------

TEST_F(UiListTest, DragPastTenUnitsTakesTheTouchFromTheItem) {
    ListBox* list = tenItems();
    WidgetNode* first = list->itemAt(0);
    Calls calls;
    calls.attach(first);
    const Vec2 start(200, 350);
    down(start);
    move(Vec2(200, 360));  // 10 units: not yet a drag
    EXPECT_FALSE(list->isDragging());
    EXPECT_TRUE(first->isHighlighted());
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0.f);
    // One unit more starts the drag, and the offset jumps to the full 11 units from the touch
    // start, so the first 10 are not lost.
    move(Vec2(200, 361));
    EXPECT_TRUE(list->isDragging());
    EXPECT_FALSE(first->isHighlighted());
    EXPECT_FLOAT_EQ(list->scrollOffset(), 11.f);
    move(Vec2(200, 400));
    EXPECT_TRUE(list->isDragging());
    EXPECT_FLOAT_EQ(list->scrollOffset(), 50.f);
    up(Vec2(200, 400));
    EXPECT_FALSE(list->isDragging());
    // The item gets the 10 unit move as moved, then one cancel when the list takes over. The later
    // move and the up don't reach it, and its highlight is already off inside the cancel callback.
    EXPECT_EQ(calls.types, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(calls.highlighted, (std::vector<bool>{true, true, false}));
    frames(30);  // no inertia
    EXPECT_FLOAT_EQ(list->scrollOffset(), 50.f);

    // A move across the axis never drags: the item keeps the touch.
    down(Vec2(200, 250));
    move(Vec2(260, 250));
    EXPECT_FALSE(list->isDragging());
    up(Vec2(260, 250));
    EXPECT_EQ(calls.types.size(), 3u);  // the tap landed on another item
    EXPECT_FLOAT_EQ(list->scrollOffset(), 50.f);
}

TEST_F(UiListTest, ItemSeesTheDragAsCancelWhileDragging) {
    ListBox* list = tenItems();
    bool draggingAtCancel = false;
    list->itemAt(0)->addTouchEventListener([&](WidgetNode*, int type) {
        // The list has to enter its dragging state before it cancels the item, so that a handler
        // can tell a drag from other cancels.
        if (type == kTouchCancelled) draggingAtCancel = list->isDragging();
    });
    down(Vec2(200, 350));
    move(Vec2(200, 380));
    up(Vec2(200, 380));
    EXPECT_TRUE(draggingAtCancel);
}

TEST_F(UiListTest, DragOnAnUntouchableItemScrollsTheList) {
    ListBox* list = makeList();
    // Panels have touch off by default, so no item claims the touch and the list itself handles
    // it.
    for (int i = 0; i < 10; ++i) list->pushBack(PanelWidget::create(Size(200, 100)));
    down(Vec2(200, 150));
    move(Vec2(200, 250));
    EXPECT_TRUE(list->isDragging());
    EXPECT_FLOAT_EQ(list->scrollOffset(), 100.f);
    up(Vec2(200, 250));
    EXPECT_FALSE(list->isDragging());
}

TEST_F(UiListTest, BounceLetsTheDragPassTheEndAndReturnsInAShortTime) {
    for (bool bounce : {false, true}) {
        SCOPED_TRACE(bounce);
        ListBox* list = tenItems();
        list->setBounce(bounce);
        down(Vec2(200, 350));
        move(Vec2(200, 290));  // pulls the top down by 60
        // The finger moves down from 350 to 290, which asks for offset -60. With bounce the list
        // follows past its end; without it the offset stays clamped at 0.
        EXPECT_FLOAT_EQ(list->scrollOffset(), bounce ? -60.f : 0.f);
        up(Vec2(200, 290));
        if (bounce) {
            frames(9);
            EXPECT_GT(list->scrollOffset(), -60.f);
            EXPECT_LT(list->scrollOffset(), 0.f);
            frames(9);  // 0.3 s in all
        }
        EXPECT_EQ(list->scrollOffset(), 0.f);
        EXPECT_FALSE(list->isScrolling());
        list->removeFromParent();
    }
}

TEST_F(UiListTest, DisabledListRefusesItemTapsAndDrags) {
    ListBox* list = tenItems();
    Calls calls;
    calls.attach(list->itemAt(0));
    list->setEnabled(false);
    down(Vec2(200, 350));
    // Neither the item nor the list claims the touch: a disabled list blocks its items as well as
    // its own drags.
    EXPECT_FALSE(input().hasActiveTouch(1));
    move(Vec2(200, 400));
    up(Vec2(200, 400));
    EXPECT_TRUE(calls.types.empty());
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0.f);
    list->setEnabled(true);
    tap(Vec2(200, 350));
    EXPECT_EQ(calls.types, (std::vector<int>{0, 2}));
}

TEST_F(UiListTest, ItemsOutsideTheViewTakeNoTouches) {
    ListBox* list = tenItems();
    Calls calls;
    calls.attach(list->itemAt(3));  // lies at y 0..100, below the view
    tap(Vec2(200, 50));
    EXPECT_TRUE(calls.types.empty());
    // Offset 400 - 300 = 100 brings the item to y 100..200, where the second tap hits it.
    list->jumpToItem(3, Vec2(0.5f, 0.f), Vec2(0.5f, 0.f));
    tap(Vec2(200, 150));
    EXPECT_EQ(calls.types, (std::vector<int>{0, 2}));
}

}  // namespace
