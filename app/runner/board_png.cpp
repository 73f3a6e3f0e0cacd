// The runner's board picture (see board_png.h): the drawing of the cells from the board's records,
// layer by layer (the tile's back tinted by its bottom layer, the block and its special's mark,
// the top layer), then the big blocks over their cells and the edge marks in the margin; and the
// PNG writer over libpng.
//
// Invariants: every drawing call clips to the picture, so no record can make it write outside the
// pixel buffer; the geometry is integer or evaluated at pixel centres in a fixed order, so the
// bytes repeat; the writer keeps libpng's error path (setjmp/longjmp) inside one function whose
// locals are all set before the jump point, and releases the write structures and the file on
// every path.
#include "app/runner/board_png.h"

#include "app/runner/bot.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "board/PuzzlePlay.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/node.h"
#include "platform/sprite.h"

namespace velmora::runner {

namespace {

constexpr int kChannels = 4;
constexpr int kPngBitDepth = 8;
// The box's parts are children of the block's sprite by these names; each still there is a part
// left to break (the board's text dump counts them the same way).
constexpr const char* kBoxPartNames[] = {"BoxBottom", "BoxTop", "BoxLine", "BoxRibbon"};
constexpr int kTopWeb = 1;
constexpr int kTopBox = 2;
// The room libpng's messages get in the error text.
constexpr std::size_t kPngMessageSize = 256;

// ---- the canvas -----------------------------------------------------------------------------------

class Canvas {
public:
    explicit Canvas(BoardImage& image) : m_image(image) {}

    void set(int x, int y, const Rgba& c) {
        if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height) return;
        const std::size_t at = (std::size_t(y) * std::size_t(m_image.width) + std::size_t(x)) * kChannels;
        m_image.rgba[at] = c.r;
        m_image.rgba[at + 1] = c.g;
        m_image.rgba[at + 2] = c.b;
        m_image.rgba[at + 3] = c.a;
    }

    // The rectangle from (x0, y0) to (x1, y1), both corners included.
    void fillRect(int x0, int y0, int x1, int y1, const Rgba& c) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, m_image.width - 1);
        y1 = std::min(y1, m_image.height - 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) set(x, y, c);
        }
    }

    // A frame `width` pixels wide just inside the rectangle from (x0, y0) to (x1, y1).
    void frameRect(int x0, int y0, int x1, int y1, int width, const Rgba& c) {
        fillRect(x0, y0, x1, y0 + width - 1, c);
        fillRect(x0, y1 - width + 1, x1, y1, c);
        fillRect(x0, y0, x0 + width - 1, y1, c);
        fillRect(x1 - width + 1, y0, x1, y1, c);
    }

    // The pixels whose centre lies within `outer` of (cx, cy) and farther than `inner`.
    void ring(double cx, double cy, double outer, double inner, const Rgba& c) {
        const int x0 = int(std::floor(cx - outer)), x1 = int(std::ceil(cx + outer));
        const int y0 = int(std::floor(cy - outer)), y1 = int(std::ceil(cy + outer));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double dx = x - cx, dy = y - cy;
                const double d2 = dx * dx + dy * dy;
                if (d2 <= outer * outer && d2 > inner * inner) set(x, y, c);
            }
        }
    }

    // The pixels whose centre lies within half of `thickness` of the segment (ax, ay)-(bx, by).
    void segment(double ax, double ay, double bx, double by, double thickness, const Rgba& c) {
        const double half = thickness / 2.0;
        const int x0 = int(std::floor(std::min(ax, bx) - half)), x1 = int(std::ceil(std::max(ax, bx) + half));
        const int y0 = int(std::floor(std::min(ay, by) - half)), y1 = int(std::ceil(std::max(ay, by) + half));
        const double vx = bx - ax, vy = by - ay;
        const double len2 = vx * vx + vy * vy;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                double t = len2 > 0.0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                const double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
                if (dx * dx + dy * dy <= half * half) set(x, y, c);
            }
        }
    }

    // The pixels whose centre lies inside (or on an edge of) the triangle.
    void triangle(double ax, double ay, double bx, double by, double cx, double cy, const Rgba& c) {
        auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
            return (qx - px) * (ry - py) - (qy - py) * (rx - px);
        };
        const int x0 = int(std::floor(std::min({ax, bx, cx}))), x1 = int(std::ceil(std::max({ax, bx, cx})));
        const int y0 = int(std::floor(std::min({ay, by, cy}))), y1 = int(std::ceil(std::max({ay, by, cy})));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double s1 = side(ax, ay, bx, by, x, y);
                const double s2 = side(bx, by, cx, cy, x, y);
                const double s3 = side(cx, cy, ax, ay, x, y);
                const bool neg = s1 < 0 || s2 < 0 || s3 < 0;
                const bool pos = s1 > 0 || s2 > 0 || s3 > 0;
                if (!(neg && pos)) set(x, y, c);
            }
        }
    }

    // `count` pips in rows of at most `perRow`, each row centred on `cx`; the first row's bottom
    // edge on `bottom`, at most `maxRows` rows above it (pips beyond them are not drawn).
    void pips(int cx, int bottom, int count, int perRow, int maxRows, const Rgba& c) {
        perRow = std::max(perRow, 1);
        count = std::min(count, perRow * std::max(maxRows, 1));
        for (int i = 0; i < count; ++i) {
            const int rowIndex = i / perRow;
            const int inRow = std::min(perRow, count - rowIndex * perRow);
            const int rowWidth = inRow * kPipSize + (inRow - 1) * kPipGap;
            const int x = cx - rowWidth / 2 + (i % perRow) * (kPipSize + kPipGap);
            const int y = bottom - (rowIndex + 1) * kPipSize - rowIndex * kPipGap + 1;
            fillRect(x, y, x + kPipSize - 1, y + kPipSize - 1, c);
        }
    }

private:
    BoardImage& m_image;
};

// Pips that fit side by side in `width` pixels, or rows of pips one above another in `height`.
int pipsPerRow(int width) { return std::max(1, (width + kPipGap) / (kPipSize + kPipGap)); }
int pipRows(int height) { return pipsPerRow(height); }

// The height of `count` pips laid out `perRow` to a row.
int pipsHeight(int count, int perRow) {
    const int rows = (count + perRow - 1) / perRow;
    return rows > 0 ? rows * kPipSize + (rows - 1) * kPipGap : 0;
}

Rgba mix(const Rgba& from, const Rgba& to, int part, int whole) {
    auto channel = [&](std::uint8_t a, std::uint8_t b) {
        return std::uint8_t(int(a) + (int(b) - int(a)) * part / whole);
    };
    return Rgba{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), 255};
}

// ---- reading the records --------------------------------------------------------------------------

const MapData* currentArea(const PuzzlePlay& board) {
    const CMapParser* parser = CMapParser::_sm_SharedMapParser;
    return parser ? parser->getMapData(board.getMapSubIndex()) : nullptr;
}

bool isBigBlockType(ENUM_BLOCK_TYPE t) {
    switch (t) {
        case BLOCK_STRONG_BOX: case BLOCK_STRONG_BOX_PART: case BLOCK_COOKIE_CABINET:
        case BLOCK_COOKIE_CABINET_PART: case BLOCK_BIRD_HOUSE: case BLOCK_BIRD_HOUSE_PART: case BLOCK_BUSH:
        case BLOCK_BUSH_PART: case BLOCK_WHITE_CHOCOLATE: case BLOCK_DYNAMITE_CAKE: case BLOCK_DYNAMITE_CAKE_PART:
            return true;
        default: return false;
    }
}

bool isStone(ENUM_BLOCK_TYPE t) { return t == BLOCK_STONE || t == BLOCK_BUTTERFLY_STONE; }

int boxPartsLeft(const BlockType& b) {
    if (b.TopType != kTopBox || !b.Sprite) return 0;
    int parts = 0;
    for (const char* name : kBoxPartNames) parts += b.Sprite->childByName(name) ? 1 : 0;
    return parts;
}

const Rgba* tintFor(ENUM_OBJECT_ICE kind) {
    switch (kind) {
        case ICE_ICE: return &kIceTint;
        case ICE_WEEDS: return &kWeedsTint;
        case ICE_BAD_INFECTION: return &kBadInfectionTint;
        case ICE_GOOD_INFECTION: return &kGoodInfectionTint;
        case ICE_HIDDEN_TILE: return &kHiddenTileTint;
        default: return nullptr;
    }
}

// ---- drawing one cell -----------------------------------------------------------------------------

void drawSpecialMark(Canvas& canvas, int ox, int oy, ENUM_SPECIAL_BLOCK_TYPE special) {
    // The tile's centre sits between two pixels; marks are symmetric about it.
    const double cx = ox + (kTileSize - 1) / 2.0, cy = oy + (kTileSize - 1) / 2.0;
    const int lo = kBlockInset + kBarInset, hi = kTileSize - 1 - kBlockInset - kBarInset;
    const int barLo = kTileSize / 2 - kBarThickness / 2, barHi = barLo + kBarThickness - 1;
    switch (special) {
        case SPECIAL_ROW: canvas.fillRect(ox + lo, oy + barLo, ox + hi, oy + barHi, kMarkColour); break;
        case SPECIAL_COLUMN: canvas.fillRect(ox + barLo, oy + lo, ox + barHi, oy + hi, kMarkColour); break;
        case SPECIAL_BOMB: canvas.ring(cx, cy, kRingRadius, kRingRadius - kRingThickness, kMarkColour); break;
        case SPECIAL_FIVE_MATCH: {
            // Four rays through the centre, every 45 degrees.
            const double d = kStarRadius / std::sqrt(2.0);
            canvas.segment(cx - kStarRadius, cy, cx + kStarRadius, cy, kStarThickness, kMarkColour);
            canvas.segment(cx, cy - kStarRadius, cx, cy + kStarRadius, kStarThickness, kMarkColour);
            canvas.segment(cx - d, cy - d, cx + d, cy + d, kStarThickness, kMarkColour);
            canvas.segment(cx - d, cy + d, cx + d, cy - d, kStarThickness, kMarkColour);
            break;
        }
        case SPECIAL_FISH:
            canvas.triangle(cx, cy - kFishHeight / 2.0, cx - kFishHalfWidth, cy + kFishHeight / 2.0,
                            cx + kFishHalfWidth, cy + kFishHeight / 2.0, kMarkColour);
            break;
        default: break;  // the bottom hits blink on the board and carry no mark here
    }
}

void drawHatch(Canvas& canvas, int ox, int oy) {
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            if ((x + y) % kWebHatchStep == 0 || (x - y + kTileSize * kWebHatchStep) % kWebHatchStep == 0) {
                canvas.set(ox + x, oy + y, kWebColour);
            }
        }
    }
}

void drawCell(Canvas& canvas, const PuzzlePlay& board, int col, int row) {
    const PixelPoint o = tileOrigin(col, row);
    const int x1 = o.x + kTileSize - 1, y1 = o.y + kTileSize - 1;
    if (!board.UseBlock[row][col]) {
        canvas.fillRect(o.x, o.y, x1, y1, kHoleColour);
        return;
    }
    // The back, tinted by the bottom layer while it stands.
    Rgba back = (col + row) % 2 == 0 ? kTileColourA : kTileColourB;
    const Object_Ice_Type& bottom = board.IceObjects[row][col];
    if (const Rgba* tint = tintFor(bottom.Kind); tint && bottom.Level > 0) {
        back = mix(back, *tint, std::min(bottom.Level, kTintLevels), kTintLevels);
    }
    canvas.fillRect(o.x, o.y, x1, y1, back);

    // The block.
    const BlockType& b = board.Blocks[row][col];
    const int bx0 = o.x + kBlockInset, by0 = o.y + kBlockInset;
    const int bx1 = x1 - kBlockInset, by1 = y1 - kBlockInset;
    const int pipRow = pipsPerRow(bx1 - bx0 + 1 - 2 * kPipGap);
    const int pipCentre = o.x + kTileSize / 2;
    const int pipBottom = y1 - kPipEdge;
    const int pipRowsMax = pipRows(pipBottom - by0 + 1);
    const int type = int(b.Type);
    if (type >= BLOCK_COLOR_1 && type <= BLOCK_BALLOON) {
        canvas.fillRect(bx0, by0, bx1, by1, kBlockColours[type - 1]);
    } else if (isStone(b.Type)) {
        canvas.fillRect(bx0, by0, bx1, by1, kStoneColour);
        canvas.pips(pipCentre, pipBottom, std::max(b.Hp, 0), pipRow, pipRowsMax, kStonePipColour);
    } else if (isBigBlockType(b.Type)) {
        canvas.fillRect(bx0, by0, bx1, by1, kBigBlockColour);
    } else if (b.Type != BLOCK_EMPTY) {
        canvas.fillRect(bx0, by0, bx1, by1, kObjectColour);
    } else if (b.Special != SPECIAL_NONE) {
        // A special without a colour of its own (the level's white specials).
        canvas.fillRect(bx0, by0, bx1, by1, kWhiteSpecialColour);
    }
    drawSpecialMark(canvas, o.x, o.y, b.Special);

    // The top layer.
    if (b.TopType == kTopWeb) {
        drawHatch(canvas, o.x, o.y);
    } else if (b.TopType == kTopBox) {
        canvas.frameRect(o.x, o.y, x1, y1, kBoxFrameWidth, kBoxColour);
        canvas.pips(pipCentre, pipBottom, boxPartsLeft(b), pipRow, pipRowsMax, kBoxColour);
    }
}

// A big block whose anchor (its first, lowest-left cell) holds its kind: one slab across the
// bounding box of its cells, outlined, with its hit points as pips in the middle. Records of the
// later areas that the start animation keeps are not on these cells and are not drawn.
void drawBigBlock(Canvas& canvas, const PuzzlePlay& board, const BigBlockInfo& big) {
    if (big.CellList.empty()) return;
    const int ac = int(big.CellList.front().x), ar = int(big.CellList.front().y);
    if (ac < 0 || ac >= kBoardCells || ar < 0 || ar >= kBoardCells || board.Blocks[ar][ac].Type != big.BlockKind) return;
    int c0 = kBoardCells, c1 = -1, r0 = kBoardCells, r1 = -1;
    for (const platform::Vec2& cell : big.CellList) {
        const int c = int(cell.x), r = int(cell.y);
        if (c < 0 || c >= kBoardCells || r < 0 || r >= kBoardCells) continue;
        c0 = std::min(c0, c);
        c1 = std::max(c1, c);
        r0 = std::min(r0, r);
        r1 = std::max(r1, r);
    }
    const PixelPoint topLeft = tileOrigin(c0, r1);
    const PixelPoint bottomRight = tileOrigin(c1, r0);
    const int x0 = topLeft.x + kBlockInset, y0 = topLeft.y + kBlockInset;
    const int x1 = bottomRight.x + kTileSize - 1 - kBlockInset, y1 = bottomRight.y + kTileSize - 1 - kBlockInset;
    canvas.fillRect(x0, y0, x1, y1, kBigBlockColour);
    canvas.frameRect(x0, y0, x1, y1, kBigOutlineWidth, kBigOutlineColour);
    const int inner = 2 * (kBigOutlineWidth + kPipGap);
    const int perRow = pipsPerRow(x1 - x0 + 1 - inner);
    const int rows = pipRows(y1 - y0 + 1 - inner);
    const int hp = std::min(std::max(big.HitPoint, 0), perRow * rows);
    const int height = pipsHeight(hp, perRow);
    canvas.pips((x0 + x1 + 1) / 2, (y0 + y1) / 2 + height / 2, hp, perRow, rows, kBigPipColour);
}

// A triangle pointing down, centred on column `col`, in the margin band starting at `bandTop`.
void drawEdgeMark(Canvas& canvas, int col, int bandTop, const Rgba& colour) {
    const double cx = kMargin + col * kTileSize + (kTileSize - 1) / 2.0;
    const double top = bandTop + (kMargin - kEdgeMarkHeight) / 2.0;
    canvas.triangle(cx - kEdgeMarkHalfWidth, top, cx + kEdgeMarkHalfWidth, top, cx, top + kEdgeMarkHeight, colour);
}

// ---- PNG --------------------------------------------------------------------------------------------

// What libpng said: its error, and its first warning (which often names the cause).
struct PngMessages {
    char error[kPngMessageSize] = {};
    char warning[kPngMessageSize] = {};
};

void onPngError(png_structp png, png_const_charp message) {
    auto* messages = static_cast<PngMessages*>(png_get_error_ptr(png));
    if (messages) std::snprintf(messages->error, sizeof(messages->error), "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp png, png_const_charp message) {
    auto* messages = static_cast<PngMessages*>(png_get_error_ptr(png));
    if (messages && messages->warning[0] == '\0') {
        std::snprintf(messages->warning, sizeof(messages->warning), "%s", message ? message : "");
    }
}

void writeRows(png_structp png, const BoardImage& image) {
    const std::size_t stride = std::size_t(image.width) * kChannels;
    for (int y = 0; y < image.height; ++y) {
        // libpng takes the row as non-const but only reads it.
        png_write_row(png, const_cast<png_bytep>(image.rgba.data() + std::size_t(y) * stride));
    }
}

// Encodes the image into the open file; false with `messages` filled when libpng fails. No object
// with a destructor lives in this frame, so the jump back from libpng skips nothing.
bool encodePng(std::FILE* file, const BoardImage& image, PngMessages& messages) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &messages, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(messages.error, sizeof(messages.error), "cannot create the write structure");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(messages.error, sizeof(messages.error), "cannot create the info structure");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), kPngBitDepth, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    writeRows(png, image);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The system's reason for the last failed call (errno), or a plain one when it left none.
std::string systemFailure() { return errno != 0 ? std::strerror(errno) : "the write failed"; }

std::string pngFailure(const PngMessages& messages) {
    std::string text = std::string("libpng: ") + (messages.error[0] ? messages.error : "unknown error");
    if (messages.warning[0]) text += std::string(" (") + messages.warning + ")";
    return text;
}

}  // namespace

// ---- public ---------------------------------------------------------------------------------------

Rgba BoardImage::pixel(int x, int y) const {
    const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * kChannels;
    return Rgba{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

PixelPoint tileOrigin(int col, int row) {
    return PixelPoint{kMargin + col * kTileSize, kMargin + (kBoardCells - 1 - row) * kTileSize};
}

BoardImage renderBoard(const PuzzlePlay& board) {
    static_assert(PuzzlePlay::kCols == kBoardCells && PuzzlePlay::kRows == kBoardCells, "the picture is 9 x 9 cells");
    BoardImage image;
    image.width = kImageSize;
    image.height = kImageSize;
    image.rgba.resize(std::size_t(kImageSize) * std::size_t(kImageSize) * kChannels);
    Canvas canvas(image);
    canvas.fillRect(0, 0, kImageSize - 1, kImageSize - 1, kMarginColour);
    if (!levelLoaded(board)) {
        canvas.fillRect(kMargin, kMargin, kMargin + kBoardCells * kTileSize - 1, kMargin + kBoardCells * kTileSize - 1,
                        kHoleColour);
        return image;
    }
    for (int row = kBoardCells - 1; row >= 0; --row) {
        for (int col = 0; col < kBoardCells; ++col) drawCell(canvas, board, col, row);
    }
    for (const BigBlockInfo* big : board.getBigBlocks()) {
        if (big) drawBigBlock(canvas, board, *big);
    }
    if (const MapData* area = currentArea(board)) {
        for (const platform::Vec2& p : area->CreatePoint) {
            const int col = int(p.x);
            if (col >= 0 && col < kBoardCells) drawEdgeMark(canvas, col, 0, kCreatePointColour);
        }
        for (const platform::Vec2& p : area->OutGatePoint) {
            const int col = int(p.x);
            if (col >= 0 && col < kBoardCells) drawEdgeMark(canvas, col, kImageSize - kMargin, kExitColour);
        }
    }
    return image;
}

bool writePng(const BoardImage& image, const std::string& path, std::string& error) {
    const std::string where = "cannot write the board picture " + path + ": ";
    if (image.width < 0 || image.height < 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * kChannels) {
        error = where + "the image holds " + std::to_string(image.rgba.size()) + " bytes, not " +
                std::to_string(image.width) + " x " + std::to_string(image.height) + " RGBA pixels";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = where + std::strerror(errno);
        return false;
    }
    // Only a regular file is removed after a failure (never a device or a pipe the path names).
    struct stat info {};
    const bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    PngMessages messages;
    const bool encoded = encodePng(file, image, messages);
    std::string failure = encoded ? std::string() : pngFailure(messages);
    errno = 0;
    if (encoded && (std::fflush(file) != 0 || std::ferror(file))) failure = systemFailure();
    errno = 0;
    if (std::fclose(file) != 0 && failure.empty()) failure = systemFailure();
    if (failure.empty()) return true;
    if (regular) std::remove(path.c_str());
    error = where + failure;
    return false;
}

bool writeBoardPng(const PuzzlePlay& board, const std::string& path, std::string& error) {
    return writePng(renderBoard(board), path, error);
}

}  // namespace velmora::runner
