#pragma once
// Data topic 16: the win-streak basket. So far it answers only the stack: the stored
// "BasketStack", read from the store on every call and held to 0..3, so a value written by
// anyone (the start popup later, the runner now) is seen at the next level opening. A value
// outside the range is read as its nearest end and logged; the store keeps what it holds. The
// level-clear screen raises the stack by one, a given-up basket level resets it.
// Every other operation answers the interface's empty default.
#include "savedata/DataInfo.h"

class BasketInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "BasketInfo"; }

    // The stored "BasketStack" (0 when absent), held to 0..3.
    int GetBasketStack() override;
    // reset false: the stack raised by one, up to 3; true: the stack set to 0. Saved and flushed.
    void UpdateBasketStack(bool reset) override;

private:
    BasketInfo() = default;
};
