#pragma once
// Data topic 19: the propeller event. Its periods and reward ladders come with the event's tables;
// until a period is loaded the topic answers as the event does between periods: no current
// period, every reward counted as reached, and the short timer "00:00".
//
// Invariants: the short timer text is refreshed only while no home event runs, so a side timer
// keeps its shown text while a flight plays.
#include <string>

#include "savedata/DataInfo.h"

class PropellerInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "PropellerInfo"; }

    std::string GetStringPropellerEventLeftTimerShort() override;
    // True when no period is current (or, with a period, once its completed count reaches its
    // ladder's number of stages).
    bool PropellerEventAllClear() override;

private:
    PropellerInfo() = default;

    std::string m_strLeftTimerShort = "00:00";
};
