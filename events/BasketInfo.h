#pragma once
// Data topic 16: the win-streak basket. Keeps the stack (0 to 3), the streak of levels cleared
// while the basket event is open, saved under "BasketStack", and writes the level-started flag
// "BasketAppStartInit", which the board sets at every level start.
//
// Invariants:
// - the stack lives in memory (0 at construction), read from the store once at start-up; a stored
//   value outside 0..3 is read as its nearest end and logged, the store keeps it until the next
//   write;
// - start-up with the flag true resets the stack to 0 (saved) and clears the flag, so a launch
//   after any level was started begins at 0;
// - every write of a key is followed by a flush; start-up writes nothing on a first launch;
// - the flag is never kept in memory.
#include "savedata/DataInfo.h"

class BasketInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    // The base topic's initialisation, the stored stack, and the reset after a started level.
    bool init() override;
    const char* typeName() const override { return "BasketInfo"; }

    // reset false: the stack raised by one, up to 3; true: the stack set to 0. Saved and flushed.
    void UpdateBasketStack(bool reset) override;
    int GetBasketStack() override { return m_nBasketStack; }
    // Writes "BasketAppStartInit" and flushes.
    void SetBasketAppStartInit(bool init) override;

    // Reads "BasketStack" into the stack again.
    void loadBasketStack();

private:
    BasketInfo() = default;

    int m_nBasketStack = 0;
};
