// Gravity on a booted board: the speed of a fall, falls through several cells, diagonal slides
// past obstacles, the edges, rightward flow, locked blocks, the landing and the still board.
//
// Each test lays out the cells itself and rewrites the current area of the parsed level in place
// (flow codes, mask, create points, connections), so nothing depends on the shipped level.
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// The speed after one more frame of falling.
float nextSpeed(float s) { return s < 1600.f ? s + (s / 40.f + 20.f) : 1600.f; }

class BoardGravityTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }
    static CMapParser* parser() { return CMapParser::_sm_SharedMapParser; }
    MapData* area() { return parser()->getMapData(board()->getMapSubIndex()); }

    void SetUp() override {
        ASSERT_TRUE(bootToFirstLevel());
        PuzzlePlay* b = board();
        b->stopActions();
        b->setIsPlayGame(false);  // no idle hint or stalled-fall restart between our frames
        b->setMoving(false);
        b->IsTickMoving = false;
        b->setIsBalloonAction(false);
        b->BlockKindCount = 5;
        ASSERT_NE(parser(), nullptr);
        if (parser()->m_vecMapData.empty()) parser()->m_vecMapData.push_back(std::make_unique<MapData>());
        b->setMapSubIndex(0);
        setFlow(MAP_GRAVITY_DOWN);
        MapData* a = area();
        a->CreatePoint.clear();
        a->CreatePointRate.clear();
        a->ConnectPoint.clear();
        for (auto& q : parser()->m_dequePreset) q.clear();
    }

    void setFlow(int flow) {
        for (auto& g : area()->GravityLayer) g = std::uint8_t(flow);
    }

    // Lays out the board, top row first: '.' a resting background block (colours 1 to 3, no two
    // alike side by side or one above the other), 'A' a block of colour 5, ' ' an empty cell,
    // 'S' a stone, 'W' colour 5 under a web, 'X' colour 5 under a box, '#' off the board.
    void fill(const std::vector<std::string>& picture) {
        PuzzlePlay* b = board();
        ASSERT_EQ(picture.size(), 9u);
        for (int r = 0; r < 9; ++r) {
            ASSERT_EQ(picture[std::size_t(8 - r)].size(), 9u);
            for (int c = 0; c < 9; ++c) {
                const char ch = picture[std::size_t(8 - r)][std::size_t(c)];
                b->releaseCellSpriteFor(c, r);
                b->Blocks[r][c] = BlockType();
                b->FallingBlocks[r][c] = FallingBlock();
                b->BlockMoveLock[r][c] = b->MatchChecked[r][c] = false;
                b->StoneCrashHistory[r][c] = b->TurnHit[r][c] = false;
                b->UseBlock[r][c] = ch != '#';
                area()->MaskLayer[MapCellIndex(r, c)] = ch != '#' ? 1 : 0;
                int code = 0;
                switch (ch) {
                    case '.': code = 1 + (c + 2 * r) % 3; break;
                    case 'A':
                    case 'W':
                    case 'X': code = 5; break;
                    case 'S': code = 10; break;
                    default: break;
                }
                if (code) b->MakeBlockSprite(c, r, code, b->getBatchNode(), false);
                if (ch == 'W') b->Blocks[r][c].TopType = 1;
                if (ch == 'X') b->Blocks[r][c].TopType = 2;
            }
        }
    }
    // The cell whose record holds the sprite, as (col, row); (-1, -1) when none.
    std::pair<int, int> cellOf(const platform::SpriteNode* sprite) {
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (board()->Blocks[r][c].Sprite == sprite) return {c, r};
            }
        }
        return {-1, -1};
    }
    int dropSounds() { return int(soundPlays("sound/Block_drop.ogg").size()); }
};

TEST_F(BoardGravityTest, SpeedGrowsFrom350AndHoldsAt1600) {
    fill({".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "....A....", ".... ...."});
    PuzzlePlay* b = board();
    // From rest: the block goes over to (4, 0) logically and its sprite starts moving the next
    // frame (that cell was scanned before), by 350 x dt.
    platform::SpriteNode* sprite = b->Blocks[1][4].Sprite;
    b->setMoving(true);
    step(1);
    ASSERT_EQ(b->Blocks[0][4].Sprite, sprite);
    EXPECT_TRUE(b->FallingBlocks[0][4].IsFalling);
    EXPECT_FLOAT_EQ(b->FallingBlocks[0][4].Speed, 350.f);
    const float y0 = sprite->position().y;
    step(1);
    EXPECT_NEAR(y0 - sprite->position().y, 350.f * kDt, 1e-3f);
    EXPECT_FLOAT_EQ(b->FallingBlocks[0][4].Speed, 378.75f);

    // A long way down (a target far below) shows the whole sequence.
    b->setMoving(false);
    FallingBlock& fall = b->FallingBlocks[0][4];
    fall.IsFalling = true;
    fall.Speed = 350.f;
    fall.TargetPos = platform::Vec2(b->BlockPos[0][4].x, -100000.f);
    b->setMoving(true);
    float expected = 350.f;
    std::vector<float> seen;
    for (int i = 1; i <= 34; ++i) {
        const float before = sprite->position().y;
        step(1);
        EXPECT_NEAR(before - sprite->position().y, expected * kDt, 2e-3f) << "frame " << i;
        expected = nextSpeed(expected);
        seen.push_back(b->FallingBlocks[0][4].Speed);
    }
    EXPECT_NEAR(seen[0], 378.75f, 1e-3f);
    EXPECT_NEAR(seen[1], 408.21875f, 1e-3f);
    EXPECT_LT(seen[28], 1600.f);
    EXPECT_NEAR(seen[29], 1612.2f, 0.05f);  // the thirtieth update passes 1600
    for (std::size_t i = 30; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1600.f) << "update " << i + 1;
}

TEST_F(BoardGravityTest, AFallThroughSeveralCellsKeepsItsSpeedAndOnlyTheLandingPlaysDrop) {
    fill({"....S....", "....S....", "....S....", "....A....", ".... ....", ".... ....", ".... ....",
          ".........", "........."});
    PuzzlePlay* b = board();
    platform::SpriteNode* sprite = b->Blocks[5][4].Sprite;
    const int drops = dropSounds();
    b->setMoving(true);
    float expected = 350.f;
    bool moving = false;
    int cellsPassed = 0;
    std::pair<int, int> at = {4, 5};
    for (int frame = 0; frame < 120; ++frame) {
        const platform::Vec2 before = sprite->position();
        step(1);
        const std::pair<int, int> now = cellOf(sprite);
        ASSERT_NE(now.first, -1);
        if (now != at && moving) ++cellsPassed;
        at = now;
        const FallingBlock& fall = b->FallingBlocks[at.second][at.first];
        if (sprite->position() != before) {
            // One unbroken sequence of speeds: each new cell takes the speed over. A step that
            // reaches a cell centre is cut short there.
            const float moved = before.y - sprite->position().y;
            bool atCentre = false;
            for (int r = 0; r < 9; ++r) atCentre = atCentre || sprite->position() == b->BlockPos[r][4];
            if (atCentre) {
                EXPECT_LE(moved, expected * kDt + 2e-3f) << "frame " << frame;
            } else {
                EXPECT_NEAR(moved, expected * kDt, 2e-3f) << "frame " << frame;
            }
            expected = nextSpeed(expected);
            moving = true;
        }
        if (moving && !fall.IsFalling) break;  // landed
        EXPECT_EQ(dropSounds(), drops) << "a block passing through a cell plays nothing";
        if (fall.IsFalling && moving) {
            EXPECT_NEAR(fall.Speed, expected, 1e-2f);
        }
    }
    EXPECT_EQ(at, std::make_pair(4, 2));
    EXPECT_EQ(cellsPassed, 2);
    EXPECT_EQ(dropSounds(), drops + 1);
    EXPECT_NE(sprite->actionByTag(120), nullptr) << "the landing bounce runs";
    EXPECT_EQ(sprite->position(), b->BlockPos[2][4]);
}

struct SlideCase {
    const char* name;
    std::vector<std::string> picture;
    std::vector<platform::Vec2> createPoints;
    std::vector<MapConnectPoint> links;
    bool slides;
    int toCol;
    int toRow;
};

// Flow down: the block on the stone at (4, 4) may slide to (3, 4) only when nothing can still
// arrive there from above.
TEST_F(BoardGravityTest, DownwardSlidePastAStoneOnlyWhenNothingCanArriveFromAbove) {
    const std::vector<SlideCase> cases = {
        {"stone above the empty cell",
         {".........", ".........", ".........", "...SA....", "... S....", ".........", ".........", ".........",
          "........."},
         {}, {}, true, 3, 4},
        {"a block above the empty cell waits to fall",
         {".........", ".........", "....A....", "... A....", "... S....", ".........", ".........", ".........",
          "........."},
         {}, {}, false, 0, 0},
        {"a create point further up",
         {".........", "...S.....", "... .....", "... A....", "... S....", ".........", ".........", ".........",
          "........."},
         {platform::Vec2(3, 6)}, {}, false, 0, 0},
        {"a connection end further up",
         {".........", "...S.....", "... .....", "... A....", "... S....", ".........", ".........", ".........",
          "........."},
         {}, {MapConnectPoint{0, 0, 0, 0, 3, 6}}, false, 0, 0},
        {"an empty column up to the top edge",
         {"... .....", "... .....", "... .....", "... A....", "... S....", ".........", ".........", ".........",
          "........."},
         {}, {}, true, 3, 4},
        {"an empty cell under a hole, whatever it is",
         {".........", ".........", "...#.....", "... A....", "... S....", ".........", ".........", ".........",
          "........."},
         {platform::Vec2(3, 5)}, {}, true, 3, 4},
        {"the second side when the first is taken",
         {".........", ".........", ".........", "....AS...", "....S ...", ".........", ".........", ".........",
          "........."},
         {}, {}, true, 5, 4},
        {"a block beside the source would fill the cell",
         {".........", ".........", ".........", "...AA....", "... S....", ".........", ".........", ".........",
          "........."},
         {}, {}, false, 0, 0},
    };
    for (const SlideCase& k : cases) {
        SCOPED_TRACE(k.name);
        fill(k.picture);
        area()->CreatePoint = k.createPoints;
        area()->ConnectPoint = k.links;
        PuzzlePlay* b = board();
        platform::SpriteNode* sprite = b->Blocks[5][4].Sprite;
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(b->setting_Moving_Block(area(), 4, 5, false), k.slides);
        if (k.slides) {
            EXPECT_EQ(b->Blocks[k.toRow][k.toCol].Sprite, sprite);
            const FallingBlock& fall = b->FallingBlocks[k.toRow][k.toCol];
            EXPECT_TRUE(fall.IsFalling);
            EXPECT_FLOAT_EQ(fall.Speed, 350.f);
            EXPECT_EQ(fall.TargetPos, b->BlockPos[k.toRow][k.toCol]);
            EXPECT_EQ(b->Blocks[5][4].Type, BLOCK_EMPTY);
        } else {
            EXPECT_EQ(b->Blocks[5][4].Sprite, sprite);
        }
    }
}

TEST_F(BoardGravityTest, TheFrameStepSlidesAndLandsTheBlock) {
    // Stones keep every other block where it is: (2, 5) would otherwise take (3, 4) first.
    fill({"....S....", "....S....", "....S....", "..SSA....", "... S....", ".........", ".........", ".........",
          "........."});
    PuzzlePlay* b = board();
    platform::SpriteNode* sprite = b->Blocks[5][4].Sprite;
    const int drops = dropSounds();
    b->setMoving(true);
    for (int i = 0; i < 60 && !(b->Blocks[4][3].Sprite == sprite && !b->FallingBlocks[4][3].IsFalling); ++i) step(1);
    EXPECT_EQ(b->Blocks[4][3].Sprite, sprite);
    EXPECT_FALSE(b->FallingBlocks[4][3].IsFalling);
    EXPECT_EQ(sprite->position(), b->BlockPos[4][3]);
    EXPECT_EQ(dropSounds(), drops + 1);
}

TEST_F(BoardGravityTest, ACellAtTheEdgeOfItsFlowNeverGivesUpItsBlock) {
    const struct {
        int flow;
        int col, row;        // the edge cell
        int innerCol, innerRow;  // a cell one step back, which does move
    } cases[] = {
        {MAP_GRAVITY_LEFT, 0, 4, 1, 4},
        {MAP_GRAVITY_RIGHT, 8, 4, 7, 4},
        {MAP_GRAVITY_UP, 4, 8, 4, 7},
        {MAP_GRAVITY_DOWN, 4, 0, 4, 1},
    };
    const std::vector<std::string> empty(9, "         ");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.flow);
        setFlow(k.flow);
        fill(empty);
        PuzzlePlay* b = board();
        b->MakeBlockSprite(k.col, k.row, 5, b->getBatchNode(), false);
        EXPECT_FALSE(b->setting_Moving_Block(area(), k.col, k.row, false));
        b->FallingBlocks[k.row][k.col].IsFalling = true;
        b->FallingBlocks[k.row][k.col].Speed = 800.f;
        EXPECT_FALSE(b->setting_Moving_Block(area(), k.col, k.row, true));
        EXPECT_EQ(b->Blocks[k.row][k.col].Type, BLOCK_COLOR_5);

        fill(empty);
        b->MakeBlockSprite(k.innerCol, k.innerRow, 5, b->getBatchNode(), false);
        EXPECT_TRUE(b->setting_Moving_Block(area(), k.innerCol, k.innerRow, false));
        EXPECT_EQ(b->Blocks[k.row][k.col].Type, BLOCK_COLOR_5);
    }
}

TEST_F(BoardGravityTest, RightwardFlowSlidesDownOnlyFromRest) {
    setFlow(MAP_GRAVITY_RIGHT);
    // The block at (3, 4) faces a stone at (4, 4); (4, 3) below-right is free and the stone at
    // (3, 3) means nothing else can fill it; (4, 5) above-right is taken.
    const std::vector<std::string> picture = {".........", ".........", ".........", ".........", "...AS....",
                                              "...S ....", ".........", ".........", "........."};
    fill(picture);
    PuzzlePlay* b = board();
    b->FallingBlocks[4][3].IsFalling = true;
    b->FallingBlocks[4][3].Speed = 900.f;
    EXPECT_FALSE(b->setting_Moving_Block(area(), 3, 4, true)) << "still falling: no slide down";

    fill(picture);
    EXPECT_TRUE(b->setting_Moving_Block(area(), 3, 4, false));
    EXPECT_NE(b->Blocks[3][4].Sprite, nullptr);
    EXPECT_FLOAT_EQ(b->FallingBlocks[3][4].Speed, 350.f);

    // The upper slide waits while the straight destination is receiving a block.
    const std::vector<std::string> upper = {".........", ".........", ".........", "...S ....", "...A ....",
                                            ".........", ".........", ".........", "........."};
    fill(upper);
    b->FallingBlocks[4][4].IsFalling = true;  // a block is on its way into (4, 4)
    EXPECT_FALSE(b->setting_Moving_Block(area(), 3, 4, false));
    fill(upper);
    b->BlockMoveLock[4][4] = true;  // busy, but nothing arriving
    EXPECT_TRUE(b->setting_Moving_Block(area(), 3, 4, false));
    EXPECT_EQ(b->Blocks[5][4].Type, BLOCK_COLOR_5);
}

TEST_F(BoardGravityTest, WebbedAndBoxedBlocksNeverFallButTheCellBelowFillsDiagonally) {
    for (char lock : {'W', 'X'}) {
        SCOPED_TRACE(lock);
        std::vector<std::string> picture = {"....S....", "....S....", "....S....", "....W....", ".... ....",
                                            ".........", ".........", ".........", "........."};
        picture[3][4] = lock;
        fill(picture);
        PuzzlePlay* b = board();
        platform::SpriteNode* locked = b->Blocks[5][4].Sprite;
        EXPECT_FALSE(b->setting_Moving_Block(area(), 4, 5, false));
        b->setMoving(true);
        step(1);
        EXPECT_EQ(b->Blocks[5][4].Sprite, locked);
        EXPECT_FALSE(b->FallingBlocks[5][4].IsFalling);
        // (3, 5), beside the locked block, slid into (4, 4) in the same frame.
        EXPECT_NE(b->Blocks[4][4].Type, BLOCK_EMPTY);
        EXPECT_TRUE(b->FallingBlocks[4][4].IsFalling);
        step(5);
        EXPECT_EQ(b->Blocks[5][4].Sprite, locked);
        EXPECT_EQ(locked->position(), b->BlockPos[5][4]);
        b->setMoving(false);
    }
}

TEST_F(BoardGravityTest, StartingTheFallPhase) {
    PuzzlePlay* b = board();
    GameManager* g = game();
    g->setTouchDisable(TOUCH_DISABLE_FIRST, false);
    g->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    b->MatchChecked[3][3] = true;
    b->setEqualCrashAnimation(true);
    b->IsTickMoving = true;  // a plain swap still runs: only the colour-clear flag goes
    b->BlockMove_EmptyPos();
    EXPECT_FALSE(b->getMoving());
    EXPECT_FALSE(b->getEqualCrashAnimation());
    EXPECT_TRUE(b->MatchChecked[3][3]);

    b->IsTickMoving = false;
    b->BlockMove_EmptyPos();
    EXPECT_TRUE(b->getMoving());
    EXPECT_FALSE(b->MatchChecked[3][3]);
    EXPECT_TRUE(g->getTouchDisable(TOUCH_DISABLE_FIRST));
    EXPECT_TRUE(g->getTouchDisable(TOUCH_DISABLE_SECOND));

    // A new request under the same tag replaces the pending one.
    b->setMoving(false);
    b->fnPuzzlePlayCheckAction(0.5f, true);
    b->fnPuzzlePlayCheckAction(0.2f, true);
    b->fnPuzzlePlayCheckAction(0.3f, false);
    EXPECT_EQ(b->runningActionCountByTag(1), 1);
    EXPECT_EQ(b->runningActionCountByTag(2), 1);
    step(13);  // 0.2 s
    EXPECT_TRUE(b->getMoving());
    EXPECT_EQ(b->runningActionCountByTag(1), 0);
}

TEST_F(BoardGravityTest, AStillBoardEndsTheFallOrRefillsFirst) {
    fill({"....     ", "....S....", ".........", ".........", ".........", ".........", ".........", ".........",
          "........."});
    PuzzlePlay* b = board();
    GameManager* g = game();
    // A create point over the top-right gap keeps the fall going while it fills.
    area()->CreatePoint = {platform::Vec2(6, 8)};
    b->setMoving(true);
    step(1);
    EXPECT_TRUE(b->getMoving());
    EXPECT_NE(b->Blocks[8][6].Type, BLOCK_EMPTY);

    // With no create point the board comes to rest: the fall phase ends, touch flag 0 goes,
    // and a stray sprite is put back on its cell centre. (A move is left on the bottom row, so
    // the end of the turn does not shuffle.)
    fill({"....     ", "....S....", ".........", ".........", ".........", ".........", ".........", ".........",
          "AA.A....."});
    area()->CreatePoint.clear();
    g->setTouchDisable(TOUCH_DISABLE_FIRST, true);
    platform::SpriteNode* stray = b->Blocks[0][0].Sprite;
    stray->setPosition(b->BlockPos[0][0] + platform::Vec2(0.f, 20.f));
    b->FallingBlocks[7][4].IsFalling = true;  // a lingering record on the stone
    b->setMoving(true);
    step(1);
    EXPECT_FALSE(b->getMoving());
    EXPECT_FALSE(g->getTouchDisable(TOUCH_DISABLE_FIRST));
    EXPECT_FALSE(b->FallingBlocks[7][4].IsFalling);
    step(8);
    EXPECT_EQ(stray->position(), b->BlockPos[0][0]);
}

TEST_F(BoardGravityTest, AnUpstreamWalkAroundALoopOfFlowsEnds) {
    // (4, 4) flows down and (4, 5) flows up: each is the other's upstream cell.
    fill(std::vector<std::string>(9, "         "));
    area()->GravityLayer[MapCellIndex(5, 4)] = MAP_GRAVITY_UP;
    EXPECT_FALSE(board()->Check_Before_Blocked(4, 4));
    EXPECT_FALSE(board()->Check_Before_Blocked(-1, 4));
}

}  // namespace
