#pragma once
// Small helpers shared by the board's operations: the cell range, the root layer's two
// touch-disable flags, the touch production of a block sprite and a cell's flow code.
#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "level/MapData.h"
#include "platform/sprite.h"

namespace board_cells {

// Column and row both within 0 to 8.
inline bool onBoard(int col, int row) {
    return col >= 0 && col < PuzzlePlay::kCols && row >= 0 && row < PuzzlePlay::kRows;
}

// One of the three drop objects, which leave the board only through its exits.
inline bool isDropObject(ENUM_BLOCK_TYPE type) {
    return type == BLOCK_DROP_OBJECT_1 || type == BLOCK_DROP_OBJECT_2 || type == BLOCK_DROP_OBJECT_3;
}

// Raises or lowers both touch-disable flags of the root layer (nothing without one).
inline void setBothTouchDisable(bool on) {
    GameManager* game = GameManager::PeekInstance();
    if (!game) return;
    game->setTouchDisable(TOUCH_DISABLE_FIRST, on);
    game->setTouchDisable(TOUCH_DISABLE_SECOND, on);
}

// Ends the touch production recorded for a block sprite (nothing for null).
inline void endTouchProduction(platform::Node* sprite) {
    if (!sprite) return;
    if (FxManager* fx = FxManager::PeekInstance()) fx->fnBlockTouchEffectFinish(sprite);
}

// Ends a sprite's touch production, takes it out of the tree and forgets it (nothing for null).
inline void removeSprite(platform::SpriteNode*& sprite) {
    if (!sprite) return;
    endTouchProduction(sprite);
    if (sprite->parent()) sprite->removeFromParentAndCleanup(true);
    sprite = nullptr;
}

// The flow code of a cell of the area; the caller checks the range.
inline int flowAt(const MapData& area, int col, int row) { return area.GravityLayer[MapCellIndex(row, col)]; }

}  // namespace board_cells
