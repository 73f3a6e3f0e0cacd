#pragma once
// Data topic 19: the propeller event, a collecting event. During a period of the period table
// "data/propeller/propeller_period.csv" the board counts one kind of block (a colour, or a kind of
// special block); each cleared level adds what it counted to the period's total, and the ladder of
// the period's kind in "data/propeller/propeller_reward.csv" grants a reward at each cumulative
// stage. The totals live in the store ("Propeller", "PropellerCompleteCount") with the period they
// belong to ("PropellerEventIndex"). The event works only while event 10 answers 2 in the unlock
// topic.
//
// Collect kinds: 1 to 6 the block colours; 7 row and column clearers; 8 bombs; 9 five-match
// colour clearers; 10 fish, and every fish missile fired.
//
// Invariants:
// - period and stage records are handed out by pointer and stay at their address for the run:
//   a list is read only while it is empty and records are never removed, and a new period resets
//   its counts in place;
// - the period table is read again at each query that finds the period list empty; the reward
//   table only into an empty ladder list;
// - the first query (or start-up) that finds a current period with another index than the stored
//   one resets its counts to 0, saves them and stores its index, higher or lower, so the reset
//   happens once;
// - the start-up grants the stages the saved total reached but that were never granted, only
//   after that reset, only for a period whose index is the stored one and only while event 10
//   answers 2: a new period never grants on the old period's total;
// - every write of a key is followed by a flush;
// - the long and the short time text share one cached text, which stays as it is while a home
//   event runs;
// - the pending count (what the board counted since the last cleared level) lives in memory only
//   and is changed by nothing but counting, adding a cleared level and a new period.
#include <deque>
#include <string>

#include "savedata/DataInfo.h"

class PropellerInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    // The base topic's initialisation (its failure fails the topic), the stored period index,
    // then initPropellerEventInfo. True whenever the base succeeded.
    bool init() override;
    const char* typeName() const override { return "PropellerInfo"; }

    // With a current period: its complete count + 1, saved. Nothing without one.
    void PropellerRewardCompleteCountUpdate() override;
    // Null unless event 10 answers 2; otherwise the first period (periods read first when the list
    // is empty) with start <= now < end, reset when its index is not the stored one. Remembered
    // for GetPropellerEventInfo.
    tagPROPELLEREVENTPERIOD* GetCurrentPropellerEventPeriod() override;
    // Raises the stored period index to `index` and saves it; a smaller or equal index changes
    // nothing.
    void PropellerEventIndexUpdate(int index) override;
    void PropellerEventShowPopup() override {}
    // The time left until the current period's end (long and short form; "00:00:00" and "00:00"
    // without one), unchanged while a home event runs.
    std::string GetStringPropellerEventLeftTimer() override;
    std::string GetStringPropellerEventLeftTimerShort() override;
    // True without a current period, or when the period's ladder has no stage left to grant;
    // false with a period but no ladder for its kind.
    bool PropellerEventAllClear() override;
    // With a current period of complete count c: the stage numbered c - back + 1 of its ladder
    // (back 0 the next stage to reach, 1 the last granted); null when c - back < 0 or absent.
    tagPROPELLEREVENTREWARDINFO* GetPropellerEventRewardInfo(int back) override;
    // One board report: adds `count` to the pending count when the report's kind is the current
    // period's.
    void UpdataCurrentCollectBlock(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special, int count) override;
    void SeasonEventHaveCountUpdate(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special, int count) override;
    // A cleared level: with a current period, a pending count above 0 and stages left, the pending
    // count becomes the last added count and joins the total (saved). The pending count is 0
    // afterwards in every case.
    void PropellerHaveCountUpdate() override;
    // The current period as last found, without looking again.
    tagPROPELLEREVENTPERIOD* GetPropellerEventInfo() override { return m_pCurrentPeriod; }

    // The pending count and the stored period index, in memory only.
    virtual int getPropellerUpdataCount() { return m_nUpdataCount; }
    virtual void setPropellerUpdataCount(int count) { m_nUpdataCount = count; }
    virtual int getPropellerEventIndex() { return m_nEventIndex; }
    virtual void setPropellerEventIndex(unsigned int index) { m_nEventIndex = static_cast<int>(index); }

    // Reads the period table into the list, leaving out the periods already over; each kept period
    // takes the saved totals. Then the ladders when their list is empty. False when the table is
    // missing or empty (the list is left as it was).
    bool loadPropellerEventPeriod();
    // Reads the reward table into the ladders, one per kind in order of first appearance, stages
    // in file order. False when the table is missing or empty.
    bool loadPropellerEventReward();
    // The start-up: periods read when the list is empty, every current period checked against the
    // stored index (the last one becomes current), then the stages reached but never granted are
    // granted. True.
    bool initPropellerEventInfo();
    // The long and short time texts of the time left until `endMoment`.
    std::string convertTimerToFormat(int endMoment);
    std::string convertTimerToFormatShort(int endMoment);

    // Grants one stage's reward: coins, minutes of infinite hearts, boosters or in-game items by
    // its kind; kinds 2 and 10 grant nothing. Shared by the start-up and the propeller popup.
    static void GrantStageReward(const tagPROPELLEREVENTREWARDINFO& stage);

private:
    PropellerInfo() = default;

    // The first period of the list with start <= now < end; null when none.
    tagPROPELLEREVENTPERIOD* firstRunningPeriod();
    // A running period with another index than the stored one starts from 0: its counts and the
    // pending count, saved, and its index stored (also when it is lower).
    void startPeriodIfNew(tagPROPELLEREVENTPERIOD& period);
    // Grants the stages of `period`'s ladder that its total reached beyond its complete count.
    void grantReachedStages(tagPROPELLEREVENTPERIOD& period);
    // The period's complete count + 1, saved.
    void raiseCompleteCount(tagPROPELLEREVENTPERIOD& period);
    // The ladder of a collect kind (ladders read first when the list is empty); null when none.
    tagPROPELLEREVENTBUNDLE* ladderOf(int condition);
    // One time text into the shared cache: the period's (through `convert`) or `noPeriod`.
    std::string refreshLeftTimer(std::string (PropellerInfo::*convert)(int), const char* noPeriod);

    int m_nUpdataCount = 0;
    int m_nEventIndex = 0;
    // Deques keep every record at its address while rows are appended.
    std::deque<tagPROPELLEREVENTPERIOD> m_listPeriods;
    std::deque<tagPROPELLEREVENTBUNDLE> m_listBundles;
    std::string m_strLeftTimer = "00:00";
    tagPROPELLEREVENTPERIOD* m_pCurrentPeriod = nullptr;
};
