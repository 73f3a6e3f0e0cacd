#pragma once
// Data topic 6: the beginner pack offer. Keeps the offer's state ("BeginnersPackCondition"), the
// moment the running offer ends ("BeginnersPackRemainTimeStamp") and the moment it offers itself
// again ("BeginnersPackReOpenTimeStamp"), both in seconds of the wall clock with 0 for none, and
// the pack's name and contents, which the popup, the HUD and the pack grant read.
//
// The offer runs twice: once the feature opens an end moment three days ahead starts the first
// run (0 -> 2); when it is reached the state waits a day (3), then the second run of three days
// starts (4) and ends for good (5). States 1 and 5 never change. The per-frame check compares the
// moments with now as 32-bit signed seconds and saves every change at once.
//
// Invariants: each setter writes its key and flushes at once; a state read back outside 0 to 5
// is held in that range and a negative moment read as 0 (logged), so callers always see a named
// state; the contents are fixed in the program and handed out as copies.
#include <string>

#include "savedata/DataInfo.h"

class BeginnersPackInfo : private DataInfo {
public:
    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The per-frame step: the offer check, then the reopen check.
    void update(float dt) override;
    const char* typeName() const override { return "BeginnersPackInfo"; }

    // The long (popup) and short (HUD timer) time left of a running offer (states 2 and 4);
    // "00:00:00" and "00:00" in every other state. Kept as the topic's cached time text.
    std::string GetStringBeginnersPackRemainTimer() override;
    std::string GetStringBeginnersPackRemainTimerShort() override;
    int VerifyBeginnersPackCondition() override { return m_eCondition; }
    void SetBeginnersPackCondition(eBeginnersPackCondition condition) override;
    eBeginnersPackCondition GetBeginnersPackCondition() override { return m_eCondition; }
    // End moment = now + seconds.
    void SetBeginnersPackRemainTime(int seconds) override;
    tPackContents GetBeginnersPackItems() override { return m_tPackContents; }
    // End and reopen moments as stored elsewhere (the cloud restore).
    void SetBeginnersPackRemainTime2(int moment) override;
    void SetBeginnersPackReOpenTime2(int moment) override;
    // Reopen moment = now + seconds.
    void SetBeginnersPackReOpenTime(int seconds) override;
    // The state from a plain integer (the cloud restore).
    void SetBeginnerPackCondition(int condition) override;

    // Each reads its key into the topic again (a missing key reads 0); true.
    bool loadBeginnersPackRemainTimeStamp();
    bool loadBeginnersPackReOpenTimeStamp();
    bool loadBeginnersPackCondition();
    // Fills the pack's name and contents again; true.
    bool initPackInfo();
    // The offer check of the per-frame step: a running end moment ahead starts an offer (0 -> 2,
    // 3 -> 4); a reached one ends it (2 -> 3 with the reopen moment a day ahead, 4 -> 5) and is
    // cleared in every state.
    void endCheckBeginnersPackRemainTime();
    // The reopen check of the per-frame step: a passed reopen moment starts the second offer in
    // state 3 and is cleared.
    void endCheckBeginnersPackReOpenTime();
    // Clear one moment to 0, saving it only when it was not 0 already.
    void reInitializeBeginnersPackRemainTimeStamp();
    void reInitializeBeginnersPackReOpenTimeStamp();
    // The event time texts of an end moment.
    std::string convertTimerToFormat(int moment);
    std::string convertTimerToFormatShort(int moment);

    // The offer's end and reopen moments (0 for none).
    int getRemainTimeStamp() const { return m_nRemainTimeStamp; }
    int getReOpenTimeStamp() const { return m_nReOpenTimeStamp; }

private:
    BeginnersPackInfo() = default;

    void saveRemainTimeStamp(int moment);
    void saveReOpenTimeStamp(int moment);
    bool offerRunning() const;

    std::string m_strRemainTimer;
    int m_nRemainTimeStamp = 0;
    int m_nReOpenTimeStamp = 0;
    eBeginnersPackCondition m_eCondition = BEGINNERS_PACK_INIT;
    tPackContents m_tPackContents;
};
