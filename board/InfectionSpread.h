#pragma once
// The infection spread's candidate list and its draw, the look of a new infection and the fill
// modes of good infection, shared by both boards.
//
// Pure: the two templates read only what the predicates tell them and the shared random engine,
// so a spread is replayed from its seed. The list runs over the sources by rows from the bottom
// and columns from the left, and lists each source's neighbours below, left, above and right that
// are on the grid and that the board takes; a cell next to two sources is listed twice, which
// doubles its chance in the draw.
#include <cstddef>
#include <utility>
#include <vector>

#include "board/BoardGeometry.h"
#include "platform/random.h"

namespace board_infection {

using Cell = std::pair<int, int>;  // column, row

// How a new infection looks: its picture, its local z, the bad infection's frame time, and the
// scale from which area and good infection grow to 1 with a bouncing ease-out.
namespace look {
constexpr const char* kBadInfectionFrame = "map_bottom_infect_bad_10.png";
constexpr const char* kGoodInfectionFrame = "map_bottom_infect_good.png";
constexpr const char* kAreaInfectionFrame = "map_area_infect_a.png";
constexpr int kZBadInfection = 2;
constexpr int kZGoodInfection = 5;
constexpr int kZAreaInfection = 20;
constexpr float kBadInfectionFrameTime = 0.05f;
constexpr float kGrowFrom = 0.3f;
constexpr float kGrowTime = 0.5f;
}  // namespace look

// Fill modes of the good-infection fill: the cell, a square of radius mode - 1, the cell's row,
// the cell's column; every other mode fills nothing.
namespace fill {
constexpr int kFillCell = 0;
constexpr int kFillSquareFirst = 2;
constexpr int kFillSquareLast = 99;
constexpr int kFillRow = 100;
constexpr int kFillColumn = 101;
}  // namespace fill

// The spread's candidates: over the sources in row order, each source's neighbours below, left,
// above and right that pass `takes`; a neighbour of two sources is listed twice.
template <class IsSource, class Takes>
std::vector<Cell> spreadCandidates(IsSource isSource, Takes takes) {
    static constexpr int kAround[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    std::vector<Cell> out;
    for (int row = 0; row < board_geometry::kRows; ++row) {
        for (int col = 0; col < board_geometry::kCols; ++col) {
            if (!isSource(col, row)) continue;
            for (const auto& d : kAround) {
                const int c = col + d[0];
                const int r = row + d[1];
                if (board_geometry::inGrid(c, r) && takes(c, r)) out.emplace_back(c, r);
            }
        }
    }
    return out;
}

// One entry of a non-empty list, drawn uniformly from the shared generator.
inline const Cell& drawOne(const std::vector<Cell>& cells) {
    return cells[std::size_t(platform::random::randInt(0, int(cells.size()) - 1))];
}

}  // namespace board_infection
