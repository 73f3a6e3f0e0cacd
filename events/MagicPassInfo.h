#pragma once
// Data topic 20: the magic pass, a season pass. During a season every cleared level fills the
// current stage of a row of stages; each stage carries a free-track and a gold-track reward, and
// the gold track is open only while the gold ticket is held. The topic reads the season table
// "data/magicpass/premium_period.csv" and the stage table "data/magicpass/premium_reward.csv",
// keeps every stage's progress, state and claims ("MagicPassInfo"), the season those belong to
// ("MagicPassFewTimes") and the gold ticket ("GoldTicketBuyCheck"), and answers the magic pass
// operations of DataInfo. It works only while event 11 (the magic pass) answers 2 in the unlock
// topic.
//
// Invariants:
// - stage and season records are handed out by pointer and stay at their address for the run:
//   the lists only grow, when a table is read into an empty list, and a new season resets the
//   stages in place;
// - a list that is empty (its table missing or without rows) is read again at the next call
//   that needs it;
// - every write of a key is followed by a flush;
// - the long and the short time text share one cached text, which stays as it is while a home
//   event runs;
// - the reward-pass flag lives in memory only.
#include <deque>
#include <string>

#include "savedata/DataInfo.h"

// The state of one stage.
enum eMAGIC_PASS_REWARD_TYPE : int {
    // Not reached yet.
    MAGIC_PASS_REWARD_LOCKED = 0,
    // Collecting level clears.
    MAGIC_PASS_REWARD_CURRENT = 1,
    // Its clears are complete; the HUD's level-up has not run yet.
    MAGIC_PASS_REWARD_FILLED = 2,
    // Reached: its rewards can be claimed.
    MAGIC_PASS_REWARD_DONE = 3,
};

class MagicPassInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    // The base topic's initialisation (its failure fails the topic); the season index and the
    // gold ticket from the store; the stages with their saved state; then a current season with
    // another index than the stored one starts the pass anew. True whenever the base succeeded.
    bool init() override;
    const char* typeName() const override { return "MagicPassInfo"; }

    // The first stage of that order; null when none has it.
    tagMAGIC_PASS_REWARD* fnGetMagicPassInfo(int order) override;
    int fnGetMagicPassInfoCount() override;
    // The first season with start <= now < end while event 11 answers 2; null otherwise.
    tagMAGIC_PASS_PERIOD* fnGetMagicPassCurrentTermInfo(bool check) override;
    // The new-season reset (only while event 11 answers 2): every stage back to progress 0,
    // locked and unclaimed, stage 1 current, saved; the gold ticket false, saved.
    void fnMagicPassRewardInfoInit(bool reset) override;
    // Writes "MagicPassInfo": "order_progress_state_free_gold" per stage, joined by "#".
    void fnMagicPassSave() override;
    // Applies "MagicPassInfo" to the stages (a saved filled stage loads as done, and the stage
    // after the first done one that is followed by a locked one becomes current, saved).
    void fnMagicPassLoad() override;
    // The last stage, in list order, that is not locked; null when all are.
    tagMAGIC_PASS_REWARD* fnCurrentMagicPassInfo() override;
    tagMAGIC_PASS_REWARD* fnFindMagicPassInfoAtIndex(int order) override;
    // True when the last stage is done (the whole pass is reached).
    bool fnMagicPassLastIndexCheck() override;
    // Sets the state of the first stage of that order, in memory only.
    void fnMagicPassRewardStageUpdate(int order, eMAGIC_PASS_REWARD_TYPE state) override;
    // The grant of the gold ticket: the ticket is set and saved, then the top popup closes.
    void fnMagicPassGoldTicketBuyResult() override;
    void fnMagicPassFewTimesUpdate(int seasonIndex) override;
    void fnMagicPassGoldTicketUpdate(bool bought) override;
    std::string GetStringMagicPassLeftTimer() override;
    std::string GetStringMagicPassLeftTimerShort() override;
    bool GetGoldTicketBuyCheck() override { return m_bGoldTicket; }
    int GetMagicPassFewTimes() override { return m_nFewTimes; }
    bool GetRewardPass() override { return m_bRewardPass; }
    void SetRewardPass(bool reward) override { m_bRewardPass = reward; }

    // Reads the stage table into the list and applies the saved state when it gave a stage.
    void fnMagicPassRewardRead();
    // Reads the season table into the list, leaving out the seasons that have ended.
    void fnMagicPassPeriodRead();
    // The long and short time texts of the time left until `endMoment`.
    std::string convertTimerToFormat(int endMoment);
    std::string convertTimerToFormatShort(int endMoment);

private:
    MagicPassInfo() = default;

    // The stage list, read first when it is empty.
    std::deque<tagMAGIC_PASS_REWARD>& stages();
    // The saved text applied to the stages (the list is not read here).
    void applySavedStages();
    // One time text into the shared cache: the season's (through `convert`) or `noSeason`.
    std::string refreshLeftTimer(std::string (MagicPassInfo::*convert)(int), const char* noSeason);

    // Deques keep every record at its address while rows are appended.
    std::deque<tagMAGIC_PASS_PERIOD> m_listPeriods;
    std::deque<tagMAGIC_PASS_REWARD> m_listStages;
    int m_nFewTimes = 0;
    std::string m_strLeftTimer = "00:00";
    bool m_bGoldTicket = false;
    bool m_bRewardPass = false;
};
