#pragma once
// Data topic 18: the piggy bank. Keeps the bank's coins ("PiggyBankCoin") and their text for the
// side coin bar; the saving show and the popup come with the event itself.
//
// Invariants: each write saves the key and flushes at once; the coin text is refreshed only while
// no home event runs, so a bar keeps its shown value while a flight plays.
#include <string>

#include "savedata/DataInfo.h"

class PiggyBankInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    const char* typeName() const override { return "PiggyBankInfo"; }

    void AddPiggyBankCoin(int coin) override;
    void SetPiggyBankCoin(int coin) override;
    std::string GetStringPiggyBankCoin() override;
    int GetPiggyBankCoin() override { return m_nCoin; }
    int VerifyPiggyBankCondition() override { return 0; }

private:
    PiggyBankInfo() = default;

    int m_nCoin = 0;
    std::string m_strCoin = "0";
};
