// The break effects of the obstacles.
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


void PuzzlePlay::CreateEffect_InfectStoneCrash(platform::SpriteNode*) {
    platform::log("[PuzzlePlay] CreateEffect_InfectStoneCrash: the burst is not built yet");
}
