// Refill on a booted board: what a create point makes (weight map, balloon and coin
// percentages, preset queue, the coin mission's rule, the retry weighting, the end sequence),
// how a new block enters, the links from the previous area and the links inside an area.
//
// The current area and the header of the parsed level are rewritten in place by each test. The
// expected draws are worked out on a copy of the shared random generator, so each case checks
// the block against the very draw that made it.
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "savedata/UserSaveData.h"
#include "ui/UIManager.h"

namespace {

// A draw from a to b on the copy `eng`, exactly as the shared generator gives it.
int drawOn(std::mt19937& eng, int a, int b) {
    return a + int(platform::random::randInt(eng, std::uint32_t(b - a + 1)));
}

// The colour a weighted draw picks: the first whose running sum reaches a draw in 1..sum.
int pickWeighted(std::mt19937& eng, const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights) total += w;
    const int d = drawOn(eng, 1, total);
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (sum >= d) return int(i) + 1;
    }
    return int(weights.size());
}

class BoardRefillTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }
    static CMapParser* parser() { return CMapParser::_sm_SharedMapParser; }
    MapData* area() { return parser()->getMapData(board()->getMapSubIndex()); }
    MapDataLight* head() { return parser()->getMapDataLight(); }

    void SetUp() override {
        ASSERT_TRUE(bootToFirstLevel());
        PuzzlePlay* b = board();
        b->stopActions();
        b->setIsPlayGame(false);
        b->setMoving(false);  // the frame step stays out of the way: the tests call directly
        b->setIsEnddingAction(false);
        b->setTutoIndex(0);
        b->setMapIndex(1);
        b->BlockKindCount = 5;
        ASSERT_NE(parser(), nullptr);
        ASSERT_NE(head(), nullptr);
        if (parser()->m_vecMapData.empty()) parser()->m_vecMapData.push_back(std::make_unique<MapData>());
        b->setMapSubIndex(0);
        resetArea(*area());
        head()->Target_Type.clear();
        head()->Target_Count.clear();
        head()->Use_BalloonPercent = 0;
        head()->Use_CoinPercent = 0;
        for (auto& q : parser()->m_dequePreset) q.clear();
        UserSaveData::GetInstance()->setStageRetryCount(0);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                b->UseBlock[r][c] = true;
                b->BlockMoveLock[r][c] = false;
                empty(c, r);
            }
        }
    }
    static void resetArea(MapData& a) {
        for (auto& g : a.GravityLayer) g = MAP_GRAVITY_DOWN;
        for (auto& m : a.MaskLayer) m = 1;
        a.CreatePoint.clear();
        a.CreatePointRate.clear();
        a.ConnectPoint.clear();
    }
    void empty(int col, int row) {
        board()->releaseCellSpriteFor(col, row);
        board()->Blocks[row][col] = BlockType();
        board()->FallingBlocks[row][col] = FallingBlock();
    }
    // One create point at (4, 8), optionally with a weight map.
    void oneCreatePoint(const MapCreateRate* weights = nullptr) {
        area()->CreatePoint = {platform::Vec2(4, 8)};
        area()->CreatePointRate.clear();
        if (weights) area()->CreatePointRate.push_back(*weights);
    }
    // Empties (4, 8), refills it and returns what it holds.
    ENUM_BLOCK_TYPE refillOnce() {
        empty(4, 8);
        EXPECT_TRUE(board()->CreateBlock_CreatePoint_forMoving());
        return board()->Blocks[8][4].Type;
    }
    static std::mt19937 generatorCopy() { return platform::random::engine(); }
};

TEST_F(BoardRefillTest, AWeightMapPicksByTheDrawAndLeavesTheRestToTheColour) {
    const MapCreateRate weights = {{1, 50}, {7, 30}};
    oneCreatePoint(&weights);
    std::set<int> branches;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        platform::random::seed(seed);
        std::mt19937 eng = generatorCopy();
        const int colour = drawOn(eng, 1, 5);
        const int d = drawOn(eng, 0, 99);
        const int expected = d < 50 ? 1 : (d < 80 ? 7 : colour);
        branches.insert(d < 50 ? 0 : (d < 80 ? 1 : 2));
        ASSERT_EQ(refillOnce(), expected) << "seed " << seed << " draw " << d;
    }
    EXPECT_EQ(branches.size(), 3u);

    // On draws 80 to 99 the level's percentages decide next (here: always a coin).
    head()->Use_CoinPercent = 100;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        platform::random::seed(seed);
        std::mt19937 eng = generatorCopy();
        drawOn(eng, 1, 5);
        const int d = drawOn(eng, 0, 99);
        const ENUM_BLOCK_TYPE t = refillOnce();
        const ENUM_BLOCK_TYPE expected = d < 50 ? BLOCK_COLOR_1 : (d < 80 ? BLOCK_BALLOON : BLOCK_COIN);
        EXPECT_EQ(t, expected) << "seed " << seed;
    }
}

TEST_F(BoardRefillTest, WeightEntriesBelowOneAreIgnored) {
    const MapCreateRate weights = {{0, 90}, {2, 0}, {6, 100}};
    oneCreatePoint(&weights);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(refillOnce(), BLOCK_COLOR_6);
}

TEST_F(BoardRefillTest, BalloonAndCoinPercentagesWithoutAWeightMap) {
    const struct {
        int balloon, coin;
        bool colours, balloons, coins;  // what may come
    } cases[] = {
        {0, 0, true, false, false},
        {100, 0, false, true, false},
        {0, 100, false, false, true},
        {50, 50, false, true, true},
        {60, 50, true, false, false},  // more than 100 in all: no roll at all
        {20, 0, true, true, false},
    };
    oneCreatePoint();
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.balloon << " / " << k.coin);
        head()->Use_BalloonPercent = k.balloon;
        head()->Use_CoinPercent = k.coin;
        std::map<int, int> seen;
        for (int i = 0; i < 400; ++i) ++seen[refillOnce()];
        int colours = 0;
        for (int t = 1; t <= 5; ++t) colours += seen[t];
        EXPECT_EQ(seen[6], 0);
        EXPECT_EQ(colours > 0, k.colours);
        EXPECT_EQ(seen[BLOCK_BALLOON] > 0, k.balloons);
        EXPECT_EQ(seen[BLOCK_COIN] > 0, k.coins);
    }
}

TEST_F(BoardRefillTest, ACoinMissionNeverGetsColourThreeNotEvenFromThePreset) {
    head()->Target_Type = {20, 177};
    head()->Target_Count = {5, 5};
    board()->BlockKindCount = 3;
    oneCreatePoint();
    parser()->m_dequePreset[4] = {3, 3, 2};
    EXPECT_EQ(refillOnce(), BLOCK_COLOR_4);
    EXPECT_EQ(refillOnce(), BLOCK_COLOR_4);
    EXPECT_EQ(refillOnce(), BLOCK_COLOR_2);
    EXPECT_TRUE(parser()->Is_PresetDequeEmpty(4));
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[refillOnce()];
    EXPECT_EQ(seen[3], 0);
    EXPECT_GT(seen[4], 0);

    // Without the coin mission the preset code stands as it is.
    head()->Target_Type = {20};
    parser()->m_dequePreset[4] = {3};
    EXPECT_EQ(refillOnce(), BLOCK_COLOR_3);
}

TEST_F(BoardRefillTest, ThePresetQueueOverridesTheWeightMap) {
    const MapCreateRate weights = {{7, 100}};
    oneCreatePoint(&weights);
    parser()->m_dequePreset[4] = {61};  // a row clearer of colour 2
    EXPECT_EQ(refillOnce(), BLOCK_COLOR_2);
    EXPECT_EQ(board()->Blocks[8][4].Special, SPECIAL_ROW);
    EXPECT_EQ(refillOnce(), BLOCK_BALLOON);
}

struct RetryCase {
    int kinds;
    int retries;
    int mapIndex;
    std::vector<int> weights;  // empty: a uniform draw
};

TEST_F(BoardRefillTest, RetriesFavourOneColourOfTheLevelWithinTheBounds) {
    const std::vector<RetryCase> cases = {
        {5, 2, 7, {}},
        {5, 3, 7, {12, 12, 14, 12, 12}},
        {5, 5, 7, {10, 10, 16, 10, 10}},
        {5, 9, 7, {9, 9, 18, 9, 9}},
        {5, 5, 10, {16, 10, 10, 10, 10}},
        {6, 9, 4, {9, 9, 9, 9, 20, 9}},
        {6, 15, 4, {9, 9, 9, 9, 24, 9}},
        {4, 6, 3, {9, 9, 9, 17}},
    };
    PuzzlePlay* b = board();
    for (const RetryCase& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.kinds << " colours, " << k.retries << " retries, level " << k.mapIndex);
        b->BlockKindCount = k.kinds;
        b->setMapIndex(k.mapIndex);
        UserSaveData::GetInstance()->setStageRetryCount(k.retries);
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            platform::random::seed(seed);
            std::mt19937 eng = generatorCopy();
            const int expected = k.weights.empty() ? drawOn(eng, 1, k.kinds) : pickWeighted(eng, k.weights);
            ASSERT_EQ(b->drawRefillColour(), expected) << "seed " << seed;
        }
    }

    // More retries favour the colour more strongly; the favoured colour stays the same.
    b->BlockKindCount = 5;
    b->setMapIndex(7);
    int previous = 0;
    for (int retries : {3, 5, 7}) {
        UserSaveData::GetInstance()->setStageRetryCount(retries);
        std::map<int, int> seen;
        for (int i = 0; i < 5000; ++i) ++seen[b->drawRefillColour()];
        for (int colour : {1, 2, 4, 5}) EXPECT_GT(seen[3], seen[colour]) << retries;
        EXPECT_GT(seen[3], previous);
        previous = seen[3];
    }
}

TEST_F(BoardRefillTest, TheEndSequenceDrawsAmongSixColoursAndStillTakesPresets) {
    const MapCreateRate weights = {{7, 100}};
    oneCreatePoint(&weights);
    head()->Use_BalloonPercent = 100;
    PuzzlePlay* b = board();
    b->BlockKindCount = 3;
    b->setIsEnddingAction(true);
    parser()->m_dequePreset[4] = {31};  // a drop object still comes first
    EXPECT_EQ(refillOnce(), BLOCK_DROP_OBJECT_2);
    EXPECT_EQ(b->BlockKindCount, 6);
    std::map<int, int> seen;
    for (int i = 0; i < 600; ++i) ++seen[refillOnce()];
    for (int colour = 1; colour <= 6; ++colour) EXPECT_GT(seen[colour], 0) << colour;
    EXPECT_EQ(seen[BLOCK_BALLOON], 0);
    EXPECT_EQ(seen[BLOCK_COIN], 0);
}

TEST_F(BoardRefillTest, ANewBlockEntersFromUpstreamSmallAndFalling) {
    const struct {
        int flow;
        platform::Vec2 offset;
    } cases[] = {
        {MAP_GRAVITY_LEFT, {76, 0}},
        {MAP_GRAVITY_RIGHT, {-76, 0}},
        {MAP_GRAVITY_UP, {0, -75}},
        {MAP_GRAVITY_DOWN, {0, 75}},
        {0, {0, 75}},
    };
    PuzzlePlay* b = board();
    oneCreatePoint();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.flow);
        area()->GravityLayer[MapCellIndex(8, 4)] = std::uint8_t(k.flow);
        empty(4, 8);
        ASSERT_TRUE(b->CreateBlock_CreatePoint_forMoving());
        const BlockType& cell = b->Blocks[8][4];
        ASSERT_NE(cell.Sprite, nullptr);
        EXPECT_EQ(cell.Sprite->position(), b->BlockPos[8][4] + k.offset);
        EXPECT_FLOAT_EQ(cell.Sprite->scaleX(), 0.1f);
        EXPECT_EQ(cell.Sprite->runningActionCount(), 1);  // growing to 0.5
        const FallingBlock& fall = b->FallingBlocks[8][4];
        EXPECT_TRUE(fall.IsFalling);
        EXPECT_FLOAT_EQ(fall.Speed, 350.f);
        EXPECT_EQ(fall.Direction, k.flow);
        EXPECT_EQ(fall.TargetPos, b->BlockPos[8][4]);
    }
    step(8);
    EXPECT_FLOAT_EQ(b->Blocks[8][4].Sprite->scaleX(), 0.5f);

    // A held, locked or off-board create point makes nothing; neither does a board without colours.
    const BlockType held = b->Blocks[8][4];
    EXPECT_FALSE(b->CreateBlock_CreatePoint_forMoving());
    EXPECT_EQ(b->Blocks[8][4].Sprite, held.Sprite);
    empty(4, 8);
    b->BlockMoveLock[8][4] = true;
    EXPECT_FALSE(b->CreateBlock_CreatePoint_forMoving());
    b->BlockMoveLock[8][4] = false;
    b->UseBlock[8][4] = false;
    EXPECT_FALSE(b->CreateBlock_CreatePoint_forMoving());
    b->UseBlock[8][4] = true;
    b->BlockKindCount = 0;
    EXPECT_FALSE(b->CreateBlock_CreatePoint_forMoving());
    EXPECT_EQ(b->Blocks[8][4].Type, BLOCK_EMPTY);
}

TEST_F(BoardRefillTest, LinksFromThePreviousAreaFeedTheirEndCells) {
    // Two areas: the board plays the second; the first links into its (2, 8).
    while (parser()->m_vecMapData.size() < 2) parser()->m_vecMapData.push_back(std::make_unique<MapData>());
    resetArea(*parser()->m_vecMapData[0]);
    resetArea(*parser()->m_vecMapData[1]);
    parser()->m_vecMapData[0]->ConnectPoint = {MapConnectPoint{0, 4, 0, 1, 2, 8}, MapConnectPoint{0, 1, 1, 0, 5, 8}};
    PuzzlePlay* b = board();
    b->setMapSubIndex(1);
    b->BlockKindCount = 3;
    for (int i = 0; i < 200; ++i) {
        empty(2, 8);
        empty(5, 8);
        ASSERT_TRUE(b->CreateBlock_CreatePoint_forMoving());
        EXPECT_GE(b->Blocks[8][2].Type, BLOCK_COLOR_1);
        EXPECT_LE(b->Blocks[8][2].Type, BLOCK_COLOR_3);
        EXPECT_EQ(b->Blocks[8][5].Type, BLOCK_EMPTY) << "a link within one area feeds nothing here";
    }
    EXPECT_TRUE(b->FallingBlocks[8][2].IsFalling);
    EXPECT_FLOAT_EQ(b->FallingBlocks[8][2].Speed, 350.f);

    // The level-3 tutorial never leaves the colour to the block maker: only colours 1 to 2 of 3.
    b->setMapIndex(3);
    b->setTutoIndex(1);
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) {
        empty(2, 8);
        b->CreateBlock_CreatePoint_forMoving();
        ++seen[b->Blocks[8][2].Type];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_EQ(seen[3], 0);
    // With a single colour in play the draw is always 0; the refill still ends, with colour 1.
    b->BlockKindCount = 1;
    empty(2, 8);
    EXPECT_TRUE(b->CreateBlock_CreatePoint_forMoving());
    EXPECT_EQ(b->Blocks[8][2].Type, BLOCK_COLOR_1);

    // The create point of the same index in this area lends its weight map; the balloon roll.
    b->setTutoIndex(0);
    b->BlockKindCount = 3;
    parser()->m_vecMapData[1]->CreatePoint = {platform::Vec2(0, 0)};
    parser()->m_vecMapData[1]->CreatePointRate = {MapCreateRate{{6, 100}}};
    b->Blocks[0][0].Type = BLOCK_COLOR_1;  // the create point itself is held
    empty(2, 8);
    EXPECT_TRUE(b->CreateBlock_CreatePoint_forMoving());
    EXPECT_EQ(b->Blocks[8][2].Type, BLOCK_COLOR_6);
    parser()->m_vecMapData[1]->CreatePointRate = {MapCreateRate()};
    head()->Use_BalloonPercent = 100;
    empty(2, 8);
    EXPECT_TRUE(b->CreateBlock_CreatePoint_forMoving());
    EXPECT_EQ(b->Blocks[8][2].Type, BLOCK_BALLOON);
    head()->Use_CoinPercent = 100;  // the coin wins over the balloon
    empty(2, 8);
    EXPECT_TRUE(b->CreateBlock_CreatePoint_forMoving());
    EXPECT_EQ(b->Blocks[8][2].Type, BLOCK_COIN);
}

TEST_F(BoardRefillTest, ALinkInsideTheAreaCarriesABlockWithItsSpeed) {
    PuzzlePlay* b = board();
    area()->ConnectPoint = {MapConnectPoint{0, 4, 2, 0, 6, 7}};
    area()->GravityLayer[MapCellIndex(7, 6)] = MAP_GRAVITY_LEFT;
    b->MakeBlockSprite(4, 2, 2, b->getBatchNode(), false);
    b->FallingBlocks[2][4].IsFalling = true;
    b->FallingBlocks[2][4].Speed = 900.f;
    platform::SpriteNode* sprite = b->Blocks[2][4].Sprite;
    EXPECT_TRUE(b->CreateBlock_ConnectPoint_forMoving());
    EXPECT_EQ(b->Blocks[7][6].Sprite, sprite);
    EXPECT_EQ(b->Blocks[7][6].Type, BLOCK_COLOR_2);
    EXPECT_EQ(b->Blocks[2][4].Type, BLOCK_EMPTY);
    EXPECT_FALSE(b->FallingBlocks[2][4].IsFalling);
    const FallingBlock& fall = b->FallingBlocks[7][6];
    EXPECT_TRUE(fall.IsFalling);
    EXPECT_FLOAT_EQ(fall.Speed, 900.f);
    EXPECT_EQ(fall.Direction, MAP_GRAVITY_LEFT);
    EXPECT_EQ(fall.TargetPos, b->BlockPos[7][6]);
    EXPECT_EQ(sprite->position(), b->BlockPos[7][6] + platform::Vec2(76, 0));
    EXPECT_FLOAT_EQ(sprite->scaleX(), 0.1f);
    // The end is held now: nothing more goes through.
    b->MakeBlockSprite(4, 2, 1, b->getBatchNode(), false);
    EXPECT_FALSE(b->CreateBlock_ConnectPoint_forMoving());

    // A block arriving at the start goes through at its normal size; a stone never does.
    empty(6, 7);
    b->FallingBlocks[2][4].IsFalling = true;
    b->FallingBlocks[2][4].Speed = 700.f;
    EXPECT_TRUE(b->ConnectPoint_Moving(4, 2));
    EXPECT_FLOAT_EQ(b->Blocks[7][6].Sprite->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(b->FallingBlocks[7][6].Speed, 700.f);
    empty(6, 7);
    b->MakeBlockSprite(4, 2, 10, b->getBatchNode(), false);
    EXPECT_FALSE(b->ConnectPoint_Moving(4, 2));
    EXPECT_FALSE(b->CreateBlock_ConnectPoint_forMoving());
    EXPECT_EQ(b->Blocks[7][6].Type, BLOCK_EMPTY);
}

TEST_F(BoardRefillTest, AFallingBlockGoesThroughALinkAndLandsOnlyAtItsEnd) {
    PuzzlePlay* b = board();
    // Column 4 from (4, 4) down to the link start (4, 2), which stands on a block; the link
    // ends at (6, 7), under a stone. Stones beside column 4 keep every other block where it is.
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) b->MakeBlockSprite(c, r, 1 + (c + 2 * r) % 3, b->getBatchNode(), false);
    }
    for (int r = 0; r < 9; ++r) {
        b->MakeBlockSprite(3, r, 10, b->getBatchNode(), false);
        b->MakeBlockSprite(5, r, 10, b->getBatchNode(), false);
    }
    for (int r = 5; r < 9; ++r) b->MakeBlockSprite(4, r, 10, b->getBatchNode(), false);
    empty(4, 3);
    empty(4, 2);
    empty(6, 7);
    b->MakeBlockSprite(6, 8, 10, b->getBatchNode(), false);
    b->MakeBlockSprite(4, 4, 5, b->getBatchNode(), false);
    area()->ConnectPoint = {MapConnectPoint{0, 4, 2, 0, 6, 7}};
    platform::SpriteNode* sprite = b->Blocks[4][4].Sprite;
    const std::size_t drops = soundPlays("sound/Block_drop.ogg").size();
    b->setMoving(true);
    bool landed = false;
    for (int i = 0; i < 120 && !landed; ++i) {
        step(1);
        landed = b->Blocks[7][6].Sprite == sprite && !b->FallingBlocks[7][6].IsFalling;
        if (!landed) {
            EXPECT_EQ(soundPlays("sound/Block_drop.ogg").size(), drops) << "frame " << i;
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_EQ(sprite->position(), b->BlockPos[7][6]);
    EXPECT_EQ(soundPlays("sound/Block_drop.ogg").size(), drops + 1);
    EXPECT_EQ(b->Blocks[2][4].Type, BLOCK_EMPTY);
}

TEST_F(BoardRefillTest, FlowPathsFromTheCreatePoints) {
    MapData* a = area();
    a->CreatePoint = {platform::Vec2(4, 8), platform::Vec2(2, 3)};
    a->MaskLayer[MapCellIndex(5, 2)] = 0;
    for (int r = 0; r < 9; ++r) a->GravityLayer[MapCellIndex(r, 2)] = MAP_GRAVITY_UP;
    PuzzlePlay* b = board();
    b->fnGravityConnectListSetting(a);
    ASSERT_EQ(b->GravityConnectList.size(), 2u);
    EXPECT_EQ(b->GravityConnectList[0]->size(), 9u);  // (4, 8) down to (4, 0)
    EXPECT_EQ(b->GravityConnectList[1]->size(), 2u);  // (2, 3), (2, 4): (2, 5) is a hole
    EXPECT_EQ(b->fnGetGravityConnectList(platform::Vec2(4, 0)), b->GravityConnectList[0]);
    EXPECT_EQ(b->fnGetGravityConnectList(platform::Vec2(2, 4)), b->GravityConnectList[1]);
    EXPECT_EQ(b->fnGetGravityConnectList(platform::Vec2(2, 6)), nullptr);
    b->fnGravityConnectListSetting(nullptr);
    EXPECT_TRUE(b->GravityConnectList.empty());
}

}  // namespace
