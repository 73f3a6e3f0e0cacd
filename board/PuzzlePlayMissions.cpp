// Mission counts over the board that nothing in the game asks for yet, and the colour draw of the
// mission colour.
#include <algorithm>

#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "platform/log.h"

void PuzzlePlay::setting_Mission_Info() {
    // The same draw as the level opening's: a colour in play that no colour mission names, with
    // its fallback when every colour in play is a mission.
    drawMissionColour();
}

int PuzzlePlay::GetIceBlockCountType1() const { return getIceBlockCount(ICE_ICE); }

int PuzzlePlay::getUseBlockCount() const {
    int count = 0;
    for (const auto& row : UseBlock) {
        for (bool usable : row) count += usable ? 1 : 0;
    }
    return count;
}

int PuzzlePlay::getStatueCount_EndCheck() const {
    return int(std::count_if(Statues.begin(), Statues.end(), [](const Object_Statue& s) { return !s.IsCollected; }));
}

int PuzzlePlay::fnGetBigBoxHp(int col, int row) const {
    if (!board_cells::onBoard(col, row)) {
        platform::log("[PuzzlePlay] fnGetBigBoxHp: no cell %d %d", col, row);
        return 0;
    }
    for (const BigBlockInfo* big : BigBlocks) {
        if (!big) continue;
        for (const platform::Vec2& cell : big->CellList) {
            if (int(cell.x) == col && int(cell.y) == row) return std::max(0, big->HitPoint);
        }
    }
    return 0;
}
