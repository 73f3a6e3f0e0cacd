// The task popup at home on the small task tables: the list it builds for each room state, the
// timeline of its row productions, its gauge, the room-complete step, its touch gate, its close
// types and the members no flow calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "task_tables_fixture.h"

#include "common/CustomLabel.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/kvstore.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "platform/ui_widget.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tasks/PopupTaskButton.h"
#include "tasks/UITaskPopup.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

constexpr int kFps = 60;
constexpr int kBusyTag = UIBasePopup::kPopupActionTag;

// Room 1 as a fan: task 0 offers tasks 1, 2 and 3, each of which offers task 4; five tasks.
constexpr int kFanSize = 5;
std::string fanRoom() {
    return "Index,StarCount,Unlock,missionString,IconImgString,SoundString,Dst\r\n"
           "0,1,1,1,icon.png,snd,1#2#3#\r\n"
           "1,1,2,1,icon.png,snd,4#\r\n"
           "2,1,3,1,icon.png,snd,4#\r\n"
           "3,1,4,1,icon.png,snd,4#\r\n"
           "4,1,5,1,icon.png,snd,\r\n";
}

// The room sizes of the small tables with room 1's changed.
std::string sizesWithRoom1(int size) {
    std::string csv = "Task,SceneMaxLevel\r\n";
    for (int room = 1; room <= 7; ++room) csv += std::to_string(room) + "," + std::to_string(room == 1 ? size : room + 1) + "\r\n";
    return csv;
}

// A group text of the task topic ("SceneLevelOfTask", "TaskAddAction") with `inner` for `room`.
std::string groups(int room, const std::string& inner) {
    std::string text;
    for (int r = 1; r <= 7; ++r) text += r == room ? "(" + inner + ")" : "()";
    return text;
}

// The cat states of rooms 2 to 7, `state` for `room` and 1 for the others.
std::string cats(int room, int state) {
    std::string text;
    for (int r = 2; r <= 7; ++r) text += "(" + std::to_string(r) + "#" + std::to_string(r == room ? state : 1) + ")";
    return text;
}

struct Save {
    Save(int room_, std::string done_, std::string shown_, int cat_ = 1, bool fan_ = false, int room1Size_ = -1,
         std::vector<int> bought_ = {})
        : room(room_), done(std::move(done_)), shown(std::move(shown_)), cat(cat_), fan(fan_), room1Size(room1Size_),
          bought(std::move(bought_)) {}
    int room = 1;
    std::string done;       // the room's done list, as saved ("0#1#")
    std::string shown;      // the room's appearance list, as saved
    int cat = 1;            // the room's cat state (rooms 2 to 7)
    bool fan = false;       // room 1 as the fan
    int room1Size = -1;     // room 1's size when not the table's
    std::vector<int> bought;  // the open-task list: tasks bought since the last show
    int stars = 0;
};

class TaskPopupTest : public GameFixture {
protected:
    // A later launch at home with the save, every popup closed and the queue idle; then the
    // open-task list filled.
    void bootHome(const Save& s) {
        GameBootOptions options = withTaskTables();
        if (s.fan) options.assetOverrides["data/task/Room1.csv"] = fanRoom();
        const int room1Size = s.room1Size >= 0 ? s.room1Size : s.fan ? kFanSize : -1;
        if (room1Size >= 0) options.assetOverrides["data/task/Room_Max_Level.csv"] = sizesWithRoom1(room1Size);
        options.store = {StoreEntry::Bool("IsFirstOpened", true),
                         StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"),
                         StoreEntry::Int("CurrentTaskLevel", s.room),
                         StoreEntry::String("SceneLevelOfTask", groups(s.room, s.done)),
                         StoreEntry::String("TaskAddAction", groups(s.room, s.shown)),
                         StoreEntry::String("CatOpenInfo", cats(s.room, s.cat)),
                         StoreEntry::Int("StarCount", s.stars)};
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(30);
        UIManager::GetInstance()->CloseAllPopup();
        step(kFps * 3);
        ASSERT_EQ(tasks()->GetCurrentTaskLevel(), s.room);
        for (int index : s.bought) tasks()->InsertOpenTask(row(s.room, index));
    }

    static DataInfo* tasks() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }
    static DataInfo* topic(UserSaveData::eDATA_INFO t) { return UserSaveData::PeekDataInfo(t); }
    static UIManager* ui() { return UIManager::GetInstance(); }
    static DataInfo::tTaskOpenTable row(int room, int index) {
        const auto table = tasks()->GetTaskInfo();
        const auto it = table.find(room);
        if (it != table.end()) {
            for (const auto& t : it->second) {
                if (t.Index == index) return t;
            }
        }
        ADD_FAILURE() << "no task " << index << " in room " << room;
        return DataInfo::tTaskOpenTable();
    }

    // Opens the popup; the show's actions start with the next frame, which is time 0 of `at`.
    UITaskPopup* open() {
        auto* popup = dynamic_cast<UITaskPopup*>(ui()->OpenPopup(POPUP_TASK));
        EXPECT_NE(popup, nullptr);
        m_frame = 0;
        return popup;
    }
    // Steps until `seconds` after the show's actions began.
    void at(float seconds) {
        const int target = 1 + static_cast<int>(seconds * kFps + 0.5f);
        if (target > m_frame) step(target - m_frame);
        m_frame = std::max(m_frame, target);
    }

    struct Row {
        std::string kind;
        int index;
        bool operator==(const Row& o) const { return kind == o.kind && index == o.index; }
    };
    static PopupTaskButton* rowButton(platform::Node* item) {
        for (platform::Node* c : item->children()) {
            if (auto* b = dynamic_cast<PopupTaskButton*>(c)) return b;
        }
        return nullptr;
    }
    static std::vector<Row> rows(UITaskPopup* popup) {
        std::vector<Row> out;
        for (platform::ui::WidgetNode* item : popup->getScrollTask()->items()) {
            PopupTaskButton* b = rowButton(item);
            out.push_back(b ? Row{b->name(), b->getTask().Index} : Row{"(empty)", -1});
        }
        return out;
    }
    static PopupTaskButton* rowAt(UITaskPopup* popup, int i) { return rowButton(popup->getScrollTask()->itemAt(i)); }
    // The title: the board's label at the title's place.
    static CustomLabel* titleOf(UITaskPopup* popup) {
        for (platform::Node* c : popup->getBoard()->children()) {
            auto* l = dynamic_cast<CustomLabel*>(c);
            if (l && l->position() == platform::Vec2(383.f, 500.f)) return l;
        }
        return nullptr;
    }
    // A purchase as the row records it: the task joins the done list and the open-task list.
    static void buy(int room, int index) {
        tasks()->AddSceneLevelOfTask(room, index);
        tasks()->InsertOpenTask(row(room, index));
    }
    static std::string countText(UITaskPopup* popup) { return popup->getCountLabel()->string(); }
    static bool isOpen() { return ui()->IsOpenPopup(POPUP_TASK); }
    int okSounds() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }

    // A queued record named `name` that waits while a popup is open, so it stays on top.
    static void queueTopEvent(const char* name) {
        EventManager::tEvent event;
        event.pCallbackAction = platform::act::call([] {});
        event.bWaitPopup = true;
        event.strName = name;
        EventManager::GetInstance()->AddEvent(event);
    }

    int m_frame = 0;
};

TEST_F(TaskPopupTest, ListFollowsTheRoomState) {
    struct Case {
        const char* name;
        Save save;
        std::vector<std::pair<const char*, int>> rows;  // kind, task index, top to bottom
        std::string shownAfter;                          // the room's appearance list saved after the show
        std::vector<int> logged;                         // "UITaskPopup task: %d" lines
    };
    const std::vector<Case> cases = {
        // The cat to buy: its row alone, whatever was bought.
        {"cat to buy", {2, "", "", 0, false, -1, {0}}, {{"Name_TaskBtn", 0}}, "", {}},
        // The cat bought, nothing else: the first task shows for the first time.
        {"after the cat", {2, "", "", 1}, {{"Name_AddActionBtn", 0}}, "0#", {}},
        // A task bought: it leads, the offered rows already played follow, then the new one.
        {"after a task", {1, "0#", "0#1#2#", 2, true, -1, {0}},
         {{"Name_OpenBtn", 0}, {"Name_TaskBtn", 1}, {"Name_TaskBtn", 2}, {"Name_AddActionBtn", 3}},
         "0#1#2#3#", {0}},
        // Nothing bought and nothing new.
        {"nothing new", {1, "0#", "0#1#2#3#", 2, true}, {{"Name_TaskBtn", 1}, {"Name_TaskBtn", 2}, {"Name_TaskBtn", 3}},
         "0#1#2#3#", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(c.save);
        const std::size_t mark = logMark();
        UITaskPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        std::vector<Row> want;
        for (const auto& r : c.rows) want.push_back(Row{r.first, r.second});
        const std::vector<Row> got = rows(popup);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, want[i].kind) << "row " << i;
            EXPECT_EQ(got[i].index, want[i].index) << "row " << i;
        }
        EXPECT_EQ(platform::store().getString("TaskAddAction"), groups(c.save.room, c.shownAfter));
        std::vector<std::string> logged;
        for (int i : c.logged) logged.push_back("UITaskPopup task: " + std::to_string(i));
        EXPECT_EQ(logStartingWith("UITaskPopup task: ", mark), logged);
        // Every show empties the open-task list; the cat's row never entered it.
        EXPECT_TRUE(tasks()->GetTaskOpenTable().empty());
        // A first-time row starts invisible; the others shown.
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(rowAt(popup, static_cast<int>(i))->opacity(), got[i].kind == "Name_AddActionBtn" ? 0 : 255);
        }
        harness().teardown();
    }
}

TEST_F(TaskPopupTest, CatRowAndQuietShowClearThePurchaseBlockAtOnce) {
    for (const Save& s : {Save{2, "", "", 0, false, -1, {0}}, Save{1, "0#", "0#1#2#3#", 2, true}}) {
        SCOPED_TRACE(s.room);
        bootHome(s);
        PopupTaskButton::m_bRunningBtnHideAction = true;
        UITaskPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(PopupTaskButton::m_bRunningBtnHideAction);
        EXPECT_TRUE(popup->getCanOutSideCollison());
        // No production: the gauge keeps what the build gave it.
        const float before = popup->getGaugeBar()->percentage();
        at(3.f);
        EXPECT_FLOAT_EQ(popup->getGaugeBar()->percentage(), before);
        EXPECT_EQ(popup->getGaugeBar()->runningActionCount(), 0);
        EXPECT_EQ(popup->getAreaCompletedLabel()->isVisible(), false);
        harness().teardown();
    }
}

TEST_F(TaskPopupTest, ProductionsFollowTheWorkedTimeline) {
    // One bought row, two offered rows and one first-time row; the popup was built before the
    // purchase.
    bootHome(Save{1, "", "0#1#2#", 2, true});
    ASSERT_NE(ui()->FindPopup(POPUP_TASK), nullptr);
    buy(1, 0);
    UITaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(rows(popup).size(), 4u);
    platform::Ref<PopupTaskButton> bought(rowAt(popup, 0));
    PopupTaskButton* fresh = rowAt(popup, 3);
    EXPECT_TRUE(PopupTaskButton::m_bRunningBtnHideAction);
    EXPECT_FALSE(popup->getCanOutSideCollison());
    EXPECT_FLOAT_EQ(popup->getGaugeBar()->percentage(), 0.f);
    EXPECT_EQ(countText(popup), "0 / 5");

    at(0.9f);  // the tick plays; nothing has faded yet
    EXPECT_EQ(bought->opacity(), 255);
    EXPECT_EQ(fresh->opacity(), 0);
    EXPECT_FLOAT_EQ(popup->getGaugeBar()->percentage(), 0.f);
    at(1.2f);  // the bought row fades out
    EXPECT_GT(bought->opacity(), 0);
    EXPECT_LT(bought->opacity(), 255);
    EXPECT_EQ(popup->getScrollTask()->itemCount(), 4);
    EXPECT_FALSE(popup->getCanOutSideCollison());
    at(1.5f);  // it has left the list and the gauge moves
    EXPECT_EQ(popup->getScrollTask()->itemCount(), 3);
    EXPECT_EQ(popup->getGaugeBar()->runningActionCountByTag(kBusyTag), 1);
    EXPECT_EQ(popup->runningActionCountByTag(kBusyTag), 1);
    at(2.9f);  // the first-time row still waits
    EXPECT_EQ(fresh->opacity(), 0);
    EXPECT_FLOAT_EQ(popup->getGaugeBar()->percentage(), 20.f);  // 1 of 5 bought
    EXPECT_EQ(countText(popup), "1 / 5");
    at(3.2f);  // it fades in
    EXPECT_GT(fresh->opacity(), 0);
    EXPECT_LT(fresh->opacity(), 255);
    at(3.4f);
    EXPECT_TRUE(PopupTaskButton::m_bRunningBtnHideAction);
    at(3.5f);  // done: the block is cleared and the gate open again
    EXPECT_EQ(fresh->opacity(), 255);
    EXPECT_FALSE(PopupTaskButton::m_bRunningBtnHideAction);
    EXPECT_TRUE(popup->getCanOutSideCollison());
    EXPECT_TRUE(isOpen());
}

TEST_F(TaskPopupTest, FirstTimeRowsWithoutABoughtRowFadeInAtOnceThenEveryHalfSecond) {
    // Task 0 bought at an earlier show: tasks 1, 2 and 3 all show for the first time.
    bootHome(Save{1, "0#", "0#", 2, true});
    UITaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(rows(popup).size(), 3u);
    PopupTaskButton* first = rowAt(popup, 0);
    PopupTaskButton* second = rowAt(popup, 1);
    PopupTaskButton* third = rowAt(popup, 2);
    at(0.25f);
    EXPECT_GT(first->opacity(), 0);
    EXPECT_LT(first->opacity(), 255);
    EXPECT_EQ(second->opacity(), 0);
    at(1.25f);  // the second runs 0.5 + 0.5 late (the delay grows before each later row)
    EXPECT_EQ(first->opacity(), 255);
    EXPECT_GT(second->opacity(), 0);
    EXPECT_LT(second->opacity(), 255);
    EXPECT_EQ(third->opacity(), 0);
    at(2.25f);
    EXPECT_EQ(second->opacity(), 255);
    EXPECT_GT(third->opacity(), 0);
    EXPECT_LT(third->opacity(), 255);
}

TEST_F(TaskPopupTest, GaugeCountsTheCatAndNeverDividesByZero) {
    struct Case {
        const char* name;
        Save save;
        float percent;
        std::string count;
    };
    const std::vector<Case> cases = {
        {"room 1 without a cat: total = size", {1, "0#", "0#1#", 2}, 50.f, "1 / 2"},
        {"a third is truncated", {1, "0#", "0#1#", 2, false, 3}, 33.f, "1 / 3"},
        {"a bought cat counts once more", {3, "0#", "0#1#", 1}, 40.f, "2 / 5"},
        {"a cat to buy only in the total", {3, "", "", 0}, 0.f, "0 / 5"},
        {"a room of total 0", {1, "", "", 2, false, 0}, 0.f, "0 / 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(c.save);
        UITaskPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        at(2.f);  // a first-time row's own gauge step is over
        const std::size_t mark = logMark();
        const std::size_t events = EventManager::GetInstance()->GetEventCount();
        popup->gaugeAction();
        EXPECT_EQ(popup->getGaugeBar()->runningActionCountByTag(kBusyTag), 1);
        step(kFps * 2);
        EXPECT_FLOAT_EQ(popup->getGaugeBar()->percentage(), c.percent);
        EXPECT_EQ(countText(popup), c.count);
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), events);
        EXPECT_EQ(logStartingWith("UITaskPopup: room 1 has no task", mark).size(), c.count == "0 / 0" ? 1u : 0u);
        harness().teardown();
    }
}

TEST_F(TaskPopupTest, LastTaskCompletesTheAreaAndQueuesTheBoxOnceWithoutAGrant) {
    // Room 1 of the small tables has two tasks; the second is bought after the popup was built.
    bootHome(Save{1, "0#", "0#1#", 2});
    ASSERT_NE(ui()->FindPopup(POPUP_TASK), nullptr);
    buy(1, 1);
    ASSERT_TRUE(tasks()->IsClearTask(1));
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    const int coinsBefore = coins->GetCoinCount();
    BaseFx* box = FxManager::GetInstance()->GetFx(FxManager::FX_SCENE_COMPLETE);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->runningActionCount(), 0);

    UITaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(rows(popup).size(), 1u);
    EXPECT_FALSE(popup->getAreaCompletedLabel()->isVisible());
    at(1.4f);
    EXPECT_FALSE(popup->getAreaCompletedLabel()->isVisible());
    at(1.5f);  // the gauge starts moving at 1.45 s
    EXPECT_TRUE(popup->getAreaCompletedLabel()->isVisible());
    at(2.4f);  // still open just before the step, 1 s after the gauge started
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), 0u);

    // Frame by frame until the room-complete step queues the box.
    int frames = 0;
    while (EventManager::GetInstance()->GetEventCount() == 0 && frames < kFps) {
        step(1);
        ++frames;
    }
    ASSERT_EQ(EventManager::GetInstance()->GetEventCount(), 1u);
    EXPECT_LE(frames, 8);  // at 1.45 + 1.0 s
    EXPECT_FLOAT_EQ(popup->getGaugeBar()->percentage(), 0.f);
    EXPECT_EQ(countText(popup), "0 / 2");
    EXPECT_EQ(box->runningActionCount(), 0);
    step(12);
    EXPECT_FALSE(isOpen());

    // The queue runs it once the close has ended; nothing else is queued and nothing granted.
    std::size_t most = 1;
    for (int i = 0; i < kFps; ++i) {
        step(1);
        most = std::max(most, EventManager::GetInstance()->GetEventCount());
    }
    EXPECT_EQ(most, 1u);
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), 0u);
    EXPECT_GT(box->runningActionCount(), 0);
    EXPECT_EQ(coins->GetCoinCount(), coinsBefore);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(TaskPopupTest, TouchesWhileARowFades) {
    struct Case {
        const char* name;
        const char* topEvent;  // null: none
        bool closeCloses;
        bool outsideCloses;  // (never while a row fades)
        int sounds;  // "OK_Btn" plays of the close tap
    };
    const std::vector<Case> cases = {
        {"nothing on top: both ignored", nullptr, false, false, 0},
        {"the pre-registration event: the close button closes", "Name_Advancebooking", true, false, 1},
        {"the task-popup lesson: still the gate", "Name_TaskPopup", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(Save{1, "0#", "0#1#2#", 2, true, -1, {0}});
        UITaskPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        if (c.topEvent) queueTopEvent(c.topEvent);
        at(1.2f);  // the bought row fades
        ASSERT_FALSE(popup->getCanOutSideCollison());
        harness().tap(20.f, 20.f);
        step(1);
        EXPECT_EQ(isOpen(), !c.outsideCloses);
        const int sounds = okSounds();
        ASSERT_TRUE(harness().tapNode(popup->getCloseButton()));
        step(12);
        EXPECT_EQ(isOpen(), !c.closeCloses);
        EXPECT_EQ(okSounds() - sounds, c.sounds);
        harness().teardown();
    }
}

TEST_F(TaskPopupTest, TaskPopupLessonLeavesTheCloseButtonOnlyItsSound) {
    bootHome(Save{1, "0#", "0#1#2#3#", 2, true});
    UITaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    queueTopEvent("Name_TaskPopup");
    at(0.5f);
    ASSERT_TRUE(popup->getCanOutSideCollison());
    const int sounds = okSounds();
    ASSERT_TRUE(harness().tapNode(popup->getCloseButton()));
    step(10);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(okSounds(), sounds + 1);

    // The reward button still toggles the balloon.
    EXPECT_FALSE(popup->getRewardBalloon()->isVisible());
    ASSERT_TRUE(harness().tapNode(popup->getRewardButton()));
    EXPECT_TRUE(popup->getRewardBalloon()->isVisible());
    EXPECT_EQ(okSounds(), sounds + 2);
}

TEST_F(TaskPopupTest, QuietPopupClosesOnTheCloseButtonAndAnOutsideTap) {
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "outside" : "close button");
        bootHome(Save{1, "0#", "0#1#2#3#", 2, true});
        UITaskPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        at(0.5f);
        if (outside) {
            harness().tap(20.f, 20.f);
        } else {
            ASSERT_TRUE(harness().tapNode(popup->getCloseButton()));
        }
        step(12);
        EXPECT_FALSE(isOpen());
        harness().teardown();
    }
}

TEST_F(TaskPopupTest, ShowAndCloseSetTheHudAndRaiseTheStarButton) {
    struct Case {
        int closeType;
        int mode;  // the last HUD mode after the close; -1: the close sets none
    };
    const std::vector<Case> cases = {{UITaskPopup::CLOSE_TYPE_NORMAL, HUD_MODE_POPUP_CLOSE_IN_HOME},
                                     {UITaskPopup::CLOSE_TYPE_BUY, HUD_MODE_HIDE_ALL},
                                     {7, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeType);
        bootHome(Save{1, "0#", "0#1#2#3#", 2, true});
        MainHud* hud = ui()->getMainHud();
        UIBaseBtn* star = ui()->FindUIBtn(UI_TYPE_STAR_BTN);
        ASSERT_NE(star, nullptr);
        const std::size_t mark = logMark();
        UITaskPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        const auto modes = logStartingWith("[HudMode] ", mark);
        ASSERT_GE(modes.size(), 2u);
        EXPECT_EQ(modes[modes.size() - 2], "[HudMode] HUD_MODE_SHOW_UPPER");
        EXPECT_EQ(modes.back(), "[HudMode] HUD_MODE_HIDE_ALL_NOT_UPPER_UI");
        EXPECT_EQ(popup->getCloseType(), UITaskPopup::CLOSE_TYPE_NORMAL);
        EXPECT_FLOAT_EQ(star->globalZOrder(), 3.f);
        for (platform::Node* child : star->children()) EXPECT_FLOAT_EQ(child->globalZOrder(), 3.f);
        at(0.5f);
        EXPECT_TRUE(hud->getBackBG()->isVisible());

        popup->setCloseType(static_cast<UITaskPopup::eCLOSE_TYPE>(c.closeType));
        const int modeBefore = hud->getLastSetHudMode();
        ui()->ClosePopup(false);
        step(kFps);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(hud->getLastSetHudMode(), c.mode < 0 ? modeBefore : c.mode);
        EXPECT_EQ(hud->getBackBG()->isVisible(), c.mode < 0);
        EXPECT_FLOAT_EQ(star->globalZOrder(), 0.f);
        harness().teardown();
    }
}

TEST_F(TaskPopupTest, OutsideCloseVariantAlwaysBringsTheHomeHudBack) {
    bootHome(Save{1, "0#", "0#1#2#3#", 2, true});
    UITaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    at(0.5f);
    popup->setCloseType(UITaskPopup::CLOSE_TYPE_BUY);
    popup->RunCloseActionOutSideRect();
    step(kFps);
    EXPECT_EQ(ui()->getMainHud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(ui()->getMainHud()->getBackBG()->isVisible());
    EXPECT_FLOAT_EQ(ui()->FindUIBtn(UI_TYPE_STAR_BTN)->globalZOrder(), 0.f);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(TaskPopupTest, LayoutAndTheTagsTheShowReads) {
    bootHome(Save{3, "0#", "0#1#", 1});
    auto* popup = dynamic_cast<UITaskPopup*>(ui()->FindPopup(POPUP_TASK));
    ASSERT_NE(popup, nullptr);
    // Before the first show the title is a placeholder; the popup sits 20 below the centre with
    // its rectangle on the centre.
    ASSERT_NE(titleOf(popup), nullptr);
    EXPECT_EQ(titleOf(popup)->string(), "TITLE");
    const platform::Rect rect = popup->GetCollisionRect();
    EXPECT_FLOAT_EQ(rect.midX(), 780.f);
    EXPECT_FLOAT_EQ(rect.midY(), 360.f);
    EXPECT_EQ(popup->position(), platform::Vec2(780.f, 340.f));
    EXPECT_EQ(popup->getAreaCompletedLabel()->tag(), 1);
    EXPECT_EQ(popup->getRewardBalloon()->tag(), -1);
    EXPECT_EQ(popup->getTaskCover()->localZOrder(), 2);
    EXPECT_EQ(popup->getScrollTask()->localZOrder(), 1);
    EXPECT_FALSE(popup->getScrollTask()->isScrollBarVisible());
    EXPECT_FLOAT_EQ(popup->getScrollTask()->leadingPadding(), 17.f);
    EXPECT_EQ(popup->getScrollTask()->contentSize(), platform::Size(690.f, 250.f));
    EXPECT_EQ(popup->getCloseButton()->position(), platform::Vec2(726.f, 510.f));
    EXPECT_EQ(popup->getCountLabel()->parent(), popup->getGaugeBar());
    EXPECT_EQ(countText(popup), "2 / 5");
    EXPECT_FLOAT_EQ(popup->getGaugeBar()->percentage(), 40.f);
    EXPECT_EQ(popup->getGaugeBar()->type(), platform::ProgressType::Bar);

    // The show leaves the balloon and "Area Completed" hidden and every other node shown.
    popup->getRewardBalloon()->setVisible(true);
    popup->getAreaCompletedLabel()->setVisible(true);
    open();
    at(0.5f);
    EXPECT_FALSE(popup->getRewardBalloon()->isVisible());
    EXPECT_FALSE(popup->getAreaCompletedLabel()->isVisible());
    std::vector<platform::Node*> pending{popup->getBoard()};
    while (!pending.empty()) {
        platform::Node* n = pending.back();
        pending.pop_back();
        if (n == popup->getRewardBalloon() || n == popup->getAreaCompletedLabel() || n->isWidgetPart()) continue;
        EXPECT_TRUE(n->isVisible()) << n->typeName() << " tag " << n->tag();
        for (platform::Node* c : n->children()) pending.push_back(c);
    }
    EXPECT_EQ(popup->getScrollTask()->itemCount(), 1);
}

TEST_F(TaskPopupTest, BalloonListsTheCurrentRoomsRewardAndOpenBalloonNeedsACompleteRoom) {
    // Room 2's reward on the small tables: one coin; its icon takes the first slot.
    bootHome(Save{2, "0#", "0#", 1});
    UITaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    platform::SpriteNode* balloon = popup->getRewardBalloon();
    ASSERT_EQ(balloon->childCount(), 1u);
    auto* icon = dynamic_cast<platform::SpriteNode*>(balloon->children().front());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->frameName(), "a_icon_item_10.png");
    EXPECT_EQ(icon->position(), platform::Vec2(65.f, 230.f));
    EXPECT_FLOAT_EQ(icon->scale(), 0.35f);
    ASSERT_EQ(icon->childCount(), 1u);
    auto* count = dynamic_cast<CustomLabel*>(icon->children().front());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->string(), "x1");

    // Room 2 is not complete: openBalloon leaves the balloon hidden.
    popup->openBalloon();
    EXPECT_FALSE(balloon->isVisible());
    // Once it is, the balloon shows.
    tasks()->AddSceneLevelOfTask(2, 1);
    tasks()->AddSceneLevelOfTask(2, 2);
    ASSERT_TRUE(tasks()->IsClearTask(2));
    popup->openBalloon();
    EXPECT_TRUE(balloon->isVisible());
}

TEST_F(TaskPopupTest, InitTaskScrollBuildsTheListInPlaceOfTheOldOne) {
    bootHome(Save{1, "0#", "0#1#2#3#", 2, true});
    UITaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    platform::ui::ListBox* old = popup->getScrollTask();
    ASSERT_EQ(old->itemCount(), 3);
    ASSERT_TRUE(popup->initTaskScroll());
    platform::ui::ListBox* list = popup->getScrollTask();
    ASSERT_NE(list, old);
    int lists = 0;
    for (platform::Node* c : popup->getBoard()->children()) lists += dynamic_cast<platform::ui::ListBox*>(c) ? 1 : 0;
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(list->parent(), popup->getBoard());
    EXPECT_EQ(list->localZOrder(), 1);
    EXPECT_EQ(list->position(), platform::Vec2(383.f, 170.f));
    EXPECT_EQ(list->contentSize(), platform::Size(690.f, 250.f));
    EXPECT_FLOAT_EQ(list->leadingPadding(), 17.f);
    EXPECT_FALSE(list->isScrollBarVisible());
    EXPECT_EQ(list->itemCount(), 0);
    // The next show fills the new list.
    ui()->ClosePopup(false);
    step(kFps);
    open();
    EXPECT_EQ(list->itemCount(), 3);
}

TEST_F(TaskPopupTest, TitleFollowsTheRoomAtEachShowButNotEachFrame) {
    bootHome(Save{1, "0#", "0#1#2#3#", 2, true});
    UITaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    at(0.5f);
    // The title the show wrote; the update is never scheduled, so a text set later stays.
    CustomLabel* label = titleOf(popup);
    ASSERT_NE(label, nullptr);
    const std::string shown = label->string();
    EXPECT_NE(shown, "TITLE");
    label->setString("changed");
    step(kFps);
    EXPECT_EQ(label->string(), "changed");
    // Called by hand it writes the room's title again.
    popup->update(1.f / kFps);
    EXPECT_EQ(label->string(), shown);
}

TEST_F(TaskPopupTest, BuyingARowClosesThePopupAndTheBuildReopensItWithTheBoughtRowFirst) {
    Save save{1, "0#", "0#1#2#3#", 2, true};
    save.stars = 3;
    bootHome(save);
    UITaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    at(0.5f);
    ASSERT_FALSE(PopupTaskButton::m_bRunningBtnHideAction);
    ASSERT_EQ(rows(popup).size(), 3u);
    ASSERT_TRUE(harness().tapNode(rowAt(popup, 1)));  // task 2
    EXPECT_EQ(topic(UserSaveData::STAR_INFO)->GetStarCount(), 2);
    EXPECT_EQ(popup->getCloseType(), UITaskPopup::CLOSE_TYPE_BUY);

    // The popup closes, the room builds, and the build opens the popup again.
    bool closed = false;
    bool reopened = false;
    for (int i = 0; i < kFps * 30 && !reopened; ++i) {
        step(1);
        if (!isOpen()) closed = true;
        if (closed && isOpen()) reopened = true;
    }
    ASSERT_TRUE(closed);
    ASSERT_TRUE(reopened);
    const std::vector<Row> got = rows(popup);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].kind, "Name_OpenBtn");
    EXPECT_EQ(got[0].index, 2);
    // Task 2's successor, task 4, shows for the first time; tasks 1 and 3 are still offered.
    EXPECT_EQ(got[1].kind, "Name_TaskBtn");
    EXPECT_EQ(got[1].index, 1);
    EXPECT_EQ(got[2].kind, "Name_TaskBtn");
    EXPECT_EQ(got[2].index, 3);
    EXPECT_EQ(got[3].kind, "Name_AddActionBtn");
    EXPECT_EQ(got[3].index, 4);
    EXPECT_TRUE(tasks()->GetTaskOpenTable().empty());
    EXPECT_EQ(countText(popup), "1 / 5");  // the gauge moves to 2 of 5 when the bought row has gone
    step(kFps * 2);
    EXPECT_EQ(countText(popup), "2 / 5");
    EXPECT_FLOAT_EQ(popup->getGaugeBar()->percentage(), 40.f);
}

}  // namespace
}  // namespace velmora::test
