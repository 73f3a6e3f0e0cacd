#pragma once
// The records of a parsed level: the header `MapDataLight` and one `MapData` per board area.
//
// Cells are addressed by row 0 to 8 (row 0 at the bottom of the board) and column 0 to 8
// (column 0 at the left); every grid is 81 bytes indexed row * 9 + column.
//
// The records belong to the level reader (`CMapParser`), which replaces them whole at every read:
// never keep a pointer to a record, or to a list inside one, across a read (see CMapParser.h).
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/geometry.h"

// ---- board size and reader limits -------------------------------------------------------------
constexpr int kMapColumns = 9;
constexpr int kMapRows = 9;
constexpr int kMapCells = kMapColumns * kMapRows;  // 81
// The most areas one level may hold; an area line beyond it is dropped with a log line.
constexpr int kMapMaxAreas = 16;
// The most entries a counted section of the middle file (mask rectangles, create points,
// connections, out gates) may announce; a larger count is read as this many, with a log line.
constexpr int kMapMaxSectionEntries = kMapCells;
// Create points carry block code and weight pairs: codes are cell codes, weights percentages.
constexpr int kMapMaxBlockCode = 255;
constexpr int kMapMaxCreateWeight = 100;

// The grid index of a cell; callers check 0 <= row, column < 9 first (see MapCellInRange).
constexpr int MapCellIndex(int row, int column) { return row * kMapColumns + column; }
constexpr bool MapCellInRange(int row, int column) {
    return row >= 0 && row < kMapRows && column >= 0 && column < kMapColumns;
}

// ---- level codes the level files use ----------------------------------------------------------
// Flow direction of a cell (`GravityLayer`): where blocks in it move next.
enum eMAP_GRAVITY : int {
    MAP_GRAVITY_NONE = 0,
    MAP_GRAVITY_LEFT = 201,   // toward column 0
    MAP_GRAVITY_RIGHT = 202,  // toward column 8
    MAP_GRAVITY_UP = 203,     // toward row 8
    MAP_GRAVITY_DOWN = 204,   // toward row 0
};

// `BlockLayer` codes the reader itself gives a meaning (the board gives every other code its
// block or object).
enum eMAP_BLOCK_CODE : int {
    MAP_BLOCK_RANDOM = 0,        // the board picks a random colour
    MAP_BLOCK_BOX_OBJECT = 100,  // the box object that mission kind 100 counts
};

// `BottomLayer` codes.
enum eMAP_BOTTOM_CODE : int {
    MAP_BOTTOM_NONE = 0,
    MAP_BOTTOM_ICE_1 = 20,
    MAP_BOTTOM_ICE_2 = 21,
    MAP_BOTTOM_ICE_3 = 22,
    MAP_BOTTOM_BAD_INFECTION = 40,
    MAP_BOTTOM_HIDDEN_TILE_1 = 70,
    MAP_BOTTOM_HIDDEN_TILE_2 = 71,
    MAP_BOTTOM_GOOD_INFECTION = 130,
    MAP_BOTTOM_WEEDS_1 = 181,
    MAP_BOTTOM_WEEDS_2 = 182,
    MAP_BOTTOM_WEEDS_3 = 183,
};

// `TopLayer` codes.
enum eMAP_TOP_CODE : int {
    MAP_TOP_NONE = 0,
    MAP_TOP_BOX_1 = 110,  // a box of 1 to 4 parts (code - 109)
    MAP_TOP_BOX_2 = 111,
    MAP_TOP_BOX_3 = 112,
    MAP_TOP_BOX_4 = 113,
    MAP_TOP_WEB = 120,
    MAP_TOP_STATUE_1X2 = 140,
    MAP_TOP_STATUE_2X2 = 141,
    MAP_TOP_STATUE_2X3 = 142,
};

// The mission kinds whose target counts the reader derives from the grids
// (`CMapParser::setting_ClearCount`); every other kind keeps the count of its file.
enum eMAP_COUNTED_MISSION : int {
    MAP_MISSION_ICE = 20,              // bottom cells 20, 21, 22
    MAP_MISSION_BOX_OBJECT = 100,      // block cells 100
    MAP_MISSION_GOOD_INFECTION = 130,  // every board cell of the level
    MAP_MISSION_WEEDS = 181,           // bottom cells 181, 182, 183
};

// ---- records ------------------------------------------------------------------------------------
// A warp between two cells. Each cell is given column before row (the file line gives the row
// first). Equal area numbers link two cells of one area; different ones feed the target cell of
// the next area.
struct MapConnectPoint {
    std::int32_t SourceArea = 0;
    std::int32_t SourceCol = 0;
    std::int32_t SourceRow = 0;
    std::int32_t TargetArea = 0;
    std::int32_t TargetCol = 0;
    std::int32_t TargetRow = 0;

    bool operator==(const MapConnectPoint& o) const {
        return SourceArea == o.SourceArea && SourceCol == o.SourceCol && SourceRow == o.SourceRow &&
               TargetArea == o.TargetArea && TargetCol == o.TargetCol && TargetRow == o.TargetRow;
    }
    bool operator!=(const MapConnectPoint& o) const { return !(*this == o); }
};

// The weights of one create point: block code -> weight in percent, ascending by code.
using MapCreateRate = std::map<std::int32_t, std::int32_t>;

// One 9 x 9 area. All grids 0 and all lists empty when made.
struct MapData {
    std::uint8_t BlockLayer[kMapCells] = {};    // block code of each cell
    std::uint8_t TopLayer[kMapCells] = {};      // top-layer object code
    std::uint8_t BottomLayer[kMapCells] = {};   // bottom-layer object code
    std::uint8_t GravityLayer[kMapCells] = {};  // flow direction (eMAP_GRAVITY)
    std::uint8_t MaskLayer[kMapCells] = {};     // 1 where the cell belongs to the board, 0 a hole

    std::vector<platform::Vec2> CreatePoint;    // x = column, y = row: where new blocks enter
    std::vector<platform::Vec2> OutGatePoint;   // x = column, y = row: where drop objects leave
    std::vector<MapConnectPoint> ConnectPoint;
    // One map per create point, in the order of CreatePoint (equal lengths after a read).
    std::vector<MapCreateRate> CreatePointRate;

    bool operator==(const MapData& o) const;
    bool operator!=(const MapData& o) const { return !(*this == o); }
};

// The header of a level. Every field 0 or empty when made, except Area_Total (1).
struct MapDataLight {
    std::int32_t Map_Index = 0;             // set only by the map tool's new map
    std::vector<std::int32_t> Target_Type;  // mission kinds in file order; 0 an empty slot
    std::vector<std::int32_t> Target_Count; // the target of each mission, parallel to Target_Type
    std::int32_t Block_Kind_Count = 0;      // block colours in play
    std::int32_t Move_Count = 0;            // move limit
    std::int32_t Rank_Score_1 = 0;
    std::int32_t Rank_Score_2 = 0;
    std::int32_t Rank_Score_3 = 0;
    std::int32_t Area_Total = 1;            // areas played one after another
    std::int32_t Use_BalloonPercent = 0;    // refill percentages
    std::int32_t Use_CoinPercent = 0;

    // The mission of a slot, or 0 (an empty slot) past the end of the lists.
    std::int32_t TargetTypeAt(std::size_t slot) const {
        return slot < Target_Type.size() ? Target_Type[slot] : 0;
    }
    std::int32_t TargetCountAt(std::size_t slot) const {
        return slot < Target_Count.size() ? Target_Count[slot] : 0;
    }

    bool operator==(const MapDataLight& o) const;
    bool operator!=(const MapDataLight& o) const { return !(*this == o); }
};
