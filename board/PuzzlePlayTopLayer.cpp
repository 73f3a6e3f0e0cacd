// The top layer of a cell (webs and boxes) and the balloon burst.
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


void PuzzlePlay::CrashObject_Box(int col, int row) {
    if (!onBoard(col, row)) return;
    BlockType& b = Blocks[row][col];
    if (!b.Sprite) return;
    for (const char* part : {"BoxRibbon", "BoxLine", "BoxTop"}) {
        if (platform::Node* piece = b.Sprite->childByName(part)) {
            piece->removeFromParentAndCleanup(true);
            TurnHit[row][col] = false;
            return;
        }
    }
    if (platform::Node* piece = b.Sprite->childByName("BoxBottom")) piece->removeFromParentAndCleanup(true);
    b.TopType = 0;
    if (b.Type == BLOCK_BOX_OBJECT) platform::log("[PuzzlePlay] CrashObject_Box: the box object's collection is not built yet");
    TurnHit[row][col] = false;
}

void PuzzlePlay::CreateEffect_LockCrash(platform::SpriteNode*) {
    platform::log("[PuzzlePlay] CreateEffect_LockCrash: the burst is not built yet");
}

void PuzzlePlay::CrashAction_Balloon(int col, int row) {
    if (!onBoard(col, row)) return;
    const BlockType& b = Blocks[row][col];
    if (b.Type == BLOCK_BALLOON && b.Special == SPECIAL_NONE) {
        Delete_Block_Action(col, row, 0.f);
    } else {
        BlockMoveLock[row][col] = false;
    }
    platform::log("[PuzzlePlay] CrashAction_Balloon: the blast on the neighbours is not built yet");
}
