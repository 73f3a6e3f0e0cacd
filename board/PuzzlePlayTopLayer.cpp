// The top layer of a cell (webs and boxes) and the balloon burst.
#include <algorithm>
#include <string>
#include <vector>

#include "board/BoxLayers.h"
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
using platform::act::EaseKind;

using board_cells::onBoard;

namespace {

// Passed with each effect that playSound starts, as the second argument of PlaySoundEffect.
constexpr int kSoundIntervalMs = 150;
// Board sound cues of the box parts and the box object.
constexpr int kCueRibbon = 50;
constexpr int kCueBoxPart = 23;
constexpr int kCueBoxObject = 46;
// The mission kind of the box object's flight.
constexpr int kBoxObjectMission = 100;
// Action tags of the idle hint's wiggle on a block sprite.
constexpr int kTagWiggleA = 40392;
constexpr int kTagWiggleB = 40393;
// The fall waits this long after a balloon's explosion.
constexpr float kFallAfterBalloon = 0.5f;
constexpr int kBalloonScoreStep = 5;

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PlaySoundEffect(name, kSoundIntervalMs, false);
}

bool isUnblastable(ENUM_BLOCK_TYPE type) {
    // An empty cell has nothing to remove and a drop object withstands the blast, so Balloon_Crash
    // passes over both.
    return type == BLOCK_EMPTY || board_cells::isDropObject(type);
}

}  // namespace

// ---- webs ---------------------------------------------------------------------------------------

bool PuzzlePlay::breakWebLock(int col, int row, bool withSound) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] breakWebLock: no cell %d %d", col, row);
        return false;
    }
    return tearWebIfAny(Blocks[row][col], withSound);
}

bool PuzzlePlay::tearWebIfAny(BlockType& block, bool withSound) {
    // Acts on TopType 1 with a child named "Spider" on the block sprite. If either is absent it
    // returns false and leaves TopType as it was, so the caller knows that nothing was torn.
    if (block.TopType != 1 || !block.Sprite) return false;
    platform::Node* web = block.Sprite->childByName("Spider");
    if (!web) return false;
    CreateEffect_LockCrash(block.Sprite);
    web->run(act::sequence({act::fadeOut(0.1f), act::call([this, web] { Remove_Delete_Effect(web); })}));
    // The block is free as soon as the tear starts, not when the 0.1 s fade ends. This also means
    // a second hit during the fade finds TopType 0 and does not start another removal of the same
    // web.
    block.TopType = 0;
    if (withSound) playSound("EFF_map_bl_remove");
    return true;
}

void PuzzlePlay::Crash_Top_Objects(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Crash_Top_Objects: no cell %d %d", col, row);
        return;
    }
    const int top = Blocks[row][col].TopType;
    if (top == 1) {
        breakWebLock(col, row, false);
    } else if (top == 2) {
        CrashObject_Box(col, row);
        // The box has taken its hit for this turn. With the flag still up, Crash_Stone_Play would
        // strip a second layer when the blocks come to rest.
        TurnHit[row][col] = false;
    }
}

void PuzzlePlay::CreateEffect_LockCrash(platform::SpriteNode* sprite) {
    platform::Node* batch = getBatchNode();
    if (!sprite || !batch) {
        platform::log("[PuzzlePlay] CreateEffect_LockCrash: no sprite or no batch node");
        return;
    }
    fragment_bursts::throwBurst(batch, sprite->position(), fragment_bursts::main_board::webLock(), nullptr);
}

// ---- boxes --------------------------------------------------------------------------------------

void PuzzlePlay::CreateEffect_BoxCrash(const platform::Vec2& point, int part) {
    // Parts 0 to 3 match the layer values CrashObject_Box passes on, with 0 used for the bottom.
    // Anything else is logged and refused before it reaches the burst table.
    if (part < 0 || part > 3) {
        platform::log("[PuzzlePlay] CreateEffect_BoxCrash: no box part %d", part);
        return;
    }
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_BoxCrash: no batch node");
        return;
    }
    fragment_bursts::throwBurst(batch, point, fragment_bursts::boxLayer(part), nullptr);
}

void PuzzlePlay::CrashObject_Box(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] CrashObject_Box: no cell %d %d", col, row);
        return;
    }
    BlockType& b = Blocks[row][col];
    // Sweeps call this on every cell they pass; only a box takes the hit.
    if (b.TopType != 2 || !b.Sprite) return;
    platform::SpriteNode* sprite = b.Sprite;
    const platform::Vec2 at = sprite->position();
    // Takes one layer per call, so a box needs as many hits as it has layers. The position was
    // read first because the sprite itself may be removed further down.
    const box_layers::Taken taken = box_layers::takeOuter(sprite);
    // An outer layer leaves by its own action and the method ends here with TopType still 2. With
    // Bottom, or None when no layer is found, the code runs on and the box counts as gone.
    if (taken.layer != box_layers::Layer::None && taken.layer != box_layers::Layer::Bottom) {
        platform::Node* part = taken.part;
        // The part is captured by pointer and handed to Remove_Delete_Effect when its leave action
        // ends, so it has to stay alive until then.
        part->run(box_layers::leaveAction(taken, [this, part] { Remove_Delete_Effect(part); }));
        CreateEffect_BoxCrash(at, static_cast<int>(taken.layer));
        fnSoundControllAtIndex(taken.layer == box_layers::Layer::Ribbon ? kCueRibbon : kCueBoxPart);
        TurnHit[row][col] = false;
        return;
    }
    if (taken.layer == box_layers::Layer::Bottom) {
        Remove_Delete_Effect(taken.part);
        if (!fragment_bursts::showLightCircle(sprite->parent(), at, AnimationFrames[0],
                                              [this](platform::Node* n) { Remove_Delete_Effect(n); })) {
            platform::log("[PuzzlePlay] CrashObject_Box: no light circle for cell %d %d", col, row);
        }
        CreateEffect_BoxCrash(at, 0);
        fnSoundControllAtIndex(kCueBoxPart);
    }

    // The box is gone; a box object under it is collected.
    b.TopType = 0;
    // The object's sprite is the one that carried the box, so its wiggle and touch show are ended
    // before it is removed, and the record is reset afterwards. Other block types keep their
    // sprite and are simply uncovered.
    if (b.Type == BLOCK_BOX_OBJECT) {
        sprite->stopActionsByTag(kTagWiggleA);
        sprite->stopActionsByTag(kTagWiggleB);
        board_cells::endTouchProduction(sprite);
        Remove_Delete_Effect(sprite);
        b = BlockType();
        // With the effect manager the count is handed over as the flight's callback; without it
        // the count is made immediately, so the mission does not lose the object.
        if (FxManager* fx = FxManager::PeekInstance()) {
            fx->MakeEffectGetMissionForOtherBlocks(getWorldPos_at_MapXY(col, row), "icon_object_mission_b.png",
                                                   kBoxObjectMission, scale() * 0.5f, [this] { UpCount_BreakBoxKey(); },
                                                   0.f);
        } else {
            UpCount_BreakBoxKey();
        }
        BreakBoxObject_1After += 1;
        fnSoundControllAtIndex(kCueBoxObject);
    }
    TurnHit[row][col] = false;
}

// ---- balloons -----------------------------------------------------------------------------------

void PuzzlePlay::CrashAction_Balloon(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] CrashAction_Balloon: no cell %d %d", col, row);
        return;
    }
    // The burst may find that its cell no longer holds a plain balloon. Then nothing is deleted
    // and just the lock on the cell is released. Either way the blast goes off around it.
    const BlockType& b = Blocks[row][col];
    if (b.Type == BLOCK_BALLOON && b.Special == SPECIAL_NONE) {
        Delete_Block_Action(col, row, 0.f);
    } else {
        BlockMoveLock[row][col] = false;
    }
    // The radius of -1 tells Balloon_Crash that the centre has been dealt with. It skips deleting
    // the centre and then uses radius 1.
    Balloon_Crash(col, row, -1, 0.f);
}

void PuzzlePlay::Balloon_Crash(int col, int row, int radius, float delay) {
    if (onBoard(col, row)) {
        // A positive radius means the caller left the centre block standing, so it is removed
        // here. With -1 this step is passed over, radius becomes 1, the infection fill gets 2, and
        // the loop below visits the 8 surrounding cells.
        if (radius > 0 && Blocks[row][col].Type != BLOCK_EMPTY) Delete_Block_Action(col, row, 0.f);
        Crash_Ice_Object(IceObjects[row][col]);
        Crash_Ice_Infection_Object(IceObjects[row][col]);
        Crash_Stone_Infection_Object(col, row, 0.f);
        Crash_Stone_Object_Delay(col, row, 0.f);
        if (radius < 0) radius = 1;
        Create_Fill_Infection_Object(col, row, radius + 1);
    } else {
        platform::log("[PuzzlePlay] Balloon_Crash: no cell %d %d", col, row);
    }

    // Still negative only when the centre was off the board and -1 was given; no neighbours are
    // hit then, but the score step and the fall check below still happen.
    if (radius >= 0) {
        for (int c = col - radius; c <= col + radius; ++c) {
            for (int r = row - radius; r <= row + radius; ++r) {
                if ((c == col && r == row) || !onBoard(c, r)) continue;
                BlockType& b = Blocks[r][c];
                if (b.TopType == 0) {
                    // A locked cell is already in the middle of another action, so the blast
                    // leaves it alone.
                    if (isUnblastable(b.Type) || BlockMoveLock[r][c]) continue;
                    // A special is set off with its own effect rather than deleted like a plain
                    // block, which lets a balloon start chains.
                    if (b.Special != SPECIAL_NONE) {
                        SpecialBlock_Crash(b, c, r, 0.f);
                        continue;
                    }
                    // Noted before the deletion, because the record may no longer show its type
                    // afterwards.
                    const bool balloon = b.Type == BLOCK_BALLOON;
                    Delete_Block_Action(c, r, delay);
                    // A neighbouring balloon goes off in turn when its own show ends.
                    if (balloon) startBalloonBurst(c, r);
                } else if (b.TopType == 1) {
                    breakWebLock(c, r, true);
                } else if (b.TopType == 2) {
                    CrashObject_Box(c, r);
                    TurnHit[r][c] = false;
                }
            }
        }
    }

    // Raises the score per block for what follows: from the 10 set when a touch begins, the first
    // balloon makes it 15 and a chained one 20.
    ScorePerBlock += kBalloonScoreStep;
    platform::log("stopAllActions Point :: 8");
    fnPuzzlePlayCheckAction(delay + kFallAfterBalloon, true);
}

void PuzzlePlay::CBDuck_Skill_Balloon_Crash(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] CBDuck_Skill_Balloon_Crash: no cell %d %d", col, row);
        return;
    }
    // Deletes the block without looking at its type and then starts the burst, so the cell need
    // not hold a balloon.
    Delete_Block_Action(col, row, 0.f);
    startBalloonBurst(col, row);
}
