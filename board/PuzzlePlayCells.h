#pragma once
// Small helpers shared by the board's operations: the cell range, the root layer's two
// touch-disable flags, the touch production of a block sprite, a cell's flow code and the HUD's
// mission icons.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/FragmentThrows.h"
#include "board/ListShuffle.h"
#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "level/MapData.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace board_cells {

// The win-streak basket stack (0 to 3) the level's opening reads; 0 without a save holder.
inline int basketStack() {
    UserSaveData* save = UserSaveData::GetInstance();
    DataInfo* basket = save ? save->GetDataInfo(UserSaveData::BASKET_INFO) : nullptr;
    return basket ? basket->GetBasketStack() : 0;
}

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

// The one-cell step (column, row) of a flow code; false for a code that names no direction.
inline bool flowStep(int flow, int& dc, int& dr) {
    switch (flow) {
        case MAP_GRAVITY_LEFT: dc = -1; dr = 0; return true;
        case MAP_GRAVITY_RIGHT: dc = 1; dr = 0; return true;
        case MAP_GRAVITY_UP: dc = 0; dr = 1; return true;
        case MAP_GRAVITY_DOWN: dc = 0; dr = -1; return true;
        default: return false;
    }
}

// The list shuffle both boards use (board/ListShuffle.h).
using board_shuffle::swapShuffle;

// A fragment throw with the board's tuning (the ice and weeds bursts): `waves` times over
// the `pieces` frames of `format` from a world point at `scale`, drifting by the board's scale;
// `done` runs when the throw is over. The rise is drawn from the shared engine first.
inline void throwFragments(FxManager& fx, const platform::Vec2& world, const std::string& format, int pieces,
                           int waves, float scale, float boardScale, FxManager::Callback done) {
    const float rise = platform::random::randReal(1.f, 5.f);
    fx.MakeBreakEffectBigNew(world, format, pieces, waves, 0.0f, scale, std::move(done), boardScale, rise, 3.0f, 1.0f,
                             1.0f, 0.7f, 0.1f, 0.4f, 0.08f, 0.2f, 0.6f, 0.8f, 0.9f, 1.0f, 1.0f, 1.2f, 1.0f, 50.0f,
                             0.0f, 10.0f);
}

// The tunable fragment throws (board/FragmentThrows.h).
using board_throws::kBurst;
using board_throws::kQuickPieces;
using board_throws::kSlowPieces;
using board_throws::ThrowTuning;
using board_throws::TunedThrow;

// Starts `th` from a world point with delay 0 and no call-back.
inline void throwTuned(FxManager& fx, const platform::Vec2& world, const std::string& format, const TunedThrow& th,
                       float boardScale, FxManager::Callback done = nullptr) {
    board_throws::ThrowTuned(fx, world, format, th, boardScale, std::move(done));
}

// The HUD of the board screen, or null.
inline MainHud* mainHud() {
    UIManager* ui = UIManager::PeekInstance();
    return ui ? ui->getMainHud() : nullptr;
}

// Pulses the mission icon of a kind on the HUD (nothing without a HUD).
inline void pulseMissionIcon(int kind) {
    if (MainHud* hud = mainHud()) hud->MakeMissionIconToPulsated(kind);
}

}  // namespace board_cells
