// The ceiling system topic (topic 22) on the whole game: its start-up values (no key read), the
// used-stage list and its saved text, the stage draw (the redraw of used stages and its bound),
// the upgrade of the user data and the four updates with the keys they write, and the reward rows
// of "data/ceiling/ceiling_reward.csv" (shipped, replaced per case, missing, cycling by index).
//
// Nothing in the game calls the topic's updates, so every case calls them directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "events/CeilingInfo.h"
#include "game_fixture.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

// Reaches the topic's own members, which other code sees only through DataInfo.
struct CeilingInfoTestAccess {
    static CeilingInfo* of(DataInfo* topic) { return static_cast<CeilingInfo*>(topic); }
    static std::vector<int>& usedStages(DataInfo* topic) { return of(topic)->m_listUseStage; }
    static void setVersion(DataInfo* topic, int v) { of(topic)->m_nVersion = v; }
    static void setRewards(DataInfo* topic, int v) { of(topic)->m_nNumberOfRewards = v; }
    static void setNextStage(DataInfo* topic, int v) { of(topic)->m_nNextStageNumber = v; }
    // Every value away from its first state, so that the upgrade's resets show.
    static void scramble(DataInfo* topic) {
        CeilingInfo* c = of(topic);
        c->m_nNumberOfRewards = 4;
        c->m_nNumberOfClearStage = 7;
        c->m_nConditionCount = 3;
        c->m_nTempInfomation = 1;
        c->m_nGiftStageInfo = 5;
        c->m_bTutorial = true;
        c->m_listUseStage = {605, 606};
    }
};

namespace {

using Access = CeilingInfoTestAccess;
using Row = DataInfo::tagCEILINGREWARDDATA;
using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

const char* const kTable = "data/ceiling/ceiling_reward.csv";
const char* const kHeader = "index,condition_stage_count,RewardItemType,RewardItemCount";
const char* const kUseStageKey = "ceilingSystemUseStage";
const char* const kNextStageKey = "CeilingnNextStageNumber";
const std::vector<std::string> kUpgradeKeys = {"CeilingVersion",           "CeilingNumberOfRewards",
                                                "CeilingNumberOfClearStage", "CeilingnNextStageNumber",
                                                "nConditionHaveClearCount",  "ceilingsystemStageGiftBox",
                                                "ceilingsystemTutorial"};
constexpr int kFirstStage = 601;
constexpr int kLastStage = 1300;

std::string table(const std::vector<std::string>& rows) {
    std::string text = std::string(kHeader) + "\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

// "a_b_c" for stages a, b, c.
std::string joined(const std::vector<int>& stages) {
    std::string text;
    for (std::size_t i = 0; i < stages.size(); ++i) text += (i ? "_" : "") + std::to_string(stages[i]);
    return text;
}

std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int s = first; s <= last; ++s) out.push_back(s);
    return out;
}

bool storedAsBool(const char* key) {
    platform::KeyValueStore::Type type = platform::KeyValueStore::Type::String;
    return platform::store().typeOf(key, type) && type == platform::KeyValueStore::Type::Bool;
}

bool inCeilingRange(int stage) { return stage >= kFirstStage && stage <= kLastStage; }

class CeilingTopicTest : public velmora::test::GameFixture {
protected:
    bool boot(GameBootOptions options = {}) {
        options.store.push_back(StoreEntry::Bool("IsFirstOpened", true));
        options.store.push_back(StoreEntry::Bool("NotFirstLogin", true));
        return bootGame(options);
    }
    // A boot whose reward table is `text` (written over the shipped one).
    bool bootWithTable(const std::string& text) {
        GameBootOptions options;
        options.assetOverrides[kTable] = text;
        return boot(options);
    }

    static DataInfo* ceiling() { return UserSaveData::PeekDataInfo(UserSaveData::CEILING_INFO); }

    // Store writes from now on are read by writtenKeys / writtenValue.
    void markWrites() { m_writeMark = platform::store().writes().size(); }
    std::vector<std::string> writtenKeys() const {
        std::vector<std::string> keys;
        const auto& writes = platform::store().writes();
        for (std::size_t i = m_writeMark; i < writes.size(); ++i) keys.push_back(writes[i].key);
        return keys;
    }
    // The last value written to `key` since the mark; "" when none.
    std::string writtenValue(const std::string& key) const {
        std::string value;
        const auto& writes = platform::store().writes();
        for (std::size_t i = m_writeMark; i < writes.size(); ++i) {
            if (writes[i].key == key) value = writes[i].value;
        }
        return value;
    }

    std::size_t m_writeMark = 0;
};

// ---- start-up -----------------------------------------------------------------------------------

TEST_F(CeilingTopicTest, EveryRunStartsFromTheFirstValuesWhateverTheStoreHolds) {
    GameBootOptions options;
    options.store = {StoreEntry::Int("CeilingVersion", 1),          StoreEntry::Int("CeilingNumberOfRewards", 2),
                     StoreEntry::Int("CeilingNumberOfClearStage", 9), StoreEntry::Int("CeilingnNextStageNumber", 950),
                     StoreEntry::Int("nConditionHaveClearCount", 4),  StoreEntry::Int("ceilingsystemStageGiftBox", 3),
                     StoreEntry::Bool("ceilingsystemTutorial", true), StoreEntry::String(kUseStageKey, "700_701")};
    ASSERT_TRUE(boot(options));
    runToTitleEnd();
    // From the launch to the end of the title (the mark is still at the journal's start) the
    // topic writes nothing of its own.
    for (const std::string& key : writtenKeys()) {
        EXPECT_EQ(std::count(kUpgradeKeys.begin(), kUpgradeKeys.end(), key), 0) << key;
        EXPECT_NE(key, kUseStageKey);
    }
    DataInfo* c = ceiling();
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->typeName(), "CeilingInfo");
    EXPECT_EQ(c->fnGetVersionOfCeilingUserData(), 0);
    EXPECT_EQ(c->fnGetNumberOfRewardsCeilingUserData(), 0);
    EXPECT_EQ(c->fnGetNumberOfClearStageCeilingUserData(), 0);
    EXPECT_EQ(c->fnGetNextStageNumberCeilingUserData(), 0);
    EXPECT_EQ(c->fnGetConditionCountCeilingUserData(), 0);
    EXPECT_EQ(c->fnGetTempInfomationCeilingUserData(), 0);
    EXPECT_EQ(c->fnGetCeilingGiftStageInfo(), 1);
    EXPECT_FALSE(c->fnCeilingSystemTutorialCheck());
    // The saved used list was not loaded either: its stages are accepted.
    EXPECT_TRUE(Access::usedStages(c).empty());
    EXPECT_TRUE(c->fnCeilingSystemUseStageCheck(700));
    EXPECT_TRUE(Access::of(c)->loadBoosterCount());
}

// ---- used stages --------------------------------------------------------------------------------

TEST_F(CeilingTopicTest, TheUsedListRefusesItsStagesAndSavesItsText) {
    ASSERT_TRUE(boot());
    DataInfo* c = ceiling();
    const struct {
        int stage;
        bool accepted;
        const char* saved;  // the list's text afterwards
    } steps[] = {
        {700, true, "700"},       // an empty list accepts
        {700, false, "700"},      // refused, nothing changes
        {1300, true, "700_1300"}, {601, true, "700_1300_601"},
        {1300, false, "700_1300_601"},
    };
    for (const auto& step : steps) {
        markWrites();
        EXPECT_EQ(c->fnCeilingSystemUseStageCheck(step.stage), step.accepted) << step.stage;
        EXPECT_EQ(joined(Access::usedStages(c)), step.saved) << step.stage;
        if (step.accepted) {
            EXPECT_EQ(writtenKeys(), std::vector<std::string>{kUseStageKey}) << step.stage;
            EXPECT_EQ(platform::store().getString(kUseStageKey), step.saved) << step.stage;
        } else {
            EXPECT_TRUE(writtenKeys().empty()) << step.stage;
        }
    }

    // The loader appends the saved pieces to the list as it is; an empty text adds nothing.
    platform::store().setString(kUseStageKey, "");
    c->fnCeilingSystemUseStageLoad();
    EXPECT_EQ(joined(Access::usedStages(c)), "700_1300_601");
    platform::store().setString(kUseStageKey, "900_901");
    c->fnCeilingSystemUseStageLoad();
    EXPECT_EQ(joined(Access::usedStages(c)), "700_1300_601_900_901");
    EXPECT_FALSE(c->fnCeilingSystemUseStageCheck(901));
    // The empty list saves the empty text.
    Access::usedStages(c).clear();
    c->fnCeilingSystemUsestageSave();
    EXPECT_EQ(platform::store().getString(kUseStageKey, "x"), "");
}

TEST_F(CeilingTopicTest, TheListKeepsTheLastTwentyStages) {
    ASSERT_TRUE(boot());
    DataInfo* c = ceiling();
    for (int stage : range(601, 620)) ASSERT_TRUE(c->fnCeilingSystemUseStageCheck(stage));
    // The first stage is still among the 20.
    EXPECT_FALSE(c->fnCeilingSystemUseStageCheck(601));
    ASSERT_TRUE(c->fnCeilingSystemUseStageCheck(621));
    EXPECT_EQ(platform::store().getString(kUseStageKey), joined(range(602, 621)));
    // The 21st pushed the first out: the 22nd may be the first again.
    EXPECT_TRUE(c->fnCeilingSystemUseStageCheck(601));
    EXPECT_EQ(Access::usedStages(c).size(), 20u);
}

TEST_F(CeilingTopicTest, DrawsNeverRepeatTheLastTwentyStages) {
    // The boot seeds the shared generator, so these draws are the same on every run.
    ASSERT_TRUE(boot());
    DataInfo* c = ceiling();
    c->fnCeilingUserDataVersionUpdate();
    std::vector<int> drawn = {c->fnGetNextStageNumberCeilingUserData()};
    for (int i = 0; i < 60; ++i) {
        c->fnCeilingUserDataClearStageUpdate();
        const int stage = c->fnGetNextStageNumberCeilingUserData();
        ASSERT_TRUE(inCeilingRange(stage)) << stage;
        const std::size_t recent = std::min<std::size_t>(drawn.size(), 19);
        EXPECT_EQ(std::count(drawn.end() - recent, drawn.end(), stage), 0) << "draw " << i << ": " << stage;
        drawn.push_back(stage);
    }
    const std::vector<int> last20(drawn.end() - 20, drawn.end());
    EXPECT_EQ(platform::store().getString(kUseStageKey), joined(last20));
}

TEST_F(CeilingTopicTest, ADrawRepeatsUntilTheListAcceptsAndEndsWhenNothingIsLeft) {
    ASSERT_TRUE(boot());
    DataInfo* c = ceiling();
    c->fnCeilingUserDataVersionUpdate();
    // Every stage but 1300 used: the draw repeats until it meets 1300.
    platform::store().setString(kUseStageKey, joined(range(601, 1299)));
    c->fnCeilingSystemUseStageLoad();
    const std::size_t mark = logMark();
    c->fnCeilingUserDataClearStageUpdate();
    EXPECT_EQ(c->fnGetNextStageNumberCeilingUserData(), 1300);
    EXPECT_TRUE(logStartingWith("[Ceiling] no unused stage", mark).empty());

    // Every stage used: the draw gives up after its bounded tries, logs it and keeps a stage of
    // the range; the update still completes.
    const int clears = c->fnGetNumberOfClearStageCeilingUserData();
    c->fnCeilingUserDataClearStageUpdate();
    const int kept = c->fnGetNextStageNumberCeilingUserData();
    EXPECT_TRUE(inCeilingRange(kept));
    EXPECT_EQ(countLog("[Ceiling] no unused stage after 10000 draws, next stage stays " + std::to_string(kept), mark), 1);
    EXPECT_EQ(c->fnGetNumberOfClearStageCeilingUserData(), clears + 1);
    EXPECT_EQ(c->fnGetTempInfomationCeilingUserData(), 1);
}

// ---- updates ------------------------------------------------------------------------------------

TEST_F(CeilingTopicTest, TheUpgradeResetsDrawsAndWritesItsSevenKeysInOrder) {
    ASSERT_TRUE(boot());
    DataInfo* c = ceiling();
    Access::scramble(c);
    markWrites();
    const std::size_t flushes = platform::store().flushCount();
    c->fnCeilingUserDataVersionUpdate();

    const int next = c->fnGetNextStageNumberCeilingUserData();
    EXPECT_TRUE(inCeilingRange(next)) << next;
    EXPECT_EQ(c->fnGetVersionOfCeilingUserData(), 1);
    EXPECT_EQ(c->fnGetNumberOfRewardsCeilingUserData(), 0);
    EXPECT_EQ(c->fnGetNumberOfClearStageCeilingUserData(), 0);
    EXPECT_EQ(c->fnGetConditionCountCeilingUserData(), 0);
    EXPECT_EQ(c->fnGetCeilingGiftStageInfo(), 1);
    EXPECT_FALSE(c->fnCeilingSystemTutorialCheck());
    // The pending clear survives.
    EXPECT_EQ(c->fnGetTempInfomationCeilingUserData(), 1);
    // The list was emptied before the draw: only the new stage is in it.
    EXPECT_EQ(Access::usedStages(c), std::vector<int>{next});

    std::vector<std::string> expected = {kUseStageKey};
    expected.insert(expected.end(), kUpgradeKeys.begin(), kUpgradeKeys.end());
    EXPECT_EQ(writtenKeys(), expected);
    const std::vector<std::string> values = {"1", "0", "0", std::to_string(next), "0", "1", "false"};
    for (std::size_t i = 0; i < kUpgradeKeys.size(); ++i) {
        EXPECT_EQ(writtenValue(kUpgradeKeys[i]), values[i]) << kUpgradeKeys[i];
    }
    EXPECT_TRUE(storedAsBool("ceilingsystemTutorial"));
    EXPECT_GT(platform::store().flushCount(), flushes);

    // Upgraded once: a second call with a stage in the range writes nothing.
    markWrites();
    c->fnCeilingUserDataVersionUpdate();
    EXPECT_TRUE(writtenKeys().empty());
    EXPECT_EQ(c->fnGetNextStageNumberCeilingUserData(), next);
}

TEST_F(CeilingTopicTest, AfterTheUpgradeOnlyANextStageBelowTheRangeIsRedrawn) {
    ASSERT_TRUE(boot());
    DataInfo* c = ceiling();
    const struct {
        int next;
        bool redrawn;
    } cases[] = {{0, true}, {-5, true}, {600, true}, {601, false}, {950, false}, {1300, false}};
    for (const auto& k : cases) {
        Access::setVersion(c, 1);
        Access::setNextStage(c, k.next);
        Access::usedStages(c).clear();
        markWrites();
        c->fnCeilingUserDataVersionUpdate();
        const int next = c->fnGetNextStageNumberCeilingUserData();
        if (k.redrawn) {
            EXPECT_TRUE(inCeilingRange(next)) << k.next << " became " << next;
            EXPECT_EQ(writtenKeys(), (std::vector<std::string>{kUseStageKey, kNextStageKey})) << k.next;
            EXPECT_EQ(writtenValue(kNextStageKey), std::to_string(next)) << k.next;
        } else {
            EXPECT_EQ(next, k.next);
            EXPECT_TRUE(writtenKeys().empty()) << k.next;
        }
    }
}

TEST_F(CeilingTopicTest, EveryUpdateUpgradesFirst) {
    const struct {
        const char* name;
        void (DataInfo::*update)();
    } updates[] = {
        {"stage cleared", &DataInfo::fnCeilingUserDataClearStageUpdate},
        {"condition", &DataInfo::fnCeilingUserDataConditionUpdate},
        {"reward taken", &DataInfo::fnCeilingUserDataRewardUpdate},
        {"tutorial", &DataInfo::fnCeiingSystemTutorialUpdate},
    };
    for (const auto& u : updates) {
        ASSERT_TRUE(boot()) << u.name;
        DataInfo* c = ceiling();
        markWrites();
        (c->*u.update)();
        EXPECT_EQ(c->fnGetVersionOfCeilingUserData(), 1) << u.name;
        EXPECT_TRUE(inCeilingRange(c->fnGetNextStageNumberCeilingUserData())) << u.name;
        const std::vector<std::string> keys = writtenKeys();
        ASSERT_GE(keys.size(), 8u) << u.name;
        EXPECT_EQ(std::vector<std::string>(keys.begin() + 1, keys.begin() + 8), kUpgradeKeys) << u.name;
        harness().teardown();
    }
}

TEST_F(CeilingTopicTest, ClearsConditionRewardAndTutorialMoveTheirCounts) {
    ASSERT_TRUE(boot());
    DataInfo* c = ceiling();
    c->fnCeilingUserDataVersionUpdate();

    // Two clears in a row: the count grows, the pending clears stay at 1, each draws anew.
    for (int clears = 1; clears <= 2; ++clears) {
        const int before = c->fnGetNextStageNumberCeilingUserData();
        markWrites();
        c->fnCeilingUserDataClearStageUpdate();
        const int next = c->fnGetNextStageNumberCeilingUserData();
        EXPECT_NE(next, before);
        EXPECT_TRUE(inCeilingRange(next));
        EXPECT_EQ(c->fnGetNumberOfClearStageCeilingUserData(), clears);
        EXPECT_EQ(c->fnGetTempInfomationCeilingUserData(), 1);
        EXPECT_EQ(writtenKeys(),
                  (std::vector<std::string>{kUseStageKey, "CeilingNumberOfClearStage", kNextStageKey}));
        EXPECT_EQ(writtenValue("CeilingNumberOfClearStage"), std::to_string(clears));
        EXPECT_EQ(writtenValue(kNextStageKey), std::to_string(next));
    }

    // The condition update moves the one pending clear; a second one adds nothing.
    for (int round = 0; round < 2; ++round) {
        markWrites();
        c->fnCeilingUserDataConditionUpdate();
        EXPECT_EQ(c->fnGetConditionCountCeilingUserData(), 1) << round;
        EXPECT_EQ(c->fnGetTempInfomationCeilingUserData(), 0) << round;
        EXPECT_EQ(writtenKeys(), std::vector<std::string>{"nConditionHaveClearCount"}) << round;
        EXPECT_EQ(writtenValue("nConditionHaveClearCount"), "1") << round;
    }

    // A reward taken zeroes both counts, also a clear still pending.
    c->fnCeilingUserDataClearStageUpdate();
    markWrites();
    c->fnCeilingUserDataRewardUpdate();
    EXPECT_EQ(c->fnGetNumberOfRewardsCeilingUserData(), 1);
    EXPECT_EQ(c->fnGetConditionCountCeilingUserData(), 0);
    EXPECT_EQ(c->fnGetTempInfomationCeilingUserData(), 0);
    EXPECT_EQ(writtenKeys(), (std::vector<std::string>{"CeilingNumberOfRewards", "nConditionHaveClearCount"}));
    EXPECT_EQ(writtenValue("CeilingNumberOfRewards"), "1");
    EXPECT_EQ(writtenValue("nConditionHaveClearCount"), "0");

    // The tutorial, written as a boolean.
    EXPECT_FALSE(c->fnCeilingSystemTutorialCheck());
    markWrites();
    c->fnCeiingSystemTutorialUpdate();
    EXPECT_TRUE(c->fnCeilingSystemTutorialCheck());
    EXPECT_EQ(writtenKeys(), std::vector<std::string>{"ceilingsystemTutorial"});
    EXPECT_TRUE(platform::store().getBool("ceilingsystemTutorial", false));
    EXPECT_TRUE(storedAsBool("ceilingsystemTutorial"));
}

// ---- reward rows --------------------------------------------------------------------------------

struct RowCase {
    int rewards;
    int index;
    int condition;
    int type;
    int count;
};

TEST_F(CeilingTopicTest, TheShippedTableGivesItsThreeRows) {
    ASSERT_TRUE(boot());
    DataInfo* c = ceiling();
    const RowCase cases[] = {{0, 1, 5, 0, 500}, {1, 2, 10, 1, 30}, {2, 3, 15, 7, 2}, {3, 1, 5, 0, 500}};
    for (const RowCase& k : cases) {
        Access::setRewards(c, k.rewards);
        const Row* row = c->fnCurrentCeilingRewardData();
        ASSERT_NE(row, nullptr) << k.rewards;
        EXPECT_EQ(row->nIndex, k.index) << k.rewards;
        EXPECT_EQ(row->nConditionStageCount, k.condition) << k.rewards;
        EXPECT_EQ(row->nRewardItemType, k.type) << k.rewards;
        EXPECT_EQ(row->nRewardItemCount, k.count) << k.rewards;
    }
}

TEST_F(CeilingTopicTest, RowsCycleByTheirIndexColumnAsRewardsAreTaken) {
    // Written out of order: the index column picks the row, not its place in the file.
    ASSERT_TRUE(bootWithTable(table({"3,30,7,3", "1,10,0,100", "2,20,6,2"})));
    DataInfo* c = ceiling();
    const int expected[] = {1, 2, 3, 1, 2};
    for (int taken = 0; taken < 5; ++taken) {
        const Row* row = c->fnCurrentCeilingRewardData();
        ASSERT_NE(row, nullptr) << taken;
        EXPECT_EQ(c->fnGetNumberOfRewardsCeilingUserData(), taken);
        EXPECT_EQ(row->nIndex, expected[taken]) << taken;
        EXPECT_EQ(row->nConditionStageCount, expected[taken] * 10) << taken;
        c->fnCeilingUserDataRewardUpdate();
    }
}

TEST_F(CeilingTopicTest, CellsThatAreNotNumbersReadZeroAndAMissingIndexGivesNull) {
    // Row 1's condition is text and its count empty; there is no row 2.
    ASSERT_TRUE(bootWithTable(table({"1,many,abc,", "3,15,7,2"})));
    DataInfo* c = ceiling();
    const Row* first = c->fnCurrentCeilingRewardData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nIndex, 1);
    EXPECT_EQ(first->nConditionStageCount, 0);
    EXPECT_EQ(first->nRewardItemType, 0);
    EXPECT_EQ(first->nRewardItemCount, 0);
    // Two rows: one reward taken wants index 2, which the table lacks; two want index 1 again.
    Access::setRewards(c, 1);
    EXPECT_EQ(c->fnCurrentCeilingRewardData(), nullptr);
    Access::setRewards(c, 2);
    EXPECT_EQ(c->fnCurrentCeilingRewardData(), first);
}

TEST_F(CeilingTopicTest, AMissingOrEmptyTableGivesNullAndIsTriedAgain) {
    const struct {
        const char* name;
        bool omit;
        std::string text;
    } cases[] = {
        {"missing", true, ""},
        {"empty", false, ""},
        {"header only", false, table({})},
    };
    for (const auto& k : cases) {
        GameBootOptions options;
        if (k.omit) {
            options.omitAssets.push_back(kTable);
        } else {
            options.assetOverrides[kTable] = k.text;
        }
        ASSERT_TRUE(boot(options)) << k.name;
        DataInfo* c = ceiling();
        EXPECT_EQ(c->fnCurrentCeilingRewardData(), nullptr) << k.name;
        EXPECT_EQ(c->fnCurrentCeilingRewardData(), nullptr) << k.name;
        // The table appears: the next query reads it.
        ASSERT_TRUE(harness().writeAsset(kTable, table({"1,4,10,1"}))) << k.name;
        const Row* row = c->fnCurrentCeilingRewardData();
        ASSERT_NE(row, nullptr) << k.name;
        EXPECT_EQ(row->nConditionStageCount, 4) << k.name;
        EXPECT_EQ(row->nRewardItemType, 10) << k.name;
        harness().teardown();
    }
}

TEST_F(CeilingTopicTest, RowsAreReadOnceUntilDestroyed) {
    ASSERT_TRUE(bootWithTable(table({"1,5,0,500"})));
    DataInfo* c = ceiling();
    const Row* first = c->fnCurrentCeilingRewardData();
    ASSERT_NE(first, nullptr);
    // A changed file is not read while rows are held.
    ASSERT_TRUE(harness().writeAsset(kTable, table({"1,8,1,30"})));
    EXPECT_EQ(c->fnCurrentCeilingRewardData(), first);
    EXPECT_EQ(first->nConditionStageCount, 5);
    // Once the rows are freed, the next query reads the table again.
    Access::of(c)->fnCeilingRewardDataDestroy();
    const Row* again = c->fnCurrentCeilingRewardData();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->nConditionStageCount, 8);
    EXPECT_EQ(again->nRewardItemType, 1);
}

}  // namespace
