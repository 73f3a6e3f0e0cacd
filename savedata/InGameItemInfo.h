#pragma once
// Data topic 3: the stock of the four in-game items, saved as one "#"-ended text under
// "InGameItemCount", with per-kind texts frozen while a reward flies to the HUD.
#include <string>

#include "savedata/DataInfo.h"
#include "savedata/SavedCounts.h"

class InGameItemInfo : private DataInfo {
public:
    static constexpr int kKindCount = 4;

    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "InGameItemInfo"; }

    // Kinds outside 0 to 3 are refused with a log line (getters answer 0 or "").
    void AddInGameItemCount(int kind, int amount) override;
    void SetInGameItemCount(int kind, int count) override;
    std::string GetStringInGameItemCount(int kind) override;
    int GetInGameItemCount(int kind) override;
    // Sets the counts from a saved "#" text, in memory only.
    void SetInGameItemCount2(std::string text) override;

    // Parses "InGameItemCount" into the counts; always true.
    bool loadInGameItemCount();

private:
    InGameItemInfo();

    SavedCounts m_counts;
};
