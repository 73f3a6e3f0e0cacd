#pragma once
// The runner's picture of the board: the 9 x 9 cells drawn from the board's records as one square
// tile per cell (row 8 at the top, column 0 at the left) inside a margin where the create points
// and the exits of the current area are marked at the edge of their column, and the picture
// written as a PNG file (8-bit RGBA, no interlace) through libpng.
//
// Invariants: the picture is a pure function of the board's records and the level reader's
// current area (no clock, no random draw, no sprite positions), so the same board always gives the
// same bytes; its size is fixed (kImageSize on each side) whether or not a level is loaded; the
// writer never leaves a file behind when it reports a failure, and never makes directories.
#include <cstdint>
#include <string>
#include <vector>

class PuzzlePlay;

namespace velmora::runner {

// ---- sizes (pixels) -----------------------------------------------------------------------------
constexpr int kBoardCells = 9;              // cells per side of the board
constexpr int kTileSize = 32;               // the side of one cell's tile
constexpr int kMargin = 16;                 // the band round the grid that holds the edge marks
constexpr int kImageSize = 2 * kMargin + kBoardCells * kTileSize;
constexpr int kBlockInset = 3;              // the gap between a tile's edge and its block
constexpr int kBarThickness = 6;            // a row or column clearer's bar
constexpr int kBarInset = 4;                // the bar's gap to the block's edge
constexpr int kRingRadius = 8;              // a bomb's ring, outer radius
constexpr int kRingThickness = 3;
constexpr int kStarRadius = 9;              // a five-match's star: the length of its rays
constexpr int kStarThickness = 2;
constexpr int kFishHalfWidth = 8;           // a fish's triangle: half its base and its height
constexpr int kFishHeight = 14;
constexpr int kWebHatchStep = 6;            // webs: a diagonal line every this many pixels, both ways
constexpr int kBoxFrameWidth = 3;           // a box's frame, just inside the tile's edge
constexpr int kPipSize = 4;                 // a pip is a filled square of this side
constexpr int kPipGap = 2;                  // the space between two pips
constexpr int kPipEdge = 5;                 // the pips' row sits this far above the tile's bottom
constexpr int kBigOutlineWidth = 2;         // a big block's outline, just inside its cells
constexpr int kEdgeMarkHalfWidth = 6;       // an edge mark's triangle: half its base
constexpr int kEdgeMarkHeight = 8;          // and its height (pointing down, into or out of the board)
constexpr int kTintLevels = 3;              // a bottom layer's tint is full at this level

// ---- colours ------------------------------------------------------------------------------------
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

constexpr Rgba kMarginColour{44, 48, 56, 255};
constexpr Rgba kHoleColour{14, 14, 18, 255};
constexpr Rgba kTileColourA{208, 204, 192, 255};  // cells whose column + row is even
constexpr Rgba kTileColourB{192, 188, 176, 255};  // and odd
// Block colours 1 to 6, then 7 (the balloon).
constexpr Rgba kBlockColours[7] = {
    {220, 52, 52, 255},    // 1 red
    {240, 200, 40, 255},   // 2 yellow
    {60, 176, 76, 255},    // 3 green
    {56, 108, 228, 255},   // 4 blue
    {150, 80, 200, 255},   // 5 purple
    {244, 128, 36, 255},   // 6 orange
    {244, 150, 196, 255},  // 7 pink (the balloon)
};
constexpr Rgba kWhiteSpecialColour{250, 250, 250, 255};  // a special drawn white (no colour of its own)
constexpr Rgba kMarkColour{20, 20, 24, 255};             // the specials' marks
constexpr Rgba kWebColour{250, 250, 250, 255};           // the hatch of a web
constexpr Rgba kBoxColour{132, 84, 40, 255};             // a box's frame and its pips
constexpr Rgba kStoneColour{128, 128, 132, 255};         // stones (either kind)
constexpr Rgba kStonePipColour{32, 32, 36, 255};
constexpr Rgba kBigBlockColour{176, 112, 72, 255};       // the cells of a big block
constexpr Rgba kBigOutlineColour{60, 28, 12, 255};       // its outline
constexpr Rgba kBigPipColour{255, 240, 210, 255};        // its hit points
constexpr Rgba kObjectColour{100, 84, 110, 255};         // any other block: drop objects, cookies, coins...
constexpr Rgba kCreatePointColour{120, 230, 120, 255};   // top margin: new blocks enter this column
constexpr Rgba kExitColour{80, 220, 240, 255};           // bottom margin: drop objects leave this column
// The bottom layers' tints at full strength; the tile's back is mixed towards them by level.
constexpr Rgba kIceTint{110, 196, 255, 255};
constexpr Rgba kWeedsTint{72, 150, 44, 255};
constexpr Rgba kBadInfectionTint{140, 40, 150, 255};
constexpr Rgba kGoodInfectionTint{255, 214, 90, 255};
constexpr Rgba kHiddenTileTint{176, 140, 84, 255};

// ---- the picture --------------------------------------------------------------------------------
// Rows top to bottom, each `width` pixels of four bytes (red, green, blue, alpha).
struct BoardImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at (x, y) counted from the top-left corner; the caller keeps it inside.
    Rgba pixel(int x, int y) const;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
};

// The top-left pixel of the tile of cell (col, row): row 8 is the top row of tiles.
PixelPoint tileOrigin(int col, int row);

// Draws the board as it stands. A board with no level loaded (none started, or the reader holds
// no level with a move limit) is drawn as a grid of holes without edge marks.
BoardImage renderBoard(const PuzzlePlay& board);

// Writes `image` to `path` as an 8-bit RGBA PNG without interlace. False with `error` set (the path
// and why) when the image is malformed, the file cannot be opened or written, or libpng fails; a
// file the call opened is then removed. The parent directory of `path` must exist.
bool writePng(const BoardImage& image, const std::string& path, std::string& error);

// renderBoard, then writePng.
bool writeBoardPng(const PuzzlePlay& board, const std::string& path, std::string& error);

}  // namespace velmora::runner
