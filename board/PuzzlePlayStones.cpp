// Stone tiles and special stones: the hit (immediate, delayed and by removal), the turn's flagged
// hits applied when the blocks have come to rest, and the butterfly a special stone frees.
#include <vector>

#include "app/GameManager.h"
#include "board/ObstacleStages.h"
#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::onBoard;
using board_cells::removeSprite;

namespace {

constexpr int kCueObjectRemove = 23;
constexpr int kCueCrystalRemove = 53;
constexpr int kZStoneStage = 2000;
constexpr int kButterflyMission = 150;
constexpr float kFlashFrameSeconds = 0.05f;
constexpr int kTopTypeBox = 2;

// Covers the plain tile and the special stone, the two types hitStone works on. The hit functions
// below return early for another type and leave its record as it was.
bool isStone(ENUM_BLOCK_TYPE type) { return type == BLOCK_STONE || type == BLOCK_BUTTERFLY_STONE; }

// Logs and returns null when the frame cannot be found, so callers have to test the result before
// they position it or attach it.
platform::SpriteNode* makeSprite(const char* frame) {
    platform::SpriteNode* sprite = platform::SpriteNode::createWithFrameName(frame);
    if (!sprite) platform::log("[PuzzlePlay] no sprite frame %s", frame);
    return sprite;
}

platform::Action* stoneBlink() {
    return act::forever(act::sequence({act::fadeOut(0.1f), act::fadeIn(0.1f), act::wait(1.3f), act::fadeOut(0.1f),
                                       act::fadeIn(0.1f), act::fadeOut(0.1f), act::fadeIn(0.1f), act::wait(1.0f)}));
}

platform::Action* stonePulse() {
    return act::forever(act::sequence({act::fadeTo(0.3f, 200), act::fadeTo(0.3f, 255), act::wait(0.5f)}));
}

// The look of a stone left standing with `hp` hit points: the tile, or the special stone's base
// with its decoration.
platform::SpriteNode* makeStageSprite(ENUM_BLOCK_TYPE type, int hp) {
    if (type == BLOCK_STONE) return makeSprite(obstacle_stages::stoneStageFrame(hp));
    platform::SpriteNode* base = makeSprite(obstacle_stages::butterflyStageFrame(hp));
    // Decorations need a base to hang on, so without one there is nothing to return. A decoration
    // whose frame is not found is merely skipped below, and the stone still appears.
    if (!base) return nullptr;
    // Children are placed in the base's own space, so the middle is half its content size: a base
    // of 80 by 60 puts its decorations at (40, 30).
    const platform::Vec2 centre(base->contentSize().width * 0.5f, base->contentSize().height * 0.5f);
    int count = 0;
    const obstacle_stages::Decoration* decorations = obstacle_stages::butterflyDecorations(hp, count);
    for (int i = 0; i < count; ++i) {
        const obstacle_stages::Decoration& d = decorations[i];
        platform::SpriteNode* s = makeSprite(d.frame);
        if (!s) continue;
        s->setName(d.name);
        s->setPosition(centre);
        base->addChild(s, d.z);
        if (d.motion == obstacle_stages::DecorMotion::Blink) s->run(stoneBlink());
        if (d.motion == obstacle_stages::DecorMotion::Pulse) s->run(stonePulse());
    }
    return base;
}

// The flash of a broken stone tile: the light circle plays once, then removes itself.
void addBreakFlash(PuzzlePlay& board, platform::Node* parent, const platform::Vec2& point) {
    platform::SpriteNode* flash = makeSprite("eff_light_circle0001.png");
    if (!flash) return;
    flash->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
    flash->setPosition(point);
    parent->addChild(flash);
    // The steps are collected in a list because the animation may fail to be created. The sequence
    // then holds just the removal, and the flash leaves without playing instead of staying on the
    // board.
    std::vector<platform::Action*> steps;
    if (platform::FrameAnimation* anim = platform::FrameAnimation::create(board.AnimationFrames[0], kFlashFrameSeconds)) {
        steps.push_back(act::frames(anim));
    }
    steps.push_back(act::callWithNode([&board](platform::Node* n) { board.Remove_Delete_Effect(n); }));
    flash->run(act::sequence(steps));
}

// The hit the three variants share; `stopWiggle` stops the idle-hint wiggle before the old
// sprite goes. Nothing for a record that holds no stone.
void hitStone(PuzzlePlay& board, BlockType& b, bool stopWiggle) {
    if (!isStone(b.Type)) return;
    // One hit costs one point, and the crash effects below receive the count after the loss. A
    // stone with Hp 2 drops to 1 and gets a new stage sprite; one with Hp 1 drops to 0 and breaks.
    b.Hp -= 1;
    platform::SpriteNode* old = b.Sprite;
    if (!old) {
        // A record without its sprite: the data still wears down, nothing is drawn.
        platform::log("[PuzzlePlay] stone hit: the stone has no sprite");
        if (b.Hp <= 0) b = BlockType();
        return;
    }
    const platform::Vec2 pos = old->position();
    if (b.Type == BLOCK_STONE) {
        board.CreateEffect_StoneCrash(pos, b.Hp);
    } else {
        board.CreateEffect_ButterFlyCrash(pos, b.Hp);
    }
    platform::Node* parent = old->parent();
    // Read while the old sprite is still attached, because the new stage or the flash must go to
    // the same parent. A sprite that is already detached falls back to the batch node, then to the
    // board itself.
    if (!parent) parent = board.getBatchNode() ? board.getBatchNode() : static_cast<platform::Node*>(&board);

    if (b.Hp >= 1) {
        if (stopWiggle) board.MatchAble_Action_Stop(old);
        if (old->parent()) old->removeFromParentAndCleanup(true);
        // Cleared before the new stage is built: if its frame is not found, the record keeps null
        // rather than a pointer to the removed sprite, and the next hit takes the branch without a
        // sprite above.
        b.Sprite = nullptr;
        if (platform::SpriteNode* stage = makeStageSprite(b.Type, b.Hp)) {
            stage->setPosition(pos);
            parent->addChild(stage, kZStoneStage);
            b.Sprite = stage;
        }
        return;
    }

    if (b.Type == BLOCK_STONE) {
        addBreakFlash(board, parent, pos);
    } else {
        board.Create_Butterfly_Effect(pos);
    }
    if (stopWiggle) board.MatchAble_Action_Stop(old);
    removeSprite(b.Sprite);
    // The cell becomes empty at once, while the flash or the butterfly is still playing, so
    // another hit on it stops at the isStone test.
    b.Type = BLOCK_EMPTY;
    b.TopType = 0;
    b.Special = SPECIAL_NONE;
    b.Hp = 0;
    b.SkipCrash = false;
}

}  // namespace

// Receives the record without its cell, so it cannot clear StoneCrashHistory; Crash_Stone_Play
// does that right after the call.
void PuzzlePlay::Crash_Stone_Object(BlockType& block) { hitStone(*this, block, true); }

void PuzzlePlay::Remove_StoneBlock(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Remove_StoneBlock: no cell %d %d", col, row);
        return;
    }
    BlockType& b = Blocks[row][col];
    if (!isStone(b.Type)) return;
    hitStone(*this, b, false);
    // Drops a hit already flagged for this cell. Otherwise Crash_Stone_Play would take a second
    // hit point from a stone that has just been struck.
    StoneCrashHistory[row][col] = false;
}

void PuzzlePlay::Crash_Stone_Object_Delay(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Crash_Stone_Object_Delay: no cell %d %d", col, row);
        return;
    }
    BlockType& b = Blocks[row][col];
    // A flag that is already set means a hit is pending here, so several blasts reaching the same
    // stone before the first one lands cost it one point, not several.
    if (StoneCrashHistory[row][col] || !isStone(b.Type)) return;
    if (!b.Sprite) {
        platform::log("[PuzzlePlay] Crash_Stone_Object_Delay: the stone at %d %d has no sprite", col, row);
        return;
    }
    // The cell travels by value: a sprite removed before the step fires takes nothing with it.
    b.Sprite->run(act::sequence({act::wait(delay < 0.f ? 0.f : delay),
                                 act::callWithNode([this, col, row](platform::Node* sprite) {
                                     Delay_Remove_StoneBlock(sprite, col, row);
                                 })}));
    // Holds until Delay_Remove_StoneBlock has struck. If Crash_Stone_Play runs first, it applies
    // the hit itself and replaces or removes the sprite, and the timer that runs on that sprite
    // goes with it.
    StoneCrashHistory[row][col] = true;
}

void PuzzlePlay::Delay_Remove_StoneBlock(platform::Node*, int col, int row) {
    fnSoundControllAtIndex(kCueObjectRemove);
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Delay_Remove_StoneBlock: no cell %d %d", col, row);
        return;
    }
    // The record is looked up again by cell when the delay has passed, because the stone may have
    // worn down or gone in the meantime. The cue above sounds in either case.
    BlockType& b = Blocks[row][col];
    if (!isStone(b.Type)) return;
    hitStone(*this, b, false);
    StoneCrashHistory[row][col] = false;
}

void PuzzlePlay::setting_StoneCrashHistory(int col, int row, bool) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] setting_StoneCrashHistory: no cell %d %d", col, row);
        return;
    }
    // Both flags are raised because the kind of hit is decided later: Crash_Stone_Play reads the
    // first for stones and infection and the second for boxes. The bool argument has no influence.
    StoneCrashHistory[row][col] = true;
    TurnHit[row][col] = true;
}

// Walks the board once, turns the flags into hits and returns whether something was struck. Since
// a struck cell's flag is cleared on the spot, a stone loses at most one point per call here.
bool PuzzlePlay::Crash_Stone_Play() {
    bool hit = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            BlockType& b = Blocks[r][c];
            if (StoneCrashHistory[r][c]) {
                if (b.Type == BLOCK_AREA_INFECTION) {
                    Crash_Stone_Infection_Object(c, r, 0.f);
                    StoneCrashHistory[r][c] = false;
                    StoneInfectionRemoved = true;
                    hit = true;
                    continue;
                }
                if (b.Type == BLOCK_BUTTERFLY_STONE) {
                    Crash_Stone_Object(b);
                    StoneCrashHistory[r][c] = false;
                    hit = true;
                    continue;
                }
                if (b.Type == BLOCK_STONE) {
                    Crash_Stone_Object(b);
                    StoneCrashHistory[r][c] = false;
                    hit = true;
                }
            }
            // Boxes answer to TurnHit alone, and the test for a sprite matches the one in
            // CrashObject_Box, so hit is not reported for a box that could not react.
            if (TurnHit[r][c] && b.Sprite && b.TopType == kTopTypeBox) {
                CrashObject_Box(c, r);
                TurnHit[r][c] = false;
                hit = true;
            }
        }
    }
    // Flags on cells that held nothing to strike are wiped as well; left standing, they would hit
    // a stone or box that comes to that cell in a later turn.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            StoneCrashHistory[r][c] = false;
            TurnHit[r][c] = false;
        }
    }
    return hit;
}

void PuzzlePlay::Create_Butterfly_Effect(const platform::Vec2& point) {
    fnSoundControllAtIndex(kCueCrystalRemove);
    // Counted at the moment of release, whereas UpCount_BreakButterFly runs after the flight. In
    // between, the two counts differ by the butterflies still in the air.
    BreakButterFly_After += 1;
    float flight = 0.f;
    if (FxManager* fx = FxManager::PeekInstance()) {
        flight = fx->MakeEffectGetMissionForButterfly(kButterflyMission, toWorld(point), 1.0f, nullptr);
    }
    // Without an effect manager, or with a negative flight time, the wait is zero and the
    // butterfly is still counted.
    if (flight < 0.f) flight = 0.f;
    // The count waits on the root layer, so that the board's own action stops keep it.
    platform::Node* host = GameManager::PeekInstance();
    if (!host) {
        platform::log("[PuzzlePlay] Create_Butterfly_Effect: no game layer, the board counts the butterfly");
        host = this;
    }
    host->run(act::sequence({act::wait(flight), act::call([this] { UpCount_BreakButterFly(); })}));
}
