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


void PuzzlePlay::CreateEffect_InfectStoneCrash(const platform::Vec2&) {
    platform::log("[PuzzlePlay] CreateEffect_InfectStoneCrash: the burst is not built yet");
}

// ---- to be built ----

void PuzzlePlay::CreateEffect_IceCrash(const platform::Vec2&, int, ENUM_OBJECT_ICE) {}

void PuzzlePlay::CreateEffect_IceCoverCrash(const platform::Vec2&, int) {}

void PuzzlePlay::CreateEffect_InfectIceCrash(const platform::Vec2&) {}

void PuzzlePlay::CreateEffect_StoneCrash(const platform::Vec2&, int) {}

void PuzzlePlay::CreateEffect_ButterFlyCrash(const platform::Vec2&, int) {}
