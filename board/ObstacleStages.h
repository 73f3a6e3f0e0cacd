#pragma once
// The pictures an obstacle shows after a hit that leaves it standing, and what keeps a statue
// covered, as the match-3 board and the tutorial demo board both draw them.
//
// Pure tables: no node is made here. Each board makes its own sprites from these names, adds its
// own decorations' animations (the two boards animate the butterfly stone differently) and its
// own bursts and counters. Every lookup is total: an unknown kind gives null or false.
#include "board/BlockKinds.h"

namespace obstacle_stages {

// The statue sprite's corner lies this far left of and below its anchor cell's centre.
constexpr float kStatueCornerShift = 38.f;

// The look of a bottom-layer object left standing, by kind and the level after the hit; null for
// a kind that does not wear down.
inline const char* bottomStageFrame(int kind, int level) {
    switch (kind) {
        case ICE_ICE: return level == 2 ? "tile_ice_a0002.png" : "tile_ice_a0001.png";
        case ICE_WEEDS: return level == 2 ? "tile_weeds_02.png" : "tile_weeds_01.png";
        case ICE_HIDDEN_TILE: return "hidden_tiles_01.png";
        default: return nullptr;
    }
}

// A stone tile left standing with `hp` hit points (1 or more).
inline const char* stoneStageFrame(int hp) {
    return hp == 2 ? "tile_stone_a0003.png" : hp == 1 ? "tile_stone_a0004.png" : "tile_stone_a0002.png";
}

// The base picture of a butterfly stone left standing with `hp` hit points (1 or more).
inline const char* butterflyStageFrame(int hp) {
    return hp == 3 || hp == 2 ? "tile_special_01.png" : "tile_special_05.png";
}

// One decoration of a standing butterfly stone: a named child at the stone's centre.
enum class DecorMotion { None, Blink, Pulse };
struct Decoration {
    const char* name;
    const char* frame;
    int z;
    DecorMotion motion;
};

// The decorations a butterfly stone with `hp` hit points carries; `count` receives how many (0
// from 4 hit points on).
inline const Decoration* butterflyDecorations(int hp, int& count) {
    static constexpr Decoration kOne[] = {{"Sub_1", "tile_special_06.png", 1, DecorMotion::Blink}};
    static constexpr Decoration kTwo[] = {{"Sub_2", "tile_special_03.png", 1, DecorMotion::None},
                                          {"Sub_3", "tile_special_04.png", 2, DecorMotion::Blink}};
    static constexpr Decoration kThree[] = {{"Sub_4", "tile_special_02.png", 1, DecorMotion::Pulse}};
    switch (hp) {
        case 1: count = 1; return kOne;
        case 2: count = 2; return kTwo;
        case 3: count = 1; return kThree;
        default: count = 0; return nullptr;
    }
}

// A block of this type on a statue's cell keeps the statue covered: a drop object, a stone, a
// butterfly stone or an area infection.
inline bool blockCoversStatue(int type) {
    switch (type) {
        case BLOCK_DROP_OBJECT_1:
        case BLOCK_STONE:
        case BLOCK_BUTTERFLY_STONE:
        case BLOCK_AREA_INFECTION:
        case BLOCK_DROP_OBJECT_2:
        case BLOCK_DROP_OBJECT_3: return true;
        default: return false;
    }
}

}  // namespace obstacle_stages
