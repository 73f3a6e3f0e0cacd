// The piggy bank: its topic (the first launch's value, the saved and flushed writes, the coin text
// that holds still while a home event runs) and its popup (the layout, the body and caption by the
// bank around 3000 and 5000, the gauge and balloon moving from what they show, the take from 3000
// and the way to the level start popup below it, the order of the close type and the close, the
// closes by close type, and no close by an outside tap).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "common/CustomLabel.h"
#include "events/UIPiggyBankPopup.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/action.h"
#include "platform/progress.h"
#include "platform/runtime.h"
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

// At 60 frames a second this is 0.5 s, enough for a close that was asked for to run and its hide
// to finish. It is shorter than the gauge's 0.7 s, so tests that read the gauge's end value wait
// kGaugeFrames instead.
constexpr int kSettle = 30;
// Frames from the show until the gauge and the balloon have surely arrived (0.2 s + 0.5 s).
constexpr int kGaugeFrames = 60;
// Both the OK button and the close button play this file, so a rise in its count tells that a tap
// was taken, not which button took it.
constexpr const char* kOkSound = "sound/OK_Btn.ogg";

class PiggyBankPopupTest : public GameFixture {
protected:
    // The recorder is static and its lambda holds `this`, so it has to go before the fixture does;
    // left in place, a later buy would call into a destroyed test object.
    void TearDown() override {
        MyIapListenerAndroid::setBuyRecorderForTest({});
        GameFixture::TearDown();
    }

    // A later launch at home with `bank` coins in the bank (no key when negative).
    static GameBootOptions laterLaunch(int bank) {
        // The two flags and the option string stand for a player who has launched before. A bank
        // of 0 still stores the key; leaving it out takes a negative value, so "saved as 0" and
        // "not saved" are separate cases.
        GameBootOptions options;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#")};
        if (bank >= 0) options.store.push_back(StoreEntry::Int("PiggyBankCoin", bank));
        return options;
    }
    // Popups that come up by themselves at home are closed first, so each test starts with none
    // open. An ASSERT in here returns from this helper only; the calling test would go on after a
    // failure.
    void bootHome(int bank) {
        ASSERT_TRUE(bootGame(laterLaunch(bank)));
        runToTitleEnd();
        step(kSettle);
        ui()->CloseAllPopup();
        step(60);
        ASSERT_FALSE(ui()->IsOpenPopup());
    }

    static UIManager* ui() { return UIManager::GetInstance(); }
    static MainHud* hud() { return ui()->getMainHud(); }
    static DataInfo* topic(UserSaveData::eDATA_INFO t) { return UserSaveData::PeekDataInfo(t); }
    // Looked up anew on each call, so a test that restarts or boots again holds no pointer from
    // the previous launch.
    static DataInfo* bank() { return topic(UserSaveData::PIGGY_BANK_INFO); }
    static std::string text(int index) { return topic(UserSaveData::LANGUAGE_INFO)->FindLanguageByIndex(index); }
    // Finds the popup while it is hidden too: tests read it after a close and even before its
    // first show. IsOpenPopup is therefore the check for "open", not a non-null result here.
    static UIPiggyBankPopup* popup() { return dynamic_cast<UIPiggyBankPopup*>(ui()->FindPopup(POPUP_PIGGY_BANK)); }
    static bool backShown() { return hud()->getBackBG()->isVisible(); }
    // Dereferences popup() unchecked, as gauge() and caption() do, so the game must have been
    // booted before any of them is called.
    static std::string balloon() { return popup()->getBalloonLabel()->string(); }
    static float gauge() { return popup()->getGaugeBar()->percentage(); }
    static std::string caption() {
        platform::TextItem* label = popup()->getOkButton()->titleLabel();
        return label ? label->string() : std::string();
    }
    // Counts the plays recorded so far, which may include earlier taps; compare it with a count
    // taken just before the tap under test.
    int okSounds() const { return static_cast<int>(soundPlays(kOkSound).size()); }

    // Opens popup 29 without stepping.
    static UIPiggyBankPopup* open() {
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // pointer. The EXPECT records the failure, and the caller has to ASSERT on the result
        // before using it.
        auto* shown = dynamic_cast<UIPiggyBankPopup*>(ui()->OpenPopup(POPUP_PIGGY_BANK));
        EXPECT_NE(shown, nullptr);
        return shown;
    }
    // Steps past the movement, so the gauge and balloon show their end values. Use open() instead
    // to watch the movement itself or to tap during it.
    UIPiggyBankPopup* openSettled() {
        UIPiggyBankPopup* shown = open();
        step(kGaugeFrames);
        return shown;
    }
    // ClosePopup only asks for the close, which runs at a later step; without these frames the
    // popup would still count as open.
    void closeSettled() {
        ui()->ClosePopup(false);
        step(kSettle);
    }

    // The balloon's text and the gauge's percentage at each of the next `frames` frames.
    struct Trace {
        std::vector<int> numbers;
        std::vector<float> percents;
    };
    // Steps before it reads, so entry i is the state after i + 1 frames and both lists end up
    // `frames` long. std::stoi throws if the balloon shows anything but a number.
    Trace trace(int frames) {
        Trace t;
        for (int i = 0; i < frames; ++i) {
            step();
            t.numbers.push_back(std::stoi(balloon()));
            t.percents.push_back(gauge());
        }
        return t;
    }

    // The callback is empty because only the event's presence in the queue matters. bWaitPopup
    // holds it there while a popup is open, so queue it after the popup has opened.
    static void queueEvent(const char* name) {
        EventManager::tEvent event;
        event.pCallbackAction = platform::act::call([] {});
        event.bWaitPopup = true;
        event.strName = name;
        EventManager::GetInstance()->AddEvent(event);
    }
    // While a recorder is set, a buy is noted by name and grants nothing: the coins and the bank
    // stay as they were. Passing an empty recorder brings the real grant back.
    void recordBuys() {
        m_bought.clear();
        MyIapListenerAndroid::setBuyRecorderForTest([this](const std::string& name) { m_bought.push_back(name); });
    }

    std::vector<std::string> m_bought;
};

// ---- the topic ------------------------------------------------------------------------------------

TEST_F(PiggyBankPopupTest, AFirstLaunchWritesAnEmptyBank) {
    ASSERT_TRUE(bootGame());
    // Only the first write is pinned to 0, so further writes during the boot would not fail the
    // test.
    const auto writes = storeWrites("PiggyBankCoin");
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front().value, "0");
    EXPECT_EQ(bank()->GetPiggyBankCoin(), 0);
    EXPECT_EQ(bank()->GetStringPiggyBankCoin(), "0");
    EXPECT_EQ(bank()->VerifyPiggyBankCondition(), 0);
}

TEST_F(PiggyBankPopupTest, ALaterLaunchReadsTheBankWithoutWritingIt) {
    struct Case {
        const char* name;
        int stored;  // no key when negative
        int read;
    };
    // A missing key reads as 0, like a first launch, but unlike a first launch it must not cause a
    // write.
    const Case cases[] = {
        {"a saved bank", 1200, 1200},
        {"no key", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bootGame(laterLaunch(c.stored)));
        EXPECT_TRUE(storeWrites("PiggyBankCoin").empty());
        EXPECT_EQ(bank()->GetPiggyBankCoin(), c.read);
        EXPECT_EQ(bank()->GetStringPiggyBankCoin(), std::to_string(c.read));
        // Each case boots a game of its own, so this one has to be torn down before the next boot.
        harness().teardown();
    }
}

TEST_F(PiggyBankPopupTest, AddAndSetSaveAndFlushAtOnce) {
    ASSERT_TRUE(bootGame(laterLaunch(1200)));
    // Add is relative and Set absolute: 1200 + 300 gives 1500, then 4800 replaces that and 200
    // more gives 5000. Each value is looked for in the newest write, with no step in between, so a
    // delayed save would fail.
    bank()->AddPiggyBankCoin(300);
    EXPECT_EQ(bank()->GetPiggyBankCoin(), 1500);
    EXPECT_EQ(storeWrites("PiggyBankCoin").back().value, "1500");
    bank()->SetPiggyBankCoin(4800);
    bank()->AddPiggyBankCoin(200);
    EXPECT_EQ(storeWrites("PiggyBankCoin").back().value, "5000");
    // A restart that loses every unflushed write still holds the last one.
    ASSERT_TRUE(restartGame(false));
    EXPECT_EQ(bank()->GetPiggyBankCoin(), 5000);
}

TEST_F(PiggyBankPopupTest, TheCoinTextHoldsStillWhileAHomeEventRuns) {
    bootHome(1200);
    ASSERT_EQ(bank()->GetStringPiggyBankCoin(), "1200");
    // A record that waits for the open popup keeps the queue running.
    ui()->OpenPopup(POPUP_EXIT_GAME);
    step(kSettle);
    // The exit popup is already open at this point, so the event has something to wait for and the
    // queue stays busy through the checks below.
    queueEvent("waiting");
    ASSERT_TRUE(EventManager::GetInstance()->IsEventRunning());
    bank()->AddPiggyBankCoin(300);
    EXPECT_EQ(bank()->GetPiggyBankCoin(), 1500);
    // The two getters differ on purpose here: the number is already 1500 while the text keeps the
    // value from before the event.
    EXPECT_EQ(bank()->GetStringPiggyBankCoin(), "1200");
    step(kSettle);
    EXPECT_EQ(bank()->GetStringPiggyBankCoin(), "1200");

    // Once the popup closes the record runs, and then the text follows the bank.
    closeSettled();
    // The frames in closeSettled() cover the close; these give the queue time to run the freed
    // event and the text time to catch up.
    step(kSettle);
    ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
    EXPECT_EQ(bank()->GetStringPiggyBankCoin(), "1500");
}

// ---- the layout -----------------------------------------------------------------------------------

TEST_F(PiggyBankPopupTest, TheLayoutLiesOnAnInvisibleHolderOverTheScreen) {
    bootHome(1200);
    UIPiggyBankPopup* shown = openSettled();
    ASSERT_NE(shown, nullptr);
    const platform::Size vs = runtime().visibleSize();
    platform::SpriteNode* holder = shown->getBoard();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->frameName(), "back_bg.png");
    EXPECT_EQ(holder->contentSize(), vs);
    EXPECT_EQ(holder->opacity(), 0);
    // Goes with the rule that a tap outside the buttons leaves the popup open.
    EXPECT_FALSE(shown->getenableRectCollision());

    EXPECT_EQ(shown->getOkButton()->position(), platform::Vec2(vs.width / 2.f, 100.f));
    EXPECT_EQ(shown->getCloseButton()->position(), platform::Vec2(vs.width - 60.f, vs.height - 50.f));
    EXPECT_EQ(shown->getBodyLabel()->position(), platform::Vec2(vs.width / 2.f, 205.f));
    EXPECT_FLOAT_EQ(shown->getBodyLabel()->getMaxWidth(), 800.f);

    // The gauge fills left to right; its notches read "x3000" and "x5000".
    platform::ProgressNode* bar = shown->getGaugeBar();
    EXPECT_EQ(bar->position(), platform::Vec2(vs.width / 2.f, 290.f));
    EXPECT_EQ(bar->type(), platform::ProgressType::Bar);
    EXPECT_EQ(bar->midpoint(), platform::Vec2(0.f, 0.f));
    EXPECT_EQ(bar->barChangeRate(), platform::Vec2(1.f, 0.f));
    std::vector<std::string> notches;
    // The labels may sit at any depth under the bar, so the whole subtree is walked. The walk's
    // order depends on how the tree is built, hence the sort; the exact comparison also fails on
    // any extra text.
    std::vector<platform::Node*> pending(bar->children().begin(), bar->children().end());
    while (!pending.empty()) {
        platform::Node* node = pending.back();
        pending.pop_back();
        if (auto* label = dynamic_cast<platform::TextItem*>(node)) notches.push_back(label->string());
        for (platform::Node* child : node->children()) pending.push_back(child);
    }
    std::sort(notches.begin(), notches.end());
    EXPECT_EQ(notches, (std::vector<std::string>{"x3000", "x5000"}));

    // The title: text 211 at the top of the screen.
    bool titled = false;
    for (platform::Node* node : holder->children()) {
        auto* label = dynamic_cast<CustomLabel*>(node);
        if (label && label->string() == text(211)) {
            titled = true;
            EXPECT_EQ(label->position(), platform::Vec2(vs.width / 2.f, vs.height - 40.f));
        }
    }
    EXPECT_TRUE(titled);
}

// ---- the body, the caption, the gauge and the balloon ------------------------------------------------

TEST_F(PiggyBankPopupTest, TheBodyCaptionAndGaugeFollowTheBank) {
    // `body` and `caption` are language text indices. The percentage is the bank out of 5000: 2999
    // / 5000 gives 59.98. Crossing 3000 changes both texts, reaching 5000 only the body.
    struct Case {
        int bank;
        int body;
        int caption;
        float percent;
    };
    const Case cases[] = {
        {2999, 212, 3, 59.98f},
        {3000, 213, 215, 60.f},
        {4999, 213, 215, 99.98f},
        {5000, 214, 215, 100.f},
    };
    bootHome(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        // The bank is set while the popup is closed, so the next show has to pick it up. One boot
        // serves all cases, since the end values do not depend on where the gauge started.
        bank()->SetPiggyBankCoin(c.bank);
        ASSERT_NE(openSettled(), nullptr);
        EXPECT_EQ(popup()->getBodyLabel()->string(), text(c.body));
        EXPECT_EQ(caption(), text(c.caption));
        EXPECT_FLOAT_EQ(gauge(), c.percent);
        EXPECT_EQ(balloon(), std::to_string(c.bank));
        closeSettled();
    }
}

TEST_F(PiggyBankPopupTest, TheFirstShowCountsTheBalloonFromThreeThousand) {
    struct Case {
        const char* name;
        int bank;
    };
    const Case cases[] = {{"up", 4000}, {"down", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a popup that has not been shown since the boot starts at 3000; later shows start
        // from the number still on it. That is why each case boots again and tears down at its
        // end.
        bootHome(c.bank);
        ASSERT_NE(open(), nullptr);
        const Trace t = trace(kGaugeFrames);
        // The first 0.2 s keep the number of the build.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(t.numbers[static_cast<std::size_t>(i)], 3000) << "frame " << i;
        EXPECT_EQ(t.numbers.back(), c.bank);
        // Equal neighbours are allowed, because the number need not change on every frame; what
        // must not happen is a step in the wrong direction.
        for (std::size_t i = 1; i < t.numbers.size(); ++i) {
            if (c.bank > 3000) {
                EXPECT_GE(t.numbers[i], t.numbers[i - 1]);
            } else {
                EXPECT_LE(t.numbers[i], t.numbers[i - 1]);
            }
        }
        // The down case is held only to its direction and its end, not to showing a number in
        // between.
        if (c.bank > 3000) {
            // It counts: some frame shows a number between the two.
            EXPECT_NE(std::find_if(t.numbers.begin(), t.numbers.end(), [&](int n) { return n > 3000 && n < c.bank; }),
                      t.numbers.end());
        }
        // On the 5000 scale, 4000 ends at 80 and 1000 at 20.
        EXPECT_FLOAT_EQ(t.percents.back(), UIPiggyBankPopup::gaugePercent(c.bank));
        harness().teardown();
    }
}

TEST_F(PiggyBankPopupTest, AShowAfterATakeCountsUpFromZero) {
    bootHome(3000);
    ASSERT_NE(openSettled(), nullptr);
    // With the recorder set the take grants nothing, so the bank still holds 3000 afterwards. The
    // zero that the next show starts from is therefore the popup's own reset, not a reading of the
    // bank.
    recordBuys();
    ASSERT_TRUE(harness().tapNode(popup()->getOkButton()));
    step(kSettle);
    ASSERT_FALSE(ui()->IsOpenPopup(POPUP_PIGGY_BANK));

    // Two levels saved since the take.
    bank()->SetPiggyBankCoin(600);
    ASSERT_NE(open(), nullptr);
    const Trace t = trace(kGaugeFrames);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(t.numbers[static_cast<std::size_t>(i)], 0) << "frame " << i;
        EXPECT_FLOAT_EQ(t.percents[static_cast<std::size_t>(i)], 0.f) << "frame " << i;
    }
    for (std::size_t i = 1; i < t.numbers.size(); ++i) {
        EXPECT_GE(t.numbers[i], t.numbers[i - 1]);
        EXPECT_GE(t.percents[i], t.percents[i - 1]);
    }
    EXPECT_NE(std::find_if(t.numbers.begin(), t.numbers.end(), [](int n) { return n > 0 && n < 600; }),
              t.numbers.end());
    // 600 of 5000 is 12 percent, so a value strictly between 0 and 12 proves that the gauge moved
    // instead of jumping.
    EXPECT_NE(std::find_if(t.percents.begin(), t.percents.end(), [](float p) { return p > 0.f && p < 12.f; }),
              t.percents.end());
    EXPECT_EQ(t.numbers.back(), 600);
    EXPECT_FLOAT_EQ(t.percents.back(), 12.f);
}

// ---- the OK button --------------------------------------------------------------------------------

TEST_F(PiggyBankPopupTest, OkFromThreeThousandTakesTheBank) {
    bootHome(3000);
    ASSERT_NE(open(), nullptr);
    // Tapped while the gauge still fills from the show.
    step(15);
    recordBuys();
    const int sounds = okSounds();
    ASSERT_TRUE(harness().tapNode(popup()->getOkButton()));
    EXPECT_EQ(okSounds(), sounds + 1);
    EXPECT_EQ(m_bought, (std::vector<std::string>{"PiggyBank"}));
    EXPECT_EQ(popup()->getCloseType(), UIPiggyBankPopup::CLOSE_TYPE_TAKEN);
    // The popup only asks for the grant; the grant empties the bank.
    EXPECT_EQ(bank()->GetPiggyBankCoin(), 3000);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup());
    // At least 45 frames have passed since the show, more than the 42 its fill needs. A fill left
    // running would have put the gauge at 60 by now, so 0 shows that the take overrides it.
    EXPECT_FLOAT_EQ(gauge(), 0.f);
    EXPECT_EQ(balloon(), "0");
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_TRUE(backShown()) << "the dark back stays for the pay-out";

    // The grant for real: the coins and an empty bank.
    MyIapListenerAndroid::setBuyRecorderForTest({});
    // The first take left the dark back on; it is switched off so that the second show starts from
    // the usual state at home.
    hud()->ShowBackBG(false);
    bank()->SetPiggyBankCoin(3000);
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    const int before = coins->GetCoinCount();
    ASSERT_NE(openSettled(), nullptr);
    ASSERT_TRUE(harness().tapNode(popup()->getOkButton()));
    // Checked with no further step, so the grant must be done by the time the tap returns: 3000
    // coins more and the bank at 0.
    EXPECT_EQ(coins->GetCoinCount(), before + 3000);
    EXPECT_EQ(bank()->GetPiggyBankCoin(), 0);
}

TEST_F(PiggyBankPopupTest, OkBelowThreeThousandDropsTheQueueAndOpensTheStartPopup) {
    struct Case {
        const char* name;
        int queued;
    };
    // The empty queue checks that dropping the events also works when there is nothing to drop.
    const Case cases[] = {{"two events queued", 2}, {"an empty queue", 0}};
    bootHome(2999);
    recordBuys();
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    const int before = coins->GetCoinCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openSettled(), nullptr);
        // Queued after the show, so the open popup keeps them waiting and the count still equals
        // c.queued when OK is tapped.
        for (int i = 0; i < c.queued; ++i) queueEvent("waiting");
        ASSERT_EQ(EventManager::GetInstance()->GetEventCount(), static_cast<std::size_t>(c.queued));
        // Limits the log search to what follows the tap; a HUD line from an earlier close would
        // otherwise match.
        const std::size_t mark = logMark();
        ASSERT_TRUE(harness().tapNode(popup()->getOkButton()));
        EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), 0u);
        EXPECT_EQ(popup()->getCloseType(), UIPiggyBankPopup::CLOSE_TYPE_TO_START);
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_PIGGY_BANK));
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_START_INFO));
        // The close leaves the HUD and the dark back to the start popup.
        EXPECT_FALSE(hasLog("[HudMode] HUD_MODE_POPUP_CLOSE_IN_HOME", mark));
        EXPECT_TRUE(backShown());
        EXPECT_TRUE(m_bought.empty());
        EXPECT_EQ(bank()->GetPiggyBankCoin(), 2999);
        EXPECT_EQ(coins->GetCoinCount(), before);
        // Closes the start popup, so the next case opens the piggy bank with nothing else on
        // screen.
        ui()->CloseAllPopup();
        step(kSettle);
    }
}

// The close must read its type when it runs, not when it is asked for. Read too early it would
// still be 0, and the dark back would go away before the pay-out.
TEST_F(PiggyBankPopupTest, TheCloseTypeIsSetAfterTheCloseIsAskedAndReadWhenTheCloseRuns) {
    bootHome(3200);
    ASSERT_NE(openSettled(), nullptr);
    recordBuys();
    ASSERT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
    ASSERT_TRUE(harness().tapNode(popup()->getOkButton()));
    // Asked for, not run yet: no hide, the HUD as the show left it, and the type already 1.
    EXPECT_EQ(popup()->getCloseType(), UIPiggyBankPopup::CLOSE_TYPE_TAKEN);
    EXPECT_EQ(popup()->runningActionCountByTag(EventManager::kTagPopupAction), 0);
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
    // At the next step the close runs and reads 1: HUD mode 8 with the dark back kept.
    step();
    EXPECT_EQ(popup()->runningActionCountByTag(EventManager::kTagPopupAction), 1);
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    step(kSettle);
    EXPECT_TRUE(backShown());
}

// ---- the closes -----------------------------------------------------------------------------------

TEST_F(PiggyBankPopupTest, EachCloseTypeHasItsHudEffect) {
    struct Case {
        const char* name;
        UIPiggyBankPopup::eCLOSE_TYPE type;
        bool outside;  // the outside-tap variant of the close
        int mode;      // the HUD mode after the close
        bool backOn;   // the dark back after the close
    };
    // Type 1 keeps the dark back in both variants. Type 2 depends on the variant: the plain close
    // leaves the HUD hidden and the back on for the popup that follows, while the outside variant
    // restores both just as type 0 does.
    const Case cases[] = {
        {"0", UIPiggyBankPopup::CLOSE_TYPE_NORMAL, false, HUD_MODE_POPUP_CLOSE_IN_HOME, false},
        {"1", UIPiggyBankPopup::CLOSE_TYPE_TAKEN, false, HUD_MODE_POPUP_CLOSE_IN_HOME, true},
        {"2", UIPiggyBankPopup::CLOSE_TYPE_TO_START, false, HUD_MODE_HIDE_ALL, true},
        {"0, outside variant", UIPiggyBankPopup::CLOSE_TYPE_NORMAL, true, HUD_MODE_POPUP_CLOSE_IN_HOME, false},
        {"1, outside variant", UIPiggyBankPopup::CLOSE_TYPE_TAKEN, true, HUD_MODE_POPUP_CLOSE_IN_HOME, true},
        {"2, outside variant", UIPiggyBankPopup::CLOSE_TYPE_TO_START, true, HUD_MODE_POPUP_CLOSE_IN_HOME, false},
    };
    bootHome(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIPiggyBankPopup* shown = openSettled();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getCloseType(), UIPiggyBankPopup::CLOSE_TYPE_NORMAL) << "every show resets it";
        EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
        EXPECT_TRUE(backShown());
        // Has to follow the show, which sets the type back to 0, and come before the close, which
        // reads it.
        shown->setCloseType(c.type);
        if (c.outside) {
            ui()->ClosePopupOutSideRect(false);
        } else {
            ui()->ClosePopup(false);
        }
        step(kSettle);
        EXPECT_FALSE(ui()->IsOpenPopup(POPUP_PIGGY_BANK));
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(hud()->getLastSetHudMode(), c.mode);
        EXPECT_EQ(backShown(), c.backOn);
        // Types 1 and 2 can leave the dark back on. Were it kept, the next case's check that the
        // show turns it on would pass without the show doing anything.
        hud()->ShowBackBG(false);
        step(kSettle);
    }
}

TEST_F(PiggyBankPopupTest, TheCloseButtonClosesPlainlyAndAnOutsideTapNever) {
    bootHome(3500);
    UIPiggyBankPopup* shown = openSettled();
    ASSERT_NE(shown, nullptr);
    // Taps beside every button, corners included.
    const platform::Size vs = runtime().visibleSize();
    // Three corners and a point above the gauge and the body text. The top right corner is left
    // out because the close button sits there.
    for (const platform::Vec2& p : {platform::Vec2(5.f, 5.f), platform::Vec2(vs.width - 5.f, 5.f),
                                    platform::Vec2(5.f, vs.height - 5.f), platform::Vec2(vs.width / 2.f, 450.f)}) {
        harness().tap(p.x, p.y);
        step(kSettle);
        EXPECT_TRUE(ui()->IsOpenPopup(POPUP_PIGGY_BANK));
        EXPECT_TRUE(shown->isVisible());
    }

    recordBuys();
    const int sounds = okSounds();
    ASSERT_TRUE(harness().tapNode(shown->getCloseButton()));
    EXPECT_EQ(okSounds(), sounds + 1);
    step(kSettle);
    EXPECT_FALSE(ui()->IsOpenPopup());
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_POPUP_CLOSE_IN_HOME);
    EXPECT_FALSE(backShown());
    // 3500 would be enough for a take, so this shows that the close button leaves the bank alone
    // whatever it holds.
    EXPECT_TRUE(m_bought.empty());
    EXPECT_EQ(bank()->GetPiggyBankCoin(), 3500);
}

// ---- the unused reward overlay path -----------------------------------------------------------------

TEST_F(PiggyBankPopupTest, RewardActionQueuesTheRewardOverlayAndAddsTheCoinsButKeepsTheBank) {
    bootHome(3200);
    // The popup has not been opened here; it exists from the boot on, so its method can be called
    // while it is hidden.
    UIPiggyBankPopup* built = popup();
    ASSERT_NE(built, nullptr);
    DataInfo* coins = topic(UserSaveData::COIN_INFO);
    const int before = coins->GetCoinCount();
    const std::size_t queued = EventManager::GetInstance()->GetEventCount();
    // The results are read without a step in between, so the queued event cannot have run and left
    // the queue yet. The coins rise by the whole bank, 3200, at once, and unlike the real grant
    // this leaves the bank as it was.
    built->rewardAction();
    EXPECT_EQ(EventManager::GetInstance()->GetEventCount(), queued + 1);
    EXPECT_EQ(coins->GetCoinCount(), before + 3200);
    EXPECT_EQ(bank()->GetPiggyBankCoin(), 3200);
}

}  // namespace
}  // namespace velmora::test
