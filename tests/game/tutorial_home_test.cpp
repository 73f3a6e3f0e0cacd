// The home lessons: the manager's filing of them; the two button lessons (start button, task
// button) by their feature's state, their arrow, bubble, bark, z orders and dark back and the tap
// that releases them; the task lesson played through real touches from the task button into the
// task popup; the task-popup lesson's ending with and without the pre-registration flag and its
// display-only gift; a task popup without rows; the queued start on the way home; and the cat
// lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "fx/FxManager.h"
#include "fx/PreRegistrationRewardFx.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "home_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tasks/UITaskPopup.h"
#include "tutorial/TutorialActionHome.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

constexpr int kFps = 60;
constexpr float kNear = 0.01f;
constexpr const char* kAnalyticsMethod = "FirebaseAnalyticsSendLog";

DataInfo* topic(UserSaveData::eDATA_INFO which) { return UserSaveData::GetInstance()->GetDataInfo(which); }
DataInfo* openInfo() { return topic(UserSaveData::OPEN_INFO); }
int state(DataInfo::eOpenInfo feature) { return openInfo()->CheckEventInfo(feature); }
EventManager* events() { return EventManager::GetInstance(); }
UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
UIBaseBtn* hudButton(eUI_TYPE id) { return ui()->FindUIBtn(id); }
TutorialManager* manager() { return TutorialManager::GetInstance(); }
TutorialAction* lesson(DataInfo::eOpenInfo feature) { return manager()->getTutorialAction(feature); }

platform::Vec2 visibleOrigin() { return platform::Runtime::instance().visibleOrigin(); }
platform::Vec2 halfVisible() {
    const platform::Size s = platform::Runtime::instance().visibleSize();
    return platform::Vec2(s.width / 2.f, s.height / 2.f);
}

std::vector<std::string> analytics(const std::vector<platform::JavaCall>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls) {
        if (c.args.size() == 7 && c.args[0] == "Tutorial") out.push_back(c.args[1] + "/" + c.args[2]);
        // The other pairs are always the filler.
        if (c.args.size() == 7) {
            for (int i = 3; i < 7; ++i) EXPECT_EQ(c.args[i], "Empty");
        }
    }
    return out;
}

// Every queued event as (name, priority, delay before, hold, wait popup), top first; the queue
// is left as it was.
struct Seen {
    std::string name;
    int priority;
    float before;
    bool hold;
    bool waitPopup;
    bool anyTap;
    int tag;
    platform::ui::WidgetNode* widget;
};
std::vector<Seen> peekQueue() {
    std::vector<Seen> out;
    std::vector<EventManager::tEvent> taken;
    while (events()->GetEventCount() > 0) {
        const EventManager::tEvent e = events()->GetTopEvent();
        const platform::Action* main = e.pCallbackAction ? e.pCallbackAction : e.pSeqAction;
        out.push_back({e.strName, e.nPriority, e.fDelayBefore, e.bHold, e.bWaitPopup, e.bReleaseAnyTap,
                       main ? main->tag() : -1, e.pHighlightWidget});
        taken.push_back(e);
        // Kept alive across the pop by the copy's own references.
        for (platform::Action* a : {e.pSeqAction, e.pSeqReleaseAction, e.pCallbackAction, e.pReleaseCallback}) {
            if (a) a->retain();
        }
        if (e.pHighlightWidget) e.pHighlightWidget->retain();
        for (auto* b : e.vecButtons) {
            if (b) b->retain();
        }
        events()->PopEvent();
    }
    for (const EventManager::tEvent& e : taken) {
        events()->AddEvent(e);
        for (platform::Action* a : {e.pSeqAction, e.pSeqReleaseAction, e.pCallbackAction, e.pReleaseCallback}) {
            if (a) a->release();
        }
        if (e.pHighlightWidget) e.pHighlightWidget->release();
        for (auto* b : e.vecButtons) {
            if (b) b->release();
        }
    }
    return out;
}

bool holding() { return events()->runningActionCountByTag(events()->getHoldTag()) > 0; }

class HomeLessonTest : public GameFixture {
protected:
    // A later launch at home with no popup open and an empty queue, after the title.
    void bootAtHome(std::vector<StoreEntry> store = {}) {
        GameBootOptions options;
        store.push_back(StoreEntry::Bool("IsFirstOpened", true));
        store.push_back(StoreEntry::Bool("NotFirstLogin", true));
        // Sound effects on, so that the bark can be heard.
        store.push_back(StoreEntry::String("OptionInfo", "0#1#1#1#"));
        options.store = store;
        ASSERT_TRUE(bootGame(options));
        topic(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
        runToTitleEnd();
        step(30);
        ui()->CloseAllPopup();
        step(60);
        ASSERT_FALSE(ui()->IsOpenPopup());
        events()->PopAllEvent();
        step(2);
        harness().clearJournals();
    }
    void seconds(float s) { step(static_cast<int>(std::lround(s * kFps))); }
    std::vector<std::string> sentAnalytics() const { return analytics(javaCalls(kAnalyticsMethod)); }
    int barks(std::size_t mark) {
        int n = 0;
        const auto& all = harness().sounds();
        for (std::size_t i = mark; i < all.size(); ++i) {
            if (all[i].op == "play" && all[i].path == "sound/Bowwow.ogg") ++n;
        }
        return n;
    }
    // Steps until the queue holds (at most `limit` seconds); false when it never does.
    bool stepToHold(float limit = 3.f) {
        for (int i = 0; i < limit * kFps; ++i) {
            if (holding()) return true;
            step();
        }
        return holding();
    }
};

// ---- the manager ----------------------------------------------------------------------------

TEST_F(HomeLessonTest, ManagerFilesTheHomeLessonsFirstInTableOrder) {
    bootAtHome();
    EXPECT_NE(dynamic_cast<TutorialActionCatExplain*>(lesson(DataInfo::OPEN_TUTO_CAT)), nullptr);
    EXPECT_NE(dynamic_cast<TutorialActionStartBtnExplain*>(lesson(DataInfo::OPEN_TUTO_START_BTN)), nullptr);
    EXPECT_NE(dynamic_cast<TutorialActionHomeTaskBtnExplain*>(lesson(DataInfo::OPEN_TUTO_HOME_TASK_BTN)), nullptr);
    EXPECT_NE(dynamic_cast<TutorialActionTaskPopupBtnExplain*>(lesson(DataInfo::OPEN_TUTO_TASK_POPUP_BTN)), nullptr);
    // The manager's children are its filed steps in the table's order.
    std::vector<int> childOrder;
    for (platform::Node* child : manager()->children()) {
        for (const auto& filed : manager()->getTutorialActions()) {
            if (filed.second == child) childOrder.push_back(filed.first);
        }
    }
    std::vector<int> tableOrder;
    for (const auto& entry : TutorialManager::stepTable()) {
        if (manager()->getTutorialAction(entry.nFeature)) tableOrder.push_back(entry.nFeature);
    }
    EXPECT_EQ(childOrder, tableOrder);
    ASSERT_GE(childOrder.size(), 4u);
    EXPECT_EQ(std::vector<int>(childOrder.begin(), childOrder.begin() + 4), (std::vector<int>{20, 19, 21, 22}));
}

// ---- the start-time rule --------------------------------------------------------------------

// A lesson acts only while its feature is pending; the task lessons send their start analytics in
// every case.
TEST_F(HomeLessonTest, LessonsActOnlyWhileTheirFeatureIsPending) {
    const struct {
        const char* name;
        DataInfo::eOpenInfo feature;
        int clears;
        bool finished;
        const char* analytics;  // the start analytics, or null
        bool runs;
    } cases[] = {
        {"task button not open", DataInfo::OPEN_TUTO_HOME_TASK_BTN, 0, false, "task_btn/start", false},
        {"task button finished", DataInfo::OPEN_TUTO_HOME_TASK_BTN, 1, true, "task_btn/start", false},
        {"task button pending", DataInfo::OPEN_TUTO_HOME_TASK_BTN, 1, false, "task_btn/start", true},
        {"task popup finished", DataInfo::OPEN_TUTO_TASK_POPUP_BTN, 1, true, "task_popup/start", false},
        {"task popup pending", DataInfo::OPEN_TUTO_TASK_POPUP_BTN, 1, false, "task_popup/start", true},
        {"start button finished", DataInfo::OPEN_TUTO_START_BTN, 0, true, nullptr, false},
        {"start button pending", DataInfo::OPEN_TUTO_START_BTN, 0, false, nullptr, true},
        {"cat not open", DataInfo::OPEN_TUTO_CAT, 0, false, nullptr, false},
        {"cat pending", DataInfo::OPEN_TUTO_CAT, 1, false, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bootAtHome({StoreEntry::Int("GameClearCount", c.clears)});
        openInfo()->SetFinishEventInfo(c.feature, c.finished);
        const int before = state(c.feature);
        ASSERT_EQ(before, c.clears < (c.feature == DataInfo::OPEN_TUTO_START_BTN ? 0 : 1) ? 0 : (c.finished ? 2 : 1));
        harness().clearJournals();
        TutorialAction* les = lesson(c.feature);
        ASSERT_NE(les, nullptr);
        manager()->StartTutorial(c.feature);
        EXPECT_EQ(sentAnalytics(), c.analytics ? std::vector<std::string>{c.analytics} : std::vector<std::string>{});
        if (!c.runs) {
            EXPECT_EQ(events()->GetEventCount(), 0u);
            EXPECT_EQ(state(c.feature), before);
            EXPECT_EQ(les->getPopupNode(), nullptr);
            EXPECT_EQ(les->getArrow(), nullptr);
        } else {
            // Recorded as finished (and saved) before any part shows.
            EXPECT_EQ(state(c.feature), 2);
            ASSERT_NE(les->getPopupNode(), nullptr);
            EXPECT_FALSE(les->getPopupNode()->isVisible());
            if (les->getArrow()) {
                EXPECT_FALSE(les->getArrow()->isVisible());
            }
            EXPECT_GT(events()->GetEventCount(), 0u);
        }
        harness().teardown();
    }
}

// ---- the two button lessons -----------------------------------------------------------------

struct ButtonCase {
    const char* name;
    DataInfo::eOpenInfo feature;
    eUI_TYPE button;
    int clears;
    bool centreAtOrigin;  // the bubble group at visible origin + half the size (else half the size)
    bool barks;
    bool textFromTable;   // text 146 of the language table (else the start lesson's fixed text)
    ePOPUPTYPE opens;     // what the button's own tap opens
};
const ButtonCase kButtonCases[] = {
    {"start button", DataInfo::OPEN_TUTO_START_BTN, UI_TYPE_START_BTN, 0, false, false, false, POPUP_START_INFO},
    {"task button", DataInfo::OPEN_TUTO_HOME_TASK_BTN, UI_TYPE_TASK_BTN, 1, true, true, true, POPUP_TASK},
};

TEST_F(HomeLessonTest, ButtonLessonsLiftTheirButtonPointAtItAndHoldUntilItIsTapped) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        bootAtHome({StoreEntry::Int("GameClearCount", c.clears)});
        UIBaseBtn* button = hudButton(c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(state(c.feature), 1);
        const std::size_t soundMark = harness().sounds().size();
        TutorialAction* les = lesson(c.feature);
        manager()->StartTutorial(c.feature);

        // The arrow: on the button's top centre, scale 1, upright, above both dark backs.
        platform::SpriteNode* arrow = les->getArrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->parent(), button);
        EXPECT_FLOAT_EQ(arrow->anchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(arrow->anchorPoint().y, 0.f);
        EXPECT_NEAR(arrow->position().x, button->contentSize().width / 2.f, kNear);
        EXPECT_NEAR(arrow->position().y, button->contentSize().height, kNear);
        EXPECT_FLOAT_EQ(arrow->rotation(), 0.f);
        EXPECT_FLOAT_EQ(arrow->globalZOrder(), 3.f);
        // One bubble with its text, at its place.
        ASSERT_EQ(les->getPopupLabels().size(), 1u);
        const std::string text = c.textFromTable ? topic(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(146)
                                                 : std::string("1. 2. 3.\n4. 5. 6.");
        EXPECT_EQ(les->getPopupLabels()[0]->string(), text);
        const platform::Vec2 at = c.centreAtOrigin ? visibleOrigin() + halfVisible() : halfVisible();
        EXPECT_NEAR(les->getPopupNode()->position().x, at.x, kNear);
        EXPECT_NEAR(les->getPopupNode()->position().y, at.y, kNear);

        // Two events: the arrow's (1.0 s before) and the held bubble, released by the button.
        const std::vector<Seen> queued = peekQueue();
        ASSERT_EQ(queued.size(), 2u);
        EXPECT_EQ(queued[0].priority, 0);
        EXPECT_FLOAT_EQ(queued[0].before, 1.f);
        EXPECT_FALSE(queued[0].hold || queued[0].waitPopup || queued[0].anyTap);
        EXPECT_TRUE(queued[0].name.empty());
        EXPECT_EQ(queued[1].priority, 0);
        EXPECT_FLOAT_EQ(queued[1].before, 0.f);
        EXPECT_TRUE(queued[1].hold);
        EXPECT_FALSE(queued[1].waitPopup || queued[1].anyTap);
        EXPECT_EQ(queued[1].tag, EventManager::kTagPopupAction);
        EXPECT_EQ(queued[1].widget, static_cast<platform::ui::WidgetNode*>(button));

        // Before the first event's second: nothing lifted or shown.
        seconds(0.9f);
        EXPECT_FALSE(arrow->isVisible());
        EXPECT_FLOAT_EQ(button->globalZOrder(), 0.f);
        EXPECT_FALSE(hud()->getBackBG()->isVisible());
        ASSERT_TRUE(stepToHold());
        seconds(0.3f);
        // The button stands lit above the dark back (faded to 180), the arrow and bubble show.
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_FLOAT_EQ(button->globalZOrder(), 1.f);
        EXPECT_TRUE(hud()->getBackBG()->isVisible());
        EXPECT_EQ(hud()->getBackBG()->opacity(), 180);
        EXPECT_TRUE(les->getPopupNode()->isVisible());
        EXPECT_TRUE(les->getPopupSprites()[0]->isVisible());
        EXPECT_EQ(barks(soundMark), c.barks ? 1 : 0);

        // A tap beside the button keeps the hold.
        harness().tap(visibleOrigin().x + 5.f, visibleOrigin().y + 5.f);
        step(3);
        EXPECT_TRUE(holding());
        EXPECT_EQ(les->getArrow(), arrow);
        // The button's tap ends the lesson: z back to 0, the back out, bubbles and arrow gone.
        ASSERT_TRUE(harness().tapNode(button));
        step(3);
        EXPECT_FLOAT_EQ(button->globalZOrder(), 0.f);
        EXPECT_EQ(les->getArrow(), nullptr);
        EXPECT_EQ(les->getPopupNode(), nullptr);
        EXPECT_TRUE(les->getPopupSprites().empty());
        EXPECT_TRUE(les->getPopupLabels().empty());
        // The button's own tap acted too.
        EXPECT_TRUE(ui()->IsOpenPopup(c.opens));
        if (c.opens == POPUP_START_INFO) {
            // (The task popup brings its own dark back.)
            seconds(0.3f);
            EXPECT_FALSE(hud()->getBackBG()->isVisible());
        }
        harness().teardown();
    }
}

// The arrow bounces: a 70-high jump over 0.8 s, then squashes to (1.3, 0.7) in 0.2 s and to
// (1.1, 0.9) in 0.1 s, again and again.
TEST_F(HomeLessonTest, TaskButtonArrowJumpsThenSquashes) {
    bootAtHome({StoreEntry::Int("GameClearCount", 1)});
    manager()->StartTutorial(DataInfo::OPEN_TUTO_HOME_TASK_BTN);
    platform::SpriteNode* arrow = lesson(DataInfo::OPEN_TUTO_HOME_TASK_BTN)->getArrow();
    ASSERT_NE(arrow, nullptr);
    const float restY = arrow->position().y;
    float top = restY;
    // (The bounce advances from the first frame after the start.)
    for (int i = 0; i < 49; ++i) {
        step();
        top = std::max(top, arrow->position().y);
    }
    EXPECT_NEAR(top, restY + 70.f, 2.f);
    EXPECT_NEAR(arrow->position().y, restY, kNear);
    step(12);
    EXPECT_NEAR(arrow->scaleX(), 1.3f, 0.02f);
    EXPECT_NEAR(arrow->scaleY(), 0.7f, 0.02f);
    step(6);
    EXPECT_NEAR(arrow->scaleX(), 1.1f, 0.02f);
    EXPECT_NEAR(arrow->scaleY(), 0.9f, 0.02f);
    // The next round jumps again.
    step(24);
    EXPECT_GT(arrow->position().y, restY + 30.f);
}

// "Bowwow" sounds 1.25 s after the start, once.
TEST_F(HomeLessonTest, TaskButtonLessonBarksAfterOneAndAQuarterSeconds) {
    bootAtHome({StoreEntry::Int("GameClearCount", 1)});
    const std::size_t mark = harness().sounds().size();
    manager()->StartTutorial(DataInfo::OPEN_TUTO_HOME_TASK_BTN);
    step(74);
    EXPECT_EQ(barks(mark), 0);
    step(2);
    EXPECT_EQ(barks(mark), 1);
    seconds(3.f);
    EXPECT_EQ(barks(mark), 1);
}

// ---- the queued start on the way home ---------------------------------------------------------

// The change from the board back home queues the start; the lesson then holds on the task button.
TEST_F(HomeLessonTest, ReturningHomeStartsTheTaskButtonLesson) {
    bootAtHome({StoreEntry::Int("GameClearCount", 1)});
    game()->MoveScreen_Action(nullptr, false);
    bool queuedStart = false;
    for (int i = 0; i < 6 * kFps && !holding(); ++i) {
        queuedStart = queuedStart || events()->FindEvent("Name_OpenHomeTaskExplain");
        step();
    }
    EXPECT_TRUE(queuedStart);
    ASSERT_TRUE(holding());
    EXPECT_EQ(state(DataInfo::OPEN_TUTO_HOME_TASK_BTN), 2);
    EXPECT_EQ(events()->GetTopEvent().pHighlightWidget,
              static_cast<platform::ui::WidgetNode*>(hudButton(UI_TYPE_TASK_BTN)));
    EXPECT_EQ(sentAnalytics(), std::vector<std::string>{"task_btn/start"});
}

// Two returns before the first event has run queue two starts; the second only sends the start
// analytics: one lesson is shown.
TEST_F(HomeLessonTest, TwoReturnsQueueTwoStartsAndTheSecondOnlySendsTheAnalytics) {
    bootAtHome({StoreEntry::Int("GameClearCount", 1)});
    game()->callHomeTaskBtnExplain();
    game()->callHomeTaskBtnExplain();
    std::vector<Seen> queued = peekQueue();
    ASSERT_EQ(queued.size(), 2u);
    for (const Seen& s : queued) {
        EXPECT_EQ(s.name, "Name_OpenHomeTaskExplain");
        EXPECT_EQ(s.priority, 0);
        EXPECT_FLOAT_EQ(s.before, 0.5f);
        EXPECT_FALSE(s.hold || s.waitPopup || s.anyTap);
    }
    seconds(2.5f);
    EXPECT_EQ(sentAnalytics(), (std::vector<std::string>{"task_btn/start", "task_btn/start"}));
    EXPECT_FALSE(events()->FindEvent("Name_OpenHomeTaskExplain"));
    // One lesson holds: its single held bubble event is all that is left.
    EXPECT_TRUE(holding());
    ASSERT_EQ(events()->GetEventCount(), 1u);
    EXPECT_EQ(events()->GetTopEvent().pHighlightWidget,
              static_cast<platform::ui::WidgetNode*>(hudButton(UI_TYPE_TASK_BTN)));
    EXPECT_EQ(lesson(DataInfo::OPEN_TUTO_HOME_TASK_BTN)->getPopupSprites().size(), 1u);
}

// ---- the task lesson through real touches ---------------------------------------------------

class TaskLessonTest : public HomeLessonTest {
protected:
    void bootForTask(bool reserved, int stars = 0) {
        std::vector<StoreEntry> store = {StoreEntry::Int("GameClearCount", 1), StoreEntry::Int("StarCount", stars)};
        if (reserved) store.push_back(StoreEntry::Bool("ReservationUser", true));
        bootAtHome(store);
    }
    static UITaskPopup* taskPopup() { return dynamic_cast<UITaskPopup*>(ui()->FindPopup(POPUP_TASK)); }
    static TutorialAction* popupLesson() { return lesson(DataInfo::OPEN_TUTO_TASK_POPUP_BTN); }
    static platform::ui::PushButton* rowButton() { return TutorialActionTaskPopupBtnExplain::target(taskPopup()); }
    static int coins() { return topic(UserSaveData::COIN_INFO)->GetCoinCount(); }
};

TEST_F(TaskLessonTest, TaskButtonThenRowButtonPlayTheWholeLesson) {
    bootForTask(/*reserved=*/false);
    UIBaseBtn* taskButton = hudButton(UI_TYPE_TASK_BTN);
    ASSERT_NE(taskButton, nullptr);
    manager()->StartTutorial(DataInfo::OPEN_TUTO_HOME_TASK_BTN);
    ASSERT_TRUE(stepToHold());
    seconds(0.3f);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_TASK));

    // The task button's tap ends the first lesson and opens the task popup, where the second starts.
    ASSERT_TRUE(harness().tapNode(taskButton));
    step(3);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_TASK));
    EXPECT_EQ(sentAnalytics(), (std::vector<std::string>{"task_btn/start", "task_btn/end", "task_popup/start"}));
    EXPECT_EQ(state(DataInfo::OPEN_TUTO_TASK_POPUP_BTN), 2);
    platform::ui::PushButton* target = rowButton();
    ASSERT_NE(target, nullptr);
    TutorialAction* second = popupLesson();
    // Its one event: named, priority 1, no delay, held on the row's button.
    const std::vector<Seen> queued = peekQueue();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].name, "Name_TaskPopup");
    EXPECT_EQ(queued[0].priority, 1);
    EXPECT_FLOAT_EQ(queued[0].before, 0.f);
    EXPECT_TRUE(queued[0].hold);
    EXPECT_FALSE(queued[0].waitPopup || queued[0].anyTap);
    EXPECT_EQ(queued[0].widget, static_cast<platform::ui::WidgetNode*>(target));
    // The arrow at the button's right edge, turned 90 degrees, hidden until the event runs.
    platform::SpriteNode* arrow = second->getArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->parent(), target);
    EXPECT_FLOAT_EQ(arrow->rotation(), 90.f);
    EXPECT_NEAR(arrow->position().y, target->contentSize().height / 2.f, kNear);
    // The list above the front dark back, the cover hidden.
    EXPECT_FLOAT_EQ(taskPopup()->getScrollTask()->globalZOrder(), 2.f);
    EXPECT_FALSE(taskPopup()->getTaskCover()->isVisible());

    ASSERT_TRUE(stepToHold());
    seconds(0.3f);
    EXPECT_TRUE(arrow->isVisible());
    // The arrow pulses in place at the right edge: it never travels the pulse's 70 points.
    float farthest = 0.f;
    for (int i = 0; i < 2 * kFps; ++i) {
        step();
        farthest = std::max(farthest, std::fabs(arrow->position().x - target->contentSize().width));
        EXPECT_NEAR(arrow->position().y, target->contentSize().height / 2.f, kNear);
    }
    EXPECT_GT(farthest, 5.f);
    EXPECT_LT(farthest, 35.f);
    EXPECT_FLOAT_EQ(target->globalZOrder(), 3.f);
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_TRUE(hud()->getFrontBackBG()->isVisible());
    EXPECT_EQ(hud()->getFrontBackBG()->opacity(), 180);
    // No text of this lesson reaches the screen.
    ASSERT_EQ(second->getPopupSprites().size(), 2u);
    for (platform::SpriteNode* bubble : second->getPopupSprites()) EXPECT_FALSE(bubble->isVisible());
    for (CustomLabel* label : second->getPopupLabels()) EXPECT_TRUE(label->string().empty());
    EXPECT_FALSE(second->getPopupNode()->isVisible());

    // A tap on the popup's board keeps the hold; the row button's tap ends the lesson.
    harness().tap(visibleOrigin().x + halfVisible().x, visibleOrigin().y + 40.f);
    step(3);
    EXPECT_TRUE(holding());
    ASSERT_TRUE(harness().tapNode(target));
    step(3);
    EXPECT_EQ(sentAnalytics().back(), "task_popup/end");
    EXPECT_EQ(second->getArrow(), nullptr);
    EXPECT_EQ(second->getPopupNode(), nullptr);
    EXPECT_TRUE(taskPopup()->getTaskCover()->isVisible());
    EXPECT_FLOAT_EQ(taskPopup()->getScrollTask()->globalZOrder(), 0.f);
    EXPECT_FLOAT_EQ(target->globalZOrder(), 0.f);
    seconds(0.3f);
    EXPECT_FALSE(hud()->getFrontBackBG()->isVisible());
    // Without the pre-registration flag nothing follows.
    EXPECT_FALSE(events()->FindEvent("Name_Advancebooking"));
}

// The ending queues the gift and the start popup only for a pre-registered player; in both cases
// the popup is put back.
TEST_F(TaskLessonTest, EndingQueuesTheGiftOnlyForAPreRegisteredPlayer) {
    for (bool reserved : {false, true}) {
        SCOPED_TRACE(reserved ? "pre-registered" : "not pre-registered");
        bootForTask(reserved);
        ui()->OpenPopup(POPUP_TASK);
        seconds(1.f);
        manager()->StartTutorial(DataInfo::OPEN_TUTO_TASK_POPUP_BTN);
        ASSERT_TRUE(stepToHold());
        seconds(0.3f);
        platform::ui::PushButton* target = rowButton();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(harness().tapNode(target));
        step(3);
        std::vector<Seen> queued = peekQueue();
        // Whatever the row's own tap queued stays apart from the lesson's events.
        queued.erase(std::remove_if(queued.begin(), queued.end(),
                                    [](const Seen& s) { return s.priority != -1 && s.priority != -2; }),
                     queued.end());
        if (!reserved) {
            EXPECT_TRUE(queued.empty());
        } else {
            ASSERT_EQ(queued.size(), 2u);
            EXPECT_EQ(queued[0].name, "Name_Advancebooking");
            EXPECT_EQ(queued[0].priority, -1);
            EXPECT_FLOAT_EQ(queued[0].before, 0.5f);
            EXPECT_TRUE(queued[0].waitPopup);
            EXPECT_FALSE(queued[0].hold);
            EXPECT_TRUE(queued[1].name.empty());
            EXPECT_EQ(queued[1].priority, -2);
            EXPECT_FLOAT_EQ(queued[1].before, 1.f);
            EXPECT_TRUE(queued[1].waitPopup);
            EXPECT_FALSE(queued[1].hold);
        }
        EXPECT_TRUE(taskPopup()->getTaskCover()->isVisible());
        EXPECT_FLOAT_EQ(taskPopup()->getScrollTask()->globalZOrder(), 0.f);
        EXPECT_FLOAT_EQ(target->globalZOrder(), 0.f);
        EXPECT_EQ(popupLesson()->getArrow(), nullptr);
        harness().teardown();
    }
}

// Once no popup is open the gift overlay shows 8000 coins, which were granted before: no coin is
// added, the held-back display amount goes to 0, and the level start popup follows. A second end
// shows the overlay again and still adds nothing.
TEST_F(TaskLessonTest, GiftIsShownNeverCreditedAndTheStartPopupFollows) {
    bootForTask(/*reserved=*/true);
    DataInfo* coinTopic = topic(UserSaveData::COIN_INFO);
    coinTopic->SetFakeCointCount(8000);
    const int held = coins();
    auto* overlay = dynamic_cast<PreRegistrationRewardFx*>(
        FxManager::GetInstance()->GetFx(FxManager::FX_PRE_REGISTRATION_REWARD));
    ASSERT_NE(overlay, nullptr);
    TutorialAction* second = popupLesson();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ui()->OpenPopup(POPUP_TASK);
        seconds(1.f);
        second->RunNextTutorialAction();
        // The events wait while the task popup is open.
        seconds(2.f);
        EXPECT_TRUE(events()->FindEvent("Name_Advancebooking"));
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_START_INFO));
        ui()->CloseAllPopup();
        seconds(1.f);
        EXPECT_FALSE(events()->FindEvent("Name_Advancebooking"));
        std::vector<int> want(11, 0);
        want[0] = 8000;
        EXPECT_EQ(overlay->getRewardCounts(), want);
        EXPECT_EQ(coinTopic->GetFakeCointCount(), 0);
        EXPECT_EQ(coins(), held);
        // The tap lets the coin fly home; the start popup opens once the overlay has finished.
        seconds(2.f);
        harness().tap(visibleOrigin().x + halfVisible().x, visibleOrigin().y + halfVisible().y);
        for (int i = 0; i < 10 * kFps && !ui()->IsOpenPopup(POPUP_START_INFO); ++i) step();
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
        EXPECT_EQ(coins(), held);
        ui()->CloseAllPopup();
        seconds(1.f);
        events()->PopAllEvent();
    }
}

// A task popup whose list has no rows gives the lesson no target: it queues nothing, shows no
// arrow, and its feature stays recorded as finished.
TEST_F(TaskLessonTest, PopupWithoutRowsQueuesNothing) {
    bootForTask(/*reserved=*/true);
    ui()->OpenPopup(POPUP_TASK);
    seconds(1.f);
    taskPopup()->getScrollTask()->removeAll();
    ASSERT_EQ(rowButton(), nullptr);
    events()->PopAllEvent();
    manager()->StartTutorial(DataInfo::OPEN_TUTO_TASK_POPUP_BTN);
    EXPECT_EQ(events()->GetEventCount(), 0u);
    EXPECT_EQ(state(DataInfo::OPEN_TUTO_TASK_POPUP_BTN), 2);
    EXPECT_EQ(popupLesson()->getArrow(), nullptr);
    EXPECT_EQ(sentAnalytics(), std::vector<std::string>{"task_popup/start"});
    seconds(1.f);
    EXPECT_FALSE(holding());
}

// The task list is rebuilt under the lesson (its rows, and with them the arrow's target, freed):
// the lesson still ends cleanly, and a game ended in the middle of a lesson tears down cleanly
// (both are use-after-free checks under the sanitizer build).
TEST_F(TaskLessonTest, LessonOutlivesTheControlItPointsAt) {
    bootForTask(/*reserved=*/false);
    ui()->OpenPopup(POPUP_TASK);
    seconds(1.f);
    manager()->StartTutorial(DataInfo::OPEN_TUTO_TASK_POPUP_BTN);
    ASSERT_TRUE(stepToHold());
    platform::SpriteNode* arrow = popupLesson()->getArrow();
    ASSERT_NE(arrow, nullptr);
    taskPopup()->AddTaskBtn();
    // The queue held the old row's button while the hold lasted; dropped, it goes with its row.
    events()->PopAllEvent();
    step(2);
    EXPECT_EQ(arrow->parent(), nullptr);
    popupLesson()->RunNextTutorialAction();
    EXPECT_EQ(popupLesson()->getArrow(), nullptr);
    // A second lesson left holding on the HUD's task button when the game ends.
    openInfo()->SetFinishEventInfo(DataInfo::OPEN_TUTO_HOME_TASK_BTN, false);
    ui()->CloseAllPopup();
    seconds(1.f);
    manager()->StartTutorial(DataInfo::OPEN_TUTO_HOME_TASK_BTN);
    ASSERT_TRUE(stepToHold());
    harness().teardown();
}

// ---- the cat lesson -------------------------------------------------------------------------

TEST_F(HomeLessonTest, CatLessonIdlesTheCatShowsTwoBubblesAndEndsByItself) {
    bootAtHome({StoreEntry::Int("GameClearCount", 1), StoreEntry::Int("CurrentTaskLevel", 3),
                StoreEntry::String("CatOpenInfo", catOpenInfo({3}))});
    Cat* cat = game()->getBackGround()->getCat();
    ASSERT_NE(cat, nullptr);
    TutorialAction* les = lesson(DataInfo::OPEN_TUTO_CAT);
    manager()->StartTutorial(DataInfo::OPEN_TUTO_CAT);
    EXPECT_EQ(les->getArrow(), nullptr);
    ASSERT_EQ(les->getPopupLabels().size(), 2u);
    EXPECT_EQ(les->getPopupLabels()[0]->string(), "The harder you work,\nthe more likely you can\nreach the goal.");
    EXPECT_EQ(les->getPopupLabels()[1]->string(), "Ring Ring Ring\nRing Ring Ring");
    EXPECT_NEAR(les->getPopupNode()->position().x, halfVisible().x, kNear);
    EXPECT_NEAR(les->getPopupNode()->position().y, halfVisible().y, kNear);
    const std::vector<Seen> queued = peekQueue();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_FLOAT_EQ(queued[0].before, 3.f);
    EXPECT_FALSE(queued[0].hold);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(queued[i].priority, 0);
        EXPECT_FALSE(queued[i].hold);
        EXPECT_TRUE(queued[i].anyTap);
        EXPECT_EQ(queued[i].tag, EventManager::kTagPopupAction);
    }
    const std::vector<platform::SpriteNode*> bubbles = les->getPopupSprites();

    seconds(2.8f);
    EXPECT_NE(cat->getCurrentStateNumber(), Cat::CAT_STATE_INF_IDLE);
    seconds(0.4f);
    // The cat idles without end above the dark back; the first bubble shows.
    EXPECT_EQ(cat->getCurrentStateNumber(), Cat::CAT_STATE_INF_IDLE);
    EXPECT_FLOAT_EQ(cat->globalZOrder(), 1.f);
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
    EXPECT_TRUE(bubbles[0]->isVisible());
    EXPECT_FALSE(bubbles[1]->isVisible());
    // A second later the first hides and the second shows.
    seconds(1.f);
    EXPECT_FALSE(bubbles[0]->isVisible());
    EXPECT_TRUE(bubbles[1]->isVisible());
    EXPECT_EQ(les->getPopupNode()->isVisible(), true);
    // A second after the last bubble the lesson ends by itself: the cat's second special action,
    // z back to 0, the bubbles gone.
    seconds(1.f);
    EXPECT_EQ(les->getPopupNode(), nullptr);
    EXPECT_EQ(cat->getCurrentStateNumber(), Cat::CAT_STATE_SPECIAL_02);
    EXPECT_FLOAT_EQ(cat->globalZOrder(), 0.f);
    seconds(0.3f);
    EXPECT_FALSE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(events()->GetEventCount(), 0u);
}

}  // namespace
}  // namespace velmora::test
