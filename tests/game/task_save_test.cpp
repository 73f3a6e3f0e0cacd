// The task topic's saved texts: the bracket check, the writers and the key each writes, the
// restores from another device's texts, and texts the writers never produce.
#include <string>
#include <vector>

#include "game_fixture.h"
#include "task_tables_fixture.h"
#include "platform/kvstore.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tasks/TaskInfo.h"

namespace {

const char* const kEmptyGroups = "()()()()()()()";
const char* const kFirstFlags = "1#0#0#0#0#0#0#";
const char* const kFirstCats = "(2#0)(3#0)(4#0)(5#0)(6#0)(7#0)";

class TaskSaveTest : public velmora::test::GameFixture {
protected:
    void SetUp() override { ASSERT_TRUE(bootGame(velmora::test::withTaskTables())); }
    DataInfo* tasks() { return UserSaveData::GetInstance()->GetDataInfo(UserSaveData::TASK_INFO); }
    // The topic's own operations beyond the topic interface (the readers and first-launch writers).
    TaskInfo* topic() { return (TaskInfo*)tasks(); }  // NOLINT: the topic's base is private
    static std::string stored(const char* key) { return platform::store().getString(key); }
    int flushesOf(const char* key) const { return static_cast<int>(storeWrites(key).size()); }
};

TEST(TaskBracketCheck, CountsPairsOrAnswersMinusOne) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"()()", 2},      {"(1#2#)", 1},   {"", 0},        {"1(", -1},       {"(]", -1},
        {"([]{})", 3},    {"(", -1},        {")(", -1},     {"(1#", -1},      {"((()", -1},
        {"(1#)#", -1},    {"(})", 1},       {kEmptyGroups, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(TaskInfo::checkBrackets(c.text), c.expected) << c.text;
    EXPECT_EQ(TaskInfo::checkBrackets(std::string(10000, '(')), -1);
    std::string deep = std::string(5000, '(') + std::string(5000, ')');
    EXPECT_EQ(TaskInfo::checkBrackets(deep), 5000);
}

TEST_F(TaskSaveTest, FirstLaunchWritersStoreTheStartingTexts) {
    topic()->initSceneLevelOfTask();
    topic()->initTaskAddAction();
    topic()->initTaskOpenInfo();
    topic()->initCatOpenInfo();
    tasks()->SetCurrentTaskLevel(1);
    EXPECT_EQ(platform::store().getInt("CurrentTaskLevel"), 1);
    EXPECT_EQ(stored("SceneLevelOfTask"), kEmptyGroups);
    EXPECT_EQ(stored("TaskAddAction"), kEmptyGroups);
    EXPECT_EQ(stored("TaskOpenInfo"), kFirstFlags);
    EXPECT_EQ(stored("CatOpenInfo"), kFirstCats);

    // A room that already has an entry keeps it.
    tasks()->SetClearCat(4);
    tasks()->SetTaskOpenInfo(3, true);
    tasks()->AddSceneLevelOfTask(2, 5);
    topic()->initSceneLevelOfTask();
    topic()->initTaskOpenInfo();
    topic()->initCatOpenInfo();
    EXPECT_EQ(stored("SceneLevelOfTask"), "()(5#)()()()()()");
    EXPECT_EQ(stored("TaskOpenInfo"), "1#0#1#0#0#0#0#");
    EXPECT_EQ(stored("CatOpenInfo"), "(2#0)(3#0)(4#1)(5#0)(6#0)(7#0)");
}

TEST_F(TaskSaveTest, EachWriterWritesItsWholeTableAndFlushes) {
    topic()->initSceneLevelOfTask();
    topic()->initTaskAddAction();
    topic()->initTaskOpenInfo();
    topic()->initCatOpenInfo();
    harness().clearJournals();

    tasks()->AddSceneLevelOfTask(1, 0);
    EXPECT_EQ(stored("SceneLevelOfTask"), "(0#)()()()()()()");
    tasks()->AddSceneLevelOfTask(1, 2);
    EXPECT_EQ(stored("SceneLevelOfTask"), "(0#2#)()()()()()()");
    tasks()->AddSceneLevelOfTask(1, 2);  // no check for a repeat
    tasks()->AddSceneLevelOfTask(7, 3);
    EXPECT_EQ(stored("SceneLevelOfTask"), "(0#2#2#)()()()()()(3#)");
    tasks()->AddTaskAddAction(3, 1);
    EXPECT_EQ(stored("TaskAddAction"), "()()(1#)()()()()");
    tasks()->SetTaskOpenInfo(2, true);
    EXPECT_EQ(stored("TaskOpenInfo"), "1#1#0#0#0#0#0#");
    tasks()->SetClearCat(2);
    EXPECT_EQ(stored("CatOpenInfo"), "(2#1)(3#0)(4#0)(5#0)(6#0)(7#0)");
    tasks()->SetCurrentTaskLevel(2);
    EXPECT_EQ(platform::store().getInt("CurrentTaskLevel"), 2);

    // Every write was flushed: the store file holds the values.
    for (const char* key : {"SceneLevelOfTask", "TaskAddAction", "TaskOpenInfo", "CatOpenInfo", "CurrentTaskLevel"}) {
        EXPECT_GE(flushesOf(key), 1) << key;
    }
    ASSERT_TRUE(restartGame(false));
    EXPECT_EQ(stored("SceneLevelOfTask"), "(0#2#2#)()()()()()(3#)");
    EXPECT_EQ(stored("TaskAddAction"), "()()(1#)()()()()");
    EXPECT_EQ(stored("TaskOpenInfo"), "1#1#0#0#0#0#0#");
    EXPECT_EQ(stored("CatOpenInfo"), "(2#1)(3#0)(4#0)(5#0)(6#0)(7#0)");
    EXPECT_EQ(platform::store().getInt("CurrentTaskLevel"), 2);
}

TEST_F(TaskSaveTest, WritersForARoomWithoutAnEntryWriteNothing) {
    tasks()->SetSceneLevelOfTask(kEmptyGroups);
    tasks()->SetTaskAddAction(kEmptyGroups);
    tasks()->SetTaskOpenInfo2(kFirstFlags);
    tasks()->SetClearCat2(kFirstCats);
    harness().clearJournals();
    const std::size_t mark = logMark();
    for (int room : {0, 8, -1}) {
        tasks()->AddSceneLevelOfTask(room, 1);
        tasks()->AddTaskAddAction(room, 1);
        tasks()->SetTaskOpenInfo(room, true);
    }
    tasks()->SetClearCat(1);  // room 1 has no cat
    tasks()->SetClearCat(9);
    EXPECT_EQ(countLog("Event is not exist", mark), 2);
    for (const char* key : {"SceneLevelOfTask", "TaskAddAction", "TaskOpenInfo", "CatOpenInfo"}) {
        EXPECT_TRUE(storeWrites(key).empty()) << key;
    }
    EXPECT_EQ(stored("CatOpenInfo"), kFirstCats);
}

TEST_F(TaskSaveTest, ACurrentRoomOutsideTheRoomsBecomesTheLastOpenRoom) {
    for (int room : {0, 8, -3, 1000}) {
        const std::size_t mark = logMark();
        tasks()->SetCurrentTaskLevel(room);
        const int last = tasks()->GetLastTaskLevel();
        EXPECT_EQ(platform::store().getInt("CurrentTaskLevel"), last) << room;
        EXPECT_GE(last, TaskInfo::kFirstRoom);
        EXPECT_LE(last, TaskInfo::kLastRoom);
        EXPECT_TRUE(hasLog("[Task] room " + std::to_string(room) + " is no room, the current room is " +
                               std::to_string(last),
                           mark));
    }
    tasks()->SetCurrentTaskLevel(7);
    EXPECT_EQ(platform::store().getInt("CurrentTaskLevel"), 7);
}

// The group restores read a text as the start-up does and store the text received itself; the
// text a writer then writes shows what was read.
TEST_F(TaskSaveTest, GroupRestoresReadSevenRoomsAndStoreTheTextReceived) {
    struct Case {
        std::string text;
        std::string readBack;  // the text after appending task 9 to room 7
    };
    const Case cases[] = {
        {"(0#2#1#)()()()()()()", "(0#2#1#)()()()()()(9#)"},
        {"(0#)(1#)()()()()()()", "(0#)(1#)()()()()(9#)"},           // eight groups: the eighth is not read
        {"(0#)(1#)()()()", "(0#)(1#)()()()()(9#)"},                  // five groups: rooms 6, 7 empty
        {"", "()()()()()()(9#)"},
        {"(", "()()()()()()(9#)"},
        {")(", "()()()()()()(9#)"},
        {"(1#", "()()()()()()(9#)"},
        {"(3#4#)x(5#)", "(3#4#)(5#)()()()()(9#)"},                   // text outside groups is skipped
    };
    for (const Case& c : cases) {
        tasks()->SetSceneLevelOfTask(c.text);
        EXPECT_EQ(stored("SceneLevelOfTask"), c.text);
        tasks()->AddSceneLevelOfTask(7, 9);
        EXPECT_EQ(stored("SceneLevelOfTask"), c.readBack) << c.text;

        tasks()->SetTaskAddAction(c.text);
        EXPECT_EQ(stored("TaskAddAction"), c.text);
        tasks()->AddTaskAddAction(7, 9);
        EXPECT_EQ(stored("TaskAddAction"), c.readBack) << c.text;
    }
    const std::size_t mark = logMark();
    tasks()->SetSceneLevelOfTask("(0#2#)()(4#)()()()()");
    const std::vector<std::string> lines = logStartingWith("SceneLevelOfTask ", mark);
    const std::vector<std::string> expected = {
        "SceneLevelOfTask Level: 1", "SceneLevelOfTask Idx: 0", "SceneLevelOfTask Idx: 2",
        "SceneLevelOfTask Level: 2", "SceneLevelOfTask Level: 3", "SceneLevelOfTask Idx: 4",
        "SceneLevelOfTask Level: 4", "SceneLevelOfTask Level: 5", "SceneLevelOfTask Level: 6",
        "SceneLevelOfTask Level: 7",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(TaskSaveTest, FlagRestoreSetsAllSevenRooms) {
    struct Case {
        const char* text;
        const char* readBack;  // after opening room 1 through the writer
    };
    const Case cases[] = {
        {"1#1#1#", "1#1#1#0#0#0#0#"},           // three items: rooms 4 to 7 closed
        {"1#0#1#0#1#0#1#", "1#0#1#0#1#0#1#"},
        {"0#1#", "1#1#0#0#0#0#0#"},
        {"", "1#0#0#0#0#0#0#"},
        {"5#0#", "1#0#0#0#0#0#0#"},             // not 0 is open
        {"((()", "1#0#0#0#0#0#0#"},
    };
    for (const Case& c : cases) {
        tasks()->SetTaskOpenInfo2(c.text);
        EXPECT_EQ(stored("TaskOpenInfo"), c.text);
        tasks()->SetTaskOpenInfo(1, true);
        EXPECT_EQ(stored("TaskOpenInfo"), c.readBack) << c.text;
    }
}

TEST_F(TaskSaveTest, CatRestoreReadsGroupsByPosition) {
    struct Case {
        const char* text;
        const char* readBack;  // after buying room 7's cat through the writer
    };
    const Case cases[] = {
        {"(2#0)(3#1)(4#0)(5#2)(6#0)(7#0)", "(2#0)(3#1)(4#0)(5#2)(6#0)(7#1)"},
        {"(9#0)(3#1)(4#0)(5#0)(6#0)(7#0)", "(2#0)(3#1)(4#0)(5#0)(6#0)(7#1)"},  // the first group is room 2's
        {"(2#0)(3#1)", "(2#0)(3#1)(4#0)(5#0)(6#0)(7#1)"},
        {"(2#0)(2)()(1#2#)(6#0)(7#0)", "(2#0)(3#2)(4#0)(5#2)(6#0)(7#1)"},     // the last number is the state
        {"(2#0)(3#7)", "(2#0)(3#1)(4#0)(5#0)(6#0)(7#1)"},                     // no state beyond 2
        {"", "(2#0)(3#0)(4#0)(5#0)(6#0)(7#1)"},
        {"(1#", "(2#0)(3#0)(4#0)(5#0)(6#0)(7#1)"},
    };
    for (const Case& c : cases) {
        tasks()->SetClearCat2(c.text);
        EXPECT_EQ(stored("CatOpenInfo"), c.text);
        tasks()->SetClearCat(7);
        EXPECT_EQ(stored("CatOpenInfo"), c.readBack) << c.text;
    }
}

// The start-up readers on texts the writers never write: each reads what it can of the text and
// neither fails nor reads past its end.
TEST_F(TaskSaveTest, ReadersAndRestoresSurviveMalformedTexts) {
    const std::string texts[] = {"(", ")(", "(1#", "((()", std::string(10000, '('), "(#)(##)", "(-5#x#)"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 8));
        for (const char* key : {"SceneLevelOfTask", "TaskAddAction", "TaskOpenInfo", "CatOpenInfo"}) {
            platform::store().setString(key, text);
        }
        topic()->loadTaskLevel();
        topic()->loadTaskAddAction();
        topic()->loadTaskOpenInfo();
        topic()->loadCatOpenInfo();
        tasks()->SetSceneLevelOfTask(text);
        tasks()->SetTaskAddAction(text);
        tasks()->SetTaskOpenInfo2(text);
        tasks()->SetClearCat2(text);
        for (int room = TaskInfo::kFirstCatRoom; room <= TaskInfo::kLastRoom; ++room) {
            const int state = tasks()->GetClearCat(room);
            EXPECT_TRUE(state >= TaskInfo::kCatToBuy && state <= TaskInfo::kNoCat) << room;
        }
    }
}

// The start-up readers, through a restart on texts stored by hand.
TEST_F(TaskSaveTest, StartUpReadsTheStoredTexts) {
    platform::store().setString("SceneLevelOfTask", "(0#1#)(0#)()()()()()()");  // eight groups
    platform::store().setString("TaskAddAction", "");
    platform::store().setString("CatOpenInfo", "(2#1)(2#0)(3#5)(1#0)(4)");
    platform::store().setString("TaskOpenInfo", "1#1#0#");
    ASSERT_TRUE(restartGame());
    EXPECT_EQ(tasks()->GetOpenedSceneindices(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(tasks()->GetOpenedSceneindices(2), (std::vector<int>{0}));
    EXPECT_EQ(stored("TaskAddAction"), kEmptyGroups);  // the first-launch value is written
    EXPECT_EQ(tasks()->GetClearCat(2), 1);   // a room's first pair wins
    EXPECT_EQ(tasks()->GetClearCat(3), 1);   // a state beyond 2 counts as bought
    EXPECT_EQ(tasks()->GetClearCat(1), 2);   // room 1 has no cat
    EXPECT_EQ(tasks()->GetClearCat(4), 2);   // a pair without a state sets nothing
    EXPECT_TRUE(tasks()->GetTaskOpenInfo(2));
    EXPECT_FALSE(tasks()->GetTaskOpenInfo(3));
    EXPECT_EQ(tasks()->GetLastTaskLevel(), 2);

    // A restore stores the text received: five groups now, seven read at the next start.
    tasks()->SetSceneLevelOfTask("()(1#)()()(2#)");
    EXPECT_EQ(stored("SceneLevelOfTask"), "()(1#)()()(2#)");
    ASSERT_TRUE(restartGame());
    EXPECT_EQ(tasks()->GetOpenedSceneindices(5), (std::vector<int>{2}));
    EXPECT_TRUE(tasks()->GetOpenedSceneindices(7).empty());
    tasks()->AddSceneLevelOfTask(7, 0);
    EXPECT_EQ(stored("SceneLevelOfTask"), "()(1#)()()(2#)()(0#)");

    // Flags already held are kept by the reader.
    tasks()->SetTaskOpenInfo2("1#0#");
    platform::store().setString("TaskOpenInfo", "1#1#1#1#1#1#1#");
    topic()->loadTaskOpenInfo();
    EXPECT_FALSE(tasks()->GetTaskOpenInfo(2));
}

TEST_F(TaskSaveTest, EveryAnswerIsTheSameAfterARestart) {
    tasks()->AddSceneLevelOfTask(1, 0);
    tasks()->AddSceneLevelOfTask(1, 1);
    tasks()->AddTaskAddAction(1, 0);
    tasks()->SetTaskOpenInfo(2, true);
    tasks()->SetClearCat(2);
    tasks()->SetCurrentTaskLevel(2);
    auto answers = [this] {
        std::vector<std::string> out;
        for (int room = 0; room <= 8; ++room) {
            std::string line = std::to_string(tasks()->GetClearCat(room)) + "/" +
                               std::to_string(tasks()->GetTaskOpenInfo(room)) + "/" +
                               std::to_string(tasks()->IsClearTask(room)) + "/";
            for (int i : tasks()->GetOpenedSceneindices(room)) line += std::to_string(i) + ",";
            line += "/";
            for (int i : tasks()->GetTaskAddActionindices(room)) line += std::to_string(i) + ",";
            out.push_back(line);
        }
        out.push_back(std::to_string(tasks()->GetCurrentTaskLevel()) + "/" + std::to_string(tasks()->GetLastTaskLevel()) +
                      "/" + std::to_string(tasks()->GetNeedStarCount()));
        return out;
    };
    const std::vector<std::string> before = answers();
    ASSERT_TRUE(restartGame(false));
    EXPECT_EQ(answers(), before);
}

}  // namespace
