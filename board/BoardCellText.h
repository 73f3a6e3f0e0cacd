#pragma once
// The one-cell text of the boards' debug dumps (the runner's --print-board and the bot's turn
// lines), shared by the match-3 board and the tutorial demo board so both print the same format:
// "type.special:top.bottom.level/hp.box", padded to 16 characters, or "--" for a cell that is not
// on the board.
#include <cstdio>
#include <string>

namespace board_cell_text {

constexpr int kCellWidth = 16;

// The box parts a box on a block can still have, as child names of the block sprite.
constexpr const char* kBoxParts[] = {"BoxBottom", "BoxTop", "BoxLine", "BoxRibbon"};

inline void AppendOffBoard(std::string& out) {
    char cell[32];
    std::snprintf(cell, sizeof(cell), "%-16s", "--");
    out += cell;
}

inline void AppendCell(std::string& out, int type, int special, int top, int bottomKind, int bottomLevel, int hp,
                       int boxParts) {
    char text[48];
    std::snprintf(text, sizeof(text), "%2d.%d:%d.%d.%d/%d.%d", type, special, top, bottomKind, bottomLevel, hp,
                  boxParts);
    char cell[64];
    std::snprintf(cell, sizeof(cell), "%-15s ", text);
    out += cell;
}

}  // namespace board_cell_text
