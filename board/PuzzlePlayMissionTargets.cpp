// The mission target finder: the cells that serve a mission kind.
#include "board/PuzzlePlay.h"
#include "platform/log.h"

void PuzzlePlay::FindBlockPos_at_MissionType(int kind, std::vector<platform::Vec2>& out) const {
    if (kind != 168) {
        platform::log("[PuzzlePlay] FindBlockPos_at_MissionType: no cells for mission kind %d", kind);
        return;
    }
    if (!IsCanBreakMagicHat) return;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (CellFlagA[r][c] || BlockMoveLock[r][c]) continue;
            // Colours 1 to 5 and the balloon (type 7): a thrown colour-6 block never replaces a colour-6 one.
            if (b.Type < BLOCK_COLOR_1 || b.Type > BLOCK_BALLOON || b.Type == BLOCK_COLOR_6) continue;
            if (b.TopType != 0 || b.Special != SPECIAL_NONE) continue;
            out.emplace_back(float(c), float(r));
        }
    }
}
