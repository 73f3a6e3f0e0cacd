// The demo board's bubble gun: the shot that picks a cell for the level's first unfinished mission
// and flies a line and a trail to it from the board's origin, the landings of that shot and of the
// fish missile, the landings with a line or a blast that nothing calls, and the end of a shot.
//
// Invariants:
// - the demo board keeps a bubble-gun flag of its own (m_bBubbleGunAction); the end of a shot
//   clears that one and never writes the game's state;
// - the landings carry their cell by value; a cell off the grid is logged and changes nothing;
// - a landing clears the cell's target flag before it hits the cell; the shot's landing and the
//   line landings replace a pending fall (tag kTagFallStart) by their own, the blast landing adds
//   its own beside it;
// - the flight's random offsets are drawn between the smaller and the larger of their bounds, so a
//   target above the board's origin is as valid as one below it;
// - every sound plays with the 150 ms guard and keeps no id.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/ListShuffle.h"
#include "common/SoundManager.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using board_geometry::inGrid;

namespace {

// The landings: the stone hits and the fall after them.
constexpr float kStoneWait = 0.1f;
constexpr float kFallWait = 0.15f;
// The landings with a line or a blast (no caller): the fall waits for the effect.
constexpr float kLineFallWait = 0.8f;
constexpr float kBlastFallWait = 0.4f;
constexpr int kAcross = 0;
constexpr int kDown = 1;
constexpr int kOwnRadius = -1;  // the bomb's radius from its own rule

// The end of a shot.
constexpr float kEndWait = 2.7f;
constexpr float kEndWaitNoShot = 2.5f;

// The candidates are mixed by this many exchanges of two entries.
constexpr int kMixSwaps = 100;

// Mission kinds the shot tests (the colours are 1 to 7).
constexpr int kScoreKind = 10;
constexpr int kIceKind = 20;
constexpr int kDropKind1 = 30;
constexpr int kDropKind2 = 31;
constexpr int kDropKind3 = 32;
constexpr int kBadInfectionKind = 40;
constexpr int kColumnClearerKind = 50;
constexpr int kRowClearerKind = 51;
constexpr int kBombKind = 52;
constexpr int kFiveMatchKind = 53;
constexpr int kFishKind = 54;
constexpr int kAreaInfectionKind = 90;
constexpr int kBoxKind = 100;
constexpr int kGoodInfectionKind = 130;
constexpr int kStatueKind1x2 = 140;  // 141 and 142 follow: statue size kinds 1 and 2
constexpr int kStatueKind2x3 = 142;
constexpr int kButterflyKind = 150;

// The flight: a cubic curve from the board's origin with two random control points.
constexpr float kFlightTime = 0.6f;
constexpr int kSideMin = -10;   // a: the first control point's side offset
constexpr int kSideMax = 80;
constexpr int kSpreadMin = -10; // b: the second control point's further side offset
constexpr int kSpreadMax = 90;

// The shot's line and trail.
constexpr const char* kLineFrame = "eff_line4px.png";
constexpr int kLineZ = 10001;
constexpr float kLineGlobalZ = 1000.f;
constexpr float kLineAfterWait = 1.f;
constexpr const char* kTrailFile = "Particles/bubble_gun_effect.plist";
constexpr int kTrailZ = 1000;
constexpr float kTrailGlobalZ = 999.f;
constexpr const char* kShotSound = "Bubble_Gun";

constexpr float kPi = 3.14159265f;

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

// A draw between two bounds given in either order.
int drawBetween(int a, int b) { return platform::random::randInt(std::min(a, b), std::max(a, b)); }

}  // namespace

// ---- landings -----------------------------------------------------------------------------------

void PuzzlePlaytuto::Shot_BubbleGun() {}

void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun(int col, int row) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Delay_Remove_Block_at_BubbleGun: no cell %d %d", col, row);
        return;
    }
    m_bTargetCell[row][col] = false;
    CrashBlock_at_Point(col, row, 0.f);
    stopActionsByTag(kTagFallStart);
    platform::log("stopAllActions Point :: 13");
    run(act::sequence({act::wait(kStoneWait), act::call([this] { Crash_Stone_Play(); })}));
    runTaggedFall(kFallWait, false);
}

// The fish missile's landing is the shot's.
void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun_Fish(int col, int row) { Delay_Remove_Block_at_BubbleGun(col, row); }

void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun_Width(int col, int row) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Delay_Remove_Block_at_BubbleGun_Width: no cell %d %d", col, row);
        return;
    }
    m_bTargetCell[row][col] = false;
    CrashBlock_at_Point(col, row, 0.f);
    Create_Eff_Stripe(col, row, kAcross, 0.f, false);
    stopActionsByTag(kTagFallStart);
    platform::log("stopAllActions Point :: 13");
    Width_Crash(col, row, 0.f);
    runTaggedFall(kLineFallWait, true);
}

void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun_Height(int col, int row) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Delay_Remove_Block_at_BubbleGun_Height: no cell %d %d", col, row);
        return;
    }
    m_bTargetCell[row][col] = false;
    CrashBlock_at_Point(col, row, 0.f);
    Create_Eff_Stripe(col, row, kDown, 0.f, false);
    stopActionsByTag(kTagFallStart);
    platform::log("stopAllActions Point :: 13");
    Height_Crash(col, row, 0.f);
    runTaggedFall(kLineFallWait, true);
}

void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun_Boom(int col, int row) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] Delay_Remove_Block_at_BubbleGun_Boom: no cell %d %d", col, row);
        return;
    }
    m_bTargetCell[row][col] = false;
    CrashBlock_at_Point(col, row, 0.f);
    playSound("Explosion");
    Boom_Crash_Part1(col, row, kOwnRadius, 0.f);
    runTaggedFall(kBlastFallWait, true);
}

void PuzzlePlaytuto::Delay_Remove_Block_at_BubbleGun_Equal(int, int) {}

void PuzzlePlaytuto::runTaggedFall(float wait, bool endEffectFirst) {
    std::vector<platform::Action*> steps{act::wait(wait)};
    if (endEffectFirst) steps.push_back(act::call([this] { EqualBlock_Crash_End(); }));
    steps.push_back(act::call([this] { BlockMove_EmptyPos(); }));
    platform::Action* fall = act::sequence(steps);
    fall->setTag(kTagFallStart);
    run(fall);
}

void PuzzlePlaytuto::End_Action_BubbleGun() { m_bBubbleGunAction = false; }

// ---- the shot -----------------------------------------------------------------------------------

bool PuzzlePlaytuto::bubbleGunSearchesKind(int kind, int target) const {
    if (kind >= BLOCK_COLOR_1 && kind <= kColours) return m_nBreakBlock[kind - 1] < target;
    if (kind >= kStatueKind1x2 && kind <= kStatueKind2x3) return getStatueCount(kind - kStatueKind1x2) > 0;
    switch (kind) {
        case kScoreKind: return true;
        case kIceKind: return m_BreakIceObject < target;
        case kDropKind1: return m_BreakDropObject_1 < target;
        case kDropKind2: return m_BreakDropObject_2 < target;
        case kDropKind3: return m_BreakDropObject_3 < target;
        case kBoxKind: return m_BreakBoxObject_1 < target;
        case kButterflyKind: return m_BreakButterFly < target;
        // Made specials are aimed at once the mission has had them all: the hit fires one more.
        case kColumnClearerKind: return m_BreakSpecialLineHeight >= target;
        case kRowClearerKind: return m_BreakSpecialLineWidth >= target;
        case kBombKind: return m_BreakSpecialBoom >= target;
        case kFiveMatchKind: return m_BreakSpecialFiveCrash >= target;
        case kFishKind: return m_BreakSpecialFish >= target;
        case kBadInfectionKind: return getIceBlockCount(ICE_BAD_INFECTION) > 0;
        case kAreaInfectionKind: {
            for (const auto& cells : m_Block) {
                for (const BlockTypeTuto& b : cells) {
                    if (b.m_eBlockType == BLOCK_AREA_INFECTION) return true;
                }
            }
            return false;
        }
        case kGoodInfectionKind: return getIceBlockCount(ICE_GOOD_INFECTION) < getUseBlockCount();
        // Kinds 8 and 9 have no removal counter here, so nothing shows them unfinished; like every
        // other kind they are left to the score's fallback.
        default: return false;
    }
}

std::vector<platform::Vec2> PuzzlePlaytuto::missionTargetCells() {
    std::vector<platform::Vec2> cells;
    if (const MapDataLight* header = tutoHeader()) {
        std::size_t kinds = 0;
        for (std::int32_t kind : header->Target_Type) kinds += kind > 0 ? 1 : 0;
        for (std::size_t slot = 0; slot < kinds && cells.empty(); ++slot) {
            const int kind = header->TargetTypeAt(slot);
            if (bubbleGunSearchesKind(kind, header->TargetCountAt(slot))) FindBlockPos_at_MissionType(kind, cells);
        }
    }
    if (cells.empty()) FindBlockPos_at_MissionType(kScoreKind, cells);
    return cells;
}

void PuzzlePlaytuto::Serch_CrashBlock_for_BubbleGun() {
    std::vector<platform::Vec2> cells = missionTargetCells();
    if (cells.empty()) {
        platform::log("[PuzzlePlaytuto] Serch_CrashBlock_for_BubbleGun: no target");
        run(act::sequence({act::wait(kEndWaitNoShot), act::call([this] { End_Action_BubbleGun(); })}));
        return;
    }
    board_shuffle::swapShuffleFromOne(cells, kMixSwaps);
    const int col = int(cells.front().x);
    const int row = int(cells.front().y);

    const platform::Vec2 from(0.f, 0.f);
    const platform::Vec2 to = m_posCell[row][col];
    platform::random::randInt(0, 1);  // drawn and not used, so the draws keep their order
    const int a = platform::random::randInt(kSideMin, kSideMax);
    const int b = platform::random::randInt(kSpreadMin, kSpreadMax);
    const int half = int(std::trunc((from.y - to.y) / 2.f));
    const int whole = int(std::trunc(from.y - to.y));
    const int d = drawBetween(0, half);
    const int e = drawBetween(half, whole);
    const platform::Vec2 c1(from.x + float(a), from.y - float(d));
    const platform::Vec2 c2(from.x + float(a + b), from.y - float(e));
    auto flight = [&] { return act::ease(act::EaseKind::SineOut, act::bezierTo(kFlightTime, c1, c2, to)); };

    if (platform::SpriteNode* line = platform::SpriteNode::createWithFrameName(kLineFrame)) {
        line->setPosition(from);
        line->setBlend(platform::blend::kSrcColor, platform::blend::kOne);
        line->setRotation(-std::atan2(to.y - from.y, to.x - from.x) * 180.f / kPi);
        line->setGlobalZOrder(kLineGlobalZ);
        line->setVisible(false);
        addChild(line, kLineZ);
        line->run(act::sequence({act::show(), flight(),
                                 act::call([this, col, row] { Delay_Remove_Block_at_BubbleGun(col, row); }),
                                 act::fadeOut(0.f), act::wait(kLineAfterWait), act::removeSelf()}));
    } else {
        // Without its picture the shot still lands, at the same time.
        platform::log("[PuzzlePlaytuto] Serch_CrashBlock_for_BubbleGun: no sprite frame %s", kLineFrame);
        run(act::sequence({act::wait(kFlightTime),
                           act::call([this, col, row] { Delay_Remove_Block_at_BubbleGun(col, row); })}));
    }

    if (platform::ParticleNode* trail = platform::ParticleNode::createFromFile(kTrailFile)) {
        trail->setAutoRemoveOnFinish(true);
        trail->setPosition(from);
        trail->setGlobalZOrder(kTrailGlobalZ);
        trail->setVisible(false);
        addChild(trail, kTrailZ);
        trail->run(act::sequence({act::show(), flight()}));
    } else {
        platform::log("[PuzzlePlaytuto] Serch_CrashBlock_for_BubbleGun: no particles %s", kTrailFile);
    }

    platform::Node* root = GameManager::PeekInstance();
    if (!root) root = this;
    root->run(act::call([] { playSound(kShotSound); }));
    run(act::sequence({act::wait(kEndWait), act::call([this] { End_Action_BubbleGun(); })}));
}
