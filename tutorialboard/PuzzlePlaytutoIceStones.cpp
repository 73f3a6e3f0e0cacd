// The demo board's ice, hidden tiles, stones and butterfly stones, the pending stone hits of a
// move, the statues and the drop-object exits.
//
// They come with the obstacle demonstrations; until then no hit changes a layer and no stone hit
// is pending.
#include <cstdlib>
#include <vector>

#include "board/BoardGeometry.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

// Hit modes: 0 the cell and the cells below and above it; 1 the cell and its left and right
// neighbours; 2 and 3 the square of that radius, the outer cells later by their distance; any
// other mode (callers use 100) the cell alone.
constexpr int kModeColumnPair = 0;
constexpr int kModeRowPair = 1;
constexpr int kModeSquareSmallest = 2;
constexpr int kModeSquareLargest = 3;
constexpr float kSquareStepDelay = 0.05f;

}  // namespace

std::vector<PuzzlePlaytuto::StoneHitCell> PuzzlePlaytuto::StoneHitCells(int col, int row, int mode, float delay) {
    std::vector<StoneHitCell> cells;
    auto add = [&cells](int c, int r, float d) {
        if (board_geometry::inGrid(c, r)) cells.push_back({c, r, d});
    };
    add(col, row, delay);
    if (mode == kModeColumnPair) {
        add(col, row - 1, delay);
        add(col, row + 1, delay);
    } else if (mode == kModeRowPair) {
        add(col - 1, row, delay);
        add(col + 1, row, delay);
    } else if (mode >= kModeSquareSmallest && mode <= kModeSquareLargest) {
        for (int dx = -mode; dx <= mode; ++dx) {
            for (int dy = -mode; dy <= mode; ++dy) {
                if (dx == 0 && dy == 0) continue;
                add(col + dx, row + dy, float(std::abs(dx) + std::abs(dy)) * kSquareStepDelay);
            }
        }
    }
    return cells;
}

void PuzzlePlaytuto::Crash_Ice_Object(Object_Ice_TypeTuto&) {}
void PuzzlePlaytuto::setting_StoneCrashHistory(int, int, bool) {}
bool PuzzlePlaytuto::Crash_Stone_Play() { return false; }
void PuzzlePlaytuto::Check_Statues_GetAble() {}
void PuzzlePlaytuto::ObjectCheck_Stone_1Type() {}
void PuzzlePlaytuto::Crash_Stone_Object_Delay(int, int, int, float) {}
