/*
 * Keeps the coin balance in memory and has AddCoinCount and SetCoinCount write it to the key-value
 * store and flush at once. On a first launch init seeds the store, then reads the balance back as
 * on a later launch. The displayed text is a separate cached string, rebuilt on request only while
 * none of three reward flights runs.
 */
#include "savedata/CoinInfo.h"

#include <new>
#include <utility>

#include "common/SaturatingMath.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/SavedRange.h"
#include "ui/EventManager.h"

namespace {

const char* const kSaveKey = "CoinCount";

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
std::function<bool(CoinInfo::eRewardFlightTag)>& rewardFlightTest() {
    static std::function<bool(CoinInfo::eRewardFlightTag)> test;
    return test;
}

}  // namespace

bool CoinInfo::IsRewardFlightRunning(eRewardFlightTag tag) {
    const auto& test = rewardFlightTest();
    if (test) return test(tag);
    EventManager* events = EventManager::GetInstance();
    if (!events) return false;
    switch (tag) {
        case FLIGHT_REWARD: return events->IsRewardRunning();
        case FLIGHT_STAR_REWARD: return events->IsStarRewardRunning();
        case FLIGHT_COIN_REWARD: return events->IsCoinRewardRunning();
        case FLIGHT_ADS_REWARD: return events->IsAdsRunning();
    }
    return false;
}

void CoinInfo::SetRewardFlightTest(std::function<bool(eRewardFlightTag)> test) {
    rewardFlightTest() = std::move(test);
}

CoinInfo::CoinInfo() {
    m_nCoinCount = m_nFirstCoinCount;
}

DataInfo* CoinInfo::createDataInfo() {
    return finishCreate(new (std::nothrow) CoinInfo());
}

bool CoinInfo::init() {
    if (!DataInfo::init()) return false;
    // Stores the starting 300 on a first launch only; later this would overwrite the saved
    // balance.
    if (!m_NotFirstLogin) SetCoinCount(m_nFirstCoinCount);
    return loadCoinCount();
}

bool CoinInfo::loadCoinCount() {
    m_nCoinCount = readSavedInt(kSaveKey, 0, kSavedCountRange);
    return true;
}

void CoinInfo::AddCoinCount(int amount) {
    m_nCoinCount = saturatingAdd(m_nCoinCount, amount);
    platform::log("Coin Add: %d", m_nCoinCount);
    platform::store().setInt(kSaveKey, m_nCoinCount);
    platform::store().flush();
}

void CoinInfo::SetCoinCount(int count) {
    m_nCoinCount = count;
    platform::store().setInt(kSaveKey, m_nCoinCount);
    platform::store().flush();
}

std::string CoinInfo::GetStringCoinCount() {
    if (!IsRewardFlightRunning(FLIGHT_REWARD) && !IsRewardFlightRunning(FLIGHT_STAR_REWARD) &&
        !IsRewardFlightRunning(FLIGHT_COIN_REWARD)) {
        // Subtracted in 64 bits so extreme values cannot overflow: 300 coins with 50 fake show
        // "250". During a flight the previous text is returned, empty if none was built yet.
        m_strCoinCount = std::to_string(static_cast<long long>(m_nCoinCount) - m_nFakeCoinCount);
    }
    return m_strCoinCount;
}
