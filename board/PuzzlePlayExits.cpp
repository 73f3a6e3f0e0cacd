// Drop objects leaving at the exits, and the pinwheel's wings.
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


bool PuzzlePlay::Update_PinWheel_Wing_setting(BlockType&, int colour, bool) {
    platform::log("[PuzzlePlay] Update_PinWheel_Wing_setting %d: the wings are not built yet", colour);
    return false;
}

void PuzzlePlay::ObjectCheck_Stone_1Type() {
    platform::log("[PuzzlePlay] ObjectCheck_Stone_1Type: not built yet");
}
