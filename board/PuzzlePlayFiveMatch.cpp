// The five-match colour clearer: one colour struck by beams from the five-match.
//
// A colour clear is a fixed timeline on the board node: the beams sweep the struck blocks one
// after another, every struck cell is hit at the same moment 1.65 s after the start, and the
// colour's claim and the pending fall (tag 2) end at 1.55 s. The timed call-backs carry their
// cells and colour by value, so a cancelled clear (tag replaced, sprite removed, board cleared)
// leaves nothing behind.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "board/LaserBeam.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "fx/FxManager.h"
#include "fx/SpineManager.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"

namespace act = platform::act;
using platform::act::EaseKind;

using board_cells::onBoard;

namespace {

constexpr int kSpecialCastCue = 13;
constexpr int kMergeCastCue = 14;
constexpr const char* kSpineFolder = "Img/play/spine/effect/";
constexpr int kSpineZ = 10000;
constexpr int kFlashZ = 30000;
constexpr int kBeamZ = laser_beam::kBeamZ;
constexpr int kOverlayZ = laser_beam::kLightZ;
constexpr int kTagGuideLockRelease = 542843;
constexpr int kTagStruckHit = 99899;
constexpr int kTagStruckShake = laser_beam::kTagShake;
constexpr float kGuideLockHold = 4.f;
constexpr const char* kChargeName = "tag_fivematchSpine";
constexpr const char* kOverlayName = laser_beam::kLightName;

// The clear's timeline, in seconds from its start.
constexpr float kNoTargetFallWait = 1.15f;
constexpr float kBeamFirstStart = 0.4f;
constexpr float kBeamSpread = 0.75f;
constexpr float kBeamLifetime = 1.25f;
constexpr float kSourceFlashAt = 1.25f;
constexpr float kReleaseAt = 1.35f;
constexpr float kClaimEndAt = 1.55f;
constexpr float kStruckHitAt = 1.65f;
constexpr float kStoneHitsAt = 1.75f;
constexpr float kFlashLife = 0.76666665f;
constexpr float kFiredChargeHold = 2.0f;

constexpr float kPi = 3.14159265f;

// Every struck block's overlay goes and its shake stops, so the board shows its blocks again.
void clearStruckOverlays(PuzzlePlay& board) {
    for (auto& line : board.Blocks) {
        for (BlockType& cell : line) {
            platform::SpriteNode* sprite = cell.Sprite;
            if (!sprite) continue;
            platform::Node* overlay = sprite->childByName(kOverlayName);
            if (!overlay) continue;
            overlay->removeFromParentAndCleanup(true);
            sprite->stopActionsByTag(kTagStruckShake);
            sprite->setOpacity(255);
        }
    }
}

bool hasOverlay(const BlockType& cell) { return cell.Sprite && cell.Sprite->childByName(kOverlayName); }

// A skeletal effect of the effect folder played once, anchored at its centre; null when missing.
platform::SkeletonNode* makeEffectSkeleton(const char* name) {
    const std::string base = std::string(kSpineFolder) + name;
    platform::SkeletonNode* node = platform::SkeletonNode::createFromFiles(base + ".skel", base + ".atlas", 1.f);
    if (!node) {
        platform::log("[PuzzlePlay] no skeletal effect %s", base.c_str());
        return nullptr;
    }
    node->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    if (!node->setAnimation(0, "animation", false)) {
        platform::log("[PuzzlePlay] skeletal effect %s has no animation", base.c_str());
    }
    return node;
}

}  // namespace

// ---- firing and the clear ---------------------------------------------------------------------

void PuzzlePlay::EqualBlock_Crash(BlockType&, int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] EqualBlock_Crash: no cell %d %d", col, row);
        return;
    }
    // The plain colours on the board, each once, in the order first seen.
    std::vector<ENUM_BLOCK_TYPE> colours;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (!b.Sprite || b.Special != SPECIAL_NONE || b.Type < BLOCK_COLOR_1 || b.Type > BLOCK_BALLOON) continue;
            bool seen = false;
            for (ENUM_BLOCK_TYPE known : colours) seen = seen || known == b.Type;
            if (!seen) colours.push_back(b.Type);
        }
    }
    // Nothing to clear: the five-match stays where it is.
    if (colours.empty()) return;
    const ENUM_BLOCK_TYPE colour = colours[std::size_t(platform::random::randInt(0, int(colours.size()) - 1))];

    const platform::Vec2 centre = BlockPos[row][col];
    Delete_Block_None_Action(col, row, 0.f);
    Make_SpineEffect_FiveMatch(centre, kFiredChargeHold);
    EqualCrashAnimation = true;
    FiveMatchBlock_Action(colour, centre);
}

void PuzzlePlay::FiveMatchBlock_Action(ENUM_BLOCK_TYPE colour, const platform::Vec2& start) {
    const platform::Vec2 from = start;  // the caller's point may live in a cell that changes
    EqualCrashAnimation = true;
    fnSoundControllAtIndex(kMergeCastCue);

    struct Target {
        int col;
        int row;
        float key;
    };
    std::vector<Target> targets;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (!b.Sprite || b.Type == BLOCK_EMPTY || b.Type != colour || b.Special != SPECIAL_NONE) continue;
            targets.push_back({c, r, 0.f});
        }
    }

    if (targets.empty()) {
        // Nothing of the colour: the clear ends at once and the board falls a little later.
        EqualCrashAnimation = false;
        run(act::sequence({act::wait(kNoTargetFallWait), act::call([this] { BlockMove_EmptyPos(); })}));
        return;
    }

    // The beams sweep clockwise from the target straight to the right: falling direction keys.
    if (targets.size() >= 2) {
        for (Target& t : targets) {
            const platform::Vec2 p = Blocks[t.row][t.col].Sprite->position();
            t.key = std::atan2(from.y - p.y, from.x - p.x) * 180.f / kPi + 180.f;
        }
        for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
            for (std::size_t k = i + 1; k < targets.size(); ++k) {
                if (targets[i].key < targets[k].key) std::swap(targets[i], targets[k]);
            }
        }
    }

    const float n = float(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const int c = targets[i].col;
        const int r = targets[i].row;
        CreateEffect_Equal_Lazer(Blocks[r][c], from, kBeamFirstStart + float(i) * kBeamSpread / n, kBeamLifetime);
        BlockMoveLock[r][c] = true;
        platform::Action* hit =
            act::sequence({act::wait(kStruckHitAt), act::call([this, c, r] { CBDelayCrashBlockAtPointFromEqual(c, r); })});
        hit->setTag(kTagStruckHit);
        run(hit);
    }

    run(act::sequence({act::wait(kStoneHitsAt), act::call([this] { Crash_Stone_Play(); })}));
    run(act::sequence({act::wait(kSourceFlashAt), act::call([this, from] { CBSpecialEqualPositionEffect(from); })}));
    // The claim's copy is made only when the step fires, so a cancelled clear holds none.
    run(act::sequence({act::wait(kClaimEndAt), act::call([this, colour] {
                           ActionEnd_setEnumType_for_FiveMatch(new ENUM_BLOCK_TYPE(colour));
                       })}));

    EqualCrashAnimation = true;
    stopActionsByTag(kTagFall2);
    platform::Action* fall = act::sequence({act::wait(kClaimEndAt), act::call([this] { EqualBlock_Crash_End(); }),
                                            act::call([this] { BlockMove_EmptyPos(); })});
    fall->setTag(kTagFall2);
    run(fall);

    // The charge leaves when the release starts; its own removal stops with it.
    if (platform::Node* charge = childByName(kChargeName)) {
        charge->run(act::sequence({act::wait(kReleaseAt), act::removeSelf()}));
    }
    if (SpineManager* spine = SpineManager::getInstance()) {
        spine->MakeSpine_Delay(kSpineFolder, "14", this, kSpineZ, from, 1.f, 1.f, 1.f, "animation", kReleaseAt, false);
    }
}

// ---- beams and struck blocks --------------------------------------------------------------------

void PuzzlePlay::CreateEffect_Equal_Lazer(BlockType& target, const platform::Vec2& start, float delay, float lifetime) {
    if (target.Type == BLOCK_EMPTY || !target.Sprite) return;
    platform::SpriteNode* sprite = target.Sprite;
    const platform::Vec2 from = start;
    const platform::Vec2 p = sprite->position();

    float overlayDelay = 0.f;
    if (platform::SpriteNode* beam = laser_beam::makeBeam(from, p)) {
        overlayDelay = delay;
        const float width = beam->contentSize().width;
        if (width <= 0.f) platform::log("[PuzzlePlay] CreateEffect_Equal_Lazer: the beam has no width");
        platform::Action* finish = act::callWithNode([this, p](platform::Node* node) { CBEqualLazerFinish(node, p); });
        beam->run(laser_beam::beamTimeline(delay, laser_beam::lengthScale(from, p, width), lifetime, finish));
        addChild(beam, kBeamZ);
    }

    if (const char* frame = laser_beam::lightFrameFor(target.Type)) {
        if (platform::SpriteNode* overlay = platform::SpriteNode::createWithFrameName(frame)) {
            const platform::Size size = sprite->contentSize();
            overlay->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
            overlay->setPosition(size.width * 0.5f, size.height * 0.5f);
            overlay->setVisible(false);
            overlay->run(act::sequence({act::wait(overlayDelay + laser_beam::kHitAfterStart), act::show()}));
            sprite->addChild(overlay, kOverlayZ, kOverlayName);
        }
    }
    // The block's own image goes dark (its overlay stays) and it starts to shake.
    sprite->run(act::sequence({act::wait(overlayDelay + laser_beam::kHitAfterStart), act::fadeOut(0.f),
                               act::callWithNode([this](platform::Node* n) {
                                   fnEqualBlackShakeAction(static_cast<platform::SpriteNode*>(n));
                               })}));
}

void PuzzlePlay::CBEqualLazerFinish(platform::Node* beam, const platform::Vec2& targetPos) {
    if (!beam) return;
    // Anchored at the far end, the beam covers the same segment and shrinks into the target.
    beam->setAnchorPoint(platform::Vec2(1.f, 0.5f));
    beam->setPosition(targetPos);
}

void PuzzlePlay::fnEqualBlackShakeAction(platform::SpriteNode* sprite) {
    if (!sprite) return;
    sprite->stopActionsByTag(kTagStruckShake);
    sprite->run(laser_beam::shakeForever());
}

void PuzzlePlay::CBDelayCrashBlockAtPointFromEqual(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] CBDelayCrashBlockAtPointFromEqual: no cell %d %d", col, row);
        return;
    }
    if (platform::SpriteNode* sprite = Blocks[row][col].Sprite) {
        if (sprite->actionByTag(kTagStruckShake)) {
            sprite->stopActionsByTag(kTagStruckShake);
            sprite->setOpacity(255);
        }
    }
    Check_BlockAround_Crash(col, row, 0.f, true);
    fnCrashBlockAtPointFromEqual(col, row, 0.f);
    resetFallRecord(col, row);
    if (hasOverlay(Blocks[row][col])) clearStruckOverlays(*this);
}

void PuzzlePlay::fnCrashBlockAtPointFromEqual(int col, int row, float delay) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] fnCrashBlockAtPointFromEqual: no cell %d %d", col, row);
        return;
    }
    BlockMoveLock[row][col] = false;
    resetFallRecord(col, row);
    BlockType& b = Blocks[row][col];
    if (board_cells::isDropObject(b.Type) && b.TopType == 0) return;  // drop objects leave only through their exits

    Crash_Stone_Infection_Object(col, row, delay);
    Crash_Stone_Object_Delay(col, row, delay);
    Create_Fill_Infection_Object(col, row, 0);

    if (b.TopType == 1) {
        tearWebIfAny(b);
        return;
    }
    if (b.TopType == 2) {
        CrashObject_Box(col, row);
        TurnHit[row][col] = false;
        return;
    }
    if (b.TopType != 0) return;
    if (BlockMoveLock[row][col]) return;  // the cell's own hits took it over

    if (b.Special != SPECIAL_NONE) {
        SpecialBlock_Crash(b, col, row, 0.f);
        return;
    }
    if (b.Type == BLOCK_BALLOON) {
        startBalloonBurst(col, row);
    }

    // The flash: at the cell, or at the centre of the strong box that covers its anchor cell.
    platform::Vec2 at = BlockPos[row][col];
    if (b.Type == BLOCK_STRONG_BOX) {
        const BigBlockInfo* big = getBigBlockInfo_at_MapPos(col, row);
        at = big ? big->CenterPos : platform::Vec2();
    }
    CBSpecialEqualPositionEffect(at + platform::Vec2(0.f, 5.f));

    if (hasOverlay(b)) clearStruckOverlays(*this);
    Delete_Block_Action(col, row, delay);
}

// ---- skeletal effects ----------------------------------------------------------------------------

void PuzzlePlay::CBSpecialEqualPositionEffect(const platform::Vec2& pos) {
    platform::SkeletonNode* flash = makeEffectSkeleton("12");
    if (!flash) return;
    flash->setPosition(pos);
    addChild(flash, kFlashZ);
    flash->run(act::sequence({act::wait(kFlashLife), act::removeSelf()}));
}

void PuzzlePlay::Make_SpineEffect_FiveMatch(const platform::Vec2& pos, float hold) {
    // The charge effect, kept for `hold` seconds whatever the length of its animation.
    if (platform::SkeletonNode* charge = makeEffectSkeleton("00")) {
        charge->setPosition(pos);
        charge->setScale(1.1f);
        addChild(charge, kSpineZ, kChargeName);
        charge->run(act::sequence({act::wait(hold), act::ease(EaseKind::SineOut, act::scaleTo(0.15f, 0.f)),
                                   act::removeSelf()}));
    }
    // The idle hint waits meanwhile.
    BlockPDGuideLock = true;
    stopActionsByTag(kTagGuideLockRelease);
    platform::Action* release = act::sequence({act::wait(kGuideLockHold), act::call([this] { setBlockPDGuideLock(false); })});
    release->setTag(kTagGuideLockRelease);
    run(release);
    fnSoundControllAtIndex(kSpecialCastCue);
}

// ---- operations no flow calls --------------------------------------------------------------------

void PuzzlePlay::Make_SpineEffect_BigFiveMatch(const platform::Vec2& pos) {
    SpineManager* spine = SpineManager::getInstance();
    if (!spine) return;
    if (platform::Node* effect =
            spine->MakeSpine_Delay(kSpineFolder, "01", this, kSpineZ, pos, 1.f, 1.f, 1.f, "animation", 0.f, false)) {
        effect->setGlobalZOrder(10.f);
    }
}

void PuzzlePlay::CreateLazerEffectAni(platform::Node* node) {
    if (!node) {
        platform::log("[PuzzlePlay] CreateLazerEffectAni: no node");
        return;
    }
    node->setScale(1.f);
    std::vector<platform::Action*> steps;
    if (platform::FrameAnimation* anim = platform::FrameAnimation::create(AnimationFrames[2], 0.03f)) {
        steps.push_back(act::frames(anim));
    } else {
        platform::log("[PuzzlePlay] CreateLazerEffectAni: no frames");
    }
    steps.push_back(act::callWithNode([this](platform::Node* n) { Remove_Delete_Effect(n); }));
    node->run(act::sequence(steps));
}

void PuzzlePlay::CreateEffect_Equal_NormalSprite(int, int) {}

void PuzzlePlay::EqualCrash_Crash(int col, int row, ENUM_BLOCK_TYPE) { Delete_Block_None_Action(col, row, 0.f); }
