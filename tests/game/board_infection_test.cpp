// Infections on a still board: the two spreads (their candidates, their draw and what the chosen
// cell gets), the removals of bad and area infection and their counting, the turn's gate on the
// spreads, and the good-infection fills.
#include <string>
#include <utility>
#include <vector>

#include "board_still_fixture.h"
#include "fx/FxManager.h"
#include "platform/action.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace {

using Cell = std::pair<int, int>;  // column, row

// Helpers and Cell put the column before the row, while the board's arrays are indexed [row][col]:
// the cell (4, 5) is Blocks[5][4] and IceObjects[5][4]. Mixing the two still compiles, so a new
// test has to keep to this order by hand.
class BoardInfectionTest : public velmora::test::StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        fresh();
    }
    // A quiet board without infection and with none in the level.
    void fresh() {
        inPlay();
        fillQuiet();
        unmetMissions(20);
        PuzzlePlay* b = board();
        // A set flag holds back its kind's spread in the turn that follows, so a flag left over
        // from an earlier case would hide a spread.
        b->StoneInfectionRemoved = b->IceInfectionRemoved = false;
        // HasGoodInfection opens the fills for the whole level, and ForceLineInfection lets a line
        // fill run without good infection on its line. Both start off, so a test has to switch on
        // what it relies on.
        b->HasGoodInfection = b->ForceLineInfection = false;
        for (int r = 0; r < 9; ++r) {
            // These marks are separate from the bottom records: a line fill passes over a marked
            // cell whatever lies there now. A mark left from an earlier case would make the next
            // fill come out short.
            for (int c = 0; c < 9; ++c) b->InfectionFilled[r][c] = false;
        }
    }

    // A bottom object of that kind with its own sprite in the batch node.
    platform::SpriteNode* putBottom(int col, int row, ENUM_OBJECT_ICE kind, const char* frame) {
        PuzzlePlay* b = board();
        platform::SpriteNode* s = platform::SpriteNode::createWithFrameName(frame);
        // An ASSERT cannot stand in a function that returns a value, so a missing frame is
        // reported here and the caller gets null.
        EXPECT_NE(s, nullptr) << frame;
        if (!s) return nullptr;
        s->setPosition(b->BlockPos[row][col]);
        b->getBatchNode()->addChild(s, 2);
        // The level starts at 1. A test that checks whether a level is kept raises it afterwards,
        // so that a kept value differs from a fresh one.
        b->IceObjects[row][col] = {s, kind, 1};
        return s;
    }
    platform::SpriteNode* putBad(int col, int row) {
        return putBottom(col, row, ICE_BAD_INFECTION, "map_bottom_infect_bad_10.png");
    }
    platform::SpriteNode* putGood(int col, int row) {
        PuzzlePlay* b = board();
        // The mark and the level flag are set along with the record. A test that wants the record
        // without the flag uses putBottom or clears the flag after this call.
        b->InfectionFilled[row][col] = true;
        b->HasGoodInfection = true;
        return putBottom(col, row, ICE_GOOD_INFECTION, "map_bottom_infect_good.png");
    }
    // A block of that level code (90 is area infection) in the cell, made at once.
    BlockType& put(int col, int row, int code) {
        PuzzlePlay* b = board();
        // The sprite is released before the cell is reset, because the reset wipes the pointer
        // through which the board reaches it.
        b->releaseCellSpriteFor(col, row);
        b->Blocks[row][col] = BlockType();
        BlockType& cell = b->MakeBlockSprite(col, row, code, b->getBatchNode(), false);
        EXPECT_NE(cell.Sprite, nullptr) << code;
        // The reference points into the board's own array, so a later put on the same cell shows
        // through it.
        return cell;
    }
    void clearBlock(int col, int row) {
        board()->releaseCellSpriteFor(col, row);
        board()->Blocks[row][col] = BlockType();
    }

    std::vector<Cell> cellsWithBottom(ENUM_OBJECT_ICE kind) {
        std::vector<Cell> out;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (board()->IceObjects[r][c].Kind == kind) out.emplace_back(c, r);
            }
        }
        return out;
    }
    std::vector<Cell> cellsOfType(ENUM_BLOCK_TYPE type) {
        std::vector<Cell> out;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (board()->Blocks[r][c].Type == type) out.emplace_back(c, r);
            }
        }
        return out;
    }
    // The cells that appeared between two snapshots.
    static std::vector<Cell> added(const std::vector<Cell>& before, const std::vector<Cell>& after) {
        // Compares by position alone. A cell that vanished between the snapshots is not reported,
        // so an empty result does not prove that nothing was removed.
        std::vector<Cell> out;
        for (const Cell& c : after) {
            bool old = false;
            for (const Cell& o : before) old = old || o == c;
            if (!old) out.push_back(c);
        }
        return out;
    }
    // The entry that the spread's draw picks from a list of this length under that seed.
    static int drawnIndex(std::uint32_t seed, int length) {
        // Seeds, makes the draw the spread is expected to make, then seeds again so that the
        // spread repeats it. This holds as long as the spread's first use of the generator is one
        // randInt over 0 to length - 1 and nothing else draws in between. For 8 entries the index
        // lies in 0 to 7.
        platform::random::seed(seed);
        const int i = platform::random::randInt(0, length - 1);
        platform::random::seed(seed);
        return i;
    }
};

// ---- the spreads ----------------------------------------------------------------------------------

TEST_F(BoardInfectionTest, SpreadsListNeighboursPerSourceInRowOrderAndDrawOne) {
    // Sources at (4, 2) and (4, 4): (4, 3) lies between them and is listed for both.
    //   source (4, 2): below (4, 1), left (3, 2), above (4, 3), right (5, 2)
    //   source (4, 4): below (4, 3), left (3, 4), above (4, 5), right (5, 4)
    const std::vector<Cell> expected = {{4, 1}, {3, 2}, {4, 3}, {5, 2}, {4, 3}, {3, 4}, {4, 5}, {5, 4}};
    // The shared cell (4, 3) sits at indices 2 and 4, so it has two chances in eight. A spread
    // that dropped duplicates would draw from seven entries and miss the expected cell under some
    // seeds; one seed alone could match by luck.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Bad infection.
        fillQuiet();
        putBad(4, 2);
        putBad(4, 4);
        std::vector<Cell> before = cellsWithBottom(ICE_BAD_INFECTION);
        // Drawn after the board is set up and directly before the spread, because the setup may
        // use the generator as well.
        const Cell want = expected[std::size_t(drawnIndex(seed, int(expected.size())))];
        board()->Create_Ice_Infection_Object();
        std::vector<Cell> got = added(before, cellsWithBottom(ICE_BAD_INFECTION));
        // One call adds one cell, even with two sources on the board.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], want);

        // Area infection, the same list.
        fillQuiet();
        put(4, 2, 90);
        put(4, 4, 90);
        before = cellsOfType(BLOCK_AREA_INFECTION);
        // Seeds 101 to 112 are used here, so this half does not simply repeat the draws of the bad
        // infection half.
        const Cell wantArea = expected[std::size_t(drawnIndex(seed + 100, int(expected.size())))];
        board()->Create_Stone_Infection_Object();
        got = added(before, cellsOfType(BLOCK_AREA_INFECTION));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], wantArea);
    }
}

TEST_F(BoardInfectionTest, SpreadCandidatesFollowEachKindsRule) {
    // One source at (4, 4) with a single open neighbour (4, 5); the others block every spread.
    enum What { kPlain, kBalloon, kSpecial, kWeb, kEmpty, kStone, kBadThere, kDrop };
    // The two flags say whether a neighbour in this state may be taken by bad infection and by
    // area infection.
    struct Row {
        What what;
        bool bad;
        bool area;
    };
    // The kinds differ in two rows: a special block can be covered by bad infection but is not
    // replaced by area infection, and a cell that already lies on bad infection can still get area
    // infection.
    const Row rows[] = {
        {kPlain, true, true},     {kBalloon, true, true}, {kSpecial, true, false}, {kWeb, false, false},
        {kEmpty, false, false},   {kStone, false, false}, {kBadThere, false, true}, {kDrop, false, false},
    };
    PuzzlePlay* b = board();
    for (const Row& row : rows) {
        for (int kind = 0; kind < 2; ++kind) {
            const bool area = kind == 1;
            SCOPED_TRACE(std::to_string(int(row.what)) + (area ? " area" : " bad"));
            fillQuiet();
            if (area) {
                put(4, 4, 90);
            } else {
                putBad(4, 4);
            }
            // An empty cell is no candidate for either kind, as the kEmpty row checks, so emptying
            // three neighbours leaves (4, 5) as the one cell the spread can choose. The draw then
            // has a single outcome and no seed is needed.
            for (const Cell& n : std::vector<Cell>{{4, 3}, {3, 4}, {5, 4}}) clearBlock(n.first, n.second);
            switch (row.what) {
                case kPlain: break;
                case kBalloon: put(4, 5, 7); break;
                case kSpecial: b->Blocks[5][4].Special = SPECIAL_ROW; break;
                case kWeb: b->Blocks[5][4].TopType = 1; break;
                case kEmpty: clearBlock(4, 5); break;
                // A block is made first so that the cell has a sprite, then its type alone is
                // changed.
                case kStone: put(4, 5, 1); b->Blocks[5][4].Type = BLOCK_STONE; break;
                case kBadThere:
                    // The infected neighbour is a source itself: its own neighbours are empty.
                    putBad(4, 5);
                    for (const Cell& n : std::vector<Cell>{{3, 5}, {4, 6}, {5, 5}}) clearBlock(n.first, n.second);
                    break;
                case kDrop: b->Blocks[5][4].Type = BLOCK_DROP_OBJECT_1; break;
            }
            // Taken after the switch, so the bad infection that kBadThere places counts as old and
            // not as spread.
            const std::vector<Cell> badBefore = cellsWithBottom(ICE_BAD_INFECTION);
            const std::vector<Cell> areaBefore = cellsOfType(BLOCK_AREA_INFECTION);
            if (area) {
                b->Create_Stone_Infection_Object();
                EXPECT_EQ(added(areaBefore, cellsOfType(BLOCK_AREA_INFECTION)).size(), row.area ? 1u : 0u);
            } else {
                b->Create_Ice_Infection_Object();
                EXPECT_EQ(added(badBefore, cellsWithBottom(ICE_BAD_INFECTION)).size(), row.bad ? 1u : 0u);
            }
        }
    }
}

TEST_F(BoardInfectionTest, BadSpreadCoversTheCellAndTakesItsBottomRecord) {
    PuzzlePlay* b = board();
    putBad(4, 4);
    for (const Cell& n : std::vector<Cell>{{4, 3}, {3, 4}, {5, 4}}) clearBlock(n.first, n.second);
    // The only candidate lies under ice, whose sprite must leave with the record.
    platform::SpriteNode* ice = putBottom(4, 5, ICE_ICE, "tile_ice_a0001.png");
    ASSERT_NE(ice, nullptr);
    // Retained so that its parent can still be read after the board has let go of it; the release
    // below gives this reference back.
    ice->retain();
    // Level 2 differs from the 1 that putBottom writes, so the check below can tell that the
    // spread changes the kind and the sprite but keeps the level.
    b->IceObjects[5][4].Level = 2;
    // The counter stands for infection that was removed, so a spread must leave it unchanged.
    const int counted = b->getBreakIceInfectionObject();
    b->Create_Ice_Infection_Object();
    const Object_Ice_Type& got = b->IceObjects[5][4];
    EXPECT_EQ(got.Kind, ICE_BAD_INFECTION);
    EXPECT_EQ(got.Level, 2);
    EXPECT_EQ(ice->parent(), nullptr);
    ice->release();
    ASSERT_NE(got.Sprite, nullptr);
    EXPECT_EQ(got.Sprite->parent(), b->getBatchNode());
    EXPECT_EQ(got.Sprite->localZOrder(), 2);
    EXPECT_FLOAT_EQ(got.Sprite->anchorPoint().x, 0.5f);
    // The anchor is the middle of the top edge, so the position is raised by half the height to
    // keep the picture centred on the cell. With a height of 80, the top edge lies 40 above the
    // centre.
    EXPECT_FLOAT_EQ(got.Sprite->anchorPoint().y, 1.f);
    const platform::Vec2 centre = b->BlockPos[5][4];
    EXPECT_FLOAT_EQ(got.Sprite->position().x, centre.x);
    EXPECT_FLOAT_EQ(got.Sprite->position().y, centre.y + got.Sprite->contentSize().height * 0.5f);
    EXPECT_GT(got.Sprite->runningActionCount(), 0);  // the frame list plays
    EXPECT_EQ(b->getBreakIceInfectionObject(), counted);
    // The block above stays.
    EXPECT_NE(b->Blocks[5][4].Sprite, nullptr);
}

TEST_F(BoardInfectionTest, AreaSpreadReplacesTheBlockSpriteAndGrows) {
    PuzzlePlay* b = board();
    put(4, 4, 90);
    for (const Cell& n : std::vector<Cell>{{4, 3}, {3, 4}, {5, 4}}) clearBlock(n.first, n.second);
    platform::SpriteNode* old = b->Blocks[5][4].Sprite;
    ASSERT_NE(old, nullptr);
    old->retain();
    // Parent and position are read before the spread, because the old sprite has no parent
    // afterwards.
    platform::Node* parent = old->parent();
    const platform::Vec2 pos = old->position();
    const int counted = b->getBreakStoneInfectionObject();
    // Replacing a block by infection is not a crash, so the count of deleted blocks must stay as
    // well.
    const int gauge = b->getDeleteBlockCount();
    b->Create_Stone_Infection_Object();
    const BlockType& got = b->Blocks[5][4];
    EXPECT_EQ(got.Type, BLOCK_AREA_INFECTION);
    EXPECT_EQ(old->parent(), nullptr);
    old->release();
    ASSERT_NE(got.Sprite, nullptr);
    EXPECT_EQ(got.Sprite->parent(), parent);
    EXPECT_EQ(got.Sprite->localZOrder(), 20);
    EXPECT_EQ(got.Sprite->frameName(), "map_area_infect_a.png");
    EXPECT_FLOAT_EQ(got.Sprite->position().x, pos.x);
    EXPECT_FLOAT_EQ(got.Sprite->position().y, pos.y);
    // Read before any step has run, this is the starting size of the growth; 60 steps later the
    // sprite has reached full size.
    EXPECT_FLOAT_EQ(got.Sprite->scale(), 0.3f);
    step(60);
    EXPECT_FLOAT_EQ(got.Sprite->scale(), 1.f);
    EXPECT_EQ(b->getBreakStoneInfectionObject(), counted);
    EXPECT_EQ(b->getDeleteBlockCount(), gauge);
}

// ---- the removals -----------------------------------------------------------------------------------

TEST_F(BoardInfectionTest, BadInfectionLeavesAtAHitAndCounts) {
    PuzzlePlay* b = board();
    platform::SpriteNode* s = putBad(2, 2);
    ASSERT_NE(s, nullptr);
    s->retain();
    const int counted = b->getBreakIceInfectionObject();
    // The record itself is passed and emptied in place, so the expectations below read the same
    // array element again.
    b->Crash_Ice_Infection_Object(b->IceObjects[2][2]);
    EXPECT_EQ(s->parent(), nullptr);
    s->release();
    EXPECT_EQ(b->IceObjects[2][2].Sprite, nullptr);
    EXPECT_EQ(b->IceObjects[2][2].Kind, ICE_NONE);
    EXPECT_EQ(b->IceObjects[2][2].Level, 0);
    EXPECT_EQ(b->getBreakIceInfectionObject(), counted + 1);
    EXPECT_TRUE(b->IceInfectionRemoved);

    // Other bottom objects are left alone.
    b->IceInfectionRemoved = false;
    putGood(3, 3);
    b->Crash_Ice_Infection_Object(b->IceObjects[3][3]);
    EXPECT_EQ(b->IceObjects[3][3].Kind, ICE_GOOD_INFECTION);
    EXPECT_EQ(b->getBreakIceInfectionObject(), counted + 1);
    EXPECT_FALSE(b->IceInfectionRemoved);
}

TEST_F(BoardInfectionTest, AreaInfectionCountsAtOnceAndLeavesAfterTheDelay) {
    PuzzlePlay* b = board();
    platform::SpriteNode* s = put(3, 3, 90).Sprite;
    s->retain();
    const int counted = b->getBreakStoneInfectionObject();
    // The count, the flag and the pending mark change within the call; the block and its sprite
    // stay until the delay has passed. The turn can therefore already see the removal while the
    // cell still looks infected.
    b->Crash_Stone_Infection_Object(3, 3, 0.5f);
    EXPECT_EQ(b->getBreakStoneInfectionObject(), counted + 1);
    EXPECT_TRUE(b->StoneInfectionRemoved);
    EXPECT_TRUE(b->isInfectionRemovalPending(3, 3));
    // A second hit before the removal is the same removal.
    b->Crash_Stone_Infection_Object(3, 3, 0.f);
    EXPECT_EQ(b->getBreakStoneInfectionObject(), counted + 1);
    step(10);
    EXPECT_EQ(b->Blocks[3][3].Type, BLOCK_AREA_INFECTION);
    EXPECT_EQ(s->parent(), b->getBatchNode());
    // Seventy steps in all, which is past the half second asked for by the first hit.
    step(60);
    EXPECT_EQ(b->Blocks[3][3].Type, BLOCK_EMPTY);
    EXPECT_EQ(b->Blocks[3][3].Sprite, nullptr);
    EXPECT_EQ(s->parent(), nullptr);
    EXPECT_EQ(b->getBreakStoneInfectionObject(), counted + 1);
    s->release();

    // Nothing for a cell without area infection.
    b->StoneInfectionRemoved = false;
    b->Crash_Stone_Infection_Object(4, 4, 0.f);
    step(2);
    EXPECT_NE(b->Blocks[4][4].Type, BLOCK_EMPTY);
    EXPECT_FALSE(b->StoneInfectionRemoved);
    EXPECT_EQ(b->getBreakStoneInfectionObject(), counted + 1);
}

TEST_F(BoardInfectionTest, RemovalWhoseSpriteWentFirstLeavesNothingBehind) {
    // The sanitizer build's leak check covers what the scheduled step holds.
    PuzzlePlay* b = board();
    platform::SpriteNode* s = put(3, 3, 90).Sprite;
    b->Crash_Stone_Infection_Object(3, 3, 1.f);
    // The sprite leaves with clean-up and a plain block takes the cell before the step is due.
    b->releaseCellSpriteFor(3, 3);
    (void)s;
    // The cell now holds a plain block, so a removal that trusted the position alone would empty
    // it when the delay ends.
    put(3, 3, 2);
    step(90);
    EXPECT_EQ(b->Blocks[3][3].Type, BLOCK_COLOR_2);
    EXPECT_NE(b->Blocks[3][3].Sprite, nullptr);

    // A cell that changed under a still running step is left alone as well.
    put(5, 5, 90);
    b->Crash_Stone_Infection_Object(5, 5, 1.f);
    platform::SpriteNode* first = b->Blocks[5][5].Sprite;
    // The extra reference keeps the first sprite valid for the clean-up at the end of the test,
    // whatever the board does with it.
    first->retain();
    // The cell forgets the sprite without releasing it. The put below then finds nothing to
    // release, and the old sprite stays in the batch node with its delayed step still running.
    b->Blocks[5][5].Sprite = nullptr;
    put(5, 5, 90);  // a new area infection sprite in the same cell
    platform::SpriteNode* second = b->Blocks[5][5].Sprite;
    step(90);
    EXPECT_EQ(b->Blocks[5][5].Type, BLOCK_AREA_INFECTION);
    // Type and position are the same for both sprites, so the removal has to go by the sprite it
    // was started for. Comparing the type alone would take the new infection away.
    EXPECT_EQ(b->Blocks[5][5].Sprite, second);
    // The cell no longer points to this sprite, so the test detaches it itself if the step has not
    // done so.
    if (first->parent()) first->removeFromParentAndCleanup(true);
    first->release();
}

TEST_F(BoardInfectionTest, ABlastOnAreaInfectionCountsOnce) {
    PuzzlePlay* b = board();
    // With and without a delay, because the blast may count at the hit and again when the block
    // goes; either way the total must rise by one.
    for (float delay : {0.f, 0.3f}) {
        SCOPED_TRACE(delay);
        put(3, 3, 90);
        const int counted = b->getBreakStoneInfectionObject();
        b->CrashBlock_at_Point(3, 3, delay);
        step(60);
        EXPECT_EQ(b->getBreakStoneInfectionObject(), counted + 1);
        EXPECT_EQ(b->Blocks[3][3].Type, BLOCK_EMPTY);
    }
    // A removal alone still counts.
    put(3, 3, 90);
    const int counted = b->getBreakStoneInfectionObject();
    // Called without a blast and checked without a step, so the count has to rise inside this
    // call.
    b->Delete_Block_Action(3, 3, 0.f);
    EXPECT_EQ(b->getBreakStoneInfectionObject(), counted + 1);
}

// ---- when the spreads run ---------------------------------------------------------------------------

TEST_F(BoardInfectionTest, TheTurnSpreadsEachKindOnceUnlessOneOfItsCellsWentOrEffectsRun) {
    struct Case {
        bool areaRemoved;
        bool badRemoved;
        bool effectRunning;
        // The number of cells each kind should gain in the turn: 1 when it spreads, 0 when it is
        // held back.
        std::size_t areaSpread;
        std::size_t badSpread;
    };
    // Each flag holds back its own kind and leaves the other free, while a running effect holds
    // back both.
    const Case cases[] = {
        {false, false, false, 1, 1},
        {false, true, false, 1, 0},
        {true, false, false, 0, 1},
        {true, true, false, 0, 0},
        {false, false, true, 0, 0},
    };
    PuzzlePlay* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.areaRemoved) + std::to_string(k.badRemoved) + std::to_string(k.effectRunning));
        inPlay();
        fillWithMove();
        put(1, 1, 90);
        putBad(6, 6);
        // A second source shows that the turn adds one bad cell in all and not one per source.
        putBad(7, 7);
        b->StoneInfectionRemoved = k.areaRemoved;
        b->IceInfectionRemoved = k.badRemoved;
        FxManager* fx = FxManager::PeekInstance();
        ASSERT_NE(fx, nullptr);
        // An effect still alive from an earlier case would hold back the spreads. The case that
        // starts one therefore stands last in the table, as a case after it would have to get
        // through this check.
        ASSERT_EQ(fx->getCurrentEffectCount(), 0);
        if (k.effectRunning) fx->MakeEffectForBalloon({}, 0, 8, platform::Vec2(), 5.f, nullptr);
        const std::vector<Cell> areaBefore = cellsOfType(BLOCK_AREA_INFECTION);
        const std::vector<Cell> badBefore = cellsWithBottom(ICE_BAD_INFECTION);
        b->CreateBlock_EmptyPos();
        EXPECT_EQ(added(areaBefore, cellsOfType(BLOCK_AREA_INFECTION)).size(), k.areaSpread);
        EXPECT_EQ(added(badBefore, cellsWithBottom(ICE_BAD_INFECTION)).size(), k.badSpread);
        // A turn that reaches the spreads uses the flags up, so a removal blocks the spread for
        // that turn and not for the next. With an effect running, the state of the flags is left
        // unchecked.
        if (!k.effectRunning) {
            EXPECT_FALSE(b->StoneInfectionRemoved);
            EXPECT_FALSE(b->IceInfectionRemoved);
        }
    }
}

// ---- good infection -----------------------------------------------------------------------------------

TEST_F(BoardInfectionTest, NoFillWithoutGoodInfectionInTheLevel) {
    PuzzlePlay* b = board();
    // Placed with putBottom because putGood would raise the level flag. The board does hold good
    // infection next to the target, so the refusal comes from the flag and not from a search of
    // the board.
    putBottom(4, 4, ICE_GOOD_INFECTION, "map_bottom_infect_good.png");
    b->HasGoodInfection = false;
    for (int mode : {0, 2, 5, 100, 101}) b->Create_Fill_Infection_Object(3, 4, mode);
    EXPECT_EQ(cellsWithBottom(ICE_GOOD_INFECTION).size(), 1u);
}

TEST_F(BoardInfectionTest, CellFillGrowsGoodInfectionOverTheOldBottom) {
    PuzzlePlay* b = board();
    // Opens the level flag. The cell itself is far from (5, 5), which shows that mode 0 needs no
    // good infection nearby.
    putGood(0, 0);
    platform::SpriteNode* bad = putBad(5, 5);
    bad->retain();
    b->Create_Fill_Infection_Object(5, 5, 0);
    const Object_Ice_Type& got = b->IceObjects[5][5];
    EXPECT_EQ(got.Kind, ICE_GOOD_INFECTION);
    EXPECT_TRUE(b->InfectionFilled[5][5]);
    EXPECT_EQ(bad->parent(), nullptr);
    bad->release();
    ASSERT_NE(got.Sprite, nullptr);
    EXPECT_EQ(got.Sprite->parent(), b->getBatchNode());
    // Good infection is drawn at order 5, above the order 2 used for bad infection.
    EXPECT_EQ(got.Sprite->localZOrder(), 5);
    EXPECT_FLOAT_EQ(got.Sprite->scale(), 0.3f);
    step(60);
    EXPECT_FLOAT_EQ(got.Sprite->scale(), 1.f);
    // A cell off the board takes nothing.
    b->UseBlock[6][6] = false;
    b->Create_Fill_Infection_Object(6, 6, 0);
    EXPECT_EQ(b->IceObjects[6][6].Kind, ICE_NONE);
    // Column 9 and row -1 lie outside the arrays, so these calls must return before they index
    // anything. They have no expectation of their own.
    b->Create_Fill_Infection_Object(9, 0, 0);
    b->Create_Fill_Infection_Object(0, -1, 0);
}

TEST_F(BoardInfectionTest, SquareFillCoversTheCellsAroundItClippedToTheBoard) {
    struct Case {
        Cell centre;
        int mode;
        Cell good;  // the good infection the square must hold
        // Counts the good cell placed beforehand too, when it lies inside the square.
        int filled;
    };
    // Mode n reaches n - 1 cells each way. Mode 2 gives 3 x 3 = 9, cut to 2 x 2 = 4 in a corner
    // and 2 x 3 = 6 at a side; mode 3 gives 5 x 5 = 25. In the last case the square spans 3 to 5,
    // so (6, 6) lies just outside it.
    const Case cases[] = {
        {{4, 4}, 2, {5, 5}, 9},
        {{0, 0}, 2, {1, 1}, 4},
        {{8, 4}, 2, {8, 3}, 6},
        {{4, 4}, 3, {2, 2}, 25},
        {{4, 4}, 2, {6, 6}, 0},  // good infection outside the square: nothing
    };
    PuzzlePlay* b = board();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.centre.first) + "," + std::to_string(k.centre.second) + " mode " +
                     std::to_string(k.mode));
        fresh();
        putGood(k.good.first, k.good.second);
        b->Create_Fill_Infection_Object(k.centre.first, k.centre.second, k.mode);
        int inside = 0;
        for (const Cell& c : cellsWithBottom(ICE_GOOD_INFECTION)) {
            const int half = k.mode - 1;
            const bool in = c.first >= k.centre.first - half && c.first <= k.centre.first + half &&
                            c.second >= k.centre.second - half && c.second <= k.centre.second + half;
            if (in) ++inside;
            // Outside the square nothing but the cell placed by the test may hold good infection;
            // any other cell would mean that the fill reached too far.
            if (!in) {
                EXPECT_EQ(c, k.good);
            }
        }
        EXPECT_EQ(inside, k.filled);
    }
}

TEST_F(BoardInfectionTest, RowAndColumnFillsSkipObstaclesASquareFillDoesNot) {
    PuzzlePlay* b = board();
    // Row 4: good at column 0; a stone, a special stone, area infection and a web in the row.
    auto obstacles = [&](bool alongRow) {
        // Turns an index along the line into a cell, so that one set of obstacles serves both the
        // row and the column case.
        auto at = [alongRow](int i) { return alongRow ? Cell{i, 4} : Cell{4, i}; };
        b->Blocks[at(2).second][at(2).first].Type = BLOCK_STONE;
        b->Blocks[at(3).second][at(3).first].Type = BLOCK_BUTTERFLY_STONE;
        put(at(5).first, at(5).second, 90);
        b->Blocks[at(6).second][at(6).first].TopType = 1;
        b->UseBlock[at(8).second][at(8).first] = false;
    };
    for (int mode : {100, 101}) {
        SCOPED_TRACE(mode);
        const bool alongRow = mode == 100;
        fresh();
        putGood(alongRow ? 0 : 4, alongRow ? 4 : 0);
        obstacles(alongRow);
        b->Create_Fill_Infection_Object(4, 4, mode);
        for (int i = 0; i < 9; ++i) {
            const Cell c = alongRow ? Cell{i, 4} : Cell{4, i};
            // Index 0 is the source; 1, 4 and 7 are free. Cells 4 and 7 lie beyond obstacles, so
            // an obstacle is stepped over and does not end the line. Index 8 is off the board.
            const bool expected = i == 0 || i == 1 || i == 4 || i == 7;
            EXPECT_EQ(b->IceObjects[c.second][c.first].Kind == ICE_GOOD_INFECTION, expected) << i;
        }
    }
    // The square fill over the same cells takes the stones, the area infection and the web.
    fresh();
    putGood(4, 4);
    obstacles(true);
    // Mode 5 reaches four cells each way, which from (4, 4) covers the whole 9 x 9 board.
    b->Create_Fill_Infection_Object(4, 4, 5);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b->IceObjects[4][i].Kind, ICE_GOOD_INFECTION) << i;
    EXPECT_EQ(b->IceObjects[4][8].Kind, ICE_NONE);
}

TEST_F(BoardInfectionTest, LineFillNeedsGoodInfectionOnTheLineOrTheForceFlag) {
    PuzzlePlay* b = board();
    putGood(0, 0);  // the level has good infection, but not on row 4 or column 4
    b->Create_Fill_Infection_Object(4, 4, 100);
    b->Create_Fill_Infection_Object(4, 4, 101);
    b->Create_Fill_Infection_Object(4, 4, 102);
    // The level flag alone is not enough for the line modes: none of the three calls adds to the
    // single cell.
    EXPECT_EQ(cellsWithBottom(ICE_GOOD_INFECTION).size(), 1u);
    b->ForceLineInfection = true;
    b->Create_Fill_Infection_Object(4, 4, 100);
    // The nine cells of row 4 and the one at (0, 0).
    EXPECT_EQ(cellsWithBottom(ICE_GOOD_INFECTION).size(), 10u);
    // Cells already filled once are passed over even after bad infection took them.
    b->ForceLineInfection = false;
    // The record changes to bad infection, but the filled mark from the forced fill stays set.
    putBad(2, 4);
    // The row still holds good infection, so the fill runs without the force flag and passes over
    // column 2 because of its mark.
    b->Create_Fill_Infection_Object(5, 4, 100);
    EXPECT_EQ(b->IceObjects[4][2].Kind, ICE_BAD_INFECTION);
    // Mode 0 does not look at the mark, so the same cell can be taken back by a direct fill.
    b->Create_Fill_Infection_Object(2, 4, 0);
    EXPECT_EQ(b->IceObjects[4][2].Kind, ICE_GOOD_INFECTION);
}

TEST_F(BoardInfectionTest, CheckFillTakesOneCellOfALineThatHoldsGoodInfection) {
    PuzzlePlay* b = board();
    putGood(0, 4);
    b->HasGoodInfection = false;  // not looked at
    // A stone and a covered top stop the row fill of Create_Fill_Infection_Object, but they do not
    // stop this check.
    b->Blocks[4][5].Type = BLOCK_STONE;
    b->Blocks[4][5].TopType = 2;
    b->Check_Fill_Infection_Object(5, 4, 100);
    EXPECT_EQ(b->IceObjects[4][5].Kind, ICE_GOOD_INFECTION);
    EXPECT_TRUE(b->InfectionFilled[4][5]);
    // The neighbour on the same row stays empty: the call takes the cell it is given and does not
    // run along the line.
    EXPECT_EQ(b->IceObjects[4][6].Kind, ICE_NONE);
    // Column 6 holds none; other modes and cells off the board do nothing.
    b->Check_Fill_Infection_Object(6, 3, 101);
    b->Check_Fill_Infection_Object(1, 4, 0);
    b->Check_Fill_Infection_Object(1, 4, 2);
    b->UseBlock[4][2] = false;
    b->Check_Fill_Infection_Object(2, 4, 100);
    b->Check_Fill_Infection_Object(-1, 4, 100);
    // The cell placed at the start and (5, 4); none of the five calls above added one.
    EXPECT_EQ(cellsWithBottom(ICE_GOOD_INFECTION).size(), 2u);
    // Mode 101 looks along the column: (0, 4) is in column 0, so row 7 of that column may be
    // filled.
    b->Check_Fill_Infection_Object(0, 7, 101);
    EXPECT_EQ(b->IceObjects[7][0].Kind, ICE_GOOD_INFECTION);
}

}  // namespace
