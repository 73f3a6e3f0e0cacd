#pragma once
// Data topic 20: the magic pass. Its seasons and stages come with the pass's tables; until a
// season is loaded the topic answers as the pass does between seasons: no current season or
// stage, and the short timer "00:00".
//
// Invariants: the short timer text is refreshed only while no home event runs, so a side timer
// keeps its shown text while a flight plays.
#include <string>

#include "savedata/DataInfo.h"

class MagicPassInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "MagicPassInfo"; }

    std::string GetStringMagicPassLeftTimerShort() override;

private:
    MagicPassInfo() = default;

    std::string m_strLeftTimerShort = "00:00";
};
