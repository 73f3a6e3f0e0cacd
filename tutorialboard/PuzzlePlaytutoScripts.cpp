// The demo board's scripted moves: the swap and the tap that the tutorial popup's scripts make, and
// the collect flight of removed mission pieces.
//
// The scripted swap keeps the order of a player's move: the starting cell is noted, the swap is
// started on the two cells' records as they stand, then the pair of cells is noted (destination
// first) and the two records are exchanged, all before the call returns, so every call-back the
// swap scheduled finds the moved block already in its new cell. A swap of a cell without a sprite
// changes nothing at all: no cell is noted and no record moves (a record exchanged without its
// sprite's animation would leave a block drawn in one cell and kept in another).
//
// The scripted tap fires the special of its cell unless a web or a box lies on the block.
//
// Cells outside the grid are refused with a log line and change nothing.
#include <utility>

#include "platform/log.h"
#include "tutorialboard/PuzzlePlaytuto.h"

using board_geometry::inGrid;

namespace {

// The tap fires at once.
constexpr float kTapFireDelay = 0.f;
// The top-layer kind of a block without a web or a box.
constexpr int kNoTopObject = 0;

}  // namespace

void PuzzlePlaytuto::Tutorial_MoveBlock(int c1, int r1, int c2, int r2) {
    if (!inGrid(c1, r1) || !inGrid(c2, r2)) {
        platform::log("[PuzzlePlaytuto] Tutorial_MoveBlock: no cell pair %d %d -> %d %d", c1, r1, c2, r2);
        return;
    }
    BlockTypeTuto& moving = m_Block[r1][c1];
    BlockTypeTuto& destination = m_Block[r2][c2];
    // The swap itself would do nothing here; the cells and records must not change either.
    if (!moving.m_pSprite || !destination.m_pSprite) return;

    m_SelectPos[0] = c1;
    m_SelectPos[1] = r1;
    Action_BlockChange(destination, moving, c2, r2);
    m_MovePos[0] = c2;
    m_MovePos[1] = r2;
    m_MovePos[2] = c1;
    m_MovePos[3] = r1;
    std::swap(destination, moving);
}

void PuzzlePlaytuto::Tutorial_Touched(int c, int r) {
    if (!inGrid(c, r)) {
        platform::log("[PuzzlePlaytuto] Tutorial_Touched: no cell %d %d", c, r);
        return;
    }
    BlockTypeTuto& cell = m_Block[r][c];
    if (cell.m_nTopType != kNoTopObject) return;
    SpecialBlock_Crash(cell, c, r, kTapFireDelay);
}

void PuzzlePlaytuto::Tutorial_MoveHand(int, int, int, int) {}
void PuzzlePlaytuto::Tutorial_TouchHand(int, int) {}
