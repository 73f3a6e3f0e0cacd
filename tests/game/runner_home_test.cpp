// The runner's --home option: which texts read into which operations, which are refused with
// which reason, and that each operation reaches the game's home node: a change makes the room the
// home, a view sets the current room without saving it and replays the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/runner_home.h"
#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/BackGroundState.h"
#include "savedata/UserSaveData.h"

namespace {

using velmora::runner::HomeOp;
using velmora::runner::parseHomeOp;
using velmora::runner::runHomeOp;
using velmora::runner::runHomeOpInGame;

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
    };
    const Case cases[] = {
        {"change:1", HomeOp::CHANGE, 1}, {"change:7", HomeOp::CHANGE, 7}, {"view:1", HomeOp::VIEW, 1},
        {"view:5", HomeOp::VIEW, 5},     {"view:007", HomeOp::VIEW, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HomeOp op = parsed(c.text);
        EXPECT_EQ(op.kind, c.kind);
        EXPECT_EQ(op.room, c.room);
    }
}

TEST(RunnerHomeTest, BadTextsAreRefusedWithTheirReason) {
    const std::string usage = "takes change:N or view:N, N a room from 1 to 7";
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", usage},
        {"view", usage},
        {"3", usage},
        {"build:3", "\"build\" is not an operation (" + usage + ")"},
        {"View:3", "\"View\" is not an operation (" + usage + ")"},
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
        op.room = 42;
        std::string error;
        EXPECT_FALSE(parseHomeOp(c.text, op, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(op.room, 42);  // untouched
    }
}

TEST(RunnerHomeTest, NoHomeMeansNothingIsDone) {
    EXPECT_EQ(runHomeOp(parsed("change:2"), nullptr, nullptr), "home: change:2: there is no home scene; nothing done");
    EXPECT_EQ(runHomeOp(parsed("view:4"), nullptr, nullptr), "home: view:4: there is no home scene; nothing done");
}

class RunnerHomeGameTest : public velmora::test::GameFixture {
protected:
    static BackGround* home() { return game() ? game()->getBackGround() : nullptr; }
    static std::string roomName() {
        BackGroundState* state = home() ? home()->getBackGroundState() : nullptr;
        return state ? state->typeName() : std::string("(no room)");
    }
    static DataInfo* tasks() { return UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO); }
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
