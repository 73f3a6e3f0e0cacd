// Hostile saved values: a later launch whose store holds counts and moments outside their ranges
// boots the real game, reads each value held to its range with one log line naming the key and
// both values, and leaves the store as it was. The arithmetic on the values read (recharges,
// reminders, grants, additions) stays inside the int range; under the sanitizer flavour any
// overflow stops the test. A fresh first launch reads nothing out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/SaturatingMath.h"
#include "game_fixture.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/HeartInfo.h"
#include "savedata/UserSaveData.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

// The two ends of int are the values a damaged store is most likely to overflow on: one more step
// from either leaves the range.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
// Saved moments are built from the clock's starting second, so each test decides whether a moment
// lies before or after the launch.
constexpr std::int64_t kStart = platform::kDefaultClockStartSeconds;
const char* const kClampPrefix = "SavedRange: ";

class SavedRangesTest : public velmora::test::GameFixture {
protected:
    // A later launch with the notifications on, plus `extra` (a key given twice keeps the
    // later one).
    static GameBootOptions laterLaunch(const std::vector<StoreEntry>& extra) {
        GameBootOptions o;
        // The defaults make up a healthy store, with a first login one day (86400 s) before the
        // launch, so a clamp line in a test can only come from the entries it adds.
        o.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool("IsFirstOpened", true),
                   StoreEntry::Int("FirstLoginTimeStamp", static_cast<int>(kStart - 86400)),
                   StoreEntry::String("OptionInfo", "0#1#1#1#")};
        // The older entry goes before the new one is appended, so each key stands once in the
        // store. The case that saves FirstLoginTimeStamp as INT_MIN relies on this to replace the
        // default above.
        for (const StoreEntry& e : extra) {
            o.store.erase(std::remove_if(o.store.begin(), o.store.end(),
                                         [&e](const StoreEntry& s) { return s.key == e.key; }),
                          o.store.end());
            o.store.push_back(e);
        }
        return o;
    }

    // The topic is looked up on each call and no pointer is kept, because the tests boot the game
    // several times. It needs a booted game.
    static DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::GetInstance()->GetDataInfo(type); }
    static DataInfo* hearts() { return topic(UserSaveData::HEART_INFO); }
    // A missing key reads as 0 too, so an expected 0 does not tell a saved 0 from an absent entry.
    static int storedInt(const char* key) { return platform::store().getInt(key, 0); }
    // Tests compare the whole list, so an extra line, a repeated line or another order fails as
    // well as a missing one.
    std::vector<std::string> clampLines() const { return logStartingWith(kClampPrefix); }
};

// Each case: the hostile entries, what the game reads back, and the clamp lines it logs.
struct ReadCase {
    const char* name;
    std::vector<StoreEntry> store;
    // A function and not a value, since it can run only once the case's game is up. The wide
    // result lets several counts be summed without overflow.
    std::function<long long()> read;
    long long expected;
    // The exact lines in log order; an empty list means the saved value must be read unchanged.
    std::vector<std::string> clamps;
};

TEST_F(SavedRangesTest, HostileStoredValuesAreReadHeldToTheirRanges) {
    auto heartCount = [] { return static_cast<long long>(hearts()->GetHeartCount()); };
    auto coins = [] { return static_cast<long long>(topic(UserSaveData::COIN_INFO)->GetCoinCount()); };
    auto stars = [] { return static_cast<long long>(topic(UserSaveData::STAR_INFO)->GetStarCount()); };
    auto clears = [] { return static_cast<long long>(UserSaveData::GetInstance()->getGameClearCount()); };
    // The first operand is widened and the sum runs from left to right, so every addition is done
    // in long long. The case below gives 0 + INT_MAX + 0 = INT_MAX: both bad ends read as 0 and
    // the middle count is kept.
    auto boosters = [] {
        DataInfo* t = topic(UserSaveData::BOOSTER_INFO);
        return static_cast<long long>(t->GetBoosterCount(0)) + t->GetBoosterCount(1) + t->GetBoosterCount(2);
    };
    // Sums all four kinds, so the case below also shows that one bad field leaves its neighbours
    // alone: 0 + 2 + 3 + 4 = 9.
    auto items = [] {
        DataInfo* t = topic(UserSaveData::INGAME_ITEM_INFO);
        long long sum = 0;
        for (int kind = 0; kind < 4; ++kind) sum += t->GetInGameItemCount(kind);
        return sum;
    };
    auto canGetReward = [] {
        return static_cast<long long>(topic(UserSaveData::DAILY_REWARD_INFO)->GetCanGetReward());
    };
    // Ten minutes ahead is less than one recharge of 1800 s, so the moment itself is not pulled
    // back, and no heart arrives before the count is read.
    const int soon = static_cast<int>(kStart + 600);
    const std::string intMin = std::to_string(kIntMin);
    const std::string intMax = std::to_string(kIntMax);

    // Counts are held at 0 from below but have no upper limit other than int, so 7 hearts or
    // INT_MAX coins are read without a line. Text past the int range is held twice: -99999999999
    // first becomes INT_MIN, which is the value the log line names, and then 0.
    const std::vector<ReadCase> cases = {
        {"hearts far below 0", {StoreEntry::Int("HeartCount", -1500000), StoreEntry::Int("HeartChargeTimeStamp", soon)},
         heartCount, 0, {"SavedRange: HeartCount saved -1500000, read as 0"}},
        {"hearts at INT_MIN", {StoreEntry::Int("HeartCount", kIntMin), StoreEntry::Int("HeartChargeTimeStamp", soon)},
         heartCount, 0, {"SavedRange: HeartCount saved " + intMin + ", read as 0"}},
        {"hearts at INT_MAX", {StoreEntry::Int("HeartCount", kIntMax)}, heartCount, kIntMax, {}},
        {"hearts above 5 from a grant", {StoreEntry::Int("HeartCount", 7)}, heartCount, 7, {}},
        {"hearts above 5 while infinite hearts run",
         {StoreEntry::Int("HeartCount", 7), StoreEntry::Int("HeartInfTimeStamp", soon)}, heartCount, 7, {}},
        {"hearts in range", {StoreEntry::Int("HeartCount", 3), StoreEntry::Int("HeartChargeTimeStamp", soon)},
         heartCount, 3, {}},
        {"end of infinite hearts at INT_MIN",
         {StoreEntry::Int("HeartCount", 5), StoreEntry::Int("HeartInfTimeStamp", kIntMin)},
         [] { return static_cast<long long>(hearts()->VerifyHeartCondition()); }, HeartInfo::HEART_CONDITION_FULL,
         {"SavedRange: HeartInfTimeStamp saved " + intMin + ", read as 0"}},
        {"coins below 0", {StoreEntry::Int("CoinCount", -5)}, coins, 0, {"SavedRange: CoinCount saved -5, read as 0"}},
        {"coins at INT_MIN", {StoreEntry::Int("CoinCount", kIntMin)}, coins, 0,
         {"SavedRange: CoinCount saved " + intMin + ", read as 0"}},
        {"coins at INT_MAX", {StoreEntry::Int("CoinCount", kIntMax)}, coins, kIntMax, {}},
        {"stars below 0", {StoreEntry::Int("StarCount", -1)}, stars, 0, {"SavedRange: StarCount saved -1, read as 0"}},
        {"cleared levels at INT_MIN", {StoreEntry::Int("GameClearCount", kIntMin)}, clears, 0,
         {"SavedRange: GameClearCount saved " + intMin + ", read as 0"}},
        {"cleared levels at INT_MAX", {StoreEntry::Int("GameClearCount", kIntMax)}, clears, kIntMax, {}},
        {"retry count and last level below 0",
         {StoreEntry::Int("StageRetryCount", -3), StoreEntry::Int("BeforeStage", kIntMin)},
         [] { return static_cast<long long>(UserSaveData::GetInstance()->getStageRetryCount()) +
                     UserSaveData::GetInstance()->getBeforeStage(); },
         0,
         {"SavedRange: StageRetryCount saved -3, read as 0", "SavedRange: BeforeStage saved " + intMin + ", read as 0"}},
        {"boosters below 0 and at the int ends",
         {StoreEntry::String("BoosterCount", "-1#" + intMax + "#" + intMin + "#")}, boosters, kIntMax,
         {"SavedRange: BoosterCount[0] saved -1, read as 0",
          "SavedRange: BoosterCount[2] saved " + intMin + ", read as 0"}},
        {"items past the int range", {StoreEntry::String("InGameItemCount", "-99999999999#2#3#4#")}, items, 9,
         {"SavedRange: InGameItemCount[0] saved " + intMin + ", read as 0"}},
        {"reward day below 0", {StoreEntry::Int("CurrentRewardDay", -2)},
         [] { return static_cast<long long>(topic(UserSaveData::DAILY_REWARD_INFO)->GetCurrentRewardDay()); }, 0,
         {"SavedRange: CurrentRewardDay saved -2, read as 0"}},
        {"first launch moment at INT_MIN", {StoreEntry::Int("FirstLoginTimeStamp", kIntMin)},
         [] { return static_cast<long long>(DataInfo::m_FirstLoginTimeStamp); }, 0,
         {"SavedRange: FirstLoginTimeStamp saved " + intMin + ", read as 0"}},
        // With the daily reward open, a claim moment below 0 reads as never claimed, one in the
        // future as a claim still to come.
        {"last reward claim at INT_MIN",
         {StoreEntry::Int("GameClearCount", 10), StoreEntry::Int("LastGetRewardTimeStamp", kIntMin)}, canGetReward, 1,
         {"SavedRange: LastGetRewardTimeStamp saved " + intMin + ", read as 0"}},
        {"last reward claim at INT_MAX",
         {StoreEntry::Int("GameClearCount", 10), StoreEntry::Int("LastGetRewardTimeStamp", kIntMax)}, canGetReward, 0,
         {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case boots its own game on its own store. A failed boot ends the whole test, not
        // just this case.
        ASSERT_TRUE(bootGame(laterLaunch(c.store)));
        step();
        // The value is read before the log is checked, so a clamp line written by the read itself
        // would be counted too.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(clampLines(), c.clamps);
        // Ends this case's game before the next boot. The test framework calls TearDown once more
        // after the test body, so it has to bear a second call.
        TearDown();
    }
}

// Recharging must start from the held count of 0 and not from the raw one. From moment 1, with
// 1800 s a heart, the fifth heart was due at 1 + 4 * 1800 = 7201, long before the launch, so the
// count ends full at 5.
TEST_F(SavedRangesTest, HugeNegativeHeartsWithAnOldMomentBootAndRechargeToFive) {
    // Today's start-up credit worked on the raw count: the reminder time overflowed int.
    for (int saved : {-1500000, kIntMin}) {
        SCOPED_TRACE(saved);
        ASSERT_TRUE(bootGame(
            laterLaunch({StoreEntry::Int("HeartCount", saved), StoreEntry::Int("HeartChargeTimeStamp", 1)})));
        runToTitleEnd();
        // Read as 0, then every recharge since the moment 1 came back: full.
        EXPECT_EQ(hearts()->GetHeartCount(), 5);
        // Here the store does change: it is the recharge that writes, not the held read.
        EXPECT_EQ(storedInt("HeartCount"), 5);
        // With the hearts full there is no next heart to wait for, and the saved moment goes back
        // to 0.
        EXPECT_EQ(storedInt("HeartChargeTimeStamp"), 0);
        // One line only: the recharged count and the cleared moment are in range and add none.
        EXPECT_EQ(clampLines(), (std::vector<std::string>{"SavedRange: HeartCount saved " + std::to_string(saved) +
                                                          ", read as 0"}));
        TearDown();
    }
}

TEST_F(SavedRangesTest, AMomentOfTheNextHeartInTheFutureIsPulledToOneRecharge) {
    struct Case {
        int savedMoment;
        std::string clamp;  // empty: read as it is
    };
    // A recharge takes 1800 s, so no honest moment of the next heart lies further ahead than this.
    const int oneRecharge = static_cast<int>(kStart + 1800);
    // The limit itself is still allowed: one second past it is pulled back with a line, while the
    // exact value is read as it is.
    const Case cases[] = {
        {kIntMax, "SavedRange: HeartChargeTimeStamp saved " + std::to_string(kIntMax) + ", read as " +
                      std::to_string(oneRecharge)},
        {oneRecharge + 1, "SavedRange: HeartChargeTimeStamp saved " + std::to_string(oneRecharge + 1) + ", read as " +
                              std::to_string(oneRecharge)},
        {oneRecharge, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedMoment);
        ASSERT_TRUE(bootGame(
            laterLaunch({StoreEntry::Int("HeartCount", 3), StoreEntry::Int("HeartChargeTimeStamp", c.savedMoment)})));
        step();
        EXPECT_EQ(clampLines(), c.clamp.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.clamp});
        // The read leaves the store alone; the next heart arrives one recharge after the launch.
        EXPECT_EQ(storedInt("HeartChargeTimeStamp"), c.savedMoment);
        // The pulled moment is kStart + 1800. At 1700 s the count is still 3, and at 1900 s it is
        // 4; with the raw INT_MAX the heart would not come at either time.
        harness().setWall(kStart + 1700);
        step();
        EXPECT_EQ(hearts()->GetHeartCount(), 3);
        harness().setWall(kStart + 1900);
        step();
        EXPECT_EQ(hearts()->GetHeartCount(), 4);
        TearDown();
    }
}

TEST_F(SavedRangesTest, ArithmeticOnSavedCountsAndMomentsHoldsAtTheIntEnds) {
    struct Case {
        const char* name;
        std::vector<StoreEntry> store;
        // Runs on the booted game after the saved values have been read, so it starts from the
        // held value and not the raw one.
        std::function<void()> act;
        std::function<long long()> read;
        long long expected;
    };
    // Returns a reader for one key. It holds only the pointer, so the key must outlive the table;
    // the string literals passed here do.
    auto stored = [](const char* key) { return [key] { return static_cast<long long>(storedInt(key)); }; };
    // Each sum would leave the int range if added plainly, and the expected value is the end it is
    // held at. Stars show a small step doing it: INT_MAX - 1 + 5 is held at INT_MAX.
    const Case cases[] = {
        {"coins added past INT_MAX", {StoreEntry::Int("CoinCount", kIntMax)},
         [] { topic(UserSaveData::COIN_INFO)->AddCoinCount(kIntMax); }, stored("CoinCount"), kIntMax},
        {"stars added past INT_MAX", {StoreEntry::Int("StarCount", kIntMax - 1)},
         [] { topic(UserSaveData::STAR_INFO)->AddStarCount(5); }, stored("StarCount"), kIntMax},
        {"a cleared level past INT_MAX", {StoreEntry::Int("GameClearCount", kIntMax)},
         [] { UserSaveData::GetInstance()->AddGameClearCount(1); }, stored("GameClearCount"), kIntMax},
        {"boosters added past INT_MAX", {StoreEntry::String("BoosterCount", std::to_string(kIntMax) + "#0#0#")},
         [] { topic(UserSaveData::BOOSTER_INFO)->AddBoosterCount(0, kIntMax); },
         [] { return static_cast<long long>(topic(UserSaveData::BOOSTER_INFO)->GetBoosterCount(0)); }, kIntMax},
        {"infinite hearts extended past INT_MAX", {StoreEntry::Int("HeartInfTimeStamp", kIntMax - 10)},
         [] { hearts()->AddHeartInfTime(kIntMax); }, stored("HeartInfTimeStamp"), kIntMax},
        {"infinite hearts granted for INT_MAX seconds", {},
         [] { hearts()->AddHeartInfTime(kIntMax); }, stored("HeartInfTimeStamp"), kIntMax},
        {"hearts spent down to INT_MIN", {StoreEntry::Int("HeartCount", 0)},
         [] {
             // The first call lands exactly on the end, 0 + INT_MIN, and the second is the one
             // that would overflow. The stored INT_MIN also shows that spending does not stop at
             // 0; the hold at 0 belongs to reading a saved count.
             hearts()->AddHeartCount(kIntMin);
             hearts()->AddHeartCount(-1);
         },
         stored("HeartCount"), kIntMin},
        {"hearts granted past INT_MAX while infinite hearts run",
         {StoreEntry::Int("HeartCount", kIntMax), StoreEntry::Int("HeartInfTimeStamp", static_cast<int>(kStart + 600))},
         [] { hearts()->AddHeartCount(kIntMax); }, stored("HeartCount"), kIntMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bootGame(laterLaunch(c.store)));
        step();
        c.act();
        // Two more frames run before the check, so the held value must also survive the game's own
        // work on each frame.
        step(2);
        EXPECT_EQ(c.read(), c.expected);
        TearDown();
    }
}

TEST_F(SavedRangesTest, AFreshFirstLaunchReadsNothingOutOfRange) {
    ASSERT_TRUE(bootToFirstLevel());
    EXPECT_TRUE(clampLines().empty());
    // The starting coins show that this launch did fill its store, so the empty list above is not
    // for want of values.
    EXPECT_EQ(storedInt("CoinCount"), 300);
}

TEST(SaturatingMathTest, SumsAreExactInRangeAndHeldAtTheEnds) {
    struct Case {
        int a, b, sum;
    };
    // INT_MAX - 1 + 1 reaches the end exactly, without being held, and INT_MIN + INT_MAX = -1
    // shows that operands at both ends still add exactly.
    const Case cases[] = {
        {2, -3, -1},
        {kIntMax, 1, kIntMax},
        {kIntMax - 1, 1, kIntMax},
        {kIntMin, -1, kIntMin},
        {kIntMin, kIntMax, -1},
        {kIntMax, kIntMax, kIntMax},
    };
    for (const Case& c : cases) EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    // The low 32 bits of 2^40 are all 0, so a plain cut to int would give 0; only a real hold
    // gives the end of the range. The shift needs the 64-bit 1, as an int cannot be shifted by 40.
    EXPECT_EQ(clampToInt(std::int64_t{1} << 40), kIntMax);
    EXPECT_EQ(clampToInt(-(std::int64_t{1} << 40)), kIntMin);
}

}  // namespace
