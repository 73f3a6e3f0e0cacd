// Older start-item code that no caller reaches: the placement by booster slot driven by the loaded
// start-item flags (which nothing writes; they are only read here), the boat's look-at angle and
// the special-bomb set-up. Kept as built; the live opening is in PuzzlePlayStartItems.cpp, whose
// cell mix and placement this code shares.
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "board/PuzzlePlay.h"
#include "platform/random.h"
#include "savedata/UserSaveData.h"

namespace {

constexpr int kPlainCellKind = 1000;
constexpr int kBoosterSetCue = 22;
constexpr float kDegreesPerRadian = 57.29578f;
// The maker kinds.
constexpr int kMakeColumn = 1;
constexpr int kMakeRow = 2;
constexpr int kMakeBomb = 3;
constexpr int kMakeFiveMatch = 4;
constexpr int kMakeFish = 5;

struct StartFlags {
    bool one = false;
    bool two = false;
    bool three = false;
};

StartFlags loadedFlags() {
    StartFlags f;
    if (const UserSaveData* save = UserSaveData::GetInstance()) {
        f.one = save->getIsUsedStartItem_1();
        f.two = save->getIsUsedStartItem_2();
        f.three = save->getIsUsedStartItem_3();
    }
    return f;
}

// Slot n's chosen cell (StartItems[n]) becomes `kind` (0: nothing placed, with the sound only
// when something is); the burst comes either way.
void placeOnSlot(PuzzlePlay& board, std::size_t slot, int kind) {
    if (slot >= board.StartItems.size()) return;
    const platform::Vec2 cell = board.StartItems[slot];
    if (kind != 0) board.fnSoundControllAtIndex(kBoosterSetCue);
    board.placeStartItem(int(cell.x), int(cell.y), kind);
}

}  // namespace

void PuzzlePlay::fnStartBoosterSetting() {}

void PuzzlePlay::StartItem_Action_1() {
    const StartFlags f = loadedFlags();
    int kind = 0;
    if (f.one) {
        kind = platform::random::randInt(kMakeColumn, kMakeRow);
    } else if (f.two) {
        kind = kMakeBomb;
    } else if (f.three) {
        kind = kMakeFiveMatch;
    }
    placeOnSlot(*this, 0, kind);
}

void PuzzlePlay::StartItem_Action_2() {
    const StartFlags f = loadedFlags();
    int kind = 0;
    if (f.one && f.two) {
        kind = kMakeBomb;
    } else if ((f.one && !f.two && !f.three) || (f.three && !f.one)) {
        kind = kMakeFiveMatch;
    }
    placeOnSlot(*this, 1, kind);
}

void PuzzlePlay::StartItem_Action_3() { placeOnSlot(*this, 2, kMakeFiveMatch); }

float PuzzlePlay::Action_BoatLookAt(const platform::Vec2& from, const platform::Vec2& to) const {
    const platform::Vec2 d = to - from;
    const float length = d.length();
    const float y = length > 0.f ? d.y / length : 0.f;
    return std::acos(y) * kDegreesPerRadian;
}

void PuzzlePlay::fnSpecialBombSetUp(bool a, bool b, bool c, bool d, bool e) {
    std::vector<platform::Vec2> cells;
    FindBlockPos_at_MissionType(kPlainCellKind, cells);
    mixStartItemCells(cells);
    std::size_t next = 0;
    for (const auto& [wanted, kind] : {std::pair<bool, int>{a, kMakeColumn}, {b, kMakeRow}, {c, kMakeBomb},
                                       {e, kMakeFiveMatch}, {d, kMakeFish}}) {
        if (!wanted) continue;
        if (next >= cells.size()) return;
        placeStartItem(int(cells[next].x), int(cells[next].y), kind);
        ++next;
    }
}
