// The give-up popup (popup 26) on a level in play, opened as a player opens it: the board's option
// fan's give-up tap queues it (and the warnings of the open live events behind it), and taps at the
// widgets' world centres drive it. Covered: the show (state, dark back, HUD mode, visible set,
// missions with the board's counts), exit with nothing queued (analytics once, home), exit with a
// warning queued (only closes, the warning opens next), stay and close (every queued event
// dropped, back to play) and the taps outside the board.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/MissionInfo.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "hud/UIInGameOptionButton.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/ui_button.h"
#include "popups/level/MissionLeftBoard.h"
#include "popups/level/UIGiveUpPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;
using platform::ui::PushButton;
using Pair = UIInGameOptionButton::eBUTTON_TYPE;

// Frames past the fan's moves and past the popup's 0.1 s show.
constexpr int kMoveFrames = 11;
constexpr int kShowFrames = 12;
// Frames past the popup manager's close (its close time and the sequence around it).
constexpr int kCloseFrames = 30;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;
constexpr const char* kGoHomeLine = "ChangeScreen: Go Title";
const std::vector<std::string> kGiveUpFields = {"GiveUpStage", "giveup_stage", "1", "Empty",
                                                "Empty",       "Empty",        "Empty"};

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }
UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
EventManager* events() { return EventManager::GetInstance(); }

class GiveUpPopupTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
        events()->PopAllEvent();
        step(kPastSoundInterval);
    }

    static UIInGameOptionButton* fan() {
        return dynamic_cast<UIInGameOptionButton*>(ui()->FindUIBtn(UI_TYPE_INGAME_OPTION_BTN));
    }
    static UIGiveUpPopup* popup() { return dynamic_cast<UIGiveUpPopup*>(ui()->FindPopup(POPUP_GIVE_UP)); }

    void tapNode(platform::Node* n) {
        auto result = harness().tapNode(n);
        ASSERT_TRUE(result) << result.error;
    }

    // The fan opened and its give-up button tapped; the queue then opens the popup, whose show
    // ends. Null (a failure) when it did not open.
    UIGiveUpPopup* giveUp() {
        tapNode(fan());
        step(kMoveFrames);
        tapNode(fan()->GetOnButton(Pair::BUTTON_TYPE_GIVE_UP));
        for (int i = 0; i < 10 && !ui()->IsOpenPopup(POPUP_GIVE_UP); ++i) step();
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_GIVE_UP));
        step(kShowFrames + kPastSoundInterval);
        return ui()->IsOpenPopup(POPUP_GIVE_UP) ? popup() : nullptr;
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
    static void openBothWarnings() {
        introduce(DataInfo::OPEN_PROPELLER);
        introduce(DataInfo::OPEN_BASKET);
        DataInfo* basket = topic(UserSaveData::BASKET_INFO);
        basket->UpdateBasketStack(true);
        basket->UpdateBasketStack(false);
        ASSERT_EQ(basket->GetBasketStack(), 1);
    }
    static int hudMode() { return hud()->getLastSetHudMode(); }
    std::size_t giveUpSends() const { return analytics("GiveUpStage").size(); }
};

// ---- show ---------------------------------------------------------------------------------------

TEST_F(GiveUpPopupTest, TheShowSetsTheStateTheDarkBackTheHudModeAndTheMissionsLeft) {
    UIGiveUpPopup* p = giveUp();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getGiveUpState(), 1);
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(hudMode(), HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
    EXPECT_TRUE(p->getenableRectCollision()) << "a tap outside may close it";
    EXPECT_FALSE(p->getFirstShow());

    // The visible set: tags 0, 1, 22 and 23.
    for (platform::Node* n : std::vector<platform::Node*>{p->getBoard(), p->getTitleLabel(), p->getExitBtn(),
                                                         p->getExitIcon(), p->getStayBtn(), p->getCloseBtn(),
                                                         p->getBodyLabel(), p->getMissionLeftBoard().panel()}) {
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->isVisible()) << n->typeName() << " tag " << n->tag();
    }
    EXPECT_EQ(p->getExitBtn()->tag(), UIGiveUpPopup::kTagExitBtn);
    EXPECT_EQ(p->getStayBtn()->tag(), UIGiveUpPopup::kTagStayBtn);
    ASSERT_NE(p->getExitIcon()->titleLabel(), nullptr);
    EXPECT_EQ(p->getExitIcon()->titleLabel()->string(), "-1");
    EXPECT_FLOAT_EQ(p->getExitBtn()->position().x, 233.f);
    EXPECT_FLOAT_EQ(p->getStayBtn()->position().x, 533.f);

    // The missions of the level in play, as the board's counts leave them.
    const MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
    ASSERT_NE(head, nullptr);
    const int count = LevelMissionCount(*head);
    ASSERT_GT(count, 0);
    const MissionLeftBoard& missions = p->getMissionLeftBoard();
    for (int i = 0; i < MissionLeftBoard::kMaxMissions; ++i) {
        SCOPED_TRACE("mission " + std::to_string(i));
        ASSERT_NE(missions.icon(i), nullptr);
        EXPECT_EQ(missions.icon(i)->isVisible(), i < count);
        if (i >= count) continue;
        bool met = false;
        const std::string text =
            MissionLeftBoard::LeftText(*head, i, MissionCountInfo()(head, board(), i, false), met);
        EXPECT_EQ(missions.label(i)->string(), text);
        EXPECT_TRUE(missions.label(i)->isVisible());
        EXPECT_EQ(missions.check(i)->isVisible(), met);
        EXPECT_FLOAT_EQ(missions.label(i)->fontSize(), 30.f);
    }
}

// Level 1 asks for 20 blocks of colour 1: the label reads what the board has still to collect.
TEST_F(GiveUpPopupTest, TheMissionLabelFollowsTheBoardsCountAtEachShow) {
    const struct {
        int collected;
        const char* label;
        bool checked;
    } cases[] = {{0, "20", false}, {7, "13", false}, {20, "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collected);
        board()->BreakBlockCount[0] = c.collected;
        UIGiveUpPopup* p = giveUp();
        ASSERT_NE(p, nullptr);
        const MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
        ASSERT_EQ(head->TargetTypeAt(0), 1);
        ASSERT_EQ(LevelMissionCount(*head), 1);
        EXPECT_EQ(p->getMissionLeftBoard().label(0)->string(), c.label);
        EXPECT_EQ(p->getMissionLeftBoard().check(0)->isVisible(), c.checked);
        tapNode(p->getStayBtn());
        step(kCloseFrames + kPastSoundInterval);
        ASSERT_FALSE(ui()->IsOpenPopup());
    }
}

// ---- exit ---------------------------------------------------------------------------------------

TEST_F(GiveUpPopupTest, ExitWithNothingQueuedSendsTheEventOnceAndGoesHome) {
    UIGiveUpPopup* p = giveUp();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(events()->GetEventCount(), 0u);
    const std::size_t mark = logMark();
    tapNode(p->getExitBtn());
    const auto sent = analytics("GiveUpStage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args, kGiveUpFields);
    EXPECT_EQ(p->getGiveUpState(), 0);
    // The close leaves the home mode alone.
    EXPECT_EQ(hudMode(), HUD_MODE_GO_TO_HOME);
    step(2);
    EXPECT_EQ(hudMode(), HUD_MODE_GO_TO_HOME);
    step(kCloseFrames);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_GIVE_UP));
    EXPECT_TRUE(hasLog(kGoHomeLine, mark));
    step(60 * 3);
    EXPECT_EQ(giveUpSends(), 1u);
    EXPECT_FALSE(board()->getIsPlayGame());
}

TEST_F(GiveUpPopupTest, TheExitIconLeavesLikeTheExitButton) {
    UIGiveUpPopup* p = giveUp();
    ASSERT_NE(p, nullptr);
    p->touchEvent(p->getExitIcon(), platform::ui::kTouchEnded);
    EXPECT_EQ(giveUpSends(), 1u);
    EXPECT_EQ(p->getGiveUpState(), 0);
}

TEST_F(GiveUpPopupTest, ExitWithAWarningQueuedOnlyClosesAndTheWarningOpensNext) {
    introduce(DataInfo::OPEN_PROPELLER);
    UIGiveUpPopup* p = giveUp();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(events()->GetEventCount(), 1u);
    const std::size_t mark = logMark();
    tapNode(p->getExitBtn());
    EXPECT_EQ(giveUpSends(), 0u);
    EXPECT_EQ(p->getGiveUpState(), 1);
    // The close (run by the popup manager's sequence) puts the play HUD back.
    step(2);
    EXPECT_EQ(hudMode(), HUD_MODE_PLAY_GAME);
    step(kCloseFrames);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_LOSE_PROPELLER_GIVE_UP));
    EXPECT_FALSE(hasLog(kGoHomeLine, mark));
    EXPECT_TRUE(board()->getIsPlayGame());
}

// ---- stay and close -----------------------------------------------------------------------------

TEST_F(GiveUpPopupTest, StayAndCloseDropEveryQueuedEventAndReturnToPlay) {
    const struct Case {
        const char* name;
        std::function<PushButton*(UIGiveUpPopup*)> button;
    } cases[] = {
        {"stay", [](UIGiveUpPopup* p) { return p->getStayBtn(); }},
        {"close", [](UIGiveUpPopup* p) { return p->getCloseBtn(); }},
    };
    openBothWarnings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIGiveUpPopup* p = giveUp();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(events()->GetEventCount(), 2u) << "both warnings queued";
        // Another home event, not a warning, goes too.
        EventManager::tEvent other;
        other.pCallbackAction = act::call([] {});
        other.bWaitPopup = true;
        events()->AddEvent(other);
        const std::size_t requests = ui()->getOpenRequests().size();
        const std::size_t mark = logMark();

        tapNode(c.button(p));
        EXPECT_EQ(events()->GetEventCount(), 0u);
        EXPECT_EQ(p->getGiveUpState(), 1);
        step(60);
        EXPECT_EQ(hudMode(), HUD_MODE_PLAY_GAME);
        EXPECT_FALSE(ui()->IsOpenPopup());
        EXPECT_EQ(ui()->getOpenRequests().size(), requests) << "no warning opens";
        EXPECT_EQ(hud()->getBackBG()->opacity(), 0);
        EXPECT_EQ(giveUpSends(), 0u);
        EXPECT_FALSE(hasLog(kGoHomeLine, mark));
        EXPECT_TRUE(board()->getIsPlayGame());
        step(kPastSoundInterval);
    }
}

// ---- taps outside the board ---------------------------------------------------------------------

TEST_F(GiveUpPopupTest, ATapOutsideWithNothingQueuedActsAsStay) {
    UIGiveUpPopup* p = giveUp();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(events()->GetEventCount(), 0u);
    const std::size_t mark = logMark();
    harness().tap(20.f, 20.f);
    step(kCloseFrames);
    EXPECT_EQ(hudMode(), HUD_MODE_PLAY_GAME);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_GIVE_UP));
    EXPECT_EQ(p->getGiveUpState(), 1);
    EXPECT_EQ(hud()->getBackBG()->opacity(), 0);
    EXPECT_EQ(giveUpSends(), 0u);
    EXPECT_FALSE(hasLog(kGoHomeLine, mark));
    EXPECT_TRUE(board()->getIsPlayGame());
}

// With a warning queued the popup manager keeps the popup open: the player must choose.
TEST_F(GiveUpPopupTest, ATapOutsideWithAWarningQueuedLeavesThePopupOpen) {
    introduce(DataInfo::OPEN_PROPELLER);
    UIGiveUpPopup* p = giveUp();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(events()->GetEventCount(), 1u);
    harness().tap(20.f, 20.f);
    step(kCloseFrames);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_GIVE_UP));
    EXPECT_EQ(hudMode(), HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
    EXPECT_EQ(events()->GetEventCount(), 1u);
}

}  // namespace
