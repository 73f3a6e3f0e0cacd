// The vase: cracks on the first hit and breaks on the second.
#include <algorithm>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/sprite.h"

namespace act = platform::act;
using board_cells::onBoard;

void PuzzlePlay::Action_For_Vase(int row, int col, float delay) {
    if (!onBoard(col, row) || Blocks[row][col].Type != BLOCK_VASE) return;
    BlockType& b = Blocks[row][col];
    b.Hp -= 1;
    if (b.Hp > 0) return;
    BreakVaseCount_After += 1;
    auto counted = [this] { UpCount_BreakVase(); };
    if (FxManager* fx = FxManager::PeekInstance()) {
        fx->MakeBreakEffectBig(getWorldPos_at_MapXY(col, row), "eff_block_special_bowl_b%02d.png", 4, 1,
                               scale() * 0.5f, 1.f, counted, 0.f);
    } else {
        counted();
    }
    if (platform::SpriteNode* s = b.Sprite) {
        s->run(act::sequence({act::wait(delay), act::scaleTo(0.f, 0.f), act::wait(0.3f), act::removeSelf()}));
    }
    clearCell(col, row);
}

void PuzzlePlay::Change_Sprite_For_Vase(int, int, const std::string&) {}
