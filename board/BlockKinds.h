#pragma once
// The cell codes of a match-3 board: what a cell holds, the special a block carries and the
// bottom-layer object under it. The match-3 board and the tutorial demo board both store them;
// the values are those of the level files and the save data, so they never change.

// What a cell holds.
enum ENUM_BLOCK_TYPE : int {
    BLOCK_EMPTY = 0,
    BLOCK_COLOR_1 = 1,
    BLOCK_COLOR_2 = 2,
    BLOCK_COLOR_3 = 3,
    BLOCK_COLOR_4 = 4,
    BLOCK_COLOR_5 = 5,
    BLOCK_COLOR_6 = 6,
    BLOCK_BALLOON = 7,
    BLOCK_DROP_OBJECT_1 = 8,
    BLOCK_STONE = 9,
    BLOCK_BUTTERFLY_STONE = 10,
    BLOCK_AREA_INFECTION = 11,
    BLOCK_BOX_OBJECT = 12,
    BLOCK_DROP_OBJECT_2 = 13,
    BLOCK_DROP_OBJECT_3 = 14,
    BLOCK_PET_SNACK = 15,
    BLOCK_PINWHEEL = 16,
    BLOCK_POST_BOX = 17,
    BLOCK_PIG = 18,
    BLOCK_STRONG_BOX = 19,
    BLOCK_STRONG_BOX_PART = 20,
    BLOCK_COOKIE_CABINET = 21,
    BLOCK_COOKIE_CABINET_PART = 22,
    BLOCK_MAGIC_HAT = 23,
    BLOCK_BIRD_HOUSE = 24,
    BLOCK_BIRD_HOUSE_PART = 25,
    BLOCK_BUSH = 26,
    BLOCK_BUSH_PART = 27,
    BLOCK_WHITE_CHOCOLATE = 28,
    BLOCK_COIN = 31,
    BLOCK_DYNAMITE_CAKE = 32,
    BLOCK_DYNAMITE_CAKE_PART = 33,
    BLOCK_VASE = 34,
};

// The special kind carried by a block.
enum ENUM_SPECIAL_BLOCK_TYPE : int {
    SPECIAL_NONE = 0,
    SPECIAL_ROW = 1,
    SPECIAL_COLUMN = 2,
    SPECIAL_BOMB = 5,
    SPECIAL_BOTTOM_HIT_1 = 6,
    SPECIAL_BOTTOM_HIT_2 = 7,
    SPECIAL_FIVE_MATCH = 8,
    SPECIAL_FISH = 9,
};

// The bottom-layer object of a cell.
enum ENUM_OBJECT_ICE : int {
    ICE_NONE = 0,
    ICE_ICE = 1,
    ICE_WEEDS = 2,
    ICE_BAD_INFECTION = 3,
    ICE_GOOD_INFECTION = 4,
    ICE_HIDDEN_TILE = 5,
};
