#pragma once
// Data topic 8: the seven-day daily reward calendar: the reward table of
// "data/daily_reward/daily_reward.csv", the current reward day, the last claim and whether a
// reward can be claimed in this run (decided once, when the topic is made). The saved day and the
// moment of the last claim are read held to 0 and above.
#include <string>
#include <vector>

#include "savedata/DataInfo.h"

class DailyRewardInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when the reward table is missing or empty.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "DailyRewardInfo"; }

    std::vector<tDailyRewardItem> GetDailyRewardItems() override { return m_vecDailyRewardItems; }
    int GetCurrentRewardDay() override { return m_nCurrentRewardDay; }
    void SetCurrentRewardDay(int day) override;
    // Advances the day; past day 6 the calendar starts again at 0.
    void AddCurrentRewardDay(int days) override;
    // Records now as the last claim.
    void UpdateLastGetRewardTimeAndStamp() override;
    void SetCanGetReward(bool can) override;
    bool GetCanGetReward() override { return m_bCanGetReward; }

    bool loadLastGetRewardTimeStamp();
    bool loadLastGetRewardDay();
    bool loadCurrentRewardDay();
    bool loadCanGetReward();

private:
    DailyRewardInfo() = default;

    bool loadDailyRewardTable();
    // Whether today's reward waits: a later moment than the last claim, on another local
    // calendar date, with the daily reward open and not finished. Memory only.
    void computeGetDailyReward();

    std::vector<tDailyRewardItem> m_vecDailyRewardItems;
    int m_nCurrentRewardDay = 0;
    int m_nLastGetRewardTimeStamp = 0;
    int m_nLastGetRewardDay = 0;
    bool m_bCanGetReward = false;
};
