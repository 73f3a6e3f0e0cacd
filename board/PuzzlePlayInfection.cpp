// Infections: bad infection on the bottom layer, area infection blocks, good infection.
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

void PuzzlePlay::Crash_Ice_Infection_Object(Object_Ice_Type& ice) {
    if (ice.Kind != ICE_BAD_INFECTION) return;
    removeSprite(ice.Sprite);
    ice.Kind = ICE_NONE;
    ice.Level = 0;
    BreakIceInfectionObject += 1;
    IceInfectionRemoved = true;
}

void PuzzlePlay::Crash_Stone_Infection_Object(int col, int row, float) {
    if (!onBoard(col, row) || Blocks[row][col].Type != BLOCK_AREA_INFECTION) return;
    platform::log("[PuzzlePlay] Crash_Stone_Infection_Object: the delayed removal is not built yet");
}

void PuzzlePlay::Create_Fill_Infection_Object(int col, int row, int mode) {
    if (!HasGoodInfection) return;
    platform::log("[PuzzlePlay] Create_Fill_Infection_Object %d %d %d: the fill is not built yet", col, row, mode);
}

void PuzzlePlay::Create_Stone_Infection_Object() {
    platform::log("[PuzzlePlay] Create_Stone_Infection_Object: the spread is not built yet");
}

void PuzzlePlay::Create_Ice_Infection_Object() {
    platform::log("[PuzzlePlay] Create_Ice_Infection_Object: the spread is not built yet");
}
