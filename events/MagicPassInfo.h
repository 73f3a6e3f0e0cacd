#pragma once
// Data topic 20: the magic pass. For now a topic with no operation of its own: every operation
// answers the interface's empty default until the topic's own behaviour is added.
#include "savedata/DataInfo.h"

class MagicPassInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "MagicPassInfo"; }

private:
    MagicPassInfo() = default;
};
