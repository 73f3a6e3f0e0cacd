/*
 * Buys and restores packs through the purchase listener and checks what is granted and which
 * overlay reveals it. The grant is immediate, so coins and stored values are compared before any
 * frame is stepped, while the reveal comes only on the seventh step. Whether a level is being
 * played decides between overlay 1 and overlay 6 for the shop packs. Each check is relative to a
 * balance and a log mark taken just before the purchase, because the cases in a test share one
 * booted game.
 */
#include <iterator>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "events/PayPiggyBankFx.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "fx/RewardFx.h"
#include "common/CustomLabel.h"
#include "game_fixture.h"
#include "platform/kvstore.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"

namespace {

class PackGrantsTest : public velmora::test::GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(60);
    }
    DataInfo* topic(UserSaveData::eDATA_INFO t) { return UserSaveData::GetInstance()->GetDataInfo(t); }
    MyIapListenerAndroid* iap() { return MyIapListenerAndroid::GetInstance(); }
    int coins() { return topic(UserSaveData::COIN_INFO)->GetCoinCount(); }

    // The text on the plate of the piggy bank's last pay-out (overlay 5), or why there is none.
    static std::string piggyPlateText() {
        // The overlay keeps its plate after a pay-out, so this can return the text of an earlier
        // purchase.
        auto* fx = dynamic_cast<PayPiggyBankFx*>(FxManager::GetInstance()->GetFx(FxManager::FX_PAY_PIGGY_BANK));
        platform::SpriteNode* plate = fx ? fx->getPlate() : nullptr;
        // Each failure returns its own words, so a failed comparison tells a missing plate from a
        // first child that is not a label.
        if (!plate || plate->children().empty()) return "no plate";
        auto* label = dynamic_cast<CustomLabel*>(plate->children().front());
        return label ? label->string() : "no label";
    }
    // The reveals shown since the mark: overlay 1 names each show in the log; overlay 6 writes no
    // line, but runs its actions from the show until its icons have flown.
    std::vector<std::string> overlays(std::size_t mark) const {
        // One entry for each log line, so a reveal shown twice gives two entries and fails the
        // comparison with a single one.
        std::vector<std::string> out(static_cast<std::size_t>(countLog("RewardFx 1", mark)), "overlay 1");
        BaseFx* automatic = FxManager::GetInstance()->GetFx(FxManager::FX_AUTO_REWARD);
        // This looks at the present state and ignores the mark: an overlay 6 still flying from an
        // earlier purchase would be reported too. Let it finish before the next check that expects
        // no overlay.
        if (automatic && automatic->runningActionCount() > 0) out.push_back("overlay 6");
        return out;
    }
};

TEST_F(PackGrantsTest, ShopPackGrantsItsListAndShowsItAfterATenthOfASecond) {
    struct Case {
        bool playing;
        const char* overlay;
    };
    const Case cases[] = {
        {false, "overlay 1"},
        {true, "overlay 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playing);
        game()->getPuzzlePlay()->setIsPlayGame(c.playing);
        const int before = coins();
        const bool adsBefore = topic(UserSaveData::ADS_SKIP_INFO)->GetAdsSkip();
        const int boosterBefore = topic(UserSaveData::BOOSTER_INFO)->GetBoosterCount(0);
        // Taken anew in each case, or the overlay 1 line of the first case would be counted in the
        // second.
        const std::size_t mark = logMark();
        iap()->Buy_Inapp_Item_Success("coin_1000");
        EXPECT_TRUE(hasLog("ItemSDKName: coin_1000", mark));
        EXPECT_EQ(coins(), before + 1000);
        // This pack holds coins only, so the ads state and the booster count must stay as they
        // were.
        EXPECT_EQ(topic(UserSaveData::ADS_SKIP_INFO)->GetAdsSkip(), adsBefore);
        EXPECT_EQ(topic(UserSaveData::BOOSTER_INFO)->GetBoosterCount(0), boosterBefore);
        // Six steps are still too early and the seventh shows the reveal, which pins the delay
        // from both sides.
        step(6);
        EXPECT_TRUE(overlays(mark).empty());
        step(1);
        EXPECT_EQ(overlays(mark), (std::vector<std::string>{c.overlay}));
    }
    game()->getPuzzlePlay()->setIsPlayGame(false);
}

// The shop table gives infinite hearts in seconds. The reward overlay shows them so; the
// automatic reward overlay, shown while a level is played, reads minutes, so its copy carries
// whole minutes. Both label 7200 s "2h"; the grant adds the seconds either way.
TEST_F(PackGrantsTest, HeartTimeIsShownInMinutesOnlyThroughTheAutoRewardOverlay) {
    struct Case {
        const char* pack;
        bool playing;
        const char* shown;
    };
    const Case cases[] = {
        {"coin_40000", false, "MyIapListenerAndroid: overlay 1 shows 0=40000, 1=7200"},
        {"coin_40000", true, "MyIapListenerAndroid: overlay 6 shows 0=40000, 1=120"},
        {"coin_100000", true, "MyIapListenerAndroid: overlay 6 shows 0=100000, 1=360"},
        {"coin_1000", true, "MyIapListenerAndroid: overlay 6 shows 0=1000"},
    };
    // Matched to the cases by index, in seconds: 7200 is shown as 120 minutes and 21600 as 360 by
    // overlay 6. The last pack has no hearts, so it adds 0 and its line has no entry 1.
    const int addedSeconds[] = {7200, 7200, 21600, 0};
    // A running infinite-heart time, so that each grant adds to its end.
    topic(UserSaveData::HEART_INFO)->AddHeartInfTime(60);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.pack) + (c.playing ? " in play" : " at home"));
        game()->getPuzzlePlay()->setIsPlayGame(c.playing);
        // The stored value is the end of the infinite time, not its length. As that end still lies
        // ahead, a grant moves it by exactly its seconds, and the clock does not enter the sum.
        const int endBefore = platform::store().getInt("HeartInfTimeStamp");
        const std::size_t mark = logMark();
        iap()->Buy_Inapp_Item_Success(c.pack);
        EXPECT_EQ(platform::store().getInt("HeartInfTimeStamp"), endBefore + addedSeconds[i]);
        step(7);
        // The whole list is compared, so a second overlay line for the same purchase would fail as
        // well.
        EXPECT_EQ(logStartingWith("MyIapListenerAndroid: overlay", mark), (std::vector<std::string>{c.shown}));
    }
    game()->getPuzzlePlay()->setIsPlayGame(false);
}

// The same two hours of infinite hearts read "2h" on both screens: the home reveal takes seconds,
// the automatic one in play minutes.
TEST_F(PackGrantsTest, APacksInfiniteHeartsReadTwoHoursAtHomeAndInPlay) {
    // Finds the label under the heart icon of either overlay, as both are RewardFx objects. Kind 1
    // is the heart entry, the same number as in the logged "1=7200".
    auto heartLabel = [](FxManager::eFxType number) -> std::string {
        auto* fx = dynamic_cast<RewardFx*>(FxManager::PeekInstance()->GetFx(number));
        if (!fx) return "no overlay";
        platform::SpriteNode* icon = nullptr;
        for (const RewardFx::tRewardItem& item : fx->getRewardItems()) {
            if (item.first == DataInfo::eRewardItemKind(1)) icon = item.second;
        }
        if (!icon || icon->children().empty()) return "no label";
        auto* label = dynamic_cast<CustomLabel*>(icon->children().front());
        return label ? label->string() : "no label";
    };
    for (bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "in play" : "at home");
        game()->getPuzzlePlay()->setIsPlayGame(playing);
        iap()->Buy_Inapp_Item_Success("coin_40000");
        step(7);
        // Each round reads the overlay that belongs to its own screen, so the label left by the
        // home round cannot stand in for the one in play.
        EXPECT_EQ(heartLabel(playing ? FxManager::FX_AUTO_REWARD : FxManager::FX_REWARD), "2h");
    }
    game()->getPuzzlePlay()->setIsPlayGame(false);
}

TEST_F(PackGrantsTest, ItemPackAndPiggyBankFollowTheirOwnRules) {
    game()->getPuzzlePlay()->setIsPlayGame(true);
    int before = coins();
    const int itemBefore = topic(UserSaveData::INGAME_ITEM_INFO)->GetInGameItemCount(3);
    std::size_t mark = logMark();
    iap()->Buy_Inapp_Item_Success("ItemPack");
    EXPECT_EQ(coins(), before + 5000);
    EXPECT_EQ(topic(UserSaveData::INGAME_ITEM_INFO)->GetInGameItemCount(3), itemBefore + 1);
    step(7);
    EXPECT_EQ(overlays(mark), (std::vector<std::string>{"overlay 6"}));
    game()->getPuzzlePlay()->setIsPlayGame(false);
    // Without this wait its actions could still be running when the overlays are checked again
    // below.
    step(150);  // overlay 6 flies its icons home

    DataInfo* piggy = topic(UserSaveData::PIGGY_BANK_INFO);
    piggy->SetPiggyBankCoin(2500);
    // Read back so that the pay-out is compared with what was really stored; the check against
    // 2500 further down shows that the bank took the full amount.
    const int saved = piggy->GetPiggyBankCoin();
    before = coins();
    mark = logMark();
    iap()->Buy_Inapp_Item_Success("PiggyBank");
    // The whole bank is paid out and then emptied: 2500 more coins, and 0 left in the bank.
    EXPECT_EQ(coins(), before + saved);
    EXPECT_EQ(piggy->GetPiggyBankCoin(), 0);
    step(7);
    EXPECT_EQ(saved, 2500);
    EXPECT_EQ(piggyPlateText(), "x2500");

    // Another letter case is a shop name, and no shop pack has it.
    before = coins();
    mark = logMark();
    iap()->Buy_Inapp_Item_Success("piggybank");
    step(7);
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(overlays(mark).empty());
    // The bank is empty by now, so a pay-out by mistake would add no coins and the check on the
    // coins would miss it. The plate still reading the earlier amount is what shows that none ran.
    EXPECT_EQ(piggyPlateText(), "x2500");
}

TEST_F(PackGrantsTest, ReservationRewardIsGivenOnceAndOnceMoreToOldPreRegistrations) {
    platform::KeyValueStore& store = platform::store();
    // Both keys have to be gone for a first claim; the second call below finds both set and gives
    // nothing.
    store.remove("ReservationUser");
    store.remove("ReservationUser2");
    int before = coins();
    iap()->Restore_Inapp_Item_recive("Reservation Reward");
    EXPECT_EQ(coins(), before + 8000);
    EXPECT_EQ(topic(UserSaveData::COIN_INFO)->GetFakeCointCount(), 8000);
    EXPECT_EQ(UserSaveData::GetInstance()->getReservationUser(), 1);
    EXPECT_TRUE(store.getBool("ReservationUser"));
    EXPECT_TRUE(store.getBool("ReservationUser2"));
    before = coins();
    iap()->Restore_Inapp_Item_recive("Reservation Reward");
    EXPECT_EQ(coins(), before);

    // Registered before the second key existed, 20 clears, 3500 coins: given again.
    store.remove("ReservationUser2");
    // Only the second key is missing here, so these two values describe the old player who is
    // given the reward again.
    UserSaveData::GetInstance()->SetGameClearCount(20);
    topic(UserSaveData::COIN_INFO)->SetCoinCount(3500);
    iap()->Restore_Inapp_Item_recive("Reservation Reward");
    // 3500 + 8000; the second key is then set again, as after a first claim.
    EXPECT_EQ(coins(), 11500);
    EXPECT_TRUE(store.getBool("ReservationUser2"));
}

TEST_F(PackGrantsTest, NoAdsRestoredGrantsOnlyTheNoAdsState) {
    // Cleared first, so that the true read below can only come from the restore.
    topic(UserSaveData::ADS_SKIP_INFO)->SetAdsSkip(false);
    const int before = coins();
    const std::size_t mark = logMark();
    iap()->Restore_Inapp_Item_recive("noads");
    // Steps as far as a reveal would need to appear, otherwise the empty overlay list would prove
    // nothing.
    step(7);
    EXPECT_TRUE(topic(UserSaveData::ADS_SKIP_INFO)->GetAdsSkip());
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(overlays(mark).empty());
}

}  // namespace
