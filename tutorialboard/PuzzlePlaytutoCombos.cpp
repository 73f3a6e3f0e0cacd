// The demo board's combinations of two swapped specials and the relays that follow them.
//
// The swap (PuzzlePlaytutoMatch.cpp) picks the combination from the pair of specials and runs it
// after its delay; each one reads the swap from m_ChangePos: [0], [1] the destination (which holds
// the moved block by then) and [2], [3] the start. In a pair with a five-match, the five-match is
// the start cell when its special is the five-match and the destination otherwise.
//
// Invariants:
// - every combination keeps m_bComboAction set while it runs, and its last step (or the relay's)
//   is a pending fall (tag kTagFallStart) that first clears it with EqualBlock_Crash_End; the
//   five-match with a plain block leaves that to the colour clear it starts;
// - the double five-match visits the same cells in the same order when it hands out the laser
//   delays as when it counted them, so every delay of the list is used exactly once;
// - the five-match with a clearer or a bomb converts only the colour its relay fires, so no special
//   it makes is left standing;
// - the relays only fire cells whose colour and kind were stored by the call-back just before;
// - a swap cell outside the 9 x 9 grid is refused with a log line, and the combination still ends
//   with its fall so that the board never stays locked.
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/BoardGeometry.h"
#include "board/BoxLayers.h"
#include "common/SoundManager.h"
#include "platform/action.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace act = platform::act;
using board_geometry::inGrid;

namespace {

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;
constexpr int kTopNone = 0;
constexpr int kTopWeb = 1;
constexpr int kTopBox = 2;

// The double five-match: the lasers' start delays are spread over 2.3 s as if all 81 cells took
// part, then mixed between the two halves of the list.
constexpr float kLaserSpread = 2.3f;
constexpr float kLaserSlots = 81.f;  // k x 2.3 / 81 s (0.02839506 s a slot) for the k-th cell
constexpr int kDelayExchanges = 200;
constexpr float kLaserLifetime = 2.3f;
constexpr float kWhiteTintTime = 0.2f;
constexpr float kAfterLastLaser = 0.2f;  // the call-back after the last laser's start
constexpr float kSweepStep = 0.05f;      // removal delay per (row + column)
constexpr float kSweepFallWait = 1.1f;
constexpr int kCellHitMode = 100;        // the stone and infection hit of one cell

// The five-match with a clearer or a bomb.
constexpr float kConvertWait = 2.3f;  // from the conversion to the call-back and its relay
constexpr int kShapeRowClearer = 1;
constexpr int kShapeColumnClearer = 2;
constexpr int kShapeBomb = 3;
constexpr int kNoFlash = 1;
constexpr float kRelayFallWait = 0.4f;

// The other pairs.
constexpr int kClearerBombMap = 4;  // the demonstration whose overlay a bomb + clearer hides
constexpr int kClearerBombTuto = 1;
constexpr float kClearerBombRocketsAt = 0.2f;
constexpr float kClearerBombLinesAt = 0.5f;
constexpr float kClearerBombFallWait = 2.3f;
constexpr float kCrossVerticalAt = 0.2f;
constexpr float kCrossFallWait = 0.8f;
constexpr int kDoubleBombRadius = 2;
constexpr float kDoubleBombFallWait = 0.4f;
constexpr int kFishMissiles = 3;
constexpr float kFishMissileStep = 0.1f;
constexpr float kFishFallWait = 0.5f;

// The box object a five-match combination uncovers flies to its mission.
constexpr const char* kBoxObjectIcon = "icon_object_mission_b.png";
constexpr int kBoxObjectFlightMode = 5;
constexpr int kBoxObjectFlightCount = 1;

constexpr const char* kFiveMatchSound = "EFF_spec_bl_rainbow";
constexpr const char* kDoubleBombSound = "EFF_spec_bl_bomb";
constexpr const char* kCollectSound = "EFF_spec_bl_get";

void playSound(const char* name) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlaySoundEffect(name, static_cast<long long>(PuzzlePlaytuto::kSoundInterval), false);
    }
}

struct Cell {
    int col;
    int row;
};

// The two cells of the swap being played: the destination and the start.
Cell destinationOf(const PuzzlePlaytuto& board) { return {board.m_ChangePos[0], board.m_ChangePos[1]}; }
Cell startOf(const PuzzlePlaytuto& board) { return {board.m_ChangePos[2], board.m_ChangePos[3]}; }

// Both swap cells on the grid; otherwise a log line naming the combination.
bool swapOnGrid(const PuzzlePlaytuto& board, const char* name) {
    const Cell d = destinationOf(board);
    const Cell s = startOf(board);
    if (inGrid(d.col, d.row) && inGrid(s.col, s.row)) return true;
    platform::log("[PuzzlePlaytuto] %s: swap cells off the board %d %d %d %d", name, d.col, d.row, s.col, s.row);
    return false;
}

// The five-match of a five-match pair and the cell it was swapped with.
struct FivePair {
    Cell five;
    Cell other;
};
FivePair fivePairOf(const PuzzlePlaytuto& board) {
    const Cell d = destinationOf(board);
    const Cell s = startOf(board);
    if (board.m_Block[s.row][s.col].m_eSpecialType == SPECIAL_FIVE_MATCH) return {s, d};
    return {d, s};
}

// The start delay of the double five-match's k-th laser; 81 cells spread exactly over 2.3 s.
float laserDelay(int k) { return static_cast<float>(k) * kLaserSpread / kLaserSlots; }

// The stone and infection hit of one cell, as a laser or the five-match itself deals it.
void hitStonesAndInfections(PuzzlePlaytuto& board, int col, int row, float delay) {
    board.Crash_Stone_Infection_Object(col, row, kCellHitMode, delay);
    board.Crash_Stone_Object_Delay(col, row, kCellHitMode, delay);
    board.Create_Fill_Infection_Object(col, row, 0);
}

// One layer off the box on (col, row), as the five-match combinations take it: the outer part
// leaves by its own exit; the bottom goes at once, uncovers the block and, over a box object,
// collects the object. Nothing but the cell's stone-hit flag changes when the sprite carries no
// part.
void hitBoxLayer(PuzzlePlaytuto& board, int col, int row) {
    BlockTypeTuto& cell = board.m_Block[row][col];
    board.m_bStoneHit2[row][col] = false;
    platform::SpriteNode* sprite = cell.m_pSprite;
    const box_layers::Taken taken = box_layers::takeOuter(sprite);
    if (taken.layer == box_layers::Layer::None) return;
    platform::Node* part = taken.part;
    if (taken.layer != box_layers::Layer::Bottom) {
        PuzzlePlaytuto* self = &board;
        part->run(box_layers::leaveAction(taken, [self, part] { self->Remove_Delete_Effect(part); }));
        return;
    }
    board.Remove_Delete_Effect(part);
    cell.m_nTopType = kTopNone;
    if (cell.m_eBlockType != BLOCK_BOX_OBJECT) return;
    board.Remove_Delete_Effect(sprite);
    cell = BlockTypeTuto();
    const platform::Vec2 world = board.toWorld(board.m_posCell[row][col]);
    const float flight = board.Make_GetAction(kBoxObjectIcon, world, kBoxObjectFlightMode, kBoxObjectFlightCount);
    // The count lands with the flight, even when the board has moved on by then.
    platform::Ref<PuzzlePlaytuto> hold(&board);
    platform::Node* runner = GameManager::PeekInstance();
    if (!runner) runner = &board;
    runner->run(act::sequence({act::wait(flight), act::call([hold] { hold->UpCount_BreakBoxKey(); })}));
    board.m_nBreakBoxObject_1After += 1;
    playSound(kCollectSound);
}

// What a laser of a five-match combination does to a covered cell: a web goes, a box loses a layer.
void hitCover(PuzzlePlaytuto& board, int col, int row) {
    const int top = board.m_Block[row][col].m_nTopType;
    if (top == kTopWeb) board.removeWebLock(col, row, true);
    if (top == kTopBox) hitBoxLayer(board, col, row);
}

// The shared first half of the five-match with a clearer (`bombs` false) or a bomb: lasers to
// every block of `colour` without a special; uncovered ones become specials without their flash,
// covered ones lose their cover instead. The call-back follows 2.3 s later.
void convertColour(PuzzlePlaytuto& board, const char* logText, bool bombs,
                   void (PuzzlePlaytuto::*callBack)()) {
    platform::log("%s", logText);
    board.stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
    board.m_bComboAction = true;
    if (swapOnGrid(board, bombs ? "CrashAction_Equal_Boom" : "CrashAction_Equal_WH")) {
        const FivePair pair = fivePairOf(board);
        const platform::Vec2 source = board.m_posCell[pair.five.row][pair.five.col];
        // The colour is the swapped special's, for clearers as for bombs: its relay fires that
        // colour, so a colour drawn at random could convert clearers the relay never fires.
        const int colour = board.m_Block[pair.other.row][pair.other.col].m_eBlockType;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                BlockTypeTuto& cell = board.m_Block[r][c];
                if (cell.m_eBlockType == BLOCK_EMPTY || cell.m_eBlockType != colour ||
                    cell.m_eSpecialType != SPECIAL_NONE) {
                    continue;
                }
                board.CreateEffect_Equal_Lazer(cell, source, 0.f, 0.f);
                if (cell.m_nTopType == kTopNone) {
                    const int shape =
                        bombs ? kShapeBomb
                              : (platform::random::randInt(0, 1) == 0 ? kShapeRowClearer : kShapeColumnClearer);
                    board.Make_SpecialBlockInfo(cell, shape, 0, 0, kNoFlash, false);
                } else {
                    hitCover(board, c, r);
                }
            }
        }
    }
    board.m_bComboAction = true;
    PuzzlePlaytuto* self = &board;
    board.run(act::sequence({act::wait(kConvertWait), act::call([self, callBack] { (self->*callBack)(); })}));
}

// The shared second half: the five-match goes without its effect and the relay fires the swapped
// special's colour.
void fireConverted(PuzzlePlaytuto& board, const char* name, const char* logText, int relayKind,
                   void (PuzzlePlaytuto::*relay)()) {
    platform::log("%s", logText);
    board.stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
    board.m_bComboAction = true;
    if (swapOnGrid(board, name)) {
        const FivePair pair = fivePairOf(board);
        board.m_eRelayBlockType = board.m_Block[pair.other.row][pair.other.col].m_eBlockType;
        board.Delete_Block_None_Action(pair.five.col, pair.five.row, 0.f);
    } else {
        board.m_eRelayBlockType = 0;
    }
    board.m_eRelaySpecialType = relayKind;
    (board.*relay)();
}

// Fires every special of the relay's colour whose kind `fires` accepts, then ends the combination.
template <class Fires>
void relayFire(PuzzlePlaytuto& board, bool kindAccepted, Fires fires, const char* logText) {
    if (board.m_eRelayBlockType != 0 && kindAccepted) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                BlockTypeTuto& cell = board.m_Block[r][c];
                if (cell.m_eBlockType == board.m_eRelayBlockType && fires(cell.m_eSpecialType)) {
                    board.SpecialBlock_Crash(cell, c, r, 0.f);
                }
            }
        }
    } else {
        platform::log("[PuzzlePlaytuto] relay without a colour or kind: %d %d", board.m_eRelayBlockType,
                      board.m_eRelaySpecialType);
    }
    // The end comes even when nothing fired, so the combination flag never stays set.
    platform::log("%s", logText);
    board.stopActionsByTag(PuzzlePlaytuto::kTagFallStart);
    board.runTaggedFall(kRelayFallWait, true);
}

}  // namespace

// ---- two five-matches ---------------------------------------------------------------------------

void PuzzlePlaytuto::CrashAction_Equal_Equal() {
    platform::log("stopAllActions Point :: 16");
    stopActionsByTag(kTagFallStart);
    m_bComboAction = true;
    CrashAction_Equal_Equal_infectionAction(m_ChangePos[0], m_ChangePos[1]);
}

void PuzzlePlaytuto::CrashAction_Equal_Equal_infectionAction(int col, int row) {
    platform::Vec2 source;
    if (inGrid(col, row)) {
        platform::SpriteNode* from = m_Block[row][col].m_pSprite;
        source = from ? from->position() : m_posCell[row][col];
    } else {
        platform::log("[PuzzlePlaytuto] CrashAction_Equal_Equal_infectionAction: no cell %d %d", col, row);
    }
    playSound(kFiveMatchSound);

    auto takesPart = [this](int c, int r) { return m_Block[r][c].m_pSprite && m_Block[r][c].m_nTopType == kTopNone; };
    std::vector<float> delays;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (takesPart(c, r)) delays.push_back(laserDelay(static_cast<int>(delays.size()) + 1));
        }
    }
    const int n = static_cast<int>(delays.size());
    // Each exchange takes one entry from the first half (up to h) and one from the second.
    if (n >= 2) {
        const int h = (n - 1) / 2;
        for (int i = 0; i < kDelayExchanges; ++i) {
            const int a = platform::random::randInt(0, h);
            const int b = platform::random::randInt(h + 1, n - 1);
            std::swap(delays[static_cast<std::size_t>(a)], delays[static_cast<std::size_t>(b)]);
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!takesPart(c, r)) continue;
            const float d = delays.back();
            delays.pop_back();
            BlockTypeTuto& cell = m_Block[r][c];
            CreateEffect_Equal_Lazer(cell, source, d, kLaserLifetime);
            Crash_Stone_Infection_Object(c, r, kCellHitMode, d);
            Crash_Stone_Object_Delay(c, r, kCellHitMode, d);
            Create_Fill_Infection_Object(c, r, 0);
            // The laser may have left the cell by now; the tint goes to the sprite it struck.
            if (platform::SpriteNode* sprite = cell.m_pSprite) {
                sprite->run(act::sequence({act::wait(d), act::tintTo(kWhiteTintTime, 255, 255, 255)}));
            }
        }
    }
    const float wait = laserDelay(n) + kAfterLastLaser;
    run(act::sequence({act::wait(wait), act::call([this] { CrashAction_Equal_Equal_CallBack(); })}));
}

void PuzzlePlaytuto::CrashAction_Equal_Equal_CallBack() {
    // A diagonal sweep from the bottom-left corner: (row + column) x 0.05 s, 0.8 s at the far corner.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& cell = m_Block[r][c];
            if (cell.m_nTopType == kTopNone && cell.m_pSprite) {
                Delete_Block_Action(c, r, static_cast<float>(r + c) * kSweepStep);
            } else if (cell.m_nTopType == kTopWeb) {
                removeWebLock(c, r, true);
            } else if (cell.m_nTopType == kTopBox) {
                hitBoxLayer(*this, c, r);
            }
        }
    }
    runTaggedFall(kSweepFallWait, true);
}

// ---- a five-match and a plain block ---------------------------------------------------------------

void PuzzlePlaytuto::CrashAction_Equal_Normal() {
    platform::log("stopAllActions Point :: 17");
    stopActionsByTag(kTagFallStart);
    m_bComboAction = true;
    if (!swapOnGrid(*this, "CrashAction_Equal_Normal")) {
        runTaggedFall(0.f, true);
        return;
    }
    const FivePair pair = fivePairOf(*this);
    const int colour = m_Block[pair.other.row][pair.other.col].m_eBlockType;
    const int c = pair.five.col;
    const int r = pair.five.row;
    hitStonesAndInfections(*this, c, r, 0.f);
    Delete_Block_None_Action(c, r, 0.f);
    FiveMatchBlock_Action(static_cast<ENUM_BLOCK_TYPE>(colour), m_posCell[r][c]);
    setBreakSpecialFiveCrash(getBreakSpecialFiveCrash() + 1);
}

// ---- a five-match and a clearer, a five-match and a bomb -------------------------------------------

void PuzzlePlaytuto::CrashAction_Equal_WH() {
    convertColour(*this, "stopAllActions Point :: 18", false, &PuzzlePlaytuto::CrashAction_Equal_WH_CallBack);
}

void PuzzlePlaytuto::CrashAction_Equal_Boom() {
    convertColour(*this, "stopAllActions Point :: 20", true, &PuzzlePlaytuto::CrashAction_Equal_Boom_CallBack);
}

void PuzzlePlaytuto::CrashAction_Equal_WH_CallBack() {
    fireConverted(*this, "CrashAction_Equal_WH_CallBack", "stopAllActions Point :: 19", SPECIAL_ROW,
                  &PuzzlePlaytuto::Relay_WH_Crash);
}

void PuzzlePlaytuto::CrashAction_Equal_Boom_CallBack() {
    fireConverted(*this, "CrashAction_Equal_Boom_CallBack", "stopAllActions Point :: 21", SPECIAL_BOMB,
                  &PuzzlePlaytuto::Relay_Boom_Crash);
}

void PuzzlePlaytuto::Relay_WH_Crash() {
    const bool kind = m_eRelaySpecialType == SPECIAL_ROW || m_eRelaySpecialType == SPECIAL_COLUMN;
    relayFire(*this, kind, [](int s) { return s == SPECIAL_ROW || s == SPECIAL_COLUMN; }, "stopAllActions Point :: 11");
}

void PuzzlePlaytuto::Relay_Boom_Crash() {
    relayFire(*this, m_eRelaySpecialType == SPECIAL_BOMB, [](int s) { return s == SPECIAL_BOMB; },
              "stopAllActions Point :: 12");
}

// ---- the other pairs ------------------------------------------------------------------------------

void PuzzlePlaytuto::CrashAction_WH_Boom() {
    if (getMapIndex() == kClearerBombMap && getTutoIndex() == kClearerBombTuto) setting_tutorial_Off();
    m_bComboAction = true;
    if (swapOnGrid(*this, "CrashAction_WH_Boom")) {
        const Cell d = destinationOf(*this);
        const Cell s = startOf(*this);
        run(act::sequence({act::wait(kClearerBombRocketsAt),
                           act::call([this, d] { Create_Eff_Stripe2(d.col, d.row, 0, 0.f); })}));
        Delete_Block_None_Action(s.col, s.row, 0.f);
        Delete_Block_None_Action(d.col, d.row, 0.f);
        Height_Crash_ThreeLine(d.col, d.row, kClearerBombLinesAt);
        Width_Crash_ThreeLine(d.col, d.row, kClearerBombLinesAt);
    }
    runTaggedFall(kClearerBombFallWait, true);
}

void PuzzlePlaytuto::CrashAction_WH_WH() {
    if (swapOnGrid(*this, "CrashAction_WH_WH")) {
        const Cell d = destinationOf(*this);
        const Cell s = startOf(*this);
        // Whichever clearers met, the cross is the same: the row at once, the column 0.2 s later.
        Delete_Block_None_Action(s.col, s.row, 0.f);
        Create_Eff_Stripe(d.col, d.row, 0, 0.f);
        Create_Eff_Stripe(d.col, d.row, 1, kCrossVerticalAt);
        Width_Crash(d.col, d.row, 0.f);
        Height_Crash(d.col, d.row, kCrossVerticalAt);
    }
    runTaggedFall(kCrossFallWait, true);
}

void PuzzlePlaytuto::CrashAction_Boom_Boom() {
    if (swapOnGrid(*this, "CrashAction_Boom_Boom")) {
        const Cell d = destinationOf(*this);
        const Cell s = startOf(*this);
        // Two bombs make one blast of the bomb's own radius on the destination.
        Delete_Block_None_Action(s.col, s.row, 0.f);
        playSound(kDoubleBombSound);
        Boom_Crash_Part1(d.col, d.row, kDoubleBombRadius, 0.f);
    }
    runTaggedFall(kDoubleBombFallWait, true);
}

void PuzzlePlaytuto::CrashAction_Square_Square() {
    m_bComboAction = true;
    if (swapOnGrid(*this, "CrashAction_Square_Square")) {
        const Cell d = destinationOf(*this);
        const Cell s = startOf(*this);
        // No missile aims at the two fish themselves.
        m_bTargetCell[s.row][s.col] = true;
        m_bTargetCell[d.row][d.col] = true;
        for (int i = 0; i < kFishMissiles; ++i) {
            Serch_CrashBlock_for_Fish(m_Block[s.row][s.col], 0, static_cast<float>(i) * kFishMissileStep);
            setBreakSpecialFish(getBreakSpecialFish() + 1);
        }
        Delete_Block_None_Action(s.col, s.row, 0.f);
        Delete_Block_None_Action(d.col, d.row, 0.f);
    }
    runTaggedFall(kFishFallWait, true);
}

// ---- call-backs no flow reaches --------------------------------------------------------------------

void PuzzlePlaytuto::CrashAction_Equal_Normal_CallBack() { m_bComboAction = false; }
void PuzzlePlaytuto::CrashAction_WH_Boom_CallBack() {}
void PuzzlePlaytuto::CrashAction_WH_WH_CallBack() {}
void PuzzlePlaytuto::CrashAction_Boom_Boom_CallBack() {}
void PuzzlePlaytuto::CrashAction_Square_Square_CallBack() {}
