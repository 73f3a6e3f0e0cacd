// Match detection on a booted board: lines, crossings, squares, where the new special goes,
// the swap back of a swap that matched nothing, and the cells that never join a shape.
#include <string>
#include <utility>
#include <vector>

#include "board/PuzzlePlay.h"
#include "fx/FxManager.h"
#include "game_fixture.h"
#include "platform/sprite.h"
#include "ui/UIManager.h"

namespace {

// Paints a 9 by 9 board from a text picture, runs the board's match code on it directly, then
// reads the records back to see what was removed, made or marked. Each test first calls fill,
// which resets the records, masks and marks. A match then starts from swapEnds for a player's
// swap, from cascadePass for a board without one, or from a direct call to one check. countType
// and specials read the result. Cells are written column first here and in SwapCells, while Blocks
// and the mark arrays are indexed row first.
struct Cell {
    int col;
    int row;
};

class BoardMatchTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }

    // A failed boot ends the setup with a fatal failure, and the test framework then skips the
    // test body, so no test works on a board that was not booted. Stopping the board's actions
    // keeps anything the boot left running on it from moving blocks under a test.
    void SetUp() override {
        ASSERT_TRUE(bootToFirstLevel());
        board()->stopActions();
    }

    // Fills the board from a picture, top row first. '.' is a background block that never
    // matches (colours 1 to 3 in a pattern with no pair side by side); '6' a block of colour 6;
    // '7' a balloon; 'W' colour 6 under a web; 'X' colour 6 under a box; 'L' colour 6 locked;
    // 'S' colour 6 holding a row clearer; '#' off the board mask.
    void fill(const std::vector<std::string>& picture) {
        PuzzlePlay* b = board();
        // A fatal check inside a helper returns from the helper alone; the calling test goes on
        // and may report further failures.
        ASSERT_EQ(picture.size(), 9u);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                // The old sprite has to be released before the record is reset, because the reset
                // overwrites the record's sprite pointer.
                b->releaseCellSpriteFor(c, r);
                b->Blocks[r][c] = BlockType();
                // The picture's first string is row 8 and its last is row 0. A line drawn in the
                // eighth string, index 7, therefore stands in row 1.
                const char ch = picture[static_cast<std::size_t>(8 - r)][static_cast<std::size_t>(c)];
                // One step right adds 1 and one step up adds 2 before the remainder by 3, so
                // neighbours always differ. Row 0 starts 1, 2, 3 and row 1 starts 3, 1, 2.
                int code = 1 + (c + 2 * r) % 3;
                // Every letter becomes colour 6, so that a webbed, boxed, locked or special cell
                // differs from its neighbours by its state and not by its colour. A '#' cell keeps
                // its background colour and gets a sprite like the rest.
                if (ch != '.' && ch != '#') code = ch == '7' ? 7 : 6;
                BlockType& cell = b->MakeBlockSprite(c, r, code, nullptr, false);
                ASSERT_NE(cell.Sprite, nullptr);
                // Hangs a named child on the block's sprite. Web and box share one picture here;
                // the child's name and TopType tell them apart.
                auto piece = [&cell](const char* name) {
                    platform::SpriteNode* p = platform::SpriteNode::createWithFrameName("map_top_web.png");
                    ASSERT_NE(p, nullptr);
                    p->setName(name);
                    cell.Sprite->addChild(p, 10);
                };
                if (ch == 'W') {
                    cell.TopType = 1;
                    piece("Spider");
                }
                if (ch == 'X') {
                    cell.TopType = 2;
                    piece("BoxBottom");
                }
                if (ch == 'S') cell.Special = SPECIAL_ROW;
                // Written for every cell, not just the marked ones, so that a test which fills the
                // board several times carries no mask, lock or mark over from the picture before.
                b->UseBlock[r][c] = ch != '#';
                b->BlockMoveLock[r][c] = ch == 'L';
                b->MatchChecked[r][c] = false;
                b->StoneCrashHistory[r][c] = false;
                b->TurnHit[r][c] = false;
            }
        }
        b->SwapCells[0] = b->SwapCells[1] = b->SwapCells[2] = b->SwapCells[3] = 0;
    }
    // The end of a swap from `source` to `target` (the records already exchanged).
    void swapEnds(Cell source, Cell target) {
        PuzzlePlay* b = board();
        b->SwapCells[0] = source.col;
        b->SwapCells[1] = source.row;
        b->SwapCells[2] = target.col;
        b->SwapCells[3] = target.row;
        b->EndAction_BlockChange(new int(source.col), new int(source.row), new int(target.col), new int(target.row));
    }
    // A pass over the whole board without a swap cell in play (a cascade).
    bool cascadePass() {
        PuzzlePlay* b = board();
        b->SwapCells[0] = b->SwapCells[2] = 8;  // (8, 8) never holds a shape below
        b->SwapCells[1] = b->SwapCells[3] = 8;
        bool made = false;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const BlockType& x = b->Blocks[r][c];
                // Types 1 to 7 are the colours and the balloon; specials start no check. In the
                // assignment below, the check stands before the 'or', so it still runs once an
                // earlier cell has returned true.
                if (!b->MatchChecked[r][c] && x.Type >= 1 && x.Type <= 7 && x.Special == SPECIAL_NONE)
                    made = b->Check_Block(r, c) || made;
            }
        }
        // False does not mean that nothing matched: a plain line of three, or a webbed five, is
        // marked in MatchChecked and still gives false.
        return made;
    }
    // Counts by type alone, so webbed blocks and specials of that colour are included. The board
    // is fetched through game() because board() is not const.
    int countType(ENUM_BLOCK_TYPE t) const {
        int n = 0;
        for (const auto& row : game()->getPuzzlePlay()->Blocks) {
            for (const BlockType& x : row) n += x.Type == t ? 1 : 0;
        }
        return n;
    }
    std::vector<std::pair<Cell, ENUM_SPECIAL_BLOCK_TYPE>> specials() {
        std::vector<std::pair<Cell, ENUM_SPECIAL_BLOCK_TYPE>> out;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (board()->Blocks[r][c].Special != SPECIAL_NONE) out.push_back({{c, r}, board()->Blocks[r][c].Special});
            }
        }
        return out;
    }
};

// One picture with its swap and expected outcome. The block that turns special keeps its colour,
// so a shape that makes one removes one block fewer than it has: the T with the long stem has 3 +
// 4 = 7 blocks and removes 6.
struct ShapeCase {
    const char* name;
    std::vector<std::string> picture;
    Cell source;
    Cell target;
    ENUM_SPECIAL_BLOCK_TYPE special;  // SPECIAL_NONE: nothing made
    Cell at;                          // where the special goes
    int removed;                      // colour-6 blocks removed
};

// The cases also fix which shape wins. A horizontal four gives the column special and a vertical
// four the row one; a line of five beats the crossing it is part of; and the square wins although
// its lower row, columns 2 to 4, is a line of three as well.
TEST_F(BoardMatchTest, EachShapeMakesItsSpecialOnTheSwappedCell) {
    const std::vector<ShapeCase> cases = {
        {"horizontal four",
         {".........", ".........", ".........", ".........", ".........", ".........", ".6666....", ".........",
          "........."},
         {3, 3}, {3, 2}, SPECIAL_COLUMN, {3, 2}, 3},
        {"vertical four",
         {".........", ".........", ".........", ".........", ".....6...", ".....6...", ".....6...", ".....6...",
          "........."},
         {4, 3}, {5, 3}, SPECIAL_ROW, {5, 3}, 3},
        {"L of three and three",
         {".........", ".........", ".........", ".........", ".........", ".6.......", ".6.......", ".666.....",
          "........."},
         {0, 3}, {1, 3}, SPECIAL_BOMB, {1, 3}, 4},
        {"T of three and three",
         {".........", ".........", ".........", ".........", ".........", "..666....", "...6.....", "...6.....",
          "........."},
         {3, 4}, {3, 3}, SPECIAL_BOMB, {3, 3}, 4},
        {"T with a stem of five",
         {".........", ".........", ".........", ".........", "..666....", "...6.....", "...6.....", "...6.....",
          "...6....."},
         {2, 5}, {2, 4}, SPECIAL_FIVE_MATCH, {2, 4}, 6},
        {"horizontal five",
         {".........", ".........", "66666....", ".........", ".........", ".........", ".........", ".........",
          "........."},
         {4, 7}, {4, 6}, SPECIAL_FIVE_MATCH, {4, 6}, 4},
        {"square with a fifth block left of it",
         {".........", ".........", ".........", ".........", "...66....", "..666....", ".........", ".........",
          "........."},
         {3, 2}, {3, 3}, SPECIAL_FISH, {3, 3}, 4},
        {"line of three",
         {".........", ".........", ".........", ".........", ".........", ".........", ".........", "......666",
          "........."},
         {7, 2}, {7, 1}, SPECIAL_NONE, {0, 0}, 3},
    };
    for (const ShapeCase& k : cases) {
        SCOPED_TRACE(k.name);
        fill(k.picture);
        const int before = countType(BLOCK_COLOR_6);
        // Read again for each case, since the move counter runs on through the whole loop.
        const int moves = board()->getUserMoveCount();
        swapEnds(k.source, k.target);
        EXPECT_EQ(board()->getUserMoveCount(), moves + 1);
        EXPECT_EQ(countType(BLOCK_COLOR_6), before - k.removed);
        const auto made = specials();
        if (k.special == SPECIAL_NONE) {
            EXPECT_TRUE(made.empty());
        } else {
            // Fatal, because the checks below read the first element.
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0].first.col, k.at.col);
            EXPECT_EQ(made[0].first.row, k.at.row);
            EXPECT_EQ(made[0].second, k.special);
            EXPECT_EQ(board()->Blocks[k.at.row][k.at.col].Type, BLOCK_COLOR_6);  // the colour stays
            EXPECT_FALSE(board()->Blocks[k.at.row][k.at.col].SkipCrash);
            EXPECT_FALSE(board()->MatchChecked[k.at.row][k.at.col]);  // the new special stays
        }
        EXPECT_NE(board()->actionByTag(PuzzlePlay::kTagFall), nullptr);
        // Without this the fall just found would still be on the board in the next case, where it
        // could satisfy the same check and move the new picture's blocks.
        board()->stopActions();
    }
}

// The match covers columns 1 to 3 of row 1. Cells (4, 1) and (2, 2) touch it and are flagged; (5,
// 1) and (2, 3) are two steps away and are not.
TEST_F(BoardMatchTest, MatchedCellsAreMarkedForTheTurnsHits) {
    fill({".........", ".........", ".........", ".........", ".........", ".........", ".........", ".666.....",
          "........."});
    swapEnds({2, 2}, {2, 1});
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(board()->StoneCrashHistory[1][c]);
        EXPECT_TRUE(board()->TurnHit[1][c]);
    }
    // The removal's hits flag the cells beside the match, and nothing further out.
    EXPECT_TRUE(board()->TurnHit[1][4]);
    EXPECT_TRUE(board()->StoneCrashHistory[2][2]);
    EXPECT_FALSE(board()->TurnHit[1][5]);
    EXPECT_FALSE(board()->TurnHit[3][2]);
}

// The square covers columns and rows 1 to 2. The swap's target (2, 2) is its upper right cell, so
// the special goes there although the check starts at (1, 1). That pair is then zeroed, while the
// source pair (5, 5), outside the square, stays.
TEST_F(BoardMatchTest, SquareUsesUpTheSwapCellItTook) {
    fill({".........", ".........", ".........", ".........", ".........", ".........", ".66......", ".66......",
          "........."});
    board()->SwapCells[0] = 5;
    board()->SwapCells[1] = 5;
    board()->SwapCells[2] = 2;
    board()->SwapCells[3] = 2;
    EXPECT_TRUE(board()->Check_Block_for_Square(1, 1, 0, 0));
    EXPECT_EQ(board()->Blocks[2][2].Special, SPECIAL_FISH);
    EXPECT_EQ(board()->SwapCells[0], 5);
    EXPECT_EQ(board()->SwapCells[1], 5);
    EXPECT_EQ(board()->SwapCells[2], 0);
    EXPECT_EQ(board()->SwapCells[3], 0);
    // Squares need the top row and right column inside the board.
    EXPECT_FALSE(board()->Check_Block_for_Square(8, 0, 0, 0));
    EXPECT_FALSE(board()->Check_Block_for_Square(0, 8, 0, 0));
}

// The plain blocks stand in columns 1 and 3, and either may become the special, so the test
// accepts both. The other one is removed, which leaves 5 - 1 = 4 blocks of the colour.
TEST_F(BoardMatchTest, CascadeFiveGoesToARandomCellWithoutAWeb) {
    fill({".........", ".........", ".........", ".........", ".........", ".........", ".........", "W6W6W....",
          "........."});
    EXPECT_TRUE(cascadePass());
    const auto made = specials();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].second, SPECIAL_FIVE_MATCH);
    EXPECT_EQ(made[0].first.row, 1);
    EXPECT_TRUE(made[0].first.col == 1 || made[0].first.col == 3);
    // The plain block goes; the three webbed blocks lose only their webs.
    EXPECT_EQ(countType(BLOCK_COLOR_6), 4);
    for (int c : {0, 2, 4}) {
        EXPECT_EQ(board()->Blocks[1][c].Type, BLOCK_COLOR_6) << c;
        EXPECT_EQ(board()->Blocks[1][c].TopType, 0) << c;
    }
}

// All five blocks are webbed, so no cell can take the special. The check marks the line and
// removes nothing itself.
TEST_F(BoardMatchTest, VerticalCascadeFiveOnAWebMakesNothing) {
    fill({".........", ".........", ".........", ".........", "......W..", "......W..", "......W..", "......W..",
          "......W.."});
    EXPECT_FALSE(cascadePass());
    EXPECT_TRUE(specials().empty());
    for (int r = 0; r <= 4; ++r) EXPECT_TRUE(board()->MatchChecked[r][6]) << r;  // left to the removal pass
}

// The two cells hold different colours, 1 at (4, 4) and 2 at (5, 4), so the swap back shows in the
// records. A refused swap must cost no move, leave the score step alone and start no fall.
TEST_F(BoardMatchTest, SwapThatMatchesNothingSwapsBackWithoutAMove) {
    fill({".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "........."});
    PuzzlePlay* b = board();
    const ENUM_BLOCK_TYPE source = b->Blocks[4][4].Type;
    const ENUM_BLOCK_TYPE target = b->Blocks[4][5].Type;
    const int moves = b->getUserMoveCount();
    const int perBlock = b->ScorePerBlock;
    swapEnds({4, 4}, {5, 4});
    EXPECT_EQ(b->getUserMoveCount(), moves);
    EXPECT_EQ(b->Blocks[4][4].Type, target);
    EXPECT_EQ(b->Blocks[4][5].Type, source);
    EXPECT_EQ(b->ScorePerBlock, perBlock);
    EXPECT_EQ(b->actionByTag(PuzzlePlay::kTagFall), nullptr);
    EXPECT_TRUE(hasLog("match bug log :: MatchCheck_Normal 4"));
}

TEST_F(BoardMatchTest, MatchRaisesTheScorePerBlock) {
    fill({".........", ".........", ".........", ".........", ".........", ".........", ".........", ".666.....",
          "........."});
    const int perBlock = board()->ScorePerBlock;
    swapEnds({2, 2}, {2, 1});
    EXPECT_EQ(board()->ScorePerBlock, perBlock + 5);
}

// The counterpart of the shape cases, where SkipCrash stays false on the new special. Here a
// special took part in the swap, so the one made at (3, 2) carries the mark, and SkipCrashNext
// must be false afterwards.
TEST_F(BoardMatchTest, SpecialSwappedWithAPlainBlockMarksTheNewSpecialToSkip) {
    // The row clearer sits in the source cell; the dragged block completes a line of four.
    fill({".........", ".........", ".........", ".........", ".........", "...S.....", ".6666....", ".........",
          "........."});
    swapEnds({3, 3}, {3, 2});
    EXPECT_EQ(board()->Blocks[2][3].Special, SPECIAL_COLUMN);
    EXPECT_TRUE(board()->Blocks[2][3].SkipCrash);
    EXPECT_FALSE(board()->SkipCrashNext);
    EXPECT_NE(board()->actionByTag(PuzzlePlay::kTagFall), nullptr);
}

// In the first three rows the middle block has the matching colour, so its state alone breaks the
// line. The fourth leaves runs of one and two, both too short.
TEST_F(BoardMatchTest, CellsThatNeverJoinAShape) {
    struct Blocked {
        const char* name;
        std::string row;
    };
    const std::vector<Blocked> cases = {
        {"a special in the middle", "6S6......"},
        {"a box in the middle", "6X6......"},
        {"a locked block in the middle", "6L6......"},
        {"a gap in the middle", "6.66....."},
    };
    for (const Blocked& k : cases) {
        SCOPED_TRACE(k.name);
        fill({".........", ".........", ".........", ".........", ".........", ".........", ".........", k.row,
              "........."});
        EXPECT_FALSE(cascadePass());
        for (int c = 0; c < 9; ++c) EXPECT_FALSE(board()->MatchChecked[1][c]) << c;
    }
    // A web-locked block takes part; a line ends at the board's edge.
    fill({".........", ".........", ".........", ".........", ".........", ".........", ".........", "......6W6",
          "........."});
    // The line is found, as the marks show, yet the pass gives false because three blocks make no
    // special.
    EXPECT_FALSE(cascadePass());
    EXPECT_TRUE(board()->MatchChecked[1][6] && board()->MatchChecked[1][7] && board()->MatchChecked[1][8]);
}

TEST_F(BoardMatchTest, ThreeBalloonsAreRemovedByTheRemovalPass) {
    fill({".........", ".........", ".........", ".........", ".........", ".........", ".........", "..777....",
          "........."});
    FxManager* fx = FxManager::PeekInstance();
    ASSERT_NE(fx, nullptr);
    // Taken before the swap, so that effects already running do not disturb the comparison.
    const int effects = fx->getCurrentEffectCount();
    swapEnds({3, 2}, {3, 1});
    EXPECT_EQ(countType(BLOCK_BALLOON), 0);
    EXPECT_TRUE(specials().empty());
    // The burst at the swapped cell runs as a counted effect until its end frees the cell.
    EXPECT_EQ(fx->getCurrentEffectCount(), effects + 1);
    board()->stopActions();
    // Seconds become frames at 60 a second. The cast rounds down, so two more frames carry the
    // clock past the effect's end.
    step(int(FxManager::kBalloonEndSeconds * 60) + 2);
    EXPECT_EQ(fx->getCurrentEffectCount(), effects);
    EXPECT_FALSE(board()->BlockMoveLock[1][3]);
}

// A missing integer is refused with a log line, and a 9 lies just past the last index, 8. In both
// calls the line of three must stay whole.
TEST_F(BoardMatchTest, BadCellIntegersAreRefused) {
    fill({".........", ".........", ".........", ".........", ".........", ".........", ".........", ".666.....",
          "........."});
    board()->MatchCheck_Normal(nullptr, new int(1), new int(2), new int(3));
    EXPECT_TRUE(hasLog("[PuzzlePlay] MatchCheck_Normal: missing cell integers"));
    board()->MatchCheck_Normal(new int(9), new int(0), new int(2), new int(3));
    EXPECT_EQ(countType(BLOCK_COLOR_6), 3);  // nothing checked
    EXPECT_FALSE(board()->Check_Block(-1, 0));
    EXPECT_FALSE(board()->Check_Block(0, 9));
    EXPECT_FALSE(board()->Check_Block_for_Square(-1, -1, 0, 0));
}

}  // namespace
