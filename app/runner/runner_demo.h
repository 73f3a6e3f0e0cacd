#pragma once
// The runner's --demo and --demo-move options: the texts read into a demo level number and into a
// scripted move, and the bare demo board they ask for, made once the title has ended as a debug
// caller would make one (the tutorial popup is not there yet): a plain `new PuzzlePlaytuto`,
// initPuzzle, scale 0.9, at the centre of the visible area on the running scene; then ClearMap,
// Start_SelectStage(level) and, when the level reader's demo set has a first area, Remake_Game.
// A move given with --demo-move is made as the popup's scripts make theirs: a timed sequence on the
// board node, 2.0 s after the build, that calls Tutorial_MoveBlock (a swap) or Tutorial_Touched (a
// tap); from then on each end of a fall (Moving going from true to false) is a settle.
//
// Invariants: a parse either gives its value or one error line and leaves the value untouched; it
// never exits, throws or reads outside the text. A DemoBoard makes its board at most once, keeps
// the one reference its `new` gave until it is destroyed (the scene's reference is the node
// tree's), builds only a level that gives an area and makes its move at most once. The move's
// call-back holds no pointer to the DemoBoard (only a shared report), so a board that outlives its
// holder never writes into it. It draws nothing of its own from any generator: the board's draws
// come from the shared one, so a run is replayed from its seed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class PuzzlePlaytuto;

namespace velmora::runner {

// The demo level numbers --demo takes (the range of --level).
constexpr int kFirstDemoLevel = 1;
constexpr int kLastDemoLevel = 9999;
// The scale the tutorial popup gives its board.
constexpr float kDemoBoardScale = 0.9f;
// The board's z on the running scene. The scene's only other child is the root game layer, at z
// 0, which holds the home, the game board, the HUD and the popups: at z 1 the demo board stands
// above all of them, where the tutorial popup (one of those popups) will later host it.
constexpr int kDemoBoardZ = 1;
// The scripted move comes this long after the build, as the popup's first move does.
constexpr float kDemoMoveDelay = 2.0f;
// The cells a move names: columns and rows 0 to 8.
constexpr int kDemoCellMax = 8;

// A scripted move: a swap of (c1, r1) into (c2, r2), or a tap on (c1, r1).
struct DemoMove {
    bool tap = false;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
};

// Reads a run of decimal digits (no sign, blank or other character) naming a whole number from
// `first` to `last`. False for any other text, `number` then untouched. The demo level options
// share it, each with its own range and line.
bool parseDigitsInRange(std::string_view text, int first, int last, int& number);

// Reads a run of decimal digits naming a demo level from 1 to 9999. False with `error` (one line,
// naming the option) for any other text.
bool parseDemoLevel(std::string_view text, int& level, std::string& error);

// The level reader's demo set holds a first area (a demo level read into it gives one).
bool demoSetHasArea();

// Reads "C1,R1,C2,R2" (a swap) or "C,R" (a tap): runs of decimal digits joined by single commas,
// each from 0 to 8. False with `error` (one line; the caller names the option and the text) for
// any other text: not whole numbers, other than two or four of them, a cell outside the board.
bool parseDemoMove(std::string_view text, DemoMove& move, std::string& error);

// "swap (4, 5) into (4, 4)" or "tap (4, 4)".
std::string describeDemoMove(const DemoMove& move);

// The demo board of one --demo option.
class DemoBoard {
public:
    explicit DemoBoard(int level, std::optional<DemoMove> move = std::nullopt) : m_nLevel(level), m_move(move) {}
    ~DemoBoard();
    DemoBoard(const DemoBoard&) = delete;
    DemoBoard& operator=(const DemoBoard&) = delete;

    // Makes the board on the running scene and starts its level, once; `frame` is the frame that
    // has just run. Returns its line ("demo: ..."): the level built, the level giving no area
    // (nothing built), or no scene to stand on (no board made); "" when it was already made. With a
    // move, the move's timed sequence is started on the board (whether or not a level was built).
    std::string make(std::uint64_t frame);

    // Called after each frame, with the frame that has just run: the move's line ("demo: swap ...")
    // in the frame the move was made, then, with `printSettles`, a settle's board text each time
    // the board's fall ends after the move. "" when there is nothing to say.
    std::string afterFrame(std::uint64_t frame, bool printSettles);

    // What --print-board shows: a heading line naming the demo board and its level, then the
    // board's cells (PuzzlePlaytuto::DebugBoardText); one line instead when no board was made.
    std::string boardText() const;

    int level() const { return m_nLevel; }
    const std::optional<DemoMove>& move() const { return m_move; }
    bool made() const { return m_bMade; }
    // The scripted move has been made (its sequence has run).
    bool moveMade() const { return m_report && m_report->made; }
    // Falls that ended after the move.
    int settles() const { return m_nSettles; }
    // Remake_Game ran: the demo set had a first area.
    bool built() const { return m_bBuilt; }
    PuzzlePlaytuto* board() const { return m_pBoard; }

    // What the move's call-back leaves for the holder: the call-back shares it, not the holder.
    struct MoveReport {
        bool made = false;
        bool reported = false;  // the move's line was returned
        std::string outcome;    // what the move did, after its description
    };

private:
    void startMove();

    int m_nLevel;
    std::optional<DemoMove> m_move;
    std::shared_ptr<MoveReport> m_report;
    bool m_bWasMoving = false;
    int m_nSettles = 0;
    bool m_bMade = false;
    bool m_bBuilt = false;
    PuzzlePlaytuto* m_pBoard = nullptr;  // one reference held: the one its `new` gave
};

}  // namespace velmora::runner
