/*
 * Hands bought or restored items to the player by name. Buy_Inapp_Item_Success adds the contents
 * to the save topics at once and only then schedules an overlay, so a missing overlay costs the
 * animation and not the reward. Five names have rules of their own, and other names are looked up
 * in the shop table. Reward lists are normalized before they are indexed, and infinite-heart time
 * stays in seconds until the list for the auto-reward overlay is made. Restore_Inapp_Item_recive
 * works without overlays.
 */
#include "savedata/MyIapListenerAndroid.h"

#include <map>
#include <new>
#include <string>
#include <utility>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "fx/BaseFx.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

MyIapListenerAndroid* MyIapListenerAndroid::m_pInstance = nullptr;
// Static like the instance, so a recorder stays in force for all later buys until an empty
// function replaces it.
std::function<void(const std::string&)> MyIapListenerAndroid::s_fnBuyRecorderForTest;

namespace {
const char* const kReservationUserKey = "ReservationUser";
const char* const kReservationUser2Key = "ReservationUser2";
// The automatic reward overlay reads the infinite-heart time in minutes; the lists hold seconds.
constexpr int kSecondsPerMinute = 60;

// Null when there is no save holder or it has no such topic, so callers test the result before
// each grant and one absent topic does not stop the others.
DataInfo* topic(UserSaveData::eDATA_INFO type) {
    UserSaveData* save = UserSaveData::GetInstance();
    return save ? save->GetDataInfo(type) : nullptr;
}

BaseFx* overlay(FxManager::eFxType type) {
    FxManager* fx = FxManager::GetInstance();
    return fx ? fx->GetFx(type) : nullptr;
}

// The non-zero amounts of a list as "kind=amount, ...", for the log.
std::string describeRewards(const std::vector<int>& list) {
    std::string text;
    for (std::size_t kind = 0; kind < list.size(); ++kind) {
        // Zero kinds are left out: 5000 at index 0 and 1 at index 6 give "0=5000, 6=1".
        if (list[kind] == 0) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(kind) + "=" + std::to_string(list[kind]);
    }
    return text.empty() ? std::string("nothing") : text;
}

bool isLevelPlaying() {
    GameManager* game = GameManager::PeekInstance();
    PuzzlePlay* board = game ? game->getPuzzlePlay() : nullptr;
    return board && board->getIsPlayGame();
}
}  // namespace

MyIapListenerAndroid* MyIapListenerAndroid::GetInstance() {
    // The allocation does not throw, so the result can be null; a later call then tries again.
    if (!m_pInstance) m_pInstance = new (std::nothrow) MyIapListenerAndroid();
    return m_pInstance;
}

std::vector<int> MyIapListenerAndroid::normalized(const std::vector<int>& items) {
    std::vector<int> list(items);
    // Makes every reward kind's index valid for the callers. A list of three amounts gets eight
    // zeros appended, and entries past the eleventh are dropped.
    list.resize(kRewardListSize, 0);
    return list;
}

// The work is dropped, not postponed, when there is no game manager. Callers therefore put only
// overlays in here and do the grants beforehand.
void MyIapListenerAndroid::runAfterFxDelay(std::function<void()> fn) {
    GameManager* game = GameManager::PeekInstance();
    if (!game) {
        platform::log("MyIapListenerAndroid: no root layer, the overlay is not shown");
        return;
    }
    // The function runs after the caller has returned, so what it needs must be captured by value.
    game->run(platform::act::sequence({platform::act::wait(kRewardFxDelay), platform::act::call(std::move(fn))}));
}

// Each amount goes to the topic that owns it, with infinite-heart time in seconds. The no-ads
// entry is a switch and not an amount: any non-zero value turns ads off, and zero leaves the state
// as it was.
void MyIapListenerAndroid::grantRewardList(const std::vector<int>& items) {
    const std::vector<int> list = normalized(items);
    if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) hearts->AddHeartInfTime(list[DataInfo::REWARD_HEART_INF_TIME]);
    if (DataInfo* coins = topic(UserSaveData::COIN_INFO)) coins->AddCoinCount(list[DataInfo::REWARD_COIN]);
    if (list[DataInfo::REWARD_NO_ADS] != 0) {
        if (DataInfo* ads = topic(UserSaveData::ADS_SKIP_INFO)) ads->SetAdsSkip(true);
    }
    if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
        // Relies on the three booster kinds having consecutive reward indexes in the same order as
        // the booster numbers. The in-game items below need the same of their four.
        for (int kind = 0; kind < 3; ++kind) boosters->AddBoosterCount(kind, list[DataInfo::REWARD_BOOSTER_1 + kind]);
    }
    if (DataInfo* items4 = topic(UserSaveData::INGAME_ITEM_INFO)) {
        for (int kind = 0; kind < 4; ++kind) items4->AddInGameItemCount(kind, list[DataInfo::REWARD_INGAME_ITEM_1 + kind]);
    }
}

// Works on a copy, so the granted list keeps its seconds. With 7200 in the infinite-heart entry
// the result holds 120 during a level and 7200 otherwise.
std::vector<int> MyIapListenerAndroid::shownRewardList(const std::vector<int>& items, bool playing) {
    std::vector<int> list = normalized(items);
    // Whole minutes: the shop's infinite-heart times are whole minutes.
    if (playing) list[DataInfo::REWARD_HEART_INF_TIME] /= kSecondsPerMinute;
    return list;
}

void MyIapListenerAndroid::showRewardList(const std::vector<int>& items) {
    // Decided once, before the delay, and captured below. The unit in the list and the overlay
    // that reads it then still agree if the level ends during the wait.
    const bool playing = isLevelPlaying();
    std::vector<int> list = shownRewardList(items, playing);
    runAfterFxDelay([playing, list]() {
        const FxManager::eFxType number = playing ? FxManager::FX_AUTO_REWARD : FxManager::FX_REWARD;
        // Looked up when the delay is over, so no overlay pointer is held across the wait.
        BaseFx* fx = overlay(number);
        if (!fx) {
            platform::log("MyIapListenerAndroid: no reward overlay");
            return;
        }
        platform::log("MyIapListenerAndroid: overlay %d shows %s", static_cast<int>(number),
                      describeRewards(list).c_str());
        if (playing) {
            fx->RunShowAutoRewardFx(list);
        } else {
            fx->RunShowRewardFx(list);
        }
    });
}

void MyIapListenerAndroid::setBuyRecorderForTest(std::function<void(const std::string&)> recorder) {
    s_fnBuyRecorderForTest = std::move(recorder);
}

void MyIapListenerAndroid::Buy_Inapp_Item_Success(const std::string& name) {
    if (s_fnBuyRecorderForTest) {
        s_fnBuyRecorderForTest(name);
        return;
    }
    if (name == "BeginnerPack") {
        DataInfo* pack = topic(UserSaveData::BEGINNERS_PACK);
        if (!pack) return;
        const DataInfo::tPackContents record = pack->GetBeginnersPackItems();
        grantRewardList(record.Items);
        showRewardList(record.Items);
        return;
    }
    if (name == "StarterPack") {
        DataInfo* pack = topic(UserSaveData::SPECIAL_PACK_INFO);
        if (!pack) return;
        // The contents are copied before the condition changes, so the grant and the overlay both
        // use the list as it was when the pack was bought.
        const DataInfo::tPackContents record = pack->GetSpecialPackItems();
        pack->SetSpecialPackCondition(DataInfo::SPECIAL_PACK_BOUGHT);
        grantRewardList(record.Items);
        showRewardList(record.Items);
        return;
    }
    if (name == "MagicPassGoldTicket") {
        if (DataInfo* pass = topic(UserSaveData::MAGIC_PASS_INFO)) pass->fnMagicPassGoldTicketBuyResult();
        runAfterFxDelay([]() {
            if (BaseFx* fx = overlay(FxManager::FX_MAGIC_PASS_GOLD_TICKET_UNLOCK)) fx->RunMagicPassTicketUnlockFx();
        });
        return;
    }
    if (name == "ItemPack") {
        const int coins = 5000;
        if (DataInfo* coinTopic = topic(UserSaveData::COIN_INFO)) coinTopic->AddCoinCount(coins);
        if (DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO)) {
            for (int kind = 0; kind < 4; ++kind) items->AddInGameItemCount(kind, 1);
        }
        // This list only feeds the overlay, as the grant is made directly above. A change to the
        // pack has to be made in both places.
        showRewardList({coins, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0});
        return;
    }
    if (name == "PiggyBank") {
        DataInfo* piggy = topic(UserSaveData::PIGGY_BANK_INFO);
        // The amount is read before the bank is set to zero, and the overlay gets this saved
        // number because the bank is already empty when it runs.
        const int amount = piggy ? piggy->GetPiggyBankCoin() : 0;
        if (DataInfo* coins = topic(UserSaveData::COIN_INFO)) coins->AddCoinCount(amount);
        if (piggy) piggy->SetPiggyBankCoin(0);
        runAfterFxDelay([amount]() {
            if (BaseFx* fx = overlay(FxManager::FX_PAY_PIGGY_BANK)) fx->RunShowPayPiggyBankFx(amount);
        });
        return;
    }

    // Reached only by names not handled above, so a table pack that carries one of those five
    // names would not be granted from its row.
    DataInfo* shop = topic(UserSaveData::IN_APP_SHOP_INFO);
    if (!shop) return;
    const std::map<bool, std::vector<DataInfo::tInAppItem>> table = shop->GetInAppShopItems();
    // Key false holds the full list; the preview list under key true has only part of the packs.
    const auto full = table.find(false);
    if (full == table.end()) return;
    for (const DataInfo::tInAppItem& pack : full->second) {
        // The first pack with the name is granted and the loop then returns, so a later row with
        // the same SDKBoxName has no effect.
        if (pack.SDKBoxName != name) continue;
        platform::log("ItemSDKName: %s", name.c_str());
        const std::vector<int> items = normalized(pack.Items);
        if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) hearts->AddHeartInfTime(items[DataInfo::REWARD_HEART_INF_TIME]);
        platform::log("Heart Inf");
        if (DataInfo* coins = topic(UserSaveData::COIN_INFO)) coins->AddCoinCount(items[DataInfo::REWARD_COIN]);
        platform::log("Coin");
        if (items[DataInfo::REWARD_NO_ADS] != 0) {
            if (DataInfo* ads = topic(UserSaveData::ADS_SKIP_INFO)) ads->SetAdsSkip(true);
            platform::log("Ads");
        }
        DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO);
        static const char* const kBoosterLogs[] = {"Booster1", "Booster2", "Booster3"};
        for (int kind = 0; kind < 3; ++kind) {
            if (boosters) boosters->AddBoosterCount(kind, items[DataInfo::REWARD_BOOSTER_1 + kind]);
            platform::log("%s", kBoosterLogs[kind]);
        }
        DataInfo* inGame = topic(UserSaveData::INGAME_ITEM_INFO);
        static const char* const kItemLogs[] = {"InGame1", "InGame2", "InGame3", "InGame4"};
        for (int kind = 0; kind < 4; ++kind) {
            if (inGame) inGame->AddInGameItemCount(kind, items[DataInfo::REWARD_INGAME_ITEM_1 + kind]);
            platform::log("%s", kItemLogs[kind]);
        }
        // Plain hearts are granted only on this path; grantRewardList leaves them out.
        if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) hearts->AddHeartCount(items[DataInfo::REWARD_HEART]);
        platform::log("Heart");
        showRewardList(items);
        return;
    }
    platform::log("MyIapListenerAndroid: no pack named %s", name.c_str());
}

void MyIapListenerAndroid::Restore_Inapp_Item_recive(const std::string& name) {
    if (name == "Reservation Reward") {
        platform::KeyValueStore& store = platform::store();
        UserSaveData* save = UserSaveData::GetInstance();
        DataInfo* coins = topic(UserSaveData::COIN_INFO);
        bool grant = false;
        // An absent key reads as false, so the first request is granted whatever the clear count
        // or coins are.
        if (!store.getBool(kReservationUserKey, false)) {
            grant = true;
        } else if (store.getBool(kReservationUser2Key, false)) {
            // Both flags are set by a grant, so this branch refuses every later request. With only
            // the first flag set, the limits below decide: 30 clears and 3999 coins still pass,
            // while 31 clears or 4000 coins do not. A refusal writes nothing, so the next request
            // is judged afresh.
            grant = false;
        } else if (save && save->getGameClearCount() > 30) {
            grant = false;
        } else if (coins && coins->GetCoinCount() > 3999) {
            grant = false;
        } else {
            grant = true;
        }
        if (!grant) return;
        if (coins) {
            coins->AddCoinCount(kReservationCoins);
            coins->SetFakeCointCount(kReservationCoins);
        }
        if (save) save->setReservationUser(1);
        store.setBool(kReservationUserKey, true);
        store.setBool(kReservationUser2Key, true);
        // Written out at once so that the flags which block a second grant are stored together
        // with it.
        store.flush();
        return;
    }
    // Restoring the starter pack brings back only the no-ads state; its other contents are not
    // added again.
    if (name == "noads" || name == "StarterPack") {
        if (DataInfo* ads = topic(UserSaveData::ADS_SKIP_INFO)) ads->SetAdsSkip(true);
    }
}
