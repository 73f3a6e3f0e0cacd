#pragma once
// The runner's --demo option: the text read into a demo level number, and the bare demo board it
// asks for, made once the title has ended as a debug caller would make one (the tutorial popup is
// not there yet): a plain `new PuzzlePlaytuto`, initPuzzle, scale 0.9, at the centre of the
// visible area on the running scene; then ClearMap, Start_SelectStage(level) and, when the level
// reader's demo set has a first area, Remake_Game.
//
// Invariants: a parse either gives a level from kFirstDemoLevel to kLastDemoLevel or one error
// line and leaves the level untouched; it never exits, throws or reads outside the text. A
// DemoBoard makes its board at most once, keeps the one reference its `new` gave until it is
// destroyed (the scene's reference is the node tree's), and builds only a level that gives an
// area. It draws nothing of its own from any generator: the board's draws come from the shared
// one, so a run is replayed from its seed.
#include <cstdint>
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

// Reads a run of decimal digits naming a demo level from 1 to 9999. False with `error` (one line,
// naming the option) for any other text.
bool parseDemoLevel(std::string_view text, int& level, std::string& error);

// The demo board of one --demo option.
class DemoBoard {
public:
    explicit DemoBoard(int level) : m_nLevel(level) {}
    ~DemoBoard();
    DemoBoard(const DemoBoard&) = delete;
    DemoBoard& operator=(const DemoBoard&) = delete;

    // Makes the board on the running scene and starts its level, once; `frame` is the frame that
    // has just run. Returns its line ("demo: ..."): the level built, the level giving no area
    // (nothing built), or no scene to stand on (no board made); "" when it was already made.
    std::string make(std::uint64_t frame);

    // What --print-board shows: a heading line naming the demo board and its level, then the
    // board's cells (PuzzlePlaytuto::DebugBoardText); one line instead when no board was made.
    std::string boardText() const;

    int level() const { return m_nLevel; }
    bool made() const { return m_bMade; }
    // Remake_Game ran: the demo set had a first area.
    bool built() const { return m_bBuilt; }
    PuzzlePlaytuto* board() const { return m_pBoard; }

private:
    int m_nLevel;
    bool m_bMade = false;
    bool m_bBuilt = false;
    PuzzlePlaytuto* m_pBoard = nullptr;  // one reference held: the one its `new` gave
};

}  // namespace velmora::runner
