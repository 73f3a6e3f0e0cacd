#include "bridge/ADSManager.h"

#include <cstdint>

#include "platform/java.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace {

// The activity's ShowADs argument for each kind of ad.
constexpr std::int32_t kShowInterstitial = 6;
constexpr std::int32_t kShowRewardVideo = 7;

void callShowAds(std::int32_t kind) {
    platform::java().callStatic<bool>(platform::kActivityClass, "ShowADs", "(I)V", kind);
}

// True when the player has bought the removal of ads (the no-ads topic).
bool adsRemoved() {
    UserSaveData* save = UserSaveData::GetInstance();
    if (!save) return false;
    DataInfo* adsSkip = save->GetDataInfo(UserSaveData::ADS_SKIP_INFO);
    return adsSkip && adsSkip->GetAdsSkip();
}

}  // namespace

ADSManager* ADSManager::m_pInstance = nullptr;

ADSManager* ADSManager::GetInstance() {
    if (!m_pInstance) m_pInstance = new ADSManager();
    return m_pInstance;
}

bool ADSManager::DestroyInstance() {
    if (!m_pInstance) return false;
    delete m_pInstance;
    m_pInstance = nullptr;
    return true;
}

void ADSManager::ShowAds_Interstitial(ADS_TYPE type) {
    if (adsRemoved()) return;
    m_eAdsType = type;
    m_bRewardPending = false;
    callShowAds(kShowInterstitial);
}

void ADSManager::ShowAds_Reward(ADS_TYPE type) {
    m_eAdsType = type;
    // Set before the activity is asked: its answer may arrive at any later frame.
    m_bRewardPending = true;
    callShowAds(kShowRewardVideo);
}

bool ADSManager::TakePendingReward() {
    const bool pending = m_bRewardPending;
    m_bRewardPending = false;
    return pending;
}

void ADSManager::tick_for_TimeCheck() {}
