// The magic pass's gold ticket offer (popup 32) and its guide (popup 31): the page both are built on
// (texts, pictures, places and build order), the offer opened over the magic pass popup (30) leaving
// the HUD mode and the dark back to it, its close button and outside tap that leave the ticket unset
// and show popup 30 again, its OK button whose grant runs once the offer's close has ended (the
// ticket set and saved, popup 30 closed, the unlock overlay 0.1 s later), the guide's show and
// closes with their HUD effects, and the button rule that ignores taps while a popup action runs.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "common/CustomLabel.h"
#include "events/UIMagicPassBuyPopup.h"
#include "events/UIMagicPassGuidePopup.h"
#include "events/UIMagicPassPagePopup.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/frames.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

// Frames for a show or a close (0.1 s each, plus the manager's close sequence) to finish.
constexpr int kSettle = 20;
// Frames the OK button's grant may take at most after the tap (the offer's close and hide).
constexpr int kGrantBound = 30;
// The pack grant starts the unlock overlay 0.1 s (6 frames) after the ticket is set.
constexpr int kOverlayDelayFrames = 6;
// A point of the screen outside the pass boards and away from the HUD's buttons.
constexpr float kOutsideX = 780.f;
constexpr float kOutsideY = 20.f;
constexpr const char* kTapSound = "sound/OK_Btn.ogg";
constexpr const char* kTicketKey = "GoldTicketBuyCheck";

UIManager* ui() { return UIManager::GetInstance(); }
MainHud* hud() { return ui()->getMainHud(); }
DataInfo* pass() { return UserSaveData::PeekDataInfo(UserSaveData::MAGIC_PASS_INFO); }

std::string text(int index) {
    DataInfo* language = UserSaveData::PeekDataInfo(UserSaveData::LANGUAGE_INFO);
    return language ? language->FindLanguageByIndex(index) : std::string();
}

// Records the packs the grant is asked for instead of granting them, with what the open list
// looked like at that moment; restores the grants when it goes.
struct GrantRecorder {
    struct Call {
        std::string name;
        bool offerOpen;
        bool passOnTop;
    };
    GrantRecorder() {
        MyIapListenerAndroid::setBuyRecorderForTest([this](const std::string& name) {
            const std::vector<UIBasePopup*> open = ui()->GetRenderList();
            UIBasePopup* passPopup = ui()->FindPopup(POPUP_MAGIC_PASS);
            calls.push_back({name, ui()->IsOpenPopup(POPUP_MAGIC_PASS_BUY),
                             !open.empty() && open.back() == passPopup});
        });
    }
    ~GrantRecorder() { MyIapListenerAndroid::setBuyRecorderForTest({}); }
    GrantRecorder(const GrantRecorder&) = delete;
    GrantRecorder& operator=(const GrantRecorder&) = delete;
    std::vector<Call> calls;
};

class MagicPassPopupsTest : public GameFixture {
protected:
    void TearDown() override {
        MyIapListenerAndroid::setBuyRecorderForTest({});
        GameFixture::TearDown();
    }

    // A later launch with the magic pass open (12 clears), quiet at home: no popup, no event.
    void bootHome() {
        GameBootOptions options;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("GameClearCount", 12),
                         // The sample's current season is the saved one: no new-season reset at a restart.
                         StoreEntry::Int("MagicPassFewTimes", 2)};
        ASSERT_TRUE(bootGame(options));
        // No daily calendar at the title's end: closing it would claim and start a reward overlay.
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
        // The pass introduced, so its season is current and popup 30 stays open beneath the offer.
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS,
                                                                                               true);
        runToTitleEnd();
        step(60 * 3);
        ui()->CloseAllPopup();
        step(60 * 2);
        EventManager::GetInstance()->PopAllEvent();
        step();
        ASSERT_FALSE(ui()->IsOpenPopup());
        ASSERT_NE(pass(), nullptr);
    }

    // The way popup 30 hands over to the offer: popup 30 closes keeping its place in the open
    // list, the offer opens on top. Popup 30 keeps the dark back on and HUD mode 12 for the offer;
    // the stand-in popup 30 does not yet, so they are set here as it leaves them.
    UIMagicPassBuyPopup* openOfferOverPass() {
        UIBasePopup* passPopup = ui()->OpenPopup(POPUP_MAGIC_PASS);
        EXPECT_NE(passPopup, nullptr);
        step(kSettle);
        ui()->ClosePopup(true);
        step(kSettle);
        hud()->ShowBackBG(true);
        ui()->SetHudMode(HUD_MODE_HIDE_ALL);
        step(kSettle);
        const std::size_t mark = logMark();
        auto* offer = dynamic_cast<UIMagicPassBuyPopup*>(ui()->OpenPopup(POPUP_MAGIC_PASS_BUY));
        EXPECT_NE(offer, nullptr);
        step(kSettle);
        if (offer) {
            EXPECT_TRUE(isShownAndIdle(offer));
        }
        EXPECT_EQ(ui()->GetRenderList(), (std::vector<UIBasePopup*>{passPopup, offer}));
        EXPECT_FALSE(passPopup->isVisible());
        // The offer's show left the HUD as popup 30 set it.
        EXPECT_TRUE(logStartingWith("[HudMode]", mark).empty());
        EXPECT_EQ(lastMode(), HUD_MODE_HIDE_ALL);
        EXPECT_TRUE(backShown());
        EXPECT_EQ(hud()->getBackBG()->runningActionCount(), 0) << "no fade of the dark back was started";
        return offer;
    }

    static int lastMode() { return hud()->getLastSetHudMode(); }
    static bool backShown() { return hud()->getBackBG()->isVisible(); }
    int taps() const { return static_cast<int>(soundPlays(kTapSound).size()); }
    static bool isShownAndIdle(UIBasePopup* popup) {
        return popup->isVisible() && popup->scale() == 1.f &&
               popup->runningActionCountByTag(UIBasePopup::kPopupActionTag) == 0;
    }
    void tap(platform::Node* node) {
        const platform::test::TapResult r = harness().tapNode(node);
        ASSERT_TRUE(r) << r.error;
    }
    // Whether the gold ticket unlock overlay (9) has started since `mark`: it journals its start,
    // or holds the nodes of its show.
    bool unlockOverlayStarted(std::size_t mark) const {
        BaseFx* fx = FxManager::GetInstance()->GetFx(FxManager::FX_MAGIC_PASS_GOLD_TICKET_UNLOCK);
        if (fx && !fx->children().empty()) return true;
        for (const std::string& line : logSince(mark)) {
            if (line.find("RunMagicPassTicketUnlockFx") != std::string::npos) return true;
        }
        return false;
    }
};

// ---- the page ------------------------------------------------------------------------------------

TEST_F(MagicPassPopupsTest, BothPagesShowTheirTextsPicturesAndButtonsInTheirPlacesInBuildOrder) {
    bootHome();
    auto* offer = dynamic_cast<UIMagicPassBuyPopup*>(ui()->FindPopup(POPUP_MAGIC_PASS_BUY));
    auto* guide = dynamic_cast<UIMagicPassGuidePopup*>(ui()->FindPopup(POPUP_MAGIC_PASS_GUIDE));
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(platform::frameCache().isSheetLoaded("Img/popup/popup_premiumpass_01.plist"));
    EXPECT_TRUE(platform::frameCache().isSheetLoaded("Img/popup/popup_premiumpass_02.plist"));

    struct Page {
        const char* name;
        UIMagicPassPagePopup* popup;
        int title;
        int body;
        float goldPictureX;
    };
    const std::vector<Page> pages = {
        {"offer", offer, 123, 127, 560.f},
        {"guide", guide, 125, 132, 580.f},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        UIMagicPassPagePopup* p = page.popup;
        platform::SpriteNode* board = p->getBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->frameName(), "a_board.png");
        ASSERT_EQ(p->getCentrePictures().size(), 3u);
        ASSERT_NE(p->getTitleLabel(), nullptr);
        ASSERT_NE(p->getBodyLabel(), nullptr);
        ASSERT_NE(p->getOkButton(), nullptr);
        ASSERT_NE(p->getCloseButton(), nullptr);

        // Every element on the board, in the order the page builds them.
        platform::SpriteNode* free = p->getCentrePictures()[0];
        platform::SpriteNode* arrow = p->getCentrePictures()[1];
        platform::SpriteNode* gold = p->getCentrePictures()[2];
        EXPECT_EQ(board->children(),
                  (std::vector<platform::Node*>{p->getTitleLabel(), p->getOkButton(), p->getCloseButton(), free,
                                                arrow, gold, p->getBodyLabel()}));

        struct Picture {
            platform::SpriteNode* sprite;
            const char* frame;
            platform::Vec2 at;
        };
        for (const Picture& pic : {Picture{free, "guide_item_01.png", {200.f, 310.f}},
                                   Picture{arrow, "guide_item_arow.png", {360.f, 320.f}},
                                   Picture{gold, "guide_item_02.png", {page.goldPictureX, 320.f}}}) {
            SCOPED_TRACE(pic.frame);
            EXPECT_EQ(pic.sprite->frameName(), pic.frame);
            EXPECT_EQ(pic.sprite->position(), pic.at);
            EXPECT_FLOAT_EQ(pic.sprite->scale(), 0.9f);
        }

        CustomLabel* title = p->getTitleLabel();
        EXPECT_EQ(title->string(), text(page.title));
        EXPECT_EQ(title->position(), platform::Vec2(383.f, 500.f));
        EXPECT_FLOAT_EQ(title->fontSize(), 50.f);
        EXPECT_FLOAT_EQ(title->getMaxWidth(), 440.f);
        EXPECT_EQ(title->textColor(), platform::Color4B(87, 52, 150, 255));
        EXPECT_EQ(title->outlineColor(), platform::Color4B(255, 246, 190, 255));
        EXPECT_EQ(title->outlineWidth(), 5);

        CustomLabel* body = p->getBodyLabel();
        EXPECT_EQ(body->string(), text(page.body));
        EXPECT_FALSE(body->string().empty());
        EXPECT_EQ(body->position(), platform::Vec2(383.f, 180.f));
        // Size 40, shrunk until the text fits its 700 points.
        EXPECT_LE(body->fontSize(), 40.f);
        EXPECT_FLOAT_EQ(body->getMaxWidth(), 700.f);
        EXPECT_LE(body->contentSize().width, 700.f);
        EXPECT_EQ(body->textColor(), platform::Color4B(255, 255, 255, 255));

        platform::ui::PushButton* ok = p->getOkButton();
        EXPECT_EQ(ok->normalImageName(), "a_bt_01.png");
        EXPECT_EQ(ok->position(), platform::Vec2(383.f, 85.f));
        EXPECT_TRUE(ok->isPressedZoom());
        ASSERT_NE(ok->titleLabel(), nullptr);
        EXPECT_EQ(ok->titleLabel()->string(), text(13));
        EXPECT_FLOAT_EQ(ok->titleLabel()->fontSize(), 45.f);

        platform::ui::PushButton* close = p->getCloseButton();
        EXPECT_EQ(close->normalImageName(), "a_bt_x.png");
        EXPECT_EQ(close->position(), platform::Vec2(726.f, 510.f));
        EXPECT_TRUE(close->isPressedZoom());

        // A tap outside the board closes either page.
        EXPECT_TRUE(p->getenableRectCollision());
        EXPECT_GT(p->GetCollisionRect().size.width, 0.f);
    }
}

// ---- popup 32: the close button and an outside tap -----------------------------------------------

TEST_F(MagicPassPopupsTest, OfferClosedWithoutOkLeavesTheTicketUnsetAndShowsThePassPopupAgain) {
    enum Leave { kCloseButton, kOutsideTap, kOutsideVariant };
    struct Case {
        const char* name;
        Leave leave;
        int tapSounds;
    };
    const std::vector<Case> cases = {
        {"the close button", kCloseButton, 1},
        {"a tap outside the board", kOutsideTap, 0},
        {"the outside variant of the close", kOutsideVariant, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome();
        GrantRecorder grants;
        UIMagicPassBuyPopup* offer = openOfferOverPass();
        ASSERT_NE(offer, nullptr);
        UIBasePopup* passPopup = ui()->FindPopup(POPUP_MAGIC_PASS);
        const int before = taps();
        const std::size_t mark = logMark();

        switch (c.leave) {
            case kCloseButton: tap(offer->getCloseButton()); break;
            case kOutsideTap: harness().tap(kOutsideX, kOutsideY); break;
            case kOutsideVariant: ui()->ClosePopupOutSideRect(false); break;
        }
        // While the offer hides, the HUD is still popup 30's: no mode, the dark back untouched.
        step(3);
        EXPECT_TRUE(logStartingWith("[HudMode]", mark).empty());
        EXPECT_TRUE(backShown());
        EXPECT_EQ(hud()->getBackBG()->runningActionCount(), 0);

        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_MAGIC_PASS_BUY));
        EXPECT_FALSE(offer->isVisible());
        EXPECT_EQ(ui()->GetRenderList(), (std::vector<UIBasePopup*>{passPopup})) << "popup 30 is open again";
        EXPECT_TRUE(isShownAndIdle(passPopup)) << "and shown";
        EXPECT_EQ(taps() - before, c.tapSounds);
        EXPECT_TRUE(grants.calls.empty()) << "nothing granted";
        EXPECT_FALSE(offer->isGrantPending());
        EXPECT_FALSE(pass()->GetGoldTicketBuyCheck());
        EXPECT_TRUE(storeWrites(kTicketKey).empty() || storeWrites(kTicketKey).back().value != "true");
        EXPECT_FALSE(unlockOverlayStarted(mark));
        TearDown();
    }
}

// ---- popup 32: the OK button ---------------------------------------------------------------------

TEST_F(MagicPassPopupsTest, OfferOkGrantsTheTicketOnceTheOfferHasLeftAndThePassPopupShows) {
    bootHome();
    GrantRecorder grants;
    UIMagicPassBuyPopup* offer = openOfferOverPass();
    ASSERT_NE(offer, nullptr);
    const int before = taps();
    const std::size_t mark = logMark();

    tap(offer->getOkButton());
    EXPECT_EQ(taps() - before, 1) << "\"OK_Btn\" at the tap";
    EXPECT_TRUE(offer->isGrantPending());
    // Nothing is granted while the offer closes; the HUD stays popup 30's.
    step(3);
    EXPECT_TRUE(grants.calls.empty());
    EXPECT_TRUE(logStartingWith("[HudMode]", mark).empty());
    EXPECT_TRUE(backShown());

    for (int frame = 0; frame < kGrantBound && grants.calls.empty(); ++frame) step();
    ASSERT_EQ(grants.calls.size(), 1u);
    EXPECT_EQ(grants.calls[0].name, "MagicPassGoldTicket");
    EXPECT_FALSE(grants.calls[0].offerOpen) << "the offer's close has ended";
    EXPECT_TRUE(grants.calls[0].passOnTop) << "so the grant's close reaches popup 30";
    EXPECT_FALSE(offer->isGrantPending());

    // Once only, and a later plain close of a reopened offer grants nothing.
    step(kSettle);
    EXPECT_EQ(grants.calls.size(), 1u);
    ASSERT_EQ(ui()->OpenPopup(POPUP_MAGIC_PASS_BUY), offer);
    step(kSettle);
    EXPECT_FALSE(offer->isGrantPending());
    tap(offer->getCloseButton());
    step(kSettle);
    EXPECT_EQ(grants.calls.size(), 1u);
}

TEST_F(MagicPassPopupsTest, OfferOkSetsAndSavesTheTicketClosesThePassPopupAndStartsTheUnlockOverlay) {
    bootHome();
    ASSERT_FALSE(pass()->GetGoldTicketBuyCheck());
    UIMagicPassBuyPopup* offer = openOfferOverPass();
    ASSERT_NE(offer, nullptr);
    const std::size_t mark = logMark();

    tap(offer->getOkButton());
    int frame = 0;
    while (frame < kGrantBound && !pass()->GetGoldTicketBuyCheck()) {
        step();
        ++frame;
    }
    ASSERT_TRUE(pass()->GetGoldTicketBuyCheck()) << "the ticket is set";
    ASSERT_FALSE(storeWrites(kTicketKey).empty());
    EXPECT_EQ(storeWrites(kTicketKey).back().value, "true") << "and saved";
    EXPECT_FALSE(ui()->IsOpenPopup(POPUP_MAGIC_PASS_BUY));

    // The overlay starts 0.1 s after the grant, not before.
    step(kOverlayDelayFrames - 1);
    EXPECT_FALSE(unlockOverlayStarted(mark));
    step(2);
    EXPECT_TRUE(unlockOverlayStarted(mark));

    // The grant closed popup 30.
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup()) << "popup 30 is closed";
    EXPECT_FALSE(ui()->FindPopup(POPUP_MAGIC_PASS)->isVisible());

    // The ticket survives a restart.
    ASSERT_TRUE(restartGame());
    step();
    ASSERT_NE(pass(), nullptr);
    EXPECT_TRUE(pass()->GetGoldTicketBuyCheck());
}

// ---- popup 31 ------------------------------------------------------------------------------------

TEST_F(MagicPassPopupsTest, GuideShowHidesTheHudBehindTheDarkBackAndEveryCloseBringsTheHomeHudBack) {
    enum Leave { kOkButton, kCloseButton, kOutsideTap, kOutsideVariant };
    struct Case {
        const char* name;
        Leave leave;
        int tapSounds;
    };
    const std::vector<Case> cases = {
        {"the OK button", kOkButton, 1},
        {"the close button", kCloseButton, 1},
        {"a tap outside the board", kOutsideTap, 0},
        {"the outside variant of the close", kOutsideVariant, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome();
        GrantRecorder grants;
        const std::size_t shown = logMark();
        auto* guide = dynamic_cast<UIMagicPassGuidePopup*>(ui()->OpenPopup(POPUP_MAGIC_PASS_GUIDE));
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(logStartingWith("[HudMode]", shown), (std::vector<std::string>{"[HudMode] HUD_MODE_HIDE_ALL"}));
        EXPECT_TRUE(backShown());
        step(kSettle);
        ASSERT_TRUE(isShownAndIdle(guide));
        const int before = taps();
        const std::size_t mark = logMark();

        switch (c.leave) {
            case kOkButton: tap(guide->getOkButton()); break;
            case kCloseButton: tap(guide->getCloseButton()); break;
            case kOutsideTap: harness().tap(kOutsideX, kOutsideY); break;
            case kOutsideVariant: ui()->ClosePopupOutSideRect(false); break;
        }
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup());
        EXPECT_FALSE(guide->isVisible());
        EXPECT_EQ(logStartingWith("[HudMode]", mark),
                  (std::vector<std::string>{"[HudMode] HUD_MODE_POPUP_CLOSE_IN_HOME"}));
        EXPECT_FALSE(backShown());
        EXPECT_EQ(taps() - before, c.tapSounds);
        EXPECT_TRUE(grants.calls.empty()) << "the guide grants nothing";
        TearDown();
    }
}

// ---- the button rule -----------------------------------------------------------------------------

TEST_F(MagicPassPopupsTest, ButtonsDoNothingWhileAPopupActionRuns) {
    struct Case {
        const char* name;
        ePOPUPTYPE type;
        bool ok;  // the OK button, else the close button
    };
    const std::vector<Case> cases = {
        {"the offer's OK", POPUP_MAGIC_PASS_BUY, true},
        {"the offer's close", POPUP_MAGIC_PASS_BUY, false},
        {"the guide's OK", POPUP_MAGIC_PASS_GUIDE, true},
        {"the guide's close", POPUP_MAGIC_PASS_GUIDE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootHome();
        GrantRecorder grants;
        auto* popup = dynamic_cast<UIMagicPassPagePopup*>(ui()->OpenPopup(c.type));
        ASSERT_NE(popup, nullptr);
        // The show is still running: the queue reports a popup action.
        step(1);
        ASSERT_TRUE(EventManager::GetInstance()->IsPopupActionEventRunning());
        const int before = taps();
        tap(c.ok ? popup->getOkButton() : popup->getCloseButton());
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(c.type)) << "still open";
        EXPECT_TRUE(isShownAndIdle(popup));
        EXPECT_EQ(taps(), before) << "no sound";
        if (auto* offer = dynamic_cast<UIMagicPassBuyPopup*>(popup)) {
            EXPECT_FALSE(offer->isGrantPending());
        }
        // Once the show has ended the same tap is taken.
        tap(c.ok ? popup->getOkButton() : popup->getCloseButton());
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(c.type));
        EXPECT_EQ(taps(), before + 1);
        EXPECT_EQ(grants.calls.size(), c.ok && c.type == POPUP_MAGIC_PASS_BUY ? 1u : 0u);
        TearDown();
    }
}

}  // namespace
}  // namespace velmora::test
