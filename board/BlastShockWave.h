#pragma once
// The shock wave of a bomb blast, as the match-3 board and the tutorial demo board push it.
//
// A block removed on the border of a blast square pushes the block just outside the square: a
// corner pushes two neighbours, an edge cell one. Each push has a direction code 0 to 11, going
// round the square clockwise from the top-left corner's left neighbour; the code names both the
// neighbour and the offset it is pushed by. Pure rules only: nothing here knows a board class or
// checks that the neighbour lies on the board (the caller does).
#include "platform/geometry.h"

namespace blast_shock_wave {

// The offset by which the shock wave pushes a block standing at place `code` outside the square;
// (0, 0) for a code outside 0 to 11.
inline platform::Vec2 pushOffset(int code) {
    static const float kOffsets[12][2] = {{-10, 5},  {-15, 0}, {-10, -5}, {-5, -10}, {0, -15}, {5, -10},
                                          {10, -5},  {15, 0},  {10, 5},   {5, 10},   {0, 15},  {-5, 10}};
    if (code < 0 || code > 11) return platform::Vec2(0.f, 0.f);
    return platform::Vec2(kOffsets[code][0], kOffsets[code][1]);
}

// The neighbour cell that shock-wave code `code` names, seen from the border cell (col, row).
inline void pushedCell(int code, int col, int row, int& nc, int& nr) {
    nc = col;
    nr = row;
    switch (code) {
        case 0: case 1: case 2: nc = col - 1; break;     // left
        case 3: case 4: case 5: nr = row - 1; break;     // below
        case 6: case 7: case 8: nc = col + 1; break;     // right
        default: nr = row + 1; break;                    // above
    }
}

// The push codes of a cell at (dc, dr) from the centre of a square of radius r: two for a corner,
// one for an edge cell, none inside; unused entries of `codes` are -1.
inline void borderPushCodes(int dc, int dr, int r, int codes[2]) {
    codes[0] = -1;
    codes[1] = -1;
    if (dc == -r) {
        if (dr == r) {
            codes[0] = 11;
            codes[1] = 0;
        } else if (dr == -r) {
            codes[0] = 2;
            codes[1] = 3;
        } else {
            codes[0] = 1;
        }
    } else if (dc == r) {
        if (dr == -r) {
            codes[0] = 5;
            codes[1] = 6;
        } else if (dr == r) {
            codes[0] = 8;
            codes[1] = 9;
        } else {
            codes[0] = 7;
        }
    } else if (dr == r) {
        codes[0] = 10;
    } else if (dr == -r) {
        codes[0] = 4;
    }
}

}  // namespace blast_shock_wave
