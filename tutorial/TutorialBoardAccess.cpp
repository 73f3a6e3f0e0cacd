// The board and the touch-disable flags that the board lessons reach (see TutorialBoardAccess.h).
#include "tutorial/TutorialBoardAccess.h"

#include "app/GameManager.h"

namespace tutorial_board {

PuzzlePlay* board() {
    GameManager* game = GameManager::PeekInstance();
    return game ? game->getPuzzlePlay() : nullptr;
}

void setBothTouchDisable(bool on) {
    GameManager* game = GameManager::PeekInstance();
    if (!game) return;
    game->setTouchDisable(TOUCH_DISABLE_FIRST, on);
    game->setTouchDisable(TOUCH_DISABLE_SECOND, on);
}

}  // namespace tutorial_board
