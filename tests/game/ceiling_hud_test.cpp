// The ceiling system's home widgets and the bonus level's opening, on the running game.
//
// Widgets: the side plate is shown only in the last room with its tasks all done, at the HUD's
// construction and in the right column's relayout; a tap on the plate or its icon that passes the
// common guard, with no popup open and no popup action running, opens the ceiling popup (36); the
// plate and the icon light each other while pressed; the ring is a radial bar turned by 180
// degrees that stays empty. A ceiling popup that refuses its show (as with no reward row) leaves
// nothing open: the plate keeps asking for it and the back key still works. Each home starts from
// a later launch with the small task tables.
//
// Bonus level: every play of level 30 opens the bonus level popup (35) once its opening has
// ended; no other level does. Only the opening of the popups is checked here, not their contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "events/UICeilingSystemButton.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/progress.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "task_tables_fixture.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

namespace {

namespace act = platform::act;
using platform::Vec2;
using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

constexpr int kFps = 60;
constexpr int kRooms = 7;
constexpr int kBonusLevel = 30;
constexpr float kH = 720.f;
// The first slot of a side column, from the top of the visible area.
constexpr float kFirstSlot = 90.f;
// A y no relayout writes.
constexpr float kUntouchedY = -1234.f;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;
// A point of a 110 x 110 side plate that neither the ring nor the icon covers.
const Vec2 kPlateOnlyPoint(102.f, 102.f);
// The icon is tapped this far up and right in its box.
constexpr float kIconOnlyShare = 0.9f;
constexpr const char* kOpeningEndLine = "[PuzzlePlay] StartItem_Action_End";
constexpr int kBackKey = 6;

UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
UIBaseBtn* widget(eUI_TYPE id) { return hud()->FindUIBtn(id); }
DataInfo* tasks() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }

long requestsOf(ePOPUPTYPE type) {
    const auto& r = ui()->getOpenRequests();
    return static_cast<long>(std::count(r.begin(), r.end(), type));
}

// A home's task state: the current room, how many rooms are open, and the tasks done per room
// (the small tables give room k k + 1 tasks).
struct Home {
    const char* name;
    int room;
    int openRooms;
    std::vector<int> done;
    bool ceilingShown;
};

std::string openFlags(int openRooms) {
    std::string text;
    for (int r = 1; r <= kRooms; ++r) text += r <= openRooms ? "1#" : "0#";
    return text;
}

std::string doneGroups(const std::vector<int>& done) {
    std::string text;
    for (int r = 0; r < kRooms; ++r) {
        text += "(";
        const int n = r < static_cast<int>(done.size()) ? done[static_cast<std::size_t>(r)] : 0;
        for (int t = 0; t < n; ++t) text += std::to_string(t) + "#";
        text += ")";
    }
    return text;
}

const Home kSixthRoomDone{"room 6 complete", 6, 6, {2, 3, 4, 5, 6, 7}, false};
const Home kLastRoomUnfinished{"room 7 incomplete", 7, 7, {2, 3, 4, 5, 6, 7, 3}, false};
const Home kLastRoomDone{"room 7 complete", 7, 7, {2, 3, 4, 5, 6, 7, 8}, true};

class CeilingHudTest : public velmora::test::GameFixture {
protected:
    // A maker a test put in for popup 36 never outlives it.
    void TearDown() override {
        UIManager::setPopupMakerForTest(POPUP_CEILING, nullptr);
        velmora::test::GameFixture::TearDown();
    }

    // A later launch at home with that task state, once the launch's popups and events are over.
    // Three taps on the plate each ask for the ceiling popup and leave nothing open; then the back
    // key at home opens the exit popup.
    void tapUntilTheBackKeyWorks();

    void bootHome(const Home& home, const std::vector<std::string>& omitAssets = {}) {
        GameBootOptions options = velmora::test::withTaskTables();
        options.omitAssets = omitAssets;
        options.store = {StoreEntry::Bool("IsFirstOpened", true),
                         StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"),
                         StoreEntry::Int("CurrentTaskLevel", home.room),
                         StoreEntry::String("SceneLevelOfTask", doneGroups(home.done)),
                         StoreEntry::String("TaskOpenInfo", openFlags(home.openRooms))};
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(kFps * 6);
        closePopups();
        ASSERT_EQ(tasks()->GetCurrentTaskLevel(), home.room);
        ASSERT_EQ(tasks()->GetLastTaskLevel(), home.openRooms);
        ASSERT_FALSE(ui()->IsOpenPopup());
    }

    // Every popup closed, its close over, the side group back and the tap sound free again.
    void closePopups() {
        ui()->CloseAllPopup();
        for (int i = 0; i < 240 && EventManager::GetInstance()->IsPopupActionEventRunning(); ++i) step();
        step(kFps);
        step(kPastSoundInterval);
    }

    // The plate standing still at its destination, fully shown.
    void settlePlate() {
        UIBaseBtn* plate = widget(UI_TYPE_CEILING_SYSTEM_BTN);
        ASSERT_NE(plate, nullptr);
        plate->stopActions();
        plate->setPosition(plate->getDestPosition());
        plate->setOpacity(255);
        plate->setVisible(true);
    }

    void tapAt(platform::Node* node, const Vec2& local) {
        const Vec2 at = node->toWorld(local);
        harness().touchDown(at.x, at.y);
        harness().touchUp(at.x, at.y);
    }

    int tapSounds() const { return static_cast<int>(soundPlays("sound/OK_Btn.ogg").size()); }
};

// ---- visibility ---------------------------------------------------------------------------------

TEST_F(CeilingHudTest, ThePlateShowsAndTakesASlotOnlyInTheLastRoomWithItsTasksDone) {
    for (const Home& home : {kSixthRoomDone, kLastRoomUnfinished, kLastRoomDone}) {
        SCOPED_TRACE(home.name);
        bootHome(home);
        UIBaseBtn* plate = widget(UI_TYPE_CEILING_SYSTEM_BTN);
        ASSERT_NE(plate, nullptr);
        // As the HUD built it.
        EXPECT_EQ(plate->isVisible(), home.ceilingShown);

        // The relayout gives it the right column's first slot (no other right feature is open)
        // only on the same test, even when other code has shown it; it never shows or hides it.
        plate->setVisible(true);
        plate->setSrcPosition(Vec2(plate->getSrcPosition().x, kUntouchedY));
        plate->setDestPosition(Vec2(plate->getDestPosition().x, kUntouchedY));
        hud()->UpdateRightBtn();
        const float slotY = kH - plate->contentSize().height / 2.f - kFirstSlot;
        EXPECT_FLOAT_EQ(plate->getDestPosition().y, home.ceilingShown ? slotY : kUntouchedY);
        EXPECT_FLOAT_EQ(plate->getSrcPosition().y, home.ceilingShown ? slotY : kUntouchedY);
        EXPECT_TRUE(plate->isVisible());
        harness().teardown();
    }
}

// ---- taps ---------------------------------------------------------------------------------------

TEST_F(CeilingHudTest, ARealTapOnThePlateOrItsIconOpensTheCeilingPopup) {
    bootHome(kLastRoomDone);
    for (eUI_TYPE id : {UI_TYPE_CEILING_SYSTEM_BTN, UI_TYPE_CEILING_SYSTEM_ICON_BTN}) {
        SCOPED_TRACE(id);
        settlePlate();
        UIBaseBtn* w = widget(id);
        ASSERT_NE(w, nullptr);
        const long before = requestsOf(POPUP_CEILING);
        const int sounds = tapSounds();
        // Through the handler the widget installed on entering the scene.
        if (id == UI_TYPE_CEILING_SYSTEM_BTN) {
            tapAt(w, kPlateOnlyPoint);
        } else {
            tapAt(w, Vec2(w->contentSize().width * kIconOnlyShare, w->contentSize().height * kIconOnlyShare));
        }
        EXPECT_EQ(requestsOf(POPUP_CEILING), before + 1);
        EXPECT_EQ(ui()->getOpenRequests().back(), POPUP_CEILING);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_CEILING));
        EXPECT_EQ(tapSounds(), sounds + 1);
        closePopups();
    }
}

TEST_F(CeilingHudTest, AnEndedTapIsRefusedWhileSomethingBlocksItAndOtherPhasesDoNothing) {
    bootHome(kLastRoomDone);
    struct Refusal {
        const char* name;
        void (*block)(UIBaseBtn*);
    };
    const Refusal refusals[] = {
        {"a popup is open", [](UIBaseBtn*) { ui()->OpenPopup(POPUP_TASK); }},
        {"a popup action runs",
         [](UIBaseBtn*) {
             platform::Action* a = act::wait(10.f);
             a->setTag(EventManager::kTagPopupAction);
             hud()->run(a);
         }},
        // The common guard refuses while the widget's own show runs.
        {"the guard refuses", [](UIBaseBtn* w) { w->RunShowAction(); }},
    };
    for (const Refusal& r : refusals) {
        for (eUI_TYPE id : {UI_TYPE_CEILING_SYSTEM_BTN, UI_TYPE_CEILING_SYSTEM_ICON_BTN}) {
            SCOPED_TRACE(std::string(r.name) + ", widget " + std::to_string(id));
            UIBaseBtn* w = widget(id);
            r.block(w);
            step();
            const long before = requestsOf(POPUP_CEILING);
            const int sounds = tapSounds();
            EXPECT_FALSE(w->touchEvent(w, platform::ui::kTouchEnded));
            EXPECT_EQ(requestsOf(POPUP_CEILING), before);
            EXPECT_FALSE(ui()->IsOpenPopup(POPUP_CEILING));
            EXPECT_EQ(tapSounds(), sounds + 1);
            hud()->stopActionsByTag(EventManager::kTagPopupAction);
            w->stopActions();
            closePopups();
        }
    }
    // Began, moved and cancelled touches open nothing and sound nothing.
    const int sounds = tapSounds();
    for (eUI_TYPE id : {UI_TYPE_CEILING_SYSTEM_BTN, UI_TYPE_CEILING_SYSTEM_ICON_BTN, UI_TYPE_CEILING_SYSTEM_GAUGE}) {
        UIBaseBtn* w = widget(id);
        for (auto phase : {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
            EXPECT_TRUE(w->touchEvent(w, phase)) << id << " phase " << phase;
        }
    }
    step();
    EXPECT_EQ(requestsOf(POPUP_CEILING), 0);
    EXPECT_EQ(tapSounds(), sounds);
}

// A ceiling popup whose preparation always refuses, as the real one does with no reward row.
class RefusingCeilingPopup : public UIStandardPopup {
public:
    RefusingCeilingPopup() : UIStandardPopup("a_board.png", /*rectCollision=*/false) {}
    const char* typeName() const override { return "RefusingCeilingPopup"; }
    bool setInfoBeforeShowAction() override { return false; }

    static UIBasePopup* make() {
        auto* popup = new (std::nothrow) RefusingCeilingPopup();
        if (!popup) return nullptr;
        if (!popup->init()) {
            popup->release();
            return nullptr;
        }
        popup->autorelease();
        return popup;
    }
};

TEST_F(CeilingHudTest, WhenTheCeilingPopupRefusesItsShowEveryTapAsksForItAgainAndNothingIsLeftBlocking) {
    // The real popup without its reward table, and a stand-in that always refuses.
    for (const bool realPopup : {true, false}) {
        SCOPED_TRACE(realPopup ? "the real popup, no reward table" : "a popup that always refuses");
        if (!realPopup) UIManager::setPopupMakerForTest(POPUP_CEILING, &RefusingCeilingPopup::make);
        if (realPopup) {
            bootHome(kLastRoomDone, {"data/ceiling/ceiling_reward.csv"});
        } else {
            bootHome(kLastRoomDone);
        }
        tapUntilTheBackKeyWorks();
        UIManager::setPopupMakerForTest(POPUP_CEILING, nullptr);
    }
}

void CeilingHudTest::tapUntilTheBackKeyWorks() {
    for (long tap = 1; tap <= 3; ++tap) {
        SCOPED_TRACE(tap);
        settlePlate();
        tapAt(widget(UI_TYPE_CEILING_SYSTEM_BTN), kPlateOnlyPoint);
        EXPECT_EQ(requestsOf(POPUP_CEILING), tap);
        EXPECT_FALSE(ui()->IsOpenPopup());
        step(kPastSoundInterval);
    }
    // The back key at home still opens the exit popup.
    harness().key(kBackKey);
    step(kFps / 2);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_EXIT_GAME));
}

// ---- pressed look -------------------------------------------------------------------------------

TEST_F(CeilingHudTest, ThePlateAndItsIconLightEachOtherWhilePressed) {
    bootHome(kLastRoomDone);
    const std::pair<eUI_TYPE, eUI_TYPE> pairs[] = {
        {UI_TYPE_CEILING_SYSTEM_BTN, UI_TYPE_CEILING_SYSTEM_ICON_BTN},
        {UI_TYPE_CEILING_SYSTEM_ICON_BTN, UI_TYPE_CEILING_SYSTEM_BTN},
    };
    for (const auto& [id, partner] : pairs) {
        SCOPED_TRACE(id);
        UIBaseBtn* w = widget(id);
        UIBaseBtn* p = widget(partner);
        w->setHighlighted(true);
        EXPECT_TRUE(p->isHighlighted());
        w->setHighlighted(false);
        EXPECT_FALSE(p->isHighlighted());
    }

    // A real press on the plate lights the icon; moved off and released, both go back and
    // nothing opens.
    settlePlate();
    UIBaseBtn* plate = widget(UI_TYPE_CEILING_SYSTEM_BTN);
    UIBaseBtn* icon = widget(UI_TYPE_CEILING_SYSTEM_ICON_BTN);
    const Vec2 at = plate->toWorld(kPlateOnlyPoint);
    harness().touchDown(at.x, at.y);
    EXPECT_TRUE(plate->isHighlighted());
    EXPECT_TRUE(icon->isHighlighted());
    harness().touchMove(at.x, at.y + 300.f);
    harness().touchUp(at.x, at.y + 300.f);
    EXPECT_FALSE(plate->isHighlighted());
    EXPECT_FALSE(icon->isHighlighted());
    EXPECT_EQ(requestsOf(POPUP_CEILING), 0);
}

// ---- the icon and the ring ----------------------------------------------------------------------

TEST_F(CeilingHudTest, TheRingIsATurnedRadialBarThatStaysEmptyAndTheIconAlwaysShows) {
    bootHome(kLastRoomDone);
    auto* gauge = dynamic_cast<UICeilingSystemGauge*>(widget(UI_TYPE_CEILING_SYSTEM_GAUGE));
    ASSERT_NE(gauge, nullptr);
    platform::ProgressNode* ring = gauge->getProgress();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->parent(), gauge);
    ASSERT_NE(ring->sprite(), nullptr);
    EXPECT_EQ(ring->sprite()->frameName(), "home_sub_icon_gage01.png");
    EXPECT_EQ(ring->type(), platform::ProgressType::Radial);
    EXPECT_EQ(ring->midpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(ring->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(ring->position(), Vec2(gauge->contentSize().width / 2.f, gauge->contentSize().height / 2.f));
    EXPECT_FLOAT_EQ(ring->rotation(), 180.f);
    EXPECT_FLOAT_EQ(ring->percentage(), 0.f);

    auto* icon = dynamic_cast<UICeilingSystemIconButton*>(widget(UI_TYPE_CEILING_SYSTEM_ICON_BTN));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->SetInfo());
    const std::string picture = icon->normalImageName();

    // Shows of the side group, frames, a popup's open and close and a tap on the ring: the ring
    // stays empty, the icon keeps its picture and the ring's tap opens nothing.
    ui()->SetHudMode(HUD_MODE_SHOW_SIDE);
    step(kFps);
    ui()->OpenPopup(POPUP_TASK);
    step(kFps);
    closePopups();
    gauge->touchEvent(gauge, platform::ui::kTouchEnded);
    step(kFps);
    EXPECT_FLOAT_EQ(ring->percentage(), 0.f);
    EXPECT_EQ(icon->normalImageName(), picture);
    EXPECT_EQ(requestsOf(POPUP_CEILING), 0);
}

// ---- the bonus level ----------------------------------------------------------------------------

class BonusLevelOpeningTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }

    // Steps until popup 35 has been asked for `count` times in all, or `frames` frames have run;
    // true when it was.
    bool stepUntilBonusRequests(long count, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (requestsOf(POPUP_BONUS_LEVEL) >= count) return true;
            step();
        }
        return requestsOf(POPUP_BONUS_LEVEL) >= count;
    }
};

TEST_F(BonusLevelOpeningTest, EveryPlayOfLevel30OpensTheBonusLevelPopupOnceItsOpeningHasEnded) {
    // A first launch plays level 1 when the title ends: its whole opening asks for no popup 35.
    ASSERT_TRUE(bootGame());
    runToTitleEnd();
    step(2);
    ASSERT_EQ(board()->getMapIndex(), 1);
    const std::size_t levelOne = logMark();
    step(kFps * 15);
    ASSERT_TRUE(hasLog(kOpeningEndLine, levelOne));
    EXPECT_EQ(requestsOf(POPUP_BONUS_LEVEL), 0);

    for (long play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        ui()->CloseAllPopup();
        step(kFps);
        const std::size_t mark = logMark();
        board()->Start_SelectStage(kBonusLevel);
        ASSERT_EQ(board()->getMapIndex(), kBonusLevel);
        // Not at the start: after the start animation, as play begins.
        EXPECT_EQ(requestsOf(POPUP_BONUS_LEVEL), play - 1);
        ASSERT_TRUE(stepUntilBonusRequests(play, kFps * 20));
        EXPECT_TRUE(hasLog(kOpeningEndLine, mark));
        EXPECT_TRUE(board()->getIsPlayGame());
        step(2);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_BONUS_LEVEL));
        // Once per play.
        step(kFps * 5);
        EXPECT_EQ(requestsOf(POPUP_BONUS_LEVEL), play);
    }
}

TEST_F(BonusLevelOpeningTest, TheStartOfPlayOpensItForLevel30Only) {
    ASSERT_TRUE(bootGame());
    runToTitleEnd();
    step(kFps * 15);
    ui()->CloseAllPopup();
    step(kFps);
    const struct {
        int level;
        long requests;
    } cases[] = {{1, 0}, {29, 0}, {30, 1}, {31, 0}, {60, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const long before = requestsOf(POPUP_BONUS_LEVEL);
        board()->stopActions();
        board()->setMapIndex(c.level);
        board()->PlayTutorial_at_MapIndex();
        EXPECT_EQ(requestsOf(POPUP_BONUS_LEVEL) - before, c.requests);
        EXPECT_EQ(ui()->IsOpenPopup(POPUP_BONUS_LEVEL), c.requests > 0);
        ui()->CloseAllPopup();
        step(kFps);
    }
}

}  // namespace
