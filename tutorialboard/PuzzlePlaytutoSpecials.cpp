// Firing the demo board's specials: the dispatcher every caller goes through, its end-bonus
// variant, the hit of a waiting bomb's bottom layer and the colour-clear end, with the few
// operations of the colour clear that no demonstration reaches.
//
// The dispatcher looks at the cell's web first: a web with its "Spider" child takes the firing and
// the special under it stays for a later hit. Otherwise the special's kind decides; every kind that
// fires adds one to its own firing counter and yields 1, the others yield 0.
//
// Invariants:
// - the pending fall (tag kTagFallStart) is stopped before a row clear, a column clear or a bomb
//   starts, except while a combination or colour clear runs (m_bComboAction): those end with a
//   fall of their own;
// - a five-match fired here only plays its animation and leaves the board; it sets m_bComboAction,
//   which stays set until EqualBlock_Crash_End;
// - cells outside the 9 x 9 grid are refused with a log line and nothing is read or written.
#include "tutorialboard/PuzzlePlaytuto.h"

#include <vector>

#include "board/BoardGeometry.h"
#include "common/SoundManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace act = platform::act;
using board_geometry::inGrid;

namespace {

constexpr int kTopWeb = 1;
constexpr const char* kWebChild = "Spider";

// The radius of a bomb fired by the dispatcher and by the end bonus.
constexpr int kBombRadius = 2;
constexpr int kEndingBombRadius = 1;

constexpr const char* kFiveMatchSound = "EFF_spec_bl_rainbow";

// The debris of CreateEffect_LineBoomCrash: four pieces, one per quadrant around the point.
constexpr const char* kDebrisFrames[4] = {
    "eff_hor_big_center_piece0001.png", "eff_hor_big_center_piece0002.png",
    "eff_hor_big_center_piece0003.png", "eff_hor_big_center_piece0004.png"};
constexpr float kDebrisOffsets[4][2] = {{-10.f, 10.f}, {10.f, 10.f}, {-10.f, -10.f}, {10.f, -10.f}};
constexpr int kZDebris = 2100;
constexpr float kDebrisTime = 1.8f;
constexpr float kDebrisFall = 300.f;
constexpr float kDebrisDrift = 50.f;
constexpr float kDebrisTurn = 360.f;
constexpr float kDebrisFadeWait = 1.5f;
constexpr float kDebrisFade = 0.3f;

// The shake Action_Quake builds: six moves of 0.07 s between (4, 4) and (-4, -4), then home.
constexpr float kQuakeStep = 0.07f;
constexpr float kQuakeReach = 4.f;
constexpr int kQuakeMoves = 6;

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

bool hasWeb(const BlockTypeTuto& cell) {
    return cell.m_nTopType == kTopWeb && cell.m_pSprite && cell.m_pSprite->childByName(kWebChild);
}

}  // namespace

// ---- the dispatchers ----------------------------------------------------------------------------

namespace {

// Which dispatcher fires: the end bonus starts its line clears and fish differently and blasts a
// smaller square.
enum class Firing { Normal, EndBonus };

// The pending fall stops before a clear or a bomb unless a combination runs.
void stopFallUnlessCombo(PuzzlePlaytuto& board, const char* stopLog) {
    if (board.m_bComboAction) return;
    board.stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
    platform::log("%s", stopLog);
}

// The special of `cell` at (col, row), once the web had its turn; 1 when one fired.
int fireSpecial(PuzzlePlaytuto& board, BlockTypeTuto& cell, int col, int row, float delay, Firing firing) {
    const bool ending = firing == Firing::EndBonus;
    switch (cell.m_eSpecialType) {
        case SPECIAL_ROW:
            stopFallUnlessCombo(board, "stopAllActions Point :: 3");
            if (ending) {
                board.Width_Crash_OneLine_EndingAction(col, row, delay);
            } else {
                board.Width_Crash_OneLine(col, row, delay);
            }
            board.setBreakSpecialLineWidth(board.getBreakSpecialLineWidth() + 1);
            return 1;
        case SPECIAL_COLUMN:
            stopFallUnlessCombo(board, "stopAllActions Point :: 4");
            if (ending) {
                board.Height_Crash_OneLine_EndingAction(col, row, delay);
            } else {
                board.Height_Crash_OneLine(col, row, delay);
            }
            board.setBreakSpecialLineHeight(board.getBreakSpecialLineHeight() + 1);
            return 1;
        case SPECIAL_BOMB:
            stopFallUnlessCombo(board, "stopAllActions Point :: 5");
            board.Boom_Crash_Part1(col, row, ending ? kEndingBombRadius : kBombRadius, delay);
            board.setBreakSpecialBoom(board.getBreakSpecialBoom() + 1);
            return 1;
        case SPECIAL_BOTTOM_HIT_1:
        case SPECIAL_BOTTOM_HIT_2:
            // A bomb waiting for its second blast: the cascade sets that off; here only the cell's
            // bottom layer is hit.
            board.crashBottomLayerOfSpecial(col, row);
            return 0;
        case SPECIAL_FIVE_MATCH:
            board.stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
            board.setMoving(false);
            platform::log("stopAllActions Point :: 6");
            board.stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
            platform::log("stopAllActions Point :: 10");
            board.m_bComboAction = true;
            board.Delete_Block_None_Action(col, row, 0.f);
            board.Make_SpineEffect_FiveMatch(board.m_posCell[row][col]);
            playSound(kFiveMatchSound);
            board.setBreakSpecialFiveCrash(board.getBreakSpecialFiveCrash() + 1);
            return 1;
        case SPECIAL_FISH:
            if (ending) {
                // The fish of the end bonus stays on its cell while its missile flies.
                platform::log("stopAllActions Point :: 6");
                board.stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
                board.setMoving(false);
                board.Serch_CrashBlock_for_Fish(cell, 0, delay);
                playSound(kFiveMatchSound);
            } else {
                board.stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
                platform::log("stopAllActions Point :: 7");
                board.Serch_CrashBlock_for_Fish(cell, 0, delay);
                board.Delete_Block_None_Action(col, row, 0.f);
            }
            board.setBreakSpecialFish(board.getBreakSpecialFish() + 1);
            return 1;
        default: return 0;
    }
}

}  // namespace

int PuzzlePlaytuto::SpecialBlock_Crash(BlockTypeTuto& cell, int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] SpecialBlock_Crash: no cell %d %d", col, row);
        return 0;
    }
    m_bMoveLock[row][col] = false;
    if (hasWeb(m_Block[row][col])) {
        // After the first ending blast the web goes silently.
        removeWebLock(col, row, !m_bEndingBlast);
        return 0;
    }
    return fireSpecial(*this, cell, col, row, delay, Firing::Normal);
}

int PuzzlePlaytuto::SpecialBlock_Crash_EndingAction(BlockTypeTuto& cell, int col, int row, float delay) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] SpecialBlock_Crash_EndingAction: no cell %d %d", col, row);
        return 0;
    }
    // The end bonus keeps the cell's busy flag.
    if (hasWeb(m_Block[row][col])) {
        removeWebLock(col, row, !m_bEndingBlast);
        return 0;
    }
    return fireSpecial(*this, cell, col, row, delay, Firing::EndBonus);
}

void PuzzlePlaytuto::crashBottomLayerOfSpecial(int col, int row) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] crashBottomLayerOfSpecial: no cell %d %d", col, row);
        return;
    }
    // The same hit as at the end of a removal: one hit on the bottom layer, and a bad infection
    // left there is taken off and counted.
    Delay_RemoveBlock(nullptr, col, row);
}

// ---- the colour clear's end and the operations no demonstration reaches ---------------------------

void PuzzlePlaytuto::EqualBlock_Crash_End() { m_bComboAction = false; }

void PuzzlePlaytuto::EqualBlock_Crash(BlockTypeTuto&, int col, int row) {
    if (!inGrid(col, row)) {
        platform::log("[PuzzlePlaytuto] EqualBlock_Crash: no cell %d %d", col, row);
        return;
    }
    platform::log("stopAllActions Point :: 10");
    stopActionsByTag(kTagFallStart);
    m_bComboAction = true;
    Delete_Block_None_Action(col, row, 0.f);
    Make_SpineEffect_FiveMatch(m_posCell[row][col]);
}

void PuzzlePlaytuto::EqualCrash_Crash(int col, int row, int) { Delete_Block_None_Action(col, row, 0.f); }

void PuzzlePlaytuto::CreateEffect_Equal_NormalSprite(int, int) {}
void PuzzlePlaytuto::Wave_Width(int, int) {}
void PuzzlePlaytuto::Wave_Height(int, int) {}

void PuzzlePlaytuto::CreateEffect_LineBoomCrash(const platform::Vec2& position, float delay) {
    const float wait = delay > 0.f ? delay : 0.f;
    for (int i = 0; i < 4; ++i) {
        platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName(kDebrisFrames[i]);
        if (!piece) {
            platform::log("[PuzzlePlaytuto] CreateEffect_LineBoomCrash: no frame %s", kDebrisFrames[i]);
            continue;
        }
        const float side = kDebrisOffsets[i][0] < 0.f ? -1.f : 1.f;
        piece->setPosition(position + platform::Vec2(kDebrisOffsets[i][0], kDebrisOffsets[i][1]));
        piece->setVisible(false);
        addChild(piece, kZDebris);
        // Each piece flies out to its own side, falls and turns, and fades at the end.
        piece->run(act::sequence(
            {act::wait(wait), act::show(),
             act::together({act::rotateBy(kDebrisTime, side * kDebrisTurn),
                            act::ease(act::EaseKind::QuadIn,
                                      act::moveBy(kDebrisTime, platform::Vec2(side * kDebrisDrift, -kDebrisFall))),
                            act::sequence({act::wait(kDebrisFadeWait), act::fadeOut(kDebrisFade)})}),
             act::removeSelf()}));
    }
}

void PuzzlePlaytuto::Action_Quake() {
    // The shake is built as on the game board, but the demo board stays where it is: the action is
    // never run (it is released with the frame's pool).
    std::vector<platform::Action*> moves;
    for (int i = 0; i < kQuakeMoves; ++i) {
        const float reach = i % 2 == 0 ? kQuakeReach : -kQuakeReach;
        moves.push_back(act::moveTo(kQuakeStep, platform::Vec2(reach, reach)));
    }
    moves.push_back(act::moveTo(kQuakeStep, platform::Vec2(0.f, 0.f)));
    act::sequence(moves);
}
