#pragma once
// Data topic 15: the special pack offer. For now a topic with no operation of its own: every operation
// answers the interface's empty default until the topic's own behaviour is added.
#include "savedata/DataInfo.h"

class SpecialPackInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "SpecialPackInfo"; }

private:
    SpecialPackInfo() = default;
};
