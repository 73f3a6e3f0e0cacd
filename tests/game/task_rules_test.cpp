// The task topic's tables and rules on small fixture tables of its own: the tasks on offer and the
// stars they need, the count the held stars pay for, room completion, the last open room, what
// the four tables keep (first rows, padded rewards, successors inside their room, cat rows by
// room), a missing or empty table failing the topic, and a stored current room outside the rooms.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/files.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tasks/TaskInfo.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::StoreEntry;

std::string csv(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

const char* const kRoomHeader = "Index,StarCount,Unlock,missionString,IconImgString,SoundString,Dst";

// Room 1: 0 -> 1, 2; 1 -> 4; 2 -> 3, 4; size 5. Room 2: 0 -> 1, size 4 (never reachable). Room 3:
// row 0 names one successor inside the room and two outside it. Rooms 4 to 7: one row each; room 7
// has no size.
std::map<std::string, std::string> fixtureTables() {
    return {
        {"data/task/Room1.csv", csv({kRoomHeader, "0,1,2,601,t1_0.png,snd_1_0,1#2#", "1,2,3,602,t1_1.png,snd_1_1,4#",
                                     "2,3,4,603,t1_2.png,snd_1_2,3#4#", "3,2,5,604,t1_3.png,snd_1_3,",
                                     "4,1,6,605,t1_4.png,snd_1_4,"})},
        {"data/task/Room2.csv", csv({kRoomHeader, "0,2,1,611,t2_0.png,snd_2_0,1#", "1,3,2,612,t2_1.png,snd_2_1,"})},
        {"data/task/Room3.csv", csv({kRoomHeader, "0,1,1,621,t3_0.png,snd_3_0,1#9#-1#", "1,1,2,622,t3_1.png,,"})},
        {"data/task/Room4.csv", csv({kRoomHeader, "0,4,1,631,t4_0.png,snd_4_0,"})},
        {"data/task/Room5.csv", csv({kRoomHeader, "0,5,1,641,t5_0.png,snd_5_0,"})},
        {"data/task/Room6.csv", csv({kRoomHeader, "0,6,1,651,t6_0.png,snd_6_0,"})},
        {"data/task/Room7.csv", csv({kRoomHeader, "0,7,1,661,t7_0.png,snd_7_0,"})},
        {"data/task/Room_Max_Level.csv",
         csv({"Task,SceneMaxLevel", "1,5", "2,4", "3,2", "4,1", "5,1", "6,1", "1,99"})},
        {"data/task/Room_Task_Level_Complete_Reward.csv",
         csv({"Index,TaskLevel,Items", "0,1,100#30#0#1#1#1#0#0#0#0#5", "1,2,50#10",
              "2,3,1#2#3#4#5#6#7#8#9#10#11#12#13", "3,1,999#999#999#999#999#999#999#999#999#999#999"})},
        {"data/task/CatOpenInfo.csv",
         csv({"Index,StarCount,Unlock,missionString,IconImgString,Dst", "0,5,1,690,cat2.png,", "1,6,1,691,cat3.png,1#",
              "0,9,9,699,cat_dup.png,"})},
    };
}

GameBootOptions withTables() {
    GameBootOptions options;
    options.assetOverrides = fixtureTables();
    return options;
}

// A later launch with the fixture tables and these keys.
GameBootOptions laterLaunch(std::vector<StoreEntry> keys) {
    GameBootOptions options = withTables();
    options.store = {StoreEntry::Bool("NotFirstLogin", true), StoreEntry::Bool("IsFirstOpened", true)};
    options.store.insert(options.store.end(), keys.begin(), keys.end());
    return options;
}

std::vector<int> indicesOf(const std::vector<DataInfo::tTaskOpenTable>& rows) {
    std::vector<int> out;
    for (const auto& row : rows) out.push_back(row.Index);
    return out;
}

class TaskRulesTest : public velmora::test::GameFixture {
protected:
    static DataInfo* topic(UserSaveData::eDATA_INFO n) { return UserSaveData::GetInstance()->GetDataInfo(n); }
    static DataInfo* tasks() { return topic(UserSaveData::TASK_INFO); }
    // The topic hides its DataInfo base; the cast names the derived class for its own rules.
    static TaskInfo* taskInfo() { return (TaskInfo*)tasks(); }
    static void setStars(int stars) { topic(UserSaveData::STAR_INFO)->SetStarCount(stars); }
};

TEST_F(TaskRulesTest, OfferFollowsTheDoneListThenTheSuccessors) {
    ASSERT_TRUE(bootGame(withTables()));
    ASSERT_NE(tasks(), nullptr);
    // A first launch: room 1 with nothing bought offers its first row at its price.
    EXPECT_EQ(tasks()->GetCurrentTaskLevel(), 1);
    EXPECT_EQ(indicesOf(taskInfo()->findNextTask()), std::vector<int>({0}));
    EXPECT_EQ(tasks()->GetNeedStarCount(), 1);

    struct Case {
        const char* name;
        int room;
        const char* done;  // the done lists, as the store keeps them
        std::vector<int> offer;
        int need;
        int stars;
        int canOpen;
        bool clear;
    };
    const Case cases[] = {
        {"nothing bought", 1, "()()()()()()()", {0}, 1, 0, 0, false},
        {"first row bought, price equal to the stars", 1, "(0#)()()()()()()", {1, 2}, 2, 2, 1, false},
        {"a bought successor is not offered", 1, "(0#1#)()()()()()()", {2, 4}, 1, 3, 2, false},
        {"a successor named twice is offered once", 1, "(0#2#1#)()()()()()()", {3, 4}, 1, 1, 1, false},
        {"done-list order, then successor order", 1, "(0#1#2#)()()()()()()", {4, 3}, 1, 2, 2, false},
        {"successors of two bought tasks", 1, "(0#2#)()()()()()()", {1, 3, 4}, 1, 1, 1, false},
        {"no 0 bought, nothing follows: the first row", 1, "(3#4#)()()()()()()", {0}, 1, 1, 1, false},
        {"no 0 bought, a successor follows: no first row", 1, "(1#)()()()()()()", {4}, 1, 0, 0, false},
        {"0 and every successor bought: nothing", 2, "()(0#1#)()()()()()", {}, 9999, 100, 0, false},
        {"complete room", 1, "(0#1#2#3#4#)()()()()()()", {}, 9999, 100, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tasks()->SetSceneLevelOfTask(c.done);
        tasks()->SetCurrentTaskLevelNotSave(c.room);
        setStars(c.stars);
        ASSERT_EQ(tasks()->GetCurrentTaskLevel(), c.room);
        EXPECT_EQ(indicesOf(taskInfo()->findNextTask()), c.offer);
        EXPECT_EQ(tasks()->GetNeedStarCount(), c.need);
        EXPECT_EQ(tasks()->GetCanOpenTaskCount(), c.canOpen);
        EXPECT_EQ(tasks()->IsClearTask(c.room), c.clear);
    }

    // A complete room offers nothing whatever the stars.
    tasks()->SetSceneLevelOfTask("(0#1#2#3#4#)()()()()()()");
    tasks()->SetCurrentTaskLevelNotSave(1);
    for (int stars : {0, 1, 9999, 1000000}) {
        setStars(stars);
        EXPECT_EQ(tasks()->GetNeedStarCount(), 9999) << stars;
        EXPECT_EQ(tasks()->GetCanOpenTaskCount(), 0) << stars;
    }
}

TEST_F(TaskRulesTest, ARoomIsCompleteOnceItsDoneListReachesItsSize) {
    ASSERT_TRUE(bootGame(withTables()));
    ASSERT_NE(tasks(), nullptr);
    struct Case {
        const char* done;
        int room;
        bool clear;
    };
    const Case cases[] = {
        {"()()()()()()()", 3, false},          // room 3 holds 2
        {"()()(0#)()()()()", 3, false},
        {"()()(0#1#)()()()()", 3, true},
        {"()()(1#1#)()()()()", 3, true},       // entries are counted, not told apart
        {"(0#1#2#3#)()()()()()()", 1, false},  // the first size row of room 1 holds (5)
        {"()()()()()()()", 7, true},           // a done list and no size
        {"()()()()()()()", 8, false},          // no done list
        {"()()()()()()()", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.done) + " room " + std::to_string(c.room));
        tasks()->SetSceneLevelOfTask(c.done);
        EXPECT_EQ(tasks()->IsClearTask(c.room), c.clear);
    }
}

TEST_F(TaskRulesTest, LastTaskLevelIsTheRoomBeforeTheFirstClosedOne) {
    ASSERT_TRUE(bootGame(withTables()));
    ASSERT_NE(tasks(), nullptr);
    const std::pair<const char*, int> cases[] = {
        {"1#0#0#0#0#0#0#", 1}, {"1#1#1#0#0#0#0#", 3}, {"1#1#1#1#1#1#1#", 7},
        {"0#1#1#1#1#1#1#", 1}, {"1#1#0#1#1#1#1#", 2}, {"1#1#1#1#1#1#0#", 6},
    };
    for (const auto& [flags, last] : cases) {
        SCOPED_TRACE(flags);
        tasks()->SetTaskOpenInfo2(flags);
        EXPECT_EQ(tasks()->GetLastTaskLevel(), last);
    }
}

TEST_F(TaskRulesTest, TablesKeepFirstRowsPaddedRewardsAndCatRowsByRoom) {
    ASSERT_TRUE(bootGame(withTables()));
    ASSERT_NE(tasks(), nullptr);

    const auto rooms = tasks()->GetTaskInfo();
    ASSERT_EQ(rooms.size(), 7u);
    ASSERT_EQ(rooms.at(1).size(), 5u);
    const DataInfo::tTaskOpenTable& row = rooms.at(1)[2];
    EXPECT_EQ(row.Index, 2);
    EXPECT_EQ(row.StarCount, 3);
    EXPECT_EQ(row.Unlock, 4);
    EXPECT_EQ(row.missionString, 603);
    EXPECT_EQ(row.IconImgString, "t1_2.png");
    EXPECT_EQ(row.SoundString, "snd_1_2");
    EXPECT_EQ(row.Dst, std::vector<int>({3, 4}));   // "3#4#"
    EXPECT_TRUE(rooms.at(1)[3].Dst.empty());         // an empty cell

    // Sizes: a room listed twice keeps its first row; a room without a row has none.
    EXPECT_EQ(tasks()->GetSceneMaxLevel(1), 5);
    EXPECT_EQ(tasks()->GetSceneMaxLevel(2), 4);
    EXPECT_EQ(tasks()->GetSceneMaxLevel(7), 0);

    // Rewards: eleven counts per room, the first row of a room kept.
    struct Reward {
        int room;
        int index;
        std::vector<int> items;
    };
    const Reward rewards[] = {
        {1, 0, {100, 30, 0, 1, 1, 1, 0, 0, 0, 0, 5}},
        {2, 1, {50, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // short row padded with 0
        {3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // extras ignored
        {4, 0, {}},                                   // no row: the zeroed record
    };
    for (const Reward& r : rewards) {
        SCOPED_TRACE(r.room);
        const DataInfo::tTaskRewardItems reward = tasks()->GetCompleteTaskLevelReward(r.room);
        EXPECT_EQ(reward.Index, r.index);
        EXPECT_EQ(reward.TaskLevel, r.items.empty() ? 0 : r.room);
        EXPECT_EQ(reward.Items, r.items);
    }

    // Cat rows: "Index" 0 is room 2's, the first row of a key kept, no sound; room 1 has none.
    const DataInfo::tTaskOpenTable cat2 = tasks()->GetCatBtnInfo(2);
    EXPECT_EQ(cat2.Index, 0);
    EXPECT_EQ(cat2.StarCount, 5);
    EXPECT_EQ(cat2.missionString, 690);
    EXPECT_EQ(cat2.IconImgString, "cat2.png");
    EXPECT_EQ(cat2.SoundString, "");
    EXPECT_EQ(tasks()->GetCatBtnInfo(3).Dst, std::vector<int>({1}));
    const DataInfo::tTaskOpenTable none = tasks()->GetCatBtnInfo(1);
    EXPECT_EQ(none.Index, 0);
    EXPECT_EQ(none.StarCount, 0);
    EXPECT_EQ(none.IconImgString, "");
    EXPECT_TRUE(none.Dst.empty());
    EXPECT_EQ(tasks()->GetClearCat(1), 2);

    // Build sounds by position; nothing outside the room's list or for a room without a table.
    const std::pair<std::pair<int, int>, const char*> sounds[] = {
        {{1, 0}, "snd_1_0"}, {{1, 4}, "snd_1_4"}, {{3, 1}, ""}, {{1, 5}, ""}, {{1, -1}, ""}, {{8, 0}, ""}, {{0, 0}, ""},
    };
    for (const auto& [at, sound] : sounds) {
        EXPECT_EQ(tasks()->GetCurrentTaskOpenSound(at.first, at.second), sound) << at.first << " " << at.second;
    }
}

TEST_F(TaskRulesTest, SuccessorsOutsideTheirRoomAreDroppedAtLoad) {
    ASSERT_TRUE(bootGame(withTables()));
    ASSERT_NE(tasks(), nullptr);
    EXPECT_EQ(tasks()->GetTaskInfo().at(3)[0].Dst, std::vector<int>({1}));
    EXPECT_EQ(logStartingWith("[Task] Room3 row 0: Dst 9 ").size(), 1u);
    EXPECT_EQ(logStartingWith("[Task] Room3 row 0: Dst -1 ").size(), 1u);
    EXPECT_TRUE(logStartingWith("[Task] Room1 ").empty());

    // Room 3 with its first row bought offers only the successor inside the room.
    tasks()->SetSceneLevelOfTask("()()(0#)()()()()");
    tasks()->SetCurrentTaskLevelNotSave(3);
    setStars(10);
    EXPECT_EQ(indicesOf(taskInfo()->findNextTask()), std::vector<int>({1}));
    EXPECT_EQ(tasks()->GetCanOpenTaskCount(), 1);
}

TEST_F(TaskRulesTest, AMissingOrEmptyTableFailsTheTopic) {
    ASSERT_TRUE(bootGame(withTables()));
    ASSERT_NE(tasks(), nullptr);
    const std::string root = harness().assetRoot();
    namespace fs = std::filesystem;

    struct Case {
        const char* name;
        std::vector<std::string> missing;
        std::vector<std::string> empty;
        std::string logged;       // "" when the topic is made
        std::string notLogged;
    };
    const Case cases[] = {
        {"empty first room", {}, {"data/task/Room1.csv"}, "Can't load data/task/Room1.csv", ""},
        {"missing rooms stop at the first",
         {"data/task/Room3.csv", "data/task/Room5.csv"}, {}, "Can't load data/task/Room3.csv",
         "Can't load data/task/Room5.csv"},
        {"missing sizes", {"data/task/Room_Max_Level.csv"}, {}, "Can't load data/task/Room_Max_Level.csv", ""},
        {"empty rewards", {}, {"data/task/Room_Task_Level_Complete_Reward.csv"},
         "Can't load data/task/Room_Task_Level_Complete_Reward.csv", ""},
        {"missing cats", {"data/task/CatOpenInfo.csv"}, {}, "Can't load data/task/CatOpenInfo.csv", ""},
        {"a header without rows is an empty room", {}, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : c.missing) fs::remove(fs::path(root) / name);
        for (const std::string& name : c.empty) ASSERT_TRUE(harness().writeAsset(name, ""));
        if (c.logged.empty()) {
            ASSERT_TRUE(harness().writeAsset("data/task/Room4.csv", csv({kRoomHeader})));
        }
        platform::files().forgetLookups();

        const std::size_t mark = logMark();
        DataInfo* made = TaskInfo::createDataInfo();
        if (c.logged.empty()) {
            ASSERT_NE(made, nullptr);
            EXPECT_TRUE(made->GetTaskInfo().at(4).empty());
            EXPECT_EQ(logStartingWith("Can't load", mark).size(), 0u);
        } else {
            EXPECT_EQ(made, nullptr);
            EXPECT_TRUE(hasLog(c.logged, mark));
            if (!c.notLogged.empty()) {
                EXPECT_FALSE(hasLog(c.notLogged, mark));
            }
        }

        for (const auto& [name, bytes] : fixtureTables()) ASSERT_TRUE(harness().writeAsset(name, bytes));
        platform::files().forgetLookups();
    }
}

TEST_F(TaskRulesTest, AStoredCurrentRoomOutsideTheRoomsIsReadAsTheLastOpenRoom) {
    struct Case {
        const char* name;
        bool stored;
        int room;
        int expected;
    };
    const Case cases[] = {
        {"a room", true, 2, 2},
        {"the last room", true, 7, 7},
        {"0", true, 0, 3},
        {"past the last room", true, 8, 3},
        {"negative", true, -4, 3},
        {"missing", false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StoreEntry> keys = {StoreEntry::String("TaskOpenInfo", "1#1#1#0#0#0#0#"),
                                        StoreEntry::String("SceneLevelOfTask", "()()()()()()()"),
                                        StoreEntry::String("TaskAddAction", "()()()()()()()"),
                                        StoreEntry::String("CatOpenInfo", "(2#1)(3#1)(4#0)(5#0)(6#0)(7#0)")};
        if (c.stored) keys.push_back(StoreEntry::Int("CurrentTaskLevel", c.room));
        ASSERT_TRUE(bootGame(laterLaunch(keys)));
        ASSERT_NE(tasks(), nullptr);
        EXPECT_EQ(tasks()->GetCurrentTaskLevel(), c.expected);
        const bool mended = c.expected != c.room || !c.stored;
        EXPECT_EQ(logStartingWith("[Task] CurrentTaskLevel ").size(), mended ? 1u : 0u);
        // The reading changes nothing in the store.
        EXPECT_EQ(platform::store().getInt("CurrentTaskLevel", -100), c.stored ? c.room : -100);

        // A room that is not one of the rooms is not shown either.
        tasks()->SetCurrentTaskLevelNotSave(9);
        EXPECT_EQ(tasks()->GetCurrentTaskLevel(), c.expected);
        tasks()->SetCurrentTaskLevelNotSave(5);
        EXPECT_EQ(tasks()->GetCurrentTaskLevel(), 5);
        harness().teardown();
    }
}

}  // namespace
