// The cake with dynamite on a booted board in play: its eight sticks, which hits light which
// stick, the burning, and the explosion that clears the board and takes the cake away from inside
// the cake's own stick sequence.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "platform/particle.h"
#include "platform/random.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"

namespace {

using velmora::test::StillBoardTest;

// One bit per stick, 1 through 128, so 0xff means that all eight still stand. FuseState starts at
// this value and loses a stick's bit when that stick has burnt; FuseActionState uses the same bits
// for sticks that are lit but not yet burnt.
constexpr int kAllSticks = 0xff;

struct StickRow {
    // Serves as the mask bit in FuseState and FuseActionState and, written in decimal, as the name
    // of the stick's node under the picture.
    int bit;
    const char* standing;
    const char* burnt;
    // Offset from the centre of the picture, not from its corner or from the board.
    float dx;
    float dy;
    int z;
};

// Bits 1 to 8 are the lower row and bits 16 to 128 the upper one, and a stick shares its frames
// with the one four bits higher: 8 and 128 both use 01 and 02. Z falls from 8 to 1 along the
// table, so the lower row is drawn over the upper.
const StickRow kSticks[8] = {
    {1, "block_special_cake_07.png", "block_special_cake_08.png", 40.f, -22.f, 8},
    {2, "block_special_cake_05.png", "block_special_cake_06.png", 13.f, -22.f, 7},
    {4, "block_special_cake_03.png", "block_special_cake_04.png", -13.f, -22.f, 6},
    {8, "block_special_cake_01.png", "block_special_cake_02.png", -40.f, -22.f, 5},
    {16, "block_special_cake_07.png", "block_special_cake_08.png", 40.f, 22.f, 4},
    {32, "block_special_cake_05.png", "block_special_cake_06.png", 13.f, 22.f, 3},
    {64, "block_special_cake_03.png", "block_special_cake_04.png", -13.f, 22.f, 2},
    {128, "block_special_cake_01.png", "block_special_cake_02.png", -40.f, 22.f, 1},
};

// Puts cakes on the board by hand so that Crash can be tested without the level builder. A cake is
// in the board's BigBlocks list from putCake on; after the explosion, delete_this or dropCake its
// pointer may only be compared, not read.
class BoardDynamiteTest : public StillBoardTest {
protected:
    // The cake covers columns 3 and 4 and rows 2 and 3, away from the edges, so that it has
    // ordinary neighbour cells on each side.
    static constexpr int kCol = 3;
    static constexpr int kRow = 2;

    void SetUp() override {
        StillBoardTest::SetUp();
        fillQuiet();
        // Unmet missions and 30 moves keep turn ends from finishing the level while the tests step
        // through burning, explosion and refill.
        unmetMissions(30);
    }

    // A cake over (col, row) to (col + 1, row + 1), laid out the way the board lays out a big
    // block: hidden dummies on the board node, anchor and part types, the picture at the mean of
    // the lowest-left and upper-right centres, the record in BigBlocks; then Init adds the sticks.
    DynamiteBlock* putCake(int col, int row) {
        PuzzlePlay* b = board();
        auto* cake = new DynamiteBlock();
        cake->BlockKind = BLOCK_DYNAMITE_CAKE;
        cake->HitPoint = 8;
        for (int r = row; r < row + 2; ++r) {
            for (int c = col; c < col + 2; ++c) {
                // The old sprite has to go before the cell is reset, because the reset drops the
                // cell's pointer to it and the node would stay on the board.
                b->releaseCellSpriteFor(c, r);
                BlockType& cell = b->Blocks[r][c];
                cell = BlockType();
                // The lowest-left cell is the anchor: it carries the cake's type and its 8 points,
                // and the other three are parts with 0. For a cake at (3, 2) the anchor is
                // Blocks[2][3], row first.
                const bool anchor = c == col && r == row;
                cell.Type = anchor ? BLOCK_DYNAMITE_CAKE : BLOCK_DYNAMITE_CAKE_PART;
                cell.Hp = anchor ? 8 : 0;
                platform::SpriteNode* dummy = platform::SpriteNode::createWithFrameName("block_dummy.png");
                // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be
                // used in a function that returns a pointer; the if below then guards the null
                // case.
                EXPECT_NE(dummy, nullptr);
                if (dummy) {
                    dummy->setVisible(false);
                    dummy->setPosition(b->BlockPos[r][c]);
                    b->addChild(dummy, 10);
                    cell.Sprite = dummy;
                }
                cake->CellList.push_back(platform::Vec2(float(c), float(r)));
            }
        }
        cake->CenterPos = (b->BlockPos[row][col] + b->BlockPos[row + 1][col + 1]) * 0.5f;
        platform::SpriteNode* picture = platform::SpriteNode::createWithFrameName("block_special_cake.png");
        EXPECT_NE(picture, nullptr);
        if (picture) {
            picture->setPosition(cake->CenterPos);
            b->addChild(picture, 10);
            cake->BigSprite = picture;
        }
        b->BigBlocks.push_back(cake);
        // Init comes last because it hangs the sticks on BigSprite and places them from that
        // picture's size, so the picture has to be in place already.
        cake->Init(b);
        return cake;
    }

    // Takes the cake off the board the way an area clear does: the record is simply destroyed.
    static void dropCake(DynamiteBlock* cake) {
        auto& list = board()->BigBlocks;
        // The cake must still be in the list, since erasing end() is undefined. Cells and dummies
        // are left alone; a later putCake on the same place releases and overwrites them.
        list.erase(std::find(list.begin(), list.end(), cake));
        delete cake;
    }

    // Looks the stick up by name each time, because burning replaces the node and a pointer taken
    // before the burn is of no use after it. Null if there is no such child or it is no sprite.
    static platform::SpriteNode* stick(const DynamiteBlock* cake, int bit) {
        return dynamic_cast<platform::SpriteNode*>(cake->BigSprite->childByName(std::to_string(bit)));
    }
    static std::string stickFrame(const DynamiteBlock* cake, int bit) {
        platform::SpriteNode* s = stick(cake, bit);
        return s ? s->frameName() : std::string("(none)");
    }
    // Compares addresses without reading the cake, so it also answers for a record that has been
    // destroyed.
    static bool onBoard(const DynamiteBlock* cake) {
        const auto& list = board()->BigBlocks;
        return std::find(list.begin(), list.end(), cake) != list.end();
    }
    static ENUM_BLOCK_TYPE colour(int c) { return ENUM_BLOCK_TYPE(c); }

    // The whole-board clear's flashes standing at a point of the board node.
    static int clearFlashesAt(const platform::Vec2& at) {
        int n = 0;
        for (platform::Node* child : board()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->frameName() == "eff_special.png" && s->position() == at) ++n;
        }
        return n;
    }
    // Counts the flashes wherever they stand. Used beside clearFlashesAt it shows strays: 3 at the
    // cell and 3 in total means that none stands elsewhere.
    static int allClearFlashes() {
        int n = 0;
        for (platform::Node* child : board()->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->frameName() == "eff_special.png") ++n;
        }
        return n;
    }
    static platform::SkeletonNode* explosion() {
        for (platform::Node* child : board()->children()) {
            auto* s = dynamic_cast<platform::SkeletonNode*>(child);
            if (s && s->data() && s->data()->key() == "Img/play/spine/dynamite/dynamite") return s;
        }
        return nullptr;
    }

    // Lights every stick at once and steps until they have all burnt (0.5 s).
    void burnAll(DynamiteBlock* cake) {
        // BLOCK_EMPTY stands for a blast, which lights one random stick that is neither burnt nor
        // burning, so on a fresh cake eight blasts light all eight in some order. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(cake->Crash(BLOCK_EMPTY)) << i;
        step(framesFor(0.5f));
        ASSERT_EQ(cake->FuseState, 0);
        ASSERT_EQ(cake->FuseActionState, 0);
    }
};

TEST_F(BoardDynamiteTest, InitStandsEightSticksOnThePicture) {
    DynamiteBlock* cake = putCake(kCol, kRow);
    EXPECT_EQ(cake->Board, board());
    EXPECT_EQ(cake->FuseState, kAllSticks);
    EXPECT_EQ(cake->FuseActionState, 0);
    ASSERT_EQ(cake->BigSprite->childCount(), 8u);
    // The expected place is counted from the picture's centre: stick 1 stands at width / 2 + 40,
    // height / 2 - 22.
    const platform::Size size = cake->BigSprite->contentSize();
    for (const StickRow& row : kSticks) {
        SCOPED_TRACE(row.bit);
        platform::SpriteNode* s = stick(cake, row.bit);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->frameName(), row.standing);
        EXPECT_EQ(s->anchorPoint(), platform::Vec2(0.5f, 0.f));
        EXPECT_EQ(s->position(), platform::Vec2(size.width / 2.f + row.dx, size.height / 2.f + row.dy));
        EXPECT_EQ(s->localZOrder(), row.z);
    }
}

TEST_F(BoardDynamiteTest, EachColourBurnsItsLowerStickThenItsUpperOneThenNothing) {
    struct Case {
        int colour;
        int lower;
        int upper;
    };
    // The upper bit is the lower one shifted by four, and the pair shares its frames: colour 1
    // owns sticks 8 and 128.
    const Case cases[] = {{1, 8, 128}, {2, 2, 32}, {3, 1, 16}, {4, 4, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        DynamiteBlock* cake = putCake(kCol, kRow);
        EXPECT_TRUE(cake->Crash(colour(c.colour)));
        EXPECT_EQ(cake->FuseActionState, c.lower);
        EXPECT_EQ(stick(cake, c.lower)->runningActionCount(), 1);
        EXPECT_TRUE(cake->Crash(colour(c.colour)));
        EXPECT_EQ(cake->FuseActionState, c.lower | c.upper);
        // Both sticks still stand in FuseState here; the hit fails because their bits are already
        // in FuseActionState, so a burning stick cannot be lit twice.
        EXPECT_FALSE(cake->Crash(colour(c.colour)));
        EXPECT_EQ(cake->FuseActionState, c.lower | c.upper);
        // Only that colour's two sticks move.
        for (const StickRow& row : kSticks) {
            const bool lit = row.bit == c.lower || row.bit == c.upper;
            EXPECT_EQ(stick(cake, row.bit)->runningActionCount(), lit ? 1 : 0) << row.bit;
        }
        // Still nothing once both have burnt.
        step(framesFor(0.5f));
        // For colour 1 this is 255 - 136 = 119: exactly the two burnt bits are gone.
        EXPECT_EQ(cake->FuseState, kAllSticks & ~(c.lower | c.upper));
        EXPECT_EQ(cake->FuseActionState, 0);
        EXPECT_FALSE(cake->Crash(colour(c.colour)));
        EXPECT_EQ(cake->FuseActionState, 0);
        dropCake(cake);
    }
}

TEST_F(BoardDynamiteTest, ColoursFiveAndSixAndBadColoursBurnNothing) {
    DynamiteBlock* cake = putCake(kCol, kRow);
    const int before = board()->getBreakDynamiteCount();
    for (int c : {5, 6, 7, -1}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(cake->Crash(colour(c)));
        EXPECT_EQ(cake->FuseState, kAllSticks);
        EXPECT_EQ(cake->FuseActionState, 0);
    }
    for (const StickRow& row : kSticks) EXPECT_EQ(stick(cake, row.bit)->runningActionCount(), 0) << row.bit;
    // A burn counts only after half a second, so the counter is read once that time has passed; a
    // wrongly lit stick would show up here.
    step(framesFor(0.5f));
    EXPECT_EQ(board()->getBreakDynamiteCount(), before);
    EXPECT_EQ(cake->HitPoint, 8);
}

TEST_F(BoardDynamiteTest, ABlastBurnsARandomStandingStickThatIsNotBurning) {
    DynamiteBlock* cake = putCake(kCol, kRow);
    // 1 and 64 have burnt, 2 and 128 are burning: only 4, 8, 16 and 32 can be taken.
    cake->FuseState = static_cast<unsigned char>(kAllSticks & ~(1 | 64));
    // Set by hand, with no action behind these bits, so sticks 2 and 128 do not burn out by
    // themselves and stay excluded throughout.
    cake->FuseActionState = 2 | 128;
    // The order matters: the shuffle's result depends on the order of its input, so this list has
    // to match the order in which the cake gathers its candidates.
    std::vector<int> expected = {4, 8, 16, 32};
    // A copy of the engine, taken before the hit, gives the same draw as the cake will get without
    // moving the shared generator forward.
    std::mt19937 copy = platform::random::shuffleEngine();
    platform::random::shuffle(expected, copy);
    ASSERT_TRUE(cake->Crash(BLOCK_EMPTY));
    EXPECT_EQ(cake->FuseActionState, 2 | 128 | expected.back()) << "the last of the shared generator's shuffle";

    // Further blasts take the other three, each once; then nothing is left to light.
    int taken = expected.back();
    for (int i = 0; i < 3; ++i) {
        const int before = cake->FuseActionState;
        ASSERT_TRUE(cake->Crash(BLOCK_EMPTY)) << i;
        // Keeps only the bit this blast added: going from 134 to 142 it is 8.
        const int bit = cake->FuseActionState & ~before;
        // Zero for a single bit but also for none at all, so the next check is needed to rule out
        // an empty result.
        EXPECT_EQ(bit & (bit - 1), 0) << "one stick per blast";
        EXPECT_NE(bit & (4 | 8 | 16 | 32), 0);
        EXPECT_EQ(taken & bit, 0);
        taken |= bit;
    }
    EXPECT_EQ(taken, 4 | 8 | 16 | 32);
    EXPECT_FALSE(cake->Crash(BLOCK_EMPTY)) << "all burnt or burning";

    // All burnt: still nothing, and no colour lights anything either.
    step(framesFor(0.5f));
    // FuseState started at 190 and the four burns took 60 off it. Bits 2 and 128 remain in both
    // masks because no action burns those sticks, so both masks are emptied by hand.
    cake->FuseActionState = 0;
    cake->FuseState = 0;
    EXPECT_FALSE(cake->Crash(BLOCK_EMPTY));
    for (int c = 1; c <= 4; ++c) EXPECT_FALSE(cake->Crash(colour(c))) << c;
    EXPECT_EQ(cake->FuseActionState, 0);
}

TEST_F(BoardDynamiteTest, AStickBurnsHalfASecondAfterItsHitAndShowsItsBurntFrameWithASpark) {
    PuzzlePlay* b = board();
    DynamiteBlock* cake = putCake(kCol, kRow);
    const int before = b->getBreakDynamiteCount();
    const platform::Vec2 at = stick(cake, 8)->position();
    ASSERT_TRUE(cake->Crash(BLOCK_COLOR_1));

    // One frame short of the half second the lit stick still stands in FuseState and the counter
    // has not moved: it rises with the burn, not with the hit.
    step(framesFor(0.5f) - 1);
    EXPECT_EQ(stickFrame(cake, 8), "block_special_cake_01.png");
    EXPECT_EQ(cake->FuseState, kAllSticks);
    EXPECT_EQ(cake->FuseActionState, 8);
    EXPECT_EQ(b->getBreakDynamiteCount(), before);

    step(1);
    EXPECT_EQ(cake->FuseState, kAllSticks & ~8);
    EXPECT_EQ(cake->FuseActionState, 0);
    EXPECT_EQ(b->getBreakDynamiteCount(), before + 1);
    platform::SpriteNode* burnt = stick(cake, 8);
    ASSERT_NE(burnt, nullptr);
    EXPECT_EQ(burnt->frameName(), "block_special_cake_02.png");
    EXPECT_EQ(burnt->position(), at);
    EXPECT_EQ(burnt->localZOrder(), 5);
    EXPECT_EQ(burnt->anchorPoint(), platform::Vec2(0.5f, 0.f));
    EXPECT_EQ(burnt->scaleX(), 1.f) << "a new sprite, not the squashed one";
    EXPECT_EQ(cake->BigSprite->childCount(), 8u);
    auto* light = dynamic_cast<platform::ParticleNode*>(burnt->childByName("Light"));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->file(), "Particles/spark.plist");
    EXPECT_FLOAT_EQ(light->scale(), 0.1f);
    EXPECT_EQ(light->position(), platform::Vec2(burnt->contentSize().width / 2.f, burnt->contentSize().height - 5.f));
    // Not the last stick: no explosion is on its way.
    EXPECT_EQ(burnt->runningActionCount(), 0);
    EXPECT_TRUE(onBoard(cake));
}

TEST_F(BoardDynamiteTest, AfterTheLastStickTheCakeExplodesOneSecondLaterFromItsLowestLeftCell) {
    PuzzlePlay* b = board();
    // Zeroed so that the checks after the explosion and after the refill can show that the cake's
    // clear is not counted there.
    b->setBreakSpecialFiveCrash(0);
    const int before = b->getBreakDynamiteCount();
    DynamiteBlock* cake = putCake(kCol, kRow);
    // Copied now, because the record is destroyed before the explosion's place is checked.
    const platform::Vec2 centre = cake->CenterPos;
    burnAll(cake);
    EXPECT_EQ(b->getBreakDynamiteCount(), before + 8);

    // The sparks have grown on the next frame.
    step(1);
    for (const StickRow& row : kSticks) {
        SCOPED_TRACE(row.bit);
        platform::SpriteNode* s = stick(cake, row.bit);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->frameName(), row.burnt);
        EXPECT_EQ(s->childByName("Light"), nullptr);
        ASSERT_EQ(s->childCount(), 1u);
        auto* spark = dynamic_cast<platform::ParticleNode*>(s->children().front());
        ASSERT_NE(spark, nullptr);
        EXPECT_EQ(spark->file(), "Particles/spick.plist");
        EXPECT_FLOAT_EQ(spark->scale(), 0.2f);
        EXPECT_EQ(spark->position(), platform::Vec2(s->contentSize().width / 2.f, s->contentSize().height - 5.f));
    }

    // One second after the sparks: not a frame earlier.
    step(framesFor(1.f) - 2);
    // One frame was stepped for the sparks and framesFor(1.f) - 2 here, which makes one frame less
    // than a second: the cake must still be whole.
    EXPECT_TRUE(onBoard(cake));
    EXPECT_EQ(allClearFlashes(), 0);
    EXPECT_EQ(b->Blocks[kRow][kCol].Type, BLOCK_DYNAMITE_CAKE);

    const platform::Vec2 lowestLeft = b->BlockPos[kRow][kCol];
    step(1);
    EXPECT_FALSE(onBoard(cake)) << "the record is gone";
    EXPECT_EQ(clearFlashesAt(lowestLeft), 3) << "the whole-board clear is centred on the lowest-left cell";
    EXPECT_EQ(allClearFlashes(), 3);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_EQ(b->Blocks[r][c].Type, BLOCK_EMPTY) << c << "," << r;
    }
    for (int r = kRow; r < kRow + 2; ++r) {
        for (int c = kCol; c < kCol + 2; ++c) {
            EXPECT_EQ(b->Blocks[r][c].Sprite, nullptr);
            EXPECT_FALSE(b->CellFlagA[r][c]);
            EXPECT_FALSE(b->FallingBlocks[r][c].IsFalling);
        }
    }
    platform::SkeletonNode* boom = explosion();
    ASSERT_NE(boom, nullptr);
    // The skeleton plays at the centre of the cake, unlike the clear, which starts from its
    // lowest-left cell.
    EXPECT_EQ(boom->position(), centre);
    EXPECT_EQ(boom->localZOrder(), 10000);
    EXPECT_FLOAT_EQ(boom->scale(), 1.f);
    EXPECT_EQ(b->getBreakSpecialFiveCrash(), 0);
    EXPECT_EQ(b->getBreakDynamiteCount(), before + 8);

    // The board refills afterwards with nothing left of the cake.
    step(120);
    EXPECT_EQ(b->getBreakSpecialFiveCrash(), 0);
    for (const BigBlockInfo* big : b->BigBlocks) EXPECT_NE(big->BlockKind, BLOCK_DYNAMITE_CAKE);
}

TEST_F(BoardDynamiteTest, DeleteThisClearsOnlyTheCellsThatStillHoldTheCake) {
    PuzzlePlay* b = board();
    DynamiteBlock* cake = putCake(kCol, kRow);
    // A cell emptied already is left as it is; the others lose sprite, kind, fall record and flag.
    b->Blocks[kRow + 1][kCol].Sprite->removeFromParentAndCleanup(true);
    b->Blocks[kRow + 1][kCol] = BlockType();
    b->CellFlagA[kRow][kCol + 1] = true;
    b->FallingBlocks[kRow][kCol + 1].IsFalling = true;
    b->FallingBlocks[kRow][kCol + 1].Direction = 3;
    platform::Node* dummy = b->Blocks[kRow][kCol].Sprite;
    // Held so that the node outlives its removal and its parent can still be read; the release
    // below pairs with this.
    dummy->retain();
    cake->delete_this();
    EXPECT_FALSE(onBoard(cake));
    EXPECT_EQ(dummy->parent(), nullptr);
    dummy->release();
    for (int r = kRow; r < kRow + 2; ++r) {
        for (int c = kCol; c < kCol + 2; ++c) {
            const BlockType& cell = b->Blocks[r][c];
            EXPECT_EQ(cell.Type, BLOCK_EMPTY);
            EXPECT_EQ(cell.Sprite, nullptr);
            EXPECT_EQ(cell.Hp, 0);
            EXPECT_FALSE(b->CellFlagA[r][c]);
        }
    }
    EXPECT_FALSE(b->FallingBlocks[kRow][kCol + 1].IsFalling);
    EXPECT_EQ(b->FallingBlocks[kRow][kCol + 1].Direction, 204);
    // A neighbour is untouched.
    EXPECT_NE(b->Blocks[kRow][kCol + 2].Type, BLOCK_EMPTY);
}

TEST_F(BoardDynamiteTest, TheExplosionWaitsForTheLastBurningStick) {
    PuzzlePlay* b = board();
    DynamiteBlock* cake = putCake(kCol, kRow);
    // Frames counted from the first hits: seven sticks lit at 0, the eighth 0.2 s later.
    const int lateHit = 12;
    // Taking framesFor as 30 for half a second and 60 for a second, the three marks are frames 30,
    // 42 and 102.
    const int sevenBurnt = framesFor(0.5f);
    const int eighthBurnt = lateHit + framesFor(0.5f);
    const int explosionAt = eighthBurnt + framesFor(1.f);
    for (int c = 1; c <= 4; ++c) ASSERT_TRUE(cake->Crash(colour(c)));
    // The first round lit the lower sticks 8, 2, 1 and 4, and this one lights 128, 32 and 16. Only
    // 64 is left, for the late hit of colour 4.
    for (int c = 1; c <= 3; ++c) ASSERT_TRUE(cake->Crash(colour(c)));
    step(lateHit);
    ASSERT_TRUE(cake->Crash(BLOCK_COLOR_4));
    step(sevenBurnt - lateHit);
    EXPECT_EQ(cake->FuseState, 64);
    EXPECT_EQ(cake->FuseActionState, 64);
    // Past the moment an explosion after the seventh stick would have come: nothing.
    step(framesFor(1.f) + 1);
    EXPECT_TRUE(onBoard(cake));
    EXPECT_EQ(allClearFlashes(), 0);
    // One second after the eighth.
    step(explosionAt - 1 - (sevenBurnt + framesFor(1.f) + 1));
    ASSERT_TRUE(onBoard(cake));
    EXPECT_EQ(cake->FuseState, 0);
    step(1);
    EXPECT_FALSE(onBoard(cake));
    EXPECT_EQ(clearFlashesAt(b->BlockPos[kRow][kCol]), 3);
}

TEST_F(BoardDynamiteTest, ACakeTakenAwayBeforeItsExplosionLeavesNoPendingStep) {
    PuzzlePlay* b = board();
    // While sticks burn.
    {
        DynamiteBlock* cake = putCake(kCol, kRow);
        const int before = b->getBreakDynamiteCount();
        ASSERT_TRUE(cake->Crash(BLOCK_EMPTY));
        // 10 frames is well inside the half second, so the burn is still pending when the cake
        // goes.
        step(10);
        dropCake(cake);
        step(framesFor(0.5f));
        EXPECT_EQ(b->getBreakDynamiteCount(), before);
    }
    // During the second between the last stick and the explosion.
    {
        DynamiteBlock* cake = putCake(kCol, kRow);
        burnAll(cake);
        step(30);
        dropCake(cake);
        step(framesFor(1.f) + 10);
        EXPECT_EQ(allClearFlashes(), 0);
        EXPECT_EQ(explosion(), nullptr);
    }
}

// The cake as the level builder makes it and as matches and blasts reach it through the big-block
// hit (needs Make_Big_Block to make a DynamiteBlock and the hit to go through Crash).
TEST_F(BoardDynamiteTest, OnTheBoardHitsBurnTheCakeAndTheExplosionIgnoresItsOwnCells) {
    PuzzlePlay* b = board();
    b->setBreakSpecialFiveCrash(0);
    const int before = b->getBreakDynamiteCount();
    ASSERT_TRUE(b->Make_Big_Block(BLOCK_DYNAMITE_CAKE, kCol, kRow, b->getBatchNode(), 178));
    auto* cake = dynamic_cast<DynamiteBlock*>(b->BigBlocks.back());
    ASSERT_NE(cake, nullptr);
    ASSERT_NE(stick(cake, 1), nullptr);

    // A colour 6 match next to it is no hit.
    b->CrashBigBox_at_Point(BLOCK_DYNAMITE_CAKE, kCol + 1, kRow + 1, 6);
    EXPECT_EQ(cake->HitPoint, 8);
    EXPECT_EQ(cake->FuseActionState, 0);
    step(12);
    // Eight blasts, past the 100 ms throttle each.
    for (int i = 0; i < 8; ++i) {
        // The blasts alternate between columns 3 and 4, in row 2 for the first four and in row 3
        // for the rest, so hits on the anchor and on the parts all have to reach the same record.
        b->CrashBigBox_at_Point(BLOCK_DYNAMITE_CAKE, kCol + i % 2, kRow + i / 4, 0);
        EXPECT_EQ(cake->HitPoint, 7 - i);
        step(12);
    }
    step(framesFor(0.5f));
    EXPECT_EQ(b->getBreakDynamiteCount(), before + 8);
    step(framesFor(1.f) + 1);
    EXPECT_FALSE(onBoard(cake));
    EXPECT_EQ(clearFlashesAt(b->BlockPos[kRow][kCol]), 3);
    EXPECT_EQ(b->getBreakSpecialFiveCrash(), 0);
    for (int r = kRow; r < kRow + 2; ++r) {
        for (int c = kCol; c < kCol + 2; ++c) EXPECT_EQ(b->Blocks[r][c].Type, BLOCK_EMPTY);
    }
}

}  // namespace
