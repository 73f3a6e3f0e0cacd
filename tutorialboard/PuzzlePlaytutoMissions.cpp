// The demo board's mission counters: the call-backs that count a removed object once its flight
// has landed, the statue collection step, the count queries over the cells and the lists, the
// random mission colour, and the target search by mission kind that the fish missile and the
// bubble gun aim with.
//
// Invariants:
// - every call-back adds exactly one to its counter; an in-flight count it lowers stays at 0
//   rather than going negative;
// - the panel refresh goes through the UI manager's main HUD and is skipped when there is none;
// - the target search only appends (x = column, y = row), visits rows from 0 and columns from 0,
//   and skips cells already aimed at (m_bTargetCell); a drop object's gravity step that would
//   leave the board counts as no step;
// - the mission colour draw never loops for ever: with no colour left to draw it logs and takes 0.
#include <cstddef>
#include <vector>

#include "hud/MainHud.h"
#include "level/MapData.h"
#include "platform/log.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"
#include "ui/UIManager.h"

using board_geometry::inGrid;

namespace {

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;

// Top kinds of a cell record.
constexpr int kTopBox = 2;

// Mission kinds of the target search.
constexpr int kFirstColourKind = 1;
constexpr int kLastColourKind = 9;
constexpr int kScoreKind = 10;
constexpr int kIceKind = 20;
constexpr int kDropKindFirst = 30;
constexpr int kDropKindLast = 32;
constexpr int kBadInfectionKind = 40;
constexpr int kColumnClearerKind = 50;
constexpr int kRowClearerKind = 51;
constexpr int kBombKind = 52;
constexpr int kFiveMatchKind = 53;
constexpr int kAreaInfectionKind = 90;
constexpr int kBoxKind = 100;
constexpr int kGoodInfectionKind = 130;
constexpr int kStatueKindFirst = 140;
constexpr int kStatueKindLast = 142;
constexpr int kButterflyKind = 150;

// The panel refresh after a counter rose; nothing without a HUD. A counter never makes the UI
// layer: a flight may land while the game is closing.
void refreshMissionPanel() {
    UIManager* ui = UIManager::PeekInstance();
    MainHud* hud = ui ? ui->getMainHud() : nullptr;
    if (hud) hud->Update_MissionCount();
}

// One landing: the counter rises, the count still in flight falls but not below 0.
void countLanding(int& counter, int& inFlight) {
    counter += 1;
    if (inFlight > 0) inFlight -= 1;
}

// A colour block of types 1 to 6 with nothing on top.
bool isPlainColour(const BlockTypeTuto& b) {
    return b.m_eBlockType >= BLOCK_COLOR_1 && b.m_eBlockType <= BLOCK_COLOR_6 && b.m_nTopType == 0;
}

bool isDropObject(int type) {
    return type == BLOCK_DROP_OBJECT_1 || type == BLOCK_DROP_OBJECT_2 || type == BLOCK_DROP_OBJECT_3;
}

// The neighbour one step along a gravity code; false for a code that names no direction or a step
// off the board.
bool gravityStep(int code, int col, int row, int& outCol, int& outRow) {
    int dc = 0;
    int dr = 0;
    switch (code) {
        case MAP_GRAVITY_LEFT: dc = -1; break;
        case MAP_GRAVITY_RIGHT: dc = 1; break;
        case MAP_GRAVITY_UP: dr = 1; break;
        case MAP_GRAVITY_DOWN: dr = -1; break;
        default: return false;
    }
    if (!inGrid(col + dc, row + dr)) return false;
    outCol = col + dc;
    outRow = row + dr;
    return true;
}

void append(std::vector<platform::Vec2>& out, int col, int row) { out.emplace_back(float(col), float(row)); }

}  // namespace

// ---- counter call-backs -------------------------------------------------------------------------

void PuzzlePlaytuto::UpCount_BreakIceBlock() {
    m_BreakIceObject += 1;
    refreshMissionPanel();
}

void PuzzlePlaytuto::UpCount_BreakButterFly() {
    m_BreakButterFly += 1;
    refreshMissionPanel();
}

void PuzzlePlaytuto::UpCount_BreakClock() {
    countLanding(m_BreakDropObject_1, m_nBreakDropObjectAfter[0]);
    refreshMissionPanel();
}

void PuzzlePlaytuto::UpCount_BreakClock_2() {
    countLanding(m_BreakDropObject_2, m_nBreakDropObjectAfter[1]);
    refreshMissionPanel();
}

void PuzzlePlaytuto::UpCount_BreakClock_3() {
    countLanding(m_BreakDropObject_3, m_nBreakDropObjectAfter[2]);
    refreshMissionPanel();
}

void PuzzlePlaytuto::UpCount_BreakBoxKey() {
    countLanding(m_BreakBoxObject_1, m_nBreakBoxObject_1After);
    refreshMissionPanel();
}

// The colour counters refresh no panel: their flights would start from getBlock_forMission.
void PuzzlePlaytuto::UpCount_BreakBlock1() { countLanding(m_nBreakBlock[0], m_nBreakBlockAfter[0]); }
void PuzzlePlaytuto::UpCount_BreakBlock2() { countLanding(m_nBreakBlock[1], m_nBreakBlockAfter[1]); }
void PuzzlePlaytuto::UpCount_BreakBlock3() { countLanding(m_nBreakBlock[2], m_nBreakBlockAfter[2]); }
void PuzzlePlaytuto::UpCount_BreakBlock4() { countLanding(m_nBreakBlock[3], m_nBreakBlockAfter[3]); }
void PuzzlePlaytuto::UpCount_BreakBlock5() { countLanding(m_nBreakBlock[4], m_nBreakBlockAfter[4]); }
void PuzzlePlaytuto::UpCount_BreakBlock6() { countLanding(m_nBreakBlock[5], m_nBreakBlockAfter[5]); }
void PuzzlePlaytuto::UpCount_BreakBlock7() { countLanding(m_nBreakBlock[6], m_nBreakBlockAfter[6]); }

// ---- the statue collection ----------------------------------------------------------------------

void PuzzlePlaytuto::UpCount_Statue_Object() {
    m_IsStatueAction = false;
    bool removed = false;
    for (auto it = m_vecStatue.begin(); it != m_vecStatue.end();) {
        platform::SpriteNode* sprite = it->m_pSprite;
        if (!sprite || sprite->isVisible()) {
            ++it;
            continue;
        }
        if (sprite->parent()) sprite->removeFromParent();
        it = m_vecStatue.erase(it);  // the walk goes on with the record that followed
        removed = true;
    }
    if (!removed) return;
    refreshMissionPanel();
    if (!m_Moving) setMovingFlag(true);
}

// ---- count queries ------------------------------------------------------------------------------

int PuzzlePlaytuto::getIceBlockCount(ENUM_OBJECT_ICE kind) const {
    int n = 0;
    for (const auto& row : m_Ice) {
        for (const Object_Ice_TypeTuto& ice : row) n += ice.m_eIceType == kind ? 1 : 0;
    }
    return n;
}

int PuzzlePlaytuto::GetIceBlockCountType1() const { return getIceBlockCount(ICE_ICE); }

int PuzzlePlaytuto::getUseBlockCount() const {
    int n = 0;
    for (const auto& row : m_bUseBlock) {
        for (bool used : row) n += used ? 1 : 0;
    }
    return n;
}

int PuzzlePlaytuto::getBlockCount(ENUM_BLOCK_TYPE type, ENUM_SPECIAL_BLOCK_TYPE special) const {
    int n = 0;
    for (const auto& row : m_Block) {
        for (const BlockTypeTuto& b : row) {
            if (b.m_eSpecialType != special) continue;
            if (type != BLOCK_EMPTY && b.m_eBlockType != type) continue;
            n += 1;
        }
    }
    return n;
}

int PuzzlePlaytuto::getStatueCount(int kind) const {
    int n = 0;
    for (const Object_StatueTuto& s : m_vecStatue) n += s.m_nKind == kind ? 1 : 0;
    return n;
}

int PuzzlePlaytuto::getStatueCount_EndCheck() const {
    int n = 0;
    for (const Object_StatueTuto& s : m_vecStatue) n += s.m_bFound ? 0 : 1;
    return n;
}

int PuzzlePlaytuto::getBigBoxCount_at_BoxType(ENUM_BLOCK_TYPE type) const {
    int n = 0;
    for (const BigBlockInfoTuto* big : m_vecBigBlock) {
        if (big && big->m_eType == type && big->m_nReservedHit < big->m_nHp) n += 1;
    }
    return n;
}

// ---- the mission colour -------------------------------------------------------------------------

void PuzzlePlaytuto::setting_Mission_Info() {
    // The index of the colour (colour - 1); 0 as well when no colour is free or without a header.
    const int colour = drawFreeMissionColour();
    m_SelectMissionIndex = colour > 0 ? colour - 1 : 0;
}

// The colour flights to the panel are not made on the demo board.
void PuzzlePlaytuto::getBlock_forMission(int, int, float) {}

// ---- the target search --------------------------------------------------------------------------

namespace {

// What a mission kind looks for in one cell (the drop objects have their own walk).
enum class Wanted {
    None, Colour, SpecialOnPlain, Ice, BadInfection, ColumnClearer, RowClearer, Bomb, FiveMatch,
    AreaInfection, Box, NotGoodInfected, HiddenTile, Butterfly,
};

Wanted wantedFor(int kind) {
    if (kind >= kFirstColourKind && kind <= kLastColourKind) return Wanted::Colour;
    if (kind >= kStatueKindFirst && kind <= kStatueKindLast) return Wanted::HiddenTile;
    switch (kind) {
        case kScoreKind: return Wanted::SpecialOnPlain;
        case kIceKind: return Wanted::Ice;
        case kBadInfectionKind: return Wanted::BadInfection;
        case kColumnClearerKind: return Wanted::ColumnClearer;
        case kRowClearerKind: return Wanted::RowClearer;
        case kBombKind: return Wanted::Bomb;
        case kFiveMatchKind: return Wanted::FiveMatch;
        case kAreaInfectionKind: return Wanted::AreaInfection;
        case kBoxKind: return Wanted::Box;
        case kGoodInfectionKind: return Wanted::NotGoodInfected;
        case kButterflyKind: return Wanted::Butterfly;
        default: return Wanted::None;
    }
}

bool cellServes(Wanted wanted, int kind, const BlockTypeTuto& b, int bottom) {
    switch (wanted) {
        case Wanted::Colour: return b.m_eBlockType == kind && b.m_nTopType == 0 && b.m_eSpecialType == SPECIAL_NONE;
        case Wanted::SpecialOnPlain: return isPlainColour(b) && b.m_eSpecialType != SPECIAL_NONE;
        case Wanted::Ice: return bottom == ICE_ICE;
        case Wanted::BadInfection: return bottom == ICE_BAD_INFECTION;
        case Wanted::ColumnClearer: return isPlainColour(b) && b.m_eSpecialType == SPECIAL_COLUMN;
        case Wanted::RowClearer: return isPlainColour(b) && b.m_eSpecialType == SPECIAL_ROW;
        case Wanted::Bomb: return isPlainColour(b) && b.m_eSpecialType == SPECIAL_BOMB;
        case Wanted::FiveMatch: return isPlainColour(b) && b.m_eSpecialType == SPECIAL_FIVE_MATCH;
        case Wanted::AreaInfection: return b.m_eBlockType == BLOCK_AREA_INFECTION;
        case Wanted::Box: return b.m_nTopType == kTopBox;
        case Wanted::NotGoodInfected: return b.m_pSprite && bottom != ICE_GOOD_INFECTION;
        case Wanted::HiddenTile: return bottom == ICE_HIDDEN_TILE;
        case Wanted::Butterfly: return b.m_eBlockType == BLOCK_BUTTERFLY_STONE;
        case Wanted::None: return false;
    }
    return false;
}

}  // namespace

void PuzzlePlaytuto::FindBlockPos_at_MissionType(int missionKind, std::vector<platform::Vec2>& out) {
    if (missionKind >= kDropKindFirst && missionKind <= kDropKindLast) {
        appendDropObjectWays(out);
        return;
    }
    const Wanted wanted = wantedFor(missionKind);
    if (wanted == Wanted::None) {
        platform::log("[PuzzlePlaytuto] FindBlockPos_at_MissionType: mission kind %d has no cells", missionKind);
        return;
    }
    const std::size_t before = out.size();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!m_bTargetCell[r][c] && cellServes(wanted, missionKind, m_Block[r][c], m_Ice[r][c].m_eIceType)) {
                append(out, c, r);
            }
        }
    }
    if (missionKind != kScoreKind || out.size() != before) return;
    // No special on the board: any plain colour block serves the score.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockTypeTuto& b = m_Block[r][c];
            if (!m_bTargetCell[r][c] && isPlainColour(b) && b.m_eSpecialType == SPECIAL_NONE) append(out, c, r);
        }
    }
}

void PuzzlePlaytuto::appendDropObjectWays(std::vector<platform::Vec2>& out) {
    const MapData* area = currentArea();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (m_bTargetCell[r][c] || !isDropObject(m_Block[r][c].m_eBlockType)) continue;
            if (!area) {
                platform::log("[PuzzlePlaytuto] FindBlockPos_at_MissionType: no current area for the drop objects");
                return;
            }
            int nc = 0;
            int nr = 0;
            if (gravityStep(area->GravityLayer[MapCellIndex(r, c)], c, r, nc, nr)) {
                append(out, nc, nr);
                continue;
            }
            // No step: the object waits for an exit, so the exits are what it needs.
            for (const platform::Vec2& exit : area->OutGatePoint) {
                const int ec = int(exit.x);
                const int er = int(exit.y);
                if (inGrid(ec, er)) {
                    append(out, ec, er);
                } else {
                    platform::log("[PuzzlePlaytuto] FindBlockPos_at_MissionType: exit %d %d is off the board", ec, er);
                }
            }
        }
    }
}
