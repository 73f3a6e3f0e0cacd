#pragma once
// The runner's --home option: the text "change:N", "view:N", "build:ROW" or "cat" read into one
// operation of the home scene, that operation made on the home node, and the one line that says
// what was done.
//
// Invariants: a parse either gives a whole operation or one error line and leaves the operation
// untouched; it never exits, throws or reads outside the text, so any bytes may be fed to it. The
// room of a parsed change or view lies in 1 to 7; the row of a parsed build lies in 0 to
// kMaxHomeRow and is checked against the current room's task table when the operation runs, so no
// table is read past its end. A view sets the current room (not saved) before it replays the
// room, as the area list popup does; a change, a build and a cat arrival write nothing themselves
// (a build does not mark its task done, a cat arrival does not mark the room's cat joined).
#include <string>
#include <string_view>

class BackGround;
class DataInfo;

namespace velmora::runner {

// The rooms of the home.
constexpr int kFirstHomeRoom = 1;
constexpr int kLastHomeRoom = 7;
// The largest task row "build:ROW" takes; no room has a table that long, so a larger number is
// refused before it is converted.
constexpr int kMaxHomeRow = 999;

// One --home operation.
struct HomeOp {
    enum Kind {
        // BackGround::ChangeBackGround(room): room N becomes the home with its arrival effects.
        CHANGE,
        // The current room becomes N (not saved), then BackGround::ViewAction(room): room N's
        // view replay, which ends in overlay 2's "Tap to continue".
        VIEW,
        // BackGround::BuildAction(row ROW of the current room's task table): the task build show
        // of that row, which ends in the task streak and the task popup opening again.
        BUILD,
        // BackGround::BuildCatAction(current room): the arrival of the room's cat (rooms 2 to 7;
        // room 1 has no cat task).
        CAT,
    };
    Kind kind = CHANGE;
    // CHANGE and VIEW: the room.
    int room = kFirstHomeRoom;
    // BUILD: the row's position in the current room's task table, from 0.
    int row = 0;
};

// Reads "change:N" or "view:N" (N a run of decimal digits from 1 to 7), "build:ROW" (ROW a run of
// decimal digits from 0 to kMaxHomeRow) or "cat". False with `error` (one line, without the
// option's name) for any other text.
bool parseHomeOp(std::string_view text, HomeOp& out, std::string& error);

// Makes the operation on `home` (a view sets the current room on `task` first; a build and a cat
// arrival read the current room from `task`) and returns the line that says so, "home: ...".
// With no home node nothing is done and the line says so; a view without the task topic replays
// the room without setting it; a build or a cat arrival without the task topic, a build whose row
// the current room's table does not have and a cat arrival in room 1 do nothing and say why.
std::string runHomeOp(const HomeOp& op, BackGround* home, DataInfo* task);

// The same on the game's own home node (GameManager::getBackGround) and task topic.
std::string runHomeOpInGame(const HomeOp& op);

}  // namespace velmora::runner
