// The demo board's end check and the step a settled turn runs on the level's last area once the
// missions are met: the ending start, the blast loop and the hand-over to the result.
//
// Invariants:
// - the check tests every mission of the list, in list order, and never stops at a failed one;
//   colour missions read only the seven colour counters (kinds 8 and 9 have none and count 0);
// - the demo board has no bubble gun: nothing here reads or writes the game's bubble-gun flag, so
//   the ending never waits for a shot that would never come;
// - the step starts an ending at most once per build (the start clears the start-done flag) and
//   shows the result only after a blast step found no special left.
#include "tutorialboard/PuzzlePlaytuto.h"

#include "level/MapData.h"

namespace {

// Mission kinds.
constexpr int kMissionNone = 0;
constexpr int kMissionFirstColour = 1;
constexpr int kMissionLastColour = 9;
constexpr int kMissionScore = 10;
constexpr int kMissionIce = 20;
constexpr int kMissionDrop1 = 30;
constexpr int kMissionDrop2 = 31;
constexpr int kMissionDrop3 = 32;
constexpr int kMissionBadInfection = 40;
constexpr int kMissionColumnClearers = 50;
constexpr int kMissionRowClearers = 51;
constexpr int kMissionBombs = 52;
constexpr int kMissionFiveMatches = 53;
constexpr int kMissionAreaInfection = 90;
constexpr int kMissionBoxes = 100;
constexpr int kMissionGoodInfection = 130;
constexpr int kMissionStatueSmall = 140;
constexpr int kMissionStatueMiddle = 141;
constexpr int kMissionStatueLarge = 142;
constexpr int kMissionSpecialStone = 150;

// What a mission of an unlisted kind asks for.
constexpr int kUnlistedScore = 10000;

}  // namespace

bool PuzzlePlaytuto::is_EndGame_Check() {
    if (m_IsStatueAction) return false;
    const MapDataLight* header = tutoHeader();
    if (!header || header->Target_Type.empty()) return true;

    bool allMet = true;
    for (std::size_t slot = 0; slot < header->Target_Type.size(); ++slot) {
        const int kind = header->Target_Type[slot];
        const int target = header->TargetCountAt(slot);
        bool met = false;
        switch (kind) {
            case kMissionNone: met = true; break;
            case kMissionScore: met = m_Score >= target; break;
            case kMissionIce: met = getIceBlockCount(ICE_ICE) == 0; break;
            case kMissionDrop1: met = getBlockCount(BLOCK_DROP_OBJECT_1, SPECIAL_NONE) == 0; break;
            case kMissionDrop2: met = getBlockCount(BLOCK_DROP_OBJECT_2, SPECIAL_NONE) == 0; break;
            case kMissionDrop3: met = getBlockCount(BLOCK_DROP_OBJECT_3, SPECIAL_NONE) == 0; break;
            case kMissionBadInfection: met = getIceBlockCount(ICE_BAD_INFECTION) == 0; break;
            case kMissionColumnClearers: met = m_BreakSpecialLineHeight >= target; break;
            case kMissionRowClearers: met = m_BreakSpecialLineWidth >= target; break;
            case kMissionBombs: met = m_BreakSpecialBoom >= target; break;
            case kMissionFiveMatches: met = m_BreakSpecialFiveCrash >= target; break;
            case kMissionAreaInfection: met = getBlockCount(BLOCK_AREA_INFECTION, SPECIAL_NONE) == 0; break;
            case kMissionBoxes: met = getBlockCount(BLOCK_BOX_OBJECT, SPECIAL_NONE) == 0; break;
            case kMissionGoodInfection: met = getIceBlockCount(ICE_GOOD_INFECTION) >= getUseBlockCount(); break;
            case kMissionStatueSmall:
            case kMissionStatueMiddle:
            case kMissionStatueLarge: met = getStatueCount(kind - kMissionStatueSmall) == 0; break;
            case kMissionSpecialStone: met = getBlockCount(BLOCK_BUTTERFLY_STONE, SPECIAL_NONE) == 0; break;
            default:
                if (kind >= kMissionFirstColour && kind <= kMissionLastColour) {
                    // Only seven colours have counters; the two kinds past them count nothing.
                    const int index = kind - kMissionFirstColour;
                    const int broken = index < kColours ? m_nBreakBlock[index] + m_nBreakBlockAfter[index] : 0;
                    met = broken >= target;
                } else {
                    met = m_Score >= kUnlistedScore;
                }
                break;
        }
        allMet = allMet && met;
    }
    return allMet;
}

void PuzzlePlaytuto::runLastAreaEnding() {
    if (!m_IsMakeEnding && m_bStartActionDone) {
        startLastAreaEnding();
        return;
    }
    if (!m_IsEnddingAction) return;
    if (!Make_SpecialBlock_GameSuccess_CrashBlock()) showEndingResult();
}
