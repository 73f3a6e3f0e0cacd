// The move search: whether the player can still make a match, and the wiggle of a found move.
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "platform/action.h"
#include "platform/sprite.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

// The sixteen move patterns around a cell: partner, gap and mover as (row, column) offsets.
struct MovePattern {
    int pr, pc, gr, gc, mr, mc;
};
constexpr MovePattern kMovePatterns[] = {
    {1, 0, 2, 0, 3, 0},   {1, 0, 2, 0, 2, 1},   {1, 0, 2, 0, 2, -1}, {1, 0, -1, 0, -2, 0},
    {1, 0, -1, 0, -1, 1}, {1, 0, -1, 0, -1, -1}, {2, 0, 1, 0, 1, -1}, {2, 0, 1, 0, 1, 1},
    {0, 1, 0, 2, 0, 3},   {0, 1, 0, 2, 1, 2},   {0, 1, 0, 2, -1, 2}, {0, 1, 0, -1, 0, -2},
    {0, 1, 0, -1, 1, -1}, {0, 1, 0, -1, -1, -1}, {0, 2, 0, 1, -1, 1}, {0, 2, 0, 1, 1, 1},
};

// The scan reads the board's colours from a copy padded by three cells on every side (the
// farthest a pattern reaches), so that a pattern reaching past the grid reads "no block".
constexpr int kPad = 3;
constexpr int kSpan = PuzzlePlay::kCols + 2 * kPad;
constexpr int kPaddedCells = (PuzzlePlay::kRows + 2 * kPad) * kSpan;
constexpr int padded(int row, int col) { return (row + kPad) * kSpan + col + kPad; }

// The first move of the board in scan order: the cell, its partner and its mover; false when none.
// The cell, the partner and the mover each need a match candidate with nothing on top, that is a
// plain colour, no special and no web, of one colour; the gap must be swappable.
bool findMove(const PuzzlePlay& p, int found[3][2], int* offBoard) {
    unsigned char colour[kPaddedCells] = {};
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            const BlockType& b = p.Blocks[r][c];
            // isPossible_MatchPossibleBlock with top kind 0, written out: the scan runs up to a
            // hundred times per shuffle attempt.
            if (b.TopType == 0 && b.Special == SPECIAL_NONE && b.Type >= BLOCK_COLOR_1 && b.Type <= BLOCK_BALLOON)
                colour[padded(r, c)] = (unsigned char)b.Type;
        }
    }
    int off = 0;
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            if (!p.UseBlock[r][c]) {
                ++off;
                continue;
            }
            const int at = padded(r, c);
            const unsigned char k = colour[at];
            if (k == 0) continue;
            // Neighbouring patterns share their partner: one that failed is not read again.
            int failedPartner = 0;
            for (const MovePattern& m : kMovePatterns) {
                const int partner = m.pr * kSpan + m.pc;
                if (partner == failedPartner) continue;
                if (colour[at + partner] != k) {
                    failedPartner = partner;
                    continue;
                }
                if (colour[at + m.mr * kSpan + m.mc] != k) continue;
                if (!p.isDontMove_Block(r + m.gr, c + m.gc)) continue;
                if (found) {
                    found[0][0] = c, found[0][1] = r;
                    found[1][0] = c + m.pc, found[1][1] = r + m.pr;
                    found[2][0] = c + m.mc, found[2][1] = r + m.mr;
                }
                return true;
            }
        }
    }
    if (offBoard) *offBoard = off;
    return false;
}

// Some cell on the board holds a special with nothing on top: a swap can always fire it.
bool freeSpecialOnBoard(const PuzzlePlay& p) {
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            const BlockType& b = p.Blocks[r][c];
            if (p.UseBlock[r][c] && b.Special != SPECIAL_NONE && b.TopType == 0) return true;
        }
    }
    return false;
}

}  // namespace

// The board has no closed cells (nothing closes one), so on the board is enough besides an empty
// top layer and a block that gravity may move (the fixed kinds never swap either).
bool PuzzlePlay::isDontMove_Block(int row, int col) const {
    return onBoard(col, row) && UseBlock[row][col] && Blocks[row][col].TopType == 0 && !isFixedKindCell(col, row);
}

bool PuzzlePlay::Find_Match_Possible_Block(bool show) {
    MatchAble_Action_AllStop(false);
    int found[3][2] = {};
    if (findMove(*this, found, nullptr)) {
        if (show) {
            for (const auto& cell : found) MatchAble_Action(Blocks[cell[1]][cell[0]]);
        }
        return true;
    }
    return Find_SpecialBlock_For_Serch();
}

bool PuzzlePlay::Find_Match_Possible_Block_For_Serch() {
    MatchAble_Action_AllStop(false);
    return Find_Match_Possible_Block_forStart();
}

// An area with no cell on the board never counts as stuck.
bool PuzzlePlay::Find_Match_Possible_Block_forStart() {
    int off = 0;
    if (findMove(*this, nullptr, &off)) return true;
    if (off == kRows * kCols) return true;
    return Find_SpecialBlock_For_Serch();
}

bool PuzzlePlay::Find_SpecialBlock_For_Serch() { return freeSpecialOnBoard(*this); }

void PuzzlePlay::MatchAble_Action(BlockType& block) {
    platform::SpriteNode* sprite = block.Sprite;
    if (!sprite) return;
    platform::Action* body = act::sequence({act::wait(0.5f), act::scaleTo(0.3f, 0.6f), act::scaleTo(0.3f, 0.5f),
                                            act::scaleTo(0.3f, 0.6f), act::scaleTo(0.3f, 0.5f)});
    platform::Action* w = act::repeat(body, 2);
    w->setTag(kTagHintWiggleA);
    sprite->run(w);
    MatchAbleSprites.push_back(sprite);
}
