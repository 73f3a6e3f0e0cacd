#pragma once
// Data topic 16: the win-streak basket. For now a topic with no operation of its own: every operation
// answers the interface's empty default until the topic's own behaviour is added.
#include "savedata/DataInfo.h"

class BasketInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "BasketInfo"; }

private:
    BasketInfo() = default;
};
