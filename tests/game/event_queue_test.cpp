// The home event queue: priority order, what blocks the start of a record, holding and releasing
// with a tap, and the busy tests other parts ask before they act.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "platform/action.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/ui_button.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using velmora::test::GameFixture;

class EventQueueTest : public GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        queue = EventManager::GetInstance();
        ASSERT_NE(queue, nullptr);
        ASSERT_EQ(queue->GetEventCount(), 0u);
    }

    // A call that records its mark.
    platform::Action* mark(const std::string& text) {
        return act::call([this, text] { marks.push_back(text); });
    }
    // A record whose main action is one call.
    EventManager::tEvent callRecord(const std::string& text, int priority) {
        EventManager::tEvent e;
        e.pCallbackAction = mark(text);
        e.nPriority = priority;
        e.strName = text;
        return e;
    }
    // Steps until the mark appears (at most `limit` frames); the frames it took, or -1.
    int stepUntilMark(const std::string& text, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (hasMark(text)) return i;
        }
        return -1;
    }
    bool hasMark(const std::string& text) const {
        for (const auto& m : marks) {
            if (m == text) return true;
        }
        return false;
    }
    // A 100 x 100 button at the point, taking touches, child of the root layer.
    platform::ui::PushButton* addButton(float x, float y) {
        platform::ui::PushButton* b = platform::ui::PushButton::create();
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(platform::Size(100.f, 100.f));
        b->setPosition(platform::Vec2(x, y));
        game()->addChild(b, 50);
        return b;
    }
    // A node added as the first child of the overlay, so that it lies on its first-child chain.
    platform::Node* firstChildOf(platform::Node* parent) {
        platform::Node* n = platform::Node::create();
        parent->addChild(n, -100000);
        EXPECT_EQ(parent->children().front(), n);
        return n;
    }

    EventManager* queue = nullptr;
    std::vector<std::string> marks;
};

// ---- order and the plain start rule ------------------------------------------------------------

TEST_F(EventQueueTest, HigherPriorityStartsFirstAndEachWaitsForTheOneBefore) {
    queue->AddEvent(callRecord("three", 3));
    queue->AddEvent(callRecord("ten", 10));
    auto slow = [this] {
        EventManager::tEvent e = callRecord("five", 5);
        e.fDelayAfter = 0.5f;  // keeps the node busy after its call
        return e;
    };
    queue->AddEvent(slow());
    queue->AddEvent(callRecord("minus", -4));
    EXPECT_EQ(queue->GetTopEvent().strName, "ten");

    ASSERT_GT(stepUntilMark("minus"), 0);
    EXPECT_EQ(marks, (std::vector<std::string>{"ten", "five", "three", "minus"}));

    // "three" waited for the half second after "five".
    marks.clear();
    queue->AddEvent(slow());
    queue->AddEvent(callRecord("after", 1));
    ASSERT_GT(stepUntilMark("five"), 0);
    const int wait = stepUntilMark("after");
    EXPECT_GE(wait, 30);
    EXPECT_LE(wait, 34);
}

TEST_F(EventQueueTest, EventRunningWhileAPlainRecordWaitsAndUntilTheNodeIsIdle) {
    EXPECT_FALSE(queue->IsEventRunning());
    EventManager::tEvent first = callRecord("first", 2);
    first.fDelayBefore = 0.2f;
    first.fDelayAfter = 0.2f;
    queue->AddEvent(first);
    queue->AddEvent(callRecord("second", 1));
    EXPECT_TRUE(queue->IsEventRunning());  // queued plain records count before they start
    ASSERT_GT(stepUntilMark("first"), 0);
    EXPECT_TRUE(queue->IsEventRunning());
    EXPECT_TRUE(queue->IsPopupActionEventRunning());  // the node is busy
    ASSERT_GT(stepUntilMark("second"), 0);
    step(3);
    EXPECT_EQ(queue->GetEventCount(), 0u);
    EXPECT_EQ(queue->runningActionCount(), 0);
    EXPECT_FALSE(queue->IsEventRunning());
    EXPECT_FALSE(queue->IsPopupActionEventRunning());
}

TEST_F(EventQueueTest, WatchedTagOnAnOverlaysFirstChildChainBlocksTheStart) {
    FxManager* fx = FxManager::GetInstance();
    ASSERT_NE(fx, nullptr);
    BaseFx* overlay = fx->GetFx(FxManager::FX_REWARD);
    ASSERT_NE(overlay, nullptr);
    platform::Node* chain = firstChildOf(overlay);
    platform::Node* grandChild = firstChildOf(chain);

    struct Case {
        int tag;
        platform::Node* where;
        bool blocks;
    };
    const Case cases[] = {
        {5585, overlay, true},       {6737, chain, true},          {67371, grandChild, true},
        {67372, overlay, true},      {67373, chain, true},         {67374, overlay, true},
        {67375, grandChild, true},   {1234, overlay, false},       {100, chain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        marks.clear();
        platform::Action* busy = act::wait(10.f);
        busy->setTag(c.tag);
        c.where->run(busy);
        queue->AddEvent(callRecord("go", 1));
        step(5);
        EXPECT_EQ(hasMark("go"), !c.blocks);
        c.where->stopActions();
        step(3);
        EXPECT_TRUE(hasMark("go"));
        EXPECT_EQ(queue->GetEventCount(), 0u);
    }

    // A watched tag off the first-child chain (on a later sibling) does not block.
    platform::Node* sibling = platform::Node::create();
    overlay->addChild(sibling, 100000);
    platform::Action* busy = act::wait(10.f);
    busy->setTag(5585);
    sibling->run(busy);
    marks.clear();
    queue->AddEvent(callRecord("sibling", 1));
    step(3);
    EXPECT_TRUE(hasMark("sibling"));
    sibling->stopActions();
}

TEST_F(EventQueueTest, OpenPopupHoldsBackOnlyTheRecordsThatWaitForPopups) {
    UIManager* ui = UIManager::GetInstance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->OpenPopup(POPUP_EXIT_GAME), nullptr);
    ASSERT_TRUE(ui->IsOpenPopup());

    // While the popup's show runs, nothing starts.
    queue->AddEvent(callRecord("plain", 1));
    step();
    ASSERT_TRUE(queue->IsPopupActionEventRunning());
    EXPECT_FALSE(hasMark("plain"));
    // Once it stands open, a record that does not wait for popups starts.
    ASSERT_GT(stepUntilMark("plain", 120), 0);
    step(2);
    ASSERT_FALSE(queue->IsPopupActionEventRunning());

    // A held record that waits for popups stays queued, and counts as running.
    EventManager::tEvent waits = callRecord("waits", 1);
    waits.bWaitPopup = true;
    waits.bHold = true;
    queue->AddEvent(waits);
    step(10);
    EXPECT_FALSE(hasMark("waits"));
    EXPECT_EQ(queue->GetEventCount(), 1u);
    EXPECT_TRUE(queue->IsEventRunning());

    ui->ClosePopup(false);
    ASSERT_GT(stepUntilMark("waits", 120), 0);
    EXPECT_FALSE(ui->IsOpenPopup());
    queue->PopAllEvent();
}

TEST_F(EventQueueTest, RecordWithoutMainActionIsDroppedWhenItStarts) {
    EventManager::tEvent empty;
    empty.nPriority = 5;
    queue->AddEvent(empty);
    queue->AddEvent(callRecord("next", 1));
    ASSERT_GT(stepUntilMark("next", 5), 0);
    EXPECT_EQ(queue->GetEventCount(), 0u);
}

// ---- reward tests --------------------------------------------------------------------------------

TEST_F(EventQueueTest, SequenceTagOfARecordIsSeenFromItsStartUntilItsEnd) {
    EventManager::tEvent star;
    platform::Action* flight = act::sequence({act::wait(0.5f), mark("landed")});
    flight->setTag(EventManager::kTagStarReward);
    star.pSeqAction = flight;
    star.fDelayBefore = 0.1f;
    star.nPriority = 1;
    queue->AddEvent(star);
    EXPECT_FALSE(queue->IsStarRewardRunning());
    step();  // the record starts
    EXPECT_EQ(queue->GetEventCount(), 0u);
    EXPECT_TRUE(queue->IsStarRewardRunning());
    EXPECT_FALSE(queue->IsCoinRewardRunning());
    EXPECT_FALSE(queue->IsRewardRunning());
    ASSERT_GT(stepUntilMark("landed"), 30);
    step(2);
    EXPECT_FALSE(queue->IsStarRewardRunning());
}

TEST_F(EventQueueTest, RewardTestsAskOverlaysForTheirOwnTag) {
    BaseFx* overlay = FxManager::GetInstance()->GetFx(FxManager::FX_GET_COIN_HOME);
    ASSERT_NE(overlay, nullptr);
    using Test = std::function<bool(EventManager*)>;
    struct Case {
        int tag;
        Test test;
    };
    const Case cases[] = {
        {6737, [](EventManager* q) { return q->IsRewardRunning(); }},
        {67371, [](EventManager* q) { return q->IsStarRewardRunning(); }},
        {67372, [](EventManager* q) { return q->IsPropellerRewardRunning(); }},
        {67373, [](EventManager* q) { return q->IsMagicPassRewardRunning(); }},
        {67374, [](EventManager* q) { return q->IsCoinRewardRunning(); }},
        {67375, [](EventManager* q) { return q->IsAdsRunning(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_FALSE(c.test(queue));
        platform::Action* a = act::wait(1.f);
        a->setTag(c.tag);
        overlay->run(a);
        EXPECT_TRUE(c.test(queue));
        // Only its own tag: a neighbouring test stays false.
        for (const Case& other : cases) {
            if (other.tag != c.tag) {
                EXPECT_FALSE(other.test(queue)) << other.tag;
            }
        }
        overlay->stopActions();
    }
}

// ---- holding and releasing ---------------------------------------------------------------------

TEST_F(EventQueueTest, HeldRecordIsReleasedOnlyByATapOnItsWidget) {
    platform::ui::PushButton* widget = addButton(400.f, 300.f);
    EventManager::tEvent held = callRecord("held", 10);
    held.bHold = true;
    held.pHighlightWidget = widget;
    held.pReleaseCallback = act::sequence({act::wait(0.5f), mark("released")});
    queue->AddEvent(held);
    queue->AddEvent(callRecord("next", 1));

    ASSERT_GT(stepUntilMark("held"), 0);
    step(3);
    EXPECT_EQ(queue->GetTopEvent().strName, "held");  // stays at the top while it holds
    EXPECT_EQ(queue->runningActionCountByTag(queue->getHoldTag()), 1);
    EXPECT_FALSE(widget->isSwallowTouches());

    // A tap elsewhere changes nothing.
    harness().tap(1200.f, 600.f);
    step(3);
    EXPECT_EQ(queue->GetTopEvent().strName, "held");
    EXPECT_EQ(queue->runningActionCountByTag(queue->getHoldTag()), 1);
    EXPECT_FALSE(hasMark("next"));

    // A tap on the widget: the queue sees it still highlighted, the widget gets its own end too.
    auto tap = harness().tapNode(widget);
    ASSERT_TRUE(tap) << tap.error;
    EXPECT_EQ(tap.callbacksOf(widget), (std::vector<int>{0, 2}));
    EXPECT_TRUE(widget->isSwallowTouches());
    EXPECT_EQ(queue->GetTopEvent().strName, "next");
    EXPECT_EQ(queue->runningActionCountByTag(queue->getHoldTag()), 0);
    EXPECT_EQ(queue->runningActionCountByTag(queue->getReleaseTag()), 1);
    EXPECT_FALSE(queue->IsPopupActionEventRunning());  // a running release does not make the node busy

    // The next record starts only after the release action has ended.
    ASSERT_GT(stepUntilMark("released"), 0);
    EXPECT_FALSE(hasMark("next"));
    ASSERT_GT(stepUntilMark("next", 5), 0);
    EXPECT_EQ(marks, (std::vector<std::string>{"held", "released", "next"}));
}

TEST_F(EventQueueTest, ButtonsListReleasesOnAnyOfItsButtons) {
    platform::ui::PushButton* a = addButton(300.f, 300.f);
    platform::ui::PushButton* b = addButton(600.f, 300.f);
    EventManager::tEvent held = callRecord("held", 1);
    held.bHold = true;
    held.vecButtons = {a, b};
    held.pSeqReleaseAction = mark("released");
    queue->AddEvent(held);
    ASSERT_GT(stepUntilMark("held"), 0);
    EXPECT_FALSE(a->isSwallowTouches());
    EXPECT_FALSE(b->isSwallowTouches());

    harness().tap(1200.f, 600.f);
    step(2);
    EXPECT_FALSE(hasMark("released"));

    ASSERT_TRUE(harness().tapNode(b));
    ASSERT_GT(stepUntilMark("released", 3), 0);
    EXPECT_EQ(queue->GetEventCount(), 0u);
    EXPECT_TRUE(b->isSwallowTouches());
    EXPECT_FALSE(a->isSwallowTouches());  // the button not tapped keeps letting touches through
}

TEST_F(EventQueueTest, HeldRecordWithoutWidgetsIsReleasedByAnyTap) {
    struct Case {
        const char* name;
        bool anyTap;
    };
    for (const Case c : {Case{"hold", false}, Case{"hold and any tap", true}}) {
        SCOPED_TRACE(c.name);
        marks.clear();
        EventManager::tEvent held;  // no main action: it holds with the endless action only
        held.bHold = true;
        held.bReleaseAnyTap = c.anyTap;
        held.nPriority = 1;
        queue->AddEvent(held);
        step(3);
        EXPECT_EQ(queue->runningActionCountByTag(queue->getHoldTag()), 1);
        EXPECT_EQ(queue->GetEventCount(), 1u);
        harness().tap(700.f, 500.f);
        EXPECT_EQ(queue->GetEventCount(), 0u);  // released without a release action
        EXPECT_EQ(queue->runningActionCount(), 0);
    }
}

TEST_F(EventQueueTest, AnyTapRecordWithAWidgetIsReleasedByATapElsewhere) {
    platform::ui::PushButton* widget = addButton(400.f, 300.f);
    EventManager::tEvent held = callRecord("held", 1);
    held.bHold = true;
    held.bReleaseAnyTap = true;
    held.pHighlightWidget = widget;
    held.pReleaseCallback = mark("released");
    queue->AddEvent(held);
    ASSERT_GT(stepUntilMark("held"), 0);
    harness().tap(1200.f, 600.f);
    ASSERT_GT(stepUntilMark("released", 3), 0);
    EXPECT_EQ(queue->GetEventCount(), 0u);
}

TEST_F(EventQueueTest, TapNeverCutsTheRunningRecordForAWaitingAnyTapRecord) {
    // A plain record runs a long sequence; behind it waits a record released by any tap.
    EventManager::tEvent running = callRecord("running", 10);
    running.pCallbackAction = act::sequence({mark("running"), act::wait(0.5f), mark("running done")});
    running.fDelayAfter = 0.2f;
    queue->AddEvent(running);
    EventManager::tEvent waiting = callRecord("waiting", 1);
    waiting.bReleaseAnyTap = true;
    waiting.bHold = true;
    waiting.pReleaseCallback = mark("waiting released");
    queue->AddEvent(waiting);

    ASSERT_GT(stepUntilMark("running"), 0);
    harness().tap(700.f, 500.f);
    // The running record's steps go on and the waiting record is neither dropped nor released.
    EXPECT_EQ(queue->GetTopEvent().strName, "waiting");
    ASSERT_GT(stepUntilMark("running done"), 0);
    EXPECT_FALSE(hasMark("waiting released"));

    // Once it has started and holds, a tap releases it.
    ASSERT_GT(stepUntilMark("waiting"), 0);
    EXPECT_EQ(queue->runningActionCountByTag(queue->getHoldTag()), 1);
    harness().tap(700.f, 500.f);
    ASSERT_GT(stepUntilMark("waiting released", 3), 0);
    EXPECT_EQ(marks, (std::vector<std::string>{"running", "running done", "waiting", "waiting released"}));
}

// ---- queue operations ----------------------------------------------------------------------------

TEST_F(EventQueueTest, QueueOperationsOnEmptyAndFilledQueues) {
    // An empty queue: pop does nothing, the top is the empty record.
    queue->PopEvent();
    const EventManager::tEvent none = queue->GetTopEvent();
    EXPECT_EQ(none.pCallbackAction, nullptr);
    EXPECT_EQ(none.pSeqAction, nullptr);
    EXPECT_EQ(none.nPriority, 0);
    EXPECT_FALSE(none.bHold);
    EXPECT_TRUE(none.vecButtons.empty());
    EXPECT_EQ(none.strName, "");

    // Queued records hold their actions; popping them all gives the references back.
    platform::Action* action = act::wait(1.f);
    platform::Ref<platform::Action> keep(action);
    const int before = action->referenceCount();
    EventManager::tEvent e;
    e.pSeqAction = action;
    e.nPriority = 1;
    e.strName = "EventName_OpenLoseBasketFail";
    queue->AddEvent(e);
    EXPECT_EQ(action->referenceCount(), before + 1);
    queue->AddEvent(callRecord("other", 7));
    EXPECT_TRUE(queue->FindEvent("EventName_OpenLoseBasketFail"));  // not at the top
    EXPECT_TRUE(queue->FindEvent("other"));
    EXPECT_FALSE(queue->FindEvent("missing"));
    EXPECT_FALSE(queue->FindRunningEvnet("other"));
    EXPECT_FALSE(queue->FindRunningEvnet(""));
    queue->PopAllEvent();
    EXPECT_EQ(queue->GetEventCount(), 0u);
    EXPECT_EQ(action->referenceCount(), before);
    EXPECT_FALSE(queue->FindEvent("other"));
}

}  // namespace
