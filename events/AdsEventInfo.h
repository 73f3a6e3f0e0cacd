#pragma once
// Data topic 17: the daily rewarded videos. Keeps the day's watched count ("AdsWatchCount") with
// the local date it belongs to ("AdsEvnet_Year" years since 1900, "AdsEvnet_Month" 0 to 11,
// "AdsEvnet_Day" 1 to 31), the end of that day and the event's condition, which the side buttons
// and popup 27 read: 1 while videos are left today, 2 once three were watched or the day is over.
//
// Invariants:
// - start-up only reads the keys (missing ones read 0) and computes the end of day; nothing is
//   written before the first frame;
// - every frame first compares the local date with the stored one: any other date, earlier or
//   later, resets the count to 0 and writes the count and the three date keys in that order, then
//   flushes (a first launch's stored 0/0/0 never matches, so its first frame writes them);
// - then the condition: 0 only until the first frame, afterwards 1 or 2; a count of 3 or more
//   reads as 3 in memory once the condition is computed (the store keeps what was written);
// - the end of day is the first second after local 23:59:59 of the stored day, moved back onto
//   23:59:59 when daylight saving shifts the local conversion;
// - the time-left text stays as it is while a home event runs.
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
    // The daily reset, then the condition.
    void update(float dt) override;
    const char* typeName() const override { return "AdsEventInfo"; }

    void AddAdsCount(int count) override;
    void SetAdsCount(int count) override;
    int GetAdsCount() override { return m_nAdsCount; }
    std::string GetStringAdsCount() override;
    std::string GetStringAdsLeftTimer() override;
    int VerifyAdsEventCondition() override { return m_nCondition; }

    // The end of the current local day: local 23:59:59 + 1 s.
    void loadTimeStamp();
    // A local date other than the stored one: the count starts again at 0, all four keys saved.
    void initAdsInfo();
    // The condition from the end of day and the count (caps the count at 3 in memory).
    void endCheckAdsEvent();
    // Re-read "AdsWatchCount", and the three date keys.
    void loadAdsCount();
    void loadDate();
    // The long time text until an end moment.
    std::string convertTimerToFormat(int endMoment);

    std::int32_t endOfDay() const { return m_nEndOfDay; }

private:
    AdsEventInfo() = default;

    void saveCount();

    std::int32_t m_nEndOfDay = 0;
    int m_nAdsCount = 0;
    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;
    std::string m_strAdsCount;
    std::string m_strLeftTimer = "00:00:00";
    int m_nCondition = 0;
};
