#pragma once
// Data topic 4: the player's stars, saved under "StarCount", with the star button's text, which
// stays frozen while a reward flies to the HUD.
#include <string>

#include "savedata/DataInfo.h"

class StarInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "StarInfo"; }

    void AddStarCount(int amount) override;
    void SetStarCount(int count) override;
    int GetStarCount() override { return m_nStarCount; }
    std::string GetStringStarCount() override;

    // Re-reads "StarCount", held to 0 and above; always true.
    bool loadHeartCount();

private:
    StarInfo();

    int m_nStarCount = 0;
    std::string m_strStarCount;
};
