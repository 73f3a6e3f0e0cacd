// Missions and the missile hits as the board turn uses them.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "hud/MainHud.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

constexpr int kMissionGetCue = 5;
// The block type of balloons and the mission kind that collects them without a flight.
constexpr int kBalloonType = 7;
constexpr int kBalloonMission = 170;
// Removed blocks serve the header's first three mission slots.
constexpr std::size_t kMissionSlots = 3;

// What an arrival shows besides its count: the "Mission_Get" cue, the pulse of a mission icon
// (kind 0: none) and the refresh of the shown counts.
void arrivalShow(PuzzlePlay& p, bool sound, int pulseKind, bool refresh) {
    if (sound) p.fnSoundControllAtIndex(kMissionGetCue);
    MainHud* h = board_cells::mainHud();
    if (!h) return;
    if (pulseKind > 0) h->MakeMissionIconToPulsated(pulseKind);
    if (refresh) h->Update_MissionCount();
}

// The icon that flies for a removed block of type t (BLOCK_COLOR_1 to BLOCK_BALLOON). The names
// are made once: a blast removes dozens of blocks in one frame.
const std::string& missionIconFor(int t) {
    static const std::vector<std::string> kIcons = [] {
        std::vector<std::string> icons;
        for (int type = BLOCK_COLOR_1; type <= BLOCK_BALLOON; ++type) {
            icons.push_back(type == kBalloonType ? std::string("icon_block_special_balloon.png")
                                                 : std::string("icon_block000") + char('0' + type) + ".png");
        }
        return icons;
    }();
    return kIcons[static_cast<std::size_t>(t - BLOCK_COLOR_1)];
}

// Raises a counter and lowers its in-flight twin, never below 0.
void countArrival(int& counter, int* twin) {
    ++counter;
    if (twin && *twin > 0) --*twin;
}

}  // namespace

// ---- missions ----------------------------------------------------------------------------------

void PuzzlePlay::getBlock_forMission(int col, int row, float delay) {
    MapDataLight* head = header();
    if (!head) return;
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] getBlock_forMission: no cell %d %d", col, row);
        return;
    }
    // Only the first three slots are missions a removed block can serve.
    bool counted = false;
    for (std::size_t slot = 0; slot < kMissionSlots; ++slot) {
        const int kind = head->TargetTypeAt(slot);
        counted = counted || kind == kBalloonMission || (kind >= 1 && kind <= 9);
    }
    if (!counted) return;
    const int t = Blocks[row][col].Type;
    if (t < BLOCK_COLOR_1 || t > BLOCK_BALLOON) return;
    const std::string& icon = missionIconFor(t);

    // The target is compared with the blocks that have arrived; those still flying do not hold
    // a mission back. The first slot of the block's own type takes it.
    bool flying = false;
    for (std::size_t slot = 0; slot < kMissionSlots && !flying; ++slot) {
        if (head->TargetTypeAt(slot) != t || head->TargetCountAt(slot) <= BreakBlockCount[t - 1]) continue;
        ++BreakBlockCount_After[t - 1];
        flying = true;
        if (FxManager* fx = FxManager::PeekInstance()) {
            fx->MakeEffectGetMissionForNormalBlocks(getWorldPos_at_MapXY(col, row), icon, scale() * 0.5f,
                                                    [this, t] { UpCount_BreakBlock(t); }, delay);
        } else {
            platform::log("[PuzzlePlay] getBlock_forMission: no effect layer, the block is counted at once");
            UpCount_BreakBlock(t);
        }
    }
    if (t != kBalloonType) return;
    // A balloon that flew lands in UpCount_BreakBlock(7); counting it here as well would count it
    // twice.
    if (flying) return;
    // A balloon mission takes the balloon at once and flies nothing.
    for (std::size_t slot = 0; slot < kMissionSlots; ++slot) {
        if (head->TargetTypeAt(slot) == kBalloonMission &&
            head->TargetCountAt(slot) > BreakBlockCount[kBalloonType - 1]) {
            ++BreakBlockCount_After[kBalloonType - 1];
            break;
        }
    }
    // The count waits for the removal on the root layer, so that the board's own action stops
    // keep it.
    platform::Node* host = GameManager::PeekInstance();
    if (!host) {
        platform::log("[PuzzlePlay] getBlock_forMission: no game layer, the board counts the balloon");
        host = this;
    }
    host->run(act::sequence({act::wait(delay < 0.f ? 0.f : delay), act::call([this] { UpCount_BreakBlock7(); })}));
}

void PuzzlePlay::UpCount_BreakBlock(int blockType) {
    if (blockType >= BLOCK_COLOR_1 && blockType <= BLOCK_BALLOON) {
        countArrival(BreakBlockCount[blockType - 1], &BreakBlockCount_After[blockType - 1]);
    }
    arrivalShow(*this, true, 0, false);
}

void PuzzlePlay::UpCount_BreakBlock7() {
    countArrival(BreakBlockCount[kBalloonType - 1], &BreakBlockCount_After[kBalloonType - 1]);
}

void PuzzlePlay::UpCount_BreakBlock1() { countArrival(BreakBlockCount[0], &BreakBlockCount_After[0]); }
void PuzzlePlay::UpCount_BreakBlock2() { countArrival(BreakBlockCount[1], &BreakBlockCount_After[1]); }
void PuzzlePlay::UpCount_BreakBlock3() { countArrival(BreakBlockCount[2], &BreakBlockCount_After[2]); }
void PuzzlePlay::UpCount_BreakBlock4() { countArrival(BreakBlockCount[3], &BreakBlockCount_After[3]); }
void PuzzlePlay::UpCount_BreakBlock5() { countArrival(BreakBlockCount[4], &BreakBlockCount_After[4]); }
void PuzzlePlay::UpCount_BreakBlock6() { countArrival(BreakBlockCount[5], &BreakBlockCount_After[5]); }

void PuzzlePlay::UpCount_BreakClock() {
    countArrival(BreakDropObject_1, &BreakDropObject_1After);
    arrivalShow(*this, false, 0, true);
}

void PuzzlePlay::UpCount_BreakClock_2() {
    countArrival(BreakDropObject_2, &BreakDropObject_2After);
    arrivalShow(*this, false, 0, true);
}

void PuzzlePlay::UpCount_BreakClock_3() {
    countArrival(BreakDropObject_3, &BreakDropObject_3After);
    arrivalShow(*this, false, 0, true);
}

void PuzzlePlay::UpCount_PetSnack() {
    countArrival(BreakPetSnackCount, &BreakPetSnackCount_After);
    arrivalShow(*this, false, 160, true);
}

void PuzzlePlay::UpCount_MailBox() {
    countArrival(BreakMailBoxCount, &BreakMailBoxCount_After);
    arrivalShow(*this, false, 162, true);
}

void PuzzlePlay::UpCount_SpecialPig() {
    countArrival(BreakSpecialPigCount, nullptr);
    arrivalShow(*this, false, 163, true);
}

void PuzzlePlay::UpCount_BreakCoin() {
    countArrival(BreakCoinCount, &BreakCoinCount_After);
    arrivalShow(*this, false, 177, true);
}

// The ice counts live on the board itself; these only show a collection.
void PuzzlePlay::UpCount_BreakIceBlock() { arrivalShow(*this, true, 20, true); }

void PuzzlePlay::UpCount_BreakIceBlock2() { arrivalShow(*this, true, 181, true); }

// ---- the hits of a missile or a bubble-gun shot ------------------------------------------------

void PuzzlePlay::Remove_Block_at_BubbleGun_Fish(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Remove_Block_at_BubbleGun_Fish: no cell %d %d", col, row);
        return;
    }
    constexpr int kHitCue = 11;
    CellFlagA[row][col] = false;
    CrashBlock_at_Point(col, row, 0.f);
    stopActionsByTag(kTagFall);
    fnSoundControllAtIndex(kHitCue);
    run(act::sequence({act::wait(0.1f), act::call([this] { Crash_Stone_Play(); })}));
    fnPuzzlePlayCheckAction(0.35f, true);
}

void PuzzlePlay::Remove_Block_at_BubbleGun_Width(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Remove_Block_at_BubbleGun_Width: no cell %d %d", col, row);
        return;
    }
    constexpr int kRowStripe = 0;
    CellFlagA[row][col] = false;
    CrashBlock_at_Point(col, row, 0.f);
    Create_Eff_Stripe(col, row, kRowStripe, 0.f, false);
    stopActionsByTag(kTagFall);
    Width_Crash_for_Fish(col, row, 0.f);
    platform::Action* fall = act::sequence({act::wait(0.8f), act::call([this] {
                                                EqualBlock_Crash_End();
                                                BlockMove_EmptyPos();
                                            })});
    fall->setTag(kTagFall);
    run(fall);
}

void PuzzlePlay::Remove_Block_at_BubbleGun_Height(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Remove_Block_at_BubbleGun_Height: no cell %d %d", col, row);
        return;
    }
    constexpr int kColumnStripe = 1;
    CellFlagA[row][col] = false;
    CrashBlock_at_Point(col, row, 0.f);
    Create_Eff_Stripe(col, row, kColumnStripe, 0.f, false);
    stopActionsByTag(kTagFall);
    Height_Crash_for_Fish(col, row, 0.f, 0);
    platform::Action* fall = act::sequence({act::wait(0.8f), act::call([this] {
                                                EqualBlock_Crash_End();
                                                BlockMove_EmptyPos();
                                            })});
    fall->setTag(kTagFall);
    run(fall);
}

void PuzzlePlay::Remove_Block_at_BubbleGun_Boom(int col, int row) {
    if (!onBoard(col, row)) {
        platform::log("[PuzzlePlay] Remove_Block_at_BubbleGun_Boom: no cell %d %d", col, row);
        return;
    }
    constexpr int kExplosionCue = 12;
    constexpr int kBlastKeepsCentre = -2;
    CellFlagA[row][col] = false;
    CrashBlock_at_Point(col, row, 0.f);
    fnSoundControllAtIndex(kExplosionCue);
    Boom_Crash_Part1(col, row, kBlastKeepsCentre, 0.f);
    // The fall already pending (the blast's own among them) keeps running; this follow-up runs
    // beside it.
    platform::Action* fall = act::sequence({act::wait(0.4f), act::call([this] {
                                                EqualBlock_Crash_End();
                                                BlockMove_EmptyPos();
                                            })});
    fall->setTag(kTagFall);
    run(fall);
}

// ---- flight-end counters of the obstacles ----

void PuzzlePlay::UpCount_BreakBoxKey() {
    countArrival(BreakBoxObject_1, &BreakBoxObject_1After);
    arrivalShow(*this, true, 0, true);
}

void PuzzlePlay::UpCount_BreakButterFly() {
    // The twin holds the butterflies freed whose flight has not ended (the freeing raises it);
    // the HUD's progress adds it to the count, so the arrival moves one from the twin.
    countArrival(BreakButterFly, &BreakButterFly_After);
    arrivalShow(*this, true, 0, true);
}

void PuzzlePlay::UpCount_PinWheel() {
    // The filling raises the twin by one; the arrival moves that one to the count.
    countArrival(BreakPinWheelCount, &BreakPinWheelCount_After);
    arrivalShow(*this, false, 161, true);
}

void PuzzlePlay::UpCount_BreakVase() {
    // The break raises the twin by one; the arrival moves that one to the count, so that the two
    // together stay the number of vases broken (what the end-of-game check adds up).
    countArrival(BreakVaseCount, &BreakVaseCount_After);
    arrivalShow(*this, false, 180, true);
}

void PuzzlePlay::UpCount_Statue_Object() {
    IsStatueAction = false;
    // A statue whose flight has landed has had its sprite hidden; statues still shown stay
    // listed. A statue without a sprite has nothing to hide: it leaves once it has been collected,
    // so that its mission can still be met, and stays while it lies buried.
    bool removed = false;
    for (auto it = Statues.begin(); it != Statues.end();) {
        platform::SpriteNode* sprite = it->Sprite;
        const bool landed = sprite ? !sprite->isVisible() : it->IsCollected;
        if (!landed) {
            ++it;
            continue;
        }
        if (sprite && sprite->parent()) sprite->removeFromParent();
        it = Statues.erase(it);
        removed = true;
    }
    if (removed) {
        if (MainHud* h = board_cells::mainHud()) h->Update_MissionCount();
    }
    if (!Moving) keepFalling();
}
