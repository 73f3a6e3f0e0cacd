// The combinations of two specials swapped into each other, and of a five-match with a plain block.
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

namespace {

constexpr int kExplosionCue = 12;
constexpr float kCombinationFallWait = 0.3f;

// Reads and frees two separately allocated integers; false when either is missing.
bool takeCell(int* col, int* row, int& c, int& r) {
    const bool ok = col && row;
    if (ok) {
        c = *col;
        r = *row;
    }
    delete col;
    delete row;
    return ok;
}

}  // namespace

// ---- combinations ------------------------------------------------------------------------------

void PuzzlePlay::endCombination(int* col1, int* row1, int* col2, int* row2) {
    int cells[2][2] = {};
    const bool first = takeCell(col1, row1, cells[0][0], cells[0][1]);
    const bool second = takeCell(col2, row2, cells[1][0], cells[1][1]);
    if (!first || !second) platform::log("[PuzzlePlay] combination: a cell is missing");
    for (int i = 0; i < 2; ++i) {
        if ((i == 0 ? !first : !second) || !onBoard(cells[i][0], cells[i][1])) continue;
        BlockMoveLock[cells[i][1]][cells[i][0]] = false;
        Delete_Block_None_Action(cells[i][0], cells[i][1], 0.f);
    }
    EqualCrashAnimation = false;
    fnPuzzlePlayCheckAction(kCombinationFallWait, true);
}

void PuzzlePlay::CrashAction_Equal_Equal() {
    // Both five-matches stand on the cells of the swap.
    platform::log("stopAllActions Point :: 16");
    stopActionsByTag(kTagFall);
    BreakSpecialFiveCrash += 2;
    endCombination(new int(ChangeCells[0]), new int(ChangeCells[1]), new int(ChangeCells[2]), new int(ChangeCells[3]));
}

void PuzzlePlay::CrashAction_Equal_Normal(int* col1, int* row1, int* col2, int* row2) {
    platform::log("stopAllActions Point :: 17");
    stopActionsByTag(kTagFall);
    ++BreakSpecialFiveCrash;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Equal_WH(int* col1, int* row1, int* col2, int* row2, const platform::Vec2&) {
    ++BreakSpecialFiveCrash;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Equal_Boom(int* col1, int* row1, int* col2, int* row2, const platform::Vec2&) {
    ++BreakSpecialFiveCrash;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Square_Equal(int* col1, int* row1, int* col2, int* row2, const platform::Vec2&) {
    ++BreakSpecialFiveCrash;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_WH_WH(int* col1, int* row1, int* col2, int* row2) {
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_WH_Boom(int* col1, int* row1, int* col2, int* row2) {
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Boom_Boom(int* col1, int* row1, int* col2, int* row2) {
    fnSoundControllAtIndex(kExplosionCue);
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Square_Width(int* col1, int* row1, int* col2, int* row2) {
    ++BreakSpecialFish;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Square_Height(int* col1, int* row1, int* col2, int* row2) {
    ++BreakSpecialFish;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Square_Boom(int* col1, int* row1, int* col2, int* row2) {
    ++BreakSpecialFish;
    endCombination(col1, row1, col2, row2);
}

void PuzzlePlay::CrashAction_Square_Square(int* col1, int* row1, int* col2, int* row2) {
    BreakSpecialFish += 3;
    endCombination(col1, row1, col2, row2);
}

// ---- to be built ----

void PuzzlePlay::CrashAction_Equal_Equal_CallBack(int, int) {
}

void PuzzlePlay::CrashAction_Equal_WH_DelayMakeBlock(int, int, int, int, ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) {
}

void PuzzlePlay::CrashAction_Equal_Boom_DelayMakeBlock(int, int, int, int, ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) {
}

void PuzzlePlay::CrashAction_Square_Equal_DelayMakeBlock(int, int, int, int, ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) {
}

void PuzzlePlay::CrashAction_Equal_WH_CallBack(int, int, int, int, ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) {
}

void PuzzlePlay::CrashAction_Equal_Boom_CallBack(int, int, int, int, ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) {
}

void PuzzlePlay::CrashAction_Square_Equal_CallBack(int, int, int, int, ENUM_BLOCK_TYPE, ENUM_SPECIAL_BLOCK_TYPE) {
}

void PuzzlePlay::CrashAction_Equal_Normal_CallBack() {
}
