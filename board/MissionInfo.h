#pragma once
// Mission kinds and the two stateless helpers every mission panel builds on the stack: the
// target and shown count of a slot, and the icon of a slot's kind.
#include <string>

namespace platform {
class Frame;
}

struct MapDataLight;
class PuzzlePlay;

// Mission kinds; any other number is an unlisted kind.
enum eBLOCK_INDEX : int {
    MISSION_COLOR_1 = 1,
    MISSION_COLOR_2 = 2,
    MISSION_COLOR_3 = 3,
    MISSION_COLOR_4 = 4,
    MISSION_COLOR_5 = 5,
    MISSION_COLOR_6 = 6,
    MISSION_BALLOON_BLOCK = 7,
    MISSION_BLOCK_8 = 8,
    MISSION_BLOCK_9 = 9,
    MISSION_SCORE = 10,
    MISSION_STONE = 11,
    MISSION_ICE = 20,
    MISSION_DROP_OBJECT_1 = 30,
    MISSION_DROP_OBJECT_2 = 31,
    MISSION_DROP_OBJECT_3 = 32,
    MISSION_BAD_INFECTION = 40,
    MISSION_COLUMN_CLEARERS = 50,
    MISSION_ROW_CLEARERS = 51,
    MISSION_BOMBS = 52,
    MISSION_FIVE_MATCHES = 53,
    MISSION_FISH = 54,
    MISSION_AREA_INFECTION = 90,
    MISSION_BOX_OBJECT = 100,
    MISSION_GOOD_INFECTION = 130,
    MISSION_STATUE_1 = 140,
    MISSION_STATUE_2 = 141,
    MISSION_STATUE_3 = 142,
    MISSION_BUTTERFLY = 150,
    MISSION_PET_SNACK = 160,
    MISSION_PINWHEEL = 161,
    MISSION_POST_BOX = 162,
    MISSION_PIG = 163,
    MISSION_STRONG_BOX = 164,
    MISSION_COOKIE_CABINET = 166,
    MISSION_MAGIC_HAT = 168,
    MISSION_WHITE_CHOCOLATE = 169,
    MISSION_BALLOON = 170,
    MISSION_BUSH = 171,
    MISSION_BIRD_HOUSE = 173,
    MISSION_COIN = 177,
    MISSION_DYNAMITE = 178,
    MISSION_VASE = 180,
    MISSION_WEEDS = 181,
    MISSION_PLAIN_BLOCK = 1000,
};

// Whether the kind's counter has an in-flight twin (raised when an icon starts flying, lowered
// when it lands): colours and balloons 1 to 7, 30 to 32, 100, 150, 160, 161, 162, 170, 177, 180.
bool MissionHasTwin(int kind);
// How many of the header's first three slots hold a mission (a kind above 0); the panels and
// popups show at most three.
int LevelMissionCount(const MapDataLight& head);
// The kind's in-flight twin on the board: the icons of that mission still flying to the panel.
// 0 for a kind without a twin or without a board.
int MissionTwinCount(const PuzzlePlay* board, int kind);

class MissionCountInfo {
public:
    // The slot's target, straight from the header's targets list (0 for a slot it lacks).
    int operator()(const MapDataLight* head, int slot) const;
    // The count a panel shows for the slot; with `coin` the coins collected, whatever the kind.
    // Counted kinds show target - counter (negative once collected past the target), the kinds
    // counted on the board what is left of them, 10 the score, 177 the coins; -1 for an unlisted
    // kind above 9, 0 without a header or board or for an empty slot.
    int operator()(const MapDataLight* head, const PuzzlePlay* board, int slot, bool coin) const;
};

class MissionTextureInfo {
public:
    // The sprite frame of the slot's icon, or null for a kind without an icon.
    platform::Frame* operator()(const MapDataLight* head, int slot) const;
    // The icon's frame name ("" for a kind without one); with `coin` the coin icon.
    std::string operator()(const MapDataLight* head, int slot, bool ignored, bool coin) const;
};
