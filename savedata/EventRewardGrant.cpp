// One event reward added to its topic.
#include "savedata/EventRewardGrant.h"

#include <cstdint>

#include "common/SaturatingMath.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace eventreward {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

// The result can be null when the topic is not filed, so each branch of Grant tests it and then
// drops the reward silently.
DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }

}  // namespace

void Grant(int kind, int count) {
    if (kind == DataInfo::REWARD_COIN) {
        if (DataInfo* coins = topic(UserSaveData::COIN_INFO)) coins->AddCoinCount(count);
    } else if (kind == DataInfo::REWARD_HEART_INF_TIME) {
        if (DataInfo* hearts = topic(UserSaveData::HEART_INFO)) {
            // The product is widened first because it can pass the int range: 40,000,000 minutes
            // make 2,400,000,000 seconds, which an int multiplication would overflow before the
            // clamp.
            hearts->AddHeartInfTime(clampToInt(static_cast<std::int64_t>(count) * kSecondsPerMinute));
        }
    } else if (kind >= DataInfo::REWARD_BOOSTER_1 && kind <= DataInfo::REWARD_BOOSTER_3) {
        if (DataInfo* boosters = topic(UserSaveData::BOOSTER_INFO)) {
            // Boosters are indexed from 0, so kind 4 gives 4 - 3 = 1, the second booster.
            boosters->AddBoosterCount(kind - DataInfo::REWARD_BOOSTER_1, count);
        }
    } else if (kind >= DataInfo::REWARD_INGAME_ITEM_1 && kind <= DataInfo::REWARD_INGAME_ITEM_4) {
        if (DataInfo* items = topic(UserSaveData::INGAME_ITEM_INFO)) {
            // Same zero-based offset: kind 9 gives index 3.
            items->AddInGameItemCount(kind - DataInfo::REWARD_INGAME_ITEM_1, count);
        }
    }
}

}  // namespace eventreward
