// Building the demo board from an area of the level reader's demo set: the block, top and bottom
// codes, the tiles and the outline, the pop-in of the rebuild and the first build's look, the
// random colours and their balance, the connection and exit pictures, the colour-count clamp and
// the pieces a broken level must not make.
//
// The fixture fills a demo area directly (m_vecMapDataTuto, m_pMapDataLightTuto) and builds it on a
// bare demo board added to the running scene of the booted game.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "demo_board_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace {

using platform::Vec2;

// The column comes first here, while MapCellIndex, m_Block, m_Ice and m_posCell take the row
// first. The helpers below swap the two, so a raw index written in a test has to do the same.
struct Cell {
    int col;
    int row;
};

// Fixture shared by the tests below. A test writes layer codes into the demo area, runs the build
// passes on m_board, then reads back the block records, the tile list and the board's children.
// The parser and board pointers are borrowed, and nothing here deletes them.
class DemoBoardBuildTest : public velmora::test::DemoBoardFixture {
protected:
    // The game has to be booted before the shared parser is read, and the area is installed before
    // the board is made. A fatal assertion in SetUp keeps the test body from running, so the tests
    // use both pointers without checking them again.
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        m_parser = CMapParser::_sm_SharedMapParser;
        ASSERT_NE(m_parser, nullptr);
        installDemoArea(5);
        m_board = makeDemoBoard();
    }

    PuzzlePlaytuto* board() { return m_board; }
    // Grows the list with blank areas until index i exists, so area(1) on a one-area list appends
    // a second one. Each area sits behind its own unique_ptr, so a reference taken earlier stays
    // valid when the list grows.
    MapData& area(int i = 0) {
        while (m_parser->m_vecMapDataTuto.size() <= std::size_t(i)) {
            m_parser->m_vecMapDataTuto.push_back(std::make_unique<MapData>());
        }
        return *m_parser->m_vecMapDataTuto[std::size_t(i)];
    }
    // Dereferences the header directly, so a test that resets m_pMapDataLightTuto must install a
    // new header before calling this again.
    MapDataLight& header() { return *m_parser->m_pMapDataLightTuto; }

    // Writes the mask and block layers of all cells and leaves the other layers alone. It
    // overwrites single cells, so it has to run before the put calls that place special codes.
    void useAll(std::uint8_t blockCode = 1) {
        for (int i = 0; i < kMapCells; ++i) {
            area().MaskLayer[i] = 1;
            area().BlockLayer[i] = blockCode;
        }
    }
    void use(std::initializer_list<Cell> cells, std::uint8_t blockCode = 1) {
        for (const Cell& c : cells) {
            area().MaskLayer[MapCellIndex(c.row, c.col)] = 1;
            area().BlockLayer[MapCellIndex(c.row, c.col)] = blockCode;
        }
    }
    // Takes the column before the row, like Cell, and swaps them for MapCellIndex. The code is
    // narrowed to one byte, so it has to lie between 0 and 255.
    static void put(std::uint8_t* layer, int col, int row, int code) { layer[MapCellIndex(row, col)] = std::uint8_t(code); }

    // The demonstration's build, without the start check (a later step's shuffle).
    void rebuild() {
        // The order matters. FirstSetting_UseBlock loads the mask and the colour count that the
        // later passes work from, the passes for fixed pieces come before the one that fills cells
        // with colours, and CreateMapBlock_ForTop comes after the block passes because it hangs
        // its pieces on block sprites that must already exist.
        PuzzlePlaytuto* b = board();
        b->FirstSetting_UseBlock();
        b->CreateMapObject_Stone_ActionPlay();
        b->CreateMapObject_Stone_Crash_ActionPlay();
        b->CreateMapObject_Stone_Butterfly_Action();
        b->CreateMapBlock_ActionPlay();
        b->CreateMapBlock_ForTop();
        b->CreateMapObject_Ice_ActionPlay();
        b->CreateMapObject_Statue();
        b->CreateConnection_IN_Image();
        b->CreateObjectOutGate_Image();
    }
    void firstBuild() {
        // Keeps the pass order of rebuild() but calls the other variants of the stone, crash,
        // butterfly, block and ice passes, whose starting looks differ. The setting, top, statue,
        // connection and exit passes are the same in both.
        PuzzlePlaytuto* b = board();
        b->FirstSetting_UseBlock();
        b->CreateMapObject_Stone();
        b->CreateMapObject_Stone_Crash();
        b->CreateMapObject_Stone_Butterfly();
        b->CreateMapBlock();
        b->CreateMapBlock_ForTop();
        b->CreateMapObject_Ice();
        b->CreateMapObject_Statue();
        b->CreateConnection_IN_Image();
        b->CreateObjectOutGate_Image();
    }

    // Empties the block layer as a cleared board has it.
    void resetBlocks() {
        // Clears all the records of the grid, used or not. The sprite is taken off the board
        // before its record is overwritten, because the record holds the pointer used to reach it;
        // in the other order the old picture would stay on the board.
        for (auto& row : board()->m_Block) {
            for (BlockTypeTuto& cell : row) {
                if (cell.m_pSprite) cell.m_pSprite->removeFromParentAndCleanup(true);
                cell = BlockTypeTuto();
            }
        }
    }
    // Returns a reference into the live grid, so a value read after more steps or another pass
    // shows the new state.
    const BlockTypeTuto& block(int col, int row) { return board()->m_Block[row][col]; }
    // A dynamic_cast of a null pointer gives null, so a missing node and a node that is not a
    // sprite both yield "". The tables below rely on this when they use "" for a cell without a
    // sprite.
    static std::string frameOf(const platform::Node* n) {
        auto* s = dynamic_cast<const platform::SpriteNode*>(n);
        return s ? s->frameName() : "";
    }
    // Tile-list pieces standing on a cell at a z order.
    std::vector<std::string> piecesAt(int col, int row, int z) {
        // Compares positions exactly, without a tolerance, so it finds a piece only if it stands
        // precisely on the cell's stored position. A piece that is shifted or still moving is left
        // out.
        std::vector<std::string> out;
        for (platform::SpriteNode* s : board()->m_vecMapTile) {
            if (s->position() == board()->m_posCell[row][col] && s->localZOrder() == z) out.push_back(s->frameName());
        }
        return out;
    }
    // Outline pieces lie at z -2 and tiles at z 0, so the z order alone tells them apart. A cell
    // may hold at most one outline piece; a second one fails the test here, and an inner cell
    // gives "".
    std::string outlineAt(int col, int row) {
        const auto v = piecesAt(col, row, -2);
        EXPECT_LE(v.size(), 1u);
        return v.empty() ? "" : v[0];
    }
    // Corner pieces share z 0 with the tiles, so the name decides: rfind(x, 0) == 0 is true only
    // when the name starts with x, and what does not start with "tile_" counts as a corner.
    std::vector<std::string> cornersAt(int col, int row) {
        std::vector<std::string> out;
        for (const std::string& f : piecesAt(col, row, 0)) {
            if (f.rfind("tile_", 0) != 0) out.push_back(f);
        }
        return out;
    }
    std::string tileAt(int col, int row) {
        for (const std::string& f : piecesAt(col, row, 0)) {
            if (f.rfind("tile_", 0) == 0) return f;
        }
        return "";
    }
    // Looks at direct children only, so a piece hanging on a block sprite is not counted. The
    // comparison adds 1 for a match and 0 otherwise.
    int boardChildrenWithFrame(const std::string& frame) {
        int n = 0;
        for (platform::Node* child : board()->children()) n += frameOf(child) == frame;
        return n;
    }

    CMapParser* m_parser = nullptr;
    PuzzlePlaytuto* m_board = nullptr;
};

// ---- block-layer codes ------------------------------------------------------------------------------

TEST_F(DemoBoardBuildTest, BlockCodesFillTheirCellsInTheRebuild) {
    // Six colours make the range 1 to 6 for the -1 rows below and give the pinwheel its six wings.
    header().Block_Kind_Count = 6;
    // Each row describes one cell twice: its look right after the build, before a frame has run,
    // and its scale once the pop-in is over. Code 12, for instance, has to start hidden at 0.4 and
    // end visible at 1.0.
    const struct Case {
        int code;
        int type;  // -1: a colour of the level, 1 to 6
        int special;
        int hp;
        const char* frame;  // "" for no sprite; for a colour, the colour's frame is checked
        int z;
        bool visibleAtStart;
        float startScale;
        float restScale;
        float turn;
    } cases[] = {
        {12, 9, 0, 3, "tile_stone_a0002.png", 2100, false, 0.4f, 1.0f, 0.f},
        {13, 9, 0, 4, "tile_stone_a0001.png", 2100, false, 0.4f, 1.0f, 0.f},
        {10, 9, 0, 1, "tile_stone_a0004.png", 2100, false, 0.4f, 1.0f, 0.f},
        {31, 13, 0, 0, "object_mission_a02.png", 10, false, 0.2f, 0.5f, 0.f},
        {63, 4, 1, 0, "block_vec_rocket0003.png", 10, false, 0.5f, 0.5f, 0.f},
        {52, 3, 2, 0, "block_vec_rocket0000.png", 10, false, 0.5f, 0.5f, 0.f},
        {72, 3, 5, 0, "block_bomb0000.png", 10, false, 0.5f, 0.5f, 0.f},
        {82, 2, 9, 0, "block_rocket0000.png", 10, false, 0.5f, 0.5f, 45.f},
        {152, 10, 0, 3, "tile_special_01.png", 2100, true, 1.0f, 1.0f, 0.f},
        {151, 10, 0, 2, "tile_special_01.png", 2100, true, 1.0f, 1.0f, 0.f},
        {150, 10, 0, 1, "tile_special_05.png", 2100, true, 1.0f, 1.0f, 0.f},
        {168, 23, 0, 3, "block_special_magichat_01.png", 20, false, 0.5f, 0.5f, 0.f},
        {180, 34, 0, 2, "block_special_bowl.png", 20, false, 0.5f, 0.5f, 0.f},
        {90, 11, 0, 0, "map_area_infect_a.png", 10, false, 0.4f, 1.0f, 0.f},
        {100, 12, 0, 0, "object_mission_b.png", 10, false, 0.2f, 0.5f, 0.f},
        {161, 16, 0, 0, "block_special_pinwheel_00.png", 10, true, 0.5f, 0.5f, 0.f},
        {163, 18, 0, 0, "block_special_pig.png", 10, true, 0.5f, 0.5f, 0.f},
        {162, 17, 0, 0, "block_special_postbox.png", 10, false, 0.5f, 0.5f, 0.f},
        {7, 7, 0, 0, "block_special_balloon.png", 10, false, 0.2f, 0.5f, 0.f},
        {165, 0, 0, 0, "", 0, false, 0.f, 0.f, 0.f},
        {170, -1, 0, 0, "", 10, false, 0.2f, 0.5f, 0.f},
        {56, -1, 0, 0, "", 10, false, 0.2f, 0.5f, 0.f},
        {79, -1, 0, 0, "", 10, false, 0.2f, 0.5f, 0.f},
        {0, -1, 0, 0, "", 10, false, 0.2f, 0.5f, 0.f},
    };
    useAll(1);
    const int n = int(sizeof(cases) / sizeof(cases[0]));
    // Lays the cases out row by row, nine to a row: case 15, the pinwheel, lands in column 6 of
    // row 1. The 24 cases fill rows 0 and 1 and part of row 2. The checks further down find their
    // cells with the same i % 9 and i / 9, so moving a table row moves its cell.
    for (int i = 0; i < n; ++i) put(area().BlockLayer, i % 9, i / 9, cases[i].code);
    rebuild();
    // The ASSERTs leave only this lambda, so the caller still makes its other checks after a bad
    // colour. For a colour the frame follows from the type: type 4 has to show
    // block_basic0004.png.
    auto expectFrame = [&](const Case& c, const BlockTypeTuto& cell) {
        if (c.type == -1) {
            ASSERT_GE(cell.m_eBlockType, 1);
            ASSERT_LE(cell.m_eBlockType, 6);
            char name[32];
            std::snprintf(name, sizeof(name), "block_basic%04d.png", cell.m_eBlockType);
            EXPECT_EQ(frameOf(cell.m_pSprite), name);
        } else {
            EXPECT_EQ(cell.m_eBlockType, c.type);
            EXPECT_EQ(frameOf(cell.m_pSprite), c.frame);
        }
    };
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.code);
        const BlockTypeTuto& cell = block(i % 9, i / 9);
        expectFrame(c, cell);
        EXPECT_EQ(cell.m_eSpecialType, c.special);
        EXPECT_EQ(cell.m_nHp, c.hp);
        EXPECT_EQ(cell.m_nTopType, 0);
        // Code 165 leaves a cell without a sprite. The checks after this point read through the
        // sprite, so such a cell is compared with "" and then left.
        if (!cell.m_pSprite) {
            EXPECT_STREQ(c.frame, "");
            continue;
        }
        EXPECT_EQ(cell.m_pSprite->parent(), board());
        EXPECT_EQ(cell.m_pSprite->position(), board_geometry::CellCentre(i % 9, i / 9));
        EXPECT_EQ(cell.m_pSprite->localZOrder(), c.z);
        EXPECT_EQ(cell.m_pSprite->isVisible(), c.visibleAtStart);
        EXPECT_FLOAT_EQ(cell.m_pSprite->scaleX(), c.startScale);
        EXPECT_FLOAT_EQ(cell.m_pSprite->rotation(), c.turn);
    }
    step(90);  // every pop-in has ended
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].code);
        const BlockTypeTuto& cell = block(i % 9, i / 9);
        if (!cell.m_pSprite) continue;
        EXPECT_TRUE(cell.m_pSprite->isVisible());
        EXPECT_NEAR(cell.m_pSprite->scaleX(), cases[i].restScale, 1e-4);
    }

    // The butterflies' decorations: 151 carries two with the flutter on the second, 152 pulses.
    platform::Node* stone151 = block(0, 1).m_pSprite;
    // Case 9, code 151, stands in column 0 of row 1. Its two decorations are told apart by their
    // running actions, none on the first and one on the second.
    ASSERT_NE(stone151, nullptr);
    ASSERT_NE(stone151->childByName("Sub_2"), nullptr);
    ASSERT_NE(stone151->childByName("Sub_3"), nullptr);
    EXPECT_EQ(frameOf(stone151->childByName("Sub_3")), "tile_special_04.png");
    EXPECT_EQ(stone151->childByName("Sub_2")->runningActionCount(), 0);
    EXPECT_EQ(stone151->childByName("Sub_3")->runningActionCount(), 1);
    platform::Node* stone152 = block(8, 0).m_pSprite;
    ASSERT_NE(stone152->childByName("Sub_4"), nullptr);
    EXPECT_EQ(frameOf(stone152->childByName("Sub_4")), "tile_special_02.png");
    EXPECT_EQ(stone152->childByName("Sub_4")->runningActionCount(), 1);
    // The pinwheel carries one wing per colour.
    platform::Node* pinwheel = block(15 % 9, 15 / 9).m_pSprite;
    // The range has to match the colour count of 6 set at the top of the test; the missing seventh
    // wing shows that the count is what limits them.
    for (int k = 1; k <= 6; ++k) EXPECT_NE(pinwheel->childByName("tag_wing_" + std::to_string(k)), nullptr) << k;
    EXPECT_EQ(pinwheel->childByName("tag_wing_7"), nullptr);
    // Specials and the rebuild's colours sample smoothly with clamped edges.
    EXPECT_TRUE(block(4, 0).m_pSprite->hasTexParameters());
    // Column 4 of row 0 holds code 63, a special. The last check uses case 20, code 170, which
    // became a random colour.
    EXPECT_EQ(block(4, 0).m_pSprite->texParameters().wrapS, platform::texparam::kClampToEdge);
    EXPECT_TRUE(block(20 % 9, 20 / 9).m_pSprite->hasTexParameters());
}

TEST_F(DemoBoardBuildTest, FiveMatchIsColourOneToFourWithItsBlinkingFront) {
    // The level plays six colours, yet the highest type expected is 4, so the range of this block
    // does not follow the colour count.
    header().Block_Kind_Count = 6;
    useAll(80);
    rebuild();
    // A std::set is sorted, so its first and last entries are the lowest and highest type drawn.
    // The check needs both ends to turn up among 81 cells; with four evenly drawn colours, the
    // chance of missing a given one is (3/4)^81, below one in a billion.
    std::set<int> types;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const BlockTypeTuto& cell = block(c, r);
            types.insert(cell.m_eBlockType);
            EXPECT_EQ(cell.m_eSpecialType, 8);
            EXPECT_EQ(frameOf(cell.m_pSprite), "block_spe.png");
        }
    }
    EXPECT_EQ(*types.begin(), 1);
    EXPECT_EQ(*types.rbegin(), 4);
    platform::SpriteNode* five = block(3, 3).m_pSprite;
    // Asserts the count before children()[0] is read, since indexing an empty list would be
    // undefined.
    ASSERT_EQ(five->childCount(), 1u);
    auto* front = dynamic_cast<platform::SpriteNode*>(five->children()[0]);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->frameName(), "eff_block_spe_front.png");
    EXPECT_EQ(front->blend().src, platform::blend::kSrcColor);
    EXPECT_EQ(front->blend().dst, platform::blend::kOne);
    EXPECT_EQ(front->runningActionCount(), 1);
}

// Covers both ends of the colour range. With one colour the set has to hold just 1. With seven,
// the top type 7 is drawn as the balloon and not as a numbered basic block, which the inner check
// confirms.
TEST_F(DemoBoardBuildTest, RandomColoursStayWithinTheColourCount) {
    const struct {
        int colours;
        int highest;
    } cases[] = {{4, 4}, {5, 5}, {7, 7}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours);
        // Empties the records first, so the colours counted below come from this round's build and
        // not from an earlier round with a higher colour count.
        resetBlocks();
        header().Block_Kind_Count = c.colours;
        useAll(0);
        rebuild();
        std::set<int> types;
        for (int r = 0; r < 9; ++r) {
            for (int col = 0; col < 9; ++col) {
                const BlockTypeTuto& cell = block(col, r);
                types.insert(cell.m_eBlockType);
                if (cell.m_eBlockType == 7) {
                    EXPECT_EQ(frameOf(cell.m_pSprite), "block_special_balloon.png");
                }
            }
        }
        // Asks that the lowest and the highest colour both turn up, not merely that none is out of
        // range. With seven evenly drawn colours a given one is missing from all 81 cells about
        // four times in a million.
        EXPECT_EQ(*types.begin(), 1);
        EXPECT_EQ(*types.rbegin(), c.highest);
    }
}

TEST_F(DemoBoardBuildTest, FirstBuildBalancesTheColours) {
    // The drawn colour gives way to the first colour at least two behind it.
    const struct {
        // Colours count from 0 here, while block types count from 1. The arrays have seven slots,
        // but the call passes 4, so only the first four colours take part. In the first row colour
        // 1 is drawn with counts 0, 2, 0, 0: colour 0 is two behind, so it is taken and the counts
        // become 1, 2, 0, 0. In the second row the gap is only 1, so the draw stands.
        int drawn;
        int counts[7];
        int taken;
        int after[7];
    } cases[] = {
        {1, {0, 2, 0, 0}, 0, {1, 2, 0, 0}},
        {1, {1, 2, 1, 1}, 1, {1, 3, 1, 1}},
        {3, {2, 2, 2, 4}, 0, {3, 2, 2, 4}},
        {0, {0, 0, 0, 0}, 0, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // BalancedColour raises the taken colour's count in the array it is given, so it gets a
        // copy and the table stays unchanged for the comparison.
        int counts[7];
        std::copy(std::begin(c.counts), std::end(c.counts), counts);
        EXPECT_EQ(PuzzlePlaytuto::BalancedColour(c.drawn, counts, 4), c.taken);
        EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(c.after)));
    }

    // A whole board of the first build: no colour ever runs more than two ahead of another.
    for (int colours : {4, 6}) {
        SCOPED_TRACE(colours);
        resetBlocks();
        header().Block_Kind_Count = colours;
        useAll(0);
        firstBuild();
        // Slot t - 1 holds the count of type t. The ASSERTs on t come before the increment because
        // a type outside the range would write past the vector.
        std::vector<int> count(std::size_t(colours), 0);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const int t = block(c, r).m_eBlockType;
                ASSERT_GE(t, 1);
                ASSERT_LE(t, colours);
                ++count[std::size_t(t - 1)];
            }
        }
        // The limit of 2 follows from the rule above: a colour that is one ahead may still be
        // taken, which makes it two ahead, and from there it gives way to the one behind.
        EXPECT_LE(*std::max_element(count.begin(), count.end()) - *std::min_element(count.begin(), count.end()), 2);
    }
}

TEST_F(DemoBoardBuildTest, FirstBuildLooks) {
    // The bubble pictures depend on the stage number, so it has to be set before the build.
    board()->setMapIndex(7);
    useAll(1);
    // The chosen codes show that the bubble goes by cell and not by block: this balloon lies
    // inside the group of four cells, and the plain block below lies just outside it.
    put(area().BlockLayer, 4, 5, 7);   // a balloon in a bubble cell
    put(area().BlockLayer, 2, 4, 2);   // a plain block beside the bubble cells
    put(area().BlockLayer, 6, 6, 61);  // a row clearer
    put(area().BlockLayer, 1, 1, 12);  // a stone tile
    put(area().BlockLayer, 2, 2, 168); // a magic hat
    put(area().BlockLayer, 3, 3, 162); // a post box
    firstBuild();
    // Colours stand visible at scale 0 and grow after 0.01 * row * column.
    EXPECT_TRUE(block(5, 5).m_pSprite->isVisible());
    EXPECT_FLOAT_EQ(block(5, 5).m_pSprite->scaleX(), 0.f);
    // The scales differ by kind at the moment of the build: a colour starts at 0, the row clearer
    // is already at its resting 0.5, and the stone tile starts at 0.3, where the rebuild starts it
    // at 0.4.
    EXPECT_FLOAT_EQ(block(6, 6).m_pSprite->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(block(1, 1).m_pSprite->scaleX(), 0.3f);
    EXPECT_FALSE(block(2, 2).m_pSprite->isVisible());
    // The post box is visible at once in the first build, while the rebuild's table has it hidden
    // at the start.
    EXPECT_TRUE(block(3, 3).m_pSprite->isVisible());
    // The stage-7 bubble on the four demonstration cells only.
    for (const Cell& c : {Cell{3, 4}, Cell{4, 4}, Cell{5, 4}, Cell{4, 5}}) {
        platform::Node* bubble = block(c.col, c.row).m_pSprite->childByName("Bubble");
        // Asserts instead of expecting, because the following checks read through the pointer.
        ASSERT_NE(bubble, nullptr) << c.col << "," << c.row;
        EXPECT_EQ(frameOf(bubble), "eff_block_hor_02.png");
        EXPECT_EQ(bubble->position(), Vec2(33.f, 120.f));
        EXPECT_FLOAT_EQ(bubble->scaleX(), 2.0f);
        EXPECT_EQ(bubble->localZOrder(), 1);
        EXPECT_EQ(bubble->runningActionCount(), 1);
    }
    EXPECT_EQ(block(2, 4).m_pSprite->childByName("Bubble"), nullptr);
    step(60);
    // The start delay of 0.01 * row * column gives 0.25 for this cell, so sixty frames have to
    // cover that wait and the growth to 0.5.
    EXPECT_NEAR(block(5, 5).m_pSprite->scaleX(), 0.5f, 1e-4);
    EXPECT_NEAR(block(1, 1).m_pSprite->scaleX(), 1.0f, 1e-4);
    EXPECT_TRUE(block(2, 2).m_pSprite->isVisible());

    // Another stage gets no bubble.
    resetBlocks();
    // Only the stage number changes and only the block pass runs again. The mask set up by
    // firstBuild is still in the board, so the cells fill as before and a missing bubble can only
    // come from the stage.
    board()->setMapIndex(6);
    board()->CreateMapBlock();
    EXPECT_EQ(block(4, 4).m_pSprite->childByName("Bubble"), nullptr);
}

TEST_F(DemoBoardBuildTest, DropObjectsStopAtAFilledCellAndReplaceAStaleSprite) {
    useAll(1);
    // Both columns carry an object code in row 5. Column 2 is closed by a filled cell above it and
    // column 3 is open, so the pair shows that the filled cell is what stops the object.
    put(area().BlockLayer, 2, 5, 30);
    put(area().BlockLayer, 3, 5, 32);
    board()->m_bUseBlock[8][2] = true;
    // Only the type is set here and no sprite is given, so a type alone is enough to make the cell
    // count as filled.
    board()->m_Block[8][2].m_eBlockType = 3;  // a filled top cell ends column 2
    platform::SpriteNode* stale = platform::SpriteNode::createWithFrameName("block_basic0001.png");
    board()->addChild(stale);
    // Plants an old sprite in the cell that is about to receive an object. The pass has to take it
    // off the board before putting its own there, or two pictures would lie on one cell; the null
    // parent checked below shows that it did.
    board()->m_Block[5][3].m_pSprite = stale;
    board()->FirstSetting_UseBlock();
    // The mark is taken just before the call, so that only lines logged by this pass are searched.
    const std::size_t mark = logMark();
    board()->CreateMapObject_Stone();
    EXPECT_FALSE(logStartingWith(" VisibleSize x = ", mark).empty());
    // Code 30 in column 2 leaves its cell at type 0, because the filled cell in row 8 has ended
    // that column. Code 32 in the open column 3 becomes type 14.
    EXPECT_EQ(block(2, 5).m_eBlockType, 0);
    EXPECT_EQ(block(3, 5).m_eBlockType, 14);
    EXPECT_EQ(stale->parent(), nullptr);
    // The first build's carrier: an invisible first object holding the sparkle and the object.
    platform::SpriteNode* carrier = block(3, 5).m_pSprite;
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->frameName(), "object_mission_a.png");
    EXPECT_EQ(carrier->opacity(), 0);
    EXPECT_EQ(carrier->localZOrder(), 10);
    ASSERT_EQ(carrier->childCount(), 2u);
    // Collected into a set, so the order in which the two children were added does not matter. The
    // picture that belongs to code 32 is on a child, while the carrier itself has the frame
    // object_mission_a.png.
    std::set<std::string> inside;
    for (platform::Node* child : carrier->children()) inside.insert(frameOf(child));
    EXPECT_EQ(inside, (std::set<std::string>{"eff_mission_object_001.png", "object_mission_a03.png"}));
}

// ---- top and bottom layers, hidden objects -----------------------------------------------------------

TEST_F(DemoBoardBuildTest, TopCodesPutBoxesAndWebsOnTheBlock) {
    // Codes 110 to 113 add one box piece at a time, each keeping those of the code before. Code
    // 120 makes a web, and 99 stands for a code that has no top piece and must leave the top type
    // at 0.
    const struct {
        int code;
        int topType;
        std::vector<std::string> children;
    } cases[] = {
        {110, 2, {"BoxBottom"}},
        {111, 2, {"BoxBottom", "BoxTop"}},
        {112, 2, {"BoxBottom", "BoxTop", "BoxLine"}},
        {113, 2, {"BoxBottom", "BoxTop", "BoxLine", "BoxRibbon"}},
        {120, 1, {"Spider"}},
        {99, 0, {}},
    };
    useAll(1);
    for (int i = 0; i < 6; ++i) put(area().TopLayer, i, 0, cases[i].code);
    // In the earlier table the same code 63 without a box starts at 0.5; here the box makes it
    // start at 0.2.
    put(area().BlockLayer, 6, 0, 63);  // a special under a box waits for its pop-in small
    put(area().TopLayer, 6, 0, 110);
    rebuild();
    EXPECT_FLOAT_EQ(block(6, 0).m_pSprite->scaleX(), 0.2f);
    EXPECT_EQ(block(6, 0).m_nTopType, 2);
    const std::vector<std::string> all = {"BoxBottom", "BoxTop", "BoxLine", "BoxRibbon", "Spider"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].code);
        const BlockTypeTuto& cell = block(i, 0);
        EXPECT_EQ(cell.m_nTopType, cases[i].topType);
        for (const std::string& name : all) {
            // Tests all five names on each block, so a piece too many fails as well as a missing
            // one.
            const bool want = std::count(cases[i].children.begin(), cases[i].children.end(), name) > 0;
            EXPECT_EQ(cell.m_pSprite->childByName(name) != nullptr, want) << name;
        }
    }
    platform::SpriteNode* two = block(1, 0).m_pSprite;
    // Half the content size is the middle of the block in its own coordinates, and the box lid and
    // ribbon are offset from there by -14 and 18. The size is read from column 1 and used again
    // for column 3, so both block sprites need the same content size.
    const platform::Size size = two->contentSize();
    EXPECT_EQ(two->childByName("BoxBottom")->position(), Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(two->childByName("BoxTop")->position(), Vec2(size.width / 2, size.height / 2 - 14));
    EXPECT_EQ(frameOf(two->childByName("BoxTop")), "map_top_box_up.png");
    EXPECT_EQ(block(3, 0).m_pSprite->childByName("BoxRibbon")->position(), Vec2(size.width / 2, size.height / 2 + 18));
    platform::Node* web = block(4, 0).m_pSprite->childByName("Spider");
    // A child's scale multiplies its parent's: 2.0 on the web times the block's resting 0.5 shows
    // it at 1.0 on the board.
    EXPECT_FLOAT_EQ(web->scaleX(), 2.0f);
    EXPECT_EQ(web->localZOrder(), 10);

    // The resting look of a boxed block only sets its scale, even for a waiting bomb.
    BlockTypeTuto& boxed = board()->m_Block[0][2];
    // Turns the box of code 112 into one over a waiting bomb. The running pop-in is stopped and
    // the scale set to 0.3, so that the 0.5 read afterwards can only come from Make_Block_Action.
    boxed.m_eSpecialType = 6;
    boxed.m_pSprite->stopActions();
    boxed.m_pSprite->setScale(0.3f);
    board()->Make_Block_Action(boxed);
    EXPECT_FLOAT_EQ(boxed.m_pSprite->scaleX(), 0.5f);
    EXPECT_EQ(boxed.m_pSprite->runningActionCountByTag(PuzzlePlaytuto::kTagBombBlink), 0);
}

TEST_F(DemoBoardBuildTest, BlockActionRestsTheBlockAndBlinksAWaitingBomb) {
    // Blinking needs special type 6 or 7 and no cover. A cover counts only when the top type and
    // the named child are both there: top type 1 without its Spider child blinks, with it the
    // block stays still. Special type 5 does not blink even when uncovered.
    const struct {
        int topType;
        const char* child;  // child the block sprite holds, or null
        int special;
        bool blinks;
    } cases[] = {
        {2, "BoxBottom", 6, false},  // a box holds it still
        {1, "Spider", 7, false},     // so does a web
        {1, nullptr, 6, true},       // a web that lost its Spider no longer does
        {2, nullptr, 7, true},
        {0, nullptr, 6, true},
        {0, nullptr, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topType << " " << c.special);
        // This record is a local one, outside the board's grid. Make_Block_Action works on the
        // record it is given, so no build is needed, but the sprite is still added to the board.
        BlockTypeTuto cell;
        cell.m_pSprite = platform::SpriteNode::createWithFrameName("block_bomb0000.png");
        board()->addChild(cell.m_pSprite);
        // Starts away from the resting scale, so that the 0.5 checked below proves the call set
        // it.
        cell.m_pSprite->setScale(0.2f);
        if (c.child) {
            platform::SpriteNode* piece = platform::SpriteNode::createWithFrameName("map_top_web.png");
            // The web frame serves for the box case as well, because it is the child's name that
            // decides whether the block is covered.
            piece->setName(c.child);
            cell.m_pSprite->addChild(piece);
        }
        cell.m_nTopType = c.topType;
        cell.m_eSpecialType = c.special;
        board()->Make_Block_Action(cell);
        board()->Make_Block_Action(cell);  // a second call restarts the blink, never doubles it
        EXPECT_FLOAT_EQ(cell.m_pSprite->scaleX(), 0.5f);
        EXPECT_EQ(cell.m_pSprite->runningActionCountByTag(PuzzlePlaytuto::kTagBombBlink), c.blinks ? 1 : 0);
    }
    // A default record has no sprite. There is nothing to compare afterwards; the call has to
    // return without reading through the null pointer.
    BlockTypeTuto empty;
    board()->Make_Block_Action(empty);  // no sprite: nothing
}

TEST_F(DemoBoardBuildTest, BottomCodesLayTheirPieces) {
    // Kind and level come from the code together: 20, 21 and 22 are one kind at levels 1 to 3,
    // each with its own frame. Code 181 makes no piece, so its kind and level stay 0 and its frame
    // is "".
    const struct {
        int code;
        int kind;
        int level;
        const char* frame;
        int z;
        bool hiddenAtStart;
    } cases[] = {
        {20, 1, 1, "tile_ice_a0001.png", 2, true},        {21, 1, 2, "tile_ice_a0002.png", 2, true},
        {22, 1, 3, "tile_ice_a0003.png", 2, true},        {40, 3, 1, "map_bottom_infect_bad_10.png", 2, true},
        {70, 5, 1, "hidden_tiles_01.png", 2, false},      {71, 5, 2, "hidden_tiles_02.png", 2, false},
        {130, 4, 1, "map_bottom_infect_good.png", 5, true}, {181, 0, 0, "", 0, false},
    };
    useAll(1);
    const int n = int(sizeof(cases) / sizeof(cases[0]));
    for (int i = 0; i < n; ++i) put(area().BottomLayer, i, 2, cases[i].code);
    rebuild();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].code);
        const Object_Ice_TypeTuto& ice = board()->m_Ice[2][i];
        EXPECT_EQ(ice.m_eIceType, cases[i].kind);
        EXPECT_EQ(ice.m_nLevel, cases[i].level);
        EXPECT_EQ(frameOf(ice.m_pSprite), cases[i].frame);
        // Only code 130 raises the cell's action flag, and the same code is the reason
        // m_bGoodInfection is expected to be true after the loop.
        EXPECT_EQ(board()->m_bIceAction[2][i], cases[i].code == 130);
        // The cell of code 181 has no sprite, so the checks that read through it are left out.
        if (!ice.m_pSprite) continue;
        EXPECT_EQ(ice.m_pSprite->localZOrder(), cases[i].z);
        EXPECT_EQ(ice.m_pSprite->position(), board_geometry::CellCentre(i, 2));
        EXPECT_EQ(ice.m_pSprite->isVisible(), !cases[i].hiddenAtStart);
    }
    EXPECT_TRUE(board()->m_bGoodInfection);
    step(90);
    // Column 1 holds code 21, one of the pieces that start hidden; by now its pop-in has ended at
    // full scale.
    EXPECT_NEAR(board()->m_Ice[2][1].m_pSprite->scaleX(), 1.0f, 1e-4);
    EXPECT_TRUE(board()->m_Ice[2][1].m_pSprite->isVisible());
}

TEST_F(DemoBoardBuildTest, HiddenObjectsAreMadeOnceEach) {
    // The three codes stand on a bare cell, on ice and on a hidden tile, so a bottom piece in the
    // same cell must not keep the object from being made.
    useAll(1);
    put(area().TopLayer, 1, 1, 140);
    put(area().TopLayer, 4, 4, 141);
    put(area().BottomLayer, 4, 4, 21);  // on ice
    put(area().TopLayer, 6, 5, 142);
    put(area().BottomLayer, 6, 5, 70);  // on a hidden tile
    // The mask is cleared after useAll, which would set it again. This cell repeats code 140, so
    // if the mask were ignored there would be a fourth entry and a second 1x2 picture.
    area().MaskLayer[MapCellIndex(7, 7)] = 0;
    put(area().TopLayer, 7, 7, 140);    // off the board
    rebuild();
    const struct {
        Cell cell;
        int kind, width, height;
        const char* frame;
    } want[] = {
        {{1, 1}, 0, 1, 2, "hidden_object_1x2.png"},
        {{4, 4}, 1, 2, 2, "hidden_object_2x2.png"},
        {{6, 5}, 2, 2, 3, "hidden_object_2x3.png"},
    };
    // The entries are compared by index, so the expected list has to follow the order in which the
    // pass creates the objects, here with the row rising from 1 to 4 to 5. The size is asserted
    // first because the loop indexes the vector.
    ASSERT_EQ(board()->m_vecStatue.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Object_StatueTuto& s = board()->m_vecStatue[i];
        SCOPED_TRACE(want[i].frame);
        EXPECT_EQ(s.m_nCol, want[i].cell.col);
        EXPECT_EQ(s.m_nRow, want[i].cell.row);
        EXPECT_EQ(s.m_nKind, want[i].kind);
        EXPECT_EQ(s.m_nWidth, want[i].width);
        EXPECT_EQ(s.m_nHeight, want[i].height);
        EXPECT_FALSE(s.m_bFound);
        EXPECT_EQ(frameOf(s.m_pSprite), want[i].frame);
        EXPECT_EQ(s.m_pSprite->anchorPoint(), Vec2(0.f, 0.f));
        // With the anchor at the picture's own origin corner and the position moved back by 38 on
        // both axes, the picture starts at the corner of its cell and spreads over the cells with
        // higher x and y.
        EXPECT_EQ(s.m_pSprite->position(), board_geometry::CellCentre(want[i].cell.col, want[i].cell.row) - Vec2(38.f, 38.f));
        EXPECT_EQ(s.m_pSprite->localZOrder(), 1);
        // An object spans several cells but is one sprite: the 2x2 kind covers four cells and must
        // still give a single child of the board.
        EXPECT_EQ(boardChildrenWithFrame(want[i].frame), 1);
    }
}

TEST_F(DemoBoardBuildTest, TopCodeWithoutABlockIsSkipped) {
    // Codes 165 and 167 leave their cells without a block sprite, so the box and the web have
    // nothing to hang on. The pass has to skip both, leave the top type at 0 and log one line for
    // each, which makes the two lines counted at the end.
    useAll(1);
    put(area().BlockLayer, 3, 3, 165);  // a covered cell: no block sprite
    put(area().TopLayer, 3, 3, 111);
    put(area().BlockLayer, 5, 5, 167);
    put(area().TopLayer, 5, 5, 120);
    const std::size_t mark = logMark();
    rebuild();
    EXPECT_EQ(block(3, 3).m_pSprite, nullptr);
    EXPECT_EQ(block(3, 3).m_nTopType, 0);
    EXPECT_EQ(block(5, 5).m_nTopType, 0);
    EXPECT_EQ(boardChildrenWithFrame("map_top_box_down.png"), 0);
    EXPECT_EQ(logStartingWith("[PuzzlePlaytuto] top code ", mark).size(), 2u);
}

// ---- cells, tiles and outline -----------------------------------------------------------------------

TEST_F(DemoBoardBuildTest, OutlineAndCornersOfSmallBoards) {
    // Lists, for each small board, the outline frame of each cell and the corner pieces on it. In
    // the diagonal board (5,4) and (4,5) are off the board, so the two cells touch only at a
    // corner: each keeps the outline of a lone cell and gains one corner piece.
    const struct Case {
        const char* name;
        std::vector<Cell> cells;
        std::vector<std::string> outline;              // per cell, in order
        std::vector<std::vector<std::string>> corners; // per cell
    } cases[] = {
        {"three in a row", {{3, 4}, {4, 4}, {5, 4}}, {"3_02.png", "6_01.png", "3_04.png"}, {{}, {}, {}}},
        {"one cell", {{4, 4}}, {"4_0.png"}, {{}}},
        {"two diagonal cells", {{4, 4}, {5, 5}}, {"4_0.png", "4_0.png"}, {{"5_02.png"}, {"5_04.png"}}},
        {"a column of two", {{0, 0}, {0, 1}}, {"3_01.png", "3_03.png"}, {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mask is cleared while the block layer is filled everywhere, so the mask alone
        // decides which cells get pieces. The bottom code at (8,8) tests the same for the ice
        // pass.
        std::fill(std::begin(area().MaskLayer), std::end(area().MaskLayer), 0);
        std::fill(std::begin(area().BlockLayer), std::end(area().BlockLayer), 1);
        put(area().BottomLayer, 8, 8, 21);  // codes on a cell off the board make nothing
        resetBlocks();
        for (const Cell& cell : c.cells) area().MaskLayer[MapCellIndex(cell.row, cell.col)] = 1;
        // Copies the new mask into the board. Without this call the passes would still work with
        // the cells of the round before.
        board()->FirstSetting_UseBlock();
        board()->CreateMapBlock_ActionPlay();
        board()->CreateMapObject_Ice_ActionPlay();
        std::size_t pieces = 0;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const Cell cell = c.cells[i];
            EXPECT_EQ(outlineAt(cell.col, cell.row), c.outline[i]) << i;
            EXPECT_EQ(cornersAt(cell.col, cell.row), c.corners[i]) << i;
            // Tiles alternate like a chessboard: (3,4) adds up to 7, which is odd and gives
            // tile_basic_b, while (4,4) adds up to 8 and gives tile_basic_a.
            EXPECT_EQ(tileAt(cell.col, cell.row), (cell.col + cell.row) % 2 ? "tile_basic_b.png" : "tile_basic_a.png");
            EXPECT_NE(block(cell.col, cell.row).m_pSprite, nullptr);
            // Each cell brings one tile and one outline piece, plus its corners. The diagonal
            // board makes 2 * (2 + 1) = 6 pieces and the row of three makes 3 * 2 = 6.
            pieces += 2 + c.corners[i].size();
        }
        // Nothing else: the cells off the board get no tile, outline, block or bottom piece.
        EXPECT_EQ(board()->m_vecMapTile.size(), pieces);
        EXPECT_EQ(block(8, 8).m_pSprite, nullptr);
        EXPECT_EQ(board()->m_Ice[8][8].m_pSprite, nullptr);
    }
}

TEST_F(DemoBoardBuildTest, FullBoardOutlineAndTiles) {
    useAll(1);
    board()->FirstSetting_UseBlock();
    board()->CreateMapBlock();
    board()->CreateMapBlock();  // a second pass replaces the tiles instead of doubling them
    // There are 81 tiles, and the outline runs only along the rim: 81 cells less the inner 7 * 7 =
    // 49 leaves 32. If the second pass had added to the first, the list would hold 226 pieces.
    EXPECT_EQ(board()->m_vecMapTile.size(), 81u + 32u);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            SCOPED_TRACE(testing::Message() << c << "," << r);
            EXPECT_EQ(tileAt(c, r), (r + c) % 2 ? "tile_basic_b.png" : "tile_basic_a.png");
            EXPECT_TRUE(cornersAt(c, r).empty());
            std::string want;
            // The four corners are tested before the edges, because a corner cell also meets an
            // edge condition. Inner cells match none of them and keep "". The frame names are
            // compared exactly, so the hyphen in 2-04.png has to stay.
            if (r == 8 && c == 8) want = "2_01.png";
            else if (r == 0 && c == 8) want = "2_02.png";
            else if (r == 0 && c == 0) want = "2_03.png";
            else if (r == 8 && c == 0) want = "2-04.png";
            else if (r == 8) want = "1_01.png";
            else if (r == 0) want = "1_03.png";
            else if (c == 0) want = "1_04.png";
            else if (c == 8) want = "1_02.png";
            EXPECT_EQ(outlineAt(c, r), want);
        }
    }
}

TEST_F(DemoBoardBuildTest, PopInDelaysFillFromTheUpperRight) {
    useAll(1);
    rebuild();
    // The six delays fit 0.84 - 0.01 * column * row: cell (2,3) waits 0.84 - 0.06 = 0.78 and (8,8)
    // waits 0.84 - 0.64 = 0.20. Because it is a product, all of column 0 and row 0 share the
    // longest wait, as (0,6) and (7,0) show.
    const struct {
        Cell cell;
        float delay;
    } cases[] = {{{2, 3}, 0.78f}, {{5, 7}, 0.49f}, {{8, 8}, 0.20f}, {{4, 4}, 0.68f}, {{0, 6}, 0.84f}, {{7, 0}, 0.84f}};
    // Each block shows in the first or second frame past its delay (an action's clock starts in
    // the frame after it is run).
    float shownAt[6] = {-1, -1, -1, -1, -1, -1};
    // Runs one frame at a time and notes when each block is first seen. The loop has to outlast
    // the longest delay of 0.84; a block not seen by then keeps its -1 and fails the lower bound
    // below.
    for (int f = 1; f <= 60; ++f) {
        step(1);
        for (int i = 0; i < 6; ++i) {
            if (shownAt[i] < 0 && block(cases[i].cell.col, cases[i].cell.row).m_pSprite->isVisible()) {
                shownAt[i] = float(f) * platform::kFrameDt;
            }
        }
    }
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].cell.col << "," << cases[i].cell.row);
        // The small margin absorbs float rounding in the frame times. The upper bound allows two
        // frames, one for the action's late clock start and one for the delay falling between two
        // frames.
        EXPECT_GE(shownAt[i], cases[i].delay - 1e-4f);
        EXPECT_LE(shownAt[i], cases[i].delay + 2 * platform::kFrameDt + 1e-4f);
    }
    step(60);
    EXPECT_NEAR(block(2, 3).m_pSprite->scaleX(), 0.5f, 1e-4);
}

// ---- the colour count and the header ----------------------------------------------------------------

TEST_F(DemoBoardBuildTest, ColourCountIsClampedToOneToSeven) {
    // Values inside 1 to 7 pass unchanged and unlogged, including both limits; 0 and -3 become 1,
    // and 9 becomes 7, each with one log line.
    const struct {
        int header;
        int played;
        bool logged;
    } cases[] = {{0, 1, true}, {9, 7, true}, {-3, 1, true}, {5, 5, false}, {7, 7, false}, {1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        header().Block_Kind_Count = c.header;
        // A new mark for each round keeps the log lines of earlier rounds out of the count.
        const std::size_t mark = logMark();
        board()->FirstSetting_UseBlock();
        EXPECT_EQ(board()->m_nBlockKindCount, c.played);
        EXPECT_EQ(logStartingWith("[PuzzlePlaytuto] colour count ", mark).size(), c.logged ? 1u : 0u);
    }
    // A level of zero colours plays one: every random block is colour 1.
    header().Block_Kind_Count = 0;
    // Code 0 asks for a random colour, so the whole board depends on the colour count that was
    // just raised from 0 to 1.
    useAll(0);
    rebuild();
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_EQ(block(c, r).m_eBlockType, 1);
    }
}

TEST_F(DemoBoardBuildTest, MissingHeaderOrAreaBuildsNothingFromIt) {
    useAll(1);
    // The number 4 is planted so that the check after the call can tell a count left alone from
    // one that was set anew.
    board()->m_nBlockKindCount = 4;
    // Gives the area a link that could be drawn, so that the empty picture list below is due to
    // the missing header and not to a lack of links.
    area().ConnectPoint.push_back(MapConnectPoint{0, 3, 0, 0, 3, 8});
    m_parser->m_pMapDataLightTuto.reset();
    // Without a header the count keeps its old value, but the mask is still read from the area, as
    // the used cell (4,4) shows.
    board()->FirstSetting_UseBlock();
    EXPECT_EQ(board()->m_nBlockKindCount, 4);
    EXPECT_TRUE(board()->m_bUseBlock[4][4]);
    board()->CreateConnection_IN_Image();
    EXPECT_TRUE(board()->m_vecConnectImage.empty());

    // An area index past the list: the mask stays as it was and no pass makes a piece.
    board()->setMapSubIndex(3);
    // Area 0's mask has this cell set, so the flag would turn true again if the mask were read
    // from there. That it stays false shows the call changed nothing.
    board()->m_bUseBlock[0][0] = false;
    rebuild();
    EXPECT_FALSE(board()->m_bUseBlock[0][0]);
    EXPECT_TRUE(board()->m_vecMapTile.empty());
    EXPECT_EQ(block(4, 4).m_pSprite, nullptr);
    EXPECT_TRUE(board()->m_vecStatue.empty());
    EXPECT_TRUE(board()->m_vecOutGateImage.empty());
    EXPECT_EQ(board()->m_Ice[4][4].m_pSprite, nullptr);
}

// ---- connection and exit pictures -------------------------------------------------------------------

TEST_F(DemoBoardBuildTest, ConnectionPicturesTurnWithTheGravity) {
    // Gravity codes 201 to 204 turn the entry and exit pictures half a circle apart and shift them
    // by 19 in opposite directions: 201 turns the entry by 90 and the exit by 270, with shifts of
    // -19 and 19 on x. Code 0 leaves both unturned on their cell centres.
    const struct {
        int gravity;
        MapConnectPoint link;
        float entryTurn;
        Vec2 entryShift;
        float exitTurn;
        Vec2 exitShift;
    } cases[] = {
        {201, {0, 3, 4, 0, 5, 4}, 90.f, {-19.f, 0.f}, 270.f, {19.f, 0.f}},
        {202, {0, 3, 4, 0, 5, 4}, 270.f, {19.f, 0.f}, 90.f, {-19.f, 0.f}},
        {203, {0, 3, 4, 0, 5, 4}, 180.f, {0.f, 19.f}, 0.f, {0.f, -19.f}},
        {204, {0, 3, 0, 0, 3, 8}, 0.f, {0.f, -19.f}, 180.f, {0.f, 19.f}},
        {0, {0, 3, 0, 0, 3, 8}, 0.f, {0.f, 0.f}, 0.f, {0.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gravity);
        // Fills the whole layer with one code, so the source and target cells of the link have the
        // same gravity whichever of them is read.
        std::fill(std::begin(area().GravityLayer), std::end(area().GravityLayer), std::uint8_t(c.gravity));
        area().ConnectPoint = {c.link};
        board()->CreateConnection_IN_Image();
        // One link makes two pictures, the entry first and the exit second. The count stays at 2
        // in each round because the pass replaces the pictures of the round before; otherwise it
        // would grow by two a round.
        ASSERT_EQ(board()->m_vecConnectImage.size(), 2u);
        const struct {
            platform::SpriteNode* sprite;
            const char* frame;
            const char* arrow;
            int col, row;
            float turn;
            Vec2 shift;
        } pics[] = {
            {board()->m_vecConnectImage[0], "map_warp_start_eff.png", "map_warp_start.png", c.link.SourceCol,
             c.link.SourceRow, c.entryTurn, c.entryShift},
            {board()->m_vecConnectImage[1], "map_warp_end_eff.png", "map_warp_end.png", c.link.TargetCol,
             c.link.TargetRow, c.exitTurn, c.exitShift},
        };
        for (const auto& p : pics) {
            EXPECT_EQ(p.sprite->frameName(), p.frame);
            EXPECT_EQ(p.sprite->parent(), board());
            EXPECT_EQ(p.sprite->localZOrder(), 100);
            EXPECT_FLOAT_EQ(p.sprite->rotation(), p.turn);
            EXPECT_EQ(p.sprite->position(), board_geometry::CellCentre(p.col, p.row) + p.shift);
            EXPECT_EQ(p.sprite->blend().src, platform::blend::kSrcColor);
            EXPECT_EQ(p.sprite->blend().dst, platform::blend::kOne);
            ASSERT_EQ(p.sprite->childCount(), 1u);
            platform::Node* arrow = p.sprite->children()[0];
            EXPECT_EQ(frameOf(arrow), p.arrow);
            EXPECT_EQ(arrow->anchorPoint(), Vec2(0.5f, 0.f));
            // The arrow's bottom middle stands on the middle of the picture's lower edge. Being a
            // child, it turns with the picture, so its own place is the same for each gravity.
            EXPECT_EQ(arrow->position(), Vec2(p.sprite->contentSize().width * 0.5f, 0.f));
            EXPECT_EQ(arrow->runningActionCount(), 1);
        }
    }
    // Links of other areas: an entry in area 1 feeding area 0 draws only its exit here.
    header().Area_Total = 2;
    // Area 0's own link is removed, so the one picture that is left can only come from the list of
    // area 1. The call to area(1) below adds that area if the list is too short.
    area().ConnectPoint.clear();
    area(1).ConnectPoint = {MapConnectPoint{1, 2, 2, 0, 6, 8}};
    board()->CreateConnection_IN_Image();
    ASSERT_EQ(board()->m_vecConnectImage.size(), 1u);
    EXPECT_EQ(board()->m_vecConnectImage[0]->frameName(), "map_warp_end_eff.png");
    EXPECT_EQ(boardChildrenWithFrame("map_warp_start_eff.png"), 0);
}

TEST_F(DemoBoardBuildTest, ExitGatesStandOnTheirCells) {
    useAll(1);
    // Each exit is stored as a column and row in float form; the position check turns the column
    // back into an int and uses row 0 for both.
    area().OutGatePoint = {Vec2(2.f, 0.f), Vec2(6.f, 0.f)};
    board()->CreateObjectOutGate_Image();
    // The second call must replace the gates. The list size shows that the list was rebuilt, and
    // the child count shows that the old sprites left the board too.
    board()->CreateObjectOutGate_Image();
    ASSERT_EQ(board()->m_vecOutGateImage.size(), 2u);
    EXPECT_EQ(boardChildrenWithFrame("map_bottom_mission.png"), 2);
    for (std::size_t i = 0; i < 2; ++i) {
        platform::SpriteNode* gate = board()->m_vecOutGateImage[i];
        EXPECT_EQ(gate->frameName(), "map_bottom_mission.png");
        EXPECT_EQ(gate->localZOrder(), 1);
        EXPECT_EQ(gate->position(), board_geometry::CellCentre(int(area().OutGatePoint[i].x), 0));
    }
}

// ---- positions, wings and the palette -------------------------------------------------------------

TEST_F(DemoBoardBuildTest, WorldPositionOfABlocksCell) {
    useAll(1);
    rebuild();
    // Moves the board away from its old place, so that returning a position in board coordinates
    // by mistake would not match the world position.
    board()->setPosition(100.f, 50.f);
    EXPECT_EQ(board()->getBlockOriPos_WorldPosition(block(2, 6)), board()->toWorld(board_geometry::CellCentre(2, 6)));
    BlockTypeTuto copy = block(7, 1);  // a copy of the record finds the cell holding its sprite
    EXPECT_EQ(board()->getBlockOriPos_WorldPosition(copy), board()->toWorld(board_geometry::CellCentre(7, 1)));
    // A record without a sprite, and below it one whose sprite is in none of the board's cells,
    // both give the zero vector. A caller cannot tell this from a real position at the origin.
    EXPECT_EQ(board()->getBlockOriPos_WorldPosition(BlockTypeTuto()), Vec2());
    BlockTypeTuto stranger;
    stranger.m_pSprite = platform::SpriteNode::createWithFrameName("block_basic0001.png");
    EXPECT_EQ(board()->getBlockOriPos_WorldPosition(stranger), Vec2());
}

TEST_F(DemoBoardBuildTest, PinwheelGetsOneWingPerColour) {
    // Sets the count directly instead of through FirstSetting_UseBlock, so the wings depend on
    // this number alone.
    board()->m_nBlockKindCount = 5;
    platform::SpriteNode* pinwheel = platform::SpriteNode::createWithFrameName("block_special_pinwheel_00.png");
    board()->addChild(pinwheel);
    board()->Make_PinWheel_Wing_setting(pinwheel);
    board()->Make_PinWheel_Wing_setting(pinwheel);  // the wings are there: none is added
    ASSERT_EQ(pinwheel->childCount(), 5u);
    for (int k = 1; k <= 5; ++k) {
        platform::Node* wing = pinwheel->childByName("tag_wing_" + std::to_string(k));
        ASSERT_NE(wing, nullptr);
        char frame[48];
        std::snprintf(frame, sizeof(frame), "block_special_pinwheel_white%02d.png", k);
        EXPECT_EQ(frameOf(wing), frame);
        // The z orders run from -9 to -5, below zero, so the wings are drawn behind the pinwheel's
        // own picture, with wing 1 at the back.
        EXPECT_EQ(wing->localZOrder(), k - 10);
        EXPECT_EQ(wing->anchorPoint(), Vec2(0.37f, 0.05f));
        // Five wings share the circle evenly, 360 / 5 = 72 degrees apart, and stand at 0, 72, 144,
        // 216 and 288.
        EXPECT_FLOAT_EQ(wing->rotation(), 72.f * float(k - 1));
    }
    // A null sprite must be turned away before it is used; the test passes if the call returns.
    board()->Make_PinWheel_Wing_setting(nullptr);
}

TEST_F(DemoBoardBuildTest, PaletteRowByMissionOrStage) {
    // Without a header the stage number picks the row: 20 gives 4 and 34 gives 6. With one the
    // mission picks it, so mission 30 gives row 6 at stage 12. Stage 3 gives row 1 in each case
    // listed, even for mission 30.
    const struct {
        bool withHeader;
        int mission;
        int stage;
        int row;  // -1: any row
    } cases[] = {
        {false, 0, 40, 1}, {false, 0, 3, 1},  {false, 0, 20, 4}, {false, 0, 34, 6}, {true, 30, 12, 6},
        {true, 40, 12, 4}, {true, 90, 12, 5}, {true, 100, 12, 3}, {true, 130, 3, 1}, {true, 30, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withHeader << " " << c.mission << " " << c.stage);
        if (c.withHeader) {
            // An earlier case may have removed the header, so a new one is made before header()
            // dereferences it.
            m_parser->m_pMapDataLightTuto = std::make_unique<MapDataLight>();
            header().Target_Type = {c.mission};
        } else {
            m_parser->m_pMapDataLightTuto.reset();
        }
        board()->setMapIndex(c.stage);
        board()->setting_Color();
        EXPECT_EQ(board()->m_nColorIndex, c.row);
    }
    // The mission-20 rows carry greys; row 4 in full, its greys white.
    m_parser->m_pMapDataLightTuto = std::make_unique<MapDataLight>();
    header().Target_Type = {20};
    board()->setMapIndex(12);
    // More than one row is allowed for this mission, so the call is repeated and the row checked
    // each time. The two greys have to be the same whichever of the three rows is taken.
    for (int i = 0; i < 20; ++i) {
        board()->setting_Color();
        EXPECT_TRUE(board()->m_nColorIndex == 0 || board()->m_nColorIndex == 2 || board()->m_nColorIndex == 5);
        EXPECT_EQ(board()->m_colorBlock[7], platform::Color3B(140, 140, 140));
        EXPECT_EQ(board()->m_colorBlock[8], platform::Color3B(99, 102, 104));
    }
    // Runs on the same board right after the greys were set, so the white in slots 7 and 8 also
    // shows that setting_Color overwrites what an earlier row left there.
    header().Target_Type = {40};
    board()->setting_Color();
    EXPECT_EQ(board()->m_colorBlock[0], platform::Color3B(102, 39, 70));
    EXPECT_EQ(board()->m_colorBlock[2], platform::Color3B(255, 40, 100));
    EXPECT_EQ(board()->m_colorBlock[7], platform::Color3B(255, 255, 255));
    EXPECT_EQ(board()->m_colorBlock[8], platform::Color3B(255, 255, 255));
}

}  // namespace
