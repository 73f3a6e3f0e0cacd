#pragma once
// Data topic 6: the beginner pack offer. Holds the offer's state ("BeginnersPackCondition") and
// its end moment ("BeginnersPackRemainTimeStamp", seconds of the system clock, 0 for none), the
// parts the home side buttons and the reveal after a clear use; the offer's clock, reopening and
// contents come with the pack itself.
//
// Invariants: each setter writes its key and flushes at once; a state read back outside 0 to 5
// is held in that range (logged), so callers always see a named state.
#include <string>

#include "savedata/DataInfo.h"

class BeginnersPackInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "BeginnersPackInfo"; }

    std::string GetStringBeginnersPackRemainTimerShort() override;
    int VerifyBeginnersPackCondition() override { return m_eCondition; }
    void SetBeginnersPackCondition(eBeginnersPackCondition condition) override;
    eBeginnersPackCondition GetBeginnersPackCondition() override { return m_eCondition; }
    void SetBeginnersPackRemainTime(int seconds) override;
    void SetBeginnerPackCondition(int condition) override;

    // The offer's end moment (0 for none).
    int getRemainTimeStamp() const { return m_nRemainTimeStamp; }

private:
    BeginnersPackInfo() = default;

    eBeginnersPackCondition m_eCondition = BEGINNERS_PACK_INIT;
    int m_nRemainTimeStamp = 0;
};
