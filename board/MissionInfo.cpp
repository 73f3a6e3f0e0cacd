/*
 * Answers, for one slot of a level header, which icon a mission panel shows and which number
 * stands beside it. The callable classes hold no data: each call reads the slot's kind and target
 * from the header, then a switch on the kind picks an icon name or a board counter. The in-flight
 * twins take a separate path, through a small table of getter pointers. The board is only read
 * here, so no call depends on an earlier one.
 */
#include "board/MissionInfo.h"

#include "board/PuzzlePlay.h"
#include "level/MapData.h"
#include "platform/frames.h"
#include "platform/log.h"

namespace {

// The header's kind and target of a slot; 0 (an empty slot) without a header or past its lists.
int slotKind(const MapDataLight* head, int slot) {
    // The sign test has to come before the cast: slot -1 would otherwise become a huge std::size_t
    // index.
    if (!head || slot < 0) return 0;
    return head->TargetTypeAt(static_cast<std::size_t>(slot));
}

int slotTarget(const MapDataLight* head, int slot) {
    if (!head || slot < 0) return 0;
    return head->TargetCountAt(static_cast<std::size_t>(slot));
}

// The icon of a kind. `frameForm` picks the frame form's star for the score kind; the other kinds
// use the same names in both forms. "" for a kind without an icon.
std::string iconName(int kind, int colours, bool frameForm) {
    // Only 2 to 6 build a numbered name (4 gives "icon_block0004.png"). Kinds 1, 8 and 9, and also
    // 0 or less, fall through to the first block's icon, so an empty slot cannot be recognised by
    // an empty name.
    if (kind <= 9) {
        if (kind >= 2 && kind <= 6) return "icon_block000" + std::to_string(kind) + ".png";
        if (kind == 7) return "icon_block_special_balloon.png";
        return "icon_block0001.png";
    }
    switch (kind) {
        case MISSION_SCORE: return frameForm ? "icon_mission_star.png" : "icon_star.png";
        case MISSION_STONE: return "icon_tile_stone_a0004.png";
        case MISSION_ICE: return "icon_tile_ice.png";
        case MISSION_DROP_OBJECT_1: return "icon_object_mission_a.png";
        case MISSION_DROP_OBJECT_2: return "icon_object_mission_a02.png";
        case MISSION_DROP_OBJECT_3: return "icon_object_mission_a03.png";
        case MISSION_BAD_INFECTION: return "icon_map_bottom_infect_bad.png";
        case MISSION_COLUMN_CLEARERS: return "icon_block_ver.png";
        case MISSION_ROW_CLEARERS: return "icon_block_hor.png";
        case MISSION_BOMBS: return "icon_block_bomb.png";
        case MISSION_FIVE_MATCHES: return "icon_block_spe.png";
        case MISSION_AREA_INFECTION: return "icon_map_area_infect_a.png";
        case MISSION_BOX_OBJECT: return "icon_object_mission_b.png";
        case MISSION_GOOD_INFECTION: return "icon_map_bottom_infect_good.png";
        case MISSION_STATUE_1: return "icon_object_hidden_01.png";
        case MISSION_STATUE_2: return "icon_object_hidden_02.png";
        case MISSION_STATUE_3: return "icon_object_hidden_03.png";
        case MISSION_BUTTERFLY: return "icon_object_special.png";
        case MISSION_PET_SNACK: return "icon_block_special_cookie.png";
        case MISSION_PINWHEEL:
            // The pinwheel's picture shows as many wing colours as the level has colours.
            if (colours == 6) return "icon_block_special_pinwheel03.png";
            // Any count other than 5 or 6, including the 0 passed when there is no header, takes
            // the first picture.
            if (colours == 5) return "icon_block_special_pinwheel02.png";
            return "icon_block_special_pinwheel01.png";
        case MISSION_POST_BOX: return "icon_block_special_postbox.png";
        case MISSION_PIG: return "icon_block_special_pig.png";
        case MISSION_STRONG_BOX: return "icon_block_special_strongbox.png";
        case MISSION_COOKIE_CABINET: return "icon_block_special_cookieoven.png";
        case MISSION_WHITE_CHOCOLATE: return "icon_block_special_whitechoco.png";
        case MISSION_BALLOON: return "icon_block_special_balloon.png";
        case MISSION_COIN: return "icon_block_special_coin.png";
        case MISSION_DYNAMITE: return "icon_block_special_cake.png";
        case MISSION_VASE: return "icon_block_special_bowl.png";
        case MISSION_WEEDS: return "icon_tile_weeds.png";
        default: return std::string();  // the fish kind (54) and unlisted kinds have no icon
    }
}

}  // namespace

namespace {

// The kinds beyond the block types whose pieces fly to the panel, with the twin counting them.
struct TwinOfKind {
    int kind;
    // A pointer to a member getter. The getters are virtual, so a call through it still runs an
    // override.
    int (PuzzlePlay::*twin)() const;
};
// Holds only kinds whose twin getter takes no argument. Block types and MISSION_BALLOON share a
// getter that needs the block type, so MissionHasTwin and MissionTwinCount both test for them
// separately. A new kind with its own getter needs just a row here.
constexpr TwinOfKind kTwins[] = {
    {MISSION_DROP_OBJECT_1, &PuzzlePlay::getBreakDropObject_1After},
    {MISSION_DROP_OBJECT_2, &PuzzlePlay::getBreakDropObject_2After},
    {MISSION_DROP_OBJECT_3, &PuzzlePlay::getBreakDropObject_3After},
    {MISSION_BOX_OBJECT, &PuzzlePlay::getBreakBoxObject_1After},
    {MISSION_BUTTERFLY, &PuzzlePlay::getBreakButterFly_After},
    {MISSION_PET_SNACK, &PuzzlePlay::getBreakPetSnackCount_After},
    {MISSION_PINWHEEL, &PuzzlePlay::getBreakPinWheelCount_After},
    {MISSION_POST_BOX, &PuzzlePlay::getBreakMailBoxCount_After},
    {MISSION_COIN, &PuzzlePlay::getBreakCoinCount_After},
    {MISSION_VASE, &PuzzlePlay::getBreakVaseCount_After},
};

// The result points into the constant table, so it stays valid for the whole run; null means the
// kind has no row.
const TwinOfKind* twinOf(int kind) {
    for (const TwinOfKind& t : kTwins) {
        if (t.kind == kind) return &t;
    }
    return nullptr;
}

// The upper bound is the length of the board's per-type counter arrays, 7, which leaves block
// kinds 8 and 9 out.
bool isBlockTypeKind(int kind) { return kind >= 1 && kind <= PuzzlePlay::kBreakBlockKinds; }

}  // namespace

int LevelMissionCount(const MapDataLight& head) {
    constexpr std::size_t kShownMissions = 3;
    int count = 0;
    for (std::size_t slot = 0; slot < kShownMissions; ++slot) {
        // Looks at all three slots and does not stop at a gap: kinds 10, 0, 30 count as 2.
        if (head.TargetTypeAt(slot) > 0) ++count;
    }
    return count;
}

bool MissionHasTwin(int kind) { return isBlockTypeKind(kind) || kind == MISSION_BALLOON || twinOf(kind); }

int MissionTwinCount(const PuzzlePlay* board, int kind) {
    if (!board) return 0;
    if (isBlockTypeKind(kind)) return board->getBreakBlockCount_After(kind);
    if (kind == MISSION_BALLOON) return board->getBreakBlockCount_After(BLOCK_BALLOON);
    const TwinOfKind* t = twinOf(kind);
    // The parentheses around board->*(t->twin) are required, because the call operator binds
    // tighter than ->*.
    return t ? (board->*(t->twin))() : 0;
}

int MissionCountInfo::operator()(const MapDataLight* head, int slot) const { return slotTarget(head, slot); }

int MissionCountInfo::operator()(const MapDataLight* head, const PuzzlePlay* board, int slot, bool coin) const {
    if (!board) {
        platform::log("[PuzzlePlay] MissionCountInfo: no board for slot %d", slot);
        return 0;
    }
    // Tested before the header, so the coin count works with a null header; a board is still
    // needed.
    if (coin) return board->getBreakCoinCount();
    if (!head) {
        platform::log("[PuzzlePlay] MissionCountInfo: no level header for slot %d", slot);
        return 0;
    }
    // A negative slot gives kind 0 and so ends as 0 in the block-type test below.
    const int kind = slotKind(head, slot);
    const int target = slotTarget(head, slot);
    // Block types 8 and 9 have no counter and read 0.
    if (kind <= 9) return kind > 0 ? target - board->getBreakBlockCount(kind) : 0;
    switch (kind) {
        case MISSION_SCORE: return board->getScore();
        // The stone count is what still stands on the board; the header's target plays no part in
        // this case.
        case MISSION_STONE: return board->getBlockCount(BLOCK_STONE, SPECIAL_NONE);
        case MISSION_ICE: return board->getIceBlockCount(ICE_ICE);
        case MISSION_DROP_OBJECT_1: return target - board->getBreakDropObject_1();
        case MISSION_DROP_OBJECT_2: return target - board->getBreakDropObject_2();
        case MISSION_DROP_OBJECT_3: return target - board->getBreakDropObject_3();
        case MISSION_BAD_INFECTION: return board->getIceBlockCount(ICE_BAD_INFECTION);
        case MISSION_COLUMN_CLEARERS: return target - board->getBreakSpecialLineHeight();
        case MISSION_ROW_CLEARERS: return target - board->getBreakSpecialLineWidth();
        case MISSION_BOMBS: return target - board->getBreakSpecialBoom();
        case MISSION_FIVE_MATCHES: return target - board->getBreakSpecialFiveCrash();
        case MISSION_FISH: return target - board->getBreakSpecialFish();
        case MISSION_AREA_INFECTION: return board->getBlockCount(BLOCK_AREA_INFECTION, SPECIAL_NONE);
        case MISSION_BOX_OBJECT: return target - board->getBreakBoxObject_1();
        // The one case that subtracts a live cell count from the target: with target 40 and 15
        // cells infected it gives 25, and it rises again if infected cells are lost.
        case MISSION_GOOD_INFECTION: return target - board->getIceBlockCount(ICE_GOOD_INFECTION);
        case MISSION_STATUE_1:
        case MISSION_STATUE_2:
        case MISSION_STATUE_3:
            // Relies on the three statue kinds being consecutive: 141 - 140 asks for statue kind
            // 1.
            return board->getStatueCount(kind - MISSION_STATUE_1);
        case MISSION_BUTTERFLY: return target - board->getBreakButterFly();
        case MISSION_PET_SNACK: return target - board->getBreakPetSnackCount();
        case MISSION_PINWHEEL: return target - board->getBreakPinWheelCount();
        case MISSION_POST_BOX: return target - board->getBreakMailBoxCount();
        case MISSION_PIG: return target - board->getBreakSpecialPigCount();
        // Counts boxes with hit points left, not the hits they still need, so a damaged box counts
        // in full until it breaks.
        case MISSION_STRONG_BOX: return board->getBigBoxCount_at_BoxType(BLOCK_STRONG_BOX);
        case MISSION_COOKIE_CABINET: return target - board->getBreakCabinetCount();
        case MISSION_WHITE_CHOCOLATE: return board->getBigBoxCount_at_BoxType(BLOCK_WHITE_CHOCOLATE);
        // Reads the same counter as block kind 7, so both balloon kinds advance together.
        case MISSION_BALLOON: return target - board->getBreakBlockCount(BLOCK_BALLOON);
        case MISSION_COIN: return board->getBreakCoinCount();
        case MISSION_DYNAMITE: return target - board->getBreakDynamiteCount();
        case MISSION_VASE: return target - board->getBreakVaseCount();
        case MISSION_WEEDS: return board->getIceBlockCount(ICE_WEEDS);
        // -1 is not unique to unlisted kinds: a counted kind with target 10 and 11 collected also
        // gives -1.
        default: return -1;
    }
}

platform::Frame* MissionTextureInfo::operator()(const MapDataLight* head, int slot) const {
    // Without a header the kind and the colour count are both 0, which yields the first block's
    // icon rather than null.
    const std::string name = iconName(slotKind(head, slot), head ? head->Block_Kind_Count : 0, true);
    // Keeps an empty name from reaching the frame cache.
    if (name.empty()) return nullptr;
    return platform::frameCache().frame(name);
}

std::string MissionTextureInfo::operator()(const MapDataLight* head, int slot, bool, bool coin) const {
    // Returns before the header is read, so header and slot may be anything when the coin flag is
    // set.
    if (coin) return "icon_block_special_coin.png";
    return iconName(slotKind(head, slot), head ? head->Block_Kind_Count : 0, false);
}
