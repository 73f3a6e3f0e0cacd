/*
 * Loads the reward table and the saved claim state, then decides once, during init, whether a
 * reward can be claimed. That decision compares the clock with the last claim and asks the unlock
 * topic held by UserSaveData. Afterwards the setters change memory and store together. Recording a
 * claim, advancing the day and clearing the claimable flag are three independent calls, so a
 * caller that grants a reward has to make each one it needs.
 */
#include "savedata/DailyRewardInfo.h"

#include <cstdint>
#include <iostream>
#include <new>

#include "common/CSVReader.h"
#include "common/SaturatingMath.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/SavedRange.h"
#include "savedata/SavedText.h"
#include "savedata/UserSaveData.h"

namespace {

const char* const kTablePath = "data/daily_reward/daily_reward.csv";
// One slot per reward kind, from REWARD_COIN at 0 to REWARD_HEART at 10; a new kind needs this
// raised too.
constexpr std::size_t kRewardListSize = 11;
// The calendar's days are 0 to 6; a step past the last starts it again.
constexpr int kLastRewardDay = 6;

// The wall clock as the saved moments hold it: the low 32 bits, signed.
int nowSeconds32() {
    return static_cast<int>(static_cast<std::uint32_t>(platform::clock::nowSeconds()));
}

}  // namespace

DataInfo* DailyRewardInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) DailyRewardInfo());
}

bool DailyRewardInfo::init() {
    if (!DataInfo::init()) return false;
    if (!m_NotFirstLogin) {
        SetCurrentRewardDay(0);
        SetCanGetReward(false);
    }
    // A failed table load fails init, so finishCreate releases the topic and returns null.
    if (!loadDailyRewardTable()) return false;
    loadLastGetRewardTimeStamp();
    loadLastGetRewardDay();
    loadCurrentRewardDay();
    loadCanGetReward();
    // Has to follow the loads, because it compares now with the last claim's moment read above.
    computeGetDailyReward();
    return true;
}

bool DailyRewardInfo::loadDailyRewardTable() {
    const std::string text = platform::files().readText(kTablePath);
    CCSVReader reader(std::cin, ",");
    if (text.empty() || !reader.CSVRead(text.c_str())) {
        platform::log("Can't load");
        return false;
    }
    m_vecDailyRewardItems.clear();
    // Starts at 1 because row 0 is not a reward day; cells are looked up by column name.
    for (int row = 1; row < reader.getRowCount(); ++row) {
        tDailyRewardItem item;
        item.Day = truncateToInt(reader.getDataVal(row, "Day"));
        item.Items = readPaddedHashList(reader.getDataChar(row, "Items"), kRewardListSize);
        m_vecDailyRewardItems.push_back(item);
    }
    return true;
}

bool DailyRewardInfo::loadLastGetRewardTimeStamp() {
    m_nLastGetRewardTimeStamp = readSavedInt("LastGetRewardTimeStamp", 0, kSavedMomentRange);
    return true;
}

bool DailyRewardInfo::loadLastGetRewardDay() {
    m_nLastGetRewardDay = platform::store().getInt("LastGetRewardDay", 0);
    return true;
}

bool DailyRewardInfo::loadCurrentRewardDay() {
    m_nCurrentRewardDay = readSavedInt("CurrentRewardDay", 0, kSavedCountRange);
    return true;
}

bool DailyRewardInfo::loadCanGetReward() {
    m_bCanGetReward = platform::store().getInt("CanGetReward", 0) != 0;
    return true;
}

void DailyRewardInfo::computeGetDailyReward() {
    m_bCanGetReward = false;
    const int now = nowSeconds32();
    // A clock set back to or before the last claim yields no reward, even on a different date.
    if (now <= m_nLastGetRewardTimeStamp) return;

    // The whole local date decides, not only the day of the month: a claim on 5 January must
    // not block 5 February. Without a claim yet (moment 0 or less) there is no date to match.
    if (m_nLastGetRewardTimeStamp > 0) {
        const platform::clock::LocalTime today = platform::clock::localTime(now);
        const platform::clock::LocalTime last = platform::clock::localTime(m_nLastGetRewardTimeStamp);
        if (today.year == last.year && today.month == last.month && today.day == last.day) return;
    }

    UserSaveData* holder = UserSaveData::GetInstance();
    DataInfo* open = holder ? holder->GetDataInfo(UserSaveData::OPEN_INFO) : nullptr;
    // Without the unlock topic the flag stays false, so that topic must be reachable before this
    // one is initialised.
    if (!open) return;
    if (open->IsEventTutoFinished(OPEN_DAILY_REWARD)) return;
    if (open->IsEventOpenLevel(OPEN_DAILY_REWARD)) m_bCanGetReward = true;
}

void DailyRewardInfo::SetCurrentRewardDay(int day) {
    m_nCurrentRewardDay = day;
    platform::store().setInt("CurrentRewardDay", m_nCurrentRewardDay);
    platform::store().flush();
}

void DailyRewardInfo::AddCurrentRewardDay(int days) {
    const int day = saturatingAdd(m_nCurrentRewardDay, days);
    // Any overshoot restarts at 0 and the excess is dropped: day 6 plus 1 gives 0, and day 5 plus
    // 4 also gives 0, not 2.
    m_nCurrentRewardDay = day > kLastRewardDay ? 0 : day;
    platform::store().setInt("CurrentRewardDay", m_nCurrentRewardDay);
    platform::store().flush();
}

void DailyRewardInfo::UpdateLastGetRewardTimeAndStamp() {
    // The clock is read once, so the saved day and moment describe the same instant even around
    // midnight.
    const int now = nowSeconds32();
    m_nLastGetRewardTimeStamp = now;
    m_nLastGetRewardDay = platform::clock::localTime(now).day;
    platform::store().setInt("LastGetRewardDay", m_nLastGetRewardDay);
    platform::store().setInt("LastGetRewardTimeStamp", m_nLastGetRewardTimeStamp);
    platform::store().flush();
}

void DailyRewardInfo::SetCanGetReward(bool can) {
    m_bCanGetReward = can;
    platform::store().setInt("CanGetReward", can ? 1 : 0);
    platform::store().flush();
}
