#pragma once
// The big blocks' fixed tables, as the match-3 board and the tutorial demo board both use them:
// which kinds count a hit only 100 ms after the previous attempt, the picture of each stage, the
// fragment frames of a hit and the cake's eight fuses. The tunable throws are in
// board/FragmentThrows.h, the bird house's doors and birds in board/FixedObstacleTables.h.
//
// Invariants: the tables hold pictures and numbers only; nothing here knows a board class, reads
// a clock or makes a node. Each board draws, times and counts with its own records.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "board/BlockKinds.h"
#include "platform/geometry.h"

namespace big_block_tables {

// ---- the hit throttle -------------------------------------------------------------------------
constexpr std::int64_t kHitThrottleMs = 100;
// The cookie oven counts hits only 100 ms apart while it holds these hit points or more.
constexpr int kCookieOvenThrottledFrom = 10;

// A blast over several cells reaches a block once per cell in the same instant; these kinds count
// such a hit once. `hpBefore` is the block's hit points before the hit.
inline bool isThrottledKind(int kind, int hpBefore) {
    return kind == BLOCK_STRONG_BOX || kind == BLOCK_BIRD_HOUSE || kind == BLOCK_BUSH || kind == BLOCK_DYNAMITE_CAKE ||
           (kind == BLOCK_COOKIE_CABINET && hpBefore >= kCookieOvenThrottledFrom);
}

// Stores the attempt's time `now` in `last` and tells whether it comes too soon after the attempt
// it replaces (less than kHitThrottleMs later). A `last` of 0 means never hit.
inline bool throttleRefuses(std::int64_t& last, std::int64_t now) {
    const std::int64_t previous = last;
    last = now;
    return previous != 0 && now - previous < kHitThrottleMs;
}

// ---- stage pictures and fragment frames --------------------------------------------------------
inline std::string withNumber(const char* format, int n) {
    char text[96];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

// The picture a block shows after a hit that leaves it standing, from its hit points before the
// hit; empty for a kind whose picture never changes (the cake) or that is no big block.
inline std::string stagePicture(int kind, int hpBefore) {
    switch (kind) {
        case BLOCK_STRONG_BOX: return withNumber("block_special_strongbox_%02d.png", 7 - hpBefore);
        case BLOCK_COOKIE_CABINET: return "block_special_cookieoven_01.png";
        case BLOCK_BIRD_HOUSE: return "block_special_doughnutoven_01.png";
        case BLOCK_BUSH: return withNumber("block_special_pinkbox_%02d.png", 7 - hpBefore);
        case BLOCK_WHITE_CHOCOLATE: return withNumber("block_special_whitechoco_%02d.png", 5 - hpBefore);
        default: return std::string();
    }
}

// The frame format ("..._%02d.png") of a hit's own fragments, from the hit points left after it;
// empty for a kind without them.
inline std::string hitFragmentFrames(int kind, int hpLeft) {
    switch (kind) {
        case BLOCK_STRONG_BOX: return withNumber("eff_special_strongbox_%02d", 5 - hpLeft) + "_%02d.png";
        case BLOCK_COOKIE_CABINET:
            return withNumber("eff_special_cookieoven_b_%02d", hpLeft < 1 ? 1 : 2) + "_%02d.png";
        case BLOCK_WHITE_CHOCOLATE: return "eff_special_whitechoco_%02d.png";
        default: return std::string();
    }
}

// ---- the cake's fuses --------------------------------------------------------------------------
// Fuse i (bit 1 << i) stands in column i mod 4; the front row 0 to 3 is drawn over the back row
// 4 to 7 (local z 8 - i).
constexpr int kFuseCount = 8;
constexpr int kFuseColumns = 4;
constexpr int kAllFuses = 0xFF;
constexpr float kFrontFuseY = -22.f;
constexpr float kBackFuseY = 22.f;

struct FuseLook {
    const char* standing;
    const char* knocked;
    float offsetX;
};
constexpr FuseLook kFuseLooks[kFuseColumns] = {
    {"block_special_cake_07.png", "block_special_cake_08.png", 40.f},
    {"block_special_cake_05.png", "block_special_cake_06.png", 13.f},
    {"block_special_cake_03.png", "block_special_cake_04.png", -13.f},
    {"block_special_cake_01.png", "block_special_cake_02.png", -40.f},
};

inline const FuseLook& fuseLook(int index) { return kFuseLooks[((index % kFuseColumns) + kFuseColumns) % kFuseColumns]; }
inline float fuseOffsetY(int index) { return index < kFuseColumns ? kFrontFuseY : kBackFuseY; }
inline int fuseZ(int index) { return kFuseCount - index; }

// Index 0 to 7 of a single fuse bit; -1 for anything else.
inline int fuseIndex(int bit) {
    for (int i = 0; i < kFuseCount; ++i) {
        if (bit == (1 << i)) return i;
    }
    return -1;
}

// The front fuse's bit of a column hit kind (1 to 4); its back fuse is this bit times 16. 0 for
// any other kind.
inline int frontFuseBitForHitKind(int kind) {
    switch (kind) {
        case 1: return 8;
        case 2: return 2;
        case 3: return 1;
        case 4: return 4;
        default: return 0;
    }
}

}  // namespace big_block_tables
