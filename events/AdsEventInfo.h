#pragma once
// Data topic 17: the daily rewarded videos. Keeps the day's watched count ("AdsWatchCount") with
// the date it belongs to ("AdsEvnet_Year", "AdsEvnet_Month", "AdsEvnet_Day") and the event's
// condition, which the side buttons and the popup read: 1 while videos are left today, 2 once
// three were watched or the day is over. The popup's time-left text comes with the popup.
//
// Invariants: every frame a new local date resets the count to 0 (saved) before the condition is
// computed; the condition is 0 only until the first frame; a count of 3 or more reads as 3 in
// memory once the condition is computed (the store keeps what was written).
#include <cstdint>
#include <string>

#include "savedata/DataInfo.h"

class AdsEventInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    const char* typeName() const override { return "AdsEventInfo"; }

    void AddAdsCount(int count) override;
    void SetAdsCount(int count) override;
    int GetAdsCount() override { return m_nAdsCount; }
    std::string GetStringAdsCount() override;
    int VerifyAdsEventCondition() override { return m_nCondition; }

private:
    AdsEventInfo() = default;

    // The first second of the next local day after the stored date's today.
    void computeEndOfDay();
    // A new local date: the count starts again at 0 and the date is saved.
    void resetOnNewDay();
    void computeCondition();
    void saveCount();

    std::int32_t m_nEndOfDay = 0;
    int m_nAdsCount = 0;
    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;
    std::string m_strAdsCount;
    int m_nCondition = 0;
};
