// The board's item mode, set only through the HUD modes.
//
// Invariant: UseItemIndex is the mode last set; UseItemNumber follows it for the in-game items
// (0 to 3) and keeps the armed item while the shuffle item (4) runs.
#include "board/PuzzlePlay.h"

namespace {

// The highest mode that arms an in-game item; 4 is the shuffle item.
constexpr int kLastInGameItemMode = 3;

}  // namespace

void PuzzlePlay::Use_Item_Mode_Change(int mode) {
    setUseItemIndex(mode);
    if (mode >= 0 && mode <= kLastInGameItemMode) setUseItemNumber(mode);
}
