#pragma once
// The runner's --home option: the text "change:N" or "view:N" read into one operation of the
// home scene on room N, that operation made on the home node, and the one line that says what was
// done.
//
// Invariants: a parse either gives a whole operation or one error line and leaves the operation
// untouched; it never exits, throws or reads outside the text, so any bytes may be fed to it. The
// room of a parsed operation lies in 1 to 7. A view sets the current room (not saved) before it
// replays the room, as the area list popup does; a change writes nothing itself.
#include <string>
#include <string_view>

class BackGround;
class DataInfo;

namespace velmora::runner {

// The rooms of the home.
constexpr int kFirstHomeRoom = 1;
constexpr int kLastHomeRoom = 7;

// One --home operation.
struct HomeOp {
    enum Kind {
        // BackGround::ChangeBackGround(room): room N becomes the home with its arrival effects.
        CHANGE,
        // The current room becomes N (not saved), then BackGround::ViewAction(room): room N's
        // view replay, which ends in overlay 2's "Tap to continue".
        VIEW,
    };
    Kind kind = CHANGE;
    int room = kFirstHomeRoom;
};

// Reads "change:N" or "view:N", N a run of decimal digits from 1 to 7. False with `error` (one
// line, without the option's name) for any other text.
bool parseHomeOp(std::string_view text, HomeOp& out, std::string& error);

// Makes the operation on `home` (a view sets the current room on `task` first) and returns the
// line that says so, "home: ..."; with no home node nothing is done and the line says so, and a
// view without the task topic replays the room without setting it.
std::string runHomeOp(const HomeOp& op, BackGround* home, DataInfo* task);

// The same on the game's own home node (GameManager::getBackGround) and task topic.
std::string runHomeOpInGame(const HomeOp& op);

}  // namespace velmora::runner
