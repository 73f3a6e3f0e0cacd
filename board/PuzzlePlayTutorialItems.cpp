// The tutorial item hooks: the in-game tutorials fire an item on a fixed cell, run the shuffle
// item, charge the bubble-gun gauge almost full, or fire a special block at once.
//
// Invariants: the hooks reuse the item steps of a touch firing (scheduleItemFiring) and the
// shuffle item's show step, so they leave the same state behind: the crash step clears TouchLock
// and UseItemTutorial, the board core the touch-disable flags at the settle. No hook changes the
// HUD mode, costs a move or takes an item from stock while UseItemTutorial is set.
#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "platform/log.h"
#include "platform/sprite.h"

using board_cells::onBoard;

namespace {

// The gauge value the tutorial charges to: 77 of the 80 that fire the gun (96 %).
constexpr int kTutorialGaugeCharge = 77;
// The shuffle item's show step of GameManager::fnSuffleItemStep.
constexpr int kShuffleShowStep = 1;
// The per-removal score step a touch begin starts from.
constexpr int kScoreStepStart = 10;
// The lightening of the board after an item fired from fnItemTutorialSkip.
constexpr float kLightenFade = 0.2f;

}  // namespace

void PuzzlePlay::fireTutorialItem(int item, int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] use_tutorial_Item_%d: no cell %d %d", item, col, row);
        return;
    }
    platform::log("[PuzzlePlay] use_tutorial_Item_%d %d %d", item, col, row);
    // The crash step takes nothing from stock and clears the flag again.
    UseItemTutorial = true;
    SelectCol = col;
    SelectRow = row;
    scheduleItemFiring(item);
}

void PuzzlePlay::use_tutorial_Item_1(int col, int row) { fireTutorialItem(1, col, row); }

void PuzzlePlay::use_tutorial_Item_2(int col, int row) { fireTutorialItem(2, col, row); }

void PuzzlePlay::use_tutorial_Item_3(int col, int row) { fireTutorialItem(3, col, row); }

void PuzzlePlay::use_tutorial_Item_4() {
    GameManager* game = GameManager::PeekInstance();
    if (!game) {
        platform::log("[PuzzlePlay] use_tutorial_Item_4: no game manager");
        return;
    }
    platform::log("[PuzzlePlay] use_tutorial_Item_4");
    game->fnSuffleItemStep(kShuffleShowStep);
}

void PuzzlePlay::use_tutorial_GageCharge() {
    platform::log("[PuzzlePlay] use_tutorial_GageCharge %d", kTutorialGaugeCharge);
    setDeleteBlockCount(kTutorialGaugeCharge);
}

void PuzzlePlay::fnTutorialDelay_SpecialCrash_for_UseItem(int col, int row) {
    platform::log("[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem %d %d", col, row);
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem: no cell %d %d", col, row);
        return;
    }
    SpecialBlock_Crash(Blocks[row][col], col, row, 0.f);
}

void PuzzlePlay::fnItemTutorialSkip(platform::Vec2 cell) {
    const int item = UseItemIndex;
    if (item < 1 || item > 3) return;
    const int col = int(cell.x);
    const int row = int(cell.y);
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] fnItemTutorialSkip: no cell %d %d", col, row);
        return;
    }
    const BlockType& block = Blocks[row][col];
    ItemTargetSprite = block.Sprite;
    SelectCol = col;
    SelectRow = row;
    ScorePerBlock = kScoreStepStart;
    if (block.Sprite) {
        const bool colourBlock = block.Type >= BLOCK_COLOR_1 && block.Type <= BLOCK_BALLOON && block.TopType == 0;
        if (item != 3 || colourBlock) scheduleItemFiring(item);
        if (item != 3) setUseItemNumber(0);
    } else if (item == 1) {
        Make_ItemUseAction_1();
    }
    setUseItemIndex(0);
    setting_Dark_BackGround(false, kLightenFade, 0.f, 0);
}
