// The runner's --home option (see runner_home.h): the reader of "change:N" / "view:N" /
// "build:ROW" / "cat", the call on the home node and the line that reports it.
//
// Invariants: the room and the row are runs of decimal digits checked against their range before
// they are converted; a build looks its row up in the current room's task table only after
// checking that the table has it.
#include "app/runner/runner_home.h"

#include <cstdint>
#include <map>
#include <vector>

#include "app/GameManager.h"
#include "app/runner/runner_script.h"
#include "home/BackGround.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace velmora::runner {

namespace {

constexpr std::string_view kChange = "change";
constexpr std::string_view kView = "view";
constexpr std::string_view kBuild = "build";
constexpr std::string_view kCat = "cat";
constexpr const char* kUsage =
    "takes change:N or view:N (N a room from 1 to 7), build:ROW (ROW a row of the current room's task table, "
    "from 0) or cat";
// The room without a cat task.
constexpr int kRoomWithoutCat = 1;

// A part of the text as it may appear in a one-line message: printable ASCII, others as '?'.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A run of decimal digits from `min` to `max`.
bool parseInRange(std::string_view text, int min, int max, int& out) {
    std::int64_t v = 0;
    if (!isDigits(text) || !parseWholeNumber(text, v) || v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

std::string opText(const HomeOp& op) {
    switch (op.kind) {
        case HomeOp::CHANGE: return std::string(kChange) + ":" + std::to_string(op.room);
        case HomeOp::VIEW: return std::string(kView) + ":" + std::to_string(op.room);
        case HomeOp::BUILD: return std::string(kBuild) + ":" + std::to_string(op.row);
        case HomeOp::CAT: return std::string(kCat);
    }
    return std::string();
}

// The current room's build of the row, or the reason it cannot be made.
std::string runBuild(const HomeOp& op, const std::string& name, BackGround* home, DataInfo* task) {
    if (!task) return name + ": there is no task topic to read the current room from; nothing done";
    const int room = task->GetCurrentTaskLevel();
    const std::map<int, std::vector<DataInfo::tTaskOpenTable>> tables = task->GetTaskInfo();
    const auto table = tables.find(room);
    const std::size_t rows = table == tables.end() ? 0 : table->second.size();
    const std::string roomText = "room " + std::to_string(room);
    if (rows == 0) return name + ": " + roomText + " has no task table; nothing done";
    if (static_cast<std::size_t>(op.row) >= rows) {
        return name + ": " + roomText + " has no task row " + std::to_string(op.row) + " (its rows are 0 to " +
               std::to_string(rows - 1) + "); nothing done";
    }
    const DataInfo::tTaskOpenTable row = table->second[static_cast<std::size_t>(op.row)];
    home->BuildAction(row);
    return name + " builds task row " + std::to_string(op.row) + " of " + roomText + " (object " +
           std::to_string(row.Unlock) + ")";
}

// The current room's cat arrival, or the reason it is not played.
std::string runCat(const std::string& name, BackGround* home, DataInfo* task) {
    if (!task) return name + ": there is no task topic to read the current room from; nothing done";
    const int room = task->GetCurrentTaskLevel();
    const std::string roomText = "room " + std::to_string(room);
    if (room < kFirstHomeRoom || room > kLastHomeRoom) return name + ": " + roomText + " is not a room; nothing done";
    if (room == kRoomWithoutCat) return name + ": " + roomText + " has no cat task; nothing done";
    home->BuildCatAction(room);
    return name + " plays the cat arrival of " + roomText;
}

}  // namespace

bool parseHomeOp(std::string_view text, HomeOp& out, std::string& error) {
    error.clear();
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    if (name == kCat) {
        if (colon != std::string_view::npos) {
            error = "\"" + std::string(kCat) + "\" takes nothing after it (" + kUsage + ")";
            return false;
        }
        HomeOp op;
        op.kind = HomeOp::CAT;
        out = op;
        return true;
    }
    if (colon == std::string_view::npos) {
        error = kUsage;
        return false;
    }
    const std::string_view arg = text.substr(colon + 1);
    HomeOp op;
    if (name == kChange || name == kView) {
        op.kind = name == kView ? HomeOp::VIEW : HomeOp::CHANGE;
        if (!parseInRange(arg, kFirstHomeRoom, kLastHomeRoom, op.room)) {
            error = "\"" + shown(arg) + "\" is not a room from 1 to 7 (" + kUsage + ")";
            return false;
        }
    } else if (name == kBuild) {
        op.kind = HomeOp::BUILD;
        if (!parseInRange(arg, 0, kMaxHomeRow, op.row)) {
            error = "\"" + shown(arg) + "\" is not a task row from 0 to " + std::to_string(kMaxHomeRow) + " (" + kUsage +
                    ")";
            return false;
        }
    } else {
        error = "\"" + shown(name) + "\" is not an operation (" + kUsage + ")";
        return false;
    }
    out = op;
    return true;
}

std::string runHomeOp(const HomeOp& op, BackGround* home, DataInfo* task) {
    const std::string name = "home: " + opText(op);
    if (!home) return name + ": there is no home scene; nothing done";
    switch (op.kind) {
        case HomeOp::CHANGE:
            home->ChangeBackGround(op.room);
            return name + " makes room " + std::to_string(op.room) + " the home";
        case HomeOp::VIEW:
            if (!task) {
                home->ViewAction(op.room);
                return name + " replays room " + std::to_string(op.room) +
                       " (no task topic: the current room is not set)";
            }
            task->SetCurrentTaskLevelNotSave(op.room);
            home->ViewAction(op.room);
            return name + " replays room " + std::to_string(op.room) + " (the current room, not saved)";
        case HomeOp::BUILD: return runBuild(op, name, home, task);
        case HomeOp::CAT: return runCat(name, home, task);
    }
    return name + ": not an operation; nothing done";
}

std::string runHomeOpInGame(const HomeOp& op) {
    GameManager* game = GameManager::PeekInstance();
    return runHomeOp(op, game ? game->getBackGround() : nullptr, UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO));
}

}  // namespace velmora::runner
