// The runner's --home option (see runner_home.h): the reader of "change:N" / "view:N", the call on
// the home node and the line that reports it.
//
// Invariant: the room is a run of decimal digits checked against 1 to 7 before it is converted.
#include "app/runner/runner_home.h"

#include <cstdint>

#include "app/GameManager.h"
#include "app/runner/runner_script.h"
#include "home/BackGround.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"

namespace velmora::runner {

namespace {

constexpr std::string_view kChange = "change";
constexpr std::string_view kView = "view";
constexpr const char* kUsage = "takes change:N or view:N, N a room from 1 to 7";

// A part of the text as it may appear in a one-line message: printable ASCII, others as '?'.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string opText(const HomeOp& op) {
    return std::string(op.kind == HomeOp::VIEW ? kView : kChange) + ":" + std::to_string(op.room);
}

}  // namespace

bool parseHomeOp(std::string_view text, HomeOp& out, std::string& error) {
    error.clear();
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        error = kUsage;
        return false;
    }
    const std::string_view name = text.substr(0, colon);
    const std::string_view roomText = text.substr(colon + 1);
    HomeOp op;
    if (name == kChange) {
        op.kind = HomeOp::CHANGE;
    } else if (name == kView) {
        op.kind = HomeOp::VIEW;
    } else {
        error = "\"" + shown(name) + "\" is not an operation (" + kUsage + ")";
        return false;
    }
    std::int64_t room = 0;
    if (!isDigits(roomText) || !parseWholeNumber(roomText, room) || room < kFirstHomeRoom || room > kLastHomeRoom) {
        error = "\"" + shown(roomText) + "\" is not a room from 1 to 7 (" + kUsage + ")";
        return false;
    }
    op.room = static_cast<int>(room);
    out = op;
    return true;
}

std::string runHomeOp(const HomeOp& op, BackGround* home, DataInfo* task) {
    const std::string name = "home: " + opText(op);
    if (!home) return name + ": there is no home scene; nothing done";
    if (op.kind == HomeOp::CHANGE) {
        home->ChangeBackGround(op.room);
        return name + " makes room " + std::to_string(op.room) + " the home";
    }
    if (!task) {
        home->ViewAction(op.room);
        return name + " replays room " + std::to_string(op.room) + " (no task topic: the current room is not set)";
    }
    task->SetCurrentTaskLevelNotSave(op.room);
    home->ViewAction(op.room);
    return name + " replays room " + std::to_string(op.room) + " (the current room, not saved)";
}

std::string runHomeOpInGame(const HomeOp& op) {
    GameManager* game = GameManager::PeekInstance();
    return runHomeOp(op, game ? game->getBackGround() : nullptr, UserSaveData::PeekDataInfo(UserSaveData::TASK_INFO));
}

}  // namespace velmora::runner
