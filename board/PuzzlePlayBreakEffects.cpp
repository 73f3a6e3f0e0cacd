// The break effects of the obstacles. They change no board state: each builds its sprites, starts
// their actions and lets them remove themselves.
#include <algorithm>
#include <string>
#include <vector>

#include "board/FragmentBursts.h"
#include "board/PuzzlePlay.h"
#include "common/SoundManager.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

// Board sound cues of the bursts.
constexpr int kCueStoneRemove = 48;
constexpr int kCueSlimeRemove = 52;
constexpr int kCueObjectRemove = 23;

}  // namespace

// The break flash: an additive light circle at the point that plays its twelve frames once.
static void makeBreakFlash(PuzzlePlay& board, platform::Node* parent, const platform::Vec2& point) {
    // The callback keeps a plain pointer to the board, so the board must still exist when the
    // circle hands its node back to Remove_Delete_Effect.
    PuzzlePlay* owner = &board;
    fragment_bursts::showLightCircle(parent, point, board.AnimationFrames[0],
                                     [owner](platform::Node* n) { owner->Remove_Delete_Effect(n); });
}

// Adds the pieces to the batch node around the point and starts all their actions at once; each
// piece removes itself when its fall ends.
static void throwFragments(platform::Node* batch, const platform::Vec2& point,
                           const std::vector<fragment_bursts::PieceSpec>& pieces) {
    fragment_bursts::throwBurst(batch, point, pieces, nullptr);
}

// Unlike the other bursts here, this one goes to the effect layer instead of the batch node. The
// kind chooses the table and levelAfter the entry in it: ICE_WEEDS at level 1 throws
// eff_weeds_02_%02d.png with a count argument of 3, where ICE_ICE would pass 4.
void PuzzlePlay::CreateEffect_IceCrash(const platform::Vec2& point, int levelAfter, ENUM_OBJECT_ICE kind) {
    static const char* const kIce[3] = {"eff_tile_ice_a00%02d.png", "eff_tile_ice_b00%02d.png",
                                        "eff_tile_ice_c00%02d.png"};
    static const char* const kWeeds[3] = {"eff_weeds_01_%02d.png", "eff_weeds_02_%02d.png", "eff_weeds_03_%02d.png"};
    // levelAfter indexes three-entry tables, so anything outside 0 to 2 would read past them. The
    // kind is checked too, because the choice below treats whatever is not ICE_ICE as weeds.
    if (levelAfter < 0 || levelAfter > 2 || (kind != ICE_ICE && kind != ICE_WEEDS)) {
        platform::log("[PuzzlePlay] CreateEffect_IceCrash: no burst for kind %d at level %d", int(kind), levelAfter);
        return;
    }
    FxManager* fx = FxManager::PeekInstance();
    if (!fx) {
        platform::log("[PuzzlePlay] CreateEffect_IceCrash: no effect layer");
        return;
    }
    const bool ice = kind == ICE_ICE;
    // The effect layer is not the board, so the point is converted to world space and the board's
    // scale is passed along with it.
    board_cells::throwFragments(*fx, toWorld(point), ice ? kIce[levelAfter] : kWeeds[levelAfter], ice ? 4 : 3, 3, 0.5f,
                                scale(), nullptr);
}

void PuzzlePlay::CreateEffect_IceCoverCrash(const platform::Vec2& point, int levelAfter) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_IceCoverCrash: no batch node");
        return;
    }
    throwFragments(batch, point, fragment_bursts::hiddenTile(levelAfter));
}

// The batch node is checked before anything starts, so without one there are no pieces, no flash
// and no sound.
void PuzzlePlay::CreateEffect_InfectIceCrash(const platform::Vec2& point) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_InfectIceCrash: no batch node");
        return;
    }
    throwFragments(batch, point, fragment_bursts::badInfection());
    makeBreakFlash(*this, batch, point);
    fnSoundControllAtIndex(kCueSlimeRemove);
}

// Runs the same three steps as CreateEffect_InfectIceCrash, with its own pieces and the stone cue.
void PuzzlePlay::CreateEffect_InfectStoneCrash(const platform::Vec2& point) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_InfectStoneCrash: no batch node");
        return;
    }
    throwFragments(batch, point, fragment_bursts::areaInfection());
    makeBreakFlash(*this, batch, point);
    fnSoundControllAtIndex(kCueStoneRemove);
}

// The pieces depend on hpAfter. Zero is a valid value and still gets a burst; only negative values
// are refused.
void PuzzlePlay::CreateEffect_StoneCrash(const platform::Vec2& point, int hpAfter) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_StoneCrash: no batch node");
        return;
    }
    if (hpAfter < 0) {
        platform::log("[PuzzlePlay] CreateEffect_StoneCrash: no burst for hit points %d", hpAfter);
        return;
    }
    throwFragments(batch, point, fragment_bursts::main_board::stone(hpAfter));
    // Reached only once the pieces are thrown, so a refused hit stays silent. This burst has a cue
    // but no flash.
    fnSoundControllAtIndex(kCueObjectRemove);
}

// The second argument is ignored, so the pieces are requested the same way whatever the caller
// passes. Neither a flash nor a cue is started here.
void PuzzlePlay::CreateEffect_ButterFlyCrash(const platform::Vec2& point, int) {
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_ButterFlyCrash: no batch node");
        return;
    }
    throwFragments(batch, point, fragment_bursts::main_board::butterflyStone());
}
