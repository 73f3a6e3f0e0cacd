// The mission target finder: the cells that serve a mission kind. Missiles, the bubble gun, the
// start boosters, the butler baskets, the magic hat, the shuffle and the skipped end bonus all aim
// through it. Cells are appended to the caller's list (never cleared) in scan order: rows 0 to 8,
// and within a row columns 0 to 8; each cell is (column, row).
#include "board/PuzzlePlay.h"
#include "board/PuzzlePlayCells.h"
#include "level/MapData.h"
#include "platform/log.h"

using board_cells::isDropObject;
using board_cells::onBoard;

namespace {

constexpr int kRows = PuzzlePlay::kRows;
constexpr int kCols = PuzzlePlay::kCols;

// Which of the two busy marks a cell must be free of.
enum class Free {
    Both,         // no effect aimed at it (CellFlagA) and no block move running on it
    MissileOnly,  // no effect aimed at it
    Any,          // no test
};

bool isFree(const PuzzlePlay& board, int col, int row, Free free) {
    switch (free) {
        case Free::Both: return !board.CellFlagA[row][col] && !board.BlockMoveLock[row][col];
        case Free::MissileOnly: return !board.CellFlagA[row][col];
        case Free::Any: return true;
    }
    return true;
}

bool isColourOrBalloon(ENUM_BLOCK_TYPE type) { return type >= BLOCK_COLOR_1 && type <= BLOCK_BALLOON; }

// Appends every cell, in scan order, that passes the free test and `wanted`.
template <class Wanted>
void appendCells(const PuzzlePlay& board, Free free, Wanted wanted, std::vector<platform::Vec2>& out) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (isFree(board, c, r, free) && wanted(board.Blocks[r][c], c, r)) out.emplace_back(float(c), float(r));
        }
    }
}

// The cells of big blocks of that type still standing: the cell holds the type (the anchor of
// the block) and the first listed big block covering it has hit points beyond the hits reserved.
void appendStandingBigBlocks(const PuzzlePlay& board, ENUM_BLOCK_TYPE type, std::vector<platform::Vec2>& out) {
    appendCells(
        board, Free::Any,
        [&board, type](const BlockType& b, int c, int r) { return b.Type == type && board.IsPossible_CheckHP(c, r); },
        out);
}

void appendBottomKind(const PuzzlePlay& board, ENUM_OBJECT_ICE kind, std::vector<platform::Vec2>& out) {
    appendCells(
        board, Free::Both, [&board, kind](const BlockType&, int c, int r) { return board.IceObjects[r][c].Kind == kind; },
        out);
}

void appendBlockType(const PuzzlePlay& board, ENUM_BLOCK_TYPE type, Free free, std::vector<platform::Vec2>& out) {
    appendCells(board, free, [type](const BlockType& b, int, int) { return b.Type == type; }, out);
}

// A colour kind: that block type with nothing on top and no special.
void appendBareType(const PuzzlePlay& board, ENUM_BLOCK_TYPE type, std::vector<platform::Vec2>& out) {
    appendCells(
        board, Free::Both,
        [type](const BlockType& b, int, int) { return b.Type == type && b.TopType == 0 && b.Special == SPECIAL_NONE; },
        out);
}

// A made special of the kind on a colour block or balloon with nothing on top.
void appendSpecial(const PuzzlePlay& board, ENUM_SPECIAL_BLOCK_TYPE special, std::vector<platform::Vec2>& out) {
    appendCells(
        board, Free::Both,
        [special](const BlockType& b, int, int) {
            return isColourOrBalloon(b.Type) && b.TopType == 0 && b.Special == special;
        },
        out);
}

// The cell a drop object moves into next by its cell's flow code; false for no step (an unknown
// code, or a step off the board).
bool nextCell(int code, int col, int row, int* nextCol, int* nextRow) {
    int dc = 0;
    int dr = 0;
    if (!board_cells::flowStep(code, dc, dr) || !onBoard(col + dc, row + dr)) return false;
    *nextCol = col + dc;
    *nextRow = row + dr;
    return true;
}

// The way ahead of every drop object in the area's flow. Covered objects are targets themselves
// (the cover must go first); an object whose flow leads off the board is waiting at an exit, so
// the free exits are what helps it; otherwise the cell it moves into next, unless another drop
// object fills it.
void appendDropObjectWays(const PuzzlePlay& board, const MapData* area, std::vector<platform::Vec2>& out) {
    bool warned = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const BlockType& b = board.Blocks[r][c];
            if (!isDropObject(b.Type)) continue;
            if (b.TopType != 0) {
                out.emplace_back(float(c), float(r));
                continue;
            }
            if (!area) {
                if (!warned) platform::log("[PuzzlePlay] FindBlockPos_at_MissionType: no current area for the drop objects");
                warned = true;
                continue;
            }
            int nc = 0;
            int nr = 0;
            if (!nextCell(board_cells::flowAt(*area, c, r), c, r, &nc, &nr)) {
                for (const platform::Vec2& gate : area->OutGatePoint) {
                    const int gc = int(gate.x);
                    const int gr = int(gate.y);
                    if (!onBoard(gc, gr) || !isFree(board, gc, gr, Free::Both)) continue;
                    out.emplace_back(float(gc), float(gr));
                }
                continue;
            }
            if (!isFree(board, nc, nr, Free::Both) || !board.UseBlock[nr][nc]) continue;
            const BlockType& next = board.Blocks[nr][nc];
            if (next.TopType != 0 || !isDropObject(next.Type)) out.emplace_back(float(nc), float(nr));
        }
    }
}

}  // namespace

void PuzzlePlay::FindBlockPos_at_MissionType(int kind, std::vector<platform::Vec2>& out) const {
    switch (kind) {
        case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9:
            appendBareType(*this, ENUM_BLOCK_TYPE(kind), out);
            return;
        case 6:
            if (IsCanBreakMagicHat) {
                appendBlockType(*this, BLOCK_MAGIC_HAT, Free::Both, out);
            } else {
                appendBareType(*this, BLOCK_COLOR_6, out);
            }
            return;
        case 10:
        case 1000:
            // Plain blocks: type 1 to 7, nothing on top, no special.
            appendCells(*this, Free::Both, [this](const BlockType& b, int, int) { return isPossible_NormalBlock(b); }, out);
            return;
        case 11: appendBlockType(*this, BLOCK_STONE, Free::Both, out); return;
        case 20: appendBottomKind(*this, ICE_ICE, out); return;
        case 30: case 31: case 32: appendDropObjectWays(*this, currentArea(), out); return;
        case 40: appendBottomKind(*this, ICE_BAD_INFECTION, out); return;
        case 50: appendSpecial(*this, SPECIAL_COLUMN, out); return;
        case 51: appendSpecial(*this, SPECIAL_ROW, out); return;
        case 52: appendSpecial(*this, SPECIAL_BOMB, out); return;
        case 53: appendSpecial(*this, SPECIAL_FIVE_MATCH, out); return;
        case 54: appendSpecial(*this, SPECIAL_FISH, out); return;
        case 90: appendBlockType(*this, BLOCK_AREA_INFECTION, Free::Both, out); return;
        case 100:
            appendCells(*this, Free::Both, [](const BlockType& b, int, int) { return b.TopType == 2; }, out);
            return;
        case 130:
            // Cells good infection has yet to cover; they need a block to spread through.
            appendCells(
                *this, Free::Both,
                [this](const BlockType& b, int c, int r) { return b.Sprite && IceObjects[r][c].Kind != ICE_GOOD_INFECTION; },
                out);
            return;
        case 140: case 141: case 142: appendBottomKind(*this, ICE_HIDDEN_TILE, out); return;
        case 150: appendBlockType(*this, BLOCK_BUTTERFLY_STONE, Free::Both, out); return;
        case 160: appendBlockType(*this, BLOCK_PET_SNACK, Free::Both, out); return;
        case 161: appendBlockType(*this, BLOCK_PINWHEEL, Free::Both, out); return;
        case 162: appendBlockType(*this, BLOCK_POST_BOX, Free::Both, out); return;
        case 163: appendBlockType(*this, BLOCK_PIG, Free::Both, out); return;
        case 164: appendStandingBigBlocks(*this, BLOCK_STRONG_BOX, out); return;
        case 166: appendStandingBigBlocks(*this, BLOCK_COOKIE_CABINET, out); return;
        case 169: appendStandingBigBlocks(*this, BLOCK_WHITE_CHOCOLATE, out); return;
        case 173: appendStandingBigBlocks(*this, BLOCK_BIRD_HOUSE, out); return;
        case 178: appendStandingBigBlocks(*this, BLOCK_DYNAMITE_CAKE, out); return;
        case 168:
            // Blocks the magic hat may turn; a thrown colour-6 block never replaces a colour-6 one.
            if (!IsCanBreakMagicHat) return;
            appendCells(
                *this, Free::Both,
                [this](const BlockType& b, int, int) { return isPossible_NormalBlock(b) && b.Type != BLOCK_COLOR_6; },
                out);
            return;
        case 170: appendBlockType(*this, BLOCK_BALLOON, Free::Both, out); return;
        case 177:
            // Coins only once no stone is left to aim at.
            appendBlockType(*this, getBlockCount(BLOCK_STONE, SPECIAL_NONE) > 0 ? BLOCK_STONE : BLOCK_COIN, Free::MissileOnly, out);
            return;
        case 180: appendBlockType(*this, BLOCK_VASE, Free::MissileOnly, out); return;
        case 181:
            if (IsExistBush) {
                appendStandingBigBlocks(*this, BLOCK_BUSH, out);
            } else {
                appendBottomKind(*this, ICE_WEEDS, out);
            }
            return;
        default:
            break;
    }
    if (kind == 0) {
        // An empty slot's kind names the empty block type: the empty cells of the board (cells
        // off the board are empty too, but nothing can be aimed at them).
        appendCells(
            *this, Free::Both,
            [this](const BlockType& b, int c, int r) {
                return UseBlock[r][c] && b.Type == BLOCK_EMPTY && b.TopType == 0 && b.Special == SPECIAL_NONE;
            },
            out);
        return;
    }
    // Negative kinds name no block type; any other kind serves no cell.
    if (kind > 0) platform::log("[PuzzlePlay] FindBlockPos_at_MissionType: no cells for mission kind %d", kind);
}
