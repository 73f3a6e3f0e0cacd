// The heart popups at home: popup 5's coin refill (the price spent first, exactly five hearts, the
// overlay's flight, the coin shop with too few coins and the popup's return when the shop closes),
// its video refill through the pending-request rule, its per-frame refresh and self-close, its
// close reasons' effect on the HUD, the silent close button and the mirrored highlights; popups 6
// and 7 leading to the level start popup and popup 7's timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "bridge/ADSManager.h"
#include "bridge/NativeEntryPoints.h"
#include "common/CustomLabel.h"
#include "fx/FxManager.h"
#include "fx/RewardFx.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/clock.h"
#include "platform/testing/harness.h"
#include "platform/ui_button.h"
#include "popups/shop/UIHeartFullPopup.h"
#include "popups/shop/UIHeartInfPopup.h"
#include "popups/shop/UIHeartLackPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/HeartInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

using Caller = platform::test::Harness::Caller;

const std::int64_t kStart = platform::kDefaultClockStartSeconds;
// Frames enough for a show or a close to end.
constexpr int kSettle = 30;
// Frames past the tap sound's 150 ms replay interval.
constexpr int kPastSoundInterval = 10;
constexpr const char* kTapSound = "sound/OK_Btn.ogg";
constexpr const char* kHomeCloseMode = "[HudMode] HUD_MODE_POPUP_CLOSE_IN_HOME";
const std::string kRewardEvent =
    "FirebaseAnalytics_SendLog ::  ShowRewardVideo, reward_video, Show_AdBooster, Empty, Empty, Empty, Empty";
constexpr const char* kNothingPending = "RewardTypeCall: no rewarded video pending; nothing granted";

class HeartPopupsTest : public GameFixture {
protected:
    // A quiet home on a later launch with `hearts` held (a heart due in 20 minutes while fewer than
    // five) and `coins`.
    void bootHome(int hearts, int coins) {
        GameBootOptions o;
        o.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool("IsFirstOpened", true),
                   StoreEntry::Int("FirstLoginTimeStamp", static_cast<int>(kStart - 86400)),
                   StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("HeartCount", hearts),
                   StoreEntry::Int("HeartChargeTimeStamp", hearts < 5 ? static_cast<int>(kStart + 1200) : 0),
                   StoreEntry::Int("CoinCount", coins)};
        ASSERT_TRUE(bootGame(o));
        runToTitleEnd();
        step(60);
        ui()->CloseAllPopup();
        step(120);
        ASSERT_FALSE(ui()->IsOpenPopup());
        ASSERT_EQ(heartTopic()->GetHeartCount(), hearts);
        ASSERT_EQ(coinTopic()->GetCoinCount(), coins);
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static DataInfo* heartTopic() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::HEART_INFO); }
    static HeartInfo* hearts() { return (HeartInfo*)heartTopic(); }
    static DataInfo* coinTopic() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::COIN_INFO); }
    static int lastHudMode() { return ui()->getMainHud()->getLastSetHudMode(); }
    static bool backShown() { return ui()->getMainHud()->getBackBG()->isVisible(); }
    static UIBasePopup* top() {
        const std::vector<UIBasePopup*> list = ui()->GetRenderList();
        return list.empty() ? nullptr : list.back();
    }

    template <typename P>
    P* open() {
        auto* popup = dynamic_cast<P*>(ui()->OpenPopup(P::kPopupType));
        EXPECT_NE(popup, nullptr);
        step(kSettle);
        return popup;
    }

    // A real tap on `node` once the sound's replay interval has passed.
    void tap(platform::Node* node) {
        step(kPastSoundInterval);
        auto result = harness().tapNode(node);
        EXPECT_TRUE(result) << result.error;
    }
    // The centre of `node` on the screen.
    static platform::Vec2 screenCentre(platform::Node* node) {
        const platform::Size& s = node->contentSize();
        return node->toWorld(platform::Vec2(s.width / 2.f, s.height / 2.f));
    }

    // The rewarded video's report as the activity delivers it.
    void deliverReward() {
        ASSERT_TRUE(harness().invokeNative(Caller::HelperThread, NativeEntryPoints::RewardVideoClass(),
                                           "RewardTypeCall", static_cast<std::int32_t>(1)));
        step();
    }

    // The heart label of the automatic reward overlay's last reveal ("" without a heart icon).
    static std::string flownHearts() {
        auto* fx = dynamic_cast<RewardFx*>(FxManager::PeekInstance()->GetFx(FxManager::FX_AUTO_REWARD));
        if (!fx) return "no overlay";
        for (const RewardFx::tRewardItem& item : fx->getRewardItems()) {
            if (item.first != DataInfo::eRewardItemKind(10) || !item.second) continue;
            if (item.second->children().empty()) return "no label";
            auto* label = dynamic_cast<CustomLabel*>(item.second->children().front());
            return label ? label->string() : "no label";
        }
        return "";
    }

    int tapSounds() const { return static_cast<int>(soundPlays(kTapSound).size()); }
};

// ---- popup 5: the coin refill -------------------------------------------------------------------

TEST_F(HeartPopupsTest, CoinRefillSpendsFirstSetsExactlyFiveHeartsAndClosesItselfOnce) {
    struct Case {
        int hearts;
        int coins;
        const char* flown;  // the overlay's heart label
    };
    const Case cases[] = {
        {2, 750, "x3"},   // the exact price leaves no coin
        {3, 1000, "x2"},
        {0, 750, "x5"},   // as opened from the level start popup with no heart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        bootHome(c.hearts, c.coins);
        auto* popup = open<UIHeartLackPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getHeartCountLabel()->string(), heartTopic()->GetStringHeartCount());
        const std::size_t writes = harness().kvWrites().size();
        const int sounds = tapSounds();
        const std::size_t mark = logMark();
        tap(popup->getCoinButton());
        EXPECT_EQ(tapSounds(), sounds + 1);
        EXPECT_EQ(coinTopic()->GetCoinCount(), c.coins - 750);
        EXPECT_EQ(heartTopic()->GetHeartCount(), 5);
        EXPECT_EQ(popup->getCloseType(), UIHeartLackPopup::CLOSE_TYPE_REFILL);
        // The coins are written before the hearts.
        std::vector<std::string> order;
        const auto& all = harness().kvWrites();
        for (std::size_t i = writes; i < all.size(); ++i) {
            if (all[i].key == "CoinCount" || all[i].key == "HeartCount") order.push_back(all[i].key);
        }
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[0], "CoinCount");
        EXPECT_EQ(order[1], "HeartCount");
        step(6);
        EXPECT_EQ(flownHearts(), c.flown);
        // Full hearts: the popup closes itself, with one close only, back to the home HUD.
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_HEART_LACK));
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(countLog(kHomeCloseMode, mark), 1);
        EXPECT_EQ(lastHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        EXPECT_FALSE(backShown());
        EXPECT_EQ(coinTopic()->GetCoinCount(), c.coins - 750);
    }
}

TEST_F(HeartPopupsTest, TooFewCoinsOpenTheShopOverThePopupWhichComesBackWhenTheShopCloses) {
    bootHome(2, 749);
    auto* popup = open<UIHeartLackPopup>();
    ASSERT_NE(popup, nullptr);
    const std::size_t mark = logMark();
    tap(popup->getCoinButton());
    EXPECT_EQ(popup->getCloseType(), UIHeartLackPopup::CLOSE_TYPE_SHOP);
    step(kSettle);
    EXPECT_EQ(coinTopic()->GetCoinCount(), 749);
    EXPECT_EQ(heartTopic()->GetHeartCount(), 2);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top(), ui()->FindPopup(POPUP_IN_APP_SHOP));
    // Popup 5 waits beneath the shop, hidden; its close left the HUD and the dark back to the shop.
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_HEART_LACK));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(countLog(kHomeCloseMode, mark), 0);
    EXPECT_TRUE(backShown());
    EXPECT_EQ(flownHearts(), "");

    // The shop closed without a purchase: popup 5 shows again, on its own show.
    ui()->ClosePopup(false);
    step(kSettle);
    EXPECT_EQ(top(), popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getCloseType(), UIHeartLackPopup::CLOSE_TYPE_NONE);
    EXPECT_EQ(lastHudMode(), HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
    EXPECT_TRUE(backShown());
    EXPECT_EQ(coinTopic()->GetCoinCount(), 749);
}

// ---- popup 5: the video refill ------------------------------------------------------------------

TEST_F(HeartPopupsTest, VideoRefillGrantsOnlyThroughAPendingRequest) {
    struct Case {
        const char* name;
        bool tapVideo;
        int reports;  // rewarded-video reports delivered
        bool refilled;
    };
    const Case cases[] = {
        {"watched", true, 1, true},
        {"watched, reported twice", true, 2, true},
        {"not watched", true, 0, false},
        {"unrequested report", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(2, 100);
        auto* popup = open<UIHeartLackPopup>();
        ASSERT_NE(popup, nullptr);
        game()->setIsNoShowAdResume(false);
        // The ad manager outlives a relaunch in the test process: no request of an earlier case
        // is left pending.
        ADSManager::GetInstance()->TakePendingReward();
        harness().clearJournals();
        const std::size_t mark = logMark();
        if (c.tapVideo) {
            tap(popup->getVideoButton());
            EXPECT_EQ(popup->getCloseType(), UIHeartLackPopup::CLOSE_TYPE_REFILL);
            EXPECT_TRUE(game()->getIsNoShowAdResume());
            const auto shown = javaCalls("ShowADs");
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].args, std::vector<std::string>{"7"});
            EXPECT_EQ(ADSManager::GetInstance()->getAdsType(), ADS_TYPE_HEART_REFILL);
        }
        // Nothing is granted at the tap; the popup waits.
        step(kSettle);
        EXPECT_EQ(heartTopic()->GetHeartCount(), 2);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_HEART_LACK));
        EXPECT_TRUE(popup->isVisible());
        for (int i = 0; i < c.reports; ++i) deliverReward();
        step(6);
        EXPECT_EQ(heartTopic()->GetHeartCount(), c.refilled ? 5 : 2);
        EXPECT_EQ(countLog(kRewardEvent, mark), c.refilled ? 1 : 0);
        EXPECT_EQ(countLog(kNothingPending, mark), c.reports - (c.refilled ? 1 : 0));
        if (c.refilled) {
            EXPECT_EQ(flownHearts(), "x3");
        }
        step(kSettle);
        EXPECT_EQ(ui()->IsOpenPopup(POPUP_HEART_LACK), !c.refilled);
        EXPECT_EQ(coinTopic()->GetCoinCount(), 100);
    }
}

// ---- popup 5: the frame, the close and the touches ----------------------------------------------

TEST_F(HeartPopupsTest, ShowRefreshesEachFrameAndClosesItselfWhenHeartsAreFullOrInfinite) {
    struct Case {
        const char* name;
        bool infinite;  // infinite hearts start instead of the fifth heart
    };
    const Case cases[] = {{"the fifth heart recharges", false}, {"infinite hearts start", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome(4, 0);
        hearts()->reInitializeHeartChargeTimeStamp();
        hearts()->addHeartChargeTime(5);
        auto* popup = open<UIHeartLackPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(lastHudMode(), HUD_MODE_HIDE_ALL_NOT_UPPER_UI);
        EXPECT_TRUE(backShown());
        EXPECT_EQ(popup->getCloseType(), UIHeartLackPopup::CLOSE_TYPE_NONE);
        EXPECT_TRUE(popup->getVideoButton()->isVisible());
        EXPECT_TRUE(popup->getVideoIcon()->isVisible());
        EXPECT_EQ(popup->getHeartCountLabel()->string(), heartTopic()->GetStringHeartCount());
        // The timer counts down while the popup is open.
        const std::string before = popup->getTimerLabel()->string();
        step(60);
        EXPECT_NE(popup->getTimerLabel()->string(), before);
        EXPECT_EQ(popup->getTimerLabel()->string(), heartTopic()->GetStringHeartTimer());
        const std::size_t mark = logMark();
        if (c.infinite) heartTopic()->AddHeartInfTime(60);
        step(c.infinite ? kSettle : 5 * 60 + kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_HEART_LACK));
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(countLog(kHomeCloseMode, mark), 1);
        EXPECT_EQ(lastHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        EXPECT_FALSE(backShown());
    }
}

TEST_F(HeartPopupsTest, CloseButtonPlaysNothingAndBringsTheHomeHudBack) {
    bootHome(2, 750);
    auto* popup = open<UIHeartLackPopup>();
    ASSERT_NE(popup, nullptr);
    const int sounds = tapSounds();
    tap(popup->getCloseButton());
    step(kSettle);
    EXPECT_EQ(tapSounds(), sounds);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_HEART_LACK));
    EXPECT_EQ(lastHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
    EXPECT_EQ(coinTopic()->GetCoinCount(), 750);
    EXPECT_EQ(heartTopic()->GetHeartCount(), 2);
}

TEST_F(HeartPopupsTest, IconsMirrorTheirButtonsOnEveryPhaseAndATapOnAnIconRefillsNothing) {
    bootHome(2, 750);
    auto* popup = open<UIHeartLackPopup>();
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* name;
        platform::ui::PushButton* pressed;
        platform::ui::PushButton* twin;
    };
    const Case cases[] = {
        {"coin button", popup->getCoinButton(), popup->getCoinIcon()},
        {"coin icon", popup->getCoinIcon(), popup->getCoinButton()},
        {"video button", popup->getVideoButton(), popup->getVideoIcon()},
        {"video icon", popup->getVideoIcon(), popup->getVideoButton()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        step(kPastSoundInterval);
        const platform::Vec2 at = screenCentre(c.pressed);
        harness().touchDown(at.x, at.y);
        EXPECT_TRUE(c.pressed->isHighlighted());
        EXPECT_TRUE(c.twin->isHighlighted());
        // Off the widget: both let go of the highlight; back on it: both take it again.
        harness().touchMove(at.x, at.y + 400.f);
        EXPECT_FALSE(c.pressed->isHighlighted());
        EXPECT_FALSE(c.twin->isHighlighted());
        harness().touchMove(at.x, at.y);
        EXPECT_TRUE(c.twin->isHighlighted());
        // Cancelled (a button's ended touch would refill): both let go.
        harness().touchCancel(at.x, at.y);
        EXPECT_FALSE(c.pressed->isHighlighted());
        EXPECT_FALSE(c.twin->isHighlighted());
        step();
    }
    // An icon's ended touch lets go of both highlights as well.
    for (platform::ui::PushButton* icon : {popup->getCoinIcon(), popup->getVideoIcon()}) {
        const platform::Vec2 at = screenCentre(icon);
        harness().touchDown(at.x, at.y);
        harness().touchUp(at.x, at.y);
        EXPECT_FALSE(popup->getCoinButton()->isHighlighted());
        EXPECT_FALSE(popup->getVideoButton()->isHighlighted());
    }
    // Taps that ended on the icons bought nothing and asked for no video.
    harness().clearJournals();
    tap(popup->getCoinIcon());
    tap(popup->getVideoIcon());
    step(kSettle);
    EXPECT_EQ(coinTopic()->GetCoinCount(), 750);
    EXPECT_EQ(heartTopic()->GetHeartCount(), 2);
    EXPECT_TRUE(javaCalls("ShowADs").empty());
    EXPECT_EQ(popup->getCloseType(), UIHeartLackPopup::CLOSE_TYPE_NONE);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_HEART_LACK));
}

// ---- popups 6 and 7 -----------------------------------------------------------------------------

TEST_F(HeartPopupsTest, OkOfPopupsSixAndSevenLeadsToTheLevelStartAndCloseGoesHome) {
    struct Case {
        ePOPUPTYPE type;
        bool ok;  // the OK button, else the close button
    };
    const Case cases[] = {
        {POPUP_HEART_FULL, true}, {POPUP_HEART_FULL, false}, {POPUP_HEART_INF, true}, {POPUP_HEART_INF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.type)) + (c.ok ? " OK" : " close"));
        bootHome(5, 0);
        if (c.type == POPUP_HEART_INF) heartTopic()->AddHeartInfTime(60);
        platform::ui::PushButton* button = nullptr;
        UIBasePopup* popup = nullptr;
        bool chained = false;
        if (c.type == POPUP_HEART_FULL) {
            auto* p = open<UIHeartFullPopup>();
            ASSERT_NE(p, nullptr);
            popup = p;
            button = c.ok ? p->getOkButton() : p->getCloseButton();
        } else {
            auto* p = open<UIHeartInfPopup>();
            ASSERT_NE(p, nullptr);
            popup = p;
            button = c.ok ? p->getOkButton() : p->getCloseButton();
        }
        EXPECT_EQ(lastHudMode(), HUD_MODE_HIDE_ALL);
        const int sounds = tapSounds();
        const std::size_t mark = logMark();
        tap(button);
        if (auto* p = dynamic_cast<UIHeartFullPopup*>(popup)) chained = p->getChainedClose();
        if (auto* p = dynamic_cast<UIHeartInfPopup*>(popup)) chained = p->getChainedClose();
        EXPECT_EQ(chained, c.ok);
        step(kSettle);
        EXPECT_EQ(tapSounds(), sounds + 1);
        EXPECT_FALSE(ui()->IsOpenPopup(c.type));
        EXPECT_EQ(ui()->IsOpenPopup(POPUP_START_INFO), c.ok);
        // The level start popup takes the HUD over; a plain close brings the home HUD back.
        EXPECT_EQ(countLog(kHomeCloseMode, mark), c.ok ? 0 : 1);
        EXPECT_EQ(backShown(), c.ok);
    }
}

TEST_F(HeartPopupsTest, InfiniteHeartsTimerIsCurrentAtEachOpeningAndCountsDownWhileOpen) {
    bootHome(5, 0);
    heartTopic()->AddHeartInfTime(3 * 3600);
    auto* popup = open<UIHeartInfPopup>();
    ASSERT_NE(popup, nullptr);
    const std::string first = popup->getTimerLabel()->string();
    EXPECT_EQ(first, heartTopic()->GetStringHeartTimer());
    EXPECT_FALSE(first.empty());
    ui()->ClosePopup(false);
    step(kSettle);
    // An hour later the popup opens again with the time left then.
    harness().setWall(platform::clock::nowSeconds() + 3600);
    step();
    ui()->OpenPopup(POPUP_HEART_INF);
    const std::string second = popup->getTimerLabel()->string();
    EXPECT_EQ(second, heartTopic()->GetStringHeartTimer());
    EXPECT_NE(second, first);
    step(kSettle);
    // While open, the label follows the time left frame by frame.
    step(90);
    EXPECT_EQ(popup->getTimerLabel()->string(), heartTopic()->GetStringHeartTimer());
}

}  // namespace
}  // namespace velmora::test
