// The task row: its layout, the purchase (enough, equal and too few stars, the lesson's reward on
// top, the touch guard and the shared block), the four home events and what they do, the cat and
// task records, a cat state the row cannot record, the room reward of the completing purchase, the
// highlights of the other touch types and the tick production.
//
// The game boots as a later launch at home on the small test tables (room k has k + 1 tasks of
// price 1; rooms 2 to 7 have a cat row) with room 1's reward replaced by distinct counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "home_fixture.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/object.h"
#include "platform/particle.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "task_tables_fixture.h"
#include "tasks/PopupTaskButton.h"
#include "tasks/UITaskPopup.h"
#include "ui/ButtonShowStrategy.h"
#include "ui/EventManager.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

// Lets the tests give the purchase a cat state the topic never restores.
struct PopupTaskButtonTestAccess {
    static void setCatState(int state) { PopupTaskButton::s_nCatStateOverride = state; }
    static void clearCatState() { PopupTaskButton::s_nCatStateOverride = PopupTaskButton::kNoOverride; }
};

namespace {

using platform::Vec2;
using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

constexpr const char* kRoomReward = "100#5#1#2#3#4#6#7#8#9#11#";
constexpr int kFps = 60;

DataInfo* topicOf(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }
DataInfo* tasks() { return topicOf(UserSaveData::TASK_INFO); }
DataInfo* starTopic() { return topicOf(UserSaveData::STAR_INFO); }
EventManager* events() { return EventManager::GetInstance(); }
UIManager* ui() { return UIManager::GetInstance(); }

// What the reward topics hold, in the grant's kinds.
struct Holdings {
    int coins = 0;
    int boosters[3] = {};
    int items[4] = {};
    int hearts = 0;
    int infStamp = 0;
    bool noAds = false;
};
Holdings holdings() {
    Holdings h;
    h.coins = topicOf(UserSaveData::COIN_INFO)->GetCoinCount();
    for (int k = 0; k < 3; ++k) h.boosters[k] = topicOf(UserSaveData::BOOSTER_INFO)->GetBoosterCount(k);
    for (int k = 0; k < 4; ++k) h.items[k] = topicOf(UserSaveData::INGAME_ITEM_INFO)->GetInGameItemCount(k);
    h.hearts = topicOf(UserSaveData::HEART_INFO)->GetHeartCount();
    h.infStamp = platform::store().getInt("HeartInfTimeStamp", 0);
    DataInfo* ads = topicOf(UserSaveData::ADS_SKIP_INFO);
    h.noAds = ads && ads->GetAdsSkip();
    return h;
}

class TaskRowTest : public velmora::test::GameFixture {
protected:
    void TearDown() override {
        PopupTaskButtonTestAccess::clearCatState();
        PopupTaskButton::m_bRunningBtnHideAction = true;
        GameFixture::TearDown();
    }

    // A quiet home in `room` with `stars` stars and every cat still to be bought.
    void bootHome(int room, int stars) {
        GameBootOptions options = velmora::test::withTaskTables();
        std::string rewards = "Index,TaskLevel,Items\r\n1,1," + std::string(kRoomReward) + "\r\n";
        for (int r = 2; r <= 7; ++r) rewards += std::to_string(r) + "," + std::to_string(r) + ",1#0#\r\n";
        options.assetOverrides["data/task/Room_Task_Level_Complete_Reward.csv"] = rewards;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("CurrentTaskLevel", room),
                         StoreEntry::Int("StarCount", stars),
                         StoreEntry::String("CatOpenInfo", velmora::test::catOpenInfo({}))};
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(30);
        ui()->CloseAllPopup();
        step(kFps * 3);
        events()->PopAllEvent();
        step();
        ASSERT_NE(tasks(), nullptr);
        ASSERT_EQ(tasks()->GetCurrentTaskLevel(), room);
        ASSERT_EQ(starTopic()->GetStarCount(), stars);
        PopupTaskButton::m_bRunningBtnHideAction = false;
    }

    // A row for the task, on the running scene, with popup 12 open above it.
    PopupTaskButton* makeRow(const DataInfo::tTaskOpenTable& task, bool openPopup = true) {
        PopupTaskButton* row = PopupTaskButton::create("mission_littleboard.png", "mission_littleboard.png",
                                                       "mission_littleboard.png", ButtonShowFollow::create(), task);
        EXPECT_NE(row, nullptr);
        if (!row) return nullptr;
        game()->addChild(row);
        if (openPopup) {
            ui()->OpenPopup(POPUP_TASK);
            step(10);
            EXPECT_TRUE(ui()->IsOpenPopup(POPUP_TASK));
        }
        return row;
    }
    static DataInfo::tTaskOpenTable taskOf(int room, int index) { return tasks()->GetTaskInfo()[room][index]; }

    // Runs the queue until it is empty and nothing it started still runs (at most `seconds`).
    void drainQueue(float seconds = 12.f) {
        for (int f = 0; f < static_cast<int>(seconds * kFps); ++f) {
            step();
            if (events()->GetEventCount() == 0 && !events()->IsPopupActionEventRunning()) break;
        }
    }
};

// ---- layout -------------------------------------------------------------------------------------

TEST_F(TaskRowTest, LaysOutThePriceButtonLabelStarAndIcon) {
    bootHome(1, 3);
    DataInfo::tTaskOpenTable task = taskOf(1, 0);
    task.StarCount = 12;
    PopupTaskButton* row = makeRow(task, false);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getTask().Index, task.Index);
    EXPECT_EQ(row->getTask().StarCount, 12);
    EXPECT_TRUE(row->getFirstOpen());

    platform::ui::PushButton* price = row->getTaskBtn();
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->parent(), row);
    EXPECT_EQ(price->position(), Vec2(580.f, 55.f));
    EXPECT_TRUE(price->isPressedZoom());
    auto* priceLabel = dynamic_cast<CustomLabel*>(price->titleLabel());
    ASSERT_NE(priceLabel, nullptr);
    EXPECT_EQ(priceLabel->string(), "12");
    EXPECT_EQ(priceLabel->position(), Vec2(87.5f, 35.f));
    EXPECT_FLOAT_EQ(priceLabel->getMaxWidth(), 50.f);
    EXPECT_FALSE(priceLabel->isKeepFitting());
    EXPECT_EQ(priceLabel->outlineColor(), platform::Color4B(87, 52, 150, 255));
    EXPECT_EQ(priceLabel->outlineWidth(), 2);

    platform::ui::PushButton* star = row->getStarBtn();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->parent(), price);
    EXPECT_EQ(star->position(), Vec2(52.5f, 35.f));
    EXPECT_TRUE(star->isPressedZoom());

    CustomLabel* label = row->getTitleLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), topicOf(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(task.missionString));
    EXPECT_EQ(label->anchorPoint(), Vec2(0.f, 0.5f));
    EXPECT_FLOAT_EQ(label->position().x, 115.f);
    EXPECT_FLOAT_EQ(label->position().y, row->contentSize().height * 0.5f);
    EXPECT_FLOAT_EQ(label->getMaxWidth(), 380.f);
    EXPECT_TRUE(label->isKeepFitting());
    EXPECT_EQ(label->outlineColor(), platform::Color4B(255, 246, 190, 255));
    EXPECT_EQ(label->outlineWidth(), 5);
    EXPECT_EQ(label->textColor(), platform::Color4B(120, 60, 156, 255));

    platform::ui::PushButton* icon = row->getIconBtn();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->parent(), row);
    EXPECT_EQ(icon->position(), Vec2(60.f, row->contentSize().height * 0.5f));
    EXPECT_TRUE(icon->isPressedZoom());
}

// ---- the purchase table ---------------------------------------------------------------------------

TEST_F(TaskRowTest, PurchaseAnswersAndSpendsByStarsGuardAndBlock) {
    enum Top { kNothing, kAdvanceBooking, kPlainRecord };
    struct Case {
        const char* title;
        int stars;
        int price;
        Top top;
        bool blocked;
        bool answer;
        int starsAfter;
        bool taskPopupOpen;  // just after the tap
        bool shortageOpen;
    };
    const std::vector<Case> cases = {
        {"enough stars", 5, 2, kNothing, false, true, 3, true, false},
        {"stars equal to the price", 2, 2, kNothing, false, true, 0, true, false},
        {"too few stars", 1, 2, kNothing, false, false, 1, false, true},
        {"too few with the lesson's reward on top", 1, 2, kAdvanceBooking, false, false, 1, false, false},
        {"enough with the lesson's reward on top: the guard refuses", 5, 2, kAdvanceBooking, false, false, 5, true,
         false},
        {"a queued record: the guard refuses", 5, 2, kPlainRecord, false, false, 5, true, false},
        {"too few behind the guard", 1, 2, kPlainRecord, false, false, 1, true, false},
        {"the shared block set", 5, 2, kNothing, true, false, 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        bootHome(1, c.stars);
        DataInfo::tTaskOpenTable task = taskOf(1, 0);
        task.StarCount = c.price;
        PopupTaskButton* row = makeRow(task);
        ASSERT_NE(row, nullptr);
        if (c.top != kNothing) {
            EventManager::tEvent record;
            record.pCallbackAction = platform::act::call([] {});
            record.strName = c.top == kAdvanceBooking ? PopupTaskButton::kAdvanceBookingEvent : "Other";
            record.nPriority = 50;
            events()->AddEvent(record);
        }
        PopupTaskButton::m_bRunningBtnHideAction = c.blocked;
        const std::size_t queued = events()->GetEventCount();

        EXPECT_EQ(row->touchEvent(row, platform::ui::kTouchEnded), c.answer);
        EXPECT_EQ(starTopic()->GetStarCount(), c.starsAfter);
        EXPECT_EQ(platform::store().getInt("StarCount", -1), c.starsAfter);
        EXPECT_EQ(events()->GetEventCount(), queued + (c.answer ? 4u : 0u));
        step(10);  // a popup's close sequence (0.1 s)
        EXPECT_EQ(ui()->IsOpenPopup(POPUP_TASK), c.taskPopupOpen);
        EXPECT_EQ(ui()->IsOpenPopup(POPUP_EARN_STAR), c.shortageOpen);
        EXPECT_EQ(tasks()->GetOpenedSceneindices(1).size(), c.answer ? 1u : 0u);
        TearDown();
    }
}

// ---- the events -----------------------------------------------------------------------------------

// Room 1 has no cat (state 2): the task is recorded in the done list and the open-task list at the
// tap; the queue flies the stars, closes the popup, hides the price button 0.5 s before the build,
// and the build reopens the popup.
TEST_F(TaskRowTest, TaskPurchaseRecordsAtTheTapAndItsEventsRunInTurn) {
    bootHome(1, 4);
    ASSERT_EQ(tasks()->GetClearCat(1), 2);
    const DataInfo::tTaskOpenTable task = taskOf(1, 0);
    PopupTaskButton* row = makeRow(task);
    ASSERT_NE(row, nullptr);
    auto* popup = dynamic_cast<UITaskPopup*>(ui()->FindPopup(POPUP_TASK));
    ASSERT_NE(popup, nullptr);
    popup->setCloseType(UITaskPopup::CLOSE_TYPE_NORMAL);
    const std::size_t mark = logMark();

    ASSERT_TRUE(row->touchEvent(row, platform::ui::kTouchEnded));
    EXPECT_EQ(starTopic()->GetStarCount(), 3);
    EXPECT_EQ(tasks()->GetOpenedSceneindices(1), std::vector<int>{task.Index});
    EXPECT_NE(platform::store().getString("SceneLevelOfTask", "").find("0"), std::string::npos);
    const auto open = tasks()->GetTaskOpenTable();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].Index, task.Index);
    EXPECT_EQ(popup->getCloseType(), UITaskPopup::CLOSE_TYPE_BUY);
    EXPECT_EQ(events()->GetEventCount(), 4u);
    const EventManager::tEvent top = events()->GetTopEvent();
    EXPECT_NE(top.pCallbackAction, nullptr);
    EXPECT_EQ(top.pSeqAction, nullptr);
    EXPECT_EQ(top.nPriority, 0);
    EXPECT_FLOAT_EQ(top.fDelayBefore, 0.f);
    EXPECT_FLOAT_EQ(top.fDelayAfter, 0.f);
    EXPECT_FALSE(top.bHold);
    EXPECT_FALSE(top.bReleaseAnyTap);
    EXPECT_FALSE(top.bWaitPopup);
    EXPECT_EQ(top.pHighlightWidget, nullptr);
    EXPECT_TRUE(top.vecButtons.empty());
    EXPECT_TRUE(top.strName.empty());

    // The star flight starts first and holds the queue for its 1.4 s.
    step(2);
    EXPECT_EQ(logStartingWith("vecStartWorldPosition", mark).size(), 1u);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_TASK));
    EXPECT_TRUE(row->getTaskBtn()->isVisible());
    step(kFps);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_TASK));

    // Then the popup closes and the price button goes; the build reopens popup 12 later.
    bool closed = false;
    bool hidden = false;
    for (int f = 0; f < kFps * 3 && !(closed && hidden); ++f) {
        step();
        closed = closed || !ui()->IsOpenPopup(POPUP_TASK);
        hidden = hidden || !row->getTaskBtn()->isVisible();
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(hidden);
    bool reopened = false;
    for (int f = 0; f < kFps * 15 && !reopened; ++f) {
        step();
        reopened = ui()->IsOpenPopup(POPUP_TASK);
    }
    EXPECT_TRUE(reopened) << "the build did not reopen the task popup";
}

// Room 2's cat (state 0): the state becomes 1, the done and open-task lists stay as they were, and
// the cat's build runs (the root layer zooms).
TEST_F(TaskRowTest, CatPurchaseSetsTheCatStateAndBuildsTheCat) {
    bootHome(2, 4);
    ASSERT_EQ(tasks()->GetClearCat(2), 0);
    const DataInfo::tTaskOpenTable cat = tasks()->GetCatBtnInfo(2);
    PopupTaskButton* row = makeRow(cat);
    ASSERT_NE(row, nullptr);

    ASSERT_TRUE(row->touchEvent(row, platform::ui::kTouchEnded));
    EXPECT_EQ(tasks()->GetClearCat(2), 1);
    EXPECT_TRUE(tasks()->GetOpenedSceneindices(2).empty());
    EXPECT_TRUE(tasks()->GetTaskOpenTable().empty());
    EXPECT_EQ(starTopic()->GetStarCount(), 4 - cat.StarCount);
    EXPECT_EQ(events()->GetEventCount(), 4u);

    GameManager* root = GameManager::GetInstance();
    bool zoomed = false;
    for (int f = 0; f < kFps * 6 && !zoomed; ++f) {
        step();
        zoomed = root->scale() > 1.001f;
    }
    EXPECT_TRUE(zoomed) << "the cat's build did not run";
    EXPECT_FALSE(row->getTaskBtn()->isVisible());
}

// A cat state the row cannot record refuses the tap: nothing is spent, recorded or queued.
TEST_F(TaskRowTest, AnUnknownCatStateRefusesTheTap) {
    bootHome(1, 4);
    PopupTaskButton* row = makeRow(taskOf(1, 0));
    ASSERT_NE(row, nullptr);
    for (int state : {3, -1, 7}) {
        SCOPED_TRACE(state);
        PopupTaskButtonTestAccess::setCatState(state);
        const std::size_t mark = logMark();
        EXPECT_FALSE(row->touchEvent(row, platform::ui::kTouchEnded));
        EXPECT_EQ(starTopic()->GetStarCount(), 4);
        EXPECT_TRUE(tasks()->GetOpenedSceneindices(1).empty());
        EXPECT_TRUE(tasks()->GetTaskOpenTable().empty());
        EXPECT_EQ(events()->GetEventCount(), 0u);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_TASK));
        EXPECT_EQ(logStartingWith("[PopupTaskButton] room 1 has cat state " + std::to_string(state), mark).size(),
                  1u);
    }
}

// ---- the room reward ------------------------------------------------------------------------------

// Room 1 has two tasks: the first purchase grants nothing, the second completes the room and
// grants the reward at once (entries 0, 1 x 60 s, 3 to 9; not 2 or 10), and only once.
TEST_F(TaskRowTest, TheCompletingPurchaseGrantsTheRoomRewardOnce) {
    bootHome(1, 4);
    const Holdings start = holdings();

    PopupTaskButton* first = makeRow(taskOf(1, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->touchEvent(first, platform::ui::kTouchEnded));
    ASSERT_FALSE(tasks()->IsClearTask(1));
    const Holdings afterFirst = holdings();
    EXPECT_EQ(afterFirst.coins, start.coins);
    EXPECT_EQ(afterFirst.infStamp, start.infStamp);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(afterFirst.boosters[k], start.boosters[k]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(afterFirst.items[k], start.items[k]);
    drainQueue();
    ui()->CloseAllPopup();
    drainQueue();

    PopupTaskButton* second = makeRow(taskOf(1, 1));
    ASSERT_NE(second, nullptr);
    const int now = static_cast<int>(platform::clock::nowSeconds());
    ASSERT_TRUE(second->touchEvent(second, platform::ui::kTouchEnded));
    ASSERT_TRUE(tasks()->IsClearTask(1));
    const Holdings done = holdings();
    EXPECT_EQ(done.coins, start.coins + 100);
    EXPECT_EQ(done.infStamp, std::max(start.infStamp, now) + 5 * 60);
    const int boosters[3] = {2, 3, 4};
    const int items[4] = {6, 7, 8, 9};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(done.boosters[k], start.boosters[k] + boosters[k]) << "booster " << k;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(done.items[k], start.items[k] + items[k]) << "item " << k;
    EXPECT_EQ(done.hearts, start.hearts);
    EXPECT_EQ(done.noAds, start.noAds);
    EXPECT_EQ(platform::store().getInt("CoinCount", -1), done.coins);

    // Nothing more is granted while the events run and the popup comes back.
    drainQueue();
    const Holdings later = holdings();
    EXPECT_EQ(later.coins, done.coins);
    EXPECT_EQ(later.infStamp, done.infStamp);
}

// A reward list shorter than ten counts grants 0 for the missing ones.
TEST_F(TaskRowTest, AShortRewardListGrantsZeroForTheMissingCounts) {
    bootHome(2, 4);  // room 2's reward is "1#0#"
    const Holdings start = holdings();
    const int now = static_cast<int>(platform::clock::nowSeconds());
    PopupTaskButton::grantRoomReward(2);
    const Holdings done = holdings();
    EXPECT_EQ(done.coins, start.coins + 1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(done.boosters[k], start.boosters[k]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(done.items[k], start.items[k]);
    EXPECT_EQ(done.infStamp, std::max(start.infStamp, now));  // 0 minutes added
}

// ---- highlights -----------------------------------------------------------------------------------

TEST_F(TaskRowTest, OtherTouchTypesOnlyKeepTheHighlightsTogether) {
    bootHome(1, 4);
    PopupTaskButton* row = makeRow(taskOf(1, 0));
    ASSERT_NE(row, nullptr);
    platform::ui::PushButton* price = row->getTaskBtn();
    platform::ui::PushButton* star = row->getStarBtn();
    platform::ui::PushButton* icon = row->getIconBtn();
    const auto lit = [&] {
        return std::vector<bool>{row->isHighlighted(), price->isHighlighted(), star->isHighlighted(),
                                 icon->isHighlighted()};
    };
    for (auto type : {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
        SCOPED_TRACE(static_cast<int>(type));
        star->setHighlighted(true);
        EXPECT_TRUE(row->touchEvent(star, type));
        EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, true}));
        price->setHighlighted(false);
        EXPECT_TRUE(row->touchEvent(price, type));
        EXPECT_EQ(lit(), (std::vector<bool>{false, false, false, false}));
        // Another sender (the icon, or none) changes nothing.
        icon->setHighlighted(true);
        EXPECT_TRUE(row->touchEvent(icon, type));
        EXPECT_TRUE(row->touchEvent(nullptr, type));
        EXPECT_EQ(lit(), (std::vector<bool>{false, false, false, true}));
        icon->setHighlighted(false);
    }
    EXPECT_EQ(starTopic()->GetStarCount(), 4);
    EXPECT_EQ(events()->GetEventCount(), 0u);
}

// A tap on the row's star through the touch path buys the task.
TEST_F(TaskRowTest, ATapOnTheStarBuysTheTask) {
    bootHome(1, 4);
    PopupTaskButton* row = makeRow(taskOf(1, 0), false);
    ASSERT_NE(row, nullptr);
    row->setLocalZOrder(100000);
    step();
    const Vec2 at = row->getStarBtn()->parent()->toWorld(row->getStarBtn()->position());
    harness().tap(at.x, at.y);
    step();
    EXPECT_EQ(starTopic()->GetStarCount(), 3);
}

// ---- the tick production --------------------------------------------------------------------------

TEST_F(TaskRowTest, TickProductionBlocksEveryRowAndShowsTheTick) {
    bootHome(1, 4);
    PopupTaskButton* row = makeRow(taskOf(1, 0));
    PopupTaskButton* other = makeRow(taskOf(1, 1), false);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(other, nullptr);
    const std::size_t children = row->childCount();

    EXPECT_FLOAT_EQ(row->ActionHideBtns(), 0.95f);
    EXPECT_TRUE(PopupTaskButton::m_bRunningBtnHideAction);
    EXPECT_EQ(row->getTaskBtn()->opacity(), 0);
    EXPECT_EQ(row->getStarBtn()->opacity(), 0);
    EXPECT_FALSE(row->getTaskBtn()->isTouchEnabled());
    EXPECT_FALSE(row->getStarBtn()->isTouchEnabled());
    EXPECT_FALSE(row->isTouchEnabled());
    ASSERT_EQ(row->childCount(), children + 1);
    platform::SpriteNode* tick = nullptr;
    for (platform::Node* c : row->children()) {
        auto* s = dynamic_cast<platform::SpriteNode*>(c);
        if (s && s->frameName() == PopupTaskButton::kTickFrame) tick = s;
    }
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->position(), Vec2(580.f, 55.f));
    EXPECT_FLOAT_EQ(tick->scale(), 4.f);
    EXPECT_EQ(tick->opacity(), 0);

    // Any row now refuses to sell.
    EXPECT_FALSE(other->touchEvent(other, platform::ui::kTouchEnded));
    EXPECT_EQ(starTopic()->GetStarCount(), 4);

    // 0.5 s wait, 0.2 s fade-in, then 0.25 s to scale 2 with the burst 0.25 s in.
    step(1 + 30);
    EXPECT_EQ(tick->opacity(), 0);
    step(12);
    EXPECT_EQ(tick->opacity(), 255);
    EXPECT_FLOAT_EQ(tick->scale(), 4.f);
    EXPECT_EQ(tick->childCount(), 0u);
    step(15);
    EXPECT_FLOAT_EQ(tick->scale(), 2.f);
    ASSERT_EQ(tick->childCount(), 1u);
    auto* burst = dynamic_cast<platform::ParticleNode*>(tick->children()[0]);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->file(), "Particles/result.plist");
    EXPECT_FLOAT_EQ(burst->scale(), 0.25f);
    EXPECT_EQ(burst->position(), Vec2(tick->contentSize().width * 0.5f, tick->contentSize().height * 0.5f));
    EXPECT_TRUE(PopupTaskButton::m_bRunningBtnHideAction);
}

}  // namespace
