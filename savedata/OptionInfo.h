#pragma once
// Data topic 14: the player's on/off options (social login, notifications, music, sound
// effects), saved together as one text under "OptionInfo", and the HUD's notch offset.
#include <map>
#include <string>

#include "savedata/DataInfo.h"

class OptionInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "OptionInfo"; }

    // Sets an option that the map holds, then saves every option.
    void SetOptionInfo(eOptionInfo option, bool on) override;
    // The option's value; false for an option the map does not hold.
    bool GetOptionInfo(eOptionInfo option) override;
    float GetPositionOffsetForNotchDesign() override { return m_fPositionOffsetForNotchDesign; }

    // Reads the saved text into the map (entries already there stay); always true.
    bool loadOptionInfo();

private:
    OptionInfo() = default;

    void save();

    std::map<int, bool> m_mapOptionInfo;
    float m_fPositionOffsetForNotchDesign = 35.0f;
};
