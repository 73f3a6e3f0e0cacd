#include <cstdint>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "platform/log.h"
#include "savedata/DataInfo.h"
#include "savedata/HeartInfo.h"
#include "savedata/UserSaveData.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

const std::int64_t kStart = platform::kDefaultClockStartSeconds;

class HeartsTest : public velmora::test::GameFixture {
protected:
    // A later launch with these hearts, the notifications option on.
    GameBootOptions savedGame(int hearts, std::int64_t chargeMoment) {
        GameBootOptions o;
        o.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool("IsFirstOpened", true),
                   StoreEntry::Int("FirstLoginTimeStamp", static_cast<int>(kStart - 86400)),
                   StoreEntry::String("OptionInfo", "0#1#1#1#"),
                   StoreEntry::Int("HeartCount", hearts),
                   StoreEntry::Int("HeartChargeTimeStamp", static_cast<int>(chargeMoment))};
        return o;
    }

    DataInfo* heartTopic() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::HEART_INFO); }
    // The topic's own operations; the topic hides its DataInfo base, so the cast names the
    // derived class directly.
    HeartInfo* hearts() { return (HeartInfo*)heartTopic(); }

    static int now() { return static_cast<int>(platform::clock::nowSeconds()); }
    static int storedInt(const char* key) { return platform::store().getInt(key, 0); }

    // The (id, hours, minutes, seconds) of every hearts alarm sent, and the ids cancelled.
    std::vector<std::string> alarms() const {
        std::vector<std::string> out;
        for (const auto& c : javaCalls("fnHeartChargeAlarmJNI")) {
            out.push_back(c.args[2] + " " + c.args[3] + ":" + c.args[4] + ":" + c.args[5]);
        }
        return out;
    }
    std::vector<std::string> cancels() const {
        std::vector<std::string> out;
        for (const auto& c : javaCalls("fnNotificationCancelJNI")) out.push_back(c.args[0]);
        return out;
    }
};

TEST_F(HeartsTest, SpendingAHeartStartsTheRechargeAndReschedulesTheReminders) {
    struct Case {
        int hearts;
        int pendingSeconds;  // 0: no heart pending
        int expectedMomentOffset;
        std::vector<std::string> alarms;
        std::vector<std::string> cancels;
    };
    const Case cases[] = {
        // 1 -> 0: the next heart in 1800 s, all back after 5 x 1800.
        {1, 0, 1800, {"98 2:30:0", "99 0:30:0"}, {}},
        // 3 -> 2 with a heart due in 600 s: the moment stays, all back after 600 + 2 x 1800.
        {3, 600, 600, {"98 1:10:0"}, {"99"}},
    };
    ASSERT_TRUE(bootGame(savedGame(5, 0)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        hearts()->SetHeartCount(c.hearts);
        hearts()->reInitializeHeartChargeTimeStamp();
        if (c.pendingSeconds > 0) hearts()->addHeartChargeTime(c.pendingSeconds);
        harness().clearJournals();
        heartTopic()->AddHeartCount(-1);
        EXPECT_EQ(heartTopic()->GetHeartCount(), c.hearts - 1);
        EXPECT_EQ(storedInt("HeartCount"), c.hearts - 1);
        EXPECT_EQ(storedInt("HeartChargeTimeStamp"), now() + c.expectedMomentOffset);
        EXPECT_EQ(alarms(), c.alarms);
        EXPECT_EQ(cancels(), c.cancels);
        for (const auto& call : javaCalls("fnHeartChargeAlarmJNI")) EXPECT_EQ(call.args[0], "Velmora");
    }
}

TEST_F(HeartsTest, ReachingFiveHeartsCancelsBothReminders) {
    ASSERT_TRUE(bootGame(savedGame(3, 0)));
    harness().clearJournals();
    heartTopic()->AddHeartCount(2);
    EXPECT_EQ(heartTopic()->GetHeartCount(), 5);
    EXPECT_TRUE(alarms().empty());
    EXPECT_EQ(cancels(), (std::vector<std::string>{"99", "98"}));
}

TEST_F(HeartsTest, StartUpCreditsTheHeartsOfTheAbsence) {
    struct Case {
        int hearts;
        int momentOffset;  // from the launch
        int expectedHearts;
        int expectedMomentOffset;  // 0: none pending
    };
    const Case cases[] = {
        // The pending heart and two full recharges passed (+3); the recharge under way began
        // 400 s ago, so 1400 s are left.
        {1, -4000, 4, 1400},
        {0, -1800, 2, 1800},     // exactly one recharge after the moment: +2, a fresh 1800 s
        {2, -100000, 5, -1},     // capped at exactly 5, moment cleared
        {3, 500, 3, 500},        // still pending: nothing credited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        ASSERT_TRUE(bootGame(savedGame(c.hearts, kStart + c.momentOffset)));
        EXPECT_EQ(heartTopic()->GetHeartCount(), c.expectedHearts);
        const int expectedMoment = c.expectedMomentOffset < 0 ? 0 : static_cast<int>(kStart) + c.expectedMomentOffset;
        EXPECT_EQ(storedInt("HeartChargeTimeStamp"), expectedMoment);
        TearDown();
    }
}

TEST_F(HeartsTest, PerFrameRechargeAddsAHeartAndCountsThePlayingLevel) {
    ASSERT_TRUE(bootGame(savedGame(3, kStart + 10)));
    harness().advance(11);
    EXPECT_EQ(heartTopic()->GetHeartCount(), 4);
    // The heart arrived at 10 s and the next 1800-second recharge started then.
    EXPECT_EQ(storedInt("HeartChargeTimeStamp"), static_cast<int>(kStart) + 10 + 1800);
    EXPECT_EQ(heartTopic()->VerifyHeartCondition(), HeartInfo::HEART_CONDITION_CHARGE);

    // With 4 hearts and a level running the hearts count as full: no recharge runs.
    game()->getPuzzlePlay()->setIsPlayGame(true);
    step();
    EXPECT_EQ(storedInt("HeartChargeTimeStamp"), 0);
    EXPECT_EQ(heartTopic()->GetStringHeartTimer(), "Full");
    game()->getPuzzlePlay()->setIsPlayGame(false);
}

TEST_F(HeartsTest, ReturningFromTheBackgroundCreditsEveryEndedRecharge) {
    struct Case {
        int hearts;
        bool levelPlaying;
        double away;
        int expectedHearts;
        int expectedRecharges;  // moment = old moment + this x 1800; 0: none pending
    };
    const Case cases[] = {
        {1, false, 4000, 4, 3},     // the pending heart and two full recharges
        {0, false, 2000, 2, 2},
        {1, false, 100, 2, 1},      // just past the moment: one heart, as in play
        {2, false, 100000, 5, 0},   // capped at exactly 5, moment cleared
        {4, false, 1000, 5, 0},
        {3, true, 100000, 4, 0},    // the playing level's heart counts as held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts * 1000000 + static_cast<int>(c.away));
        const int moment = static_cast<int>(kStart) + 10;
        ASSERT_TRUE(bootGame(savedGame(c.hearts, moment)));
        step();
        ASSERT_EQ(heartTopic()->GetHeartCount(), c.hearts);
        game()->getPuzzlePlay()->setIsPlayGame(c.levelPlaying);
        harness().clearJournals();
        harness().background(c.away);
        step();
        EXPECT_EQ(heartTopic()->GetHeartCount(), c.expectedHearts);
        EXPECT_EQ(storedInt("HeartCount"), c.expectedHearts);
        const int expectedMoment = c.expectedRecharges == 0 ? 0 : moment + c.expectedRecharges * 1800;
        EXPECT_EQ(storedInt("HeartChargeTimeStamp"), expectedMoment);
        if (expectedMoment != 0) {
            // All back after the rest of this recharge and one more per missing heart.
            const int full = expectedMoment - now() + 1800 * (4 - c.expectedHearts);
            ASSERT_FALSE(alarms().empty());
            EXPECT_EQ(alarms().back(), platform::format("98 %d:%d:%d", full / 3600, full % 3600 / 60, full % 60));
            EXPECT_EQ(heartTopic()->VerifyHeartCondition(), HeartInfo::HEART_CONDITION_CHARGE);
        }
        // No more hearts come until the new moment.
        step(5);
        EXPECT_EQ(heartTopic()->GetHeartCount(), c.expectedHearts);
        game()->getPuzzlePlay()->setIsPlayGame(false);
        TearDown();
    }
}

TEST_F(HeartsTest, HeartsAboveFiveShowFullAndTheRealCount) {
    ASSERT_TRUE(bootGame(savedGame(5, 0)));
    heartTopic()->SetHeartCount(7);
    step();
    EXPECT_EQ(heartTopic()->VerifyHeartCondition(), HeartInfo::HEART_CONDITION_FULL);
    EXPECT_EQ(heartTopic()->GetStringHeartTimer(), "Full");
    EXPECT_EQ(heartTopic()->GetStringHeartCount(), "7");
    EXPECT_EQ(storedInt("HeartChargeTimeStamp"), 0);
}

TEST_F(HeartsTest, InfiniteHeartsExtendAdditivelyAndEnd) {
    ASSERT_TRUE(bootGame(savedGame(5, 0)));
    const int first = now();
    heartTopic()->AddHeartInfTime(1800);
    EXPECT_EQ(storedInt("HeartInfTimeStamp"), first + 1800);
    harness().advance(60);
    heartTopic()->AddHeartInfTime(1800);
    EXPECT_EQ(storedInt("HeartInfTimeStamp"), first + 3600);
    step();
    EXPECT_EQ(heartTopic()->VerifyHeartCondition(), HeartInfo::HEART_CONDITION_INFINITE);
    EXPECT_EQ(heartTopic()->GetStringHeartCount(), "");
    EXPECT_FALSE(heartTopic()->GetStringHeartTimer().empty());

    harness().setWall(first + 3601);
    step();
    EXPECT_EQ(storedInt("HeartInfTimeStamp"), 0);
}

TEST_F(HeartsTest, TimerTextsUseTheLanguageFormats) {
    ASSERT_TRUE(bootGame(savedGame(5, 0)));
    struct Case {
        int secondsLeft;
        const char* text;
    };
    const Case cases[] = {
        {86400 + 3600 + 60 + 1, "1d 1h"},  // text 121: days, hours
        {3725, "01:02"},                   // text 120: hours, minutes
        {125, "02:05"},                    // text 120: minutes, seconds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hearts()->convertTimerToFormat(now() + c.secondsLeft), c.text) << c.secondsLeft;
    }
    EXPECT_EQ(hearts()->convertTimerToFormat(0), "");
}

}  // namespace
