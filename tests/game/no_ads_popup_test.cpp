// The no-ads offer (popup 34) at home on a later launch: its full-screen layout on two screen
// widths, the buy button (no sound, close type 2, no interstitial on the next return, the pack
// granted, the popup left open), the close button and the close by close type, the button guards,
// and the no-ads topic's gate as the store sees it (first-launch write, write order, days of the
// month, a clock set back, the local calendar, a clock set back). The last tests play the whole road: the offer that
// the 11th clear opens is bought, and neither the interstitial queued by that clear, nor one after
// the next clear, nor one on a return from the background asks the activity for an ad.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "app/GameManager.h"
#include "common/CustomLabel.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "popups/level/UISuccessPopup.h"
#include "popups/shop/UINoAdsPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

constexpr int kSettle = 30;
constexpr int kFps = 60;
constexpr const char* kInterstitialSignature = "(I)V";
constexpr const char* kInterstitialArgument = "6";

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }
DataInfo* adsTopic() { return topic(UserSaveData::ADS_SKIP_INFO); }
UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
std::string text(int index) { return topic(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index); }

// A moment of the local calendar in the configured zone.
std::int64_t localMoment(int year, int month, int day, int hour, int minute = 0) {
    platform::clock::LocalTime t;
    t.year = year - 1900;
    t.month = month - 1;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.isDst = -1;
    return platform::clock::makeLocal(t);
}

// Records the pack names the buy button hands to the purchase listener, granting nothing, for
// the life of the guard.
struct BuyRecorder {
    BuyRecorder() {
        MyIapListenerAndroid::setBuyRecorderForTest([this](const std::string& name) { names.push_back(name); });
    }
    ~BuyRecorder() { MyIapListenerAndroid::setBuyRecorderForTest({}); }
    std::vector<std::string> names;
};

class NoAdsPopupTest : public GameFixture {
protected:
    void TearDown() override {
        MyIapListenerAndroid::setBuyRecorderForTest({});
        GameFixture::TearDown();
    }

    // A later launch at home with `clears` cleared levels, every popup of the title closed.
    void bootHome(int clears = 12, platform::Size frame = platform::Size(1560.f, 720.f)) {
        GameBootOptions options;
        options.frameSize = frame;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("GameClearCount", clears)};
        ASSERT_TRUE(bootGame(options));
        // No daily calendar at the title's end: closing it would claim and leave its reward
        // overlay waiting for a tap.
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
        runToTitleEnd();
        step(60 * 3);
        ui()->CloseAllPopup();
        step(60 * 2);
        ASSERT_FALSE(ui()->IsOpenPopup());
    }

    UINoAdsPopup* openShown() {
        auto* popup = dynamic_cast<UINoAdsPopup*>(ui()->OpenPopup(POPUP_NO_ADS));
        EXPECT_NE(popup, nullptr);
        step(kSettle);
        return popup;
    }
    void tapNode(platform::Node* node) {
        const auto tap = harness().tapNode(node);
        ASSERT_TRUE(tap) << tap.error;
    }

    bool backShown() const { return hud()->getBackBG()->isVisible(); }
    int lastMode() const { return hud()->getLastSetHudMode(); }
    std::size_t okPlays() const { return soundPlays("sound/OK_Btn.ogg").size(); }
    // The interstitials asked of the activity since the journals were last cleared.
    std::size_t interstitials() const {
        std::size_t n = 0;
        for (const auto& c : javaCalls("ShowADs")) {
            if (c.signature == kInterstitialSignature && !c.args.empty() && c.args.front() == kInterstitialArgument) ++n;
        }
        return n;
    }
};

// ---- layout -------------------------------------------------------------------------------------

TEST_F(NoAdsPopupTest, TheLayoutCoversTheVisibleScreenUnscaledOnEveryWidth) {
    for (const platform::Size frame : {platform::Size(1560.f, 720.f), platform::Size(1280.f, 720.f)}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame.width << " x " << frame.height);
        bootHome(12, frame);
        UINoAdsPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        const platform::Runtime& rt = platform::Runtime::instance();
        const platform::Size vs = rt.visibleSize();
        const float w = vs.width;
        const float h = vs.height;

        // The board: the whole visible screen, invisible, not shrunk with the popup scale.
        platform::SpriteNode* board = popup->getBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->contentSize(), vs);
        EXPECT_EQ(board->opacity(), 0);
        EXPECT_FLOAT_EQ(board->scale(), 1.f);
        EXPECT_EQ(popup->position(),
                  platform::Vec2(rt.visibleOrigin().x + w / 2.f, rt.visibleOrigin().y + h / 2.f));
        // A tap outside never closes it, and it keeps no collision rectangle.
        EXPECT_FALSE(popup->getenableRectCollision());
        EXPECT_FLOAT_EQ(popup->GetCollisionRect().size.width, 0.f);
        EXPECT_FLOAT_EQ(popup->GetCollisionRect().size.height, 0.f);

        platform::SpriteNode* offer = popup->getOfferBoard();
        ASSERT_NE(offer, nullptr);
        const platform::Size box = offer->contentSize();
        const struct {
            const char* name;
            const platform::Node* node;
            const platform::Node* parent;
            platform::Vec2 at;
        } places[] = {
            {"title", popup->getTitleLabel(), board, {w / 2.f, h - 40.f}},
            {"body", popup->getBodyLabel(), board, {w / 2.f, 280.f}},
            {"close button", popup->getCloseButton(), board, {w - 60.f, h - 50.f}},
            {"picture", popup->getNoAdsPicture(), board, {w / 2.f, 480.f}},
            {"offer board", offer, board, {w / 2.f, 100.f}},
            {"offer label", popup->getOfferLabel(), offer, {box.width * 0.45f, box.height * 0.5f}},
            {"buy button", popup->getBuyButton(), offer, {box.width - 100.f, box.height * 0.5f}},
        };
        for (const auto& p : places) {
            SCOPED_TRACE(p.name);
            ASSERT_NE(p.node, nullptr);
            EXPECT_EQ(p.node->parent(), p.parent);
            EXPECT_FLOAT_EQ(p.node->position().x, p.at.x);
            EXPECT_FLOAT_EQ(p.node->position().y, p.at.y);
            EXPECT_TRUE(p.node->isVisible());
        }

        const struct {
            const char* name;
            CustomLabel* label;
            int index;
            float size, maxWidth;
            platform::Color4B colour;
            int outline;
        } labels[] = {
            {"title", popup->getTitleLabel(), 18, 60.f, 440.f, platform::Color4B(111, 53, 207, 255), 5},
            {"body", popup->getBodyLabel(), 95, 40.f, 1200.f, platform::Color4B(255, 255, 255, 255), 0},
            {"offer label", popup->getOfferLabel(), 18, 50.f, 400.f, platform::Color4B(193, 31, 97, 255), 0},
        };
        for (const auto& l : labels) {
            SCOPED_TRACE(l.name);
            EXPECT_EQ(l.label->string(), text(l.index));
            EXPECT_FLOAT_EQ(l.label->fontSize(), l.size);
            EXPECT_FLOAT_EQ(l.label->getMaxWidth(), l.maxWidth);
            EXPECT_EQ(l.label->textColor(), l.colour);
            EXPECT_EQ(l.label->outlineWidth(), l.outline);
        }
        EXPECT_EQ(popup->getTitleLabel()->outlineColor(), platform::Color4B(255, 235, 186, 255));
        EXPECT_TRUE(popup->getBuyButton()->isPressedZoom());
        EXPECT_TRUE(popup->getCloseButton()->isPressedZoom());

        // The show: the dark back on, every HUD group hidden.
        EXPECT_TRUE(backShown());
        EXPECT_EQ(lastMode(), HUD_MODE_HIDE_ALL);
    }
}

// ---- buttons and close --------------------------------------------------------------------------

TEST_F(NoAdsPopupTest, TheBuyButtonGrantsTheNoAdsPackSilentlyAndLeavesThePopupOpen) {
    bootHome();
    UINoAdsPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(adsTopic()->GetAdsSkip());
    const int coins = topic(UserSaveData::COIN_INFO)->GetCoinCount();
    game()->setIsNoShowAdResume(false);
    const std::size_t sounds = okPlays();
    const std::size_t mark = logMark();

    tapNode(popup->getBuyButton());
    EXPECT_EQ(okPlays(), sounds) << "the buy button plays no sound";
    EXPECT_EQ(popup->getCloseType(), UINoAdsPopup::CLOSE_TYPE_BUY);
    EXPECT_TRUE(game()->getIsNoShowAdResume());
    // The shop pack named "noads": the no-ads state, no coins.
    EXPECT_TRUE(hasLog("ItemSDKName: noads", mark));
    EXPECT_TRUE(adsTopic()->GetAdsSkip());
    EXPECT_EQ(topic(UserSaveData::COIN_INFO)->GetCoinCount(), coins);
    step(kSettle);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_NO_ADS));
    EXPECT_TRUE(popup->isVisible());
    // At home the reward overlay shows it, a tenth of a second after the tap.
    EXPECT_EQ(countLog("RewardFx 1", mark), 1);
}

TEST_F(NoAdsPopupTest, TheCloseFollowsTheCloseType) {
    const struct {
        const char* name;
        bool bought;
        bool backAfter;  // the dark back after the close, with the back on just before it
    } cases[] = {
        {"closed without buying: the dark back goes", false, false},
        {"closed after the buy: the dark back is the overlay's", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome();
        BuyRecorder recorder;
        UINoAdsPopup* popup = openShown();
        ASSERT_NE(popup, nullptr);
        if (c.bought) tapNode(popup->getBuyButton());
        step(kSettle);
        hud()->ShowBackBG(true);
        const std::size_t sounds = okPlays();
        tapNode(popup->getCloseButton());
        EXPECT_EQ(okPlays(), sounds + 1);
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_NO_ADS));
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(lastMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
        EXPECT_EQ(backShown(), c.backAfter);
        // The next show starts again from close type 0.
        ASSERT_EQ(openShown(), popup);
        EXPECT_EQ(popup->getCloseType(), UINoAdsPopup::CLOSE_TYPE_NORMAL);
    }
}

TEST_F(NoAdsPopupTest, ButtonsActOnlyOnAnEndedTouchOfAVisibleIdlePopup) {
    bootHome();
    BuyRecorder recorder;
    UINoAdsPopup* popup = openShown();
    ASSERT_NE(popup, nullptr);
    for (platform::ui::PushButton* button : {popup->getBuyButton(), popup->getCloseButton()}) {
        for (platform::ui::TouchEventType type :
             {platform::ui::kTouchBegan, platform::ui::kTouchMoved, platform::ui::kTouchCancelled}) {
            popup->touchEvent(button, type);
        }
    }
    EXPECT_TRUE(recorder.names.empty());
    EXPECT_EQ(popup->getCloseType(), UINoAdsPopup::CLOSE_TYPE_NORMAL);
    step(kSettle);
    EXPECT_TRUE(ui()->IsOpenPopup(POPUP_NO_ADS));

    // While a popup opens (its show carries the popup-action tag) neither button acts.
    ASSERT_NE(ui()->OpenPopup(POPUP_EXIT_GAME), nullptr);
    step(1);
    ASSERT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
    const std::size_t sounds = okPlays();
    popup->touchEvent(popup->getBuyButton(), platform::ui::kTouchEnded);
    popup->touchEvent(popup->getCloseButton(), platform::ui::kTouchEnded);
    EXPECT_TRUE(recorder.names.empty());
    EXPECT_EQ(okPlays(), sounds);
    step(kSettle);
    ui()->CloseAllPopup();
    step(kSettle);

    // A closed (hidden) popup takes no tap.
    ASSERT_FALSE(popup->isVisible());
    popup->touchEvent(popup->getBuyButton(), platform::ui::kTouchEnded);
    EXPECT_TRUE(recorder.names.empty());

    // Shown and idle: one buy, one name.
    openShown();
    popup->touchEvent(popup->getBuyButton(), platform::ui::kTouchEnded);
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"noads"}));
}

// ---- the gate as the store sees it --------------------------------------------------------------

TEST_F(NoAdsPopupTest, AFirstLaunchWritesTheFlagOffYetMayOpenAndALaterLaunchWritesNothing) {
    ASSERT_TRUE(bootGame());
    const std::vector<platform::KeyValueStore::Write> writes = storeWrites("CanOpenAdsPopup");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes.front().type, platform::KeyValueStore::Type::Int);
    EXPECT_EQ(writes.front().value, "0");
    EXPECT_TRUE(adsTopic()->GetCanOpenAdsPopup());

    // A later launch with the flag saved as 1 on a day the offer already opened: nothing written,
    // and the saved flag gives way to the computed one.
    GameBootOptions later;
    const std::int64_t now = platform::kDefaultClockStartSeconds;
    later.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                   StoreEntry::Int("CanOpenAdsPopup", 1),
                   StoreEntry::Int("LastOpenAdsPopupTimeStamp", static_cast<int>(now - 60)),
                   StoreEntry::Int("LastOpenAdsPopupdDay", platform::clock::localTime(now).day)};
    ASSERT_TRUE(bootGame(later));
    EXPECT_TRUE(storeWrites("CanOpenAdsPopup").empty());
    EXPECT_FALSE(adsTopic()->GetCanOpenAdsPopup());
}

TEST_F(NoAdsPopupTest, RecordingAnOpeningWritesTheDayThenTheMomentThenFlushes) {
    bootHome();
    platform::clock::setWallSeconds(localMoment(2024, 3, 5, 10));
    const std::size_t writesBefore = harness().kvWrites().size();
    const std::size_t flushesBefore = platform::store().flushCount();
    adsTopic()->UpdateLastOpenAdsPopupDayTimeAndStamp();
    const auto& all = harness().kvWrites();
    ASSERT_EQ(all.size(), writesBefore + 2);
    EXPECT_EQ(all[writesBefore].key, "LastOpenAdsPopupdDay");
    EXPECT_EQ(all[writesBefore].value, "5");
    EXPECT_EQ(all[writesBefore + 1].key, "LastOpenAdsPopupTimeStamp");
    EXPECT_EQ(all[writesBefore + 1].value, std::to_string(localMoment(2024, 3, 5, 10)));
    EXPECT_EQ(platform::store().flushCount(), flushesBefore + 1);
    // Recording writes the moment; it does not decide the flag.
    EXPECT_TRUE(storeWrites("CanOpenAdsPopup").empty());
}

TEST_F(NoAdsPopupTest, TheOfferMayOpenOnlyLaterAndOnAnotherDayOfTheMonth) {
    const struct {
        const char* name;
        const char* zone;
        int month, day, hour;  // of 2024, local, after an opening on 5 March at 10:00
        bool mayOpen;
    } cases[] = {
        {"the same day, later", "UTC0", 3, 5, 23, false},
        {"the next day", "UTC0", 3, 6, 0, true},
        {"the 5th of the next month", "UTC0", 4, 5, 9, false},
        {"the 6th of the next month", "UTC0", 4, 6, 9, true},
        {"the clock set back to the day before", "UTC0", 3, 4, 12, false},
        {"the clock set back a month, another day", "UTC0", 2, 20, 12, false},
        {"the clock set back an hour, the same day", "UTC0", 3, 5, 9, false},
        // 19:00 on the 5th in Tokyo is already the 6th in UTC: the local day counts.
        {"the same local day, another UTC day", "JST-9", 3, 5, 23, false},
        {"the next local day, the same UTC day", "JST-9", 3, 6, 8, true},
    };
    bootHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::clock::setZone(c.zone));
        platform::clock::setWallSeconds(localMoment(2024, 3, 5, 10));
        adsTopic()->UpdateLastOpenAdsPopupDayTimeAndStamp();
        platform::clock::setWallSeconds(localMoment(2024, c.month, c.day, c.hour));
        adsTopic()->ComputeCanOpenAdsPopup();
        EXPECT_EQ(adsTopic()->GetCanOpenAdsPopup(), c.mayOpen);
        // The same answer after a restart: the day and the moment were saved.
        ASSERT_TRUE(restartGame());
        ASSERT_TRUE(platform::clock::setZone(c.zone));
        platform::clock::setWallSeconds(localMoment(2024, c.month, c.day, c.hour));
        adsTopic()->ComputeCanOpenAdsPopup();
        EXPECT_EQ(adsTopic()->GetCanOpenAdsPopup(), c.mayOpen);
    }
    ASSERT_TRUE(platform::clock::setZone("UTC0"));
}

// ---- the whole road -----------------------------------------------------------------------------

class NoAdsRoadTest : public NoAdsPopupTest {
protected:
    // A first launch, in its first level with every popup closed.
    void bootInLevel() {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(60 * 8);
        ui()->CloseAllPopup();
        step(60 * 2);
        ASSERT_FALSE(ui()->IsOpenPopup());
    }
    // A level won with `clears` cleared before it: the success popup shown up to its go-home
    // button and the queue emptied.
    UISuccessPopup* winALevel(int clears) {
        UserSaveData::GetInstance()->SetGameClearCount(clears);
        UISuccessPopup::ClearBookedFlag();
        auto* popup = dynamic_cast<UISuccessPopup*>(ui()->OpenPopup(POPUP_SUCCESS));
        if (!popup) return nullptr;
        step(static_cast<int>(5.5 * kFps));
        EventManager::GetInstance()->PopAllEvent();
        return popup;
    }
    // Taps the middle of the screen until no popup action runs (the reward reveal's "tap to
    // continue" and the flights after it).
    void tapAwayTheReveal() {
        const platform::Size vs = platform::Runtime::instance().visibleSize();
        for (int f = 0; f < kFps * 10 && EventManager::GetInstance()->IsPopupActionEventRunning(); ++f) {
            if (f % kSettle == 0) harness().tap(vs.width / 2.f, vs.height / 2.f);
            step(1);
        }
        ASSERT_FALSE(EventManager::GetInstance()->IsPopupActionEventRunning());
    }
    // Every home event played and every popup the events open closed by its close button.
    void playHomeEvents() {
        for (int f = 0; f < kFps * 20; ++f) {
            step(1);
            if (auto* offer = dynamic_cast<UINoAdsPopup*>(ui()->FindPopup(POPUP_NO_ADS))) {
                if (ui()->IsOpenPopup(POPUP_NO_ADS) && offer->isVisible() &&
                    !EventManager::GetInstance()->IsPopupActionEventRunning()) {
                    offer->touchEvent(offer->getCloseButton(), platform::ui::kTouchEnded);
                }
            }
        }
    }
};

TEST_F(NoAdsRoadTest, TheOfferTheEleventhClearOpensIsBoughtAndNoInterstitialFollows) {
    bootInLevel();
    UISuccessPopup* success = winALevel(10);
    ASSERT_NE(success, nullptr);
    harness().clearJournals();
    success->touchEvent(success->getGoHomeBtn(), platform::ui::kTouchEnded);
    // The offer opens by itself, 2 s after the tap, over the home.
    UINoAdsPopup* offer = nullptr;
    for (int f = 0; f < kFps * 10 && !offer; ++f) {
        step(1);
        if (ui()->IsOpenPopup(POPUP_NO_ADS)) offer = dynamic_cast<UINoAdsPopup*>(ui()->FindPopup(POPUP_NO_ADS));
    }
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(UserSaveData::GetInstance()->getGameClearCount(), 11);
    step(kSettle);
    tapNode(offer->getBuyButton());
    step(kSettle);
    // The reward reveal holds every popup button until it is tapped away.
    EXPECT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
    tapAwayTheReveal();
    tapNode(offer->getCloseButton());
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_NO_ADS));
    // The interstitial that the same clear queued runs now and asks for nothing.
    playHomeEvents();
    EXPECT_EQ(interstitials(), 0u);
    EXPECT_TRUE(adsTopic()->GetAdsSkip());

    // The next clears queue neither the offer nor an interstitial.
    for (int clears : {11, 12}) {
        SCOPED_TRACE(clears);
        success = winALevel(clears);
        ASSERT_NE(success, nullptr);
        success->touchEvent(success->getGoHomeBtn(), platform::ui::kTouchEnded);
        playHomeEvents();
        EXPECT_EQ(interstitials(), 0u);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_NO_ADS));
    }
}

TEST_F(NoAdsRoadTest, AReturnFromTheBackgroundAsksForAnInterstitialOnlyWhileAdsAreOn) {
    for (bool removed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "no-ads " << removed);
        bootHome(40);
        if (removed) {
            UINoAdsPopup* offer = openShown();
            ASSERT_NE(offer, nullptr);
            tapNode(offer->getBuyButton());
            tapAwayTheReveal();
            tapNode(offer->getCloseButton());
            step(kSettle);
            ASSERT_FALSE(ui()->IsOpenPopup(POPUP_NO_ADS));
            // The buy's own pause covers only the store's screen: the flag goes with that return.
            harness().background(5);
            ASSERT_FALSE(game()->getIsNoShowAdResume());
        }
        harness().clearJournals();
        harness().background(60);
        EXPECT_EQ(interstitials(), removed ? 0u : 1u);
    }
}

}  // namespace
}  // namespace velmora::test
