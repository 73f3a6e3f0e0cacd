// The board's options button on a level in play: the fan's places, pictures and global z, the
// music and sound pairs (saved options, the play music, a restart), the refusals, opening twice,
// the back key, the fold-in by the won ending and by the dark back, and the home events a give-up
// tap queues by the live events' states.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "hud/MainHud.h"
#include "hud/UIInGameOptionButton.h"
#include "platform/action.h"
#include "platform/input.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using platform::Vec2;
using platform::ui::PushButton;
using Pair = UIInGameOptionButton::eBUTTON_TYPE;

// A 0.15 s move started in one frame has ended this many frames later.
constexpr int kMoveFrames = 11;
// A 0.2 s fade likewise.
constexpr int kFadeFrames = 13;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;
// The fan's places from the button's centre: music, sound, give up.
const Vec2 kOffsets[] = {{-110.f, 0.f}, {-77.78f, -77.78f}, {0.f, -110.f}};
constexpr float kPlaceTolerance = 0.01f;
constexpr const char* kPlayMusicFile = "sound/BGM_Play.ogg";

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }
DataInfo* options() { return topic(UserSaveData::OPTION_INFO); }
UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
EventManager* events() { return EventManager::GetInstance(); }

class InGameOptionTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        // The first launch's level 1 opens with its stage lesson, which refuses the fan: it is
        // skipped, as a player may.
        PuzzleTutorialManager::GetInstance()->fnTutorialGetOutByForced();
        step(2);
        playable();
        ASSERT_NE(fan(), nullptr);
        ASSERT_EQ(fan()->globalZOrder(), 0.0f);
    }

    // A board that takes HUD taps: no touch-disable flag, nothing queued, past the tap sound.
    void playable() {
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
        events()->PopAllEvent();
        step(kPastSoundInterval);
    }

    static UIInGameOptionButton* fan() {
        return dynamic_cast<UIInGameOptionButton*>(ui()->FindUIBtn(UI_TYPE_INGAME_OPTION_BTN));
    }
    static PushButton* on(int pair) { return fan()->GetOnButton(static_cast<Pair>(pair)); }
    static PushButton* off(int pair) { return fan()->GetOffButton(static_cast<Pair>(pair)); }
    static Vec2 centre() { return Vec2(fan()->contentSize().width * 0.5f, fan()->contentSize().height * 0.5f); }
    static bool tap(platform::Node* sender) { return fan()->touchEvent(sender, platform::ui::kTouchEnded); }

    // The fan opened by a real tap on the button, its moves finished.
    void openByTap() {
        auto result = harness().tapNode(fan());
        ASSERT_TRUE(result) << result.error;
        step(kMoveFrames);
    }
    // Taps a pair button where it stands, as a player does.
    void tapPair(PushButton* b) {
        auto result = harness().tapNode(b);
        ASSERT_TRUE(result) << result.error;
        step(kPastSoundInterval);
    }

    static void expectAt(PushButton* b, const Vec2& p) {
        EXPECT_NEAR(b->position().x, p.x, kPlaceTolerance);
        EXPECT_NEAR(b->position().y, p.y, kPlaceTolerance);
    }
    static void expectOpen() {
        EXPECT_EQ(fan()->globalZOrder(), 1.0f);
        EXPECT_TRUE(hud()->getBackBG()->isVisible());
        for (int i = 0; i < UIInGameOptionButton::BUTTON_TYPE_COUNT; ++i) {
            SCOPED_TRACE("pair " + std::to_string(i));
            expectAt(on(i), centre() + kOffsets[i]);
            expectAt(off(i), centre() + kOffsets[i]);
            EXPECT_EQ(on(i)->globalZOrder(), 1.0f);
            EXPECT_EQ(off(i)->globalZOrder(), 1.0f);
            EXPECT_NE(on(i)->isVisible(), off(i)->isVisible()) << "one button of the pair shows";
        }
    }
    static void expectClosed() {
        EXPECT_EQ(fan()->globalZOrder(), 0.0f);
        for (int i = 0; i < UIInGameOptionButton::BUTTON_TYPE_COUNT; ++i) {
            SCOPED_TRACE("pair " + std::to_string(i));
            EXPECT_FALSE(on(i)->isVisible());
            EXPECT_FALSE(off(i)->isVisible());
            expectAt(on(i), centre());
            expectAt(off(i), centre());
            EXPECT_EQ(on(i)->globalZOrder(), 0.0f);
            EXPECT_EQ(off(i)->globalZOrder(), 0.0f);
        }
    }

    // Feature `feature` introduced (state 2): the clear count raised to its open level.
    static void introduce(DataInfo::eOpenInfo feature) {
        DataInfo* unlock = topic(UserSaveData::OPEN_INFO);
        UserSaveData* save = UserSaveData::GetInstance();
        const int level = unlock->GetEventOpenLevel(feature);
        if (save->getGameClearCount() < level) save->SetGameClearCount(level);
        unlock->SetFinishEventInfo(feature, true);
        ASSERT_EQ(unlock->CheckEventInfo(feature), 2);
    }
    static void setBasketStack(int stack) {
        DataInfo* basket = topic(UserSaveData::BASKET_INFO);
        basket->UpdateBasketStack(true);
        for (int i = 0; i < stack; ++i) basket->UpdateBasketStack(false);
        ASSERT_EQ(basket->GetBasketStack(), stack);
    }
};

// ---- opening ------------------------------------------------------------------------------------

TEST_F(InGameOptionTest, OpeningFansThePairsOutByTheirOptionsInAFifteenthOfASecondAtGlobalZOne) {
    const struct {
        bool music, sound;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", sound " + (c.sound ? "on" : "off"));
        options()->SetOptionInfo(DataInfo::OPTION_MUSIC, c.music);
        options()->SetOptionInfo(DataInfo::OPTION_SOUND_EFFECT, c.sound);
        auto result = harness().tapNode(fan());
        ASSERT_TRUE(result) << result.error;
        // Still on the way out two frames before the end of the move.
        step(kMoveFrames - 2);
        EXPECT_GT(on(Pair::BUTTON_TYPE_MUSIC)->position().x, centre().x - 110.f + 1.f);
        step(2);
        expectOpen();
        EXPECT_EQ(on(Pair::BUTTON_TYPE_MUSIC)->isVisible(), c.music);
        EXPECT_EQ(off(Pair::BUTTON_TYPE_MUSIC)->isVisible(), !c.music);
        EXPECT_EQ(on(Pair::BUTTON_TYPE_SOUND_EFFECT)->isVisible(), c.sound);
        EXPECT_EQ(off(Pair::BUTTON_TYPE_SOUND_EFFECT)->isVisible(), !c.sound);
        EXPECT_TRUE(on(Pair::BUTTON_TYPE_GIVE_UP)->isVisible());
        EXPECT_FALSE(off(Pair::BUTTON_TYPE_GIVE_UP)->isVisible());

        fan()->HideButtonAction();
        step(kMoveFrames);
        expectClosed();
        step(kPastSoundInterval);
    }
}

TEST_F(InGameOptionTest, OpeningAnOpenFanMovesThePairsAgainToTheSamePlaces) {
    openByTap();
    // A second opening half-way through a fold-in ends at the fan's places all the same.
    fan()->HideButtonAction();
    step(4);
    step(kPastSoundInterval - 4);
    openByTap();
    expectOpen();
    openByTap();
    expectOpen();
}

TEST_F(InGameOptionTest, TheBackKeyOnTheBoardOpensTheFan) {
    harness().key(platform::kKeyBack);
    step(kMoveFrames + 1);
    expectOpen();
}

TEST_F(InGameOptionTest, TheWonEndingAndATapOnTheDarkBackFoldTheFanIn) {
    openByTap();
    board()->Action_AquaSplash();
    step(kMoveFrames);
    expectClosed();
    // The dark back's 0.2 s fade ends a little after the moves.
    step(kFadeFrames - kMoveFrames);
    EXPECT_EQ(hud()->getBackBG()->opacity(), 0);

    inPlay();
    playable();
    openByTap();
    // Far from the fan: the dark back takes the tap and the HUD folds the fan in.
    harness().tap(20.f, 20.f);
    step(kMoveFrames);
    expectClosed();
}

// ---- music and sound ----------------------------------------------------------------------------

TEST_F(InGameOptionTest, AMusicTapFlipsAndSavesTheOptionAndTheOptionSurvivesARestart) {
    options()->SetOptionInfo(DataInfo::OPTION_MUSIC, true);
    openByTap();
    ASSERT_TRUE(on(Pair::BUTTON_TYPE_MUSIC)->isVisible());

    // Off: the level's music stops and the off picture shows.
    const std::size_t records = harness().sounds().size();
    tapPair(on(Pair::BUTTON_TYPE_MUSIC));
    EXPECT_FALSE(options()->GetOptionInfo(DataInfo::OPTION_MUSIC));
    bool stopped = false;
    for (std::size_t i = records; i < harness().sounds().size(); ++i) {
        stopped = stopped || harness().sounds()[i].op == "stop";
    }
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(off(Pair::BUTTON_TYPE_MUSIC)->isVisible());
    EXPECT_FALSE(on(Pair::BUTTON_TYPE_MUSIC)->isVisible());
    expectOpen();

    // With music off the fan opens on the off picture; a tap plays the level's music looping.
    fan()->HideButtonAction();
    step(kMoveFrames);
    openByTap();
    ASSERT_TRUE(off(Pair::BUTTON_TYPE_MUSIC)->isVisible());
    const std::size_t plays = soundPlays(kPlayMusicFile).size();
    tapPair(off(Pair::BUTTON_TYPE_MUSIC));
    EXPECT_TRUE(options()->GetOptionInfo(DataInfo::OPTION_MUSIC));
    const auto after = soundPlays(kPlayMusicFile);
    ASSERT_EQ(after.size(), plays + 1);
    EXPECT_TRUE(after.back().loop);
    EXPECT_TRUE(on(Pair::BUTTON_TYPE_MUSIC)->isVisible());
    EXPECT_FALSE(off(Pair::BUTTON_TYPE_MUSIC)->isVisible());
    expectOpen();

    // Saved: off again, then a restart of the store reads it back.
    tapPair(on(Pair::BUTTON_TYPE_MUSIC));
    ASSERT_FALSE(options()->GetOptionInfo(DataInfo::OPTION_MUSIC));
    ASSERT_TRUE(restartGame());
    EXPECT_FALSE(UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPTION_INFO)->GetOptionInfo(DataInfo::OPTION_MUSIC));
}

TEST_F(InGameOptionTest, ASoundTapOnlyFlipsTheSoundOption) {
    options()->SetOptionInfo(DataInfo::OPTION_SOUND_EFFECT, true);
    options()->SetOptionInfo(DataInfo::OPTION_MUSIC, true);
    openByTap();
    const std::size_t records = harness().sounds().size();
    EXPECT_TRUE(tap(on(Pair::BUTTON_TYPE_SOUND_EFFECT)));
    EXPECT_FALSE(options()->GetOptionInfo(DataInfo::OPTION_SOUND_EFFECT));
    EXPECT_TRUE(options()->GetOptionInfo(DataInfo::OPTION_MUSIC));
    EXPECT_TRUE(off(Pair::BUTTON_TYPE_SOUND_EFFECT)->isVisible());
    EXPECT_FALSE(on(Pair::BUTTON_TYPE_SOUND_EFFECT)->isVisible());
    // The tap's own sound is off now, and no music starts or stops.
    for (std::size_t i = records; i < harness().sounds().size(); ++i) {
        const auto& s = harness().sounds()[i];
        EXPECT_NE(s.path, kPlayMusicFile) << s.op;
        EXPECT_NE(s.op, "stop") << s.path;
    }
    expectOpen();
}

// ---- refusals -----------------------------------------------------------------------------------

TEST_F(InGameOptionTest, RefusedTapsChangeNothing) {
    const struct Case {
        const char* name;
        std::function<void(InGameOptionTest&)> set;
    } cases[] = {
        {"a home event queued (the common guard)",
         [](InGameOptionTest&) {
             EventManager::tEvent event;
             event.pCallbackAction = act::call([] {});
             events()->AddEvent(event);
         }},
        {"the board's play action (the common guard)",
         [](InGameOptionTest&) { game()->setTouchDisable(TOUCH_DISABLE_FIRST, true); }},
        {"a popup open", [](InGameOptionTest&) { ui()->OpenPopup(POPUP_EXIT_GAME); }},
        {"a popup action running",
         [](InGameOptionTest&) {
             platform::Action* busy = act::wait(5.f);
             busy->setTag(UIBasePopup::kPopupActionTag);
             ui()->FindPopup(POPUP_EXIT_GAME)->run(busy);
         }},
        {"the ending", [](InGameOptionTest&) { board()->setIsMakeEnding(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options()->SetOptionInfo(DataInfo::OPTION_MUSIC, true);
        options()->SetOptionInfo(DataInfo::OPTION_SOUND_EFFECT, true);
        c.set(*this);
        const std::size_t queued = events()->GetEventCount();
        const std::size_t requests = ui()->getOpenRequests().size();
        const std::size_t musicPlays = soundPlays(kPlayMusicFile).size();

        EXPECT_FALSE(tap(fan()));
        EXPECT_FALSE(tap(on(Pair::BUTTON_TYPE_MUSIC)));
        EXPECT_FALSE(tap(on(Pair::BUTTON_TYPE_SOUND_EFFECT)));
        EXPECT_FALSE(tap(on(Pair::BUTTON_TYPE_GIVE_UP)));
        EXPECT_EQ(fan()->globalZOrder(), 0.0f);
        EXPECT_FALSE(on(Pair::BUTTON_TYPE_MUSIC)->isVisible());
        EXPECT_TRUE(options()->GetOptionInfo(DataInfo::OPTION_MUSIC));
        EXPECT_TRUE(options()->GetOptionInfo(DataInfo::OPTION_SOUND_EFFECT));
        EXPECT_EQ(soundPlays(kPlayMusicFile).size(), musicPlays);
        EXPECT_EQ(events()->GetEventCount(), queued) << "no give-up event";
        EXPECT_EQ(ui()->getOpenRequests().size(), requests);

        // Back to a playable board for the next case.
        ui()->FindPopup(POPUP_EXIT_GAME)->stopActionsByTag(UIBasePopup::kPopupActionTag);
        ui()->CloseAllPopup();
        board()->setIsMakeEnding(false);
        step(30);
        playable();
        ASSERT_FALSE(ui()->IsOpenPopup());
        ASSERT_TRUE(tap(fan())) << "the board takes taps again";
        fan()->HideButtonAction();
        step(kMoveFrames + kPastSoundInterval);
    }
}

// The stage tutorial's state alone refuses nothing: only a stage that has a focus tutorial and
// has not finished it does. A level whose stage has no rows has none.
TEST_F(InGameOptionTest, AnUnfinishedTutorialFlagWithoutAStageFocusTutorialDoesNotRefuse) {
    PuzzleTutorialManager* tutorial = PuzzleTutorialManager::GetInstance();
    ASSERT_NE(tutorial, nullptr);
    const int cleared = UserSaveData::GetInstance()->getGameClearCount();
    UserSaveData::GetInstance()->setGameClearCount(1500);
    tutorial->fnTutorialDataSetting();
    UserSaveData::GetInstance()->setGameClearCount(cleared);
    ASSERT_FALSE(tutorial->fnGetStageFocusTutorialCheck());
    tutorial->setisTutorialFinish(false);
    EXPECT_TRUE(tap(fan()));
    step(kMoveFrames);
    expectOpen();
}

// ---- give up ------------------------------------------------------------------------------------

TEST_F(InGameOptionTest, GiveUpFoldsInAndQueuesThePopupAndTheWarningsByTheEventsStates) {
    struct Case {
        const char* name;
        bool propeller, basket;
        int stack;
        std::vector<ePOPUPTYPE> opened;  // in ascending order
    };
    const Case cases[] = {
        {"no event", false, false, 0, {POPUP_GIVE_UP}},
        {"propeller", true, false, 0, {POPUP_LOSE_PROPELLER_GIVE_UP, POPUP_GIVE_UP}},
        {"basket with a stack", false, true, 2, {POPUP_LOSE_BASKET_GIVE_UP, POPUP_GIVE_UP}},
        {"basket with an empty stack", false, true, 0, {POPUP_GIVE_UP}},
        {"both", true, true, 1, {POPUP_LOSE_BASKET_GIVE_UP, POPUP_LOSE_PROPELLER_GIVE_UP, POPUP_GIVE_UP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both events closed again before each case.
        UserSaveData::GetInstance()->SetGameClearCount(0);
        topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_PROPELLER, false);
        topic(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_BASKET, false);
        playable();
        if (c.propeller) introduce(DataInfo::OPEN_PROPELLER);
        if (c.basket) {
            introduce(DataInfo::OPEN_BASKET);
            setBasketStack(c.stack);
        }
        openByTap();
        step(kPastSoundInterval);
        EXPECT_TRUE(tap(on(Pair::BUTTON_TYPE_GIVE_UP)));
        EXPECT_EQ(fan()->globalZOrder(), 0.0f) << "folded in at the tap";

        // Every record: the open call as its action, priority 0, no delays, no release by a tap,
        // no hold, no widgets, waiting while a popup is open, no name.
        ASSERT_EQ(events()->GetEventCount(), c.opened.size());
        {
            const EventManager::tEvent top = events()->GetTopEvent();
            EXPECT_NE(top.pCallbackAction, nullptr);
            EXPECT_EQ(top.pSeqAction, nullptr);
            EXPECT_EQ(top.nPriority, 0);
            EXPECT_EQ(top.fDelayBefore, 0.f);
            EXPECT_EQ(top.fDelayAfter, 0.f);
            EXPECT_FALSE(top.bReleaseAnyTap);
            EXPECT_FALSE(top.bHold);
            EXPECT_EQ(top.pHighlightWidget, nullptr);
            EXPECT_TRUE(top.vecButtons.empty());
            EXPECT_TRUE(top.bWaitPopup);
            EXPECT_TRUE(top.strName.empty());
        }
        // The queue opens them one at a time, each once the popup before it has closed.
        const std::size_t before = ui()->getOpenRequests().size();
        std::vector<ePOPUPTYPE> opened;
        for (std::size_t k = 0; k < c.opened.size(); ++k) {
            step(2);
            ASSERT_TRUE(ui()->IsOpenPopup());
            ASSERT_EQ(ui()->getOpenRequests().size(), before + k + 1) << "one popup at a time";
            opened.push_back(ui()->getOpenRequests().back());
            step(30);
            EXPECT_EQ(ui()->getOpenRequests().size(), before + k + 1) << "the next waits while a popup is open";
            ui()->CloseAllPopup();
            step(30);
        }
        std::sort(opened.begin(), opened.end());
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(events()->GetEventCount(), 0u);
    }
}

}  // namespace
