// The end-of-game check: whether every mission of the level header is met.
#include <algorithm>
#include <iterator>

#include "board/MissionInfo.h"
#include "board/PuzzlePlay.h"
#include "level/MapData.h"

namespace {
// An unlisted mission kind is met at this score.
constexpr int kScoreMissionFallback = 10000;
}  // namespace

// Works as a pure yes or no: each slot's kind selects one test against the board's counters or
// remaining pieces, and the results are joined with a logical and.
bool PuzzlePlay::is_EndGame_Check() {
    // While the flag is set the answer is no, even if every target is already reached.
    if (IsStatueAction) return false;
    MapDataLight* head = header();
    // Without a header or any listed mission there is nothing left to meet, so the check passes.
    if (!head || head->Target_Type.empty()) return true;
    // Starts true, so a list holding only empty slots also passes.
    bool all = true;
    for (std::size_t slot = 0; slot < head->Target_Type.size(); ++slot) {
        const int kind = head->Target_Type[slot];
        // A kind of 0 or less is an empty slot.
        if (kind <= 0) continue;
        // Read by the same index as the kind; skipped slots keep their place, so later targets do
        // not shift.
        const int target = head->TargetCountAt(slot);
        // The pieces still flying to the panel: the counted kinds below take them as collected.
        const int inFlight = MissionTwinCount(this, kind);
        bool met = false;
        switch (kind) {
            case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
                // With a target of 20, 18 broken and 2 in flight already meet it.
                met = getBreakBlockCount(kind) + inFlight >= target;
                break;
            case 10: met = Score >= target; break;
            // The clearing kinds ignore the target and want a count of zero.
            case 11: met = getBlockCount(BLOCK_STONE, SPECIAL_NONE) == 0; break;
            case 20: met = getIceBlockCount(ICE_ICE) == 0; break;
            case 30: met = BreakDropObject_1 + inFlight >= target; break;
            case 31: met = BreakDropObject_2 + inFlight >= target; break;
            case 32: met = BreakDropObject_3 + inFlight >= target; break;
            case 40: met = getIceBlockCount(ICE_BAD_INFECTION) == 0; break;
            case 50: met = BreakSpecialLineHeight >= target; break;
            case 51: met = BreakSpecialLineWidth >= target; break;
            case 52: met = BreakSpecialBoom >= target; break;
            case 53: met = BreakSpecialFiveCrash >= target; break;
            case 54: met = BreakSpecialFish >= target; break;
            case 90: met = getBlockCount(BLOCK_AREA_INFECTION, SPECIAL_NONE) == 0; break;
            case 100: met = getBlockCount(BLOCK_BOX_OBJECT, SPECIAL_NONE) == 0; break;
            case 130: {
                // The goal comes from the board, not the header: with 60 usable cells, a count of
                // 59 is still short.
                int usable = 0;
                for (const auto& row : UseBlock) usable += int(std::count(std::begin(row), std::end(row), true));
                met = getIceBlockCount(ICE_GOOD_INFECTION) >= usable;
                break;
            }
            // The kind less 140 gives the statue kind, so 141 is met once no entry has Kind 1. An
            // empty list meets all three.
            case 140: case 141: case 142:
                met = std::none_of(Statues.begin(), Statues.end(),
                                   [kind](const Object_Statue& s) { return s.Kind == kind - 140; });
                break;
            case 150: met = getBlockCount(BLOCK_BUTTERFLY_STONE, SPECIAL_NONE) == 0; break;
            case 160: met = BreakPetSnackCount + inFlight >= target; break;
            case 161: met = getBlockCount(BLOCK_PINWHEEL, SPECIAL_NONE) == 0; break;
            case 162: met = BreakMailBoxCount + inFlight >= target; break;
            case 163: met = BreakSpecialPigCount >= target; break;
            case 164: met = getBigBoxCount_at_BoxType(BLOCK_STRONG_BOX) == 0; break;
            case 166: met = BreakCabinetCount >= target; break;
            case 169: met = getBigBoxCount_at_BoxType(BLOCK_WHITE_CHOCOLATE) == 0; break;
            case 170: met = getBreakBlockCount(BLOCK_BALLOON) + inFlight >= target; break;
            // A coin level runs until its moves are used up.
            case 177: met = UserMoveCount >= head->Move_Count; break;
            // The counter rises by one per burnt stick, not per cake, so one full cake gives
            // eight.
            case 178: met = BreakDynamiteCount >= target; break;
            case 180: met = BreakVaseCount + inFlight >= target; break;
            // A zero weed count is not enough while IsExistBush is set.
            case 181: met = getIceBlockCount(ICE_WEEDS) == 0 && !IsExistBush; break;
            default: met = Score >= kScoreMissionFallback; break;
        }
        // One unmet slot keeps the result false, whatever later slots give.
        all = all && met;
    }
    return all;
}
