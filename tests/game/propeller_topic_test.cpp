// The propeller event topic (topic 19) on the whole game: its period and reward tables (given per
// case as assets), the board's counting by collect kind, a cleared level's addition, the stage
// look-ups, the periods against the saved index, the start-up grant of reached stages and the
// time texts.
//
// Every boot is a later launch of a save with ten levels cleared; "OpenInfo" marks the propeller
// event (event 10, open at 6 clears) introduced unless a case says otherwise. The wall clock
// starts at 2024-01-01 00:00:00 UTC.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "platform/action.h"
#include "platform/clock.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/EventCalendar.h"
#include "savedata/EventTimeText.h"
#include "savedata/UserSaveData.h"
#include "ui/EventManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;
using Period = DataInfo::tagPROPELLEREVENTPERIOD;
using Stage = DataInfo::tagPROPELLEREVENTREWARDINFO;

// Each case describes a launch by its saved values and its tables, boots the whole game on it and
// then calls the propeller topic directly. Block reports gather in a pending count, an addition
// moves them into the live period and the store, and the complete count walks the stage ladder.
// Looking up the current period is not a plain read: it resets the totals when the saved index
// belongs to another period. The start-up also grants reached stages, so the values seen after a
// boot can differ from those that were saved. Cases that boot several times in one test tear the
// game down by hand in between.
const char* const kPeriodTable = "data/propeller/propeller_period.csv";
const char* const kRewardTable = "data/propeller/propeller_reward.csv";
const char* const kPeriodHeader =
    "start_year,start_month,start_day,end_year,end_month,end_day,condition,index,popupTitle,popupText";
// The column order of every reward row in the cases: "0,2,1,10,44" is reward kind 0, collect kind
// 2, stage 1, reached at 10, paying 44.
const char* const kRewardHeader = "reward_type,condition,index,condition_count,reward_count";
// The two values differ in the last field only, which is 1 once the event has been introduced.
const char* const kIntroduced = "(10#6#1)";
const char* const kNotIntroduced = "(10#6#0)";
// Well above the 6 clears that open the event; the cases for a closed event use 5.
constexpr int kClears = 10;
// The shipped tables: period 1 collects colour 2; its ladder starts at 20 (100 coins), then 50
// (one booster 0).
constexpr int kShippedIndex = 1;
// Enough frames for a home event that waits 30 seconds.
constexpr int kFramesPastTheEvent = 60 * 40;

// Builds a table with the line ends the game's files use. An empty row list gives the header
// alone, which is a valid table without periods or stages.
std::string table(const char* header, const std::vector<std::string>& rows) {
    std::string text = std::string(header) + "\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

// A period row over the whole of 2024 with the given kind and index.
std::string periodRow(int condition, int index) {
    // Covers the whole year in which the test clock starts, so the row is current right after a
    // boot. periodRow(2, 3) gives "2024,1,1,2024,12,31,2,3,160,161".
    return "2024,1,1,2024,12,31," + std::to_string(condition) + "," + std::to_string(index) + ",160,161";
}

DataInfo* propeller() { return UserSaveData::PeekDataInfo(UserSaveData::PROPELLER_INFO); }
DataInfo* topic(UserSaveData::eDATA_INFO type) { return UserSaveData::PeekDataInfo(type); }
// A key that was never written reads as 0, just like a saved 0, so a check against 0 does not
// prove that a write took place.
int stored(const char* key) { return platform::store().getInt(key, 0); }

// The saved values and tables of one boot. A test may change some fields and boot again with the
// same object; the rest carries over.
struct Launch {
    std::string openInfo = kIntroduced;
    int clears = kClears;
    // "PropellerEventIndex", "Propeller", "PropellerCompleteCount" when set (>= 0).
    int index = -1;
    // At -1 the key is left out of the store altogether, which is not the same launch as one with
    // a saved 0.
    int have = -1;
    int complete = -1;
    std::map<std::string, std::string> assets;
    std::vector<std::string> omit;
};

class PropellerTopicTest : public velmora::test::GameFixture {
protected:
    // Answers the result instead of asserting it, so the ASSERT_TRUE stands in the test body and
    // really ends the test.
    bool boot(const Launch& launch) {
        GameBootOptions options;
        // The assignment replaces the whole list, so the optional entries have to be added after
        // it.
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::Int("GameClearCount", launch.clears), StoreEntry::String("OpenInfo", launch.openInfo)};
        if (launch.index >= 0) options.store.push_back(StoreEntry::Int("PropellerEventIndex", launch.index));
        if (launch.have >= 0) options.store.push_back(StoreEntry::Int("Propeller", launch.have));
        if (launch.complete >= 0) options.store.push_back(StoreEntry::Int("PropellerCompleteCount", launch.complete));
        options.assetOverrides = launch.assets;
        options.omitAssets = launch.omit;
        return bootGame(options);
    }

    // A boot whose only period collects `condition`, on the shipped ladder.
    bool bootCollecting(int condition) {
        // The saved index equals the row's, so no reset takes place. Counting is not blocked
        // whatever the kind: with nothing granted a ladder is not all clear, and neither is a kind
        // that has no stages.
        Launch launch;
        launch.index = kShippedIndex;
        launch.assets[kPeriodTable] = table(kPeriodHeader, {periodRow(condition, kShippedIndex)});
        return boot(launch);
    }
};

// ---- counting -----------------------------------------------------------------------------------

struct Report {
    // One report as the board makes it: the removed block's type, its special and how many.
    ENUM_BLOCK_TYPE type;
    ENUM_SPECIAL_BLOCK_TYPE special;
    int count;
};

// The reports of a case are all made before a single addition, so counted is their accepted sum.
struct KindCase {
    const char* name;
    int condition;
    std::vector<Report> reports;
    int counted;
};

TEST_F(PropellerTopicTest, ReportsCountOnlyForThePeriodsKind) {
    // A special of its own kind takes the block away from its colour: a colour 1 row clearer
    // counts for kind 7 and not for kind 1. The count of a report is what is added, so the
    // clearers give 1 + 2 = 3 from two accepted reports.
    const std::vector<KindCase> cases = {
        {"colour 1 plain and with the specials that keep the colour", 1,
         {{BLOCK_COLOR_1, SPECIAL_NONE, 1},
          {BLOCK_COLOR_1, static_cast<ENUM_SPECIAL_BLOCK_TYPE>(3), 1},
          {BLOCK_COLOR_1, static_cast<ENUM_SPECIAL_BLOCK_TYPE>(4), 1},
          {BLOCK_COLOR_1, SPECIAL_BOTTOM_HIT_1, 1},
          {BLOCK_COLOR_1, SPECIAL_BOTTOM_HIT_2, 1},
          {BLOCK_COLOR_2, SPECIAL_NONE, 1}},
         5},
        {"colour 1 with the specials of kinds 7 to 10 counts for no colour", 1,
         {{BLOCK_COLOR_1, SPECIAL_ROW, 1},
          {BLOCK_COLOR_1, SPECIAL_COLUMN, 1},
          {BLOCK_COLOR_1, SPECIAL_BOMB, 1},
          {BLOCK_COLOR_1, SPECIAL_FIVE_MATCH, 1},
          {BLOCK_COLOR_1, SPECIAL_FISH, 1}},
         0},
        {"row and column clearers", 7,
         {{BLOCK_COLOR_1, SPECIAL_ROW, 1}, {BLOCK_COLOR_3, SPECIAL_COLUMN, 2}, {BLOCK_COLOR_1, SPECIAL_NONE, 1}},
         3},
        {"bombs", 8, {{BLOCK_COLOR_1, SPECIAL_BOMB, 1}, {BLOCK_COLOR_1, SPECIAL_ROW, 1}}, 1},
        {"five-match clearers", 9, {{BLOCK_COLOR_6, SPECIAL_FIVE_MATCH, 1}, {BLOCK_COLOR_6, SPECIAL_BOMB, 1}}, 1},
        {"fish and the fish missiles", 10,
         {{BLOCK_COLOR_2, SPECIAL_FISH, 1}, {BLOCK_EMPTY, SPECIAL_FISH, 1}, {BLOCK_EMPTY, SPECIAL_FISH, 1}},
         3},
        {"a type outside 1 to 6 with another special counts for no kind", 0,
         {{BLOCK_EMPTY, SPECIAL_NONE, 1},
          {BLOCK_BALLOON, SPECIAL_NONE, 1},
          {BLOCK_STONE, SPECIAL_BOTTOM_HIT_1, 1},
          {BLOCK_EMPTY, static_cast<ENUM_SPECIAL_BLOCK_TYPE>(3), 1}},
         0},
        {"a type outside 1 to 6 with a clearer special counts for its kind", 7,
         {{BLOCK_BALLOON, SPECIAL_ROW, 1}, {BLOCK_EMPTY, SPECIAL_COLUMN, 1}}, 2},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Booted again for each case because the period's kind comes from the table and the total
        // of the case before must not carry over.
        ASSERT_TRUE(bootCollecting(c.condition));
        // Makes sure that a period is running, so that a count of 0 below means the reports were
        // refused and not that there was no event.
        ASSERT_NE(propeller()->GetCurrentPropellerEventPeriod(), nullptr);
        for (const Report& r : c.reports) propeller()->UpdataCurrentCollectBlock(r.type, r.special, r.count);
        // Fish missiles are also reported to the season count, which does nothing here.
        propeller()->SeasonEventHaveCountUpdate(BLOCK_EMPTY, SPECIAL_FISH, 1);
        propeller()->PropellerHaveCountUpdate();
        const Period* period = propeller()->GetCurrentPropellerEventPeriod();
        ASSERT_NE(period, nullptr);
        // The saved total starts at 0, so the total, the last addition and the stored value all
        // have to equal the accepted sum.
        EXPECT_EQ(period->nHaveCount, c.counted);
        EXPECT_EQ(period->nUpdataHaveCount, c.counted);
        EXPECT_EQ(stored("Propeller"), c.counted);
        // The game has to be down before the next boot. The test framework calls TearDown once
        // more after the body, so the fixture's version has to bear a second call.
        TearDown();
    }
}

TEST_F(PropellerTopicTest, WithoutAnOpenEventNothingCountsAndTheTextsAreZero) {
    struct Case {
        const char* name;
        const char* openInfo;
        int clears;
    };
    const std::vector<Case> cases = {
        {"open, not introduced (answers 1)", kNotIntroduced, kClears},
        {"not open yet (5 clears of 6)", kIntroduced, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch;
        launch.openInfo = c.openInfo;
        launch.clears = c.clears;
        launch.index = kShippedIndex;
        // A total of 4 can be told apart both from a missing key, which reads 0, and from an
        // accepted report, which would make it 5.
        launch.have = 4;
        ASSERT_TRUE(boot(launch));
        EXPECT_EQ(propeller()->GetCurrentPropellerEventPeriod(), nullptr);
        propeller()->UpdataCurrentCollectBlock(BLOCK_COLOR_2, SPECIAL_NONE, 1);
        propeller()->PropellerHaveCountUpdate();
        EXPECT_EQ(stored("Propeller"), 4);
        EXPECT_EQ(propeller()->GetStringPropellerEventLeftTimer(), "00:00:00");
        EXPECT_EQ(propeller()->GetStringPropellerEventLeftTimerShort(), "00:00");
        // Without a period the answer is true, unlike a period without stages, which answers
        // false. A caller cannot take true as proof that a ladder was finished.
        EXPECT_TRUE(propeller()->PropellerEventAllClear());
        EXPECT_EQ(propeller()->GetPropellerEventRewardInfo(0), nullptr);
        TearDown();
    }
}

// ---- a cleared level's addition -----------------------------------------------------------------

TEST_F(PropellerTopicTest, AClearedLevelAddsThePendingCountOnce) {
    Launch launch;
    launch.index = kShippedIndex;
    // Below the first stage's 20, so the start-up grants nothing, and not 0, so the total can be
    // told from the addition.
    launch.have = 7;
    ASSERT_TRUE(boot(launch));
    DataInfo* p = propeller();
    ASSERT_NE(p->GetCurrentPropellerEventPeriod(), nullptr);

    // A level that ends without the addition (lost) leaves its count pending for the next one.
    for (int i = 0; i < 3; ++i) p->UpdataCurrentCollectBlock(BLOCK_COLOR_2, SPECIAL_NONE, 1);
    // Together with the loop 3 * 1 + 2 = 5 are pending, and the addition makes the total 7 + 5 =
    // 12.
    p->UpdataCurrentCollectBlock(BLOCK_COLOR_2, SPECIAL_NONE, 2);
    p->PropellerHaveCountUpdate();
    // This is the live object, so the checks after the second addition read the same pointer
    // without another look-up.
    const Period* period = p->GetPropellerEventInfo();
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->nUpdataHaveCount, 5);
    EXPECT_EQ(period->nHaveCount, 12);
    EXPECT_EQ(stored("Propeller"), 12);

    // Nothing stays pending: an addition without new reports changes nothing.
    p->PropellerHaveCountUpdate();
    EXPECT_EQ(period->nHaveCount, 12);
    // An addition with nothing pending leaves the last added count at 5 and does not set it to 0.
    EXPECT_EQ(period->nUpdataHaveCount, 5);
    EXPECT_EQ(stored("Propeller"), 12);
}

TEST_F(PropellerTopicTest, AnAllClearLadderAddsNothingAndDropsThePendingCount) {
    Launch launch;
    launch.index = kShippedIndex;
    launch.have = 30;
    // Equal to the number of stages, which is what makes the ladder all clear; the total of 30
    // lies beyond the last need of 25.
    launch.complete = 5;
    std::vector<std::string> rows;
    // Five stages for kind 2 at 5, 10, 15, 20 and 25, each paying 10 coins.
    for (int i = 1; i <= 5; ++i) rows.push_back("0,2," + std::to_string(i) + "," + std::to_string(i * 5) + ",10");
    launch.assets[kRewardTable] = table(kRewardHeader, rows);
    ASSERT_TRUE(boot(launch));
    DataInfo* p = propeller();
    EXPECT_TRUE(p->PropellerEventAllClear());
    p->UpdataCurrentCollectBlock(BLOCK_COLOR_2, SPECIAL_NONE, 4);
    p->PropellerHaveCountUpdate();
    const Period* period = p->GetPropellerEventInfo();
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->nHaveCount, 30);
    // Here the last added count is 0, so the page has nothing to hold back from the total.
    EXPECT_EQ(period->nUpdataHaveCount, 0);
    EXPECT_EQ(stored("Propeller"), 30);
    // The dropped count does not come back at a later addition.
    p->PropellerHaveCountUpdate();
    EXPECT_EQ(period->nHaveCount, 30);
}

// ---- stage look-ups -----------------------------------------------------------------------------

TEST_F(PropellerTopicTest, StageLookUpsCountBackFromTheCompleteCount) {
    Launch launch;
    launch.index = kShippedIndex;
    ASSERT_TRUE(boot(launch));
    DataInfo* p = propeller();
    // The argument counts back from the next stage: the answer is the stage numbered complete
    // count + 1 - back. With nothing granted 0 gives stage 1, and 1 would be stage 0, which does
    // not exist.
    const Stage* next = p->GetPropellerEventRewardInfo(0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->nIndex, 1);
    EXPECT_EQ(next->nConditionCount, 20);
    EXPECT_EQ(next->nRewardType, DataInfo::REWARD_COIN);
    EXPECT_EQ(next->nRewardCount, 100);
    EXPECT_EQ(p->GetPropellerEventRewardInfo(1), nullptr);
    EXPECT_FALSE(p->PropellerEventAllClear());

    // After two granted stages: back 0 the third, 1 the second, 2 the first, 3 none.
    p->PropellerRewardCompleteCountUpdate();
    // Raises the count by one without looking at the total, which is still 0 here; whether a stage
    // has been reached is for the caller to decide.
    p->PropellerRewardCompleteCountUpdate();
    EXPECT_EQ(stored("PropellerCompleteCount"), 2);
    const std::vector<std::pair<int, int>> backToIndex = {{0, 3}, {1, 2}, {2, 1}};
    for (const auto& [back, index] : backToIndex) {
        const Stage* s = p->GetPropellerEventRewardInfo(back);
        ASSERT_NE(s, nullptr) << "back " << back;
        EXPECT_EQ(s->nIndex, index) << "back " << back;
    }
    // 2 + 1 - 3 is stage 0, so going back past the first stage answers null.
    EXPECT_EQ(p->GetPropellerEventRewardInfo(3), nullptr);
}

TEST_F(PropellerTopicTest, LaddersAreGroupedByKindInFileOrder) {
    Launch launch;
    launch.index = kShippedIndex;
    // Kind 2's rows are interleaved with kind 3's; its stages are numbered out of row order.
    launch.assets[kRewardTable] = table(kRewardHeader, {"0,3,1,5,11", "0,2,2,40,22", "0,3,2,9,33", "0,2,1,10,44",
                                                        "0,2,3,70,55"});
    ASSERT_TRUE(boot(launch));
    DataInfo* p = propeller();
    struct Expect {
        int complete;
        int rewardCount;
    };
    // The look-up goes by the stage number and not by the row order: stage 1 pays 44 although its
    // row comes after that of stage 2.
    const std::vector<Expect> expected = {{0, 44}, {1, 22}, {2, 55}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.complete);
        const Stage* s = p->GetPropellerEventRewardInfo(0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->nIndex, e.complete + 1);
        EXPECT_EQ(s->nRewardCount, e.rewardCount);
        EXPECT_FALSE(p->PropellerEventAllClear());
        // Moves on to the next stage; after three rounds the count equals the three stages of kind
        // 2, and the rows of kind 3 are not counted.
        p->PropellerRewardCompleteCountUpdate();
    }
    EXPECT_EQ(p->GetPropellerEventRewardInfo(0), nullptr);
    EXPECT_TRUE(p->PropellerEventAllClear());

    // The start-up walks the stages in file order: stage 2 (at 40) comes first, so a total of 15
    // reaches nothing although stage 1 asks for 10.
    TearDown();
    // The boot starts from the values in launch and not from what the game before it saved, so the
    // complete count has to be put back to 0 as well.
    launch.have = 15;
    launch.complete = 0;
    ASSERT_TRUE(boot(launch));
    EXPECT_EQ(stored("PropellerCompleteCount"), 0);
    // A total of 40 reaches the first row; the second, at 10, lies behind it and is passed over.
    TearDown();
    launch.have = 40;
    ASSERT_TRUE(boot(launch));
    EXPECT_EQ(stored("PropellerCompleteCount"), 1);
}

TEST_F(PropellerTopicTest, APeriodWithoutALadderIsNeverAllClear) {
    Launch launch;
    launch.index = kShippedIndex;
    // The only stage belongs to kind 5 while the period collects kind 2, so the period runs with
    // an empty ladder.
    launch.assets[kRewardTable] = table(kRewardHeader, {"0,5,1,10,100"});
    ASSERT_TRUE(boot(launch));
    ASSERT_NE(propeller()->GetCurrentPropellerEventPeriod(), nullptr);
    // Zero stages with zero granted must not count as finished, since an all clear ladder drops
    // the reports it is given.
    EXPECT_FALSE(propeller()->PropellerEventAllClear());
    EXPECT_EQ(propeller()->GetPropellerEventRewardInfo(0), nullptr);
    // Without a reward table at all, the same.
    TearDown();
    // The replaced table is taken out first, so that leaving the file out is the only thing done
    // to the reward table.
    launch.assets.clear();
    launch.omit = {kRewardTable};
    ASSERT_TRUE(boot(launch));
    ASSERT_NE(propeller()->GetCurrentPropellerEventPeriod(), nullptr);
    EXPECT_FALSE(propeller()->PropellerEventAllClear());
    EXPECT_EQ(propeller()->GetPropellerEventRewardInfo(0), nullptr);
}

// ---- periods ------------------------------------------------------------------------------------

TEST_F(PropellerTopicTest, APeriodRunsFromMidnightToTheLastSecondOfItsEndDay) {
    Launch launch;
    launch.index = 4;
    launch.assets[kPeriodTable] = table(kPeriodHeader, {"2024,1,1,2024,1,31,3,4,170,171"});
    ASSERT_TRUE(boot(launch));
    const Period* period = propeller()->GetCurrentPropellerEventPeriod();
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->nStart, eventcalendar::DayStartMoment(2024, 1, 1));
    EXPECT_EQ(period->nStart, 1704067200);  // 2024-01-01 00:00:00 UTC
    // January has 31 days, so the end is 1704067200 + 2678400 - 1 = 1706745599, which is 23:59:59
    // on the 31st.
    EXPECT_EQ(period->nEnd, 1704067200 + 31 * 86400 - 1);
    EXPECT_EQ(period->nIndex, 4);
    EXPECT_EQ(period->nCondition, 3);
    EXPECT_EQ(period->nTitle, 170);
    EXPECT_EQ(period->nText, 171);
    EXPECT_EQ(period->nGaugeCount, 0);

    // The last second still belongs to it; the next one does not.
    harness().setWall(period->nEnd - 1);
    EXPECT_EQ(propeller()->GetCurrentPropellerEventPeriod(), period);
    // The end is an exclusive bound for the look-up: the period is found at nEnd - 1 and no longer
    // at nEnd.
    harness().setWall(period->nEnd);
    EXPECT_EQ(propeller()->GetCurrentPropellerEventPeriod(), nullptr);
    // The period last found is still answered without looking again.
    EXPECT_EQ(propeller()->GetPropellerEventInfo(), period);
}

TEST_F(PropellerTopicTest, KeptPeriodsTakeTheSavedTotals) {
    Launch launch;
    // Matches the middle row, so the saved totals belong to the current period and are kept.
    launch.index = 2;
    launch.have = 33;
    launch.complete = 1;
    // A past period first, then the current one and a later one.
    launch.assets[kPeriodTable] =
        table(kPeriodHeader, {"2023,1,1,2023,12,31,2,1,160,161", periodRow(2, 2), "2025,1,1,2025,12,31,4,3,160,161"});
    ASSERT_TRUE(boot(launch));
    const Period* period = propeller()->GetCurrentPropellerEventPeriod();
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->nIndex, 2);
    EXPECT_EQ(period->nHaveCount, 33);
    EXPECT_EQ(period->nCompleteCount, 1);
    // The last addition is not among the values given to the launch, so after a boot nothing is
    // held back from the shown total.
    EXPECT_EQ(period->nUpdataHaveCount, 0);
    // The later period holds the same saved totals until it starts (and is reset then).
    harness().setWall(eventcalendar::DayStartMoment(2025, 1, 2));
    // This look-up does the switch: the clock is now in the third row, whose index 3 differs from
    // the saved 2, so the totals go to 0 and the new index is saved.
    const Period* later = propeller()->GetCurrentPropellerEventPeriod();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->nIndex, 3);
    EXPECT_EQ(later->nHaveCount, 0);
    EXPECT_EQ(stored("PropellerEventIndex"), 3);
    EXPECT_EQ(stored("Propeller"), 0);
}

TEST_F(PropellerTopicTest, ANewIndexResetsTheTotalsOnce) {
    struct Case {
        const char* name;
        int storedIndex;
    };
    // A lower stored index (an earlier period) and a higher one (a clock set back).
    const std::vector<Case> cases = {{"stored index lower", 1}, {"stored index higher", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch;
        launch.index = c.storedIndex;
        launch.have = 45;
        launch.complete = 2;
        // The row's index 3 lies between the two saved ones, so any difference has to cause the
        // reset, not just a higher index.
        launch.assets[kPeriodTable] = table(kPeriodHeader, {periodRow(2, 3)});
        ASSERT_TRUE(boot(launch));
        DataInfo* p = propeller();
        const Period* period = p->GetCurrentPropellerEventPeriod();
        ASSERT_NE(period, nullptr);
        EXPECT_EQ(period->nHaveCount, 0);
        EXPECT_EQ(period->nCompleteCount, 0);
        EXPECT_EQ(stored("Propeller"), 0);
        EXPECT_EQ(stored("PropellerCompleteCount"), 0);
        // The reset also lowers the saved index, from 5 to 3 in the second case, which
        // PropellerEventIndexUpdate would not do.
        EXPECT_EQ(stored("PropellerEventIndex"), 3);

        // A cleared level's count survives the next queries.
        p->UpdataCurrentCollectBlock(BLOCK_COLOR_2, SPECIAL_NONE, 6);
        p->PropellerHaveCountUpdate();
        p->PropellerRewardCompleteCountUpdate();
        // The look-up is repeated on purpose: the saved index now equals the period's, so it must
        // not reset the totals a second time.
        ASSERT_EQ(p->GetCurrentPropellerEventPeriod(), period);
        EXPECT_EQ(period->nHaveCount, 6);
        EXPECT_EQ(period->nCompleteCount, 1);
        EXPECT_EQ(stored("Propeller"), 6);
        // And the next launch.
        ASSERT_TRUE(restartGame());
        // Fetched again because the period from before the restart belonged to the stopped game.
        const Period* again = propeller()->GetCurrentPropellerEventPeriod();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->nHaveCount, 6);
        // A total of 6 reaches no stage, so the complete count of 1 comes from the store and not
        // from a grant at start-up.
        EXPECT_EQ(again->nCompleteCount, 1);
        TearDown();
    }
}

TEST_F(PropellerTopicTest, TheIndexUpdateOnlyRaises) {
    Launch launch;
    launch.index = kShippedIndex;
    ASSERT_TRUE(boot(launch));
    // Each update builds on the one before: 0 and 1 leave the saved 1, 4 raises it, and 2
    // afterwards leaves it at 4.
    const std::vector<std::pair<int, int>> updates = {{0, 1}, {1, 1}, {4, 4}, {2, 4}};
    for (const auto& [given, after] : updates) {
        propeller()->PropellerEventIndexUpdate(given);
        EXPECT_EQ(stored("PropellerEventIndex"), after) << "given " << given;
    }
}

TEST_F(PropellerTopicTest, ThePeriodTableIsReadAgainOnlyWhileNoPeriodIsKept) {
    struct Case {
        const char* name;
        std::string atLaunch;
        bool readAgain;
    };
    const std::vector<Case> cases = {
        {"every row past", table(kPeriodHeader, {"2023,1,1,2023,6,30,2,1,160,161"}), true},
        {"no table rows", table(kPeriodHeader, {}), true},
        {"a later row kept", table(kPeriodHeader, {"2025,1,1,2025,6,30,2,1,160,161"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch;
        // The same index as the row written later, so finding that row causes no reset.
        launch.index = 7;
        launch.assets[kPeriodTable] = c.atLaunch;
        ASSERT_TRUE(boot(launch));
        EXPECT_EQ(propeller()->GetCurrentPropellerEventPeriod(), nullptr);
        // Replaces the table under the running game, with a row that is current now.
        ASSERT_TRUE(harness().writeAsset(kPeriodTable, table(kPeriodHeader, {periodRow(2, 7)})));
        const Period* period = propeller()->GetCurrentPropellerEventPeriod();
        // When the 2025 row was kept at launch the list is not empty, so the table is not read
        // again and the new row goes unnoticed, even though no period is current.
        EXPECT_EQ(period != nullptr, c.readAgain);
        if (period) {
            EXPECT_EQ(period->nIndex, 7);
        }
        TearDown();
    }
}

// ---- start-up grant -----------------------------------------------------------------------------

TEST_F(PropellerTopicTest, TheStartUpGrantsEveryStageReachedOnce) {
    Launch launch;
    launch.index = kShippedIndex;
    launch.have = 60;  // stages 1 (20: 100 coins) and 2 (50: one booster 0) reached, none granted
    launch.complete = 0;
    ASSERT_TRUE(boot(launch));
    // The grant has already been paid when the boot returns, so there is no earlier amount to
    // compare with. The second launch below, with both stages already counted, gives the amounts
    // without the grant.
    const int coins = topic(UserSaveData::COIN_INFO)->GetCoinCount();
    const int boosters = topic(UserSaveData::BOOSTER_INFO)->GetBoosterCount(0);
    // A total of 60 has reached 20 and 50 but not the third stage at 90.
    EXPECT_EQ(stored("PropellerCompleteCount"), 2);
    const Period* period = propeller()->GetPropellerEventInfo();
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->nCompleteCount, 2);
    // Granting takes nothing off the total; only the complete count keeps a stage from being paid
    // again.
    EXPECT_EQ(period->nHaveCount, 60);

    // Against a launch that had them granted already: 100 coins and one booster more.
    TearDown();
    launch.complete = 2;
    ASSERT_TRUE(boot(launch));
    EXPECT_EQ(topic(UserSaveData::COIN_INFO)->GetCoinCount(), coins - 100);
    EXPECT_EQ(topic(UserSaveData::BOOSTER_INFO)->GetBoosterCount(0), boosters - 1);
    EXPECT_EQ(stored("PropellerCompleteCount"), 2);

    // The next launch grants nothing again.
    ASSERT_TRUE(restartGame());
    // The restart runs on the store the game left behind and not on the launch values, so this
    // checks what was really saved.
    EXPECT_EQ(topic(UserSaveData::COIN_INFO)->GetCoinCount(), coins - 100);
    EXPECT_EQ(stored("PropellerCompleteCount"), 2);
}

TEST_F(PropellerTopicTest, TheStartUpGrantsOnlyTheTotalsOfTheOpenCurrentPeriod) {
    // The last two fields are the stored values after the boot: a saved index of another period
    // zeroes the total, while a closed event leaves it at 60.
    struct Case {
        const char* name;
        const char* openInfo;
        int clears;
        int storedIndex;
        int completeAfter;
        int haveAfter;
    };
    const std::vector<Case> cases = {
        {"the saved totals are the period's", kIntroduced, kClears, kShippedIndex, 2, 60},
        {"a new period does not grant on the old total", kIntroduced, kClears, 0, 0, 0},
        {"a period below the stored one neither", kIntroduced, kClears, 3, 0, 0},
        {"event 10 not introduced", kNotIntroduced, kClears, kShippedIndex, 0, 60},
        {"event 10 not open (5 clears of 6)", kIntroduced, 5, kShippedIndex, 0, 60},
    };
    // Filled by the first case, the only one that grants, so that case has to stay at the head of
    // the list for the others to be compared with it.
    int grantedCoins = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch;
        launch.openInfo = c.openInfo;
        launch.clears = c.clears;
        launch.index = c.storedIndex;
        launch.have = 60;
        launch.complete = 0;
        ASSERT_TRUE(boot(launch));
        EXPECT_EQ(stored("PropellerCompleteCount"), c.completeAfter);
        EXPECT_EQ(stored("Propeller"), c.haveAfter);
        // Holds in every case: the reset writes the period's index over 0 and 3, and the launches
        // with the event closed had it saved already.
        EXPECT_EQ(stored("PropellerEventIndex"), kShippedIndex);
        const int coins = topic(UserSaveData::COIN_INFO)->GetCoinCount();
        if (c.completeAfter > 0) {
            grantedCoins = coins;
        } else if (grantedCoins >= 0) {
            // The saves give the same coins otherwise, so a launch without a grant has exactly the
            // first stage's 100 fewer.
            EXPECT_EQ(coins, grantedCoins - 100);
        }
        TearDown();
    }
}

TEST_F(PropellerTopicTest, TheGrantsFollowTheRewardKind) {
    Launch launch;
    launch.index = kShippedIndex;
    launch.have = 100;
    launch.complete = 0;
    // One stage per kind, one count apart, then a stage the total does not reach.
    std::vector<std::string> rows;
    const std::vector<std::pair<int, int>> kindCounts = {{0, 250}, {1, 30}, {2, 1}, {3, 2}, {4, 3}, {5, 4},
                                                         {6, 5},   {7, 6},  {8, 7}, {9, 8}, {10, 9}};
    for (std::size_t i = 0; i < kindCounts.size(); ++i) {
        // Stage i + 1 asks for i + 1 blocks, so the rows run from "0,2,1,1,250" to "10,2,11,11,9"
        // and the total of 100 reaches all eleven.
        rows.push_back(std::to_string(kindCounts[i].first) + ",2," + std::to_string(i + 1) + "," +
                       std::to_string(i + 1) + "," + std::to_string(kindCounts[i].second));
    }
    // Asks for 101, one more than the total, so the walk has to stop before this stage and its
    // 1000 coins.
    rows.push_back("0,2,12,101,1000");
    launch.assets[kRewardTable] = table(kRewardHeader, rows);
    ASSERT_TRUE(boot(launch));
    const int coins = topic(UserSaveData::COIN_INFO)->GetCoinCount();
    const int hearts = topic(UserSaveData::HEART_INFO)->GetHeartCount();
    // The end of the unlimited hearts is read from the store, as the number of hearts does not
    // show it.
    const int infEnd = stored("HeartInfTimeStamp");
    std::vector<int> boosters, items;
    for (int k = 0; k < 3; ++k) boosters.push_back(topic(UserSaveData::BOOSTER_INFO)->GetBoosterCount(k));
    for (int k = 0; k < 4; ++k) items.push_back(topic(UserSaveData::INGAME_ITEM_INFO)->GetInGameItemCount(k));
    // All eleven stages are counted. For kinds 2 and 10 this count is the only thing the case
    // checks.
    EXPECT_EQ(stored("PropellerCompleteCount"), 11);

    // The same launch with every stage already granted, for the counts without the grants.
    TearDown();
    launch.complete = 11;
    ASSERT_TRUE(boot(launch));
    EXPECT_EQ(coins - topic(UserSaveData::COIN_INFO)->GetCoinCount(), 250);
    // Kind 1 gives time and not hearts, so the number of hearts is the same with and without the
    // grant.
    EXPECT_EQ(hearts, topic(UserSaveData::HEART_INFO)->GetHeartCount());
    EXPECT_EQ(stored("HeartInfTimeStamp"), 0);
    // 30 minutes are 1800 seconds from the launch that granted them. The clock is read in the
    // second launch, so the check relies on both boots standing at the same second.
    EXPECT_EQ(infEnd, static_cast<int>(platform::clock::nowSeconds()) + 30 * 60);
    for (int k = 0; k < 3; ++k) {
        // Kinds 3, 4 and 5 pay boosters 0, 1 and 2 with counts of 2, 3 and 4, which is k + 2.
        EXPECT_EQ(boosters[k] - topic(UserSaveData::BOOSTER_INFO)->GetBoosterCount(k), k + 2) << "booster " << k;
    }
    for (int k = 0; k < 4; ++k) {
        // Kinds 6 to 9 pay items 0 to 3 with counts of 5, 6, 7 and 8, which is k + 5.
        EXPECT_EQ(items[k] - topic(UserSaveData::INGAME_ITEM_INFO)->GetInGameItemCount(k), k + 5) << "item " << k;
    }
    EXPECT_EQ(stored("PropellerCompleteCount"), 11);
}

// ---- time texts ---------------------------------------------------------------------------------

TEST_F(PropellerTopicTest, TheTimeTextsShareOneCachedText) {
    Launch launch;
    launch.index = 2;
    launch.assets[kPeriodTable] = table(kPeriodHeader, {"2024,1,1,2024,1,2,2,2,160,161"});
    ASSERT_TRUE(boot(launch));
    DataInfo* p = propeller();
    const Period* period = p->GetCurrentPropellerEventPeriod();
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(p->GetStringPropellerEventLeftTimer(), eventtime::LongText(period->nEnd));
    // The clock stands at 20:30:00 on the last day and the period ends at 23:59:59, which leaves
    // 03:29:59. The short form cuts the seconds off and does not round up to 03:30.
    harness().setWall(eventcalendar::DayStartMoment(2024, 1, 2) + 20 * 3600 + 30 * 60);
    EXPECT_EQ(p->GetStringPropellerEventLeftTimer(), "03:29:59");
    EXPECT_EQ(p->GetStringPropellerEventLeftTimerShort(), "03:29");
    EXPECT_EQ(p->GetStringPropellerEventLeftTimerShort(), eventtime::ShortText(period->nEnd));

    // While a home event runs the text last made (by either form) is answered.
    EXPECT_EQ(p->GetStringPropellerEventLeftTimer(), "03:29:59");
    EventManager::tEvent event;
    event.pCallbackAction = platform::act::call([] {});
    // The long delay keeps the event running while the clock is moved and the texts are asked for.
    event.fDelayBefore = 30.f;
    event.strName = "waiting";
    EventManager::GetInstance()->AddEvent(event);
    ASSERT_TRUE(EventManager::GetInstance()->IsEventRunning());
    harness().setWall(eventcalendar::DayStartMoment(2024, 1, 2) + 22 * 3600);
    // Worked out fresh, 22:00:00 would leave 01:59:59. The short form even answers the long text,
    // because both forms share the one cached string and the long one was asked for last.
    EXPECT_EQ(p->GetStringPropellerEventLeftTimerShort(), "03:29:59");
    EXPECT_EQ(p->GetStringPropellerEventLeftTimer(), "03:29:59");
    // The period past its end, once the event is over: the texts of no period.
    harness().setWall(period->nEnd + 1);
    // The limit is 2400 frames, 40 seconds against the event's 30, so the loop normally ends
    // because the event is over.
    for (int frame = 0; frame < kFramesPastTheEvent && EventManager::GetInstance()->IsEventRunning(); ++frame) step();
    ASSERT_FALSE(EventManager::GetInstance()->IsEventRunning());
    // With no event running the cached text is given up and the current period is looked up again;
    // there is none, so the zero texts return.
    EXPECT_EQ(p->GetStringPropellerEventLeftTimer(), "00:00:00");
    EXPECT_EQ(p->GetStringPropellerEventLeftTimerShort(), "00:00");
    EXPECT_EQ(p->GetPropellerEventInfo(), period);
}

}  // namespace
