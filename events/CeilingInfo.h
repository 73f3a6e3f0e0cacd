#pragma once
// Data topic 22: the ceiling system, the data side of play past the last regular level. It keeps
// a replay stage drawn at random from levels 601 to 1300 that is never one of the 20 most recently
// drawn, the cleared ceiling stages counted towards the current row of the reward table
// "data/ceiling/ceiling_reward.csv", the rewards taken, a gift-box stage value and a tutorial flag.
//
// Invariants:
// - start-up reads no key: every run begins with version 0, all counts 0, next stage 0, gift-box
//   value 1, tutorial not done, an empty used-stage list and no reward rows;
// - the used-stage list holds the most recently accepted stages, oldest first; accepting a stage
//   keeps at most 20 of them (the loader of the saved list appends to it as it is);
// - a draw ends: it repeats while the used list refuses the stage, for a bounded number of tries;
// - the reward rows are read on the first query that finds the list empty (a missing or empty
//   table is tried again at the next query), owned by the topic and freed with it or by
//   fnCeilingRewardDataDestroy; a row handed out stays valid until then;
// - every write group to the store is followed by a flush.
#include <memory>
#include <vector>

#include "savedata/DataInfo.h"

class CeilingInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise. The initialisation is the base one.
    static DataInfo* createDataInfo();

    const char* typeName() const override { return "CeilingInfo"; }

    // The upgrade of the user data: when the version is not 1, every value back to its first
    // state (the pending clears excepted), the used list emptied, a stage drawn and the seven
    // value keys written in order. Then, in every case, a next stage of 600 or less is redrawn.
    void fnCeilingUserDataVersionUpdate() override;
    // A ceiling stage was cleared: cleared stages + 1, a new stage drawn, pending clears set to 1.
    void fnCeilingUserDataClearStageUpdate() override;
    // Moves the pending clears into the condition count.
    void fnCeilingUserDataConditionUpdate() override;
    // A reward was taken: rewards + 1, the condition count and the pending clears back to 0.
    void fnCeilingUserDataRewardUpdate() override;
    // Records the tutorial as seen.
    void fnCeiingSystemTutorialUpdate() override;
    // Writes the used list as "%d" pieces joined by "_" to "ceilingSystemUseStage".
    void fnCeilingSystemUsestageSave() override;
    // Appends the saved used list to the list in memory (which is not emptied first).
    void fnCeilingSystemUseStageLoad() override;
    // False, changing nothing, when `stage` is in the used list; otherwise appends it (dropping
    // the oldest beyond 20), saves the list and answers true.
    bool fnCeilingSystemUseStageCheck(int stage) override;

    int fnGetVersionOfCeilingUserData() override { return m_nVersion; }
    int fnGetNumberOfRewardsCeilingUserData() override { return m_nNumberOfRewards; }
    int fnGetNumberOfClearStageCeilingUserData() override { return m_nNumberOfClearStage; }
    int fnGetNextStageNumberCeilingUserData() override { return m_nNextStageNumber; }
    int fnGetTempInfomationCeilingUserData() override { return m_nTempInfomation; }
    int fnGetConditionCountCeilingUserData() override { return m_nConditionCount; }
    int fnGetCeilingGiftStageInfo() override { return m_nGiftStageInfo; }
    bool fnCeilingSystemTutorialCheck() override { return m_bTutorial; }
    // The current reward row: with n rows and r rewards taken, the first row whose index is
    // (r mod n) + 1; null when no row has that index or the table gave no row.
    tagCEILINGREWARDDATA* fnCurrentCeilingRewardData() override;

    // Reads the reward table and appends its rows in file order; false when the table is missing
    // or empty (the list is then unchanged).
    bool fnCeilingRewardDataRead();
    // Frees every reward row and empties the list; the next query reads the table again.
    void fnCeilingRewardDataDestroy();
    // Answers true and does nothing else.
    bool loadBoosterCount() { return true; }

private:
    friend struct CeilingInfoTestAccess;

    CeilingInfo() = default;

    // Draws stages from 601 to 1300 into the next stage until the used list accepts one, for at
    // most a bounded number of tries (logged when they run out, the last draw kept).
    void drawNextStage();
    // The upgrade, run by every update while the version is not 1.
    void upgradeIfNeeded();

    std::vector<std::unique_ptr<tagCEILINGREWARDDATA>> m_listRewardData;
    std::vector<int> m_listUseStage;
    int m_nVersion = 0;
    int m_nNumberOfRewards = 0;
    int m_nNumberOfClearStage = 0;
    int m_nNextStageNumber = 0;
    int m_nConditionCount = 0;
    int m_nTempInfomation = 0;
    int m_nGiftStageInfo = 1;
    bool m_bTutorial = false;
};
