#pragma once
// Cell geometry and outline pictures that the match-3 board and the tutorial demo board share.
//
// Free functions and constants only: nothing here knows a board class, so both boards include it
// and keep their own records. A cell is (column, row), column 0 to 8 from the left and row 0 to 8
// from the bottom; the centre of cell (4, 4) is a board node's origin.
#include "platform/geometry.h"

namespace board_geometry {

constexpr int kCols = 9;
constexpr int kRows = 9;
constexpr float kPitchX = 76.f;  // points between two columns
constexpr float kPitchY = 75.f;  // points between two rows

// Pop-in delay of a piece: the board fills from the upper right corner (0.20 s at (8, 8)) towards
// the bottom row and the left column (0.84 s).
constexpr float kEntranceBase = 0.84f;
constexpr float kEntranceStep = 0.01f;

constexpr bool inGrid(int col, int row) { return col >= 0 && col < kCols && row >= 0 && row < kRows; }

// The centre of a cell in the board node's own coordinates: ((col - 4) * 76, (row - 4) * 75).
inline platform::Vec2 CellCentre(int col, int row) {
    return platform::Vec2(float((col - 4) * 76), float((row - 4) * 75));
}

inline float EntranceDelay(int col, int row) { return kEntranceBase - kEntranceStep * float(col) * float(row); }

// Flow codes of a cell (the level's gravity grid): where the blocks in it move next.
constexpr int kFlowLeft = 201;   // toward column 0
constexpr int kFlowRight = 202;  // toward column 8
constexpr int kFlowUp = 203;     // toward row 8
constexpr int kFlowDown = 204;   // toward row 0

// Where a new block entering a cell starts: the cell's centre shifted against the cell's flow by
// half the sprite's size (its width across, its height up and down); from above for a code that
// names no direction.
inline platform::Vec2 EntryPoint(const platform::Vec2& centre, const platform::Size& size, int flow) {
    switch (flow) {
        case kFlowLeft: return platform::Vec2(centre.x + size.width * 0.5f, centre.y);
        case kFlowRight: return platform::Vec2(centre.x - size.width * 0.5f, centre.y);
        case kFlowUp: return platform::Vec2(centre.x, centre.y - size.height * 0.5f);
        default: return platform::Vec2(centre.x, centre.y + size.height * 0.5f);
    }
}

// The outline piece of a used cell by its open edges (an edge is open when the neighbour across
// it is off the grid or not used); "" when no edge is open. "2-04.png" has a hyphen on purpose:
// that is the sheet's name for the piece.
inline const char* OutlineFrameFor(bool top, bool bottom, bool left, bool right) {
    const int mask = (top ? 8 : 0) | (bottom ? 4 : 0) | (left ? 2 : 0) | (right ? 1 : 0);
    switch (mask) {
        case 8: return "1_01.png";
        case 1: return "1_02.png";
        case 4: return "1_03.png";
        case 2: return "1_04.png";
        case 8 | 1: return "2_01.png";
        case 4 | 1: return "2_02.png";
        case 4 | 2: return "2_03.png";
        case 8 | 2: return "2-04.png";
        case 4 | 2 | 1: return "3_01.png";
        case 8 | 4 | 2: return "3_02.png";
        case 8 | 2 | 1: return "3_03.png";
        case 8 | 4 | 1: return "3_04.png";
        case 8 | 4: return "6_01.png";
        case 2 | 1: return "6_02.png";
        case 15: return "4_0.png";
        default: return "";
    }
}

// The outline piece of cell (col, row); `used(col, row)` is asked only for cells inside the grid.
template <class Used>
const char* OutlineFrameAt(int col, int row, Used used) {
    const bool top = row == kRows - 1 || !used(col, row + 1);
    const bool bottom = row == 0 || !used(col, row - 1);
    const bool left = col == 0 || !used(col - 1, row);
    const bool right = col == kCols - 1 || !used(col + 1, row);
    return OutlineFrameFor(top, bottom, left, right);
}

// The inner-corner pieces of cell (col, row), in the order they are laid: below the cell "5_04.png"
// (below-left used) and "5_01.png" (below-right used) when the cell below is not used; above it
// "5_03.png" (above-left) and "5_02.png" (above-right) when the cell above is not used.
struct InnerCorners {
    const char* frames[4] = {};
    int count = 0;
};

template <class Used>
InnerCorners InnerCornerFrames(int col, int row, Used used) {
    InnerCorners out;
    auto usedIn = [&](int c, int r) { return inGrid(c, r) && used(c, r); };
    if (row > 0 && !usedIn(col, row - 1)) {
        if (col > 0 && usedIn(col - 1, row - 1)) out.frames[out.count++] = "5_04.png";
        if (col < kCols - 1 && usedIn(col + 1, row - 1)) out.frames[out.count++] = "5_01.png";
    }
    if (row < kRows - 1 && !usedIn(col, row + 1)) {
        if (col > 0 && usedIn(col - 1, row + 1)) out.frames[out.count++] = "5_03.png";
        if (col < kCols - 1 && usedIn(col + 1, row + 1)) out.frames[out.count++] = "5_02.png";
    }
    return out;
}

}  // namespace board_geometry
