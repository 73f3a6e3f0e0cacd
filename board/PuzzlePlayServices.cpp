// Missions, hints, shuffle, items and the end of a level as the board turn uses them.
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
#include "platform/random.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"
#include "board/PuzzlePlayCells.h"

namespace act = platform::act;

using board_cells::onBoard;

namespace {

constexpr int kMissionGetCue = 5;
constexpr int kShuffleCue = 15;
constexpr float kShuffleMoveTime = 0.2f;
constexpr float kShuffleFallWait = 0.3f;
constexpr int kShuffleAttempts = 100;
constexpr int kRecolourPasses = 10;
constexpr int kFailedRecoloursBeforeConversion = 10;
constexpr float kBonusStep = 0.05f;
constexpr float kBonusFallWait = 0.3f;
constexpr int kBonusOrderSteps = 100;
// The block type of balloons and the mission kind that collects them without a flight.
constexpr int kBalloonType = 7;
constexpr int kBalloonMission = 170;
// Removed blocks serve the header's first three mission slots.
constexpr std::size_t kMissionSlots = 3;

MainHud* hud() {
    UIManager* ui = UIManager::PeekInstance();
    return ui ? ui->getMainHud() : nullptr;
}

// What an arrival shows besides its count: the "Mission_Get" cue, the pulse of a mission icon
// (kind 0: none) and the refresh of the shown counts.
void arrivalShow(PuzzlePlay& p, bool sound, int pulseKind, bool refresh) {
    if (sound) p.fnSoundControllAtIndex(kMissionGetCue);
    MainHud* h = hud();
    if (!h) return;
    if (pulseKind > 0) h->MakeMissionIconToPulsated(pulseKind);
    if (refresh) h->Update_MissionCount();
}

// Raises a counter and lowers its in-flight twin, never below 0.
void countArrival(int& counter, int* twin) {
    ++counter;
    if (twin && *twin > 0) --*twin;
}

// A cell whose block may be swapped: on the board and not held in place.
bool swappable(const PuzzlePlay& p, int col, int row) {
    return onBoard(col, row) && p.UseBlock[row][col] && !p.isFixedKindCell(col, row);
}

// The sixteen move patterns around a cell: partner, gap and mover as (row, column) offsets.
struct MovePattern {
    int pr, pc, gr, gc, mr, mc;
};
constexpr MovePattern kMovePatterns[] = {
    {1, 0, 2, 0, 3, 0},   {1, 0, 2, 0, 2, 1},   {1, 0, 2, 0, 2, -1}, {1, 0, -1, 0, -2, 0},
    {1, 0, -1, 0, -1, 1}, {1, 0, -1, 0, -1, -1}, {2, 0, 1, 0, 1, -1}, {2, 0, 1, 0, 1, 1},
    {0, 1, 0, 2, 0, 3},   {0, 1, 0, 2, 1, 2},   {0, 1, 0, 2, -1, 2}, {0, 1, 0, -1, 0, -2},
    {0, 1, 0, -1, 1, -1}, {0, 1, 0, -1, -1, -1}, {0, 2, 0, 1, -1, 1}, {0, 2, 0, 1, 1, 1},
};

// The first move of the board in scan order: the cell, its partner and its mover; false when none.
bool findMove(const PuzzlePlay& p, int found[3][2], int* offBoard) {
    int off = 0;
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            if (!p.UseBlock[r][c]) {
                ++off;
                continue;
            }
            const BlockType& cell = p.Blocks[r][c];
            if (!p.isPossible_MatchPossibleBlock(cell)) continue;
            for (const MovePattern& m : kMovePatterns) {
                const int pr = r + m.pr, pc = c + m.pc, gr = r + m.gr, gc = c + m.gc, mr = r + m.mr, mc = c + m.mc;
                if (!onBoard(pc, pr) || !onBoard(gc, gr) || !onBoard(mc, mr)) continue;
                const BlockType& partner = p.Blocks[pr][pc];
                const BlockType& mover = p.Blocks[mr][mc];
                if (!p.isPossible_MatchPossibleBlock(partner) || partner.Type != cell.Type || cell.TopType != 0 || partner.TopType != 0)
                    continue;
                if (!swappable(p, gc, gr)) continue;
                if (!p.isPossible_MatchPossibleBlock(mover) || mover.Type != cell.Type || mover.TopType != 0) continue;
                if (found) {
                    found[0][0] = c, found[0][1] = r;
                    found[1][0] = pc, found[1][1] = pr;
                    found[2][0] = mc, found[2][1] = mr;
                }
                return true;
            }
        }
    }
    if (offBoard) *offBoard = off;
    return false;
}

// Some cell on the board holds a special with nothing on top: a swap can always fire it.
bool freeSpecialOnBoard(const PuzzlePlay& p) {
    for (int r = 0; r < PuzzlePlay::kRows; ++r) {
        for (int c = 0; c < PuzzlePlay::kCols; ++c) {
            const BlockType& b = p.Blocks[r][c];
            if (p.UseBlock[r][c] && b.Special != SPECIAL_NONE && b.TopType == 0) return true;
        }
    }
    return false;
}

// The move search of the shuffle: an area with no cell on the board never counts as stuck.
bool moveForShuffle(PuzzlePlay& p) {
    p.MatchAble_Action_AllStop(false);
    int off = 0;
    if (findMove(p, nullptr, &off)) return true;
    if (off == PuzzlePlay::kRows * PuzzlePlay::kCols) return true;
    return freeSpecialOnBoard(p);
}

// The starting wiggle of a block of the found move.
void wiggle(PuzzlePlay& p, platform::SpriteNode* sprite) {
    if (!sprite) return;
    platform::Action* body = act::sequence({act::wait(0.5f), act::scaleTo(0.3f, 0.6f), act::scaleTo(0.3f, 0.5f),
                                            act::scaleTo(0.3f, 0.6f), act::scaleTo(0.3f, 0.5f)});
    platform::Action* w = act::repeat(body, 2);
    w->setTag(PuzzlePlay::kTagHintWiggleA);
    sprite->run(w);
    p.MatchAbleSprites.push_back(sprite);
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
    const std::string icon = t == kBalloonType ? std::string("icon_block_special_balloon.png")
                                               : std::string("icon_block000") + char('0' + t) + ".png";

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

// ---- move search and shuffle -------------------------------------------------------------------

bool PuzzlePlay::Find_Match_Possible_Block(bool show) {
    MatchAble_Action_AllStop(false);
    int found[3][2] = {};
    if (findMove(*this, found, nullptr)) {
        if (show) {
            for (const auto& cell : found) wiggle(*this, Blocks[cell[1]][cell[0]].Sprite);
        }
        return true;
    }
    return freeSpecialOnBoard(*this);
}

bool PuzzlePlay::checkShuffle() {
    if (!moveForShuffle(*this)) return false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = Blocks[r][c];
            if (!isPossible_NormalBlockAndCoin(b) || !b.Sprite) continue;
            if (platform::Node* glow = b.Sprite->childByName("eff_union")) glow->removeFromParentAndCleanup(true);
            b.Sprite->stopActions();
            b.Sprite->run(act::moveTo(kShuffleMoveTime, BlockPos[r][c]));
        }
    }
    fnSoundControllAtIndex(kShuffleCue);
    fnPuzzlePlayCheckAction(kShuffleFallWait, true);
    IsShuffle = true;
    return true;
}

bool PuzzlePlay::shuffleSwaps(bool withCoins) {
    for (int attempt = 0; attempt < kShuffleAttempts; ++attempt) {
        const int ca = platform::random::randInt(0, 8);
        const int ra = platform::random::randInt(0, 8);
        const int cb = platform::random::randInt(0, 8);
        const int rb = platform::random::randInt(0, 8);
        BlockType& a = Blocks[ra][ca];
        BlockType& b = Blocks[rb][cb];
        const bool fits = withCoins ? isPossible_NormalBlockAndCoin(a) && isPossible_NormalBlockAndCoin(b)
                                    : isPossible_NormalBlock(a) && isPossible_NormalBlock(b);
        if (fits) std::swap(a, b);
        if (checkShuffle()) return true;
    }
    return false;
}

void PuzzlePlay::convertOneCollectable() {
    // Cookies and pigs on free cells, then coins (only while no stone is left to aim at).
    std::vector<std::pair<int, int>> cells;
    for (ENUM_BLOCK_TYPE type : {BLOCK_PET_SNACK, BLOCK_PIG}) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (Blocks[r][c].Type == type && !CellFlagA[r][c] && !BlockMoveLock[r][c]) cells.emplace_back(c, r);
            }
        }
    }
    if (getBlockCount(BLOCK_STONE, SPECIAL_NONE) == 0) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (Blocks[r][c].Type == BLOCK_COIN && !CellFlagA[r][c]) cells.emplace_back(c, r);
            }
        }
    }
    platform::random::shuffle(cells);
    for (const auto& [c, r] : cells) {
        BlockType& b = Blocks[r][c];
        if (b.TopType != 0 || b.Special != SPECIAL_NONE) continue;
        if (b.Sprite) b.Sprite->removeFromParentAndCleanup(true);
        // It counts as collected, as if its flight had landed.
        if (b.Type == BLOCK_PET_SNACK) {
            UpCount_PetSnack();
        } else if (b.Type == BLOCK_COIN) {
            UpCount_BreakCoin();
        } else {
            UpCount_SpecialPig();
        }
        b.Sprite = nullptr;
        b.Type = BLOCK_EMPTY;
        MakeBlockSprite(c, r, platform::random::randInt(1, std::min(6, std::max(1, BlockKindCount))), getBatchNode(), false);
        ShuffleChangeCount = 0;
        return;
    }
}

void PuzzlePlay::recolourPlainBlocks() {
    for (int pass = 0; pass < kRecolourPasses && !isBlockCountThree(); ++pass) {
        bool enough = false;
        for (int r = 0; r < kRows && !enough; ++r) {
            for (int c = 0; c < kCols; ++c) {
                BlockType& b = Blocks[r][c];
                if (!isPossible_NormalBlock(b)) continue;
                if (b.Sprite) b.Sprite->removeFromParentAndCleanup(true);
                b.Sprite = nullptr;
                MakeBlockSprite(c, r, platform::random::randInt(1, std::min(6, std::max(1, BlockKindCount))), getBatchNode(), false);
                enough = enough || isBlockCountThree();
            }
        }
        if (enough) break;
    }
}

void PuzzlePlay::Suffle_Normal_Block() {
    stopActionsByTag(kTagFall);
    // Each cycle spends one unit of the budget; a spent budget gives up and lets the board settle,
    // so that the next still board shuffles again with a fresh budget.
    for (;;) {
        if (checkShuffle()) return;
        setMovingPhase(false);
        --ShuffleTryCount;
        if (shuffleSwaps(false)) return;
        if (checkShuffle()) return;
        // Re-colouring needs the block layer; without it the shuffle gives up as with a spent budget.
        if (ShuffleTryCount < 0 || !getBatchNode()) {
            platform::log("[PuzzlePlay] Suffle_Normal_Block: no move found; the board settles and shuffles again");
            IsShuffle = false;
            fnSoundControllAtIndex(kShuffleCue);
            fnPuzzlePlayCheckAction(kShuffleFallWait, true);
            return;
        }
        // After too many failed re-colourings one cookie, pig or coin becomes a plain block.
        if (ShuffleChangeCount > kFailedRecoloursBeforeConversion) convertOneCollectable();
        recolourPlainBlocks();
        if (shuffleSwaps(true)) return;
        if (moveForShuffle(*this)) {
            ShuffleChangeCount = 0;
            checkShuffle();
            return;
        }
        ++ShuffleChangeCount;
    }
}

// ---- the bubble gun and the end of a level -----------------------------------------------------

void PuzzlePlay::Serch_CrashBlock_for_BubbleGun() {
    // The gun's shots are not built yet: the gun is lowered and the board settles again.
    platform::log("[PuzzlePlay] Serch_CrashBlock_for_BubbleGun");
    if (GameManager* game = GameManager::PeekInstance()) game->setIsBubbleGunAction(false);
    keepFalling();
}

void PuzzlePlay::Action_AquaSplash() { platform::log("[PuzzlePlay] Action_AquaSplash"); }

void PuzzlePlay::Action_AquaSplash2() { platform::log("[PuzzlePlay] Action_AquaSplash2"); }

void PuzzlePlay::Delay_EndFace_EndingAction() {
    platform::log("[PuzzlePlay] Delay_EndFace_EndingAction");
    IsEnddingAction = true;
}

void PuzzlePlay::Make_SpecialBlock_GameSuccess() {
    // The bonus flights are not built yet: the moves left are used up without making specials,
    // and the still board goes on to the result.
    platform::log("[PuzzlePlay] Make_SpecialBlock_GameSuccess");
    IsEnddingAction = true;
    SuccessGame = true;
    MapDataLight* head = header();
    EndBonusCount = head ? head->Move_Count - UserMoveCount : 0;
    if (head) UserMoveCount = head->Move_Count;
    keepFalling();
}

bool PuzzlePlay::Make_SpecialBlock_GameSuccess_CrashBlock() {
    StoneInfectionRemoved = false;
    IceInfectionRemoved = false;
    HasGoodInfection = false;
    IsEnddingCrash = true;

    // A random order of rows and columns: each step swaps one of the first four with one of the rest.
    int cols[kCols];
    int rows[kRows];
    for (int i = 0; i < kCols; ++i) cols[i] = rows[i] = i;
    for (int step = 0; step < kBonusOrderSteps; ++step) {
        std::swap(cols[platform::random::randInt(0, 3)], cols[platform::random::randInt(4, 8)]);
        std::swap(rows[platform::random::randInt(0, 3)], rows[platform::random::randInt(4, 8)]);
    }

    float delay = 0.f;
    bool fired = false;
    for (int r : rows) {
        for (int c : cols) {
            if (!UseBlock[r][c] || Blocks[r][c].Special == SPECIAL_NONE) continue;
            fired = true;
            run(act::sequence({act::wait(delay), act::call([this, c, r] {
                                   Delay_SpecialBlock_Crash(new int(c), new int(r));
                               })}));
            delay += kBonusStep;
        }
    }
    const bool missileOnItsWay = missileTargetPending();
    if (fired || missileOnItsWay) {
        stopActionsByTag(kTagFall);
        platform::Action* fall = act::sequence({act::wait(delay + kBonusFallWait), act::call([this] {
                                                    EqualBlock_Crash_End();
                                                    BlockMove_EmptyPos();
                                                })});
        fall->setTag(kTagFall);
        run(fall);
        return true;
    }
    if (!IsEnddingAction) {
        stopActionsByTag(kTagFall);
        platform::Action* fall = act::sequence({act::wait(delay + kBonusFallWait), act::call([this] {
                                                    EqualBlock_Crash_End();
                                                    IsEnddingCrash = false;
                                                    BlockMove_EmptyPos();
                                                })});
        fall->setTag(kTagFall);
        run(fall);
    }
    return false;
}

void PuzzlePlay::Delay_Result_UI_Action() {
    platform::log("[PuzzlePlay] Delay_Result_UI_Action");
    if (UIManager* ui = UIManager::PeekInstance()) ui->OpenPopup(POPUP_SUCCESS);
    IsEnddingAction = false;
}

// ---- items -------------------------------------------------------------------------------------

void PuzzlePlay::Make_Use_Item_Effect(BlockType&, int col, int row) {
    run(act::sequence({act::wait(0.f), act::call([this, col, row] {
                           Delay_SpecialCrash_for_UseItem(new int(col), new int(row));
                       })}));
}

void PuzzlePlay::Make_ItemUseAction_1() { Play_Item_Action_1(); }

void PuzzlePlay::Make_ItemUseAction_2() { Play_Item_Action_2(); }

void PuzzlePlay::Make_ItemUseAction_3() { Play_Item_Action_3(); }

void PuzzlePlay::finishItemUse(int& useCount) {
    ++useCount;
    UseItemTutorial = false;
    TouchLock = false;
    SelectCol = SelectRow = 0;
    DragDirection = 0;
    SelectBlockSprite = nullptr;
    ItemTargetSprite = nullptr;
    StoneInfectionRemoved = true;
    IceInfectionRemoved = true;
}

void PuzzlePlay::Play_Item_Action_1() {
    const int col = SelectCol;
    const int row = SelectRow;
    finishItemUse(UseItemCount_1);
    if (onBoard(col, row)) {
        CrashBlock_at_Point(col, row, 0.f);
    } else {
        platform::log("[PuzzlePlay] Play_Item_Action_1: no cell %d %d", col, row);
    }
    keepFalling();
}

void PuzzlePlay::Play_Item_Action_2() {
    platform::log("[PuzzlePlay] Play_Item_Action_2: the row and column clear is not built yet");
    finishItemUse(UseItemCount_2);
    keepFalling();
}

void PuzzlePlay::Play_Item_Action_3() {
    platform::log("[PuzzlePlay] Play_Item_Action_3: the colour clear is not built yet");
    finishItemUse(UseItemCount_3);
    keepFalling();
}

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
    // The blast schedules its own fall; this one, sooner, replaces it.
    stopActionsByTag(kTagFall);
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
        if (MainHud* h = hud()) h->Update_MissionCount();
    }
    if (Moving || IsTickMoving) return;
    Moving = true;
    for (auto& row : MatchChecked) {
        for (bool& checked : row) checked = false;
    }
    board_cells::setBothTouchDisable(true);
}
