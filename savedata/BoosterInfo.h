#pragma once
// Data topic 2: the stock of the three start boosters, saved as one "#"-ended text under
// "BoosterCount", with per-kind texts frozen while a reward flies to the HUD and, in memory only,
// how many of each are put to use for the level being started.
#include <string>

#include "savedata/DataInfo.h"
#include "savedata/SavedCounts.h"

class BoosterInfo : private DataInfo {
public:
    static constexpr int kKindCount = 3;

    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "BoosterInfo"; }

    // Kinds outside 0 to 2 are refused with a log line (getters answer 0 or "").
    void AddBoosterCount(int kind, int amount) override;
    void SetBoosterCount(int kind, int count) override;
    std::string GetStringBoosterCount(int kind) override;
    int GetBoosterCount(int kind) override;
    void SetBossterUse(int kind, int count) override;
    void AddBoosterUse(int kind, int amount) override;
    int GetBoosterUse(int kind) override;
    // Sets the counts from a saved "#" text, in memory only.
    void SetBoosterCount2(std::string text) override;

    // Parses "BoosterCount" into the counts; always true.
    bool loadBoosterCount();

private:
    BoosterInfo();

    SavedCounts m_counts;
    int m_nBoosterUse[kKindCount] = {0, 0, 0};
};
