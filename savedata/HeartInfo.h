#pragma once
// Data topic 0: the hearts. Keeps the heart count ("HeartCount", 5 on a first launch), the moment
// of the next recharged heart ("HeartChargeTimeStamp"), the end of infinite hearts
// ("HeartInfTimeStamp"), the heart condition that the heart button shows, and the two device
// reminders "98" (all hearts back) and "99" (the next heart arrived).
//
// Hearts recharge one every m_nHeartChargeTime seconds up to 5; grants may go above. Every
// recharge that ended counts, also those that ended while the app was in the background. While the
// board plays a level, the level's spent heart counts as held, because a won level returns it.
//
// The saved values are held to their ranges as they are read: the count to 0 to 5 (0 and above
// while infinite hearts run), the moment of the next heart to 0 up to one recharge from now, the
// end of infinite hearts to 0 and above. Time and count arithmetic never leaves the int range.
#include <cstdint>
#include <string>

#include "savedata/DataInfo.h"

class HeartInfo : private DataInfo {
public:
    // Heart conditions.
    enum eHeartCondition : int {
        HEART_CONDITION_NONE = 0,
        HEART_CONDITION_FULL = 1,
        HEART_CONDITION_CHARGE = 2,
        HEART_CONDITION_INFINITE = 3,
    };

    // Hearts held when full; the recharge stops there.
    static constexpr int kMaxHeartCount = 5;

    // The topic as a DataInfo; null when it cannot initialise.
    static DataInfo* createDataInfo();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The per-frame step: the recharge and the end of infinite hearts.
    void update(float dt) override;
    const char* typeName() const override { return "HeartInfo"; }

    void AddHeartCount(int count) override;
    void SetHeartCount(int count) override;
    int GetHeartCount() override { return m_nHeartCount; }
    void AddHeartInfTime(int seconds) override;
    void SetGameStartHeartInf(bool started) override { m_bGameStartHeartInf = started; }
    bool GetGameStartHeartInf() override { return m_bGameStartHeartInf; }
    std::string GetStringHeartTimer() override;
    std::string GetStringHeartCount() override;
    int VerifyHeartCondition() override;

    // The time left until a moment: text 121 (days, hours), else text 120 (hours, minutes, or
    // minutes, seconds); empty for a moment of 0 or less.
    std::string convertTimerToFormat(int moment);
    // Starts a recharge `seconds` from now when no heart is pending.
    void addHeartChargeTime(int seconds);
    void reInitializeHeartChargeTimeStamp();
    void reInitializeHeartInfTimeStamp();
    // Re-read "HeartCount" (held to its range, which needs the end of infinite hearts read
    // first) and "HeartInfTimeStamp"; always true.
    bool loadHeartCount();
    bool loadHeartInfTimeStamp();
    // The infinite-heart half of the per-frame step.
    void endCheckHeartInfTime();

private:
    HeartInfo() = default;

    // Writes the heart count and flushes the store.
    void saveHeartCount();
    void saveHeartChargeTimeStamp();
    void saveHeartInfTimeStamp();
    // Credits the hearts that came back while the game was closed.
    void chargeHeartsOfAbsence();
    // The recharge half of the per-frame step.
    void chargeHeartCheck();
    // Credits every recharge that ended by now, `held` hearts counted as held, capped at 5.
    void creditEndedRecharges(int now, int held);
    // The moment of the next heart when the last credited recharge ended `elapsed` (0 or more)
    // seconds after the old moment, before now: the rest of the recharge under way after now.
    int nextMomentAfter(int now, std::int64_t elapsed) const;
    // Hearts held, counting the spent heart of a level being played.
    int heldHeartCount() const;
    // Whether the root game layer has a board.
    static bool hasBoard();
    // Sets or cancels reminders "98" and "99" for the current count and moment.
    void updateHeartReminders();
    // Fills the two integer placeholders of a language text.
    static std::string fillTwoNumbers(const std::string& format, int first, int second);

    int m_nHeartChargeTimeStamp = 0;
    int m_nHeartInfTimeStamp = 0;
    int m_nHeartCount = kMaxHeartCount;
    int m_nHeartCondition = HEART_CONDITION_NONE;
    std::string m_strHeartTimer;
    std::string m_strHeartCount;
    bool m_bGameStartHeartInf = false;
};
