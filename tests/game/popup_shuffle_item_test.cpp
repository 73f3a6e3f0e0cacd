// The shuffle confirmation (popup 33) on a level in play, opened as the item bar opens it (HUD
// mode 7) and driven by taps: its layout, OK (one item taken, the show started, play mode at once
// while the board stays locked), a tap outside (the cancel), OK during this popup's own untagged
// show and during another popup's tagged close, and confirmed cleared at each show.
#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/runtime.h"
#include "platform/ui_button.h"
#include "popups/level/UIShuffleItemPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

namespace {

namespace act = platform::act;

constexpr int kShuffleItem = 3;
// Frames past the popup's 0.1 s show, and past the popup manager's close.
constexpr int kShowFrames = 12;
constexpr int kCloseFrames = 30;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;

UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
DataInfo* items() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::INGAME_ITEM_INFO); }

class ShuffleItemPopupTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        fillQuiet();
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
        items()->SetInGameItemCount(kShuffleItem, 3);
        step(kPastSoundInterval);
    }

    static UIShuffleItemPopup* popup() {
        return dynamic_cast<UIShuffleItemPopup*>(ui()->FindPopup(POPUP_SHUFFLE_ITEM));
    }
    void tapNode(platform::Node* n) {
        auto result = harness().tapNode(n);
        ASSERT_TRUE(result) << result.error;
    }
    // HUD mode 7 as the item bar sets it; the popup opens. `showFrames` frames then pass.
    UIShuffleItemPopup* arm(int showFrames = kShowFrames) {
        ui()->SetHudMode(HUD_MODE_USE_ITEM_4);
        for (int i = 0; i < 10 && !ui()->IsOpenPopup(POPUP_SHUFFLE_ITEM); ++i) step();
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_SHUFFLE_ITEM));
        step(showFrames);
        return popup();
    }
    static bool boardLocked() {
        return game()->getTouchDisable(TOUCH_DISABLE_FIRST) && game()->getTouchDisable(TOUCH_DISABLE_SECOND) &&
               board()->TouchLock;
    }
    static int hudMode() { return hud()->getLastSetHudMode(); }
};

TEST_F(ShuffleItemPopupTest, OneButtonOverAnInvisibleBackdropWithAnEmptyCollisionRectangle) {
    UIShuffleItemPopup* p = arm();
    ASSERT_NE(p, nullptr);
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    ASSERT_NE(p->getBackdrop(), nullptr);
    EXPECT_EQ(p->getBackdrop()->parent(), p);
    EXPECT_EQ(p->getBackdrop()->opacity(), 0);
    EXPECT_FLOAT_EQ(p->getBackdrop()->contentSize().width, vs.width);
    EXPECT_FLOAT_EQ(p->getBackdrop()->contentSize().height, vs.height);
    ASSERT_NE(p->getOkBtn(), nullptr);
    EXPECT_EQ(p->getOkBtn()->parent(), p->getBackdrop());
    EXPECT_FLOAT_EQ(p->getOkBtn()->position().x, vs.width * 0.5f);
    EXPECT_FLOAT_EQ(p->getOkBtn()->position().y, 360.f);
    EXPECT_TRUE(p->getOkBtn()->isVisible());
    EXPECT_TRUE(p->getenableRectCollision());
    EXPECT_FLOAT_EQ(p->GetCollisionRect().size.width, 0.f);
    EXPECT_FLOAT_EQ(p->GetCollisionRect().size.height, 0.f);
    EXPECT_FLOAT_EQ(p->GetTimeShowAction(), 0.1f);
    EXPECT_FLOAT_EQ(p->GetTimeCloseAction(), 0.1f);
    EXPECT_EQ(p->getConfirmed(), 0);
}

TEST_F(ShuffleItemPopupTest, OkTakesOneItemStartsTheShowAndPutsTheHudBackInPlayAtOnce) {
    UIShuffleItemPopup* p = arm();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(boardLocked());
    const int okBefore = plays("OK_Btn");
    tapNode(p->getOkBtn());
    EXPECT_EQ(p->getConfirmed(), 1);
    EXPECT_EQ(plays("OK_Btn"), okBefore + 1);
    EXPECT_EQ(items()->GetInGameItemCount(kShuffleItem), 2);
    EXPECT_TRUE(board()->getSuffleAction());
    step(kCloseFrames);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_SHUFFLE_ITEM));
    EXPECT_EQ(hudMode(), HUD_MODE_PLAY_GAME);
    EXPECT_EQ(items()->GetInGameItemCount(kShuffleItem), 2) << "the close cancels nothing after OK";
    EXPECT_TRUE(board()->getSuffleAction());
    EXPECT_TRUE(boardLocked()) << "the show keeps touches away";
    step(60 * 5);
    EXPECT_FALSE(board()->getSuffleAction());
    EXPECT_FALSE(board()->TouchLock);
}

TEST_F(ShuffleItemPopupTest, ATapOutsideTheButtonCancelsAndReleasesTheBoardAtOnce) {
    UIShuffleItemPopup* p = arm();
    ASSERT_NE(p, nullptr);
    harness().tap(20.f, 20.f);
    step(kCloseFrames);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_SHUFFLE_ITEM));
    EXPECT_EQ(p->getConfirmed(), 0);
    EXPECT_EQ(items()->GetInGameItemCount(kShuffleItem), 3);
    EXPECT_FALSE(board()->getSuffleAction());
    EXPECT_FALSE(board()->TouchLock);
    EXPECT_EQ(board()->getUseItemNumber(), 0);
    EXPECT_EQ(hudMode(), HUD_MODE_PLAY_GAME);
    EXPECT_EQ(hud()->getBackBG()->opacity(), 0);
}

// This popup's own show is untagged, so OK counts during it; a tagged close of another popup
// (an action tagged 5585 under the popup manager) takes the tap away.
TEST_F(ShuffleItemPopupTest, OkDuringItsOwnShowCountsButNotDuringATaggedClose) {
    UIShuffleItemPopup* p = arm(/*showFrames=*/1);
    ASSERT_NE(p, nullptr);
    ASSERT_LT(p->scale(), 1.f) << "the show still runs";
    tapNode(p->getOkBtn());
    EXPECT_EQ(p->getConfirmed(), 1);
    EXPECT_EQ(items()->GetInGameItemCount(kShuffleItem), 2);
    step(60 * 5);
    ASSERT_FALSE(board()->getSuffleAction());

    inPlay();
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
    game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    step(kPastSoundInterval);
    p = arm();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getConfirmed(), 0) << "each show starts unconfirmed";
    platform::Action* closing = act::wait(1.f);
    closing->setTag(UIBasePopup::kPopupActionTag);
    ui()->run(closing);
    tapNode(p->getOkBtn());
    EXPECT_EQ(p->getConfirmed(), 0);
    EXPECT_EQ(items()->GetInGameItemCount(kShuffleItem), 2);
    EXPECT_FALSE(board()->getSuffleAction());
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_SHUFFLE_ITEM));
}

}  // namespace
