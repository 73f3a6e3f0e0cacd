// Ice, weeds and hidden tiles on the bottom layer, and the statues under hidden tiles.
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

void PuzzlePlay::Crash_Ice_Object(Object_Ice_Type& ice) {
    if (ice.Kind != ICE_ICE && ice.Kind != ICE_WEEDS && ice.Kind != ICE_HIDDEN_TILE) return;
    ice.Level -= 1;
    if (ice.Level > 0) return;  // the stage looks are not built yet
    if (ice.Kind == ICE_ICE) BreakIceObject += 1;
    removeSprite(ice.Sprite);
    ice.Kind = ICE_NONE;
    ice.Level = 0;
}

void PuzzlePlay::Check_Statues_GetAble() {
    if (!Statues.empty()) platform::log("[PuzzlePlay] Check_Statues_GetAble: the statues' flight is not built yet");
}
