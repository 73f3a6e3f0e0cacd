// The bomb: the blast of its square, the shock wave around it, the quake and the second blast.
#include <string>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "fx/SpineManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace act = platform::act;

using board_cells::onBoard;

void PuzzlePlay::Boom_Crash_Part2(int radius) {
    // The second blast is not on this board yet: each pending blast only hits its cell's bottom
    // layer and turns back into a plain block, and the board settles again.
    platform::log("[PuzzlePlay] Boom_Crash_Part2 %d", radius);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            BlockType& b = Blocks[r][c];
            if (b.Special != SPECIAL_BOTTOM_HIT_1 && b.Special != SPECIAL_BOTTOM_HIT_2) continue;
            if (b.Sprite) b.Sprite->stopActionByTag(kTagSpecialBlink);
            b.Special = SPECIAL_NONE;
            Crash_Ice_Object(IceObjects[r][c]);
            Crash_Ice_Infection_Object(IceObjects[r][c]);
        }
    }
    keepFalling();
}

// ---- to be built ----

void PuzzlePlay::Boom_Crash_Part1(int, int, int, float) {
}

void PuzzlePlay::Boom_Crash_ShockWaveAction(BlockType&, const platform::Vec2&, int) {
}

void PuzzlePlay::Create_Eff_Boom(int, int, float, ENUM_BLOCK_TYPE) {
}

void PuzzlePlay::Action_Quake() {
}

void PuzzlePlay::Boom_Crash_Part2_Big() {
}

void PuzzlePlay::CreateEffect_LineBoomCrash(const platform::Vec2&, float) {
}

void PuzzlePlay::Square_Crash(int, int, int) {
}

void PuzzlePlay::Square_Crash_Effect(int, int, int) {
}
