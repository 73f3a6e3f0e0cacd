// The magic pass topic (topic 20) on the whole game: its stage and season tables (given per case
// as assets), its start-up against the saved season, the saved stage text, the operations the
// success popup, the HUD gauge and the gold ticket grant call through DataInfo, and its time
// texts. Also the day moments of the event calendar in zones with daylight saving.
//
// Every boot is a later launch of a save with five levels cleared; "OpenInfo" marks the pass
// (event 11, open at 3 clears) introduced unless a case leaves it out. The wall clock starts at
// 2024-01-01 00:00:00 UTC unless a case sets another moment or zone.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "events/MagicPassInfo.h"
#include "game_fixture.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/EventCalendar.h"
#include "savedata/EventTimeText.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;
using Stage = DataInfo::tagMAGIC_PASS_REWARD;
using Season = DataInfo::tagMAGIC_PASS_PERIOD;

const char* const kRewardTable = "data/magicpass/premium_reward.csv";
const char* const kPeriodTable = "data/magicpass/premium_period.csv";
const char* const kRewardHeader =
    "order,condition,nomal_reward_type,nomal_reward_count,premium_reward_type,premium_reward_count";
const char* const kPeriodHeader = "index,start_year,start_mon,start_day,end_year,end_mon,end_day";
const char* const kPassIntroduced = "(11#3#1)";
const char* const kPassNotIntroduced = "(11#3#0)";
constexpr int kClears = 5;
// The shipped tables: 20 stages; season 2 runs to 2037-12-31.
constexpr int kShippedStages = 20;
constexpr int kShippedSeason = 2;
const char* const kCet = "CET-1CEST,M3.5.0,M10.5.0/3";
// Summer time starts at 23:30 on the last Sunday of March: that day's 23:59:59 does not exist.
const char* const kLateSpring = "XST0XDT-1,M3.5.0/23:30,M10.5.0/3";

// A table text: the header and the rows, each line ended by CR LF.
std::string table(const char* header, const std::vector<std::string>& rows) {
    std::string text = std::string(header) + "\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

// The moment of a local clock reading in the configured zone.
std::int64_t localMoment(int year, int month, int day, int hour, int minute, int second) {
    platform::clock::LocalTime t;
    t.year = year - 1900;
    t.month = month - 1;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.isDst = -1;
    return platform::clock::makeLocal(t);
}

DataInfo* pass() { return UserSaveData::PeekDataInfo(UserSaveData::MAGIC_PASS_INFO); }

// "order_progress_state_free_gold" of every stage, as the saved text writes them.
std::string stageText(DataInfo* topic) {
    std::string text;
    for (int order = 1; order <= topic->fnGetMagicPassInfoCount(); ++order) {
        const Stage* s = topic->fnGetMagicPassInfo(order);
        if (!s) continue;
        if (!text.empty()) text += "#";
        text += std::to_string(s->nOrder) + "_" + std::to_string(s->nProgress) + "_" +
                std::to_string(static_cast<int>(s->eState)) + "_" + (s->bFreeClaimed ? "1" : "0") + "_" +
                (s->bGoldClaimed ? "1" : "0");
    }
    return text;
}

// The saved text of a pass just reset: stage 1 current, the other `count` - 1 locked.
std::string freshStages(int count) {
    std::string text = "1_0_1_0_0";
    for (int order = 2; order <= count; ++order) text += "#" + std::to_string(order) + "_0_0_0_0";
    return text;
}

struct Launch {
    bool introduced = true;
    std::vector<StoreEntry> passKeys;
    std::map<std::string, std::string> assets;
    std::vector<std::string> omit;
    std::string zone;
    std::int64_t start = 0;  // 0: the default start
};

class MagicPassTopicTest : public velmora::test::GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        platform::clock::setZone("UTC0");
    }

    bool boot(const Launch& launch) {
        GameBootOptions options;
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::Int("GameClearCount", kClears),
                         StoreEntry::String("OpenInfo", launch.introduced ? kPassIntroduced : kPassNotIntroduced)};
        options.store.insert(options.store.end(), launch.passKeys.begin(), launch.passKeys.end());
        options.assetOverrides = launch.assets;
        options.omitAssets = launch.omit;
        if (launch.start != 0) options.clockStartSeconds = launch.start;
        const std::string zone = launch.zone;
        options.beforeLaunch = [zone] {
            if (!zone.empty()) platform::clock::setZone(zone);
        };
        if (!bootGame(options)) return false;
        EXPECT_NE(pass(), nullptr);
        return pass() != nullptr;
    }

    static std::string saved(const char* key) { return platform::store().getString(key); }
    int writesOf(const char* key) const { return static_cast<int>(storeWrites(key).size()); }
};

// ---- the stage table ----------------------------------------------------------------------------

struct Reward {
    int kind;
    int count;
};

void expectTrack(const std::vector<DataInfo::tagMAGIC_PASS_REWARD_INFO>& track, const std::vector<Reward>& want) {
    ASSERT_EQ(track.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(static_cast<int>(track[i].eKind), want[i].kind) << "reward " << i;
        EXPECT_EQ(track[i].nCount, want[i].count) << "reward " << i;
    }
}

TEST_F(MagicPassTopicTest, EachStageRowSplitsItsTracksAtHashesAndKeepsRowsWhoseListsDisagree) {
    struct Row {
        const char* line;
        int order;
        int condition;
        std::vector<Reward> free;
        std::vector<Reward> gold;
    };
    const Row rows[] = {
        // 100 coins and a booster 1; two each of in-game items 1 and 2.
        {"1,1,0#3,100#1,6#7,2#2", 1, 1, {{0, 100}, {3, 1}}, {{6, 2}, {7, 2}}},
        // Two type pieces and one count piece: an empty track; the other track stands.
        {"2,2,0#3,100,5,1", 2, 2, {}, {{5, 1}}},
        // Empty pieces are skipped, so the lists still pair up; empty cells give an empty track.
        {"3,3,0##3#,#100#1,,", 3, 3, {{0, 100}, {3, 1}}, {}},
        // The integer part of a number cell; a piece that is no number counts as 0.
        {"4,2.7,x,5,9,abc", 4, 2, {{0, 5}}, {{9, 0}}},
    };
    std::vector<std::string> lines;
    for (const Row& r : rows) lines.push_back(r.line);
    Launch launch;
    launch.introduced = false;  // no season: the rows stay as read
    launch.assets[kRewardTable] = table(kRewardHeader, lines);
    ASSERT_TRUE(boot(launch));

    ASSERT_EQ(pass()->fnGetMagicPassInfoCount(), 4);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        Stage* s = pass()->fnGetMagicPassInfo(r.order);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(pass()->fnFindMagicPassInfoAtIndex(r.order), s);
        EXPECT_EQ(s->nCondition, r.condition);
        EXPECT_EQ(s->nProgress, 0);
        EXPECT_EQ(static_cast<int>(s->eState), MAGIC_PASS_REWARD_LOCKED);
        EXPECT_FALSE(s->bFreeClaimed);
        EXPECT_FALSE(s->bGoldClaimed);
        expectTrack(s->vecFreeRewards, r.free);
        expectTrack(s->vecGoldRewards, r.gold);
    }
    EXPECT_EQ(pass()->fnGetMagicPassInfo(5), nullptr);
    EXPECT_EQ(pass()->fnCurrentMagicPassInfo(), nullptr);
}

TEST_F(MagicPassTopicTest, AMissingOrEmptyStageTableGivesNoStagesAndIsReadAgainLater) {
    struct Case {
        const char* name;
        bool omit;
        std::string text;
    };
    const Case cases[] = {
        {"missing", true, ""},
        {"empty file", false, ""},
        {"header only", false, table(kRewardHeader, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch;
        if (c.omit) {
            launch.omit.push_back(kRewardTable);
        } else {
            launch.assets[kRewardTable] = c.text;
        }
        ASSERT_TRUE(boot(launch));
        // The season still starts: its index is stored, with no stage to reset.
        EXPECT_EQ(pass()->GetMagicPassFewTimes(), kShippedSeason);
        EXPECT_EQ(pass()->fnGetMagicPassInfoCount(), 0);
        EXPECT_EQ(pass()->fnGetMagicPassInfo(1), nullptr);
        EXPECT_EQ(pass()->fnFindMagicPassInfoAtIndex(1), nullptr);
        EXPECT_EQ(pass()->fnCurrentMagicPassInfo(), nullptr);
        EXPECT_FALSE(pass()->fnMagicPassLastIndexCheck());
        pass()->fnMagicPassRewardStageUpdate(1, MAGIC_PASS_REWARD_DONE);  // nothing to change
        pass()->fnMagicPassSave();
        EXPECT_EQ(saved("MagicPassInfo"), "");

        // The table arrives: the next call reads it.
        ASSERT_TRUE(harness().writeAsset(kRewardTable, table(kRewardHeader, {"1,1,0,10,0,20", "2,2,0,30,0,40"})));
        EXPECT_EQ(pass()->fnGetMagicPassInfoCount(), 2);
        ASSERT_NE(pass()->fnGetMagicPassInfo(2), nullptr);
        EXPECT_EQ(pass()->fnGetMagicPassInfo(2)->nCondition, 2);
        harness().teardown();
    }
}

// ---- the season table ---------------------------------------------------------------------------

TEST_F(MagicPassTopicTest, TheCurrentSeasonIsTheFirstRunningOneWhileTheEventIsOpen) {
    struct Case {
        const char* name;
        bool introduced;
        std::vector<std::string> seasons;
        int currentIndex;  // 0: none
    };
    const Case cases[] = {
        {"the shipped table", true, {}, kShippedSeason},
        {"the first of two running seasons", true, {"3,2023,6,1,2024,6,30", "4,2023,12,1,2024,12,31"}, 3},
        {"a season that starts tomorrow", true, {"5,2024,1,2,2024,12,31"}, 0},
        {"every season over", true, {"1,2022,1,1,2022,12,31", "2,2023,1,1,2023,12,31"}, 0},
        {"the event not introduced", false, {}, 0},
        // Moments are kept in 32 bits: an end in 2040 cannot be held and the season is left out.
        {"a season ending past 2038", true, {"6,2024,1,1,2040,1,1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch;
        launch.introduced = c.introduced;
        if (!c.seasons.empty()) launch.assets[kPeriodTable] = table(kPeriodHeader, c.seasons);
        ASSERT_TRUE(boot(launch));
        const Season* season = pass()->fnGetMagicPassCurrentTermInfo(false);
        const bool dropped = hasLog("[MagicPass] season 6: its dates lie outside the 32-bit clock, left out");
        EXPECT_EQ(dropped, std::string(c.name) == "a season ending past 2038");
        if (c.currentIndex == 0) {
            EXPECT_EQ(season, nullptr);
        } else {
            ASSERT_NE(season, nullptr);
            EXPECT_EQ(season->nIndex, c.currentIndex);
            EXPECT_EQ(pass()->fnGetMagicPassCurrentTermInfo(true), season);
        }
        harness().teardown();
    }
}

TEST_F(MagicPassTopicTest, TheEventClosedBelowItsOpenLevelGivesNoSeason) {
    Launch launch;
    ASSERT_TRUE(boot(launch));
    ASSERT_NE(pass()->fnGetMagicPassCurrentTermInfo(false), nullptr);
    UserSaveData::GetInstance()->setGameClearCount(2);
    EXPECT_EQ(pass()->fnGetMagicPassCurrentTermInfo(false), nullptr);
    // Nor does the new-season reset run while it is closed.
    Stage* first = pass()->fnGetMagicPassInfo(1);
    ASSERT_NE(first, nullptr);
    first->nProgress = 1;
    pass()->fnMagicPassRewardInfoInit(false);
    EXPECT_EQ(first->nProgress, 1);
}

TEST_F(MagicPassTopicTest, ASeasonRunsFromLocalMidnightToItsLastDaysLastSecond) {
    struct Case {
        const char* name;
        const char* zone;
        std::string row;
        int startDay[3];
        int endDay[3];
    };
    const Case cases[] = {
        {"UTC, ends today", "UTC0", "1,2024,1,1,2024,1,1", {2024, 1, 1}, {2024, 1, 1}},
        {"CET, ends on the spring change", kCet, "1,2023,12,31,2024,3,31", {2023, 12, 31}, {2024, 3, 31}},
        {"CET, a summer season", kCet, "1,2024,1,1,2024,7,1", {2024, 1, 1}, {2024, 7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch;
        launch.zone = c.zone;
        launch.assets[kPeriodTable] = table(kPeriodHeader, {c.row});
        ASSERT_TRUE(boot(launch));
        const Season* season = pass()->fnGetMagicPassCurrentTermInfo(false);
        ASSERT_NE(season, nullptr);
        EXPECT_EQ(season->nStart, localMoment(c.startDay[0], c.startDay[1], c.startDay[2], 0, 0, 0));
        const std::int64_t lastSecond = localMoment(c.endDay[0], c.endDay[1], c.endDay[2], 23, 59, 59);
        EXPECT_EQ(season->nEnd, lastSecond);
        const platform::clock::LocalTime end = platform::clock::localTime(season->nEnd);
        EXPECT_EQ(end.hour * 10000 + end.minute * 100 + end.second, 235959);

        // The last day is current until 23:59:58 and over at 23:59:59.
        harness().setWall(lastSecond - 1);
        EXPECT_EQ(pass()->fnGetMagicPassCurrentTermInfo(false), season);
        harness().setWall(lastSecond);
        EXPECT_EQ(pass()->fnGetMagicPassCurrentTermInfo(false), nullptr);
        harness().teardown();
    }
}

TEST_F(MagicPassTopicTest, SeasonsOverWhenTheTableIsReadAreDroppedForTheRun) {
    Launch launch;
    launch.start = localMoment(2024, 1, 1, 12, 0, 0);
    launch.assets[kPeriodTable] = table(kPeriodHeader, {"1,2023,12,1,2023,12,31", "2,2024,1,2,2024,12,31"});
    ASSERT_TRUE(boot(launch));
    EXPECT_EQ(pass()->fnGetMagicPassCurrentTermInfo(false), nullptr);
    // Back in December, season 1 is not there any more.
    harness().setWall(localMoment(2023, 12, 15, 12, 0, 0));
    EXPECT_EQ(pass()->fnGetMagicPassCurrentTermInfo(false), nullptr);
    harness().setWall(localMoment(2024, 1, 2, 0, 0, 0));
    const Season* season = pass()->fnGetMagicPassCurrentTermInfo(false);
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(season->nIndex, 2);
}

TEST_F(MagicPassTopicTest, AMissingSeasonTableIsReadAgainAtTheNextCall) {
    Launch launch;
    launch.omit.push_back(kPeriodTable);
    ASSERT_TRUE(boot(launch));
    EXPECT_EQ(pass()->fnGetMagicPassCurrentTermInfo(false), nullptr);
    EXPECT_EQ(pass()->GetMagicPassFewTimes(), 0);
    ASSERT_TRUE(harness().writeAsset(kPeriodTable, table(kPeriodHeader, {"7,2024,1,1,2024,12,31"})));
    const Season* season = pass()->fnGetMagicPassCurrentTermInfo(false);
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(season->nIndex, 7);
}

// ---- the event calendar -------------------------------------------------------------------------

TEST(EventCalendarTest, DayMomentsFollowTheZoneAndTheEndAlwaysReads235959) {
    struct Case {
        const char* name;
        const char* zone;
        int year, month, day;
        std::int64_t start;  // UTC moments
        std::int64_t end;
    };
    // 2024-01-01T00:00:00Z.
    constexpr std::int64_t kJan1 = 1704067200;
    constexpr std::int64_t kDay = 86400;
    constexpr std::int64_t kHour = 3600;
    const Case cases[] = {
        {"UTC", "UTC0", 2024, 1, 1, kJan1, kJan1 + kDay - 1},
        {"CET in winter", kCet, 2024, 1, 1, kJan1 - kHour, kJan1 + kDay - 1 - kHour},
        // 31 March 2024 (day 90 of the year) has 23 hours in CET.
        {"CET on the spring change", kCet, 2024, 3, 31, kJan1 + 90 * kDay - kHour, kJan1 + 91 * kDay - 1 - 2 * kHour},
        {"CET in summer", kCet, 2024, 7, 1, kJan1 + 182 * kDay - 2 * kHour, kJan1 + 183 * kDay - 1 - 2 * kHour},
        // Day 33 of January carries over to the 2nd of February.
        {"a day past the month's end", "UTC0", 2024, 1, 33, kJan1 + 32 * kDay, kJan1 + 33 * kDay - 1},
        // 23:59:59 on 31 March lies in the skipped hour: the moment is moved until the clock
        // reads 23:59:59, which is the next day's.
        {"the last second skipped", kLateSpring, 2024, 3, 31, kJan1 + 90 * kDay, kJan1 + 92 * kDay - 1 - kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::clock::setZone(c.zone));
        EXPECT_EQ(eventcalendar::DayStartMoment(c.year, c.month, c.day), c.start);
        const std::int64_t end = eventcalendar::DayEndMoment(c.year, c.month, c.day);
        EXPECT_EQ(end, c.end);
        const platform::clock::LocalTime read = platform::clock::localTime(end);
        EXPECT_EQ(read.hour * 10000 + read.minute * 100 + read.second, 235959);
    }
    ASSERT_TRUE(platform::clock::setZone("UTC0"));
}

// ---- start-up -----------------------------------------------------------------------------------

TEST_F(MagicPassTopicTest, StartUpResetsThePassOnlyForASeasonOtherThanTheStoredOne) {
    const std::string played = "1_1_3_1_1#2_1_1_0_0";
    struct Case {
        const char* name;
        std::string seasons;  // empty: the shipped table (season 2)
        std::vector<StoreEntry> keys;
        int storedIndex;
        std::string stagesBegin;
        bool goldTicket;
        bool written;  // the launch wrote the pass's keys
    };
    const Case cases[] = {
        {"first launch of the pass, season 1", "1,2024,1,1,2024,12,31", {}, 1, "1_0_1_0_0#2_0_0_0_0#3_0_0", false, true},
        {"first launch of the pass, season 0 equals the stored 0", "0,2024,1,1,2024,12,31", {}, 0,
         "1_0_0_0_0#2_0_0_0_0", false, false},
        {"the stored season",
         "",
         {StoreEntry::Int("MagicPassFewTimes", 2), StoreEntry::String("MagicPassInfo", played),
          StoreEntry::Bool("GoldTicketBuyCheck", true)},
         2,
         played + "#3_0_0",
         true,
         false},
        {"a new season",
         "",
         {StoreEntry::Int("MagicPassFewTimes", 1), StoreEntry::String("MagicPassInfo", played),
          StoreEntry::Bool("GoldTicketBuyCheck", true)},
         2,
         "1_0_1_0_0#2_0_0_0_0#3_0_0",
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch;
        launch.passKeys = c.keys;
        if (!c.seasons.empty()) launch.assets[kPeriodTable] = table(kPeriodHeader, {c.seasons});
        ASSERT_TRUE(boot(launch));
        EXPECT_EQ(pass()->GetMagicPassFewTimes(), c.storedIndex);
        EXPECT_EQ(pass()->GetGoldTicketBuyCheck(), c.goldTicket);
        EXPECT_EQ(stageText(pass()).rfind(c.stagesBegin, 0), 0u) << stageText(pass());
        EXPECT_EQ(pass()->fnGetMagicPassInfoCount(), kShippedStages);
        if (c.written) {
            EXPECT_EQ(platform::store().getInt("MagicPassFewTimes"), c.storedIndex);
            EXPECT_EQ(saved("MagicPassInfo"), stageText(pass()));
            EXPECT_EQ(writesOf("GoldTicketBuyCheck"), 1);
            EXPECT_FALSE(platform::store().getBool("GoldTicketBuyCheck", true));
        } else {
            EXPECT_EQ(writesOf("MagicPassFewTimes"), 0);
            EXPECT_EQ(writesOf("MagicPassInfo"), 0);
            EXPECT_EQ(writesOf("GoldTicketBuyCheck"), 0);
        }
        harness().teardown();
    }
}

// ---- saving and loading -------------------------------------------------------------------------

TEST_F(MagicPassTopicTest, AFilledStageLoadsDoneAndTheLockedOneAfterItBecomesCurrentAtOnce) {
    Launch launch;
    launch.passKeys = {StoreEntry::Int("MagicPassFewTimes", kShippedSeason),
                       StoreEntry::String("MagicPassInfo", "1_1_3_1_1#2_1_3_0_1#3_4_2_1_0#4_0_0_0_0")};
    ASSERT_TRUE(boot(launch));
    const Stage* third = pass()->fnGetMagicPassInfo(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->nProgress, 4);
    EXPECT_EQ(static_cast<int>(third->eState), MAGIC_PASS_REWARD_DONE);
    EXPECT_TRUE(third->bFreeClaimed);
    EXPECT_FALSE(third->bGoldClaimed);
    EXPECT_EQ(static_cast<int>(pass()->fnGetMagicPassInfo(4)->eState), MAGIC_PASS_REWARD_CURRENT);
    EXPECT_EQ(pass()->fnCurrentMagicPassInfo(), pass()->fnGetMagicPassInfo(4));
    // Written once, at the launch, with the stage moved on.
    ASSERT_EQ(writesOf("MagicPassInfo"), 1);
    EXPECT_EQ(saved("MagicPassInfo").rfind("1_1_3_1_1#2_1_3_0_1#3_4_3_1_0#4_0_1_0_0#5_0_0_0_0", 0), 0u);
}

TEST_F(MagicPassTopicTest, ShortSavedItemsUnknownOrdersAndUnknownStatesAreIgnored) {
    Launch launch;
    launch.passKeys = {StoreEntry::Int("MagicPassFewTimes", kShippedSeason),
                       StoreEntry::String("MagicPassInfo", "1_2_1_1_0#2_5_1#99_3_3_1_1##3_7_9_0_0#junk")};
    ASSERT_TRUE(boot(launch));
    EXPECT_EQ(pass()->fnGetMagicPassInfoCount(), kShippedStages);
    EXPECT_EQ(pass()->fnGetMagicPassInfo(99), nullptr);
    EXPECT_EQ(stageText(pass()).rfind("1_2_1_1_0#2_0_0_0_0#3_0_0_0_0", 0), 0u) << stageText(pass());
    EXPECT_EQ(pass()->fnCurrentMagicPassInfo(), pass()->fnGetMagicPassInfo(1));
    EXPECT_EQ(writesOf("MagicPassInfo"), 0);
    // A state no stage can have leaves the stage as it is, said in one line.
    EXPECT_TRUE(hasLog("[MagicPass] saved stage 3 has no state 9, left as it is"));
}

TEST_F(MagicPassTopicTest, EveryStageSurvivesARestart) {
    Launch launch;
    ASSERT_TRUE(boot(launch));
    struct Change {
        int order;
        int progress;
        eMAGIC_PASS_REWARD_TYPE state;
        bool free;
        bool gold;
    };
    const Change changes[] = {
        {1, 1, MAGIC_PASS_REWARD_DONE, true, true},
        {2, 1, MAGIC_PASS_REWARD_DONE, true, false},
        {3, 1, MAGIC_PASS_REWARD_DONE, false, true},
        {4, 1, MAGIC_PASS_REWARD_CURRENT, false, false},
    };
    for (const Change& c : changes) {
        Stage* s = pass()->fnGetMagicPassInfo(c.order);
        ASSERT_NE(s, nullptr);
        s->nProgress = c.progress;
        s->eState = c.state;
        s->bFreeClaimed = c.free;
        s->bGoldClaimed = c.gold;
    }
    pass()->fnMagicPassGoldTicketUpdate(true);
    pass()->fnMagicPassSave();
    const std::string before = stageText(pass());
    EXPECT_EQ(saved("MagicPassInfo"), before);

    ASSERT_TRUE(restartGame());
    ASSERT_NE(pass(), nullptr);
    EXPECT_EQ(stageText(pass()), before);
    EXPECT_EQ(pass()->GetMagicPassFewTimes(), kShippedSeason);
    EXPECT_TRUE(pass()->GetGoldTicketBuyCheck());
    EXPECT_EQ(pass()->fnCurrentMagicPassInfo(), pass()->fnGetMagicPassInfo(4));
}

// ---- the operations of the success popup, the HUD gauge and the gold ticket ---------------------

TEST_F(MagicPassTopicTest, TheCurrentStageIsTheLastOneReachedAndTheLastDoneStageEndsThePass) {
    struct Case {
        const char* name;
        std::vector<int> states;  // of stages 1, 2, 3 (the rest locked)
        int currentOrder;         // 0: none
        bool lastDone;
    };
    const Case cases[] = {
        {"all locked", {0, 0, 0}, 0, false},
        {"the first current", {1, 0, 0}, 1, false},
        {"the second filled", {3, 2, 0}, 2, false},
        {"the third reached", {3, 3, 3}, 3, false},
    };
    Launch launch;
    ASSERT_TRUE(boot(launch));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int order = 1; order <= kShippedStages; ++order) {
            const int state = order <= 3 ? c.states[static_cast<std::size_t>(order - 1)] : 0;
            pass()->fnMagicPassRewardStageUpdate(order, static_cast<eMAGIC_PASS_REWARD_TYPE>(state));
        }
        const Stage* current = pass()->fnCurrentMagicPassInfo();
        if (c.currentOrder == 0) {
            EXPECT_EQ(current, nullptr);
        } else {
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(current->nOrder, c.currentOrder);
        }
        EXPECT_EQ(pass()->fnMagicPassLastIndexCheck(), c.lastDone);
    }
    // Every stage done: the last stage answers, and the pass is complete.
    for (int order = 1; order <= kShippedStages; ++order) pass()->fnMagicPassRewardStageUpdate(order, MAGIC_PASS_REWARD_DONE);
    ASSERT_NE(pass()->fnCurrentMagicPassInfo(), nullptr);
    EXPECT_EQ(pass()->fnCurrentMagicPassInfo()->nOrder, kShippedStages);
    EXPECT_TRUE(pass()->fnMagicPassLastIndexCheck());
    // The state changes stay in memory.
    EXPECT_EQ(writesOf("MagicPassInfo"), 1);  // the launch's reset only
    // An order no stage has changes nothing.
    pass()->fnMagicPassRewardStageUpdate(kShippedStages + 1, MAGIC_PASS_REWARD_CURRENT);
    EXPECT_EQ(pass()->fnGetMagicPassInfoCount(), kShippedStages);
}

TEST_F(MagicPassTopicTest, TheSuccessPopupsCountAndTheGaugesLevelUpWorkOnTheHandedOutRecords) {
    Launch launch;
    launch.passKeys = {StoreEntry::Int("MagicPassFewTimes", 1),
                       StoreEntry::String("MagicPassInfo", "1_1_3_1_0#2_1_1_0_0")};
    ASSERT_TRUE(boot(launch));
    // The launch met season 2 and reset the pass in place.
    Stage* first = pass()->fnGetMagicPassInfo(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pass()->fnCurrentMagicPassInfo(), first);

    // A clear, as the success popup books it: the season is the stored one, the stage counts.
    const Season* season = pass()->fnGetMagicPassCurrentTermInfo(false);
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(season->nIndex, pass()->GetMagicPassFewTimes());
    Stage* current = pass()->fnCurrentMagicPassInfo();
    ASSERT_EQ(static_cast<int>(current->eState), MAGIC_PASS_REWARD_CURRENT);
    ++current->nProgress;
    ASSERT_GE(current->nProgress, current->nCondition);
    pass()->fnMagicPassRewardStageUpdate(current->nOrder, MAGIC_PASS_REWARD_FILLED);
    pass()->fnMagicPassSave();
    EXPECT_EQ(saved("MagicPassInfo").rfind("1_1_2_0_0#2_0_0_0_0", 0), 0u);
    EXPECT_EQ(pass()->fnCurrentMagicPassInfo(), first);

    // The gauge's level-up.
    pass()->SetRewardPass(true);
    pass()->fnMagicPassRewardStageUpdate(1, MAGIC_PASS_REWARD_DONE);
    pass()->fnMagicPassRewardStageUpdate(2, MAGIC_PASS_REWARD_CURRENT);
    pass()->fnMagicPassSave();
    EXPECT_TRUE(pass()->GetRewardPass());
    EXPECT_EQ(saved("MagicPassInfo").rfind("1_1_3_0_0#2_0_1_0_0#3_0_0_0_0", 0), 0u);
    EXPECT_EQ(pass()->fnCurrentMagicPassInfo(), pass()->fnGetMagicPassInfo(2));

    // A new season resets the same records; the reward-pass flag is not saved.
    pass()->fnMagicPassFewTimesUpdate(3);
    EXPECT_EQ(platform::store().getInt("MagicPassFewTimes"), 3);
    pass()->fnMagicPassGoldTicketUpdate(true);
    pass()->fnMagicPassRewardInfoInit(false);
    EXPECT_EQ(pass()->fnGetMagicPassInfo(1), first);
    EXPECT_EQ(static_cast<int>(first->eState), MAGIC_PASS_REWARD_CURRENT);
    EXPECT_EQ(first->nProgress, 0);
    EXPECT_EQ(saved("MagicPassInfo"), freshStages(kShippedStages));
    EXPECT_FALSE(pass()->GetGoldTicketBuyCheck());
    EXPECT_FALSE(platform::store().getBool("GoldTicketBuyCheck", true));
    ASSERT_TRUE(restartGame());
    EXPECT_FALSE(pass()->GetRewardPass());
}

TEST_F(MagicPassTopicTest, TheGoldTicketGrantSetsAndSavesTheTicketAndClosesTheTopPopup) {
    Launch launch;
    ASSERT_TRUE(boot(launch));
    runToTitleEnd();
    step(60 * 4);
    UIManager* ui = UIManager::GetInstance();
    ui->CloseAllPopup();
    step(60);
    ASSERT_NE(ui->OpenPopup(POPUP_EXIT_GAME), nullptr);
    step(60);
    ASSERT_TRUE(ui->IsOpenPopup(POPUP_EXIT_GAME));
    ASSERT_FALSE(pass()->GetGoldTicketBuyCheck());

    pass()->fnMagicPassGoldTicketBuyResult();
    EXPECT_TRUE(pass()->GetGoldTicketBuyCheck());
    EXPECT_TRUE(platform::store().getBool("GoldTicketBuyCheck", false));
    step(60);
    EXPECT_FALSE(ui->IsOpenPopup(POPUP_EXIT_GAME));
    ASSERT_TRUE(restartGame());
    EXPECT_TRUE(pass()->GetGoldTicketBuyCheck());
}

// ---- time texts ---------------------------------------------------------------------------------

TEST_F(MagicPassTopicTest, TimeTextsShowTheSeasonsEndAndShareOneCacheThatHoldsDuringHomeEvents) {
    Launch launch;
    launch.assets[kPeriodTable] = table(kPeriodHeader, {"1,2024,1,1,2024,1,2"});
    ASSERT_TRUE(boot(launch));
    // 47:59:59 left.
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimer(), "1d 23h");
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimerShort(), "1d 23h");
    // Under a day: 3:29:59 left.
    harness().setWall(localMoment(2024, 1, 2, 20, 30, 0));
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimer(), "03:29:59");
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimerShort(), "03:29");

    // While a home event runs the text last made (by either form) is answered.
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimer(), "03:29:59");
    EventManager::tEvent event;
    event.pCallbackAction = platform::act::call([] {});
    event.fDelayBefore = 30.f;
    event.strName = "waiting";
    EventManager::GetInstance()->AddEvent(event);
    ASSERT_TRUE(EventManager::GetInstance()->IsEventRunning());
    harness().setWall(localMoment(2024, 1, 2, 22, 0, 0));
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimerShort(), "03:29:59");
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimer(), "03:29:59");
}

TEST_F(MagicPassTopicTest, WithoutACurrentSeasonTheTimeTextsAreZero) {
    Launch launch;
    launch.introduced = false;
    ASSERT_TRUE(boot(launch));
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimer(), "00:00:00");
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimerShort(), "00:00");
    // The season's own texts, once the event opens.
    UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPEN_INFO)->SetFinishEventInfo(DataInfo::OPEN_MAGIC_PASS, true);
    const Season* season = pass()->fnGetMagicPassCurrentTermInfo(false);
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimerShort(), eventtime::ShortText(season->nEnd));
    EXPECT_EQ(pass()->GetStringMagicPassLeftTimer(), eventtime::LongText(season->nEnd));
}

}  // namespace
