#pragma once
// Data topic 15: the special pack offer. Keeps the offer's state ("SpecialPackCondition": 0
// initial, 1 bought), which the home side buttons read and the pack grant sets, and the pack's
// name and contents. The offer has no timer.
//
// Invariants: the setter writes its key and flushes at once; a state read back outside 0 to 1 is
// held in that range (logged); the contents are fixed in the program and handed out as copies.
#include <string>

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
    tPackContents GetSpecialPackItems() override { return m_tPackContents; }

    // Reads the state again (a missing key reads 0); true.
    bool loadSpecialPackCondition();
    // Fills the pack's name and contents again; true.
    bool initPackInfo();
    // The long event time text of an end moment.
    std::string convertTimerToFormat(int moment);

private:
    SpecialPackInfo() = default;

    eSpecialPackCondition m_eCondition = SPECIAL_PACK_INIT;
    tPackContents m_tPackContents;
};
