// Stone tiles and special stones, their delayed hits and the butterflies.
#include <algorithm>

#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::onBoard;

using board_cells::removeSprite;

void PuzzlePlay::Remove_StoneBlock(int col, int row) {
    if (!onBoard(col, row)) return;
    BlockType& b = Blocks[row][col];
    if (b.Type != BLOCK_STONE && b.Type != BLOCK_BUTTERFLY_STONE) return;
    StoneCrashHistory[row][col] = false;
    b.Hp -= 1;
    if (b.Hp > 0) return;  // the worn-down look is not built yet
    if (b.Type == BLOCK_BUTTERFLY_STONE) platform::log("[PuzzlePlay] Remove_StoneBlock: the butterfly is not built yet");
    removeSprite(b.Sprite);
    clearCell(col, row);
}

void PuzzlePlay::Crash_Stone_Object_Delay(int col, int row, float) {
    if (!onBoard(col, row)) return;
    const ENUM_BLOCK_TYPE type = Blocks[row][col].Type;
    if ((type != BLOCK_STONE && type != BLOCK_BUTTERFLY_STONE) || StoneCrashHistory[row][col]) return;
    platform::log("[PuzzlePlay] Crash_Stone_Object_Delay: the delayed hit is not built yet");
}

bool PuzzlePlay::Crash_Stone_Play() {
    bool any = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            any = any || StoneCrashHistory[r][c] || TurnHit[r][c];
            StoneCrashHistory[r][c] = false;
            TurnHit[r][c] = false;
        }
    }
    if (any) platform::log("[PuzzlePlay] Crash_Stone_Play: the flagged hits are not built yet");
    return false;
}
