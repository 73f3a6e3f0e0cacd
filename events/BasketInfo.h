#pragma once
// Data topic 16: the win-streak basket. For now only its stack is read: the stored "BasketStack",
// held to 0-3; every other operation answers the interface's empty default until the topic's own
// behaviour is added.
#include "savedata/DataInfo.h"

class BasketInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "BasketInfo"; }
    // The stored stack, 0 when none is stored; a stored value outside 0-3 reads as the nearest end.
    int GetBasketStack() override;

private:
    BasketInfo() = default;
};
