// The top layer of a cell (webs and boxes) and the balloon burst.
#include <algorithm>
#include <string>
#include <vector>

#include "board/BoxLayers.h"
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

constexpr int kSoundIntervalMs = 150;
// Board sound cues of the box parts and the box object.
constexpr int kCueRibbon = 50;
constexpr int kCueBoxPart = 23;
constexpr int kCueBoxObject = 46;
// Fragments ride above the blocks in the block batch node.
constexpr int kZFragments = 2100;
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

// One fragment piece: a quick rise and a long fall, a sideways drift, a spin and a late fade.
void throwPiece(platform::Node* batch, const std::string& frame, const platform::Vec2& at, float driftSign,
                int driftMax) {
    platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName(frame);
    if (!piece) {
        platform::log("[PuzzlePlay] fragment burst: no frame %s", frame.c_str());
        return;
    }
    piece->setPosition(at);
    batch->addChild(piece, kZFragments);
    const float rise = float(platform::random::randInt(100, 200));
    const float drift = driftSign * float(platform::random::randInt(0, driftMax));
    const float spin = float(platform::random::randInt(700, 1400));
    piece->run(act::together(
        {act::sequence({act::ease(EaseKind::PowerIn, act::moveBy(0.2f, platform::Vec2(0.f, rise)), 0.5f),
                        act::ease(EaseKind::PowerOut, act::moveBy(1.0f, platform::Vec2(0.f, -(900.f - rise))), 0.4f),
                        act::removeSelf()}),
         act::ease(EaseKind::PowerIn, act::moveBy(1.8f, platform::Vec2(drift, 0.f)), 0.9f),
         act::rotateBy(1.8f, spin),
         act::sequence({act::wait(1.7f), act::fadeOut(0.3f)})}));
}

// Piece offsets and drifts: right (0..300), right (0..600), then to the left.
const platform::Vec2 kPieceOffsets[5] = {{10.f, 10.f}, {-10.f, 10.f}, {10.f, -10.f}, {-10.f, -10.f}, {0.f, 0.f}};

bool isUnblastable(ENUM_BLOCK_TYPE type) {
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
    if (block.TopType != 1 || !block.Sprite) return false;
    platform::Node* web = block.Sprite->childByName("Spider");
    if (!web) return false;
    CreateEffect_LockCrash(block.Sprite);
    web->run(act::sequence({act::fadeOut(0.1f), act::call([this, web] { Remove_Delete_Effect(web); })}));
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
        TurnHit[row][col] = false;
    }
}

void PuzzlePlay::CreateEffect_LockCrash(platform::SpriteNode* sprite) {
    platform::Node* batch = getBatchNode();
    if (!sprite || !batch) {
        platform::log("[PuzzlePlay] CreateEffect_LockCrash: no sprite or no batch node");
        return;
    }
    const platform::Vec2 at = sprite->position();
    for (int i = 0; i < 5; ++i) {
        const std::string frame = "eff_map_top_web000" + std::to_string(i + 1) + ".png";
        throwPiece(batch, frame, at + kPieceOffsets[i], i < 2 ? 1.f : -1.f, i == 1 ? 600 : 300);
    }
}

// ---- boxes --------------------------------------------------------------------------------------

void PuzzlePlay::CreateEffect_BoxCrash(const platform::Vec2& point, int part) {
    static const char* const kFrames[4][4] = {
        {"eff_map_top_box_a0001.png", "eff_map_top_box_a0002.png", "eff_map_top_box_a0003.png", "eff_map_top_box_a0004.png"},
        {"eff_map_top_box_b0001.png", "eff_map_top_box_b0002.png", "eff_map_top_box_b0003.png", "eff_map_top_box_b0004.png"},
        {"eff_map_top_box_d0001.png", "eff_map_top_box_d0002.png", "eff_map_top_box_d0003.png", "eff_map_top_box_d0002.png"},
        {"eff_map_top_box_c0001.png", "eff_map_top_box_c0002.png", "eff_map_top_box_c0003.png", "eff_map_top_box_c0004.png"},
    };
    if (part < 0 || part > 3) {
        platform::log("[PuzzlePlay] CreateEffect_BoxCrash: no box part %d", part);
        return;
    }
    platform::Node* batch = getBatchNode();
    if (!batch) {
        platform::log("[PuzzlePlay] CreateEffect_BoxCrash: no batch node");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        throwPiece(batch, kFrames[part][i], point + kPieceOffsets[i], i < 2 ? 1.f : -1.f, i % 2 == 1 ? 600 : 300);
    }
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
    const box_layers::Taken taken = box_layers::takeOuter(sprite);
    if (taken.layer != box_layers::Layer::None && taken.layer != box_layers::Layer::Bottom) {
        platform::Node* part = taken.part;
        part->run(box_layers::leaveAction(taken, [this, part] { Remove_Delete_Effect(part); }));
        CreateEffect_BoxCrash(at, static_cast<int>(taken.layer));
        fnSoundControllAtIndex(taken.layer == box_layers::Layer::Ribbon ? kCueRibbon : kCueBoxPart);
        TurnHit[row][col] = false;
        return;
    }
    if (taken.layer == box_layers::Layer::Bottom) {
        Remove_Delete_Effect(taken.part);
        platform::Node* parent = sprite->parent();
        platform::SpriteNode* light = platform::SpriteNode::createWithFrameName("eff_light_circle0001.png");
        if (parent && light) {
            light->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
            light->setPosition(at);
            parent->addChild(light);
            std::vector<platform::Action*> steps;
            if (platform::FrameAnimation* anim = platform::FrameAnimation::create(AnimationFrames[0], 0.05f)) {
                steps.push_back(act::frames(anim));
            }
            steps.push_back(act::call([this, light] { Remove_Delete_Effect(light); }));
            light->run(act::sequence(steps));
        } else {
            platform::log("[PuzzlePlay] CrashObject_Box: no light circle for cell %d %d", col, row);
        }
        CreateEffect_BoxCrash(at, 0);
        fnSoundControllAtIndex(kCueBoxPart);
    }

    // The box is gone; a box object under it is collected.
    b.TopType = 0;
    if (b.Type == BLOCK_BOX_OBJECT) {
        sprite->stopActionsByTag(kTagWiggleA);
        sprite->stopActionsByTag(kTagWiggleB);
        board_cells::endTouchProduction(sprite);
        Remove_Delete_Effect(sprite);
        b = BlockType();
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
    const BlockType& b = Blocks[row][col];
    if (b.Type == BLOCK_BALLOON && b.Special == SPECIAL_NONE) {
        Delete_Block_Action(col, row, 0.f);
    } else {
        BlockMoveLock[row][col] = false;
    }
    Balloon_Crash(col, row, -1, 0.f);
}

void PuzzlePlay::Balloon_Crash(int col, int row, int radius, float delay) {
    if (onBoard(col, row)) {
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

    if (radius >= 0) {
        for (int c = col - radius; c <= col + radius; ++c) {
            for (int r = row - radius; r <= row + radius; ++r) {
                if ((c == col && r == row) || !onBoard(c, r)) continue;
                BlockType& b = Blocks[r][c];
                if (b.TopType == 0) {
                    if (isUnblastable(b.Type) || BlockMoveLock[r][c]) continue;
                    if (b.Special != SPECIAL_NONE) {
                        SpecialBlock_Crash(b, c, r, 0.f);
                        continue;
                    }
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

    ScorePerBlock += kBalloonScoreStep;
    platform::log("stopAllActions Point :: 8");
    fnPuzzlePlayCheckAction(delay + kFallAfterBalloon, true);
}

void PuzzlePlay::CBDuck_Skill_Balloon_Crash(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] CBDuck_Skill_Balloon_Crash: no cell %d %d", col, row);
        return;
    }
    Delete_Block_Action(col, row, 0.f);
    startBalloonBurst(col, row);
}
