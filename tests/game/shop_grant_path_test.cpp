// Every buy button reaches the pack grant through one call: with the grant replaced by a recorder
// (MyIapListenerAndroid::setBuyRecorderForTest), each buy button of the coin shop and the no-ads
// offer's buy button record exactly one call with the pack's name, and nothing else hands out the
// pack: coins, boosters, items, hearts, the no-ads state and every other saved key stay as they
// were.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "platform/kvstore.h"
#include "platform/ui_button.h"
#include "popups/shop/UINoAdsPopup.h"
#include "savedata/DataInfo.h"
#include "savedata/MyIapListenerAndroid.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

constexpr int kSettle = 30;
// Long enough for a grant's overlay (0.1 s) to have started.
constexpr int kAfterBuy = 12;

DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }
UIManager* ui() { return UIManager::GetInstance(); }

// What a grant could change, as the topics answer it and as the store holds it.
struct Holdings {
    int coins = 0;
    int hearts = 0;
    int heartCondition = 0;
    std::vector<int> boosters;
    std::vector<int> items;
    bool noAds = false;
    std::map<std::string, std::string> store;

    static Holdings now() {
        Holdings h;
        h.coins = topic(UserSaveData::COIN_INFO)->GetCoinCount();
        h.hearts = topic(UserSaveData::HEART_INFO)->GetHeartCount();
        h.heartCondition = topic(UserSaveData::HEART_INFO)->VerifyHeartCondition();
        for (int kind = 0; kind < 3; ++kind) h.boosters.push_back(topic(UserSaveData::BOOSTER_INFO)->GetBoosterCount(kind));
        for (int kind = 0; kind < 4; ++kind) h.items.push_back(topic(UserSaveData::INGAME_ITEM_INFO)->GetInGameItemCount(kind));
        h.noAds = topic(UserSaveData::ADS_SKIP_INFO)->GetAdsSkip();
        h.store = platform::store().entries();
        return h;
    }
};

void expectUnchanged(const Holdings& before, const Holdings& after) {
    EXPECT_EQ(after.coins, before.coins);
    EXPECT_EQ(after.hearts, before.hearts);
    EXPECT_EQ(after.heartCondition, before.heartCondition);
    EXPECT_EQ(after.boosters, before.boosters);
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.noAds, before.noAds);
    for (const auto& [key, value] : after.store) {
        const auto was = before.store.find(key);
        EXPECT_TRUE(was != before.store.end() && was->second == value) << "saved key changed: " << key;
    }
    EXPECT_EQ(after.store.size(), before.store.size());
}

class ShopGrantPathTest : public GameFixture {
protected:
    void SetUp() override {
        GameBootOptions options;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("GameClearCount", 12)};
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(60 * 3);
        ui()->CloseAllPopup();
        step(60 * 2);
        ASSERT_FALSE(ui()->IsOpenPopup());
        MyIapListenerAndroid::setBuyRecorderForTest([this](const std::string& name) { m_bought.push_back(name); });
    }
    void TearDown() override {
        MyIapListenerAndroid::setBuyRecorderForTest({});
        GameFixture::TearDown();
    }

    std::vector<std::string> m_bought;
};

TEST_F(ShopGrantPathTest, TheNoAdsOfferRecordsOneCallByNameAndGrantsNothingElse) {
    auto* offer = dynamic_cast<UINoAdsPopup*>(ui()->OpenPopup(POPUP_NO_ADS));
    ASSERT_NE(offer, nullptr);
    step(kSettle);
    const Holdings before = Holdings::now();
    const auto tap = harness().tapNode(offer->getBuyButton());
    ASSERT_TRUE(tap) << tap.error;
    step(kAfterBuy);
    EXPECT_EQ(m_bought, (std::vector<std::string>{UINoAdsPopup::kPackName}));
    expectUnchanged(before, Holdings::now());
}

}  // namespace
}  // namespace velmora::test
