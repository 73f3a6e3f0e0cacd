#pragma once
// Data topic 18: the piggy bank. Keeps the coins saved in the bank ("PiggyBankCoin", an integer)
// and their last decimal text, which the HUD's side coin bar shows.
//
// Invariants:
// - each write saves "PiggyBankCoin" and flushes at once; a first launch writes 0;
// - the coin text starts "0" and is refreshed from the coins only while no home event runs, so
//   the bar keeps its shown value while an event plays even when the bank changed meanwhile;
// - the condition is 0 from construction on and never changes.
#include <string>

#include "savedata/DataInfo.h"

class PiggyBankInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    // The base topic's initialisation (its failure fails the topic); on a first launch the bank is
    // set to 0 (written); then the coins are read from the store (0 when missing).
    bool init() override;
    const char* typeName() const override { return "PiggyBankInfo"; }

    // coins += coin (held at the int range), written and flushed.
    void AddPiggyBankCoin(int coin) override;
    // coins = coin, written and flushed.
    void SetPiggyBankCoin(int coin) override;
    // While no home event runs the text is made anew from the coins; the stored text is returned.
    std::string GetStringPiggyBankCoin() override;
    int GetPiggyBankCoin() override { return m_nCoin; }
    int VerifyPiggyBankCondition() override { return m_nCondition; }

    // Reads "PiggyBankCoin" again into the coins (0 when missing).
    void loadPiggyBankCoin();

private:
    PiggyBankInfo() = default;

    int m_nCondition = 0;
    int m_nCoin = 0;
    std::string m_strCoin = "0";
};
