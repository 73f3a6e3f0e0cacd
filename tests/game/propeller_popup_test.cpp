// The propeller page: the full-screen layout, the plain show (the gauge towards the next stage or
// full after the last one, the stage reward, the collect pictures by condition, the OK button only
// without the reward flag, the period's texts), the reward mode (the fill to 100 %, the pause, the
// grant with the complete count saved in the same step so a restart before the queued event never
// grants again, the event that shows overlay 6 and closes, the close's HUD effects, touches
// ignored), the OK button's way to the level start popup, and no show without a period.
//
// Every test starts at a quiet home of a saved game with the propeller event open, in the sample
// period (condition 2, the ladder 20, 50, 90 ... 800) with the totals the test saves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "app/runner/runner_save.h"
#include "common/CustomLabel.h"
#include "events/UIPropellerPopup.h"
#include "fx/AutoRewardFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/progress.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

// Boots the whole game on a prepared save, brings it to a quiet home and drives the propeller page
// through UIManager, the way the game itself opens and closes it. Results are read back from the
// page's nodes, the live period of the propeller topic, the store writes, the event queue and the
// HUD. The saved totals pass through the start-up of the game, while setTotals changes the live
// period afterwards, so a reached but ungranted stage can only be set up the second way. The
// reward flag has to be set before the page opens. Time moves in counted frames, 60 to a second,
// and the frame numbers in the cases rest on that.
constexpr int kClears = 40;
// Half a second at 60 frames, enough for a popup to finish opening or closing but shorter than the
// 72 frames of the reward fill.
constexpr int kSettle = 30;
constexpr const char* kOkSound = "sound/OK_Btn.ogg";
// The sample period's texts.
constexpr int kTitleText = 160;
// The title and body indices come from the period's row in the table (160 and 161), while the
// caption's index 3 does not depend on the period.
constexpr int kBodyText = 161;
constexpr int kCaptionText = 3;
// The sample ladder's first stage: 20 blocks for 100 coins.
constexpr int kFirstStageNeed = 20;
constexpr int kFirstStageCoins = 100;

// The static helpers look their objects up again at every call, so they can still be used after
// restartGame, when pointers taken earlier belong to the game that was stopped.
class PropellerPopupTest : public GameFixture {
protected:
    // A saved game at home with the propeller event open and the period's saved totals.
    void bootHome(int have, int complete, GameBootOptions options = GameBootOptions()) {
        // The clears are applied before the launch because the propeller event has to count as
        // open while the game starts; it opens at 6 clears, so 40 is well past it.
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        options.store.push_back(StoreEntry::Bool("IsFirstOpened", true));
        options.store.push_back(StoreEntry::Bool("NotFirstLogin", true));
        options.store.push_back(StoreEntry::String("OptionInfo", "0#1#1#1#"));
        // This has to equal the index of the sample period. With any other value the first period
        // look-up treats the totals as those of another period and sets both to 0.
        options.store.push_back(StoreEntry::Int("PropellerEventIndex", 1));
        // The start-up grants each stage this total has reached beyond the complete count. A boot
        // with 20 and 0 would therefore reach home with the 100 coins already paid and the
        // complete count at 1.
        options.store.push_back(StoreEntry::Int("Propeller", have));
        options.store.push_back(StoreEntry::Int("PropellerCompleteCount", complete));
        // A failed ASSERT in a void helper returns from the helper only; the test that called it
        // goes on running.
        ASSERT_TRUE(bootGame(options));
        settleAtHome();
    }
    // The order matters: home has to be reached before its popups can be closed, and the queue is
    // emptied last, after 60 more frames, so events added in the meantime go too. An event left
    // over would open popups later or spoil the queue counts the tests compare with 0 and 1.
    void settleAtHome() {
        runToTitleEnd();
        step(kSettle);
        ui()->CloseAllPopup();
        step(60);
        EventManager::GetInstance()->PopAllEvent();
        ASSERT_FALSE(ui()->IsOpenPopup());
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    static DataInfo* topic(UserSaveData::eDATA_INFO t) { return UserSaveData::PeekDataInfo(t); }
    static DataInfo* propeller() { return topic(UserSaveData::PROPELLER_INFO); }
    // Answers the period found last without checking the clock again, and null when none was
    // found. It is the live object, so a field written through it is what the page shows next.
    static DataInfo::tagPROPELLEREVENTPERIOD* period() { return propeller()->GetPropellerEventInfo(); }
    static int coins() { return topic(UserSaveData::COIN_INFO)->GetCoinCount(); }
    static std::string text(int index) { return topic(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index); }
    // Finds the popup object whether or not it is on screen: open() needs it before the first
    // OpenPopup, and several tests read its flags after it has closed.
    static UIPropellerPopup* popup() { return dynamic_cast<UIPropellerPopup*>(ui()->FindPopup(POPUP_PROPELLER)); }
    static bool backShown() { return hud()->getBackBG()->isVisible(); }
    static float gauge() { return popup()->getGaugeBar()->percentage(); }
    static std::string gaugeText() { return popup()->getGaugeLabel()->string(); }
    // Counts the plays since the boot, so a test takes the number before a touch and compares the
    // difference.
    int okSounds() const { return static_cast<int>(soundPlays(kOkSound).size()); }
    // The last value written to the store under the key, as text, or an empty string when the key
    // was never written.
    std::string lastWrite(const std::string& key) const {
        const auto writes = storeWrites(key);
        return writes.empty() ? std::string() : writes.back().value;
    }

    // The flag is set first because the opening reads it to choose between the reward fill and the
    // plain show. The check is an EXPECT since an ASSERT cannot be used in a function that returns
    // a value.
    static UIPropellerPopup* open(bool reward) {
        popup()->setisReward(reward);
        auto* shown = dynamic_cast<UIPropellerPopup*>(ui()->OpenPopup(POPUP_PROPELLER));
        EXPECT_NE(shown, nullptr);
        return shown;
    }
    // The dark back is switched off by hand because some closes leave it on, and the next case
    // would then start with it showing.
    void closeSettled() {
        ui()->CloseAllPopup();
        step(kSettle);
        hud()->ShowBackBG(false);
    }

    // Sets the period found at start-up to these totals.
    static void setTotals(int have, int complete, int lastAdded) {
        // Changes the live period only and writes nothing to the store, so no start-up grant gets
        // between these totals and the page.
        DataInfo::tagPROPELLEREVENTPERIOD* p = period();
        ASSERT_NE(p, nullptr);
        p->nHaveCount = have;
        p->nCompleteCount = complete;
        // The page holds this last addition back from the total: 12 with 5 just added is shown as
        // 7.
        p->nUpdataHaveCount = lastAdded;
    }
};

// ---- the layout -----------------------------------------------------------------------------------

TEST_F(PropellerPopupTest, ThePageCoversTheScreenOnItsInvisibleHolder) {
    bootHome(0, 0);
    UIPropellerPopup* shown = open(false);
    ASSERT_NE(shown, nullptr);
    step(kSettle);
    const platform::Size vs = platform::Runtime::instance().visibleSize();
    ASSERT_NE(shown->getBoard(), nullptr);
    EXPECT_EQ(shown->getBoard()->contentSize(), vs);
    EXPECT_EQ(shown->getBoard()->opacity(), 0);
    EXPECT_FALSE(shown->getenableRectCollision());

    struct Place {
        const char* name;
        platform::Node* node;
        platform::Vec2 at;
    };
    const float cx = vs.width / 2.f;
    // The title and the close button hang from the top edge, the rest stand at fixed heights above
    // the bottom. On a screen of 720 by 1280 the title would be at (360, 1240) and the close
    // button at (660, 1230).
    const Place places[] = {
        {"collect picture", shown->getCollectPicture(), {cx, 470.f}},
        {"OK", shown->getOkButton(), {cx, 100.f}},
        {"body", shown->getBodyLabel(), {cx, 205.f}},
        {"title", shown->getTitleLabel(), {cx, vs.height - 40.f}},
        {"close", shown->getCloseButton(), {vs.width - 60.f, vs.height - 50.f}},
        {"gauge", shown->getGaugeBar(), {cx, 290.f}},
        {"gauge text", shown->getGaugeLabel(), {cx, 290.f}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.node, nullptr);
        // Positions are relative to the parent, so the expected numbers only mean screen places
        // while the board is the parent and covers the screen.
        EXPECT_EQ(p.node->parent(), shown->getBoard());
        EXPECT_EQ(p.node->position(), p.at);
        EXPECT_TRUE(p.node->isVisible());
    }
    // The icons ride on the gauge: the collect kind at its start, the stage reward at its end.
    const platform::Size bar = shown->getGaugeBar()->contentSize();
    // Both icons use the gauge's own coordinates, 5 above its middle line. On a bar of 400 by 30
    // the collect icon would sit at (0, 20) and the reward icon at (400, 20).
    EXPECT_EQ(shown->getCollectIcon()->parent(), shown->getGaugeBar());
    EXPECT_EQ(shown->getCollectIcon()->position(), platform::Vec2(0.f, bar.height / 2.f + 5.f));
    EXPECT_EQ(shown->getRewardIcon()->parent(), shown->getGaugeBar());
    EXPECT_EQ(shown->getRewardIcon()->position(), platform::Vec2(bar.width, bar.height / 2.f + 5.f));
    EXPECT_FLOAT_EQ(shown->getRewardIcon()->scale(), 0.45f);
    EXPECT_FALSE(shown->getCollectIcon()->isTouchEnabled());
    EXPECT_FALSE(shown->getRewardIcon()->isTouchEnabled());
    EXPECT_FALSE(shown->getCollectPicture()->isTouchEnabled());
    // The title, the body and the caption.
    EXPECT_EQ(shown->getTitleLabel()->string(), text(kTitleText));
    EXPECT_EQ(shown->getBodyLabel()->string(), text(kBodyText));
    ASSERT_NE(shown->getOkButton()->titleLabel(), nullptr);
    EXPECT_EQ(shown->getOkButton()->titleLabel()->string(), text(kCaptionText));
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
    EXPECT_TRUE(backShown());
    // The timer follows the period's long time text every frame.
    step();
    EXPECT_EQ(shown->getTimerLabel()->string(), propeller()->GetStringPropellerEventLeftTimer());
    // The comparison above would also hold with no period at all, when both sides are the zero
    // text, so that text is ruled out here.
    EXPECT_NE(shown->getTimerLabel()->string(), "00:00:00");
}

// ---- the plain show -------------------------------------------------------------------------------

TEST_F(PropellerPopupTest, ThePlainShowFollowsTheTotalsAgainstTheLadder) {
    struct Case {
        const char* name;
        int have;
        int complete;
        int lastAdded;
        float percent;
        const char* gaugeText;
        const char* rewardText;
        const char* rewardFrame;
    };
    // The gauge covers the current stage only: have less the last addition less the previous
    // stage's need, over the distance between the two needs. A total of 35 after one grant gives
    // 35 - 20 = 15 of 50 - 20 = 30, which is 50 %; 60 after two gives 10 of 90 - 50 = 40, which is
    // 25 %.
    const Case cases[] = {
        {"first stage", 7, 0, 0, 35.f, "7/20", "x100", "a_icon_item_10.png"},
        // The last added count is left for the HUD's ring to show.
        {"first stage, an addition not shown yet", 12, 0, 5, 35.f, "7/20", "x100", "a_icon_item_10.png"},
        // Counted from the last granted stage (20) towards the next one (50).
        {"second stage", 35, 1, 0, 50.f, "15/30", "x1", "a_icon_item_05.png"},
        {"thirty minutes of hearts", 60, 2, 0, 25.f, "10/40", "30m", "a_icon_item_09.png"},
        // All eleven granted: full, the last stage's size (800 - 650) twice, its reward.
        {"after the last stage", 800, 11, 0, 100.f, "150/150", "x1000", "a_icon_item_10.png"},
        {"past the last stage", 900, 11, 0, 100.f, "150/150", "x1000", "a_icon_item_10.png"},
    };
    // One boot serves all cases. The totals come from setTotals, so the rows with reached stages
    // are not changed by a grant at launch.
    bootHome(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setTotals(c.have, c.complete, c.lastAdded);
        UIPropellerPopup* shown = open(false);
        ASSERT_NE(shown, nullptr);
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_PROPELLER));
        EXPECT_NEAR(gauge(), c.percent, 1e-3f);
        EXPECT_EQ(gaugeText(), c.gaugeText);
        EXPECT_EQ(shown->getRewardCountLabel()->string(), c.rewardText);
        EXPECT_EQ(shown->getRewardIcon()->normalImageName(), c.rewardFrame);
        EXPECT_TRUE(shown->getOkButton()->isVisible());
        EXPECT_EQ(shown->getCloseType(), UIPropellerPopup::CLOSE_TYPE_NORMAL);
        // A plain show runs no fill: the gauge holds still.
        step(120);
        // The wait of 120 frames is longer than the 72 frames of a reward fill, so a fill started
        // by mistake would have moved the gauge by now.
        EXPECT_NEAR(gauge(), c.percent, 1e-3f);
        EXPECT_EQ(gaugeText(), c.gaugeText);
        closeSettled();
    }
}

TEST_F(PropellerPopupTest, TheCollectPicturesFollowThePeriodsCondition) {
    struct Case {
        int condition;
        const char* picture;
        const char* icon;
    };
    // For the colours both pictures are the same block. From 7 to 10 they differ: the large
    // picture is an item icon, and the icon on the gauge is the rocket for all four.
    const Case cases[] = {
        {1, "block_basic0001.png", "block_basic0001.png"}, {2, "block_basic0002.png", "block_basic0002.png"},
        {6, "block_basic0006.png", "block_basic0006.png"}, {7, "a_icon_item_05.png", "block_rocket0000.png"},
        {8, "a_icon_item_06.png", "block_rocket0000.png"}, {9, "a_icon_item_06.png", "block_rocket0000.png"},
        {10, "a_icon_item_06.png", "block_rocket0000.png"},
    };
    bootHome(7, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        // Only the kind is changed and the index stays, so the look-up does not take this for a
        // new period and the totals are kept.
        period()->nCondition = c.condition;
        UIPropellerPopup* shown = open(false);
        ASSERT_NE(shown, nullptr);
        step(kSettle);
        // The same frame is expected for the normal, pressed and disabled states, so the picture
        // does not change when it is pressed or disabled.
        for (platform::ui::PushButton* b : {shown->getCollectPicture(), shown->getCollectIcon()}) {
            const std::string want = b == shown->getCollectPicture() ? c.picture : c.icon;
            EXPECT_EQ(b->normalImageName(), want);
            EXPECT_EQ(b->pressedImageName(), want);
            EXPECT_EQ(b->disabledImageName(), want);
        }
        EXPECT_FLOAT_EQ(shown->getCollectPicture()->scale(), 1.f);
        EXPECT_FLOAT_EQ(shown->getCollectIcon()->scale(), 0.5f);
        closeSettled();
    }
}

// Both look-ups are static functions of the kind, so this case runs without booting the game.
TEST_F(PropellerPopupTest, RewardTextsAndPicturesByKind) {
    struct Case {
        int kind;
        int count;
        const char* text;
        const char* frame;  // null: none
    };
    // Kind 1 is counted in minutes and gets "30m"; the others get "x" and the count. Kind 10 has a
    // text but no picture, so a caller has to be ready for a null frame.
    const Case cases[] = {
        {0, 100, "x100", "a_icon_item_10.png"}, {1, 30, "30m", "a_icon_item_09.png"},
        {2, 1, "x1", "a_icon_item_11.png"},     {3, 1, "x1", "a_icon_item_05.png"},
        {4, 2, "x2", "a_icon_item_03.png"},     {5, 1, "x1", "a_icon_item_07.png"},
        {6, 1, "x1", "a_icon_item_01.png"},     {7, 1, "x1", "a_icon_item_02.png"},
        {8, 1, "x1", "a_icon_item_12.png"},     {9, 3, "x3", "a_icon_item_04.png"},
        {10, 5, "x5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(UIPropellerPopup::rewardCountText(c.kind, c.count), c.text);
        const char* frame = UIPropellerPopup::rewardIconFrame(c.kind);
        if (c.frame) {
            ASSERT_NE(frame, nullptr);
            EXPECT_STREQ(frame, c.frame);
        } else {
            EXPECT_EQ(frame, nullptr);
        }
    }
}

// ---- the reward mode ------------------------------------------------------------------------------

TEST_F(PropellerPopupTest, TheRewardFillsGrantsAtOnceAndItsEventShowsTheRewardAndCloses) {
    bootHome(0, 0);
    // A cleared level brought the total from 8 to 20: the first stage is reached, 8 of it shown.
    propeller()->UpdataCurrentCollectBlock(static_cast<ENUM_BLOCK_TYPE>(2), static_cast<ENUM_SPECIAL_BLOCK_TYPE>(0), 8);
    // Two additions are needed because only the latest is held back by the page. The second leaves
    // a total of 20 with 12 last added, so the fill starts at 20 - 12 = 8, or 40 %. A single
    // addition of 20 would start it at 0.
    propeller()->PropellerHaveCountUpdate();
    propeller()->UpdataCurrentCollectBlock(static_cast<ENUM_BLOCK_TYPE>(2), static_cast<ENUM_SPECIAL_BLOCK_TYPE>(0), 12);
    propeller()->PropellerHaveCountUpdate();
    ASSERT_EQ(period()->nHaveCount, kFirstStageNeed);
    ASSERT_EQ(period()->nUpdataHaveCount, 12);
    const int coinsBefore = coins();

    UIPropellerPopup* shown = open(true);
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(gauge(), 40.f, 1e-3f);
    EXPECT_EQ(gaugeText(), "8/20");
    EXPECT_EQ(shown->getStageSize(), kFirstStageNeed);
    // OK is hidden during the reward while the close button stays visible; touches on it are
    // refused by the reward flag instead.
    EXPECT_FALSE(shown->getOkButton()->isVisible());
    EXPECT_TRUE(shown->getCloseButton()->isVisible());

    // Frame by frame: the text counts up with the fill (the popup's update reads the gauge before
    // the frame's actions move it on); 100 % after 1.2 s, the grant 1 s later.
    int fullAt = -1;
    // Both frame numbers stay at -1 until their moment is seen, which also serves as the loop's
    // condition.
    int grantAt = -1;
    float before = gauge();
    // The grant is due around frame 72 + 60 = 132, so 200 only stops the loop when no grant comes.
    // It ends in the very frame of the grant, before the queued event has run.
    for (int frame = 1; frame <= 200 && grantAt < 0; ++frame) {
        step();
        // The count is cut down, not rounded: 44 % of 20 is 8.8 and shows as 8. It is worked out
        // from the gauge as it stood before this step.
        const int counted = static_cast<int>(before / 100.f * kFirstStageNeed);
        EXPECT_EQ(gaugeText(), std::to_string(counted) + "/20") << "frame " << frame;
        before = gauge();
        if (fullAt < 0 && before >= 100.f) fullAt = frame;
        if (coins() != coinsBefore) grantAt = frame;
    }
    EXPECT_EQ(gaugeText(), "20/20");
    // The fill from 40 to 100 % takes 1.2 s, which is 72 frames; two frames either way are allowed
    // for where the action starts and ends.
    EXPECT_NEAR(fullAt, 72, 2);
    ASSERT_GT(grantAt, 0);
    EXPECT_NEAR(grantAt - fullAt, 60, 2);

    // The grant and the complete count in the same step; the event only waits to show and close.
    EXPECT_EQ(coins(), coinsBefore + kFirstStageCoins);
    EXPECT_EQ(period()->nCompleteCount, 1);
    // The live count would be lost at a restart, so the store write has to be there in this same
    // frame too.
    EXPECT_EQ(lastWrite("PropellerCompleteCount"), "1");
    EXPECT_EQ(shown->getCloseType(), UIPropellerPopup::CLOSE_TYPE_REWARD);
    // The queue was empty at home, so the one event in it is the reward event.
    ASSERT_EQ(EventManager::GetInstance()->GetEventCount(), 1u);
    const EventManager::tEvent queued = EventManager::GetInstance()->GetTopEvent();
    EXPECT_EQ(queued.nPriority, UIPropellerPopup::kRewardEventPriority);
    EXPECT_NE(queued.pCallbackAction, nullptr);
    EXPECT_FLOAT_EQ(queued.fDelayBefore, 0.f);
    EXPECT_FLOAT_EQ(queued.fDelayAfter, 0.f);
    EXPECT_FALSE(queued.bHold);
    EXPECT_FALSE(queued.bWaitPopup);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_PROPELLER));

    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_PROPELLER));
    // The closed popup object is used again at the next opening, so a flag left on would turn a
    // plain show into a reward show.
    EXPECT_FALSE(shown->getisReward());
    // Close type 1: HUD mode 8 with the dark back kept under the overlay.
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_TRUE(backShown());
    auto* overlay = dynamic_cast<AutoRewardFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_AUTO_REWARD));
    ASSERT_NE(overlay, nullptr);
    // The overlay's items are indexed by reward kind, and the second member of each is the icon,
    // whose first child is the count label.
    platform::SpriteNode* coinIcon = overlay->getRewardItems()[DataInfo::REWARD_COIN].second;
    ASSERT_NE(coinIcon, nullptr);
    ASSERT_FALSE(coinIcon->children().empty());
    auto* coinLabel = dynamic_cast<CustomLabel*>(coinIcon->children().front());
    ASSERT_NE(coinLabel, nullptr);
    EXPECT_EQ(coinLabel->string(), "x100");
    // Nothing more is granted, and the count is raised once.
    step(120);
    EXPECT_EQ(coins(), coinsBefore + kFirstStageCoins);
    EXPECT_EQ(period()->nCompleteCount, 1);
}

TEST_F(PropellerPopupTest, ARestartBeforeTheRewardEventRunsGrantsNothingAgain) {
    bootHome(0, 0);
    propeller()->UpdataCurrentCollectBlock(static_cast<ENUM_BLOCK_TYPE>(2), static_cast<ENUM_SPECIAL_BLOCK_TYPE>(0), 20);
    propeller()->PropellerHaveCountUpdate();
    const int coinsBefore = coins();

    // Stopped in the frame of the grant: the reward event is still queued.
    ASSERT_NE(open(true), nullptr);
    // Stops at the first frame with more coins. One step further the event could run, and the case
    // would no longer test the gap between the grant and the event.
    for (int i = 0; i < 200 && coins() == coinsBefore; ++i) step();
    ASSERT_EQ(coins(), coinsBefore + kFirstStageCoins);
    ASSERT_EQ(EventManager::GetInstance()->GetEventCount(), 1u) << "the reward event has not run";
    ASSERT_TRUE(ui()->IsOpenPopup(POPUP_PROPELLER));

    ASSERT_TRUE(restartGame());
    settleAtHome();
    // The start-up grants by comparing the saved total with the saved complete count. Had the
    // count still been 0, the total of 20 would have paid the first stage's 100 coins a second
    // time.
    EXPECT_EQ(coins(), coinsBefore + kFirstStageCoins);
    ASSERT_NE(period(), nullptr);
    EXPECT_EQ(period()->nCompleteCount, 1);
    EXPECT_EQ(period()->nHaveCount, kFirstStageNeed);
}

TEST_F(PropellerPopupTest, TouchesAreIgnoredWhileTheRewardShows) {
    bootHome(0, 0);
    // Set after the boot, since a saved total of 20 with no stage granted would be paid at launch
    // and leave nothing to show.
    setTotals(20, 0, 12);
    UIPropellerPopup* shown = open(true);
    ASSERT_NE(shown, nullptr);
    step(kSettle);
    const int sounds = okSounds();
    // The hidden OK button cannot be reached by a tap, so the handler is called directly for both
    // buttons; the close button then gets a real tap as well.
    for (platform::ui::PushButton* b : {shown->getCloseButton(), shown->getOkButton()}) {
        shown->touchEvent(b, platform::ui::kTouchEnded);
    }
    ASSERT_TRUE(harness().tapNode(shown->getCloseButton()));
    step(kSettle);
    EXPECT_EQ(okSounds(), sounds);
    // The two waits of 30 frames end well before the grant near frame 132, after which the page
    // closes by itself. Still being open here means that the touches did nothing.
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_PROPELLER));
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_START_INFO));
    EXPECT_TRUE(shown->getisReward());
}

TEST_F(PropellerPopupTest, ARewardShowWithNothingToHandOutShowsPlainly) {
    // With all eleven stages granted there is no next stage to pay, so the show drops the reward
    // flag and falls back to the plain page.
    bootHome(800, 11);
    UIPropellerPopup* shown = open(true);
    ASSERT_NE(shown, nullptr);
    step(kSettle);
    EXPECT_FALSE(shown->getisReward());
    EXPECT_TRUE(shown->getOkButton()->isVisible());
    EXPECT_EQ(gaugeText(), "150/150");
    // It can be left as usual.
    ASSERT_TRUE(harness().tapNode(shown->getCloseButton()));
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_PROPELLER));
    EXPECT_FALSE(backShown());
}

// ---- the buttons and closes -----------------------------------------------------------------------

TEST_F(PropellerPopupTest, OkDropsTheQueueAndOpensTheStartPopup) {
    struct Case {
        const char* name;
        int queued;
    };
    const Case cases[] = {{"two events queued", 2}, {"an empty queue", 0}};
    bootHome(7, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(false), nullptr);
        step(kSettle);
        for (int i = 0; i < c.queued; ++i) {
            // The events are added without a step in between, so none can run before the count is
            // checked.
            EventManager::tEvent event;
            event.pCallbackAction = platform::act::call([] {});
            event.bWaitPopup = true;
            EventManager::GetInstance()->AddEvent(event);
        }
        ASSERT_EQ(EventManager::GetInstance()->GetEventCount(), static_cast<std::size_t>(c.queued));
        const int sounds = okSounds();
        // Taken before the tap so that the log search below sees only the lines of this close and
        // not those of an earlier case.
        const std::size_t mark = logMark();
        ASSERT_TRUE(harness().tapNode(popup()->getOkButton()));
        // Checked before any settling: the touch itself empties the queue, so no waiting event can
        // come between this page and the start popup.
        EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), 0u);
        EXPECT_EQ(okSounds(), sounds + 1);
        EXPECT_EQ(popup()->getCloseType(), UIPropellerPopup::CLOSE_TYPE_TO_START);
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_PROPELLER));
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
        // The close leaves the HUD mode and the dark back to the start popup.
        EXPECT_FALSE(hasLog("[HudMode] HUD_MODE_POPUP_CLOSE_IN_HOME", mark));
        EXPECT_TRUE(backShown());
        closeSettled();
    }
}

TEST_F(PropellerPopupTest, EachCloseTypeHasItsHudEffectAndClearsTheRewardFlag) {
    struct Case {
        const char* name;
        bool reward;  // the reward step ran (close type 1)
        bool outside;
        bool backOn;
    };
    const Case cases[] = {
        {"plain close", false, false, false},
        {"plain, outside variant", false, true, false},
        {"after the reward", true, false, true},
        {"after the reward, outside variant", true, true, true},
    };
    bootHome(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case because the reward step raises the complete count. The total
        // stays one short of 20, and calling the step directly still ends in the reward close
        // type.
        setTotals(19, 0, 0);
        UIPropellerPopup* shown = open(false);
        ASSERT_NE(shown, nullptr);
        step(kSettle);
        // Set after the opening, so no fill is started; the plain cases need it as well, to show
        // that their close clears it.
        shown->setisReward(true);
        if (c.reward) {
            shown->rewardAction();
            // The queued event would show the overlay and close the page itself, before the close
            // under test could do so.
            EventManager::GetInstance()->PopAllEvent();
            ASSERT_EQ(shown->getCloseType(), UIPropellerPopup::CLOSE_TYPE_REWARD);
        }
        if (c.outside) {
            ui()->ClosePopupOutSideRect(false);
        } else {
            ui()->ClosePopup(false);
        }
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_PROPELLER));
        EXPECT_FALSE(shown->getisReward());
        EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        EXPECT_EQ(backShown(), c.backOn);
        hud()->ShowBackBG(false);
    }
}

TEST_F(PropellerPopupTest, AClosedRewardShowGrantsNothingLater) {
    bootHome(0, 0);
    setTotals(20, 0, 12);
    const int coinsBefore = coins();
    ASSERT_NE(open(true), nullptr);
    // Ten frames are well inside the fill. The 240 frames after the close go past frame 132, when
    // the grant would have come had the sequence gone on.
    step(10);
    ui()->CloseAllPopup();
    step(240);
    EXPECT_EQ(coins(), coinsBefore);
    EXPECT_EQ(period()->nCompleteCount, 0);
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), 0u);
}

// ---- no period ------------------------------------------------------------------------------------

TEST_F(PropellerPopupTest, WithoutAPeriodNothingShowsAndThePopupClosesAtOnce) {
    GameBootOptions options;
    // Every period of the table is past.
    options.assetOverrides["data/propeller/propeller_period.csv"] =
        "start_year,start_month,start_day,end_year,end_month,end_day,condition,index,popupTitle,popupText\r\n"
        "2020,1,1,2020,12,31,2,1,160,161\r\n";
    // The index of the saved totals matches the row, so it is the dates alone that leave the game
    // without a period.
    bootHome(7, 0, options);
    ASSERT_EQ(period(), nullptr);
    // Taken before the opening, because a show that finds no period must leave the HUD mode as it
    // was and not even apply the close's mode.
    const int mode = hud()->getLastSetHudMode();
    const std::size_t mark = logMark();
    UIPropellerPopup* shown = open(true);
    // OpenPopup still answers the popup here; it closes itself within the next frame.
    ASSERT_NE(shown, nullptr);
    step();
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_PROPELLER));
    EXPECT_FALSE(ui()->IsOpenPopup());
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(shown->getisReward());
    EXPECT_FALSE(backShown());
    EXPECT_EQ(hud()->getLastSetHudMode(), mode);
    EXPECT_FALSE(logStartingWith("UIPropellerPopup: no propeller period", mark).empty());
    step(240);
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), 0u);
}

}  // namespace
}  // namespace velmora::test
