// The demo board's motion between two moves: the fall and its speeds, the landing bounce, the
// diagonal slides, the movable kinds, the jumps through connections, the refill and the cascade
// step that runs each time the board settles.
//
// The board is made as the popup makes it (a plain allocation in the running scene, initPuzzle
// run), with one area installed in the level reader's demo set; the tests set the records directly.
// Frames of the motion are driven by calling tick_for_moving(1/60) between engine frames, so no
// other work runs in between; where actions or sequences must play, the harness steps frames (the
// board's own schedule then runs tick_for_moving too).
//
// A board on which every column falls (the bench of one tick_for_moving frame) is set the same
// way: installDemoArea(), then for every cell MaskLayer 1 and GravityLayer 204, m_bUseBlock true;
// rows 1 to 8 of every column get a block (m_eBlockType 1 to 5 and a sprite at m_posCell[row][col],
// added to the board), row 0 stays empty, and setMoving(true). One tick_for_moving starts every
// column at once; later frames step all 72 sprites (see fillFallingColumns below).
//
// The calls of later steps (the removal, the match detection, the specials, the end check) still
// do the least here, so the cascade's removal pass is seen through the delete score and its turn
// end through the spreads' flags, the sounds and the delete score; the end check's verdict is
// handed to the turn's end directly through a small subclass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "demo_board_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/action.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace velmora::test {
namespace {

namespace act = platform::act;
using platform::SpriteNode;
using platform::Vec2;

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;
constexpr float kDt = 1.f / 60.f;
constexpr int kDown = 204, kUp = 203, kLeft = 201, kRight = 202;

// The demo board with the end of a settled turn reachable for a given end-check verdict.
class ProbeBoard : public PuzzlePlaytuto {
public:
    using PuzzlePlaytuto::finishSettledTurn;
};

struct Cell {
    int col, row;
};

class DemoBoardFallTest : public DemoBoardFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        step(1);
        m_board = new ProbeBoard();
        platform::Runtime::instance().runningScene()->addChild(m_board);
        m_board->release();
        m_board->initPuzzle();
        m_area = &installDemoArea(5);
        m_board->m_nBlockKindCount = 5;
        setAreaEverywhere(*m_area, kDown);
        platform::random::seed(7);
    }

    static void setAreaEverywhere(MapData& area, int flow) {
        for (int i = 0; i < kMapCells; ++i) {
            area.MaskLayer[i] = 1;
            area.GravityLayer[i] = std::uint8_t(flow);
        }
    }

    ProbeBoard& board() { return *m_board; }
    MapData& area() { return *m_area; }
    BlockTypeTuto& at(int col, int row) { return m_board->m_Block[row][col]; }
    MoveInfoTuto& fall(int col, int row) { return m_board->m_MoveInfo[row][col]; }
    Vec2 centre(int col, int row) const { return m_board->m_posCell[row][col]; }
    void setFlow(int col, int row, int flow) { area().GravityLayer[MapCellIndex(row, col)] = std::uint8_t(flow); }

    // Only the listed cells belong to the board.
    void useOnly(const std::vector<Cell>& cells) {
        for (auto& row : m_board->m_bUseBlock) std::fill(std::begin(row), std::end(row), false);
        for (const Cell& c : cells) m_board->m_bUseBlock[c.row][c.col] = true;
    }

    // A block with a sprite resting at its cell's centre (an old sprite leaves the board).
    SpriteNode* put(int col, int row, int type, int special = 0, int top = 0) {
        clear(col, row);
        return putDemoBlock(m_board, col, row, type, special, top);
    }
    void clear(int col, int row) {
        BlockTypeTuto& b = at(col, row);
        if (b.m_pSprite && b.m_pSprite->parent()) b.m_pSprite->removeFromParent();
        b = BlockTypeTuto();
        fall(col, row) = MoveInfoTuto();
    }
    void clearAll() {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                clear(c, r);
                m_board->m_bMatchChecked[r][c] = false;
                m_board->m_bUseBlock[r][c] = true;
            }
        }
    }
    // The block of (col, row) travels to its own centre from `away` points upstream, at `speed`.
    void travelling(int col, int row, const Vec2& from, float speed) {
        MoveInfoTuto& f = fall(col, row);
        f.m_bMoving = true;
        f.m_fSpeed = speed;
        f.m_posTarget = centre(col, row);
        at(col, row).m_pSprite->setPosition(from);
    }

    // Every column falls: rows 1 to 8 hold blocks, row 0 is empty (the bench's board).
    void fillFallingColumns() {
        for (int r = 1; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) put(c, r, 1 + (c + r) % 5);
        }
        board().setMoving(true);
    }

    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_board->tick_for_moving(kDt);
    }
    // Ticks until the board has settled (Moving false); the ticks it took, or -1 after `limit`.
    int tickUntilSettled(int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (!board().getMoving()) return i;
        }
        return -1;
    }

    int sounds(const char* name) { return int(soundPlays(std::string("sound/") + name + ".ogg").size()); }

    static CMapParser* parser() { return CMapParser::_sm_SharedMapParser; }
    // Adds an area to the demo set and returns it (the list owns it).
    static MapData& addArea() {
        parser()->m_vecMapDataTuto.push_back(std::make_unique<MapData>());
        return *parser()->m_vecMapDataTuto.back();
    }

    ProbeBoard* m_board = nullptr;
    MapData* m_area = nullptr;
};

// ---- starting the motion ----------------------------------------------------------------------------

TEST_F(DemoBoardFallTest, StartingTheMotionLogsSetsMovingAndClearsTheMatchedFlags) {
    board().m_bMatchChecked[3][4] = board().m_bMatchChecked[8][8] = true;
    const std::size_t mark = logMark();
    board().BlockMove_EmptyPos();
    EXPECT_TRUE(board().getMoving());
    EXPECT_FALSE(board().m_bMatchChecked[3][4] || board().m_bMatchChecked[8][8]);
    const auto lines = logSince(mark);
    const auto first = std::find(lines.begin(), lines.end(), "match bug log :: BlockMove_EmptyPos 1");
    ASSERT_NE(first, lines.end());
    ASSERT_NE(first + 1, lines.end());
    EXPECT_EQ(*(first + 1), "stopAllActions Point :: 2");

    // The plain setter clears the flags only when it starts the motion.
    board().m_bMatchChecked[1][1] = true;
    board().setMovingFlag(false);
    EXPECT_FALSE(board().getMoving());
    EXPECT_TRUE(board().m_bMatchChecked[1][1]);
    board().setMovingFlag(true);
    EXPECT_FALSE(board().m_bMatchChecked[1][1]);
}

TEST_F(DemoBoardFallTest, WithoutAnAreaAFrameDoesNothingAndKeepsTheMotionRunning) {
    put(4, 5, 1);
    parser()->m_vecMapDataTuto.clear();
    board().setMoving(true);
    tick(3);
    EXPECT_TRUE(board().getMoving());
    EXPECT_EQ(at(4, 5).m_eBlockType, 1);
    EXPECT_FALSE(board().Check_Before_Blocked(4, 4));
    EXPECT_FALSE(board().CreateBlock_CreatePoint_forMoving());
    EXPECT_FALSE(board().CreateBlock_ConnectPoint_forMoving());
}

// ---- speeds -----------------------------------------------------------------------------------------

TEST_F(DemoBoardFallTest, ABlockFromRestStartsAt350AndEachStepUsesTheSpeedBeforeItsGrowth) {
    SpriteNode* sprite = put(4, 8, 1);
    board().setMoving(true);

    tick();  // the record moves on at once; the sprite waits for the next frame
    EXPECT_EQ(at(4, 8).m_eBlockType, 0);
    ASSERT_EQ(at(4, 7).m_pSprite, sprite);
    EXPECT_TRUE(fall(4, 7).m_bMoving);
    EXPECT_FLOAT_EQ(fall(4, 7).m_fSpeed, 350.f);
    EXPECT_EQ(fall(4, 7).m_posTarget, centre(4, 7));
    EXPECT_EQ(fall(4, 7).m_nGravity, 204);
    EXPECT_FALSE(fall(4, 8).m_bMoving);
    EXPECT_EQ(sprite->position(), centre(4, 8));

    tick();
    EXPECT_NEAR(sprite->position().y, centre(4, 8).y - 350.f * kDt, 1e-3);
    EXPECT_FLOAT_EQ(fall(4, 7).m_fSpeed, 377.f);
    tick();
    EXPECT_NEAR(sprite->position().y, centre(4, 8).y - (350.f + 377.f) * kDt, 1e-3);
    EXPECT_NEAR(fall(4, 7).m_fSpeed, 404.54f, 1e-3);

    // One cell (75 points) takes ten steps; the block then goes on with the speed it reached.
    tick(7);
    EXPECT_TRUE(fall(4, 7).m_bMoving);
    tick();
    EXPECT_FALSE(fall(4, 7).m_bMoving);
    ASSERT_EQ(at(4, 6).m_pSprite, sprite);
    EXPECT_NEAR(fall(4, 6).m_fSpeed, 645.64f, 0.01);
    EXPECT_EQ(sprite->position(), centre(4, 7));
}

TEST_F(DemoBoardFallTest, TheSpeedStopsGrowingAtTheFirstValueNotBelow1500) {
    SpriteNode* sprite = put(4, 4, 1);
    travelling(4, 4, centre(4, 6), 350.f);
    board().setMoving(true);
    std::vector<float> speeds;
    for (int i = 0; i < 40; ++i) {
        board().tick_for_moving(0.f);  // no time passes: the sprite stays, the speed grows
        speeds.push_back(fall(4, 4).m_fSpeed);
    }
    EXPECT_EQ(sprite->position(), centre(4, 6));
    EXPECT_NEAR(speeds[30], 1494.245f, 0.01);  // after 31 growths, still below 1500
    EXPECT_NEAR(speeds[31], 1544.13f, 0.01);   // the 32nd
    EXPECT_FLOAT_EQ(speeds[39], speeds[31]);
}

// ---- falling --------------------------------------------------------------------------------------

TEST_F(DemoBoardFallTest, AColumnOfFiveStartsFallingInOneFrame) {
    std::vector<SpriteNode*> sprites;
    for (int r = 1; r <= 5; ++r) sprites.push_back(put(2, r, r % 2 ? 1 : 2));
    board().setMoving(true);
    tick();
    for (int r = 0; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(at(2, r).m_pSprite, sprites[std::size_t(r)]);
        EXPECT_TRUE(fall(2, r).m_bMoving);
        EXPECT_FLOAT_EQ(fall(2, r).m_fSpeed, 350.f);
        EXPECT_EQ(sprites[std::size_t(r)]->position(), centre(2, r + 1));
    }
    EXPECT_EQ(at(2, 5).m_eBlockType, 0);
    EXPECT_FALSE(fall(2, 5).m_bMoving);
}

TEST_F(DemoBoardFallTest, ALandingOverAnEmptyCellGoesOnAndOnlyTheLastOneBouncesAndSounds) {
    SpriteNode* sprite = put(4, 2, 1);
    put(4, 5, 9);  // a stone elsewhere stays put
    board().setMoving(true);
    const std::size_t mark = logMark();
    bool passedRow1 = false;
    int settled = -1;
    for (int i = 1; i <= 200 && settled < 0; ++i) {
        tick();
        if (at(4, 0).m_pSprite == sprite && fall(4, 0).m_bMoving) {
            // On its way through row 1 it neither bounced nor sounded.
            passedRow1 = true;
            EXPECT_EQ(sprite->runningActionCount(), 0);
            EXPECT_EQ(sounds("Block Drop"), 0);
        }
        if (!board().getMoving()) settled = i;
    }
    EXPECT_TRUE(passedRow1);
    ASSERT_GT(settled, 0);
    EXPECT_EQ(sprite->position(), centre(4, 0));
    EXPECT_EQ(sounds("Block Drop"), 1);
    EXPECT_GT(sprite->runningActionCount(), 0);  // the bounce
    EXPECT_EQ(at(4, 5).m_eBlockType, 9);
    EXPECT_TRUE(hasLog("CreateBlock_EmptyPos() Call", mark));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) EXPECT_FALSE(fall(c, r).m_bMoving) << c << "," << r;
    }
}

TEST_F(DemoBoardFallTest, TheLandingBounceSquashesAndPushesAlongTheCellsFlow) {
    struct Case {
        int flow;
        Cell from, to;
        float sx1, sy1, sx2, sy2;  // the first two squash steps; the third is (0.5, 0.5)
        Vec2 push;
    };
    const Case cases[] = {
        {kLeft, {5, 4}, {4, 4}, 0.4f, 0.6f, 0.55f, 0.4f, Vec2(-5.f, 0.f)},
        {kRight, {3, 4}, {4, 4}, 0.4f, 0.6f, 0.55f, 0.4f, Vec2(5.f, 0.f)},
        {kUp, {4, 3}, {4, 4}, 0.6f, 0.4f, 0.4f, 0.55f, Vec2(0.f, 5.f)},
        {kDown, {4, 5}, {4, 4}, 0.6f, 0.4f, 0.4f, 0.55f, Vec2(0.f, -5.f)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flow);
        clearAll();
        setAreaEverywhere(area(), k.flow);
        useOnly({k.from, k.to});
        SpriteNode* sprite = put(k.from.col, k.from.row, 1);
        board().setMoving(true);
        ASSERT_GT(tickUntilSettled(), 0);
        ASSERT_EQ(at(k.to.col, k.to.row).m_pSprite, sprite);
        const Vec2 rest = centre(k.to.col, k.to.row);
        float maxX = 0.f, minX = 1.f, maxY = 0.f, minY = 1.f, farthest = 0.f;
        for (int f = 0; f < 30; ++f) {
            step(1);
            maxX = std::max(maxX, sprite->scaleX());
            minX = std::min(minX, sprite->scaleX());
            maxY = std::max(maxY, sprite->scaleY());
            minY = std::min(minY, sprite->scaleY());
            const Vec2 off = sprite->position() - rest;
            farthest = std::max(farthest, off.x * k.push.x + off.y * k.push.y);
        }
        EXPECT_NEAR(maxX, std::max(k.sx1, k.sx2), 0.02);
        EXPECT_NEAR(minX, std::min(k.sx1, k.sx2), 0.02);
        EXPECT_NEAR(maxY, std::max(k.sy1, k.sy2), 0.02);
        EXPECT_NEAR(minY, std::min(k.sy1, k.sy2), 0.02);
        EXPECT_NEAR(farthest, 25.f, 0.01);  // five points along the flow (push . push = 25)
        EXPECT_EQ(sprite->position(), rest);
        EXPECT_FLOAT_EQ(sprite->scaleX(), 0.5f);
        EXPECT_FLOAT_EQ(sprite->scaleY(), 0.5f);
    }

    // A cell without a flow code gives no bounce, but the block still lands with its sound.
    clearAll();
    setAreaEverywhere(area(), kDown);
    setFlow(4, 4, 0);
    useOnly({{4, 5}, {4, 4}});
    SpriteNode* sprite = put(4, 5, 1);
    const int before = sounds("Block Drop");
    board().setMoving(true);
    ASSERT_GT(tickUntilSettled(), 0);
    EXPECT_EQ(at(4, 4).m_pSprite, sprite);
    EXPECT_EQ(sprite->runningActionCount(), 0);
    EXPECT_EQ(sounds("Block Drop"), before + 1);
}

TEST_F(DemoBoardFallTest, WhichKindsFall) {
    struct Case {
        int type, top;
        bool falls;
    };
    const Case cases[] = {
        {1, 0, true},   {7, 0, true},   {8, 0, true},   {12, 0, true},  {18, 0, true},
        {21, 0, true},  {22, 0, true},  {23, 0, true},  {24, 0, true},  {25, 0, true},
        {26, 0, true},  {27, 0, true},  {28, 0, true},  {32, 0, true},  {33, 0, true},
        {9, 0, false},  {10, 0, false}, {11, 0, false}, {16, 0, false}, {17, 0, false},
        {19, 0, false}, {20, 0, false}, {1, 1, false},  {1, 2, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " top " << k.top);
        clearAll();
        put(4, 5, k.type, 0, k.top);
        EXPECT_EQ(board().setting_Moving_Block(&area(), 4, 5, false), k.falls);
        EXPECT_EQ(at(4, 4).m_eBlockType, k.falls ? k.type : 0);
    }

    // A busy cell keeps its block; a travelling block waits unless it goes on.
    clearAll();
    put(4, 5, 1);
    board().m_bMoveLock[5][4] = true;
    EXPECT_FALSE(board().setting_Moving_Block(&area(), 4, 5, false));
    board().m_bMoveLock[5][4] = false;
    travelling(4, 5, centre(4, 6), 500.f);
    EXPECT_FALSE(board().setting_Moving_Block(&area(), 4, 5, false));
    EXPECT_TRUE(board().setting_Moving_Block(&area(), 4, 5, true));
    EXPECT_FLOAT_EQ(fall(4, 4).m_fSpeed, 500.f);  // the speed carries over
    EXPECT_FALSE(fall(4, 5).m_bMoving);
    // At the edge in its flow direction a block stays.
    put(4, 0, 1);
    EXPECT_FALSE(board().setting_Moving_Block(&area(), 4, 0, false));
}

// ---- diagonal slides ------------------------------------------------------------------------------

TEST_F(DemoBoardFallTest, ABlockSlidesDiagonallyOnlyIntoAHoleThatNothingUpstreamFills) {
    enum class Change { None, CreatePoint, SameAreaExit, CrossAreaExit, MovableOverHole };
    struct Case {
        const char* name;
        Change change;
        bool slides;
    };
    const Case cases[] = {
        {"stone over the hole", Change::None, true},
        {"the hole is a create point", Change::CreatePoint, false},
        {"the hole is a connection's exit", Change::SameAreaExit, false},
        {"the hole is an exit of the previous area", Change::CrossAreaExit, false},
        {"a block over the hole", Change::MovableOverHole, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clearAll();
        area().CreatePoint.clear();
        area().ConnectPoint.clear();
        parser()->m_vecMapDataTuto.resize(1);
        board().setMapSubIndex(0);
        // Rows 0 to 2 of columns 1 to 3 are full but for the hole (3, 2); (2, 3) stands over a
        // full column beside a stone at (3, 3).
        for (int r = 0; r <= 2; ++r) {
            for (int c = 1; c <= 3; ++c) {
                if (!(c == 3 && r == 2)) put(c, r, 1 + (c + r) % 3);
            }
        }
        put(2, 3, 4);
        put(3, 3, 9);
        switch (k.change) {
            case Change::None: break;
            case Change::CreatePoint: area().CreatePoint.push_back(Vec2(3.f, 2.f)); break;
            case Change::SameAreaExit: area().ConnectPoint.push_back({0, 0, 8, 0, 3, 2}); break;
            case Change::CrossAreaExit: {
                // Area 1 is the current one; area 0's link into it ends at the hole.
                MapData& next = addArea();
                setAreaEverywhere(next, kDown);
                parser()->m_vecMapDataTuto.front()->ConnectPoint.push_back({0, 0, 8, 1, 3, 2});
                m_area = parser()->m_vecMapDataTuto.back().get();
                board().setMapSubIndex(1);
                break;
            }
            case Change::MovableOverHole: put(3, 3, 5); break;
        }
        board().setting_Moving_Block(&area(), 2, 3, false);
        if (k.slides) {
            EXPECT_EQ(at(3, 2).m_eBlockType, 4);
            EXPECT_TRUE(fall(3, 2).m_bMoving);
            EXPECT_FLOAT_EQ(fall(3, 2).m_fSpeed, 350.f);
            EXPECT_EQ(fall(3, 2).m_posTarget, centre(3, 2));
            EXPECT_EQ(at(2, 3).m_eBlockType, 0);
        } else {
            EXPECT_EQ(at(2, 3).m_eBlockType, 4);
            EXPECT_NE(at(3, 2).m_eBlockType, 4);
        }
        m_area = parser()->m_vecMapDataTuto.front().get();
    }
}

TEST_F(DemoBoardFallTest, FlowingRightALandingBlockRestsBeforeItsLowerSlideWhichStartsAt350) {
    struct Case {
        int flow;
        Cell from, straight, diagonal, feeder;
        bool restsFirst;
    };
    const Case cases[] = {
        {kRight, {3, 4}, {4, 4}, {4, 3}, {3, 3}, true},
        {kLeft, {5, 4}, {4, 4}, {4, 3}, {5, 3}, false},  // other flows slide on at once
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flow);
        clearAll();
        setAreaEverywhere(area(), k.flow);
        useOnly({k.from, k.straight, k.diagonal, k.feeder});
        SpriteNode* sprite = put(k.from.col, k.from.row, 1);
        put(k.straight.col, k.straight.row, 2);
        put(k.feeder.col, k.feeder.row, 9);
        const Vec2 upstream = centre(k.from.col, k.from.row) - Vec2(k.flow == kRight ? 1.f : -1.f, 0.f);
        travelling(k.from.col, k.from.row, upstream, 500.f);
        board().setMoving(true);
        const int drops = sounds("Block Drop");

        tick();
        if (k.restsFirst) {
            EXPECT_EQ(at(k.from.col, k.from.row).m_pSprite, sprite);
            EXPECT_FALSE(fall(k.from.col, k.from.row).m_bMoving);
            EXPECT_EQ(sounds("Block Drop"), drops + 1);
            EXPECT_GT(sprite->runningActionCount(), 0);
            tick();
            ASSERT_EQ(at(k.diagonal.col, k.diagonal.row).m_pSprite, sprite);
            EXPECT_FLOAT_EQ(fall(k.diagonal.col, k.diagonal.row).m_fSpeed, 350.f);
        } else {
            ASSERT_EQ(at(k.diagonal.col, k.diagonal.row).m_pSprite, sprite);
            EXPECT_FLOAT_EQ(fall(k.diagonal.col, k.diagonal.row).m_fSpeed, 500.f + 500.f / 50.f + 20.f);
            EXPECT_EQ(sounds("Block Drop"), drops);
        }
    }

    // Flowing right, the upper slide waits while a block is on its way into the straight cell.
    clearAll();
    setAreaEverywhere(area(), kRight);
    useOnly({{3, 4}, {4, 4}, {4, 5}, {3, 5}, {4, 3}});
    put(3, 4, 1);
    put(4, 3, 2);  // the lower diagonal is full
    fall(4, 4).m_bMoving = true;
    EXPECT_FALSE(board().setting_Moving_Block(&area(), 3, 4, false));
    fall(4, 4) = MoveInfoTuto();
    put(4, 4, 3);
    EXPECT_TRUE(board().setting_Moving_Block(&area(), 3, 4, false));
    EXPECT_EQ(at(4, 5).m_eBlockType, 1);
}

// ---- connections ----------------------------------------------------------------------------------

TEST_F(DemoBoardFallTest, AJumpExchangesTheRecordsKeepsTheSpeedAndPlacesTheBlockAgainstTheExitsFlow) {
    struct Case {
        int exitFlow;
        float dx, dy;  // in halves of the sprite's height
    };
    const Case cases[] = {{kLeft, 1, 0}, {kRight, -1, 0}, {kUp, 0, -1}, {kDown, 0, 1}, {0, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.exitFlow);
        clearAll();
        area().ConnectPoint = {{0, 4, 0, 0, 6, 8}};
        setFlow(6, 8, k.exitFlow);
        SpriteNode* sprite = put(4, 0, 3, 6);
        fall(4, 0).m_bMoving = true;
        fall(4, 0).m_fSpeed = 600.f;
        fall(4, 0).m_posTarget = centre(4, 0);
        sprite->run(act::forever(act::rotateBy(1.f, 90.f)));

        ASSERT_TRUE(board().ConnectPoint_Moving(4, 0));
        EXPECT_EQ(at(4, 0).m_eBlockType, 0);
        EXPECT_EQ(at(4, 0).m_pSprite, nullptr);
        EXPECT_EQ(at(6, 8).m_pSprite, sprite);
        EXPECT_EQ(at(6, 8).m_eBlockType, 3);
        EXPECT_EQ(at(6, 8).m_eSpecialType, 6);
        const float h = sprite->contentSize().height * 0.5f;
        ASSERT_GT(h, 0.f);
        EXPECT_EQ(sprite->position(), centre(6, 8) + Vec2(k.dx * h, k.dy * h));
        EXPECT_TRUE(fall(6, 8).m_bMoving);
        EXPECT_FLOAT_EQ(fall(6, 8).m_fSpeed, 600.f);
        EXPECT_EQ(fall(6, 8).m_nGravity, k.exitFlow);
        EXPECT_EQ(fall(6, 8).m_posTarget, centre(6, 8));
        EXPECT_FALSE(fall(4, 0).m_bMoving);
        EXPECT_FLOAT_EQ(fall(4, 0).m_fSpeed, 0.f);
        // Old actions stopped; the resting look (a special 6 blinks) and the 0.1 s scale run.
        EXPECT_EQ(sprite->actionByTag(PuzzlePlaytuto::kTagBombBlink) != nullptr, true);
        EXPECT_EQ(sprite->runningActionCount(), 2);
    }

    // No jump for a stone on the entry, a full exit or a link between two areas.
    clearAll();
    area().ConnectPoint = {{0, 4, 0, 0, 6, 8}, {0, 2, 0, 1, 6, 7}};
    put(4, 0, 10);
    EXPECT_FALSE(board().ConnectPoint_Moving(4, 0));
    put(4, 0, 1);
    put(6, 8, 2);
    EXPECT_FALSE(board().ConnectPoint_Moving(4, 0));
    put(2, 0, 1);
    EXPECT_FALSE(board().ConnectPoint_Moving(2, 0));
}

TEST_F(DemoBoardFallTest, ABlockReachingAnEntryJumpsInTheSameFrameWithItsSpeedAndWithoutABounce) {
    area().ConnectPoint = {{0, 4, 0, 0, 6, 8}};
    useOnly({{4, 1}, {4, 0}, {6, 8}, {6, 7}});
    put(6, 7, 2);
    SpriteNode* sprite = put(4, 1, 1);
    // It lands on (4, 1) in this frame, goes on into the entry and jumps after the visit.
    travelling(4, 1, centre(4, 1) + Vec2(0.f, 1.f), 800.f);
    board().setMoving(true);
    tick();
    ASSERT_EQ(at(6, 8).m_pSprite, sprite);
    EXPECT_EQ(at(4, 0).m_eBlockType, 0);
    EXPECT_EQ(sounds("Block Drop"), 0);
    EXPECT_TRUE(fall(6, 8).m_bMoving);
    EXPECT_FLOAT_EQ(fall(6, 8).m_fSpeed, 800.f + 800.f / 50.f + 20.f);
    EXPECT_FALSE(fall(4, 0).m_bMoving);
    ASSERT_GT(tickUntilSettled(), 0);
    EXPECT_EQ(sprite->position(), centre(6, 8));
    EXPECT_EQ(sounds("Block Drop"), 1);  // the landing at the exit
}

TEST_F(DemoBoardFallTest, TheJumpsFromTheEntriesGrowTheBlockInFromSmall) {
    area().ConnectPoint = {{0, 1, 0, 0, 1, 8}, {0, 2, 0, 0, 2, 8}, {1, 3, 0, 2, 3, 8}};
    SpriteNode* sprite = put(1, 0, 1);
    put(2, 0, 9);  // a fixed block stays
    put(3, 0, 1);  // a link between areas is no jump
    ASSERT_TRUE(board().CreateBlock_ConnectPoint_forMoving());
    ASSERT_EQ(at(1, 8).m_pSprite, sprite);
    EXPECT_FLOAT_EQ(sprite->scale(), 0.1f);
    EXPECT_TRUE(fall(1, 8).m_bMoving);
    EXPECT_EQ(at(2, 0).m_eBlockType, 9);
    EXPECT_EQ(at(3, 0).m_eBlockType, 1);
    step(8);
    EXPECT_FLOAT_EQ(sprite->scale(), 0.5f);
    EXPECT_FALSE(board().CreateBlock_ConnectPoint_forMoving());  // the exit is full now
}

// ---- refill -------------------------------------------------------------------------------------------

TEST_F(DemoBoardFallTest, ANewBlockStartsSmallAgainstTheCellsFlowAndFallsInAt350) {
    struct Case {
        int flow;
        float dx, dy;  // in halves of the sprite's width and height
    };
    const Case cases[] = {{kLeft, 1, 0}, {kRight, -1, 0}, {kUp, 0, -1}, {kDown, 0, 1}, {0, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flow);
        clearAll();
        area().CreatePoint = {Vec2(4.f, 8.f)};
        setFlow(4, 8, k.flow);
        ASSERT_TRUE(board().CreateBlock_CreatePoint_forMoving());
        const BlockTypeTuto& b = at(4, 8);
        EXPECT_GE(b.m_eBlockType, 1);
        EXPECT_LE(b.m_eBlockType, 5);
        SpriteNode* sprite = b.m_pSprite;
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->parent(), &board());
        EXPECT_EQ(sprite->localZOrder(), 10);
        const platform::Size size = sprite->contentSize();
        EXPECT_EQ(sprite->position(), centre(4, 8) + Vec2(k.dx * size.width * 0.5f, k.dy * size.height * 0.5f));
        EXPECT_FLOAT_EQ(sprite->scale(), 0.1f);
        EXPECT_TRUE(fall(4, 8).m_bMoving);
        EXPECT_FLOAT_EQ(fall(4, 8).m_fSpeed, 350.f);
        EXPECT_EQ(fall(4, 8).m_nGravity, k.flow);
        EXPECT_EQ(fall(4, 8).m_posTarget, centre(4, 8));
        step(7);
        EXPECT_FLOAT_EQ(sprite->scale(), 0.5f);
        EXPECT_FALSE(board().CreateBlock_CreatePoint_forMoving());  // the cell is full now
    }
    // A create point off the board's cells makes nothing.
    clearAll();
    board().m_bUseBlock[8][4] = false;
    EXPECT_FALSE(board().CreateBlock_CreatePoint_forMoving());
    EXPECT_EQ(at(4, 8).m_eBlockType, 0);
}

TEST_F(DemoBoardFallTest, TheRefillsColoursFollowTheColourCountTheEndingAndTheThirdStage) {
    struct Case {
        const char* name;
        int colours, stage, tutoIndex;
        bool ending;
        std::set<int> types;
    };
    const Case cases[] = {
        {"five colours", 5, 2, 0, false, {1, 2, 3, 4, 5}},
        {"the ending plays six", 5, 2, 0, true, {1, 2, 3, 4, 5, 6}},
        {"stage 3 with tutorial 1 never makes colour 1", 5, 3, 1, false, {2, 3, 4, 5}},
        {"stage 3 with another tutorial", 5, 3, 0, false, {1, 2, 3, 4, 5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clearAll();
        area().CreatePoint = {Vec2(4.f, 8.f)};
        board().m_nBlockKindCount = k.colours;
        board().setMapIndex(k.stage);
        board().setTutoIndex(k.tutoIndex);
        board().setIsEnddingAction(k.ending);
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            clear(4, 8);
            board().CreateBlock_CreatePoint_forMoving();
            seen.insert(at(4, 8).m_eBlockType);
        }
        EXPECT_EQ(seen, k.types);
        EXPECT_EQ(board().m_nBlockKindCount, k.ending ? 6 : k.colours);
    }
}

TEST_F(DemoBoardFallTest, AboutOneRefilledBlockInFiveCarriesABubbleFromStageSevenOn) {
    area().CreatePoint = {Vec2(4.f, 8.f)};
    for (int stage : {6, 7, 9}) {
        SCOPED_TRACE(stage);
        board().setMapIndex(stage);
        int bubbles = 0;
        for (int i = 0; i < 500; ++i) {
            clear(4, 8);
            board().CreateBlock_CreatePoint_forMoving();
            if (platform::Node* bubble = at(4, 8).m_pSprite->childByName("Bubble")) {
                ++bubbles;
                EXPECT_EQ(bubble->localZOrder(), 1);
                EXPECT_FLOAT_EQ(bubble->scale(), 2.f);
            }
        }
        if (stage < 7) {
            EXPECT_EQ(bubbles, 0);
        } else {
            EXPECT_GT(bubbles, 60);   // 20 % of 500 is 100
            EXPECT_LT(bubbles, 140);
        }
    }
}

TEST_F(DemoBoardFallTest, TheExitsOfThePreviousAreaRefillWithOneDrawAndNoBubble) {
    MapData& second = addArea();
    setAreaEverywhere(second, kDown);
    second.GravityLayer[MapCellIndex(8, 5)] = kLeft;
    // Area 0 links into area 1 at (5, 8) and (6, 8); its own inner link is no exit of area 1.
    area().ConnectPoint = {{0, 2, 0, 1, 5, 8}, {0, 3, 0, 0, 7, 8}, {0, 4, 0, 1, 6, 8}};
    m_area = &second;
    board().setMapSubIndex(1);
    board().setMapIndex(3);
    board().setTutoIndex(1);  // the create points' redraw does not apply here
    board().m_bUseBlock[8][6] = false;

    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        clear(5, 8);
        clear(7, 8);
        ASSERT_TRUE(board().CreateBlock_CreatePoint_forMoving());
        seen.insert(at(5, 8).m_eBlockType);
        EXPECT_EQ(at(7, 8).m_eBlockType, 0);
        EXPECT_EQ(at(6, 8).m_eBlockType, 0);
        EXPECT_EQ(at(5, 8).m_pSprite->childByName("Bubble"), nullptr);
        EXPECT_EQ(fall(5, 8).m_nGravity, kLeft);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    const platform::Size size = at(5, 8).m_pSprite->contentSize();
    EXPECT_EQ(at(5, 8).m_pSprite->position(), centre(5, 8) + Vec2(size.width * 0.5f, 0.f));

    board().setMapIndex(8);
    int bubbles = 0;
    for (int i = 0; i < 200; ++i) {
        clear(5, 8);
        board().CreateBlock_CreatePoint_forMoving();
        if (at(5, 8).m_pSprite->childByName("Bubble")) ++bubbles;
    }
    EXPECT_EQ(bubbles, 0);
}

TEST_F(DemoBoardFallTest, TheOlderRefillAndJumpSlideIntoTheCellWithoutAFallRecord) {
    area().CreatePoint = {Vec2(4.f, 8.f)};
    area().ConnectPoint = {{0, 1, 0, 0, 1, 8}};
    SpriteNode* jumper = put(1, 0, 2);
    ASSERT_TRUE(board().CreateBlock_CreatePoint());
    ASSERT_TRUE(board().CreateBlock_ConnectPoint());
    SpriteNode* made = at(4, 8).m_pSprite;
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(made->scale(), 0.5f);
    EXPECT_FALSE(fall(4, 8).m_bMoving);
    EXPECT_EQ(at(1, 8).m_pSprite, jumper);
    EXPECT_FALSE(fall(1, 8).m_bMoving);
    step(8);
    EXPECT_EQ(made->position(), centre(4, 8));
    EXPECT_EQ(jumper->position(), centre(1, 8));
    EXPECT_FLOAT_EQ(jumper->scale(), 0.5f);
}

// ---- the board settles -----------------------------------------------------------------------------

TEST_F(DemoBoardFallTest, ASettledFrameRefillsFirstAndOnlyThenRunsTheCascadeStep) {
    area().CreatePoint = {Vec2(4.f, 8.f)};
    useOnly({{4, 8}});
    board().setMoving(true);
    const std::size_t mark = logMark();
    tick();  // nothing moved: the refill makes a block, the motion goes on
    EXPECT_TRUE(board().getMoving());
    EXPECT_NE(at(4, 8).m_eBlockType, 0);
    EXPECT_FALSE(hasLog("CreateBlock_EmptyPos() Call", mark));
    ASSERT_GT(tickUntilSettled(), 0);
    EXPECT_EQ(countLog("CreateBlock_EmptyPos() Call", mark), 1);
    EXPECT_EQ(at(4, 8).m_pSprite->position(), centre(4, 8));
}

TEST_F(DemoBoardFallTest, EveryColumnFallsAtOnceOverAnEmptyBottomRow) {
    fillFallingColumns();
    tick();
    for (int c = 0; c < kCols; ++c) {
        for (int r = 0; r < kRows - 1; ++r) EXPECT_TRUE(fall(c, r).m_bMoving) << c << "," << r;
        EXPECT_EQ(at(c, 8).m_eBlockType, 0);
    }
    ASSERT_GT(tickUntilSettled(), 0);
    for (int c = 0; c < kCols; ++c) {
        EXPECT_EQ(at(c, 8).m_eBlockType, 0);
        EXPECT_EQ(at(c, 0).m_pSprite->position(), centre(c, 0));
    }
}

// ---- the cascade step -------------------------------------------------------------------------------

// Flags `count` cells of the bottom rows as matched, in colours that line up nothing.
void flagRemovals(PuzzlePlaytuto& b, int count, const std::function<void(int, int)>& put) {
    for (int i = 0; i < count; ++i) {
        const int col = i % kCols, row = i / kCols;
        put(col, row);
        b.m_bMatchChecked[row][col] = true;
    }
}

TEST_F(DemoBoardFallTest, EveryFourthRemovalOfAPassRaisesTheDeleteScoreByFive) {
    struct Case {
        int removals, deleteScore;
    };
    // From the third removal on, the row clearer among them fires, and its start adds 5 of its own.
    const Case cases[] = {{1, 10}, {3, 15}, {4, 20}, {5, 20}, {8, 25}, {9, 25}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.removals);
        clearAll();
        board().m_nDeleteScore = 10;
        flagRemovals(board(), k.removals, [&](int c, int r) {
            // Alternate colours; one special among them is removed through its dispatcher.
            put(c, r, 1 + (c + r) % 2, c == 2 && r == 0 ? 1 : 0);
        });
        board().CreateBlock_EmptyPos();
        EXPECT_EQ(board().m_nDeleteScore, k.deleteScore);
    }
    // A flagged cell without a block is no removal.
    clearAll();
    board().m_nDeleteScore = 10;
    for (int c = 0; c < 4; ++c) board().m_bMatchChecked[0][c] = true;
    const std::size_t mark = logMark();
    board().CreateBlock_EmptyPos();
    EXPECT_EQ(board().m_nDeleteScore, 10);
    EXPECT_FALSE(hasLog("GameManager::onTouchBegan 12", mark));
}

TEST_F(DemoBoardFallTest, APassThatRemovedSomethingSoundsAndFallsAgainAfterAThirdOfASecond) {
    bool oldFallRan = false;
    platform::Action* old = act::sequence({act::wait(0.05f), act::call([&] { oldFallRan = true; })});
    old->setTag(PuzzlePlaytuto::kTagFallStart);
    board().run(old);
    platform::Action* change = act::sequence({act::wait(5.f), act::call([] {})});
    change->setTag(PuzzlePlaytuto::kTagAreaChange);
    board().run(change);

    flagRemovals(board(), 3, [&](int c, int r) { put(c, r, 1 + c % 2); });
    const std::size_t mark = logMark();
    board().CreateBlock_EmptyPos();
    const auto lines = logSince(mark);
    const std::vector<std::string> expected = {"CreateBlock_EmptyPos() Call", "GameManager::onTouchBegan 11",
                                               "GameManager::onTouchBegan 12", "stopAllActions Point :: 13"};
    std::vector<std::string> seen;
    for (const std::string& l : lines) {
        if (std::find(expected.begin(), expected.end(), l) != expected.end()) seen.push_back(l);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(sounds("Confirm Bubbles"), 1);
    EXPECT_EQ(board().actionByTag(PuzzlePlaytuto::kTagAreaChange), nullptr);
    ASSERT_NE(board().actionByTag(PuzzlePlaytuto::kTagFallStart), nullptr);
    EXPECT_EQ(board().runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 1);

    // The pending fall outlives a teardown of the level and ends in a cascade step on the new board.
    board().ClearMap();
    step(17);
    EXPECT_FALSE(oldFallRan);
    EXPECT_FALSE(board().getMoving());
    const std::size_t beforeFall = logMark();
    step(2);
    EXPECT_TRUE(hasLog("match bug log :: BlockMove_EmptyPos 1", beforeFall));
    step(2);
    EXPECT_FALSE(board().getMoving());
    EXPECT_TRUE(hasLog("CreateBlock_EmptyPos() Call", beforeFall));
    EXPECT_FALSE(oldFallRan);
}

TEST_F(DemoBoardFallTest, WithNothingRemovedTheWaitingBombsGoOffBeforeTheTurnEnds) {
    struct Case {
        std::vector<int> specials;
        const char* line;
    };
    const Case cases[] = {
        {{6}, "GameManager::onTouchBegan 14"},
        {{7}, "GameManager::onTouchBegan 15"},
        {{7, 6}, "GameManager::onTouchBegan 14"},
        {{}, "GameManager::onTouchBegan 16"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        clearAll();
        for (std::size_t i = 0; i < k.specials.size(); ++i) put(int(i) * 3, 5, 1, k.specials[i]);
        const std::size_t mark = logMark();
        board().CreateBlock_EmptyPos();
        EXPECT_TRUE(hasLog("GameManager::onTouchBegan 13", mark));
        EXPECT_TRUE(hasLog(k.line, mark));
        const bool turnEnds = k.specials.empty();
        EXPECT_EQ(hasLog("GameManager::onTouchBegan 16", mark), turnEnds);
        EXPECT_EQ(hasLog("GameManager::onTouchBegan 12", mark), false);
    }
}

TEST_F(DemoBoardFallTest, TheTurnEndResetsTheDeleteScoreWhenAMoveIsLeftAndWarnsAtExactlyFiveMoves) {
    struct Case {
        int moveCount, used;
        bool statue, possibleMove;
        bool resets, warns;
    };
    const Case cases[] = {
        {10, 5, false, true, true, true},    // five left
        {10, 4, false, true, true, false},   // six left
        {10, 6, false, true, true, false},   // four left
        {10, 10, false, true, false, false}, // no move left to play
        {10, 5, false, false, false, false}, // nothing to swap: the board waits, no shuffle
        {10, 5, true, true, false, false},   // a statue being collected
        {0, 0, true, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.moveCount << " " << k.used << " " << k.statue << " " << k.possibleMove);
        clearAll();
        demoHeader().Move_Count = k.moveCount;
        // A score mission the turn does not meet, so the turn goes on rather than ending the level.
        demoHeader().Target_Type = {10};
        demoHeader().Target_Count = {1000};
        board().setUserMoveCount(k.used);
        board().setIsStatueAction(k.statue);
        board().m_nDeleteScore = 25;
        board().m_bStoneCrashed = board().m_bBadInfectionCleared = true;
        // 1 1 2 1 along the bottom row: swapping the last two lines up three. Without the move the
        // third block is a stone.
        put(0, 0, 1);
        put(1, 0, 1);
        put(2, 0, k.possibleMove ? 2 : 9);
        put(3, 0, 1);
        const int warnings = sounds("EFF_not_enough_move");
        board().CreateBlock_EmptyPos();
        EXPECT_EQ(board().m_nDeleteScore, k.resets ? 10 : 25);
        EXPECT_EQ(sounds("EFF_not_enough_move"), warnings + (k.warns ? 1 : 0));
        EXPECT_FALSE(board().m_bStoneCrashed);
        EXPECT_FALSE(board().m_bBadInfectionCleared);
        EXPECT_EQ(at(2, 0).m_eBlockType, k.possibleMove ? 2 : 9);  // nothing was shuffled
    }
}

TEST_F(DemoBoardFallTest, AnAreaMetBeforeTheLastRebuildsTheLevelFromItsFirstArea) {
    struct Case {
        int areas, current;
        bool changes;
    };
    const Case cases[] = {{2, 0, true}, {3, 1, true}, {2, 1, false}, {1, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.areas << " areas, on " << k.current);
        board().stopActions();
        clearAll();
        parser()->m_vecMapDataTuto.resize(1);
        m_area = parser()->m_vecMapDataTuto.front().get();
        // Area 0 is the bottom row, every later area the top row.
        for (int i = 0; i < kMapCells; ++i) area().MaskLayer[i] = i < kCols ? 1 : 0;
        for (int a = 1; a < k.areas; ++a) {
            MapData& more = addArea();
            setAreaEverywhere(more, kDown);
            for (int i = 0; i < kMapCells; ++i) more.MaskLayer[i] = i >= kMapCells - kCols ? 1 : 0;
        }
        demoHeader().Area_Total = k.areas;
        board().setMapSubIndex(k.current);
        board().m_bStartActionDone = false;
        SpriteNode* hint = SpriteNode::createWithFrameName("block_basic0002.png");
        hint->setScale(0.8f);
        hint->run(act::forever(act::rotateBy(1.f, 30.f)));
        board().addChild(hint);
        board().m_vecMatchAble.push_back(platform::Ref<SpriteNode>(hint));

        board().finishSettledTurn(true);
        if (!k.changes) {
            EXPECT_EQ(board().actionByTag(PuzzlePlaytuto::kTagAreaChange), nullptr);
            EXPECT_EQ(board().m_vecMatchAble.size(), 1u);
            board().m_vecMatchAble.clear();
            continue;
        }
        EXPECT_TRUE(board().m_vecMatchAble.empty());
        EXPECT_EQ(hint->runningActionCount(), 0);
        EXPECT_FLOAT_EQ(hint->scale(), hint->contentSize().width > 100.f ? 0.5f : 1.f);
        ASSERT_NE(board().actionByTag(PuzzlePlaytuto::kTagAreaChange), nullptr);
        // No block stands on the board: the vanish takes 0.5 s, the rebuild follows 0.1 s later.
        step(33);
        EXPECT_FALSE(board().m_bStartActionDone);
        step(4);
        EXPECT_TRUE(board().m_bStartActionDone);
        EXPECT_EQ(board().getMapSubIndex(), 0);
        EXPECT_TRUE(board().m_bUseBlock[0][4]);
        EXPECT_FALSE(board().m_bUseBlock[8][4]);
        EXPECT_NE(at(4, 0).m_eBlockType, 0);
    }
}

}  // namespace
}  // namespace velmora::test
