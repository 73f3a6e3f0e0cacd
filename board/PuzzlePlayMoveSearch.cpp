// The move search: whether the player can still make a match, and the wiggle of a found move.
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "platform/action.h"
#include "platform/sprite.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

// A cell whose block may be swapped: on the board and not held in place.
bool swappable(const PuzzlePlay& p, int col, int row) {
    return onBoard(col, row) && p.UseBlock[row][col] && !p.isFixedKindCell(col, row);
}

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

// The first move of the board in scan order: the cell, its partner and its mover; false when none.
bool findMove(const PuzzlePlay& p, int found[3][2], int* offBoard) {
    int off = 0;
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            if (!p.UseBlock[r][c]) {
                ++off;
                continue;
            }
            const BlockType& cell = p.Blocks[r][c];
            if (!p.isPossible_MatchPossibleBlock(cell)) continue;
            for (const MovePattern& m : kMovePatterns) {
                const int pr = r + m.pr, pc = c + m.pc, gr = r + m.gr, gc = c + m.gc, mr = r + m.mr, mc = c + m.mc;
                if (!onBoard(pc, pr) || !onBoard(gc, gr) || !onBoard(mc, mr)) continue;
                const BlockType& partner = p.Blocks[pr][pc];
                const BlockType& mover = p.Blocks[mr][mc];
                if (!p.isPossible_MatchPossibleBlock(partner) || partner.Type != cell.Type || cell.TopType != 0 || partner.TopType != 0)
                    continue;
                if (!swappable(p, gc, gr)) continue;
                if (!p.isPossible_MatchPossibleBlock(mover) || mover.Type != cell.Type || mover.TopType != 0) continue;
                if (found) {
                    found[0][0] = c, found[0][1] = r;
                    found[1][0] = pc, found[1][1] = pr;
                    found[2][0] = mc, found[2][1] = mr;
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
