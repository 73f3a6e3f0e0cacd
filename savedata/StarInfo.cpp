#include "savedata/StarInfo.h"

#include <cstdint>
#include <new>

#include "platform/kvstore.h"
#include "savedata/CoinInfo.h"

StarInfo::StarInfo() {
    m_nStarCount = m_nFirstStarCount;
}

DataInfo* StarInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) StarInfo());
}

bool StarInfo::init() {
    if (!DataInfo::init()) return false;
    if (!m_NotFirstLogin) SetStarCount(m_nFirstStarCount);
    m_nStarCount = platform::store().getInt("StarCount", 0);
    return true;
}

bool StarInfo::loadHeartCount() {
    m_nStarCount = platform::store().getInt("StarCount", 0);
    return true;
}

void StarInfo::AddStarCount(int amount) {
    const long long total = static_cast<long long>(m_nStarCount) + amount;
    m_nStarCount = total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : static_cast<int>(total);
    platform::store().setInt("StarCount", m_nStarCount);
    platform::store().flush();
}

void StarInfo::SetStarCount(int count) {
    m_nStarCount = count;
    platform::store().setInt("StarCount", m_nStarCount);
    platform::store().flush();
}

std::string StarInfo::GetStringStarCount() {
    // The star text watches the ads reward where the coin text watches the coin reward.
    if (!CoinInfo::IsRewardFlightRunning(CoinInfo::FLIGHT_REWARD) &&
        !CoinInfo::IsRewardFlightRunning(CoinInfo::FLIGHT_STAR_REWARD) &&
        !CoinInfo::IsRewardFlightRunning(CoinInfo::FLIGHT_ADS_REWARD)) {
        m_strStarCount = std::to_string(m_nStarCount);
    }
    return m_strStarCount;
}
