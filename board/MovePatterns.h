#pragma once
// The sixteen move patterns of a match-3 board and the search that walks them, shared by the
// match-3 board and the tutorial demo board.
//
// A pattern names, around a cell A of colour f, a partner that already holds f, a slot next to them
// and the third block that a swap moves into the slot to finish a line of three. The boards differ
// in what counts as a candidate block and as a free slot, so the caller passes those tests; the
// table and the walk (cells row by row from the bottom, columns from the left, patterns in table
// order, the first hit wins) are the same. Nothing here allocates.
namespace move_patterns {

// Offsets (rows, then columns) of the partner, the slot and the third block from cell A.
struct MovePattern {
    int pr, pc, gr, gc, mr, mc;
};

constexpr int kPatternCount = 16;
constexpr int kReach = 3;  // the farthest any pattern reaches from A, in cells

constexpr MovePattern kMovePatterns[kPatternCount] = {
    {1, 0, 2, 0, 3, 0},   {1, 0, 2, 0, 2, 1},   {1, 0, 2, 0, 2, -1}, {1, 0, -1, 0, -2, 0},
    {1, 0, -1, 0, -1, 1}, {1, 0, -1, 0, -1, -1}, {2, 0, 1, 0, 1, -1}, {2, 0, 1, 0, 1, 1},
    {0, 1, 0, 2, 0, 3},   {0, 1, 0, 2, 1, 2},   {0, 1, 0, 2, -1, 2}, {0, 1, 0, -1, 0, -2},
    {0, 1, 0, -1, 1, -1}, {0, 1, 0, -1, -1, -1}, {0, 2, 0, 1, -1, 1}, {0, 2, 0, 1, 1, 1},
};

// The cells of a found move as (column, row): A, the partner, the third block; then the slot.
struct FoundMove {
    int cell[3][2] = {};
    int slot[2] = {};
};

// The first move in scan order on a 9 x 9 grid.
//   anchorOk(col, row)  cell A may start a pattern (it belongs to the board);
//   colourAt(col, row)  the candidate colour of a cell, 0 when it holds no candidate block; it is
//                       asked for cells up to kReach outside the grid and must answer 0 there;
//   slotOk(col, row)    the slot may take the third block; asked only inside the grid.
// Patterns are grouped by partner: once a partner fails, the patterns that share it are skipped.
template <class AnchorOk, class ColourAt, class SlotOk>
bool FindFirstMove(AnchorOk anchorOk, ColourAt colourAt, SlotOk slotOk, FoundMove* found = nullptr) {
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (!anchorOk(c, r)) continue;
            const int f = colourAt(c, r);
            if (f == 0) continue;
            int failedPr = 0, failedPc = 0;
            for (const MovePattern& m : kMovePatterns) {
                if (m.pr == failedPr && m.pc == failedPc) continue;
                if (colourAt(c + m.pc, r + m.pr) != f) {
                    failedPr = m.pr, failedPc = m.pc;
                    continue;
                }
                if (colourAt(c + m.mc, r + m.mr) != f) continue;
                const int gc = c + m.gc, gr = r + m.gr;
                if (gc < 0 || gc > 8 || gr < 0 || gr > 8 || !slotOk(gc, gr)) continue;
                if (found) {
                    found->cell[0][0] = c, found->cell[0][1] = r;
                    found->cell[1][0] = c + m.pc, found->cell[1][1] = r + m.pr;
                    found->cell[2][0] = c + m.mc, found->cell[2][1] = r + m.mr;
                    found->slot[0] = gc, found->slot[1] = gr;
                }
                return true;
            }
        }
    }
    return false;
}

}  // namespace move_patterns
