#pragma once
// Data topic 19: the propeller event. For now a topic with no operation of its own: every operation
// answers the interface's empty default until the topic's own behaviour is added.
#include "savedata/DataInfo.h"

class PropellerInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "PropellerInfo"; }

private:
    PropellerInfo() = default;
};
