// The piggy bank's saving overlay (overlay 4): what a show writes to the bank and counts on its
// plate and balloon by the bank and the level (ordinary, hard, nearly full, full), the show's
// timeline (the drop, "Cookie", the balloon and plate, the count-down with its kept coin sound),
// the coin's flight or bounce, the success popup after the count-up, a show without a board, and
// the board's hand-over while the piggy bank is closed or open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "common/CustomLabel.h"
#include "events/SaveCoinPiggyBankFx.h"
#include "fx/FxManager.h"
#include "hud/HudTypes.h"
#include "hud/MainHud.h"
#include "platform/kvstore.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/testing/harness.h"
#include "platform/text.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace {

using platform::Vec2;

constexpr const char* kBankKey = "PiggyBankCoin";
constexpr const char* kLoop = "sound/Coin_Loop.ogg";
constexpr const char* kCookie = "sound/Cookie.ogg";
constexpr const char* kCoins = "sound/Coins.ogg";
constexpr const char* kCoinGet = "sound/Coin_Get.ogg";
constexpr const char* kShowLine = "[SaveCoinPiggyBankFx] RunShowSaveCoinFx";
// The shipped hard-level list flags level 4, the level played after 3 clears.
constexpr int kClearsBeforeHardLevel = 3;
// One step of the counts is 0.05 s, three frames.
constexpr int kFramesPerStep = 3;

int frames(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }

class PiggySavingTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        FxManager* layer = FxManager::PeekInstance();
        ASSERT_NE(layer, nullptr);
        fx = dynamic_cast<SaveCoinPiggyBankFx*>(layer->GetFx(FxManager::FX_SAVE_COIN_PIGGY_BANK));
        ASSERT_NE(fx, nullptr);
        ASSERT_NE(bank(), nullptr);
    }

    static DataInfo* bank() { return UserSaveData::PeekDataInfo(UserSaveData::PIGGY_BANK_INFO); }
    static int savedBank() { return platform::store().getInt(kBankKey, -1); }
    static MainHud* hud() { return UIManager::GetInstance()->getMainHud(); }

    // A board in play with no popup open, `clears` levels cleared and the bank at `coins`.
    void prepare(int clears, int coins) {
        UIManager::GetInstance()->CloseAllPopup();
        for (int i = 0; i < 120 && UIManager::GetInstance()->IsOpenPopup(); ++i) step(1);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
        inPlay();
        UserSaveData::GetInstance()->setGameClearCount(clears);
        bank()->SetPiggyBankCoin(coins);
    }

    std::string amountText() const { return fx->getAmountLabel() ? fx->getAmountLabel()->string() : "?"; }
    std::string bankText() const { return fx->getBankLabel() ? fx->getBankLabel()->string() : "?"; }

    // The sound records since `mark` of one file's plays, stops or both.
    std::vector<platform::SoundRecord> sounds(std::size_t mark, const std::string& path, const char* op) {
        std::vector<platform::SoundRecord> out;
        const auto& all = harness().sounds();
        for (std::size_t i = mark; i < all.size(); ++i) {
            if (all[i].path == path && all[i].op == op) out.push_back(all[i]);
        }
        return out;
    }
    std::vector<platform::SoundRecord> stopsOf(std::size_t mark, int id) {
        std::vector<platform::SoundRecord> out;
        const auto& all = harness().sounds();
        for (std::size_t i = mark; i < all.size(); ++i) {
            if (all[i].op == "stop" && all[i].id == id) out.push_back(all[i]);
        }
        return out;
    }

    // What one show did, frames counted from the show's call (the first frame after it is 1).
    struct Trace {
        std::uint64_t start = 0;            // the frame index at the call
        std::size_t soundMark = 0;
        std::vector<std::string> amounts;   // each new text of the plate's label
        std::vector<std::string> banks;     // each new text of the balloon while it counts up
        int countDownEnd = -1;              // the plate reads 0
        int countUpEnd = -1;
        int popup = -1;                     // popup 2 asked for
        bool hiddenAtPopup = false;
        Vec2 coinAtEnd;
        int relative(const platform::SoundRecord& r) const { return static_cast<int>(r.frame - start); }
    };

    static void pushNew(std::vector<std::string>& texts, const std::string& text) {
        if (texts.empty() || texts.back() != text) texts.push_back(text);
    }

    Trace runShow(float seconds = 8.f) {
        Trace t;
        t.start = runtime().frameIndex();
        t.soundMark = harness().sounds().size();
        const int before = popupRequests(POPUP_SUCCESS);
        fx->RunShowSaveCoinFx();
        pushNew(t.amounts, amountText());
        for (int f = 1; f <= frames(seconds) && t.popup < 0; ++f) {
            const bool countingUp = fx->isCountingUp();
            step(1);
            pushNew(t.amounts, amountText());
            if (t.countDownEnd < 0 && amountText() == "0") t.countDownEnd = f;
            if (countingUp) pushNew(t.banks, bankText());
            if (countingUp && !fx->isCountingUp()) t.countUpEnd = f;
            if (popupRequests(POPUP_SUCCESS) > before) {
                t.popup = f;
                t.hiddenAtPopup = !fx->isVisible();
            }
        }
        if (fx->getFlyingCoin()) t.coinAtEnd = fx->getFlyingCoin()->position();
        return t;
    }

    SaveCoinPiggyBankFx* fx = nullptr;
};

// ---- amounts by bank and level ------------------------------------------------------------------

TEST_F(PiggySavingTest, SavingFollowsTheBankAndTheLevel) {
    struct Case {
        const char* name;
        int clears;
        int bank;
        int amount;  // the plate's first number
        int saved;   // the bank once the show started
        bool full;   // the coin bounces off
    };
    const Case cases[] = {
        {"bank 0, ordinary level", 2, 0, 300, 300, false},
        {"bank 0, hard level", kClearsBeforeHardLevel, 0, 400, 400, false},
        {"bank 0, the level after the hard one", kClearsBeforeHardLevel + 1, 0, 300, 300, false},
        {"bank 4500", 2, 4500, 300, 4800, false},
        {"bank 4800 reaches the limit", 2, 4800, 300, 5000, false},
        {"bank 4900 on a hard level is cut at the limit", kClearsBeforeHardLevel, 4900, 400, 5000, false},
        {"full bank", 2, 5000, 300, 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.clears, c.bank);
        const std::size_t mark = harness().sounds().size();
        const Trace t = runShow();

        // What the count-down shows: the amount down by 30 to 0.
        std::vector<std::string> amounts;
        for (int a = c.amount; a > 0; a -= 30) amounts.push_back(std::to_string(a));
        amounts.push_back("0");
        EXPECT_EQ(t.amounts, amounts);
        // What the count-up shows: the bank up by 30 to the saved bank, its last step clamped.
        std::vector<std::string> banks = {std::to_string(c.bank)};
        for (int b = c.bank; b < c.saved;) {
            b = std::min(b + 30, c.saved);
            banks.push_back(std::to_string(b));
        }
        EXPECT_EQ(t.banks, banks);
        EXPECT_EQ(savedBank(), c.saved);
        EXPECT_EQ(fx->getShownBank(), c.saved);

        // The kept coin sound: started with the count-down and stopped, by its id, at 0.
        const auto loops = sounds(mark, kLoop, "play");
        ASSERT_EQ(loops.size(), c.full ? 1u : 2u);
        const int steps = (c.amount + 29) / 30;
        EXPECT_NEAR(t.countDownEnd - t.relative(loops[0]), steps * kFramesPerStep, 1);
        const auto firstStops = stopsOf(mark, loops[0].id);
        ASSERT_EQ(firstStops.size(), 1u);
        EXPECT_EQ(t.relative(firstStops[0]), t.countDownEnd);

        // The coin: in through the slot ("Coins", the coin sound again until the count-up ends), or
        // off a full piggy by (300, -300) with "Coin_Get" 0.6 s after its flight began.
        if (c.full) {
            EXPECT_TRUE(sounds(mark, kCoins, "play").empty());
            const auto gets = sounds(mark, kCoinGet, "play");
            ASSERT_EQ(gets.size(), 1u);
            // The plate leaves in 0.1 s and waits 0.1 s before the coin goes.
            EXPECT_NEAR(t.relative(gets[0]) - t.countDownEnd, frames(0.2f + 0.6f), 2);
            EXPECT_NEAR(t.coinAtEnd.x, fx->getSlotPoint().x + 300.f, 0.01f);
            EXPECT_NEAR(t.coinAtEnd.y, fx->getSlotPoint().y - 300.f, 0.01f);
        } else {
            EXPECT_EQ(sounds(mark, kCoins, "play").size(), 1u);
            EXPECT_TRUE(sounds(mark, kCoinGet, "play").empty());
            const auto secondStops = stopsOf(mark, loops[1].id);
            ASSERT_EQ(secondStops.size(), 1u);
            EXPECT_EQ(t.relative(secondStops[0]), t.countUpEnd);
            EXPECT_NEAR(t.coinAtEnd.x, fx->getSlotPoint().x, 0.01f);
            EXPECT_NEAR(t.coinAtEnd.y, fx->getSlotPoint().y, 0.01f);
        }

        // 0.5 s after the count-up the success popup is asked for and the overlay hides.
        ASSERT_GT(t.countUpEnd, 0);
        EXPECT_NEAR(t.popup - t.countUpEnd, frames(0.5f), 1);
        EXPECT_TRUE(t.hiddenAtPopup);
    }
}

TEST_F(PiggySavingTest, BankIsWrittenBeforeAnythingMovesAndTheBalloonStartsFromTheLastShow) {
    prepare(2, 1200);
    runShow();
    EXPECT_EQ(bankText(), "1500");
    // A bank changed in between (a take empties it): the new show writes at once, and its balloon
    // keeps the last show's number until it counts.
    prepare(2, 0);
    const std::size_t writes = storeWrites(kBankKey).size();
    fx->RunShowSaveCoinFx();
    EXPECT_EQ(savedBank(), 300);
    EXPECT_EQ(storeWrites(kBankKey).size(), writes + 1);
    EXPECT_EQ(bankText(), "1500");
    EXPECT_EQ(fx->getTarget(), 300);
    EXPECT_EQ(fx->getStep(), 30);
}

// ---- the timeline -------------------------------------------------------------------------------

TEST_F(PiggySavingTest, ShowDropsThePiggyThenShowsTheBalloonAndPlateThenCounts) {
    prepare(2, 0);
    const std::size_t mark = harness().sounds().size();
    const std::uint64_t start = runtime().frameIndex();
    fx->RunShowSaveCoinFx();
    EXPECT_TRUE(fx->isVisible());
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);

    platform::SpriteNode* piggy = fx->getPiggy();
    ASSERT_NE(piggy, nullptr);
    step(1);
    EXPECT_EQ(piggy->position(), Vec2(780.f, 940.f));
    step(frames(0.7f) - 1);
    EXPECT_TRUE(piggy->isVisible());
    EXPECT_EQ(piggy->position(), Vec2(780.f, 360.f));
    EXPECT_FLOAT_EQ(piggy->scaleX(), 1.f);
    EXPECT_FLOAT_EQ(piggy->scaleY(), 1.f);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(fx->getRay(i), nullptr);
        EXPECT_TRUE(fx->getRay(i)->isVisible());
        EXPECT_FLOAT_EQ(fx->getRay(i)->scaleX(), 1.5f);
    }
    const auto cookies = sounds(mark, kCookie, "play");
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_NEAR(static_cast<int>(cookies[0].frame - start), frames(0.25f), 2);

    // The balloon and the plate wait until 1.0 s.
    ASSERT_NE(fx->getBalloon(), nullptr);
    ASSERT_NE(fx->getCoinPlate(), nullptr);
    step(frames(0.95f) - frames(0.7f));
    EXPECT_FLOAT_EQ(fx->getBalloon()->scaleX(), 0.f);
    EXPECT_FLOAT_EQ(fx->getCoinPlate()->scaleX(), 0.f);
    EXPECT_TRUE(sounds(mark, kLoop, "play").empty());
    step(frames(1.2f) - frames(0.95f));
    EXPECT_FLOAT_EQ(fx->getBalloon()->scaleX(), 1.f);
    EXPECT_FLOAT_EQ(fx->getCoinPlate()->scaleX(), 1.f);
    EXPECT_FALSE(fx->isCountingDown());
    ASSERT_NE(fx->getTopLight(), nullptr);
    EXPECT_FLOAT_EQ(fx->getTopLight()->scaleY(), 0.f);

    // The count-down, its coin sound and the top light come at 1.5 s.
    step(frames(1.6f) - frames(1.2f));
    EXPECT_TRUE(fx->isCountingDown());
    const auto loops = sounds(mark, kLoop, "play");
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_NEAR(static_cast<int>(loops[0].frame - start), frames(1.5f), 2);
    ASSERT_NE(fx->getTopLight(), nullptr);
    step(frames(1.7f) - frames(1.6f));
    EXPECT_FLOAT_EQ(fx->getTopLight()->scaleX(), 0.7f);
    EXPECT_FLOAT_EQ(fx->getTopLight()->scaleY(), 0.7f);
}

// ---- without a board, and the board's hand-over -------------------------------------------------

TEST_F(PiggySavingTest, WithoutABoardTheShowStopsAfterItsPreparation) {
    prepare(2, 700);
    PuzzlePlay* kept = game()->getPuzzlePlay();
    game()->setPuzzlePlay(nullptr);
    const int requests = popupRequests(POPUP_SUCCESS);
    const std::size_t mark = harness().sounds().size();
    fx->RunShowSaveCoinFx();
    EXPECT_TRUE(hud()->getBackBG()->isVisible());
    EXPECT_EQ(hud()->getLastSetHudMode(), HUD_MODE_HIDE_ALL);
    step(frames(6.f));
    game()->setPuzzlePlay(kept);
    EXPECT_EQ(savedBank(), 700);
    EXPECT_EQ(popupRequests(POPUP_SUCCESS), requests);
    ASSERT_NE(fx->getPiggy(), nullptr);
    EXPECT_FALSE(fx->getPiggy()->isVisible()) << "the piggy never dropped in";
    EXPECT_FALSE(fx->isCountingDown());
    EXPECT_TRUE(sounds(mark, kLoop, "play").empty());
    EXPECT_TRUE(sounds(mark, kCookie, "play").empty());
}

TEST_F(PiggySavingTest, BoardSavesOnlyWhileThePiggyBankIsOpen) {
    struct Case {
        const char* name;
        int clears;
        bool introduced;
        bool saves;
    };
    const Case cases[] = {
        {"closed below 2 clears", 1, true, false},
        {"open, not yet introduced", 2, false, false},
        {"open from 2 clears", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.clears, 0);
        DataInfo* open = UserSaveData::PeekDataInfo(UserSaveData::OPEN_INFO);
        ASSERT_NE(open, nullptr);
        open->SetFinishEventInfo(DataInfo::OPEN_PIGGY_BANK, c.introduced);
        const int requests = popupRequests(POPUP_SUCCESS);
        const std::size_t mark = logMark();
        board()->setIsEnddingAction(true);
        board()->Delay_Result_UI_Action();
        EXPECT_EQ(hasLog(kShowLine, mark), c.saves);
        EXPECT_EQ(popupRequests(POPUP_SUCCESS), requests + (c.saves ? 0 : 1)) << "the board opens popup 2 itself";
        EXPECT_EQ(savedBank(), c.saves ? 300 : 0);
        for (int f = 0; f < frames(6.f) && popupRequests(POPUP_SUCCESS) == requests; ++f) step(1);
        EXPECT_EQ(popupRequests(POPUP_SUCCESS), requests + 1);
        EXPECT_EQ(savedBank(), c.saves ? 300 : 0);
    }
}

}  // namespace
