// Fish missiles: launch, targeting by mission weights, the flight, redirection on landing and
// the payloads they deliver.
#include "board/PuzzlePlay.h"
#include "platform/log.h"

void PuzzlePlay::Serch_CrashBlock_for_Fish(BlockType& block, int payload, float delay) {
    // No missile flies yet: the target flag that the firing set on the fish's own cell is
    // released at once, so that the end of the turn does not wait for a missile that never lands.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (&Blocks[r][c] != &block) continue;
            CellFlagA[r][c] = false;
            platform::log("[PuzzlePlay] Serch_CrashBlock_for_Fish %d %d payload %d delay %.3f", c, r, payload,
                          static_cast<double>(delay));
            return;
        }
    }
    platform::log("[PuzzlePlay] Serch_CrashBlock_for_Fish: not a board cell, payload %d delay %.3f", payload,
                  static_cast<double>(delay));
}

// ---- to be built ----

void PuzzlePlay::fnCreateMissile(const platform::Vec2&, int) {}

void PuzzlePlay::CBMissileTargetSetting(tagMISSILEINFO*, const platform::Vec2&) {}

void PuzzlePlay::CBMissileFinish(tagMISSILEINFO*) {}

void PuzzlePlay::fnMissileMissionReCheck(int, int) {}
