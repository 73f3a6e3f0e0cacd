#pragma once
// Data topic 15: the special pack offer. Holds the offer's state ("SpecialPackCondition": 0
// initial, 1 bought), which the home side buttons read; the contents come with the pack itself.
//
// Invariants: the setter writes its key and flushes at once; a state read back outside 0 to 1 is
// held in that range (logged).
#include "savedata/DataInfo.h"

class SpecialPackInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "SpecialPackInfo"; }

    int VerifySpecialPackCondition() override { return m_eCondition; }
    void SetSpecialPackCondition(eSpecialPackCondition condition) override;
    eSpecialPackCondition GetSpecialPackCondition() override { return m_eCondition; }

private:
    SpecialPackInfo() = default;

    eSpecialPackCondition m_eCondition = SPECIAL_PACK_INIT;
};
