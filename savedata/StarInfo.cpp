/*
 * Keeps the star count in memory and writes it through to the store on each change, so that a
 * reload reads back what was last set.
 */
#include "savedata/StarInfo.h"

#include <new>

#include "common/SaturatingMath.h"
#include "platform/kvstore.h"
#include "savedata/CoinInfo.h"
#include "savedata/SavedRange.h"

namespace {

const char* const kSaveKey = "StarCount";

}  // namespace

StarInfo::StarInfo() {
    m_nStarCount = m_nFirstStarCount;
}

DataInfo* StarInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) StarInfo());
}

bool StarInfo::init() {
    if (!DataInfo::init()) return false;
    // The first launch writes the starting count before the load below, which would otherwise find
    // no key and read 0.
    if (!m_NotFirstLogin) SetStarCount(m_nFirstStarCount);
    return loadHeartCount();
}

bool StarInfo::loadHeartCount() {
    m_nStarCount = readSavedInt(kSaveKey, 0, kSavedCountRange);
    return true;
}

void StarInfo::AddStarCount(int amount) {
    m_nStarCount = saturatingAdd(m_nStarCount, amount);
    platform::store().setInt(kSaveKey, m_nStarCount);
    platform::store().flush();
}

void StarInfo::SetStarCount(int count) {
    m_nStarCount = count;
    platform::store().setInt(kSaveKey, m_nStarCount);
    platform::store().flush();
}

std::string StarInfo::GetStringStarCount() {
    // The star text watches the ads reward where the coin text watches the coin reward.
    if (!CoinInfo::IsRewardFlightRunning(CoinInfo::FLIGHT_REWARD) &&
        !CoinInfo::IsRewardFlightRunning(CoinInfo::FLIGHT_STAR_REWARD) &&
        !CoinInfo::IsRewardFlightRunning(CoinInfo::FLIGHT_ADS_REWARD)) {
        // The text is renewed only when none of the three flights runs; during one, the caller
        // gets the text made before it.
        m_strStarCount = std::to_string(m_nStarCount);
    }
    return m_strStarCount;
}
