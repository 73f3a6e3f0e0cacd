// The vase: cracks on the first hit and breaks on the second. A break empties the cell at once
// (the next fall may use it) while the old sprite lingers for the hit's delay; the mission count
// reaches the HUD only when the break's second fragment throw ends.
#include <string>
#include <utility>

#include "board/FixedObstacleTables.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace act = platform::act;
using board_cells::onBoard;
using board_cells::throwTuned;

namespace {

// The look of a vase with one hit point left.
const char* const kCrackedFrame = fixed_obstacles::kCrackedVaseFrame;
// The vase's sprite scale on the board.
constexpr float kVaseScale = fixed_obstacles::kVaseScale;
// The lingering sprite, once vanished, stays this long before it leaves the tree.
constexpr float kRemoveAfterVanish = fixed_obstacles::kVaseRemoveAfterVanish;
// The bowl pieces of a hit and of the break.
constexpr board_cells::TunedThrow kHitThrow = board_throws::kVaseHitThrow;
constexpr board_cells::TunedThrow kBreakThrow = board_throws::kVaseBreakThrow;

// The vase's wobble after a hit that leaves it standing: a swing to one side (s = +1 or -1,
// even odds from the shared generator), a larger swing back, a small one, then upright.
platform::Action* wobble() {
    const float s = platform::random::randInt(0, 1) == 1 ? 1.f : -1.f;
    return fixed_obstacles::VaseWobble(s);
}

}  // namespace

void PuzzlePlay::Action_For_Vase(int row, int col, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Action_For_Vase: no cell %d %d", col, row);
        return;
    }
    if (Blocks[row][col].Type != BLOCK_VASE) {
        platform::log("[PuzzlePlay] Action_For_Vase: no vase at %d %d", col, row);
        return;
    }
    BlockType& b = Blocks[row][col];
    b.Hp -= 1;

    const platform::Vec2 world = getWorldPos_at_MapXY(col, row);
    FxManager* fx = FxManager::PeekInstance();
    if (fx) {
        fx->MakeEffect(world, "eff_block_special_cookieoven.png", 0.5f, nullptr, 0);
        throwTuned(*fx, world, "eff_block_special_bowl_a%02d.png", kHitThrow, scale());
    }

    // A vase whose hit points were already gone (a bad record) breaks too rather than stand for ever.
    if (b.Hp <= 0) {
        BreakVaseCount_After += 1;
        auto counted = [this] { UpCount_BreakVase(); };
        if (fx) {
            throwTuned(*fx, world, "eff_block_special_bowl_b%02d.png", kBreakThrow, scale(), counted);
        } else {
            counted();
        }
        if (platform::SpriteNode* s = b.Sprite) {
            s->run(act::sequence(
                {act::wait(delay), act::scaleTo(0.f, 0.f), act::wait(kRemoveAfterVanish), act::removeSelf()}));
            board_cells::endTouchProduction(s);
        }
        clearCell(col, row);
    } else if (b.Hp == 1) {
        Change_Sprite_For_Vase(row, col, kCrackedFrame);
    }

    if (platform::SpriteNode* s = Blocks[row][col].Sprite) {
        if (platform::Node* glow = s->childByName("eff_union")) glow->removeFromParentAndCleanup(true);
        s->stopActions();
        s->setPosition(getBlockPos(col, row));
        s->setScale(kVaseScale);
        s->run(wobble());
    }
}

void PuzzlePlay::Change_Sprite_For_Vase(int row, int col, const std::string& frame) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Change_Sprite_For_Vase: no cell %d %d", col, row);
        return;
    }
    BlockType& b = Blocks[row][col];
    platform::SpriteNode* old = b.Sprite;
    if (!old) return;
    platform::Node* parent = old->parent() ? old->parent() : getBatchNode();
    if (!parent) {
        platform::log("[PuzzlePlay] Change_Sprite_For_Vase: the sprite at %d %d has nowhere to go", col, row);
        return;
    }
    // Made first, so that a frame that does not resolve leaves the old look in place.
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) {
        platform::log("[PuzzlePlay] Change_Sprite_For_Vase: no sprite frame %s", frame.c_str());
        return;
    }
    const platform::Vec2 position = old->position();
    const float oldScale = old->scale();
    const int z = old->localZOrder();
    board_cells::removeSprite(b.Sprite);
    sprite->setPosition(position);
    sprite->setScale(oldScale);
    parent->addChild(sprite, z);
    b.Sprite = sprite;
}
