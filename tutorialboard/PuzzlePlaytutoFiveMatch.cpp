// The demo board's five-match colour clear, its lasers, the five-match animation and the fish
// missile: the specials whose firing reaches across the board.
//
// Invariants:
// - the colour clear strikes and hits only the plain blocks (no special) of its colour; it sets
//   m_bComboAction and always schedules its own end (tag kTagFallStart) 1.05 s later, struck
//   blocks or not, without stopping a pending one (its callers do that);
// - a laser removes nothing: the block goes by its caller's hit; the laser's timed call-backs get
//   their nodes from the action and the target point by value;
// - the five-match skeleton data are read once, on first use, into m_FiveMatchSpine and disposed
//   only by the board's destructor; when they cannot be read, nothing is kept and nothing shown;
// - a fish's target cell is flagged in m_bTargetCell at launch and cleared by the landing, so
//   missiles in flight together aim at different cells; a missile skeleton that cannot be made
//   flies and lands nothing and its target stays flagged until the board is reset;
// - the fish tests the level's missions as the bubble gun does: colour kinds 8 and 9 have no
//   removal counter on this board and never give candidates;
// - every sound plays with the 150 ms guard and keeps no id.
#include <cstddef>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/LaserBeam.h"
#include "board/ListShuffle.h"
#include "common/SoundManager.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/frames.h"
#include "platform/log.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using board_geometry::inGrid;

namespace {

// The colour clear.
constexpr const char* kColourClearSound = "EFF_spec_bl_rainbow";
constexpr float kStruckHitDelay = 1.0f;  // every struck block is hit this long after the start
constexpr float kColourClearEnd = 1.05f;

// The five-match animation.
constexpr const char* kFiveMatchSkeleton = "Img/play/spine/effect/00.json";
constexpr const char* kFiveMatchAtlas = "Img/play/spine/effect/00.atlas";
constexpr const char* kFiveMatchName = "tag_fivematchSpine";
constexpr const char* kAnimation = "animation";
constexpr float kSkeletonReadScale = 1.0f;
constexpr float kFiveMatchScale = 1.1f;
constexpr int kFiveMatchZ = 10000;
constexpr float kFiveMatchLife = 4.0f;

// The fish missile.
constexpr const char* kMissileSkeleton = "Img/play/spine/effect/13.skel";
constexpr const char* kMissileAtlas = "Img/play/spine/effect/13.atlas";
constexpr float kMissileGlobalZ = 1.f;
constexpr float kMissileFlight = 1.2f;
constexpr float kMissileSwell = 0.36f;      // scaling up to kMissileSwellScale
constexpr float kMissileSettle = 0.84f;     // and back to 1
constexpr float kMissileSwellScale = 1.5f;
// The flight's control points, as parts of the way from the start s to the end e:
// (s.x + a.x (e.x - s.x), s.y + a.y (e.y - s.y)).
constexpr float kControl1X = -0.2f;
constexpr float kControl1Y = 0.5f;
constexpr float kControl2X = 0.1f;
constexpr float kControl2Y = 1.2f;
constexpr int kFishMixSwaps = 100;
constexpr float kFishEnd = 2.7f;
constexpr float kFishEndNoTarget = 2.5f;

// The laser frames nothing fills, played on a node.
constexpr float kLaserFrameDelay = 0.03f;

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

// The point on a cubic flight from `s` to `e` at the given parts of the way.
platform::Vec2 controlPoint(const platform::Vec2& s, const platform::Vec2& e, float partX, float partY) {
    return platform::Vec2(s.x + partX * (e.x - s.x), s.y + partY * (e.y - s.y));
}

}  // namespace

// ---- the colour clear -----------------------------------------------------------------------------

void PuzzlePlaytuto::FiveMatchBlock_Action(ENUM_BLOCK_TYPE colour, const platform::Vec2& from) {
    const platform::Vec2 source = from;  // the caller's point may live in a record that changes
    m_bComboAction = true;
    playSound(kColourClearSound);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            BlockTypeTuto& cell = m_Block[row][col];
            if (cell.m_eBlockType == BLOCK_EMPTY || cell.m_eBlockType != colour || cell.m_eSpecialType != SPECIAL_NONE) {
                continue;
            }
            CreateEffect_Equal_Lazer(cell, source, 0.f, 0.f);
            CrashBlock_at_Point(col, row, kStruckHitDelay);
        }
    }
    m_bComboAction = true;
    runTaggedFall(kColourClearEnd, true);
}

// ---- the laser ------------------------------------------------------------------------------------

void PuzzlePlaytuto::CreateEffect_Equal_Lazer(BlockTypeTuto& cell, const platform::Vec2& source, float startDelay,
                                              float lifetime) {
    if (cell.m_eBlockType == BLOCK_EMPTY || !cell.m_pSprite) return;
    platform::SpriteNode* block = cell.m_pSprite;
    const platform::Vec2 from = source;
    const platform::Vec2 target = block->position();

    if (platform::SpriteNode* beam = laser_beam::makeBeam(from, target)) {
        const float width = beam->contentSize().width;
        if (width <= 0.f) platform::log("[PuzzlePlaytuto] CreateEffect_Equal_Lazer: the beam has no width");
        platform::Action* finish =
            act::callWithNode([this, target](platform::Node* laser) { CBEqualLazerFinish(laser, target); });
        beam->run(laser_beam::beamTimeline(startDelay, laser_beam::lengthScale(from, target, width), lifetime, finish));
        addChild(beam, laser_beam::kBeamZ);
    } else {
        platform::log("[PuzzlePlaytuto] CreateEffect_Equal_Lazer: no sprite frame %s", laser_beam::kBeamFrame);
    }

    const float hit = startDelay + laser_beam::kHitAfterStart;
    if (const char* frame = laser_beam::lightFrameFor(cell.m_eBlockType)) {
        if (platform::SpriteNode* light = platform::SpriteNode::createWithFrameName(frame)) {
            const platform::Size size = block->contentSize();
            light->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
            light->setPosition(size.width * 0.5f, size.height * 0.5f);
            light->setVisible(false);
            light->run(act::sequence({act::wait(hit), act::show()}));
            block->addChild(light, laser_beam::kLightZ, laser_beam::kLightName);
        } else {
            platform::log("[PuzzlePlaytuto] CreateEffect_Equal_Lazer: no sprite frame %s", frame);
        }
    }
    // The fade takes the block's own picture only: its light picture stays and shakes with it.
    block->run(act::sequence({act::wait(hit), act::fadeOut(0.f), act::callWithNode([this](platform::Node* node) {
                                  fnEqualBlackShakeAction(static_cast<platform::SpriteNode*>(node));
                              })}));
}

void PuzzlePlaytuto::CBEqualLazerFinish(platform::Node* laser, const platform::Vec2& target) {
    if (!laser) {
        platform::log("[PuzzlePlaytuto] CBEqualLazerFinish: no laser");
        return;
    }
    // Anchored at its far end the beam covers the same segment and shrinks into the block.
    laser->setAnchorPoint(platform::Vec2(1.f, 0.5f));
    laser->setPosition(target);
}

void PuzzlePlaytuto::fnEqualBlackShakeAction(platform::SpriteNode* block) {
    if (!block) {
        platform::log("[PuzzlePlaytuto] fnEqualBlackShakeAction: no block");
        return;
    }
    block->run(laser_beam::shakeForever());
}

// ---- the five-match animation ---------------------------------------------------------------------

void PuzzlePlaytuto::Make_SpineEffect_FiveMatch(const platform::Vec2& position) {
    if (!m_FiveMatchSpine.data) {
        // Read once; what a failed read made is given back, so nothing half-made is kept.
        FiveMatchSpine read;
        read.atlas = platform::skel::loadAtlas(kFiveMatchAtlas);
        read.loader = platform::skel::makeAttachmentLoader(read.atlas);
        read.data = platform::skel::readJson(read.loader, kFiveMatchSkeleton, kSkeletonReadScale);
        read.mix = platform::skel::makeMixData(read.data);
        if (!read.mix) {
            platform::log("[PuzzlePlaytuto] Make_SpineEffect_FiveMatch: cannot read %s with %s", kFiveMatchSkeleton,
                          kFiveMatchAtlas);
            if (read.data) platform::skel::disposeSkeletonData(read.data);
            if (read.loader) platform::skel::disposeAttachmentLoader(read.loader);
            if (read.atlas) platform::skel::disposeAtlas(read.atlas);
            return;
        }
        m_FiveMatchSpine = read;
    }
    platform::SkeletonNode* node = platform::SkeletonNode::createWithData(m_FiveMatchSpine.data);
    if (!node) {
        platform::log("[PuzzlePlaytuto] Make_SpineEffect_FiveMatch: no skeleton node");
        return;
    }
    node->setMixData(m_FiveMatchSpine.mix);
    node->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    node->setPosition(position);
    node->setScale(kFiveMatchScale);
    addChild(node, kFiveMatchZ, kFiveMatchName);
    if (!node->setAnimation(0, kAnimation, false)) {
        platform::log("[PuzzlePlaytuto] Make_SpineEffect_FiveMatch: %s has no animation %s", kFiveMatchSkeleton,
                      kAnimation);
    }
    node->run(act::sequence({act::wait(kFiveMatchLife), act::removeSelf()}));
}

// ---- the fish -------------------------------------------------------------------------------------

void PuzzlePlaytuto::Serch_CrashBlock_for_Fish(BlockTypeTuto& cell, int, float delay) {
    // The candidates are the bubble gun's: the first mission worth aiming at that has cells.
    std::vector<platform::Vec2> cells = missionTargetCells();
    if (cells.empty()) {
        platform::log("[PuzzlePlaytuto] Serch_CrashBlock_for_Fish: no target");
        run(act::sequence({act::wait(delay + kFishEndNoTarget), act::call([this] { End_Action_BubbleGun(); })}));
        return;
    }
    board_shuffle::swapShuffleFromOne(cells, kFishMixSwaps);
    const int col = int(cells.front().x);
    const int row = int(cells.front().y);
    if (inGrid(col, row)) {
        m_bTargetCell[row][col] = true;
        launchFishMissile(cell.m_pSprite, col, row);
    } else {
        platform::log("[PuzzlePlaytuto] Serch_CrashBlock_for_Fish: no cell %d %d", col, row);
    }
    run(act::sequence({act::wait(delay + kFishEnd), act::call([this] { End_Action_BubbleGun(); })}));
}

void PuzzlePlaytuto::launchFishMissile(platform::SpriteNode* fish, int col, int row) {
    if (!fish) {
        platform::log("[PuzzlePlaytuto] Serch_CrashBlock_for_Fish: the fish has no sprite; no missile flies");
        return;
    }
    platform::SkeletonNode* missile = platform::SkeletonNode::createFromFiles(kMissileSkeleton, kMissileAtlas, 1.f);
    if (!missile) {
        platform::log("[PuzzlePlaytuto] Serch_CrashBlock_for_Fish: no skeleton %s; no missile flies", kMissileSkeleton);
        return;
    }
    const platform::Node* holder = fish->parent();
    const platform::Vec2 start = holder ? toLocal(holder->toWorld(fish->position())) : fish->position();
    const platform::Vec2 end = m_posCell[row][col];
    missile->setAnchorPoint(platform::Vec2(0.5f, 0.5f));
    missile->setPosition(start);
    if (!missile->setAnimation(0, kAnimation, true)) {
        platform::log("[PuzzlePlaytuto] Serch_CrashBlock_for_Fish: %s has no animation %s", kMissileSkeleton, kAnimation);
    }
    missile->setGlobalZOrder(kMissileGlobalZ);
    addChild(missile);
    missile->run(act::sequence({
        act::together({
            act::bezierTo(kMissileFlight, controlPoint(start, end, kControl1X, kControl1Y),
                          controlPoint(start, end, kControl2X, kControl2Y), end),
            act::sequence({act::scaleTo(kMissileSwell, kMissileSwellScale), act::scaleTo(kMissileSettle, 1.f)}),
        }),
        act::call([this, col, row] { Delay_Remove_Block_at_BubbleGun_Fish(col, row); }),
        act::fadeOut(0.f),
        act::removeSelf(),
    }));
}

// ---- operations no flow calls ---------------------------------------------------------------------

void PuzzlePlaytuto::CreateLazerEffectAni(platform::Node* node) {
    if (!node) {
        platform::log("[PuzzlePlaytuto] CreateLazerEffectAni: no node");
        return;
    }
    node->setScale(1.f);
    std::vector<platform::Frame*> frames;
    frames.reserve(m_vecFrameC.size());
    for (const platform::Ref<platform::Frame>& frame : m_vecFrameC) frames.push_back(frame.get());
    std::vector<platform::Action*> steps;
    if (platform::FrameAnimation* animation = platform::FrameAnimation::create(frames, kLaserFrameDelay)) {
        steps.push_back(act::frames(animation));
    } else {
        platform::log("[PuzzlePlaytuto] CreateLazerEffectAni: no laser frames");
    }
    steps.push_back(act::callWithNode([this](platform::Node* n) { Remove_Delete_Effect(n); }));
    node->run(act::sequence(steps));
}

BigBlockInfoTuto* PuzzlePlaytuto::getBigBlockInfo_at_MapPos_for_Missile(int col, int row) {
    for (BigBlockInfoTuto* big : m_vecBigBlock) {
        if (!big) continue;
        for (const platform::Vec2& at : big->m_vecCells) {
            if (int(at.x) == col && int(at.y) == row) {
                big->m_nReservedHit += 1;
                return big;
            }
        }
    }
    return nullptr;
}
