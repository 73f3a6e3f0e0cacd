// The big obstacles' hit entry points that their own rules will fill in: big blocks, the magic
// hat and the vase. Each is the plain core of the hit (a hit point lost, the object gone at 0).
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

// A stone loses a hit point and leaves its cell at 0.

// A big block loses a hit point; at 0 it leaves and frees its cells.

void PuzzlePlay::CrashBigBox_at_Point(int col, int row, ENUM_BLOCK_TYPE type, int colour) {
    BigBlockInfo* big = getBigBlockInfo_at_MapPos(col, row);
    if (!big || big->BlockKind != type) {
        platform::log("[PuzzlePlay] CrashBigBox_at_Point: no big block of kind %d at %d %d", int(type), col, row);
        return;
    }
    platform::log("[PuzzlePlay] CrashBigBox_at_Point: the own rule of kind %d (colour %d) is not built yet", int(type),
                  colour);
    big->HitPoint -= 1;
    if (!big->CellList.empty()) {
        const platform::Vec2& anchor = big->CellList.front();
        Blocks[int(anchor.y)][int(anchor.x)].Hp = std::max(0, big->HitPoint);
    }
    if (big->HitPoint > 0) return;
    for (const platform::Vec2& cell : big->CellList) {
        const int c = int(cell.x);
        const int r = int(cell.y);
        if (!onBoard(c, r)) continue;
        removeSprite(Blocks[r][c].Sprite);
        clearCell(c, r);
    }
    BigBlocks.erase(std::remove(BigBlocks.begin(), BigBlocks.end(), big), BigBlocks.end());
    delete big;  // its destructor takes the picture away
}

// A hat wears down and is set back to 3 at its third hit; it never leaves.

void PuzzlePlay::Action_For_MagicHat(int row, int col) {
    if (!onBoard(col, row) || Blocks[row][col].Type != BLOCK_MAGIC_HAT) return;
    BlockType& b = Blocks[row][col];
    b.Hp -= 1;
    if (b.Hp <= 0) {
        b.Hp = 3;
        platform::log("[PuzzlePlay] Action_For_MagicHat: the throw is not built yet");
    }
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect("Magic_Pop", 150, false);
}

// A vase loses a hit point; at 0 it leaves and its count follows when its fragments are done.

void PuzzlePlay::Action_For_Vase(int row, int col, float delay) {
    if (!onBoard(col, row) || Blocks[row][col].Type != BLOCK_VASE) return;
    BlockType& b = Blocks[row][col];
    b.Hp -= 1;
    if (b.Hp > 0) {
        platform::log("[PuzzlePlay] Action_For_Vase: the cracked look is not built yet");
        return;
    }
    BreakVaseCount_After += 1;
    auto counted = [this] { BreakVaseCount = std::max(BreakVaseCount, BreakVaseCount_After); };
    if (FxManager* fx = FxManager::PeekInstance()) {
        fx->MakeBreakEffectBig(getWorldPos_at_MapXY(col, row), "eff_block_special_bowl_b%02d.png", 4, 1,
                               scale() * 0.5f, 1.f, counted, 0.f);
    } else {
        counted();
    }
    if (platform::SpriteNode* s = b.Sprite) {
        s->run(act::sequence({act::wait(delay), act::scaleTo(0.f, 0.f), act::wait(0.3f), act::removeSelf()}));
        if (FxManager* fx = FxManager::PeekInstance()) fx->fnBlockTouchEffectFinish(s);
    }
    clearCell(col, row);
}

// A box loses its outermost part; without parts left the cell has no top layer any more.

// The web's fragment burst.

// The area infection's break burst.

// Ice, weeds and hidden tiles lose a level and leave at 0; broken ice is counted.

// Bad infection leaves the cell at the first hit and stops this turn's spread.

// The delayed removal of an area infection (removals of the cell's block still take it).

// The delayed hit of a stone (removals of the cell's block still hit it).

// The good-infection fill along a match or blast.

// The pinwheel's wings; it takes no colour yet, so it stays.

// The end of a balloon's show: the balloon leaves, or the cell is freed.

// The turn's flagged hits: the flags are cleared; nothing is pending.

// Statues uncovered by the turn fly to the HUD.

// The area infection's spread at the end of a turn.

// The bad infection's spread at the end of a turn.

// The stones' per-turn check.
