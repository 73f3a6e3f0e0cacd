// The bush's weeds, the bird house's birds and object targets and the cookie cabinet's cookies,
// on a booted board in play.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "hud/MainHud.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::StillBoardTest;
using Cell = std::pair<int, int>;  // (col, row)

// Enough frames between two hits on a big block to pass its 100 ms hit throttle.
constexpr int kFramesBetweenBigHits = 8;

// Mind the order of coordinates: a Cell is (col, row) and so are the arguments of Make_Big_Block
// and CrashBigBox_at_Point, while the board's arrays and the bush and bird house calls, such as
// ChangeBlock20_For_Bush, take the row first.
class BoardBushBirdCabinetTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        fillQuiet();
        PuzzlePlay* b = board();
        // The list holds raw pointers, so the big blocks are deleted before it is cleared. With
        // the reserved targets and the bush flag reset as well, a test meets just the objects it
        // places itself.
        for (BigBlockInfo* big : b->BigBlocks) delete big;
        b->BigBlocks.clear();
        b->ThrowTargets.clear();
        b->setIsExistBush(false);
    }
    // Takes the cell's bottom object off the board.
    void clearBottom(int col, int row) {
        Object_Ice_Type& ice = board()->IceObjects[row][col];
        // A sprite without a parent is left alone; the cell is reset in either case, so it never
        // keeps a pointer to a removed sprite.
        if (ice.Sprite && ice.Sprite->parent()) ice.Sprite->removeFromParentAndCleanup(true);
        ice = Object_Ice_Type();
    }

    // A bush with its lowest-left cell at (col, row), as the level builder makes it.
    BigBlockInfo* makeBush(int col, int row) {
        PuzzlePlay* b = board();
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
        // A failure shows up as a null or older bush, and the callers check for null.
        EXPECT_TRUE(b->Make_Big_Block(BLOCK_BUSH, col, row, b->getBatchNode()));
        b->setIsExistBush(true);
        return b->BigBlocks.empty() ? nullptr : b->BigBlocks.back();
    }

    // A bottom-layer object on the cell, drawn as the level builder draws it.
    platform::SpriteNode* putBottom(int col, int row, ENUM_OBJECT_ICE kind, int level, const char* frame) {
        PuzzlePlay* b = board();
        platform::SpriteNode* s = platform::SpriteNode::createWithFrameName(frame);
        EXPECT_NE(s, nullptr) << frame;
        if (!s) return nullptr;
        s->setPosition(b->BlockPos[row][col]);
        b->getBatchNode()->addChild(s, 2);
        // The cell and the batch node now refer to the same sprite, so clearing one without the
        // other would leave them out of step; clearBottom does both.
        b->IceObjects[row][col] = {s, kind, level};
        return s;
    }

    // The board gives cells as points with x as the column and y as the row. Integer pairs compare
    // exactly and can be put in a std::set.
    static std::vector<Cell> cells(const std::vector<platform::Vec2>& points) {
        std::vector<Cell> out;
        for (const platform::Vec2& p : points) out.push_back({int(p.x), int(p.y)});
        return out;
    }

    // The cell holds weeds of level 2 drawn in the batch node at the cell centre, order 2.
    void expectBushWeeds(int col, int row) const {
        SCOPED_TRACE("weeds on " + std::to_string(col) + " " + std::to_string(row));
        PuzzlePlay* b = board();
        const Object_Ice_Type& ice = b->IceObjects[row][col];
        EXPECT_EQ(ice.Kind, ICE_WEEDS);
        EXPECT_EQ(ice.Level, 2);
        // A failed ASSERT here leaves this helper, not the test that called it; the trace above
        // says which cell it was.
        ASSERT_NE(ice.Sprite, nullptr);
        EXPECT_EQ(ice.Sprite->frameName(), "tile_weeds_02.png");
        EXPECT_EQ(ice.Sprite->parent(), b->getBatchNode());
        EXPECT_EQ(ice.Sprite->localZOrder(), 2);
        // Opacity and scale are checked because the object that was there before may have been
        // faded out, and the weeds must not take that over.
        EXPECT_EQ(ice.Sprite->opacity(), 255);
        EXPECT_TRUE(ice.Sprite->isVisible());
        EXPECT_FLOAT_EQ(ice.Sprite->scale(), 1.f);
        EXPECT_FLOAT_EQ(ice.Sprite->position().x, b->BlockPos[row][col].x);
        EXPECT_FLOAT_EQ(ice.Sprite->position().y, b->BlockPos[row][col].y);
    }

    // Sprites of that frame among the node's children, in child order.
    static std::vector<platform::SpriteNode*> spritesOf(platform::Node* node, const std::string& frame) {
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* child : node->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            // Callers rely on the order: the newest sprite comes last, so back() is the piece just
            // made and index i is the bird or cookie made in that turn. Grandchildren are not
            // searched.
            if (s && s->frameName() == frame) out.push_back(s);
        }
        return out;
    }

    // Every cell but the listed ones leaves the board.
    void onlyUsable(const std::vector<Cell>& keep) {
        PuzzlePlay* b = board();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                // An empty list closes the whole board. Cells that are kept are also opened if
                // they were closed before.
                b->UseBlock[r][c] = std::find(keep.begin(), keep.end(), Cell{c, r}) != keep.end();
            }
        }
    }
    void releaseTargets() {
        PuzzlePlay* b = board();
        // The locks are lifted first, because the set is the record of which cells to unlock. A
        // lock on a cell that is not a target stays.
        for (const Cell& t : b->ThrowTargets) b->BlockMoveLock[t.second][t.first] = false;
        b->ThrowTargets.clear();
    }
    // The targets are busy and reserved, and nothing else is.
    void expectReserved(const std::vector<Cell>& targets) const {
        PuzzlePlay* b = board();
        EXPECT_EQ(b->ThrowTargets, std::set<Cell>(targets.begin(), targets.end()));
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                // All 81 cells are compared, so a lock on a cell outside the list fails too. A
                // test that locks a cell by hand cannot use this helper.
                const bool target = std::find(targets.begin(), targets.end(), Cell{c, r}) != targets.end();
                EXPECT_EQ(b->BlockMoveLock[r][c], target) << c << " " << r;
            }
        }
    }
};

// ---- the bush ---------------------------------------------------------------------------------

struct WeedCellsCase {
    const char* name;
    Cell bush;
    // Just the Type field of these cells is changed, after the bush is made; no big block is
    // registered for them.
    std::vector<std::pair<Cell, ENUM_BLOCK_TYPE>> blocks;  // block types put around the bush
    std::vector<Cell> unusable;
    std::vector<Cell> expected;  // in visiting order
};

TEST_F(BoardBushBirdCabinetTest, WeedCellsAreTheBushAndTheRingCellsThatTakeWeeds) {
    // The bush covers 2 x 2 cells and the ring makes that 4 x 4, cut off at the edge: 3 x 3 = 9
    // cells in a corner. In the middle case columns and rows 2 to 5 give 16 cells, less the hat,
    // the post box, the two bush cells and the unusable one, which leaves 11. The stone at (2, 4)
    // still takes weeds.
    const WeedCellsCase cases[] = {
        {"lower-left corner", {0, 0}, {}, {},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"upper-right corner", {7, 7}, {}, {},
         {{6, 6}, {7, 6}, {8, 6}, {6, 7}, {7, 7}, {8, 7}, {6, 8}, {7, 8}, {8, 8}}},
        {"middle, next to a hat, a post box, another bush, a stone and an unusable cell",
         {3, 3},
         {{{2, 2}, BLOCK_MAGIC_HAT}, {{5, 3}, BLOCK_POST_BOX}, {{4, 5}, BLOCK_BUSH}, {{5, 5}, BLOCK_BUSH_PART},
          {{2, 4}, BLOCK_STONE}},
         {{3, 2}},
         {{4, 2}, {5, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {2, 5}, {3, 5}}},
    };
    PuzzlePlay* b = board();
    for (const WeedCellsCase& wc : cases) {
        SCOPED_TRACE(wc.name);
        fillQuiet();
        for (BigBlockInfo* big : b->BigBlocks) delete big;
        b->BigBlocks.clear();
        ASSERT_NE(makeBush(wc.bush.first, wc.bush.second), nullptr);
        for (const auto& [cell, type] : wc.blocks) b->Blocks[cell.second][cell.first].Type = type;
        for (const Cell& cell : wc.unusable) b->UseBlock[cell.second][cell.first] = false;
        // The vectors are compared in order: rows from the bottom up and, within a row, columns
        // from left to right.
        EXPECT_EQ(cells(b->Get_PossiblePos_Mission20_For_Bush(wc.bush.second, wc.bush.first)), wc.expected);
    }
}

TEST_F(BoardBushBirdCabinetTest, WeedCellsOfABushThatDoesNotFitAreNone) {
    PuzzlePlay* b = board();
    // The arguments are row and column. At (8, 8) the 2 x 2 bush would need row and column 9,
    // while -1 and 9 are off the board from the start.
    EXPECT_TRUE(b->Get_PossiblePos_Mission20_For_Bush(8, 8).empty());
    EXPECT_TRUE(b->Get_PossiblePos_Mission20_For_Bush(-1, 3).empty());
    EXPECT_TRUE(b->Get_PossiblePos_Mission20_For_Bush(3, 9).empty());
}

struct WeedsArriveCase {
    const char* name;
    ENUM_OBJECT_ICE kind;  // ICE_NONE: the cell has no bottom object
    int level;
    const char* frame;
};

TEST_F(BoardBushBirdCabinetTest, ArrivingWeedsReplaceAnyBottomObjectWithWeedsOfLevelTwo) {
    const WeedsArriveCase cases[] = {
        {"bare cell", ICE_NONE, 0, nullptr},
        {"ice of level 3", ICE_ICE, 3, "tile_ice_a0003.png"},
        {"weeds of level 1", ICE_WEEDS, 1, "tile_weeds_01.png"},
        {"weeds of level 3", ICE_WEEDS, 3, "tile_weeds_03.png"},
        {"hidden tile", ICE_HIDDEN_TILE, 1, "hidden_tiles_01.png"},
    };
    PuzzlePlay* b = board();
    const int col = 4, row = 6;
    for (const WeedsArriveCase& wc : cases) {
        SCOPED_TRACE(wc.name);
        // Each case needs a known start, and the bare-cell case depends on nothing lying here at
        // all.
        clearBottom(col, row);
        platform::SpriteNode* old = nullptr;
        if (wc.frame) {
            old = putBottom(col, row, wc.kind, wc.level, wc.frame);
            ASSERT_NE(old, nullptr);
            // The extra reference keeps the old sprite alive once the board lets it go. Its parent
            // can then still be read, and the new sprite cannot turn up at the same address and
            // defeat the comparison.
            old->retain();
            old->setOpacity(0);  // hidden by the piece on its way
        }
        const std::size_t before = b->getBatchNode()->childCount();
        b->ChangeBlock20_For_Bush(row, col);
        expectBushWeeds(col, row);
        EXPECT_NE(b->IceObjects[row][col].Sprite, old);
        // The old object left the batch node: one sprite in place of another, or one more.
        EXPECT_EQ(b->getBatchNode()->childCount(), before + (old ? 0 : 1));
        if (old) {
            EXPECT_EQ(old->parent(), nullptr);
            // Gives back the reference taken above, after the last use of the pointer.
            old->release();
        }
        // The block layer is untouched.
        EXPECT_NE(b->Blocks[row][col].Sprite, nullptr);
        clearBottom(col, row);
    }
}

TEST_F(BoardBushBirdCabinetTest, BushWeedsWearDownLikeLevelWeeds) {
    PuzzlePlay* b = board();
    const int col = 2, row = 3;
    ASSERT_NE(putBottom(col, row, ICE_ICE, 1, "tile_ice_a0001.png"), nullptr);
    const int weedsBefore = b->getIceBlockCount(ICE_WEEDS);
    b->ChangeBlock20_For_Bush(row, col);
    // The ice was the single piece on the board, so changing it moves one count over: weeds go up
    // by 1 and ice down to 0.
    EXPECT_EQ(b->getIceBlockCount(ICE_WEEDS), weedsBefore + 1);
    EXPECT_EQ(b->getIceBlockCount(ICE_ICE), 0);

    // The first hit takes the weeds from level 2 to level 1, with the frame changed to match; the
    // second, further down, removes them.
    b->Crash_Ice_Object(b->IceObjects[row][col]);
    const Object_Ice_Type& ice = b->IceObjects[row][col];
    EXPECT_EQ(ice.Kind, ICE_WEEDS);
    EXPECT_EQ(ice.Level, 1);
    ASSERT_NE(ice.Sprite, nullptr);
    EXPECT_EQ(ice.Sprite->frameName(), "tile_weeds_01.png");
    EXPECT_EQ(ice.Sprite->parent(), b->getBatchNode());

    UIInGameMissionInfo* watched = watchMissionKind(181);
    ASSERT_NE(watched, nullptr);
    // A copy taken after the first hit, so the one extra entry found later belongs to the hit that
    // removes the weeds.
    const auto pulsesBefore = watched->getPulsedKinds();
    b->Crash_Ice_Object(b->IceObjects[row][col]);
    EXPECT_EQ(b->IceObjects[row][col].Kind, ICE_NONE);
    EXPECT_EQ(b->IceObjects[row][col].Sprite, nullptr);
    const auto pulses = watched->getPulsedKinds();
    ASSERT_EQ(pulses.size(), pulsesBefore.size() + 1);
    EXPECT_EQ(pulses.back(), 181);
}

TEST_F(BoardBushBirdCabinetTest, ArrivingWeedsOnABottomObjectWithoutParentChangeNothing) {
    PuzzlePlay* b = board();
    const int col = 1, row = 1;
    platform::SpriteNode* loose = platform::SpriteNode::createWithFrameName("tile_ice_a0002.png");
    ASSERT_NE(loose, nullptr);
    // No node holds this sprite, so the test keeps its own reference until the cell has been
    // reset.
    loose->retain();
    loose->setOpacity(0);
    b->IceObjects[row][col] = {loose, ICE_ICE, 2};
    // Without a parent there is no node to put the weeds in, so the object stays as it was. The
    // call does make it opaque again, which is why the test set its opacity to 0 first.
    b->ChangeBlock20_For_Bush(row, col);
    EXPECT_EQ(b->IceObjects[row][col].Kind, ICE_ICE);
    EXPECT_EQ(b->IceObjects[row][col].Sprite, loose);
    EXPECT_EQ(loose->opacity(), 255);
    // The cell is emptied before the release, so the board is not left with a pointer to a freed
    // sprite.
    b->IceObjects[row][col] = Object_Ice_Type();
    loose->release();
}

TEST_F(BoardBushBirdCabinetTest, BushOperationsOnCellsOffTheBoardDoNothing) {
    PuzzlePlay* b = board();
    const std::size_t before = b->getBatchNode()->childCount();
    // One index out of range in each call: row 9, column -1 and row -1. The board's arrays are 9 x
    // 9, so these have to be turned away before any cell is read.
    b->HideOriginalBlock_For_Bush(9, 0);
    b->ChangeBlock20_For_Bush(0, -1);
    b->HideOriginalBlock_For_BirdHouse(-1, 2);
    EXPECT_EQ(b->getBatchNode()->childCount(), before);
}

struct BushFlagCase {
    const char* name;
    std::vector<std::pair<int, int>> bushes;  // hit points, reserved hits
    bool withStrongBox;
    bool expected;
};

TEST_F(BoardBushBirdCabinetTest, ArrivingWeedsClearTheBushFlagOnlyWhenNoBushStands) {
    // A bush stands while its hit points exceed the reserved hits: 2 - 2 = 0 no longer counts, 3 -
    // 1 = 2 does. Other big blocks, like the strong box, do not keep the flag up.
    const BushFlagCase cases[] = {
        {"one of two bushes broken", {{0, 0}, {5, 0}}, false, true},
        {"both bushes broken", {{0, 0}, {0, 0}}, false, false},
        {"the last bush broken, a strong box stands", {{0, 0}}, true, false},
        {"the bush's points all reserved by hits on their way", {{2, 2}}, false, false},
        {"a bush with points beyond the reserved hits", {{3, 1}}, false, true},
    };
    PuzzlePlay* b = board();
    for (const BushFlagCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        for (BigBlockInfo* big : b->BigBlocks) delete big;
        b->BigBlocks.clear();
        int col = 0;
        for (const auto& [hp, reserved] : fc.bushes) {
            BigBlockInfo* bush = makeBush(col, 0);
            ASSERT_NE(bush, nullptr);
            bush->HitPoint = hp;
            bush->ReservedHits = reserved;
            // Three columns on, the next bush leaves a free column after the 2 x 2 one before it.
            col += 3;
        }
        if (fc.withStrongBox) {
            ASSERT_TRUE(b->Make_Big_Block(BLOCK_STRONG_BOX, 6, 6, b->getBatchNode()));
        }
        b->setIsExistBush(true);
        // The arrival of weeds is what makes the board look again at whether a bush stands. Row 2
        // lies above the bushes, which cover rows 0 and 1.
        b->ChangeBlock20_For_Bush(2, 1);
        EXPECT_EQ(b->getIsExistBush(), fc.expected);
    }
}

struct FlightCase {
    float delay;
    float scale;
};

TEST_F(BoardBushBirdCabinetTest, AFlyingPieceOvershootsHidesTheOldObjectAndDeliversTheWeeds) {
    const FlightCase cases[] = {{0.f, 1.f}, {0.1f, 0.8f}};
    PuzzlePlay* b = board();
    platform::Node* batch = b->getBatchNode();
    const int col = 5, row = 4;
    for (const FlightCase& fc : cases) {
        SCOPED_TRACE("delay " + std::to_string(fc.delay));
        clearBottom(col, row);
        platform::SpriteNode* ice = putBottom(col, row, ICE_ICE, 2, "tile_ice_a0002.png");
        ASSERT_NE(ice, nullptr);
        // The offset has a length of 150, the root of 90 squared plus 120 squared, so the flight
        // runs in the direction (0.6, 0.8). One unit past the end point is therefore end + (0.6,
        // 0.8), as checked below.
        const platform::Vec2 start = b->BlockPos[row][col] + platform::Vec2(-90.f, -120.f);
        const platform::Vec2 end = b->BlockPos[row][col];
        int firsts = 0, seconds = 0;
        // Weeds lying on the board use the same frame as the flying piece, so new ones are counted
        // against this list.
        const auto before = spritesOf(batch, "tile_weeds_02.png");
        // The callbacks capture locals of this pass by reference, so the flight has to finish
        // before the pass ends; the steps below see to that.
        b->MakeBlock_Effect_Bush(
            "tile_weeds_02.png",
            [&] {
                ++firsts;
                b->HideOriginalBlock_For_Bush(row, col);
            },
            [&] {
                ++seconds;
                b->ChangeBlock20_For_Bush(row, col);
            },
            start, end, fc.delay, fc.scale);

        // The piece starts unseen at the start point.
        auto now = spritesOf(batch, "tile_weeds_02.png");
        ASSERT_EQ(now.size(), before.size() + 1);
        platform::SpriteNode* piece = now.back();
        EXPECT_EQ(piece->localZOrder(), 2);
        EXPECT_FLOAT_EQ(piece->scale(), 0.f);
        EXPECT_EQ(piece->opacity(), 0);
        EXPECT_FLOAT_EQ(piece->position().x, start.x);
        EXPECT_FLOAT_EQ(piece->position().y, start.y);

        // The end of the overshoot: one unit past the end point, at 1.45 times the scale.
        step(framesFor(fc.delay + 0.2f));
        EXPECT_EQ(firsts, 1);
        EXPECT_EQ(piece->opacity(), 255);
        // With a scale of 0.8 the peak is 1.45 * 0.8 = 1.16.
        EXPECT_NEAR(piece->scale(), 1.45f * fc.scale, 0.02f);
        EXPECT_NEAR(piece->position().x, end.x + 0.6f, 0.05f);
        EXPECT_NEAR(piece->position().y, end.y + 0.8f, 0.05f);
        // Subtracting the frames already run brings the total to one frame before 0.3 seconds plus
        // the delay. There the piece rests at its end point while the ice is still the cell's
        // object.
        step(framesFor(fc.delay + 0.3f) - framesFor(fc.delay + 0.2f) - 1);
        EXPECT_EQ(seconds, 0);
        EXPECT_FLOAT_EQ(piece->scale(), fc.scale);
        EXPECT_FLOAT_EQ(piece->position().x, end.x);
        EXPECT_FLOAT_EQ(piece->position().y, end.y);
        EXPECT_EQ(b->IceObjects[row][col].Kind, ICE_ICE);
        // This frame delivers the weeds and takes the piece away, so piece must not be used from
        // here on.
        step(1);
        EXPECT_EQ(seconds, 1);
        expectBushWeeds(col, row);
        // The piece is gone; only the cell's weeds remain.
        EXPECT_EQ(spritesOf(batch, "tile_weeds_02.png").size(), before.size() + 1);
        // Runs on well past the landing to show that neither callback is called a second time.
        step(30);
        EXPECT_EQ(firsts, 1);
        EXPECT_EQ(seconds, 1);
        clearBottom(col, row);
    }
}

TEST_F(BoardBushBirdCabinetTest, TheFirstCallBackHidesTheOldObjectAfterPointOneFiveSeconds) {
    PuzzlePlay* b = board();
    // Being constants, these can be read in the lambdas below without a capture.
    const int col = 3, row = 7;
    platform::SpriteNode* ice = putBottom(col, row, ICE_ICE, 1, "tile_ice_a0001.png");
    ASSERT_NE(ice, nullptr);
    b->MakeBlock_Effect_Bush(
        "tile_weeds_02.png", [b] { b->HideOriginalBlock_For_Bush(row, col); },
        [b] { b->ChangeBlock20_For_Bush(row, col); }, b->BlockPos[4][4], b->BlockPos[row][col], 0.f, 1.f);
    // Stops one frame before the first callback is due, so the next step pins the moment to a
    // single frame.
    step(framesFor(0.15f) - 1);
    EXPECT_EQ(ice->opacity(), 255);
    step(1);
    EXPECT_EQ(ice->opacity(), 0);
    // Hiding changes the opacity and nothing else; the ice remains the cell's object until the
    // weeds arrive at 0.3 seconds.
    EXPECT_EQ(b->IceObjects[row][col].Sprite, ice);
    step(framesFor(0.3f) - framesFor(0.15f));
    expectBushWeeds(col, row);
}

// Needs the big blocks' hits: the fifth hit breaks the bush and sends out its weeds.
TEST_F(BoardBushBirdCabinetTest, BreakingBushesSpreadsWeedsAndTheLastClearsTheBushFlag) {
    PuzzlePlay* b = board();
    ASSERT_NE(makeBush(0, 0), nullptr);
    ASSERT_NE(makeBush(5, 5), nullptr);
    b->Blocks[7][4].Type = BLOCK_POST_BOX;
    const std::vector<Cell> firstWeeds = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    // The ring of the bush at (5, 5) spans columns and rows 4 to 7, 16 cells; the post box at (4,
    // 7) leaves 15. It shares no cell with the first bush's ring.
    const std::vector<Cell> secondWeeds = {{4, 4}, {5, 4}, {6, 4}, {7, 4}, {4, 5}, {5, 5}, {6, 5}, {7, 5},
                                           {4, 6}, {5, 6}, {6, 6}, {7, 6}, {5, 7}, {6, 7}, {7, 7}};
    auto breakBush = [&](int col, int row) {
        for (int hit = 0; hit < 5; ++hit) {
            // The wait comes before the hit, so no frame has passed since the fifth one when
            // breakBush returns and the 0.3 seconds can be counted from there.
            step(kFramesBetweenBigHits);
            b->CrashBigBox_at_Point(BLOCK_BUSH, col, row, 0);
        }
    };

    // The hits go to (1, 1), not to the anchor at (0, 0): any of the bush's cells stands for the
    // whole, and the same is done with (6, 6) below.
    breakBush(1, 1);
    ASSERT_EQ(b->BigBlocks.size(), 1u);
    step(framesFor(0.3f) - 1);
    for (const Cell& cell : firstWeeds) EXPECT_EQ(b->IceObjects[cell.second][cell.first].Kind, ICE_NONE);
    step(1);
    for (const Cell& cell : firstWeeds) expectBushWeeds(cell.first, cell.second);
    EXPECT_EQ(b->IceObjects[3][3].Kind, ICE_NONE);
    EXPECT_TRUE(b->getIsExistBush());

    breakBush(6, 6);
    // The big block leaves the list with the fifth hit, before its weeds have landed.
    EXPECT_TRUE(b->BigBlocks.empty());
    step(framesFor(0.3f));
    for (const Cell& cell : secondWeeds) expectBushWeeds(cell.first, cell.second);
    EXPECT_EQ(b->IceObjects[7][4].Kind, ICE_NONE);  // the post box takes none
    EXPECT_FALSE(b->getIsExistBush());
}

// ---- the bird house ---------------------------------------------------------------------------

TEST_F(BoardBushBirdCabinetTest, BirdHouseTargetsFiveFreeTopCellsGiveThreeRandomOnes) {
    PuzzlePlay* b = board();
    // Stones in columns 0 to 3 close them, which leaves columns 4 to 8 of the top row for the
    // draw.
    for (int c = 0; c < 4; ++c) b->Blocks[8][c].Type = BLOCK_STONE;
    std::set<std::set<Cell>> choices;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        platform::random::seed(seed);
        const std::vector<Cell> targets = cells(b->Get_PossiblePos_Mission30_For_BirdHouse());
        ASSERT_EQ(targets.size(), 3u);
        // As a set, three targets of which two were the same would shrink to 2, and the order of
        // the draw does not matter.
        const std::set<Cell> unique(targets.begin(), targets.end());
        EXPECT_EQ(unique.size(), 3u);
        for (const Cell& t : targets) {
            EXPECT_EQ(t.second, 8);
            EXPECT_GE(t.first, 4);
        }
        expectReserved(targets);
        choices.insert(unique);
        // The reserved cells are locked; without this the next seed would have too few free cells
        // in the top row.
        releaseTargets();
    }
    // More than one result over 12 seeds shows that the cells are drawn and not taken in a fixed
    // order.
    EXPECT_GT(choices.size(), 1u);
}

TEST_F(BoardBushBirdCabinetTest, BirdHouseTargetsFillTheHighestRowsFirstAndDrawTheLastRow) {
    PuzzlePlay* b = board();
    // The top row: one cell of each kind that takes no object, then the two that take one.
    b->CellFlagA[8][0] = true;
    b->BlockMoveLock[8][1] = true;
    b->UseBlock[8][2] = false;
    b->Blocks[8][3].Type = BLOCK_STONE;
    b->Blocks[8][4].TopType = 1;
    b->Blocks[8][5].Special = SPECIAL_ROW;
    b->Blocks[8][6].Type = BLOCK_DROP_OBJECT_1;
    b->releaseCellSpriteFor(7, 8);
    b->Blocks[8][7] = BlockType();  // empty
    b->Blocks[8][8].Type = BLOCK_BALLOON;
    // The next row takes none; the row below it is all free.
    for (int c = 0; c < 9; ++c) b->Blocks[7][c].Type = BLOCK_STONE;

    std::set<int> thirdCols;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        platform::random::seed(seed);
        const std::vector<Cell> targets = cells(b->Get_PossiblePos_Mission30_For_BirdHouse());
        ASSERT_EQ(targets.size(), 3u);
        // Both free cells of the top row must be taken, in either order. With row 7 closed, the
        // third target is drawn from the nine cells of row 6.
        EXPECT_EQ(std::set<Cell>(targets.begin(), targets.begin() + 2), (std::set<Cell>{{7, 8}, {8, 8}}));
        EXPECT_EQ(targets[2].second, 6);
        thirdCols.insert(targets[2].first);
        // The locks are checked by hand here, because (1, 8) is locked without being a target and
        // expectReserved would reject it.
        EXPECT_EQ(b->ThrowTargets, std::set<Cell>(targets.begin(), targets.end()));
        for (const Cell& t : targets) EXPECT_TRUE(b->BlockMoveLock[t.second][t.first]);
        releaseTargets();
        b->BlockMoveLock[8][1] = true;
    }
    EXPECT_GT(thirdCols.size(), 1u);

    // One free cell in the top row and one in the next: the third goes to the row below.
    b->Blocks[8][8].Type = BLOCK_STONE;
    b->Blocks[8][7].Type = BLOCK_STONE;
    // The cell needs both changes, a plain block and its mark cleared, since either one alone
    // would keep it closed.
    b->Blocks[8][0].Type = BLOCK_COLOR_1;
    b->CellFlagA[8][0] = false;
    b->Blocks[7][2].Type = BLOCK_COLOR_2;
    platform::random::seed(3);
    const std::vector<Cell> targets = cells(b->Get_PossiblePos_Mission30_For_BirdHouse());
    ASSERT_EQ(targets.size(), 3u);
    // Rows 8 and 7 have one free cell each, so the first two targets are certain whatever the
    // seed; for the third just the row is.
    EXPECT_EQ(targets[0], (Cell{0, 8}));
    EXPECT_EQ(targets[1], (Cell{2, 7}));
    EXPECT_EQ(targets[2].second, 6);
}

TEST_F(BoardBushBirdCabinetTest, BirdHouseTargetsAreAsManyAsTheCandidates) {
    PuzzlePlay* b = board();
    onlyUsable({{3, 1}, {6, 4}});
    const std::vector<Cell> two = cells(b->Get_PossiblePos_Mission30_For_BirdHouse());
    // The higher row comes first, so (6, 4) stands before (3, 1) although it was listed second.
    // Two candidates give two targets, not three.
    EXPECT_EQ(two, (std::vector<Cell>{{6, 4}, {3, 1}}));
    expectReserved(two);

    // Both are busy now: a second call finds nothing and reserves nothing more.
    EXPECT_TRUE(b->Get_PossiblePos_Mission30_For_BirdHouse().empty());
    expectReserved(two);
    releaseTargets();

    onlyUsable({});
    EXPECT_TRUE(b->Get_PossiblePos_Mission30_For_BirdHouse().empty());
    // With no usable cell there must be no lock and no reservation anywhere.
    expectReserved({});
}

TEST_F(BoardBushBirdCabinetTest, HidingATargetsBlockMakesItsSpriteTransparent) {
    PuzzlePlay* b = board();
    platform::SpriteNode* sprite = b->Blocks[4][2].Sprite;
    ASSERT_NE(sprite, nullptr);
    b->HideOriginalBlock_For_BirdHouse(4, 2);
    EXPECT_EQ(sprite->opacity(), 0);
    // The sprite is released before the cell is reset, which leaves a cell with no sprite for the
    // call to find.
    b->releaseCellSpriteFor(3, 3);
    b->Blocks[3][3] = BlockType();
    b->HideOriginalBlock_For_BirdHouse(3, 3);  // an empty cell: nothing to hide
    EXPECT_EQ(b->Blocks[3][3].Sprite, nullptr);
}

struct BirdRow {
    // The x values are fractions of the house's width, and the y values are positions in the
    // house's own space.
    float branchX, branchY, birdX, birdY;
    bool flipped;
};

TEST_F(BoardBushBirdCabinetTest, BirdsSitOnTheirBranchesAndTheNewestArrives) {
    const BirdRow places[] = {
        {0.25f, 140.f, 0.22f, 70.f, false},
        {0.5f, 110.f, 0.47f, 55.f, false},
        {0.75f, 140.f, 0.78f, 70.f, true},
    };
    PuzzlePlay* b = board();
    // Each pass uses a new house, since one call draws n birds at once: those before the last
    // already in place, the last one on its way in.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        platform::SpriteNode* house = platform::SpriteNode::createWithFrameName("block_special_doughnutoven_01.png");
        ASSERT_NE(house, nullptr);
        b->getBatchNode()->addChild(house, 20);
        const float w = house->contentSize().width;
        b->Make_Bird_For_BirdHouse(n, house);
        const auto branches = spritesOf(house, "block_special_doughnutoven_04_2.png");
        const auto birds = spritesOf(house, "block_special_doughnutoven_04.png");
        ASSERT_EQ(branches.size(), std::size_t(n));
        ASSERT_EQ(birds.size(), std::size_t(n));
        EXPECT_EQ(house->childCount(), std::size_t(2 * n));
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE("bird " + std::to_string(i + 1));
            const BirdRow& p = places[i];
            EXPECT_FLOAT_EQ(branches[i]->anchorPoint().x, 0.5f);
            // An anchor at the top edge keeps that edge still while scaleY grows from 0 to 1, so
            // the branch extends downwards.
            EXPECT_FLOAT_EQ(branches[i]->anchorPoint().y, 1.f);
            EXPECT_FLOAT_EQ(branches[i]->position().x, p.branchX * w);
            EXPECT_FLOAT_EQ(branches[i]->position().y, p.branchY);
            EXPECT_FLOAT_EQ(birds[i]->scaleX(), p.flipped ? -1.f : 1.f);
            EXPECT_FLOAT_EQ(birds[i]->scaleY(), 1.f);
            EXPECT_FLOAT_EQ(birds[i]->position().x, p.birdX * w);
            const bool newest = i == n - 1;
            // For n = 2, bird 1 is at 70 from the start, while bird 2 begins at 125 and comes down
            // to 55 within half a second. The x position does not change on the way.
            EXPECT_FLOAT_EQ(birds[i]->position().y, newest ? 125.f : p.birdY);
            EXPECT_FLOAT_EQ(branches[i]->scaleX(), 1.f);
            EXPECT_FLOAT_EQ(branches[i]->scaleY(), newest ? 0.f : 1.f);
        }
        step(framesFor(0.5f));
        EXPECT_FLOAT_EQ(birds[n - 1]->position().y, places[n - 1].birdY);
        EXPECT_FLOAT_EQ(birds[n - 1]->position().x, places[n - 1].birdX * w);
        EXPECT_FLOAT_EQ(branches[n - 1]->scaleY(), 1.f);
        // The mirroring has to survive the arrival, so scaleX is still -1 for the third bird.
        EXPECT_FLOAT_EQ(birds[n - 1]->scaleX(), places[n - 1].flipped ? -1.f : 1.f);
        house->removeFromParentAndCleanup(true);
    }
}

TEST_F(BoardBushBirdCabinetTest, BirdCountsOutsideOneToThreeAddNothing) {
    PuzzlePlay* b = board();
    platform::SpriteNode* house = platform::SpriteNode::createWithFrameName("block_special_doughnutoven_01.png");
    ASSERT_NE(house, nullptr);
    b->getBatchNode()->addChild(house, 20);
    for (int n : {0, -1, 4}) b->Make_Bird_For_BirdHouse(n, house);
    EXPECT_EQ(house->childCount(), 0u);
    // The count is valid here and the house is null; the call passes if it simply returns.
    b->Make_Bird_For_BirdHouse(2, nullptr);
    house->removeFromParentAndCleanup(true);
}

// ---- the cookie cabinet -----------------------------------------------------------------------

TEST_F(BoardBushBirdCabinetTest, SevenCookiesFillSlotsFourToOneLowerRowFirst) {
    struct Place {
        float dx, y;
        int z;
    };
    // Slots are filled in the order -44, 44, -22, 22 from the middle, each with y 50 before 120.
    // Seven cookies make three full slots and one in the lower row of the fourth, and the z order
    // is the slot's number.
    const Place expected[] = {{-44.f, 50.f, 1}, {-44.f, 120.f, 1}, {44.f, 50.f, 2}, {44.f, 120.f, 2},
                              {-22.f, 50.f, 3}, {-22.f, 120.f, 3}, {22.f, 50.f, 4}};
    PuzzlePlay* b = board();
    platform::SpriteNode* cabinet = platform::SpriteNode::createWithFrameName("block_special_cookieoven_01.png");
    ASSERT_NE(cabinet, nullptr);
    b->getBatchNode()->addChild(cabinet, 10);
    const float middle = cabinet->contentSize().width * 0.5f;
    b->Make_Cookie_For_Cabinet(cabinet, 7);
    const auto cookies = spritesOf(cabinet, "block_special_cookieoven_03.png");
    ASSERT_EQ(cookies.size(), 7u);
    // Equal to the number of cookies found, so the call adds no other child.
    EXPECT_EQ(cabinet->childCount(), 7u);
    for (std::size_t k = 0; k < cookies.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cookies[k]->name(), "Tag_Cookie");
        EXPECT_FLOAT_EQ(cookies[k]->position().x, middle + expected[k].dx);
        EXPECT_FLOAT_EQ(cookies[k]->position().y, expected[k].y);
        EXPECT_EQ(cookies[k]->localZOrder(), expected[k].z);
    }
    cabinet->removeFromParentAndCleanup(true);
}

TEST_F(BoardBushBirdCabinetTest, CookieCountsAreCappedAtTheTenPlaces) {
    // Five slots of two cookies hold 10, so 11 and 40 are cut to 10. Zero and negative counts draw
    // nothing.
    const std::pair<int, std::size_t> cases[] = {{0, 0}, {-2, 0}, {1, 1}, {10, 10}, {11, 10}, {40, 10}};
    PuzzlePlay* b = board();
    for (const auto& [asked, shown] : cases) {
        SCOPED_TRACE(asked);
        platform::SpriteNode* cabinet = platform::SpriteNode::createWithFrameName("block_special_cookieoven_01.png");
        ASSERT_NE(cabinet, nullptr);
        b->getBatchNode()->addChild(cabinet, 10);
        b->Make_Cookie_For_Cabinet(cabinet, asked);
        EXPECT_EQ(cabinet->childCount(), shown);
        if (shown == 10) {
            // The tenth cookie sits in the middle of the upper row.
            platform::Node* last = cabinet->children().back();
            EXPECT_FLOAT_EQ(last->position().x, cabinet->contentSize().width * 0.5f);
            EXPECT_FLOAT_EQ(last->position().y, 120.f);
            EXPECT_EQ(last->localZOrder(), 5);
        }
        cabinet->removeFromParentAndCleanup(true);
    }
    // A null cabinet with a valid count has to be turned away without a crash.
    b->Make_Cookie_For_Cabinet(nullptr, 5);
}

}  // namespace
