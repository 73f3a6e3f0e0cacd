// The daily ads popup: its layout on the invisible holder, the show from the watched count, the
// OK button's video request and its inertness while a video is awaited, the close button and the
// outside taps, the watched video's gauge sequence (the fill to the count's step, the close by the
// popup's own sequence, the two boosters of the step queued for overlay 1 and granted at once),
// the popup-action wait that covers the sequence, the pending-request rule of the video's reward,
// the popup without a gauge bar, and the timer label.
//
// Every test starts at home on a later launch with 4 levels cleared (the daily ads feature opens
// at level 4), once the launch's popups and events are over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/runner_save.h"
#include "bridge/ADSManager.h"
#include "bridge/NativeEntryPoints.h"
#include "common/CustomLabel.h"
#include "events/UIAdsEventPopup.h"
#include "fx/FxManager.h"
#include "fx/RewardFx.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/frames.h"
#include "platform/progress.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "queued_events.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

using Caller = platform::test::Harness::Caller;

constexpr int kClears = 4;
constexpr int kFramesToQuietHome = 60 * 6;
constexpr int kSettle = 30;
// Frames past the OK button's replay interval, so each tap may sound again.
constexpr int kPastSoundInterval = 10;
// The watched video's sequence: 0.5 s of fill, 0.5 s of pause, then the close and the reward.
constexpr int kFillFrames = 30;
constexpr int kSequenceFrames = 60;
constexpr const char* kOkSound = "sound/OK_Btn.ogg";

class AdsEventPopupTest : public GameFixture {
protected:
    // Home with `watched` videos watched today (saved through the topic).
    void bootHome(int watched = 0) {
        GameBootOptions options;
        options.beforeLaunch = [] { velmora::runner::applyClears(kClears); };
        ASSERT_TRUE(bootGame(options));
        step(kFramesToQuietHome);
        ui()->CloseAllPopup();
        step(kSettle);
        ASSERT_FALSE(ui()->IsOpenPopup());
        ASSERT_NE(ads(), nullptr);
        ads()->SetAdsCount(watched);
        step();
        ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    static DataInfo* topic(UserSaveData::eDATA_INFO t) { return UserSaveData::PeekDataInfo(t); }
    static DataInfo* ads() { return topic(UserSaveData::ADS_EVENT_INFO); }
    static DataInfo* boosters() { return topic(UserSaveData::BOOSTER_INFO); }
    static std::string text(int index) { return topic(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index); }
    static UIAdsEventPopup* popup() { return dynamic_cast<UIAdsEventPopup*>(ui()->FindPopup(POPUP_ADS_EVENT)); }
    static RewardFx* overlay() { return dynamic_cast<RewardFx*>(FxManager::GetInstance()->GetFx(FxManager::FX_REWARD)); }
    static bool backShown() { return hud()->getBackBG()->isVisible(); }
    static float gauge() { return popup()->getGaugeBar()->percentage(); }
    static bool popupActionRunning() { return EventManager::GetInstance()->IsPopupActionEventRunning(); }
    int okSounds() const { return static_cast<int>(soundPlays(kOkSound).size()); }
    int videoRequests() const { return static_cast<int>(javaCalls("ShowADs").size()); }

    UIAdsEventPopup* openShown() {
        auto* shown = dynamic_cast<UIAdsEventPopup*>(ui()->OpenPopup(POPUP_ADS_EVENT));
        EXPECT_NE(shown, nullptr);
        step(kSettle);
        return shown;
    }
    void closeSettled() {
        ui()->CloseAllPopup();
        step(kSettle);
    }
    // OK tapped on the shown popup, past the replay interval of the last tap.
    void tapOk() {
        step(kPastSoundInterval);
        const auto tap = harness().tapNode(popup()->getOkButton());
        ASSERT_TRUE(tap) << tap.error;
    }
    // The activity's report of a watched rewarded video, handed over at the next frame.
    void deliverReward() {
        ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, NativeEntryPoints::RewardVideoClass(),
                                           "RewardTypeCall", static_cast<std::int32_t>(0)));
        step();
    }
    static std::vector<int> boosterCounts() {
        std::vector<int> out;
        for (int kind = 0; kind < 3; ++kind) out.push_back(boosters()->GetBoosterCount(kind));
        return out;
    }
    static std::vector<int> itemCounts() {
        std::vector<int> out;
        DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO);
        for (int kind = 0; kind < 4; ++kind) out.push_back(items->GetInGameItemCount(kind));
        return out;
    }
    // The nodes of `root`'s subtree, root first.
    static std::vector<platform::Node*> subtree(platform::Node* root) {
        std::vector<platform::Node*> out{root};
        for (std::size_t i = 0; i < out.size(); ++i) {
            for (platform::Node* child : out[i]->children()) out.push_back(child);
        }
        return out;
    }
    static platform::SpriteNode* picture(platform::Node* parent, const std::string& frame) {
        for (platform::Node* child : parent->children()) {
            auto* sprite = dynamic_cast<platform::SpriteNode*>(child);
            if (sprite && !sprite->isWidgetPart() && sprite->frameName() == frame) return sprite;
        }
        return nullptr;
    }
};

// ---- the layout -----------------------------------------------------------------------------------

TEST_F(AdsEventPopupTest, TheLayoutLiesOnAnInvisibleHolderWithTheGaugesStepsAndTheirRewards) {
    bootHome();
    UIAdsEventPopup* shown = openShown();
    ASSERT_NE(shown, nullptr);
    const platform::Size vs = runtime().visibleSize();
    const float mid = vs.width / 2.f;
    EXPECT_TRUE(platform::frameCache().isSheetLoaded("Img/popup/popup_shop.plist"));
    EXPECT_TRUE(platform::frameCache().isSheetLoaded("Img/popup/popup_event_ad.plist"));
    platform::SpriteNode* holder = shown->getBoard();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->frameName(), "back_bg.png");
    EXPECT_EQ(holder->contentSize(), vs);
    EXPECT_EQ(holder->opacity(), 0);

    // The OK button: its own picture and the watch caption.
    platform::ui::PushButton* ok = shown->getOkButton();
    EXPECT_EQ(ok->normalImageName(), "a_bt_02.png");
    EXPECT_EQ(ok->pressedImageName(), "a_bt_02.png");
    EXPECT_EQ(ok->disabledImageName(), "a_bt_02.png");
    EXPECT_TRUE(ok->isPressedZoom());
    EXPECT_EQ(ok->position(), platform::Vec2(mid, 100.f));
    ASSERT_NE(ok->titleLabel(), nullptr);
    EXPECT_EQ(ok->titleLabel()->string(), text(243));
    EXPECT_EQ(shown->getCloseButton()->position(), platform::Vec2(vs.width - 60.f, vs.height - 50.f));
    EXPECT_EQ(shown->getBodyLabel()->string(), text(242));
    EXPECT_EQ(shown->getBodyLabel()->position(), platform::Vec2(mid, 205.f));
    bool titled = false;
    for (platform::Node* node : holder->children()) {
        auto* label = dynamic_cast<CustomLabel*>(node);
        if (label && label->string() == text(241)) {
            titled = true;
            EXPECT_EQ(label->position(), platform::Vec2(mid, vs.height - 40.f));
        }
    }
    EXPECT_TRUE(titled);

    // The pictures, and the timer with its label right of the plate's middle.
    struct Picture {
        const char* frame;
        float y;
    };
    for (const Picture& p : {Picture{"sub_all_back.png", 405.f}, Picture{"sub_c_imege.png", 470.f},
                             Picture{"sub_all_eff.png", 485.f}, Picture{"sub_all_timer.png", 600.f},
                             Picture{"sub_all_gage02.png", 290.f}}) {
        SCOPED_TRACE(p.frame);
        platform::SpriteNode* sprite = picture(holder, p.frame);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->position(), platform::Vec2(mid, p.y));
    }
    platform::SpriteNode* timer = shown->getTimerPicture();
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(shown->getTimerLabel()->parent(), timer);
    const platform::Size plate = timer->contentSize();
    EXPECT_EQ(shown->getTimerLabel()->position(), platform::Vec2(plate.width / 2.f + 20.f, plate.height / 2.f));
    EXPECT_FLOAT_EQ(shown->getTimerLabel()->getMaxWidth(), 80.f);

    // The bar fills left to right; the notches stand on it at 200 and 400.
    platform::ProgressNode* bar = shown->getGaugeBar();
    EXPECT_EQ(bar->position(), platform::Vec2(mid, 290.f));
    EXPECT_EQ(bar->type(), platform::ProgressType::Bar);
    EXPECT_EQ(bar->midpoint(), platform::Vec2(0.f, 0.f));
    EXPECT_EQ(bar->barChangeRate(), platform::Vec2(1.f, 0.f));
    const platform::Size barSize = bar->contentSize();
    const std::vector<platform::SpriteNode*>& notches = shown->getNotches();
    ASSERT_EQ(notches.size(), 2u);
    const float notchX[] = {200.f, 400.f};
    for (std::size_t i = 0; i < notches.size(); ++i) {
        EXPECT_EQ(notches[i]->parent(), bar);
        EXPECT_EQ(notches[i]->frameName(), "sub_e_gage.png");
        EXPECT_EQ(notches[i]->position(), platform::Vec2(notchX[i], barSize.height / 2.f));
    }

    // The step rewards: boosters 0 and 1 on the notches, booster 2 at the bar's end, each small
    // with a full-size "x2".
    struct Icon {
        const char* frame;
        platform::Node* parent;
        platform::Vec2 at;
    };
    const Icon icons[] = {
        {"a_icon_item_05.png", notches[0], platform::Vec2(notches[0]->contentSize().width / 2.f, 70.f)},
        {"a_icon_item_03.png", notches[1], platform::Vec2(notches[1]->contentSize().width / 2.f, 70.f)},
        {"a_icon_item_07.png", bar, platform::Vec2(barSize.width - 10.f, 65.f)},
    };
    const std::vector<platform::SpriteNode*>& shownIcons = shown->getRewardIcons();
    ASSERT_EQ(shownIcons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(icons[i].frame);
        platform::SpriteNode* icon = shownIcons[i];
        EXPECT_EQ(icon->frameName(), icons[i].frame);
        EXPECT_EQ(icon->parent(), icons[i].parent);
        EXPECT_EQ(icon->position(), icons[i].at);
        EXPECT_FLOAT_EQ(icon->scale(), 0.38f);
        ASSERT_EQ(icon->children().size(), 1u);
        auto* count = dynamic_cast<platform::TextItem*>(icon->children().front());
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(dynamic_cast<CustomLabel*>(icon->children().front()), nullptr);
        EXPECT_EQ(count->string(), "x2");
        EXPECT_FLOAT_EQ(count->scale(), 1.f / 0.38f);
        const platform::Size size = icon->contentSize();
        EXPECT_EQ(count->position(), platform::Vec2(size.width + 30.f, size.height / 2.f));
    }
}

// ---- the show and the closes ------------------------------------------------------------------------

TEST_F(AdsEventPopupTest, TheShowSetsTheGaugeFromTheCountAndClearsTheWaitingFlag) {
    struct Case {
        int watched;
        float percent;
    };
    // count / 3 x 100 in single precision.
    const Case cases[] = {{0, 0.f}, {1, 33.333336f}, {2, 66.66667f}};
    bootHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        ads()->SetAdsCount(c.watched);
        step();
        UIAdsEventPopup* shown = openShown();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(gauge(), c.percent);
        EXPECT_EQ(UIAdsEventPopup::gaugePercent(c.watched), c.percent);
        EXPECT_FALSE(shown->isWaitingForVideo());
        EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
        EXPECT_TRUE(backShown());
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->scale(), 1.f);

        // A video asked for and never rewarded: the next show clears the flag.
        tapOk();
        ASSERT_TRUE(shown->isWaitingForVideo());
        ui()->ClosePopup(false);
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_ADS_EVENT));
        EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        EXPECT_FALSE(backShown());
        ASSERT_NE(openShown(), nullptr);
        EXPECT_FALSE(shown->isWaitingForVideo());
        closeSettled();
    }
}

TEST_F(AdsEventPopupTest, TheCloseButtonClosesPlainlyAndAnOutsideTapNever) {
    bootHome();
    UIAdsEventPopup* shown = openShown();
    ASSERT_NE(shown, nullptr);
    const platform::Size vs = runtime().visibleSize();
    for (const platform::Vec2& p : {platform::Vec2(5.f, 5.f), platform::Vec2(vs.width - 5.f, 5.f),
                                    platform::Vec2(5.f, vs.height - 5.f), platform::Vec2(vs.width / 2.f, 450.f)}) {
        harness().tap(p.x, p.y);
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_ADS_EVENT));
        EXPECT_TRUE(shown->isVisible());
    }
    const int sounds = okSounds();
    ASSERT_TRUE(harness().tapNode(shown->getCloseButton()));
    EXPECT_EQ(okSounds(), sounds + 1);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup());
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
    EXPECT_EQ(videoRequests(), 0);
}

TEST_F(AdsEventPopupTest, AtConditionTwoThePopupClosesItselfOnceAndOnlyItself) {
    bootHome();
    // The exit popup beneath comes back once the daily ads popup has gone.
    ASSERT_NE(ui()->OpenPopup(POPUP_EXIT_GAME), nullptr);
    step(kSettle);
    ASSERT_NE(openShown(), nullptr);
    const std::size_t mark = logMark();
    ads()->SetAdsCount(UIAdsEventPopup::kDailyLimit);
    step(kSettle * 2);
    EXPECT_EQ(ads()->VerifyAdsEventCondition(), 2);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_ADS_EVENT));
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_EXIT_GAME));
    EXPECT_EQ(countLog("[HudMode] HUD_MODE_POPUP_CLOSE_IN_HOME", mark), 1);
}

// ---- the OK button ---------------------------------------------------------------------------------

TEST_F(AdsEventPopupTest, OkAsksForTheDailyVideoOnceAndIsInertWhileItIsAwaited) {
    bootHome();
    UIAdsEventPopup* shown = openShown();
    ASSERT_NE(shown, nullptr);
    ASSERT_FALSE(game()->getIsNoShowAdResume());
    harness().clearJournals();
    tapOk();
    EXPECT_EQ(okSounds(), 1);
    const auto asked = javaCalls("ShowADs");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].args, std::vector<std::string>{"7"});  // a rewarded video
    EXPECT_EQ(ADSManager::GetInstance()->getAdsType(), ADS_TYPE_DAILY_ADS);
    EXPECT_TRUE(ADSManager::GetInstance()->isRewardPending());
    EXPECT_TRUE(game()->getIsNoShowAdResume());
    EXPECT_TRUE(shown->isWaitingForVideo());

    // While the video is awaited OK neither sounds nor asks again.
    for (int i = 0; i < 2; ++i) tapOk();
    EXPECT_EQ(okSounds(), 1);
    EXPECT_EQ(videoRequests(), 1);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_ADS_EVENT));
}

TEST_F(AdsEventPopupTest, AVideoThatBringsNoRewardKeepsTheFlagAndTheCloseButtonStillWorks) {
    bootHome(1);
    UIAdsEventPopup* shown = openShown();
    ASSERT_NE(shown, nullptr);
    tapOk();
    ASSERT_TRUE(shown->isWaitingForVideo());
    step(60 * 3);
    EXPECT_TRUE(shown->isWaitingForVideo());
    EXPECT_EQ(ads()->GetAdsCount(), 1);
    EXPECT_EQ(gauge(), UIAdsEventPopup::gaugePercent(1));

    // Condition 2 (the day's videos watched elsewhere) does not close a waiting popup.
    ads()->SetAdsCount(UIAdsEventPopup::kDailyLimit);
    step(kSettle);
    ASSERT_EQ(ads()->VerifyAdsEventCondition(), 2);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_ADS_EVENT));

    step(kPastSoundInterval);
    const int sounds = okSounds();
    ASSERT_TRUE(harness().tapNode(shown->getCloseButton()));
    EXPECT_EQ(okSounds(), sounds + 1);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup());
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
    EXPECT_TRUE(shown->isWaitingForVideo()) << "cleared only by the next show";
}

// ---- the watched video ------------------------------------------------------------------------------

TEST_F(AdsEventPopupTest, EachVideoFillsToItsStepClosesThePopupAndGivesTwoOfItsBooster) {
    struct Case {
        int watched;  // before the video
        float filled;
        int kind;  // the reward kind of the step
    };
    const Case cases[] = {
        {0, 33.333336f, DataInfo::REWARD_BOOSTER_1},
        {1, 66.66667f, DataInfo::REWARD_BOOSTER_2},
        {2, 100.f, DataInfo::REWARD_BOOSTER_3},
    };
    bootHome();
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        ads()->SetAdsCount(c.watched);
        step();
        ASSERT_NE(openShown(), nullptr);
        tapOk();
        const std::vector<int> stock = boosterCounts();
        const std::vector<int> items = itemCounts();
        const int coinsBefore = coins->GetCoinCount();
        const std::size_t itemWrites = storeWrites("InGameItemCount").size();
        const std::size_t coinWrites = storeWrites("CoinCount").size();

        deliverReward();
        // Counted and saved at once.
        EXPECT_EQ(ads()->GetAdsCount(), c.watched + 1);
        ASSERT_FALSE(storeWrites("AdsWatchCount").empty());
        EXPECT_EQ(storeWrites("AdsWatchCount").back().value, std::to_string(c.watched + 1));
        step(kFillFrames + 1);
        EXPECT_EQ(gauge(), c.filled);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_ADS_EVENT));
        EXPECT_EQ(boosterCounts(), stock);

        // At 1 s the popup closes and the step's reward is granted, every entry passed.
        step(kSequenceFrames - kFillFrames);
        std::vector<int> granted = stock;
        granted[static_cast<std::size_t>(c.kind - DataInfo::REWARD_BOOSTER_1)] += 2;
        EXPECT_EQ(boosterCounts(), granted);
        EXPECT_EQ(itemCounts(), items);
        EXPECT_EQ(coins->GetCoinCount(), coinsBefore);
        EXPECT_GT(storeWrites("InGameItemCount").size(), itemWrites);
        EXPECT_GT(storeWrites("CoinCount").size(), coinWrites);
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_ADS_EVENT));

        // Overlay 1 shows the list once the popup has gone.
        step(kSettle);
        std::vector<int> shownList(11, 0);
        shownList[static_cast<std::size_t>(c.kind)] = 2;
        EXPECT_EQ(overlay()->getRewardCounts(), shownList);
        // The overlay's reveal ends with a tap.
        for (int i = 0; i < 20 && EventManager::GetInstance()->IsEventRunning(); ++i) {
            harness().tap(780.f, 360.f);
            step(kSettle);
        }
        ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
        hud()->ShowBackBG(false);
        step(kSettle);
    }
}

TEST_F(AdsEventPopupTest, TheThirdVideoClosesThePopupByItsOwnSequenceWhileEverythingElseWaits) {
    bootHome(2);
    ASSERT_TRUE(hud()->FindUIBtn(UI_TYPE_DAILY_ADS_BTN)->isVisible());
    // A popup beneath, which the sequence's close must leave open.
    ASSERT_NE(ui()->OpenPopup(POPUP_EXIT_GAME), nullptr);
    step(kSettle);
    UIAdsEventPopup* shown = openShown();
    ASSERT_NE(shown, nullptr);
    tapOk();
    // A home event queued now waits for the sequence.
    bool started = false;
    EventManager::tEvent event;
    event.pCallbackAction = platform::act::call([&started] { started = true; });
    EventManager::GetInstance()->AddEvent(event);

    deliverReward();
    const int sounds = okSounds();
    for (int frame = 0; frame < kSequenceFrames - 1; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(popupActionRunning());
        ASSERT_TRUE(ui()->IsOpenPopup(POPUP_ADS_EVENT));
        ASSERT_FALSE(started);
        if (frame == kFillFrames) {
            // The close button waits for the sequence.
            ASSERT_TRUE(harness().tapNode(shown->getCloseButton()));
        }
        step();
    }
    EXPECT_EQ(okSounds(), sounds);
    // No frame goes by without a popup action until the sequence's close has taken the popup off.
    for (int frame = 0; frame < kSettle && ui()->IsOpenPopup(POPUP_ADS_EVENT); ++frame) {
        ASSERT_TRUE(popupActionRunning()) << "frame " << frame << " after the sequence";
        step();
    }
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_ADS_EVENT));
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_EXIT_GAME));
    EXPECT_EQ(ads()->GetAdsCount(), 3);
    EXPECT_EQ(ads()->VerifyAdsEventCondition(), 2);

    // With the exit popup closed the home HUD comes back without the daily ads button.
    ui()->CloseAllPopup();
    step(kSettle * 2);
    EXPECT_TRUE(started);
    EXPECT_FALSE(hud()->FindUIBtn(UI_TYPE_DAILY_ADS_BTN)->isVisible());
}

TEST_F(AdsEventPopupTest, ARewardNobodyAskedForOrASecondReportChangesNothing) {
    bootHome(1);
    UIAdsEventPopup* shown = openShown();
    ASSERT_NE(shown, nullptr);
    const std::size_t writes = storeWrites("AdsWatchCount").size();
    const std::vector<int> stock = boosterCounts();

    // No request pending: nothing counts, nothing moves.
    deliverReward();
    step(kSequenceFrames + kSettle);
    EXPECT_EQ(ads()->GetAdsCount(), 1);
    EXPECT_EQ(storeWrites("AdsWatchCount").size(), writes);
    EXPECT_EQ(shown->getGaugeBar()->runningActionCount(), 0);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_ADS_EVENT));
    EXPECT_EQ(boosterCounts(), stock);

    // One request, reported twice: one video.
    tapOk();
    deliverReward();
    deliverReward();
    step(kSequenceFrames + kSettle);
    EXPECT_EQ(ads()->GetAdsCount(), 2);
    EXPECT_EQ(storeWrites("AdsWatchCount").size(), writes + 1);
    std::vector<int> granted = stock;
    granted[1] += 2;
    EXPECT_EQ(boosterCounts(), granted);
}

TEST_F(AdsEventPopupTest, AVideoRewardedAfterTheCloseButtonHoldsTheHudAndClosesNothingElse) {
    bootHome(0);
    ASSERT_NE(openShown(), nullptr);
    tapOk();
    ASSERT_TRUE(harness().tapNode(popup()->getCloseButton()));
    step(kSettle * 2);
    ASSERT_FALSE(ui()->IsOpenPopup());
    UIBaseBtn* side = hud()->FindUIBtn(UI_TYPE_DAILY_ADS_BTN);
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(side->isVisible());
    const std::vector<int> stock = boosterCounts();

    // The video still counts and rewards. While its sequence runs the side button opens nothing,
    // and a popup opened meanwhile is not the one the sequence closes.
    deliverReward();
    EXPECT_EQ(ads()->GetAdsCount(), 1);
    const std::size_t requests = ui()->getOpenRequests().size();
    for (int frame = 0; frame < kSequenceFrames - 1; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(popupActionRunning());
        if (frame == 5) {
            ASSERT_TRUE(harness().tapNode(side));
            EXPECT_EQ(ui()->getOpenRequests().size(), requests);
        }
        if (frame == kFillFrames) {
            ASSERT_NE(ui()->OpenPopup(POPUP_EXIT_GAME), nullptr);
        }
        step();
    }
    step(kSettle);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_EXIT_GAME));
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_ADS_EVENT));
    std::vector<int> granted = stock;
    granted[0] += 2;
    EXPECT_EQ(boosterCounts(), granted);
}

// ---- the reward step --------------------------------------------------------------------------------

TEST_F(AdsEventPopupTest, TheRewardIsReadFromTheBarQueuedForOverlayOneAndGrantedAtOnce) {
    struct Case {
        const char* name;
        float percent;
        int kind;  // -1: nothing
    };
    const float first = UIAdsEventPopup::gaugePercent(1);
    const float second = UIAdsEventPopup::gaugePercent(2);
    const Case cases[] = {
        {"empty", 0.f, -1},
        {"just below the first step", std::nextafter(first, 0.f), -1},
        {"the first step", first, DataInfo::REWARD_BOOSTER_1},
        {"just below the second step", std::nextafter(second, 0.f), DataInfo::REWARD_BOOSTER_1},
        {"the second step", second, DataInfo::REWARD_BOOSTER_2},
        {"just below full", std::nextafter(100.f, 0.f), DataInfo::REWARD_BOOSTER_2},
        {"full", 100.f, DataInfo::REWARD_BOOSTER_3},
    };
    bootHome();
    UIAdsEventPopup* built = popup();
    ASSERT_NE(built, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIAdsEventPopup::rewardKindFor(c.percent), c.kind);
        built->getGaugeBar()->setPercentage(c.percent);
        const std::vector<int> stock = boosterCounts();
        built->rewardAction();
        std::vector<int> granted = stock;
        if (c.kind >= 0) granted[static_cast<std::size_t>(c.kind - DataInfo::REWARD_BOOSTER_1)] += 2;
        EXPECT_EQ(boosterCounts(), granted);
        const std::vector<Queued> queued = drainQueuedEvents();
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].priority, 0);
        EXPECT_FALSE(queued[0].sequenceSlot);
        EXPECT_EQ(queued[0].before, 0.f);
        EXPECT_EQ(queued[0].after, 0.f);
        EXPECT_FALSE(queued[0].waitPopup);
    }
}

TEST_F(AdsEventPopupTest, WithoutAGaugeBarAVideoChangesNothing) {
    bootHome(1);
    // A page that was never built has no bar.
    auto* bare = new UIAdsEventPopup();
    ASSERT_EQ(bare->getGaugeBar(), nullptr);
    const std::size_t writes = storeWrites("AdsWatchCount").size();
    const std::vector<int> stock = boosterCounts();
    bare->GaugeAction();
    bare->rewardAction();
    step(kSequenceFrames + kSettle);
    EXPECT_EQ(ads()->GetAdsCount(), 1);
    EXPECT_EQ(storeWrites("AdsWatchCount").size(), writes);
    EXPECT_EQ(boosterCounts(), stock);
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), 0u);
    EXPECT_FALSE(popupActionRunning());
    bare->release();
}

// ---- the timer ----------------------------------------------------------------------------------

TEST_F(AdsEventPopupTest, TheTimerShowsTheTimeLeftAndHoldsWhileAHomeEventRuns) {
    bootHome();
    UIAdsEventPopup* shown = openShown();
    ASSERT_NE(shown, nullptr);
    const std::string first = shown->getTimerLabel()->string();
    EXPECT_EQ(first, ads()->GetStringAdsLeftTimer());

    // A record waiting for the open popup keeps the queue running: the text holds.
    EventManager::tEvent event;
    event.pCallbackAction = platform::act::call([] {});
    event.bWaitPopup = true;
    EventManager::GetInstance()->AddEvent(event);
    ASSERT_TRUE(EventManager::GetInstance()->IsEventRunning());
    platform::clock::setWallSeconds(platform::clock::nowSeconds() + 3600);
    step(kSettle);
    EXPECT_EQ(shown->getTimerLabel()->string(), first);

    // Without it the text follows the clock again.
    EventManager::GetInstance()->PopAllEvent();
    step();
    EXPECT_NE(shown->getTimerLabel()->string(), first);
    EXPECT_EQ(shown->getTimerLabel()->string(), ads()->GetStringAdsLeftTimer());
}

}  // namespace
}  // namespace velmora::test
