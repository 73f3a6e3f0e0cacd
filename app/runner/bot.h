#pragma once
// A simple player for the runner: it finds a legal swap on the board, plays it through the
// platform's touch input (the same path a finger takes: the root layer's touch routing, then the
// board's touch handlers), waits for the turn to end and reports the board after each turn.
//
// The bot never changes the board's records except for the exchange-and-test-back of a swap it
// considers; everything else goes through touches and frames.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PuzzlePlay;

namespace velmora::runner {

// A swap of the block at (col, row) with its neighbour (toCol, toRow): the bot drags the first
// block towards the second.
struct BotSwap {
    int col = 0;
    int row = 0;
    int toCol = 0;
    int toRow = 0;
    bool operator==(const BotSwap& o) const {
        return col == o.col && row == o.row && toCol == o.toCol && toRow == o.toRow;
    }
};

// "(c,r)->(c,r)"
std::string describeSwap(const BotSwap& s);

// Every swap the board would accept now, in a fixed order: cells row 0 to 8, in each row column 0
// to 8, each with its right and then its upper neighbour. A pair qualifies when both cells are on
// the board with sprites, both blocks are movable, neither cell is busy (locked or falling), a
// five-match would not clear a colour already claimed, and the board's own match test accepts the
// exchanged pair. The records are exchanged for the test and put back.
std::vector<BotSwap> findLegalSwaps(PuzzlePlay& board);

// Injects one drag for the swap: a touch begin on the block's centre, a move of 50 board units
// towards the neighbour and a touch end, each converted to world coordinates with the board
// node's transform. No frame runs in between.
void injectSwap(const PuzzlePlay& board, const BotSwap& swap, int touchId = 0);

// The drag that plays a legal swap: from its first cell when a touch there selects that cell,
// else from its second cell towards the first when a touch there selects it and the board accepts
// the swap that way round (a big block's or an obstacle's sprite may take the touch on one of the
// two cells). False when neither cell can be touched.
bool dragFor(PuzzlePlay& board, const BotSwap& swap, BotSwap& drag);

// Whether a level is on the board: one was started and the level reader holds a level read whole
// (one read whole always has a move limit; before any start, or after a failed read, it holds none).
bool levelLoaded(const PuzzlePlay& board);

// Where the level stands, as the bot sees it.
enum class BotBoardState {
    Busy,     // a turn, an animation or a popup runs
    Ready,    // the player may move: in play, nothing moving, touch-disable flag 1 clear, no popup
    Success,  // the success popup (2) is open
    Failure,  // the failure popup (3) is open
};
BotBoardState botBoardState(const PuzzlePlay& board);

// What keeps the board from being ready ("popup 0 open, not in play", ...); "ready" when nothing.
std::string botBusyReason(const PuzzlePlay& board);

// The board after a turn: "score 120, moves left 17, missions 1:shown 8/20 flying 2, 10:shown
// 120/5000, turn end: play on". Each mission slot shows its kind, the count its panel shows and its
// target, and for a kind with icons in flight how many are still flying; then what the last turn
// end decided ("none" before the first).
std::string botStatusLine(const PuzzlePlay& board);

struct BotOptions {
    // Pick a random legal swap (the platform's shared generator) instead of the first one.
    bool randomPick = false;
    // Simulated seconds a turn in play may take before the run counts as stalled.
    double turnCapSeconds = 60.0;
    // Simulated seconds the level's ending (the end bonus firing what is left, then the result)
    // may take once it has begun; a rich board's bonus runs far longer than any turn.
    double endingCapSeconds = 600.0;
    // Simulated seconds the level's opening (preview, mission introduction) may take.
    double openingCapSeconds = 30.0;
    // Simulated seconds the bot waits on a ready board without a legal swap (a shuffle may run).
    double noSwapWaitSeconds = 5.0;
    // Frames the bot may step in all (negative: no cap beyond the per-turn caps).
    long maxFrames = -1;
    // Print the board and the status line after each turn.
    bool printBoards = true;
    // The run goes on after the level: a success is reported as "won level N (...)" and a failure
    // as "lost level N (...)" rather than as the run's outcome line.
    bool goesOn = false;
    // Asked between frames: true ends the run at once with the outcome "interrupted" (the runner
    // sets it on SIGINT or SIGTERM).
    std::function<bool()> stopRequested;
    // Called once, after the frame in which a won level's ending (its end bonus, then the result)
    // begins: the board still shows how play ended, which the result clears.
    std::function<void()> onEndingBegins;
};

enum class BotOutcome { Success, Failure, Stalled, Interrupted };

struct BotResult {
    BotOutcome outcome = BotOutcome::Stalled;
    std::string reason;   // for a stalled run: what the bot waited for
    int turns = 0;        // swaps that started a turn
    long frames = 0;      // frames the bot stepped
    // The stage lesson's steps the bot answered, in order ("step 1 dragged (4, 5) to (4, 4)").
    std::vector<std::string> stageLesson;
};

// "success", "failure", "stalled", "interrupted"
const char* outcomeName(BotOutcome o);

// Plays the level that the board has started, frame by frame through the platform runtime, until
// the success or failure popup opens, the run stalls or it is stopped. `out` gets every line the bot prints (no
// trailing newline); the last is "outcome: ..." (with goesOn, "won level N ..." or "lost level N ..."). `stepFrame` runs one frame (default: the
// platform runtime's stepFrames(1)). A lesson that holds the home event queue meanwhile is
// answered with one tap (see bot_lesson.h) and one "bot: ..." line; while the stage lesson takes
// the board's touches the bot plays no swap and answers each of its steps (see bot_stage_lesson.h),
// one "bot: ..." line per step.
BotResult playLevel(PuzzlePlay& board, const BotOptions& options, const std::function<void(const std::string&)>& out,
                    const std::function<void()>& stepFrame = nullptr);

}  // namespace velmora::runner
