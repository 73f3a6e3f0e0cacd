// The runner's board picture: a fixed board drawn, written as a PNG, decoded again with libpng and
// looked at cell by cell (the specials' marks, a web's hatch, a box's and a stone's pips, the
// bottom layer's tint, a hole, a big block, the edge marks), the picture of a board without a
// level, and the writer's failures (no file left behind).
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "app/runner/board_png.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/sprite.h"

namespace {

namespace fs = std::filesystem;
using namespace velmora::runner;

// A fresh directory under the system's temp dir, removed with what it holds.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velmora-board-png-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return (fs::path(m_path) / name).string(); }

private:
    std::string m_path;
};

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file decoded by libpng into 8-bit RGBA; width 0 when it is no PNG libpng reads.
BoardImage decodePng(const std::string& path) {
    BoardImage out;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "libpng cannot read " << path << ": " << image.message;
        return out;
    }
    // The file itself is 8-bit RGBA (no 16-bit, no palette, no grey).
    EXPECT_EQ(image.format, PNG_FORMAT_RGBA);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << "libpng cannot decode " << path << ": " << image.message;
        png_image_free(&image);
        return out;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba = std::move(pixels);
    return out;
}

std::string describe(const Rgba& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Runs of pixels of `colour` along row y from x0 to x1 (both included): the pips of a row.
int runsOf(const BoardImage& image, int x0, int x1, int y, const Rgba& colour) {
    int runs = 0;
    bool inside = false;
    for (int x = x0; x <= x1; ++x) {
        const bool hit = image.pixel(x, y) == colour;
        runs += hit && !inside ? 1 : 0;
        inside = hit;
    }
    return runs;
}

constexpr int kMid = kTileSize / 2;
// A pixel of a block away from any mark: just inside its top-left corner.
constexpr int kBlockCorner = kBlockInset + 1;
// The row through a tile's pips (one above the first row's bottom edge).
constexpr int kPipRowY = kTileSize - 1 - kPipEdge - 1;

class RunnerBoardPngTest : public velmora::test::StillBoardTest {
protected:
    static constexpr int kBigCol = 6;
    static constexpr int kBigRow = 2;

    void SetUp() override {
        StillBoardTest::SetUp();
        PuzzlePlay* b = board();
        for (BigBlockInfo* big : b->BigBlocks) delete big;
        b->BigBlocks.clear();
        fillQuiet();
        // Top row: the five specials on colours, and a special drawn white (no colour of its own).
        putBlock(0, 8, 4, SPECIAL_ROW);
        putBlock(1, 8, 5, SPECIAL_COLUMN);
        putBlock(2, 8, 6, SPECIAL_BOMB);
        putBlock(3, 8, 1, SPECIAL_FIVE_MATCH);
        putBlock(4, 8, 2, SPECIAL_FISH);
        clearCell(5, 8);
        b->Blocks[8][5].Special = SPECIAL_COLUMN;
        // Row 6: a web, a box of three parts, ice of level 1 and 3, a stone of 3 hit points, a hole.
        putBlock(0, 6, 3).TopType = 1;
        BlockType& boxed = putBlock(1, 6, 2);
        boxed.TopType = 2;
        for (const char* part : {"BoxBottom", "BoxTop", "BoxLine"}) {
            platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName("map_top_web.png");
            ASSERT_NE(piece, nullptr);
            piece->setName(part);
            boxed.Sprite->addChild(piece, 1);
        }
        b->IceObjects[6][2].Kind = ICE_ICE;
        b->IceObjects[6][2].Level = 1;
        b->IceObjects[6][3].Kind = ICE_ICE;
        b->IceObjects[6][3].Level = 3;
        clearCell(4, 6);
        b->MakeBlockSprite(4, 6, 12, b->getBatchNode(), false);
        ASSERT_EQ(b->Blocks[6][4].Type, BLOCK_STONE);
        ASSERT_EQ(b->Blocks[6][4].Hp, 3);
        clearCell(6, 6);
        b->UseBlock[6][6] = false;
        // A strong box (2 x 2, 5 hit points) over (6, 2) to (7, 3).
        for (int c = kBigCol; c <= kBigCol + 1; ++c) {
            for (int r = kBigRow; r <= kBigRow + 1; ++r) clearCell(c, r);
        }
        b->MakeBlockSprite(kBigCol, kBigRow, 164, b->getBatchNode(), false);
        ASSERT_EQ(b->BigBlocks.size(), 1u);
        ASSERT_EQ(b->BigBlocks.front()->HitPoint, 5);
        // New blocks enter at the top of column 3; drop objects leave at the bottom of column 5.
        MapData* area = CMapParser::_sm_SharedMapParser->getMapData(b->getMapSubIndex());
        ASSERT_NE(area, nullptr);
        area->CreatePoint = {platform::Vec2(3.f, 8.f)};
        area->CreatePointRate = {MapCreateRate{{1, 100}}};
        area->OutGatePoint = {platform::Vec2(5.f, 0.f)};
    }

    // The cell on the board and empty, without a sprite.
    void clearCell(int col, int row) {
        PuzzlePlay* b = board();
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        b->IceObjects[row][col] = Object_Ice_Type();
        b->UseBlock[row][col] = true;
    }

    // The picture written to a file and read back; it must decode to the rendered pixels.
    BoardImage writtenAndRead(const TempDir& dir, const std::string& name) {
        const std::string path = dir.file(name);
        std::string error;
        EXPECT_TRUE(writeBoardPng(*board(), path, error)) << error;
        EXPECT_TRUE(error.empty()) << error;
        return decodePng(path);
    }
};

TEST_F(RunnerBoardPngTest, AFixedBoardDecodesToItsCellsMarks) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const BoardImage rendered = renderBoard(*board());
    const BoardImage image = writtenAndRead(dir, "board.png");
    ASSERT_EQ(image.width, kImageSize);
    ASSERT_EQ(image.height, kImageSize);
    EXPECT_EQ(image.width, 2 * kMargin + 9 * kTileSize);
    EXPECT_TRUE(image.rgba == rendered.rgba) << "the file does not hold the rendered pixels";

    // The header: 8-bit depth, colour type 6 (RGBA), no interlace.
    const std::vector<std::uint8_t> bytes = fileBytes(dir.file("board.png"));
    ASSERT_GT(bytes.size(), 29u);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGBA);
    EXPECT_EQ(bytes[28], PNG_INTERLACE_NONE);

    struct Probe {
        const char* what;
        int col, row;  // the cell, or col -1 for a pixel of the whole picture
        int x, y;      // in the tile (or in the picture)
        Rgba colour;
    };
    const Rgba colour1 = kBlockColours[0], colour2 = kBlockColours[1], colour3 = kBlockColours[2];
    const Rgba colour4 = kBlockColours[3], colour5 = kBlockColours[4], colour6 = kBlockColours[5];
    const int barEnd = kBlockInset + kBarInset;
    const int edgeMarkY = kMargin / 2;
    const int columnMid = kMid;
    const Probe probes[] = {
        {"row clearer: its bar at the centre", 0, 8, kMid, kMid, kMarkColour},
        {"row clearer: its bar's left end", 0, 8, barEnd, kMid, kMarkColour},
        {"row clearer: its colour beside the bar", 0, 8, barEnd - 1, kMid, colour4},
        {"row clearer: its colour above the bar", 0, 8, kMid, kBlockCorner, colour4},
        {"row clearer: the tile round the block", 0, 8, 0, 0, kTileColourA},
        {"column clearer: its bar at the centre", 1, 8, kMid, kMid, kMarkColour},
        {"column clearer: its bar's top end", 1, 8, kMid, barEnd, kMarkColour},
        {"column clearer: its colour beside the bar", 1, 8, kBlockCorner, kMid, colour5},
        {"bomb: the ring", 2, 8, kMid + kRingRadius - 1, kMid - 1, kMarkColour},
        {"bomb: hollow at the centre", 2, 8, kMid, kMid, colour6},
        {"five-match: the star's centre", 3, 8, kMid, kMid, kMarkColour},
        {"five-match: its colour between the rays", 3, 8, kMid + 4, kMid - 8, colour1},
        {"fish: the triangle", 4, 8, kMid, kMid, kMarkColour},
        {"fish: its colour in the corner", 4, 8, kBlockCorner, kBlockCorner, colour2},
        {"white column clearer: the bar", 5, 8, kMid, kMid, kMarkColour},
        {"white column clearer: white beside it", 5, 8, kBlockCorner, kMid, kWhiteSpecialColour},
        {"web: a hatch line", 0, 6, 2 * kWebHatchStep, 2 * kWebHatchStep, kWebColour},
        {"web: the other hatch line", 0, 6, kWebHatchStep, 0, kWebColour},
        {"web: the block between the lines", 0, 6, 2 * kWebHatchStep + 1, 2 * kWebHatchStep, colour3},
        {"box: its frame", 1, 6, 0, kMid, kBoxColour},
        {"box: its frame's inner edge", 1, 6, kBoxFrameWidth - 1, kMid, kBoxColour},
        {"box: the block inside", 1, 6, kMid, kBlockCorner, colour2},
        {"ice of level 3: the full tint", 3, 6, 1, 1, kIceTint},
        {"stone: grey", 4, 6, kBlockCorner, kBlockCorner, kStoneColour},
        {"hole: dark at the centre", 6, 6, kMid, kMid, kHoleColour},
        {"hole: dark at the corner", 6, 6, 0, 0, kHoleColour},
        {"big block: its outline", kBigCol, kBigRow + 1, kBlockInset, kBlockInset, kBigOutlineColour},
        {"big block: one slab across its cells", kBigCol + 1, kBigRow + 1, 0, kMid, kBigBlockColour},
        {"big block: one slab across its rows", kBigCol, kBigRow, kBlockInset + kBigOutlineWidth + 1, 0, kBigBlockColour},
        {"create point: above column 3", -1, 0, kMargin + 3 * kTileSize + columnMid, edgeMarkY, kCreatePointColour},
        {"no create point above column 4", -1, 0, kMargin + 4 * kTileSize + columnMid, edgeMarkY, kMarginColour},
        {"exit: below column 5", -1, 0, kMargin + 5 * kTileSize + columnMid, kImageSize - kMargin + edgeMarkY,
         kExitColour},
        {"no exit below column 4", -1, 0, kMargin + 4 * kTileSize + columnMid, kImageSize - kMargin + edgeMarkY,
         kMarginColour},
        {"the margin's corner", -1, 0, 0, 0, kMarginColour},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        int x = p.x, y = p.y;
        if (p.col >= 0) {
            const PixelPoint o = tileOrigin(p.col, p.row);
            x += o.x;
            y += o.y;
        }
        const Rgba got = image.pixel(x, y);
        EXPECT_EQ(got, p.colour) << "at (" << x << ", " << y << "): " << describe(got) << ", not "
                                 << describe(p.colour);
    }

    // One pip per box part left, per stone hit point, per big block hit point.
    const PixelPoint box = tileOrigin(1, 6);
    EXPECT_EQ(runsOf(image, box.x + kBoxFrameWidth, box.x + kTileSize - 1 - kBoxFrameWidth, box.y + kPipRowY, kBoxColour),
              3);
    const PixelPoint stone = tileOrigin(4, 6);
    EXPECT_EQ(runsOf(image, stone.x, stone.x + kTileSize - 1, stone.y + kPipRowY, kStonePipColour), 3);
    const PixelPoint bigTop = tileOrigin(kBigCol, kBigRow + 1);
    EXPECT_EQ(runsOf(image, bigTop.x, bigTop.x + 2 * kTileSize - 1, bigTop.y + kTileSize, kBigPipColour), 5);

    // Ice deepens by level: level 1 lies between the bare tile and the full tint.
    const PixelPoint ice1 = tileOrigin(2, 6);
    const Rgba shallow = image.pixel(ice1.x + 1, ice1.y + 1);
    const Rgba bare = (2 + 6) % 2 == 0 ? kTileColourA : kTileColourB;
    EXPECT_NE(shallow, bare);
    EXPECT_NE(shallow, kIceTint);
    EXPECT_LT(std::abs(int(shallow.b) - int(bare.b)), std::abs(int(kIceTint.b) - int(bare.b)));

    // The same board writes the same bytes.
    const BoardImage again = writtenAndRead(dir, "again.png");
    EXPECT_EQ(fileBytes(dir.file("again.png")), bytes);
}

TEST_F(RunnerBoardPngTest, ABoardWithoutALevelIsAllHoles) {
    head()->Move_Count = 0;  // the reader holds no level read whole
    const BoardImage image = renderBoard(*board());
    ASSERT_EQ(image.width, kImageSize);
    ASSERT_EQ(image.height, kImageSize);
    int holes = 0, margin = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool inGrid = x >= kMargin && x < kImageSize - kMargin && y >= kMargin && y < kImageSize - kMargin;
            const Rgba got = image.pixel(x, y);
            holes += inGrid && got == kHoleColour ? 1 : 0;
            margin += !inGrid && got == kMarginColour ? 1 : 0;  // no edge marks either
        }
    }
    const int grid = 9 * kTileSize;
    EXPECT_EQ(holes, grid * grid);
    EXPECT_EQ(margin, kImageSize * kImageSize - grid * grid);
}

// The writer's failures: false, a message naming the path, and no file left.
TEST(RunnerBoardPngWrite, FailuresReportAndLeaveNoFile) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    BoardImage good;
    good.width = 2;
    good.height = 2;
    good.rgba.assign(2 * 2 * 4, 200);
    BoardImage malformed = good;
    malformed.rgba.pop_back();
    BoardImage empty;  // 0 x 0: libpng refuses the header, through its error jump
    struct Case {
        const char* what;
        std::string path;
        const BoardImage* image;
        const char* says;
    };
    const Case cases[] = {
        {"a missing parent directory", dir.file("missing/board.png"), &good, "No such file or directory"},
        {"a directory", dir.path(), &good, "Is a directory"},
        {"a malformed image", dir.file("malformed.png"), &malformed, "holds 15 bytes"},
        {"an image libpng refuses", dir.file("empty.png"), &empty, "libpng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(writePng(*c.image, c.path, error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        if (c.path != dir.path()) {
            EXPECT_FALSE(fs::exists(c.path)) << c.path;
        }
    }
    EXPECT_FALSE(fs::exists(dir.file("missing"))) << "the parent directory is not made";
    EXPECT_TRUE(fs::is_directory(dir.path()));

    // A device that takes no byte: the failure shows when the file is flushed; the device stays.
    struct stat full {};
    if (::stat("/dev/full", &full) == 0 && S_ISCHR(full.st_mode)) {
        std::string error;
        EXPECT_FALSE(writePng(good, "/dev/full", error));
        EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
        EXPECT_TRUE(::stat("/dev/full", &full) == 0 && S_ISCHR(full.st_mode));
    }

    // The good image writes.
    std::string error;
    EXPECT_TRUE(writePng(good, dir.file("good.png"), error)) << error;
    const BoardImage back = decodePng(dir.file("good.png"));
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.rgba, good.rgba);
}

}  // namespace
