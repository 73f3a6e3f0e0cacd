// The bubble gun: the pet's skill that the turn end fires once the gauge is full. It picks a cell
// for the level's first unfinished mission, flies an orb from the mission HUD's gauge to it, hits
// the cell and lets the board fall again, then lowers the root layer's bubble-gun flag.
// Invariants: the target's missile-target flag is set from the aim until the landing; the landing
// carries its cell by value, so a shot cleared away before it lands leaves nothing behind; every
// shot raises BubbleGunShots and records its cell in BubbleGunTarget when it is aimed.
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/ListShuffle.h"
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "common/SoundManager.h"
#include "hud/HudTypes.h"
#include "hud/UIInGameMissionHud.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

// The kind that stands for any plain block.
constexpr int kPlainKind = 10;
// Mixing the candidates: exchanges of two uniformly drawn entries.
constexpr int kMixSwaps = 100;

constexpr const char* kOrbFrame = "play_ui_gage03_b.png";
constexpr const char* kWakeFile = "Particles/boat_wave.plist";
constexpr const char* kShotSound = "Pet_Skill";
constexpr long long kShotSoundIntervalMs = 150;
constexpr int kOrbLocalZ = 10001;
constexpr float kOrbGlobalZ = 1000.f;
constexpr int kWakeLocalZ = 999;
constexpr float kWakeGlobalZ = 999.f;

constexpr float kFlightTime = 1.0f;
constexpr float kTurnDegrees = 1280.f;
constexpr float kGrowScale = 3.0f;
constexpr float kGrowTime = 0.7f;
constexpr float kShrinkTime = 0.3f;
constexpr float kLandScale = 1.1f;
constexpr float kIconBackWait = 1.0f;
constexpr float kWakeEndWait = 0.4f;
// The curve's control points: along the way from the start, and their height over the target.
constexpr float kControlNear = 0.3f;
constexpr float kControlFar = 0.7f;
constexpr float kCurveHeight = 300.f;

constexpr float kEndWait = 2.7f;
constexpr float kEndWaitNoShot = 2.5f;

// The landing: the hit's cue ("Cookie"), the stone hits and the fall after it.
constexpr int kHitCue = 11;
constexpr float kStoneWait = 0.1f;
constexpr float kFallWait = 0.15f;

bool isBigBlockType(ENUM_BLOCK_TYPE t) {
    return t == BLOCK_STRONG_BOX || t == BLOCK_COOKIE_CABINET || t == BLOCK_BIRD_HOUSE || t == BLOCK_BUSH ||
           t == BLOCK_DYNAMITE_CAKE;
}

// A big block of that type still takes hits beyond those already aimed at it.
bool bigBlockStanding(const PuzzlePlay& board, ENUM_BLOCK_TYPE type) {
    for (const BigBlockInfo* big : board.getBigBlocks()) {
        if (big && big->BlockKind == type && big->ReservedHits < big->HitPoint) return true;
    }
    return false;
}

bool statueListed(const PuzzlePlay& board, int kind) {
    for (const Object_Statue& s : board.Statues) {
        if (s.Kind == kind) return true;
    }
    return false;
}

}  // namespace

// ---- the target -----------------------------------------------------------------------------------

int PuzzlePlay::bubbleGunSearchKind(int kind, int target) const {
    auto below = [target](int count) { return count < target; };
    switch (kind) {
        case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
            return below(getBreakBlockCount(kind)) ? kind : 0;
        case 10: return 10;
        case 11: return getBlockCount(BLOCK_STONE, SPECIAL_NONE) > 0 ? 11 : 0;
        case 20: return getIceBlockCount(ICE_ICE) > 0 ? 20 : 0;
        case 30:
            if (bigBlockStanding(*this, BLOCK_BIRD_HOUSE)) return 173;
            return below(BreakDropObject_1) ? 30 : 0;
        case 31: return below(BreakDropObject_2) ? 31 : 0;
        case 32: return below(BreakDropObject_3) ? 32 : 0;
        case 40: return getIceBlockCount(ICE_BAD_INFECTION) > 0 ? 40 : 0;
        // Made specials are aimed at only once the mission has them all: the shot then fires one.
        case 50: return BreakSpecialLineHeight >= target ? 50 : 0;
        case 51: return BreakSpecialLineWidth >= target ? 51 : 0;
        case 52: return BreakSpecialBoom >= target ? 52 : 0;
        case 53: return BreakSpecialFiveCrash >= target ? 53 : 0;
        case 54: return BreakSpecialFish >= target ? 54 : 0;
        case 90: return getBlockCount(BLOCK_AREA_INFECTION, SPECIAL_NONE) > 0 ? 90 : 0;
        case 100: return below(BreakBoxObject_1) ? 100 : 0;
        case 130: return getIceBlockCount(ICE_GOOD_INFECTION) < getUseBlockCount() ? 130 : 0;
        case 140: case 141: case 142: return statueListed(*this, kind - 140) ? kind : 0;
        case 150: return below(getBreakButterFly()) ? 150 : 0;
        case 160: return below(BreakPetSnackCount) ? 160 : 0;
        case 161: return below(BreakPinWheelCount) ? 161 : 0;
        case 162: return below(BreakMailBoxCount) ? 162 : 0;
        case 163: return below(BreakSpecialPigCount) ? 163 : 0;
        case 164: return bigBlockStanding(*this, BLOCK_STRONG_BOX) ? 164 : 0;
        case 166: return below(BreakCabinetCount) ? 166 : 0;
        case 168: return IsCanBreakMagicHat ? 168 : 0;
        case 169: return bigBlockStanding(*this, BLOCK_WHITE_CHOCOLATE) ? 169 : 0;
        case 170: return below(getBreakBlockCount(BLOCK_BALLOON)) ? 170 : 0;
        case 177: return 177;
        case 178: return below(BreakDynamiteCount) ? 178 : 0;
        case 180: return below(BreakVaseCount) ? 180 : 0;
        case 181: return getIceBlockCount(ICE_WEEDS) > 0 || IsExistBush ? 181 : 0;
        default: return 0;
    }
}

void PuzzlePlay::FindBubbleGunTargets(std::vector<platform::Vec2>& out) const {
    out.clear();
    if (MapDataLight* head = header()) {
        for (std::size_t slot = 0; slot < head->Target_Type.size() && out.empty(); ++slot) {
            const int kind = head->Target_Type[slot];
            if (kind <= 0) continue;
            const int searched = bubbleGunSearchKind(kind, head->TargetCountAt(slot));
            if (searched != 0) FindBlockPos_at_MissionType(searched, out);
        }
    }
    if (out.empty()) FindBlockPos_at_MissionType(kPlainKind, out);

    // Cells with nothing to hit are no target: then any plain block serves.
    bool worthAHit = false;
    for (const platform::Vec2& cell : out) {
        const int c = static_cast<int>(cell.x);
        const int r = static_cast<int>(cell.y);
        if (!onBoard(c, r)) continue;
        const BigBlockInfo* big = getBigBlockInfo_at_MapPos(c, r);
        if (Blocks[r][c].Sprite || (big && big->HitPoint > 0)) {
            worthAHit = true;
            break;
        }
    }
    if (!worthAHit && !out.empty()) {
        out.clear();
        FindBlockPos_at_MissionType(kPlainKind, out);
    }
}

// ---- the shot ---------------------------------------------------------------------------------------

void PuzzlePlay::Serch_CrashBlock_for_BubbleGun() {
    platform::log("[PuzzlePlay] Serch_CrashBlock_for_BubbleGun");
    std::vector<platform::Vec2> cells;
    FindBubbleGunTargets(cells);
    if (cells.empty()) {
        platform::log("[PuzzlePlay] Serch_CrashBlock_for_BubbleGun: no target, no shot");
        run(act::sequence({act::wait(kEndWaitNoShot), act::call([this] { End_Action_BubbleGun(); })}));
        return;
    }
    board_shuffle::swapShuffleFromOne(cells, kMixSwaps);
    const int col = static_cast<int>(cells.front().x);
    const int row = static_cast<int>(cells.front().y);
    CellFlagA[row][col] = true;
    ++BubbleGunShots;
    BubbleGunTarget = platform::Vec2(static_cast<float>(col), static_cast<float>(row));
    platform::log("[PuzzlePlay] bubble gun aims at (%d, %d)", col, row);

    platform::Vec2 target = getBlockPos(col, row);
    if (isBigBlockType(Blocks[row][col].Type)) {
        if (BigBlockInfo* big = getBigBlockInfo_at_MapPos(col, row)) {
            ++big->ReservedHits;
            target = big->CenterPos;
        }
    }
    fireBubbleGunOrb(col, row, target);
    run(act::sequence({act::wait(kEndWait), act::call([this] { End_Action_BubbleGun(); })}));
}

void PuzzlePlay::fireBubbleGunOrb(int col, int row, const platform::Vec2& target) {
    UIManager* ui = UIManager::PeekInstance();
    auto* hud = ui ? dynamic_cast<UIInGameMissionHud*>(ui->FindUIBtn(UI_TYPE_INGAME_MISSION_HUD)) : nullptr;
    platform::Node* gaugeBG = hud ? hud->getGaugeBG() : nullptr;
    platform::SpriteNode* gaugeIcon = hud ? hud->getGaugeIcon() : nullptr;
    platform::Vec2 start = target;
    if (gaugeBG && gaugeBG->parent()) {
        start = toLocal(gaugeBG->parent()->toWorld(gaugeBG->position()));
    } else {
        platform::log("[PuzzlePlay] bubble gun: no gauge on the mission HUD, the orb starts at its target");
    }
    const float boardScale = scale() != 0.f ? scale() : 1.f;

    // Rows 0 to 2 get a flat curve, the top rows bend below, the middle rows either way.
    float side = 0.f;
    if (row >= 6) {
        side = -1.f;
    } else if (row >= 3) {
        side = platform::random::randInt(0, 1) == 0 ? -1.f : 1.f;
    }
    const float span = std::fabs(start.x - target.x);
    const platform::Vec2 c1(start.x + kControlNear * span, target.y + kCurveHeight * side);
    const platform::Vec2 c2(start.x + kControlFar * span, target.y + kCurveHeight * side);
    auto curve = [&] { return act::ease(act::EaseKind::SineIn, act::bezierTo(kFlightTime, c1, c2, target)); };

    if (platform::SpriteNode* orb = platform::SpriteNode::createWithFrameName(kOrbFrame)) {
        orb->setPosition(start);
        orb->setScale(1.f / boardScale);
        orb->setGlobalZOrder(kOrbGlobalZ);
        orb->setVisible(false);
        addChild(orb, kOrbLocalZ);
        orb->run(act::sequence(
            {act::wait(0.f), act::call([gaugeIcon] {
                 if (gaugeIcon) gaugeIcon->setVisible(false);
             }),
             act::show(),
             act::together({curve(), act::ease(act::EaseKind::QuadIn, act::rotateBy(kFlightTime, kTurnDegrees)),
                            act::sequence({act::ease(act::EaseKind::SineIn, act::scaleTo(kGrowTime, kGrowScale)),
                                           act::ease(act::EaseKind::SineOut,
                                                     act::scaleTo(kShrinkTime, kLandScale / boardScale))})}),
             act::fadeOut(0.f), act::call([this, col, row] { Delay_Remove_Block_at_BubbleGun(col, row); }),
             act::wait(kIconBackWait), act::call([gaugeIcon] {
                 if (gaugeIcon) gaugeIcon->setVisible(true);
             }),
             act::removeSelf()}));
    } else {
        // Without its picture the shot still lands, at the same time.
        platform::log("[PuzzlePlay] bubble gun: no sprite frame %s", kOrbFrame);
        run(act::sequence({act::wait(kFlightTime), act::call([this, col, row] {
                               Delay_Remove_Block_at_BubbleGun(col, row);
                           })}));
    }

    if (platform::ParticleNode* wake = platform::ParticleNode::createFromFile(kWakeFile)) {
        wake->setPosition(start);
        wake->setVisible(false);
        wake->setGlobalZOrder(kWakeGlobalZ);
        addChild(wake, kWakeLocalZ);
        wake->run(act::sequence({act::show(), curve(), act::wait(kWakeEndWait), act::removeSelf()}));
    } else {
        platform::log("[PuzzlePlay] bubble gun: no particles %s", kWakeFile);
    }

    run(act::sequence({act::wait(0.f), act::call([] {
                           if (SoundManager* sound = SoundManager::GetInstance()) {
                               sound->PlaySoundEffect(kShotSound, kShotSoundIntervalMs, false);
                           }
                       })}));
}

void PuzzlePlay::Delay_Remove_Block_at_BubbleGun(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Delay_Remove_Block_at_BubbleGun: no cell %d %d", col, row);
        return;
    }
    CellFlagA[row][col] = false;
    CrashBlock_at_Point(col, row, 0.f);
    stopActionsByTag(kTagFall);
    fnSoundControllAtIndex(kHitCue);
    run(act::sequence({act::wait(kStoneWait), act::call([this] { Crash_Stone_Play(); })}));
    fnPuzzlePlayCheckAction(kFallWait, true);
}

void PuzzlePlay::End_Action_BubbleGun() {
    if (GameManager* game = GameManager::PeekInstance()) game->setIsBubbleGunAction(false);
}

// Nothing calls these: the cheat and the stand-alone shot do nothing, and the delayed twins of
// the missile's landing hits repeat them (the plain one silently, with a sooner fall).
void PuzzlePlay::Shot_BubbleGun() {}

void PuzzlePlay::Cheat_Search_CrashBlock_For_BubbleGun(int, int) {}

void PuzzlePlay::Delay_Remove_Block_at_BubbleGun_Fish(int col, int row) {
    if (!onBoard(col, row)) return;
    CellFlagA[row][col] = false;
    CrashBlock_at_Point(col, row, 0.f);
    stopActionsByTag(kTagFall);
    run(act::sequence({act::wait(kStoneWait), act::call([this] { Crash_Stone_Play(); })}));
    fnPuzzlePlayCheckAction(kFallWait, true);
}

void PuzzlePlay::Delay_Remove_Block_at_BubbleGun_Width(int col, int row) { Remove_Block_at_BubbleGun_Width(col, row); }

void PuzzlePlay::Delay_Remove_Block_at_BubbleGun_Height(int col, int row) {
    Remove_Block_at_BubbleGun_Height(col, row);
}

void PuzzlePlay::Delay_Remove_Block_at_BubbleGun_Boom(int col, int row) { Remove_Block_at_BubbleGun_Boom(col, row); }

void PuzzlePlay::Delay_Remove_Block_at_BubbleGun_Equal(int, int) {}
