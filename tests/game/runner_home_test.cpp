// The runner's --home option: which texts read into which operations, which are refused with
// which reason, and that each operation reaches the game's home node: a change makes the room the
// home, a view sets the current room without saving it and replays the room, a build plays a row
// of the current room's task table without marking it done (a row the table does not have is
// refused there), and a cat arrival plays the current room's cat task (none in room 1).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/runner_home.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/BackGroundState.h"
#include "platform/object.h"
#include "savedata/UserSaveData.h"

namespace {

using velmora::runner::HomeOp;
using velmora::runner::parseHomeOp;
using velmora::runner::runHomeOp;
using velmora::runner::runHomeOpInGame;

const std::string kUsage =
    "takes change:N or view:N (N a room from 1 to 7), build:ROW (ROW a row of the current room's task table, from 0) "
    "or cat";

HomeOp parsed(const std::string& text) {
    HomeOp op;
    std::string error;
    EXPECT_TRUE(parseHomeOp(text, op, error)) << text << ": " << error;
    return op;
}

TEST(RunnerHomeTest, TextsReadIntoTheirOperations) {
    struct Case {
        const char* text;
        HomeOp::Kind kind;
        int room;
        int row;
    };
    const Case cases[] = {
        {"change:1", HomeOp::CHANGE, 1, 0}, {"change:7", HomeOp::CHANGE, 7, 0}, {"view:1", HomeOp::VIEW, 1, 0},
        {"view:5", HomeOp::VIEW, 5, 0},     {"view:007", HomeOp::VIEW, 7, 0},   {"build:0", HomeOp::BUILD, 1, 0},
        {"build:3", HomeOp::BUILD, 1, 3},   {"build:012", HomeOp::BUILD, 1, 12}, {"build:999", HomeOp::BUILD, 1, 999},
        {"cat", HomeOp::CAT, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HomeOp op = parsed(c.text);
        EXPECT_EQ(op.kind, c.kind);
        EXPECT_EQ(op.room, c.room);
        EXPECT_EQ(op.row, c.row);
    }
}

TEST(RunnerHomeTest, BadTextsAreRefusedWithTheirReason) {
    const std::string& usage = kUsage;
    const std::string badRow = " is not a task row from 0 to 999 (" + kUsage + ")";
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", usage},
        {"view", usage},
        {"3", usage},
        {"built:3", "\"built\" is not an operation (" + usage + ")"},
        {"View:3", "\"View\" is not an operation (" + usage + ")"},
        {"Cat", usage},
        {"cats", usage},
        {"cat:3", "\"cat\" takes nothing after it (" + usage + ")"},
        {"cat:", "\"cat\" takes nothing after it (" + usage + ")"},
        {"build", usage},
        {"build:", "\"\"" + badRow},
        {"build:-1", "\"-1\"" + badRow},
        {"build:+1", "\"+1\"" + badRow},
        {"build:1000", "\"1000\"" + badRow},
        {"build:99999999999999999999", "\"99999999999999999999\"" + badRow},
        {"build:x", "\"x\"" + badRow},
        {"build:1.0", "\"1.0\"" + badRow},
        {"build: 1", "\" 1\"" + badRow},
        {"build:1:2", "\"1:2\"" + badRow},
        {":3", "\"\" is not an operation (" + usage + ")"},
        {"view:0", "\"0\" is not a room from 1 to 7 (" + usage + ")"},
        {"change:8", "\"8\" is not a room from 1 to 7 (" + usage + ")"},
        {"change:-1", "\"-1\" is not a room from 1 to 7 (" + usage + ")"},
        {"change:+2", "\"+2\" is not a room from 1 to 7 (" + usage + ")"},
        {"view:", "\"\" is not a room from 1 to 7 (" + usage + ")"},
        {"view:two", "\"two\" is not a room from 1 to 7 (" + usage + ")"},
        {"view:1.0", "\"1.0\" is not a room from 1 to 7 (" + usage + ")"},
        {"view: 1", "\" 1\" is not a room from 1 to 7 (" + usage + ")"},
        {"view:1:2", "\"1:2\" is not a room from 1 to 7 (" + usage + ")"},
        {"view:99999999999999999999", "\"99999999999999999999\" is not a room from 1 to 7 (" + usage + ")"},
        {std::string("view:\x01", 6), "\"?\" is not a room from 1 to 7 (" + usage + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HomeOp op;
        op.kind = HomeOp::VIEW;
        op.room = 42;
        op.row = 43;
        std::string error;
        EXPECT_FALSE(parseHomeOp(c.text, op, error));
        EXPECT_EQ(error, c.error);
        // untouched
        EXPECT_EQ(op.kind, HomeOp::VIEW);
        EXPECT_EQ(op.room, 42);
        EXPECT_EQ(op.row, 43);
    }
}

TEST(RunnerHomeTest, NoHomeMeansNothingIsDone) {
    EXPECT_EQ(runHomeOp(parsed("change:2"), nullptr, nullptr), "home: change:2: there is no home scene; nothing done");
    EXPECT_EQ(runHomeOp(parsed("view:4"), nullptr, nullptr), "home: view:4: there is no home scene; nothing done");
    EXPECT_EQ(runHomeOp(parsed("build:0"), nullptr, nullptr), "home: build:0: there is no home scene; nothing done");
    EXPECT_EQ(runHomeOp(parsed("cat"), nullptr, nullptr), "home: cat: there is no home scene; nothing done");
}

// A room that records the builds and cat arrivals handed to it (the shows themselves are the
// rooms' own tests).
class RecordingRoom : public BackGroundState {
public:
    static constexpr RoomLook kLook = {2, "RecordingRoom", "spine/task/Room2/home.skel", "0", 0.f,
                                       "spine/task/Room2/effect.skel", 100, 0, false, false, false, false};
    RecordingRoom() : BackGroundState(kLook) {}
    std::vector<std::string> calls;
    void BuildAction(BackGround* home, DataInfo::tTaskOpenTable task) override {
        calls.push_back("build Index " + std::to_string(task.Index) + " Unlock " + std::to_string(task.Unlock) + " " +
                        task.SoundString + (home ? "" : " without home"));
    }
    void BuildCatAction(BackGround* home, int room) override {
        calls.push_back("cat " + std::to_string(room) + (home ? "" : " without home"));
    }
};

// A task topic with a room and its table of its own (a room the shipped tables do not have).
class FixedTasks : public DataInfo {
public:
    int room = 2;
    std::map<int, std::vector<tTaskOpenTable>> tables;
    int GetCurrentTaskLevel() override { return room; }
    std::map<int, std::vector<tTaskOpenTable>> GetTaskInfo() override { return tables; }
};

class RunnerHomeGameTest : public velmora::test::GameFixture {
protected:
    // A later launch in room `room` with sounds on and these tasks done.
    bool bootInRoom(int room, const std::string& done = "()()()()()()()") {
        velmora::test::GameBootOptions options;
        options.store = {velmora::test::StoreEntry::Bool("NotFirstLogin", true),
                         velmora::test::StoreEntry::Bool(GameManager::kKeyFirstOpened, true),
                         velmora::test::StoreEntry::String("OptionInfo", "0#1#1#1#"),
                         velmora::test::StoreEntry::String("TaskOpenInfo", "1#1#1#0#0#0#0#"),
                         velmora::test::StoreEntry::String("SceneLevelOfTask", done),
                         velmora::test::StoreEntry::Int("CurrentTaskLevel", room)};
        if (!bootGame(options)) return false;
        runToTitleEnd();
        return home() != nullptr && tasks() != nullptr;
    }
    // Swaps a recording room in for the home's own for the length of the test.
    RecordingRoom* recordRoom() {
        m_recorder = platform::Ref<RecordingRoom>(new RecordingRoom());
        m_recorder->release();  // the reference holds it
        m_ownRoom = home()->getBackGroundState();
        home()->setBackGroundState(m_recorder.get());
        return m_recorder.get();
    }
    void TearDown() override {
        if (m_recorder && home()) home()->setBackGroundState(m_ownRoom);
        GameFixture::TearDown();
    }
    // The number of writes of each key a build or a cat arrival could record.
    std::vector<std::size_t> progressWrites() const {
        std::vector<std::size_t> counts;
        for (const char* key : {"SceneLevelOfTask", "TaskOpenInfo", "CatOpenInfo", "TaskAddAction", "CurrentTaskLevel",
                                "StarCount"}) {
            counts.push_back(storeWrites(key).size());
        }
        return counts;
    }

    static BackGround* home() { return game() ? game()->getBackGround() : nullptr; }
    static std::string roomName() {
        BackGroundState* state = home() ? home()->getBackGroundState() : nullptr;
        return state ? state->typeName() : std::string("(no room)");
    }
    static DataInfo* tasks() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }

private:
    platform::Ref<RecordingRoom> m_recorder;
    BackGroundState* m_ownRoom = nullptr;
};

TEST_F(RunnerHomeGameTest, OperationsReachTheHomeInTheOrderGiven) {
    velmora::test::GameBootOptions options;
    options.store = {velmora::test::StoreEntry::Bool("NotFirstLogin", true),
                     velmora::test::StoreEntry::Bool(GameManager::kKeyFirstOpened, true),
                     velmora::test::StoreEntry::String("TaskOpenInfo", "1#1#1#0#0#0#0#"),
                     velmora::test::StoreEntry::Int("CurrentTaskLevel", 1)};
    ASSERT_TRUE(bootGame(options));
    runToTitleEnd();
    ASSERT_NE(home(), nullptr);
    ASSERT_NE(tasks(), nullptr);
    const std::size_t writes = storeWrites("CurrentTaskLevel").size();

    struct Case {
        const char* text;
        const char* line;
        const char* room;      // the room state afterwards
        int currentRoom;       // the task topic's current room afterwards
    };
    const Case cases[] = {
        // A change leaves the current room as it was.
        {"change:3", "home: change:3 makes room 3 the home", "Room3", 1},
        {"view:2", "home: view:2 replays room 2 (the current room, not saved)", "Room2", 2},
        {"change:1", "home: change:1 makes room 1 the home", "Room1", 2},
        {"view:1", "home: view:1 replays room 1 (the current room, not saved)", "Room1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(runHomeOpInGame(parsed(c.text)), c.line);
        EXPECT_EQ(roomName(), c.room);
        EXPECT_EQ(tasks()->GetCurrentTaskLevel(), c.currentRoom);
        step(30);
    }
    // Nothing of it is saved.
    EXPECT_EQ(storeWrites("CurrentTaskLevel").size(), writes);
}

}  // namespace

namespace {

// A build hands the room the row at that position of the current room's table, whatever the
// home shows, and a row past the table's end reaches nothing; a cat arrival hands it the current
// room. None of it is recorded.
TEST_F(RunnerHomeGameTest, BuildAndCatReachTheRoomWithTheCurrentRoomsRow) {
    ASSERT_TRUE(bootInRoom(2));
    RecordingRoom* room = recordRoom();
    const std::vector<std::size_t> writes = progressWrites();
    struct Case {
        const char* text;
        const char* line;
        const char* call;  // "" none
    };
    const Case cases[] = {
        {"build:0", "home: build:0 builds task row 0 of room 2 (object 1)", "build Index 0 Unlock 1 Task_2_0"},
        {"build:5", "home: build:5 builds task row 5 of room 2 (object 6)", "build Index 5 Unlock 6 Task_2_5"},
        {"build:6", "home: build:6: room 2 has no task row 6 (its rows are 0 to 5); nothing done", ""},
        {"build:999", "home: build:999: room 2 has no task row 999 (its rows are 0 to 5); nothing done", ""},
        {"cat", "home: cat plays the cat arrival of room 2", "cat 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        room->calls.clear();
        EXPECT_EQ(runHomeOpInGame(parsed(c.text)), c.line);
        EXPECT_EQ(room->calls, std::string(c.call).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.call});
    }
    // Room 1's table: its row 4 is its last; room 1 has no cat task.
    tasks()->SetCurrentTaskLevelNotSave(1);
    room->calls.clear();
    EXPECT_EQ(runHomeOpInGame(parsed("build:4")), "home: build:4 builds task row 4 of room 1 (object 6)");
    EXPECT_EQ(runHomeOpInGame(parsed("build:5")),
              "home: build:5: room 1 has no task row 5 (its rows are 0 to 4); nothing done");
    EXPECT_EQ(runHomeOpInGame(parsed("cat")), "home: cat: room 1 has no cat task; nothing done");
    EXPECT_EQ(room->calls, std::vector<std::string>{"build Index 4 Unlock 6 Task_1_4"});
    step(60);
    EXPECT_EQ(progressWrites(), writes);
}

// On the room itself: the row's own task sound plays a second in and the closing event opens the
// task popup again, the cat arrival meows, and neither writes any progress.
TEST_F(RunnerHomeGameTest, OnTheRoomItselfTheShowsPlayAndNothingIsRecorded) {
    ASSERT_TRUE(bootInRoom(2));
    const std::vector<std::size_t> writes = progressWrites();
    EXPECT_EQ(runHomeOpInGame(parsed("build:2")), "home: build:2 builds task row 2 of room 2 (object 3)");
    step(70);
    EXPECT_EQ(soundPlays("sound/Task_2_2.ogg").size(), 1u);
    EXPECT_TRUE(soundPlays("sound/Task_2_0.ogg").empty());
    step(600);
    EXPECT_EQ(soundPlays("sound/Object_Set_2.ogg").size(), 1u);
    EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(ePOPUPTYPE(12)));
    const std::size_t landings = soundPlays("sound/Star_Get.ogg").size();  // the streak's
    EXPECT_EQ(landings, 1u);

    EXPECT_EQ(runHomeOpInGame(parsed("cat")), "home: cat plays the cat arrival of room 2");
    EXPECT_EQ(soundPlays("sound/Meow_1.ogg").size(), 1u);
    step(480);  // the 6 s zoom, then its own streak
    EXPECT_EQ(soundPlays("sound/Star_Get.ogg").size(), landings + 1);
    EXPECT_EQ(progressWrites(), writes);
    EXPECT_FALSE(tasks()->IsClearTask(2));
    EXPECT_TRUE(tasks()->GetOpenedSceneindices(2).empty());
}

TEST_F(RunnerHomeGameTest, BuildAndCatWithoutATableOrTaskTopicDoNothing) {
    ASSERT_TRUE(bootInRoom(2));
    RecordingRoom* room = recordRoom();
    platform::Ref<FixedTasks> fixed(new FixedTasks());
    fixed->release();  // the reference holds it
    fixed->room = 3;
    fixed->tables[2] = tasks()->GetTaskInfo()[2];
    EXPECT_EQ(runHomeOp(parsed("build:0"), home(), fixed.get()), "home: build:0: room 3 has no task table; nothing done");
    fixed->tables[3] = {};
    EXPECT_EQ(runHomeOp(parsed("build:0"), home(), fixed.get()), "home: build:0: room 3 has no task table; nothing done");
    fixed->room = 0;
    EXPECT_EQ(runHomeOp(parsed("cat"), home(), fixed.get()), "home: cat: room 0 is not a room; nothing done");
    EXPECT_EQ(runHomeOp(parsed("build:0"), home(), nullptr),
              "home: build:0: there is no task topic to read the current room from; nothing done");
    EXPECT_EQ(runHomeOp(parsed("cat"), home(), nullptr),
              "home: cat: there is no task topic to read the current room from; nothing done");
    EXPECT_TRUE(room->calls.empty());
}

}  // namespace
