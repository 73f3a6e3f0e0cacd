// Mission weights of the cells and the candidate targets of a fish missile.
#include "board/PuzzlePlay.h"

// ---- to be built ----

std::vector<platform::Vec2> PuzzlePlay::fnMissileCalculPoint(tagMISSILEINFO*) {
    return {};
}

void PuzzlePlay::fnBlockMissionScoreUpdate() {}
