// Every buy button reaches the pack grant through one call: with the grant replaced by a recorder
// (MyIapListenerAndroid::setBuyRecorderForTest), each buy button of the coin shop (both lists) and the no-ads
// offer's buy button record exactly one call with the pack's name, and nothing else hands out the
// pack: coins, boosters, items, hearts, the no-ads state and every other saved key stay as they
// were.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"

#include "platform/kvstore.h"
#include "platform/ui_button.h"
#include "platform/ui_list.h"
#include "popups/shop/UIInAppShopPopup.h"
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

// The buy buttons below `node`, in tree order.
void collectBuyButtons(platform::Node* node, std::vector<platform::ui::PushButton*>& out) {
    for (platform::Node* child : node->children()) {
        auto* button = dynamic_cast<platform::ui::PushButton*>(child);
        if (button && button->tag() == UIInAppShopPopup::kTagBuyButton) out.push_back(button);
        collectBuyButtons(child, out);
    }
}

// The pack name of the shop table's full list for a pack Index; empty when none has it.
std::string packName(int index) {
    const auto table = topic(UserSaveData::IN_APP_SHOP_INFO)->GetInAppShopItems();
    const auto all = table.find(false);
    if (all == table.end()) return std::string();
    for (const DataInfo::tInAppItem& pack : all->second) {
        if (pack.Index == index) return pack.SDKBoxName;
    }
    return std::string();
}

class ShopGrantPathTest : public GameFixture {
protected:
    void SetUp() override {
        GameBootOptions options;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("GameClearCount", 12)};
        ASSERT_TRUE(bootGame(options));
        // No daily calendar at the title's end: closing it would claim and leave its reward
        // overlay waiting for a tap.
        UserSaveData::GetInstance()->GetDataInfo(UserSaveData::DAILY_REWARD_INFO)->SetCanGetReward(false);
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

    UIInAppShopPopup* openShop() {
        auto* shop = dynamic_cast<UIInAppShopPopup*>(ui()->OpenPopup(POPUP_IN_APP_SHOP));
        EXPECT_NE(shop, nullptr);
        step(kSettle);
        return shop;
    }

    std::vector<std::string> m_bought;
};

TEST_F(ShopGrantPathTest, EveryShopRowRecordsOneCallWithItsPackNameAndGrantsNothingElse) {
    UIInAppShopPopup* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const struct {
        const char* name;
        platform::ui::ListBox* list;
        bool full;
    } lists[] = {
        {"pre-view list", shop->getPreScroll(), false},
        {"full list", shop->getAllScroll(), true},
    };
    ui()->CloseAllPopup();
    step(kSettle);

    std::vector<std::string> fullListNames;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        ASSERT_NE(l.list, nullptr);
        std::vector<platform::ui::PushButton*> buttons;
        collectBuyButtons(l.list, buttons);
        ASSERT_FALSE(buttons.empty());
        for (platform::ui::PushButton* button : buttons) {
            const std::string expected = packName(button->userValue());
            SCOPED_TRACE(testing::Message() << "pack " << button->userValue() << " " << expected);
            ASSERT_FALSE(expected.empty()) << "a buy button of no pack";
            ASSERT_EQ(openShop(), shop);
            if (l.full) {
                shop->touchEvent(shop->getNextButton(), platform::ui::kTouchEnded);
                step(1);
            }
            m_bought.clear();
            const Holdings before = Holdings::now();
            shop->touchEvent(button, platform::ui::kTouchEnded);
            step(kAfterBuy);
            EXPECT_EQ(m_bought, std::vector<std::string>{expected});
            expectUnchanged(before, Holdings::now());
            if (l.full) fullListNames.push_back(expected);
            ui()->CloseAllPopup();
            step(kSettle);
        }
    }
    // The full list sells every pack of the table, each once.
    std::vector<std::string> tableNames;
    const auto table = topic(UserSaveData::IN_APP_SHOP_INFO)->GetInAppShopItems();
    ASSERT_EQ(table.count(false), 1u);
    for (const DataInfo::tInAppItem& pack : table.at(false)) tableNames.push_back(pack.SDKBoxName);
    std::sort(tableNames.begin(), tableNames.end());
    std::sort(fullListNames.begin(), fullListNames.end());
    EXPECT_EQ(fullListNames, tableNames);
}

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
