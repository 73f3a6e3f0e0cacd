// The obstacles' own rules when a cell is hit. Each rule here is the plain core of the hit (a
// hit point or level lost, the object gone at 0, its counter raised); the looks, bursts and the
// objects' own follow-ups are not built yet and say so in the log.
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

namespace {

void removeSprite(platform::SpriteNode*& sprite) {
    if (!sprite) return;
    if (FxManager* fx = FxManager::PeekInstance()) fx->fnBlockTouchEffectFinish(sprite);
    if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
    sprite = nullptr;
}

}  // namespace

// A stone loses a hit point and leaves its cell at 0.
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

// The web's fragment burst.
void PuzzlePlay::CreateEffect_LockCrash(platform::SpriteNode*) {
    platform::log("[PuzzlePlay] CreateEffect_LockCrash: the burst is not built yet");
}

// The area infection's break burst.
void PuzzlePlay::CreateEffect_InfectStoneCrash(platform::SpriteNode*) {
    platform::log("[PuzzlePlay] CreateEffect_InfectStoneCrash: the burst is not built yet");
}

// Ice, weeds and hidden tiles lose a level and leave at 0; broken ice is counted.
void PuzzlePlay::Crash_Ice_Object(Object_Ice_Type& ice) {
    if (ice.Kind != ICE_ICE && ice.Kind != ICE_WEEDS && ice.Kind != ICE_HIDDEN_TILE) return;
    ice.Level -= 1;
    if (ice.Level > 0) return;  // the stage looks are not built yet
    if (ice.Kind == ICE_ICE) BreakIceObject += 1;
    removeSprite(ice.Sprite);
    ice.Kind = ICE_NONE;
    ice.Level = 0;
}

// Bad infection leaves the cell at the first hit and stops this turn's spread.
void PuzzlePlay::Crash_Ice_Infection_Object(Object_Ice_Type& ice) {
    if (ice.Kind != ICE_BAD_INFECTION) return;
    removeSprite(ice.Sprite);
    ice.Kind = ICE_NONE;
    ice.Level = 0;
    BreakIceInfectionObject += 1;
    IceInfectionRemoved = true;
}

// The delayed removal of an area infection (removals of the cell's block still take it).
void PuzzlePlay::Crash_Stone_Infection_Object(int col, int row, float) {
    if (!onBoard(col, row) || Blocks[row][col].Type != BLOCK_AREA_INFECTION) return;
    platform::log("[PuzzlePlay] Crash_Stone_Infection_Object: the delayed removal is not built yet");
}

// The delayed hit of a stone (removals of the cell's block still hit it).
void PuzzlePlay::Crash_Stone_Object_Delay(int col, int row, float) {
    if (!onBoard(col, row)) return;
    const ENUM_BLOCK_TYPE type = Blocks[row][col].Type;
    if ((type != BLOCK_STONE && type != BLOCK_BUTTERFLY_STONE) || StoneCrashHistory[row][col]) return;
    platform::log("[PuzzlePlay] Crash_Stone_Object_Delay: the delayed hit is not built yet");
}

// The good-infection fill along a match or blast.
void PuzzlePlay::Create_Fill_Infection_Object(int col, int row, int mode) {
    if (!HasGoodInfection) return;
    platform::log("[PuzzlePlay] Create_Fill_Infection_Object %d %d %d: the fill is not built yet", col, row, mode);
}

// The pinwheel's wings; it takes no colour yet, so it stays.
bool PuzzlePlay::Update_PinWheel_Wing_setting(BlockType&, int colour, bool) {
    platform::log("[PuzzlePlay] Update_PinWheel_Wing_setting %d: the wings are not built yet", colour);
    return false;
}

// The end of a balloon's show: the balloon leaves, or the cell is freed.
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

// The turn's flagged hits: the flags are cleared; nothing is pending.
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

// Statues uncovered by the turn fly to the HUD.
void PuzzlePlay::Check_Statues_GetAble() {
    if (!Statues.empty()) platform::log("[PuzzlePlay] Check_Statues_GetAble: the statues' flight is not built yet");
}

// The area infection's spread at the end of a turn.
void PuzzlePlay::Create_Stone_Infection_Object() {
    platform::log("[PuzzlePlay] Create_Stone_Infection_Object: the spread is not built yet");
}

// The bad infection's spread at the end of a turn.
void PuzzlePlay::Create_Ice_Infection_Object() {
    platform::log("[PuzzlePlay] Create_Ice_Infection_Object: the spread is not built yet");
}

// The stones' per-turn check.
void PuzzlePlay::ObjectCheck_Stone_1Type() {
    platform::log("[PuzzlePlay] ObjectCheck_Stone_1Type: not built yet");
}
