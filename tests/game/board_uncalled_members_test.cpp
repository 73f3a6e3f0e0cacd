// Board members that no flow calls, where their result can be wrong: a closed cell takes no swap;
// the random plain-cell pick returns only plain colours 1 to 6 with no special and nothing on top,
// at most the count asked, each once; the earlier fish target search flags the cell it returns;
// the missile's big-block look-up reserves a hit only on a covered cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "board/PuzzlePlayCells.h"
#include "board_still_fixture.h"

namespace {

using board_geometry::kCols;
using board_geometry::kRows;

class BoardUncalledMembersTest : public velmora::test::StillBoardTest {};

TEST_F(BoardUncalledMembersTest, AClosedCellTakesNoSwap) {
    PuzzlePlay* b = board();
    ASSERT_TRUE(b->isDontMove_Block(4, 4));
    b->HoleObjects[4][4].IsHole = 1;
    EXPECT_FALSE(b->isDontMove_Block(4, 4));
    b->HoleObjects[4][4].IsHole = 0;
    EXPECT_TRUE(b->isDontMove_Block(4, 4));
    // Off the grid answers false without reading a cell.
    EXPECT_FALSE(b->isDontMove_Block(-1, 4));
    EXPECT_FALSE(b->isDontMove_Block(4, kCols));
}

TEST_F(BoardUncalledMembersTest, TheRandomPlainCellPickSkipsEverythingButBarePlainColours) {
    PuzzlePlay* b = board();
    b->Blocks[0][0].Special = SPECIAL_ROW;
    b->Blocks[0][1].TopType = 1;
    const ENUM_BLOCK_TYPE kept = b->Blocks[0][2].Type;
    b->Blocks[0][2].Type = BLOCK_BALLOON;
    struct Case {
        int count;
        bool capped;
    };
    for (const Case& c : {Case{0, true}, Case{-3, true}, Case{5, true}, Case{kRows * kCols, false}}) {
        SCOPED_TRACE(c.count);
        const std::vector<platform::Vec2> cells = b->fnGetCreateSpecialBlockRandomMapPos(c.count);
        if (c.capped) {
            EXPECT_EQ(cells.size(), static_cast<std::size_t>(std::max(c.count, 0)));
        }
        std::set<std::pair<int, int>> seen;
        for (const platform::Vec2& cell : cells) {
            const int col = static_cast<int>(cell.x);
            const int row = static_cast<int>(cell.y);
            ASSERT_TRUE(board_cells::onBoard(col, row));
            EXPECT_TRUE(seen.insert({col, row}).second) << "cell twice";
            const BlockType& k = b->Blocks[row][col];
            EXPECT_TRUE(k.Type >= BLOCK_COLOR_1 && k.Type <= BLOCK_COLOR_6);
            EXPECT_EQ(k.Special, SPECIAL_NONE);
            EXPECT_EQ(k.TopType, 0);
        }
    }
    b->Blocks[0][2].Type = kept;
}

TEST_F(BoardUncalledMembersTest, TheEarlierFishSearchFlagsTheCellItReturns) {
    PuzzlePlay* b = board();
    const platform::Vec2 cell = b->getTargetPos_Serch_CrashBlock_for_Fish();
    const int col = static_cast<int>(cell.x);
    const int row = static_cast<int>(cell.y);
    ASSERT_TRUE(board_cells::onBoard(col, row));
    EXPECT_TRUE(b->CellFlagA[row][col]);
}

TEST_F(BoardUncalledMembersTest, TheMissileBigBlockLookUpReservesAHitOnlyOnACoveredCell) {
    PuzzlePlay* b = board();
    EXPECT_EQ(b->getBigBlockInfo_at_MapPos_for_Missile(4, 4), nullptr);
    BigBlockInfo* big = new BigBlockInfo();
    big->CellList = {platform::Vec2(4.f, 4.f), platform::Vec2(5.f, 4.f)};
    b->BigBlocks.push_back(big);
    EXPECT_EQ(b->getBigBlockInfo_at_MapPos_for_Missile(5, 4), big);
    EXPECT_EQ(b->getBigBlockInfo_at_MapPos_for_Missile(4, 4), big);
    EXPECT_EQ(big->ReservedHits, 2);
    EXPECT_EQ(b->getBigBlockInfo_at_MapPos_for_Missile(6, 4), nullptr);
    EXPECT_EQ(big->ReservedHits, 2);
}

}  // namespace
