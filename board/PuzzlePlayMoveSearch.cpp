// The move search: whether the player can still make a match, and the wiggle of a found move.
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "board/MovePatterns.h"
#include "platform/action.h"
#include "platform/sprite.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

// The scan reads the board's colours from a copy padded by three cells on every side (the
// farthest a pattern reaches), so that a pattern reaching past the grid reads "no block".
constexpr int kPad = move_patterns::kReach;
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
    auto anchorOk = [&p](int c, int r) { return p.UseBlock[r][c]; };
    auto colourAt = [&colour](int c, int r) { return int(colour[padded(r, c)]); };
    auto slotOk = [&p](int c, int r) { return p.isDontMove_Block(r, c); };
    move_patterns::FoundMove move;
    if (move_patterns::FindFirstMove(anchorOk, colourAt, slotOk, &move)) {
        if (found) {
            for (int i = 0; i < 3; ++i) found[i][0] = move.cell[i][0], found[i][1] = move.cell[i][1];
        }
        return true;
    }
    if (offBoard) {
        int off = 0;
        for (int r = 0; r < PuzzlePlay::kRows; ++r) {
            for (int c = 0; c < PuzzlePlay::kCols; ++c) off += p.UseBlock[r][c] ? 0 : 1;
        }
        *offBoard = off;
    }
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

// A cell on the board that no hole closes, with an empty top layer and a block that gravity may
// move (the fixed kinds never swap either). No level closes a cell today, so the hole test only
// guards a closed cell should one ever be set.
bool PuzzlePlay::isDontMove_Block(int row, int col) const {
    return onBoard(col, row) && UseBlock[row][col] && HoleObjects[row][col].IsHole != 1 &&
           Blocks[row][col].TopType == 0 && !isFixedKindCell(col, row);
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
