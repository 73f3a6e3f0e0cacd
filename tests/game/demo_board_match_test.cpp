// The demo board's swaps and match detection: the swap animation and the table of special pairs,
// the match check and its three endings, the line and square shapes and the special each makes,
// the special's cell, the gather, the flash and the pop, and the touch path's drag.
//
// The board is made as the popup makes it (initPuzzle run, so the cell centres and the frame lists
// are the real ones) and the tests set its cell records directly. The calls of later steps
// (firing, removal, combinations, the fall) do the least today, so the tests observe what this
// code does itself: records, flags, sprites, the board's actions and its log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "demo_board_fixture.h"
#include "platform/action.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace velmora::test {
namespace {

namespace act = platform::act;

// The edge cases further down write the last row and column as a literal 8, so a change of the
// board's size has to be carried over to them by hand.
constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;
constexpr float kBlockSize = 100.f;  // a test block's content: 50 x 50 points at rest
// Its arrival times the plain match check to the frame, and its absence shows that a special
// pair's operation ran in the check's place.
constexpr const char* kCheckStart = "match bug log :: MatchCheck_Normal 1";

// Column first, then row, while the board's arrays are indexed [row][col]; the helpers that take a
// Cell do the turn, direct array access has to do it itself.
struct Cell {
    int col, row;
};

// Frames from a schedule made between frames until a time is reached: the first step comes with
// the next frame at elapsed 0.
int framesUntil(float seconds) { return 1 + static_cast<int>(std::lround(seconds * 60.f)); }

// Each test gets its own booted game and a fresh board from SetUp, then places the few blocks it
// needs and either lets frames pass or calls a board step directly.
class DemoBoardMatchTest : public DemoBoardFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // null m_board after a failed boot.
        ASSERT_TRUE(bootGame());
        m_board = makeDemoBoard();
        // Cells and specials are drawn at random in places, so a fixed seed keeps a run
        // repeatable; tests that must hold for several draws seed again inside their loop.
        platform::random::seed(7);
    }

    PuzzlePlaytuto& board() { return *m_board; }
    // Takes the column first and turns the pair round for m_Block, so at(6, 4) is m_Block[4][6].
    // It returns a reference: writes change the board, and after an exchange of records it yields
    // the other block.
    BlockTypeTuto& at(int col, int row) { return m_board->m_Block[row][col]; }
    BlockTypeTuto& at(Cell x) { return at(x.col, x.row); }

    // A block with a sprite at its cell centre (z 10, as the builders put blocks).
    platform::SpriteNode* put(int col, int row, int type, int special = 0, int top = 0) {
        platform::SpriteNode* sprite = putDemoBlock(m_board, col, row, type, special, top, 0, "");
        // The content size is set by hand, so a block measures the same whatever frame its type
        // would show: 100 units at the resting scale of 0.5 give 50 points.
        sprite->setContentSize(platform::Size(kBlockSize, kBlockSize));
        return sprite;
    }
    // Every cell empty, unmatched, not busy and bare underneath; the cells stay on the board.
    void clearCells() {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                BlockTypeTuto& b = at(c, r);
                // The sprite has to leave the board before its record is overwritten, because the
                // record holds the pointer used here; otherwise it would stay a child and could be
                // counted by boardSprites.
                if (b.m_pSprite) b.m_pSprite->removeFromParent();
                b = BlockTypeTuto();
                board().m_Ice[r][c] = Object_Ice_TypeTuto();
                board().m_bMatchChecked[r][c] = false;
                board().m_bMoveLock[r][c] = false;
            }
        }
    }
    void putAll(const std::vector<Cell>& cells, int type) {
        for (const Cell& x : cells) put(x.col, x.row, type);
    }

    // The scripted swap: (c1, r1) moves into (c2, r2), the records are exchanged right after it.
    void swapCells(int c1, int r1, int c2, int r2) {
        board().m_SelectPos[0] = c1;
        board().m_SelectPos[1] = r1;
        // The destination's record is passed first and the mover's second, both as they stand
        // before the exchange, and m_SelectPos must already name the mover's cell.
        board().Action_BlockChange(at(c2, r2), at(c1, r1), c2, r2);
        // From here the records sit in their new cells while the sprites are still travelling,
        // which is the state the match check finds when its delay has passed.
        std::swap(at(c1, r1), at(c2, r2));
        board().m_MovePos[0] = c2;
        board().m_MovePos[1] = r2;
        board().m_MovePos[2] = c1;
        board().m_MovePos[3] = r1;
    }

    // The swap cells of a match check that found its shapes without a swap being played.
    void setSwapCells(Cell destination, Cell start) {
        // Both arrays take the order destination column, destination row, start column, start row.
        // Passing cells outside the tested shape means that no swap cell can claim the special.
        const int cells[4] = {destination.col, destination.row, start.col, start.row};
        for (int i = 0; i < 4; ++i) board().m_ChangePos[i] = board().m_MovePos[i] = cells[i];
    }

    // Scans row by row from row 0, so several hits come out in that order. Specials the test
    // placed itself are included, not just those the board made.
    std::vector<Cell> specials() {
        std::vector<Cell> out;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (at(c, r).m_eSpecialType != 0) out.push_back({c, r});
            }
        }
        return out;
    }
    // Counts the marked cells of the whole board. The cell that receives a new special is left
    // unmarked, so a shape of four that makes one counts 3 here, and a plain line of three counts
    // 3 as well.
    int matchedCount() {
        int n = 0;
        for (auto& row : board().m_bMatchChecked) {
            for (bool m : row) n += m ? 1 : 0;
        }
        return n;
    }
    // Direct children of the board showing that frame.
    std::vector<platform::SpriteNode*> boardSprites(const std::string& frame) {
        // Looks at direct children only: gather copies and swap rings sit there, while flashes and
        // sparks hang on a block's sprite and are found with childSprite.
        std::vector<platform::SpriteNode*> out;
        for (platform::Node* child : board().children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->frameName() == frame) out.push_back(s);
        }
        return out;
    }
    // Returns the first child with that frame, or null when there is none, so a caller can test
    // for presence and absence alike.
    static platform::SpriteNode* childSprite(platform::Node* parent, const std::string& frame) {
        for (platform::Node* child : parent->children()) {
            auto* s = dynamic_cast<platform::SpriteNode*>(child);
            if (s && s->frameName() == frame) return s;
        }
        return nullptr;
    }
    // The total goes on growing within a test, so a test that has already caused the sound
    // compares with a count taken beforehand.
    int soundCount(const std::string& name) { return static_cast<int>(soundPlays("sound/" + name + ".ogg").size()); }

    // A plain pointer that this class fills in SetUp and never deletes itself.
    PuzzlePlaytuto* m_board = nullptr;
};

// ---- the swap ------------------------------------------------------------------------------------------

TEST_F(DemoBoardMatchTest, SwapMovesBothSpritesAndReordersTheMoverOnlyWhenItIsNotAbove) {
    struct Case {
        int moverZ, otherZ;
        int wantMoverZ, wantOtherZ;
    };
    // The first two movers are level with or below the other block, so the pair is set to 11 and
    // 10, even from 5 and 20. In the third the mover is already above at 12, and both orders stay
    // as they were.
    const Case cases[] = {{10, 10, 11, 10}, {5, 20, 11, 10}, {12, 10, 12, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mover z " << k.moverZ << ", other z " << k.otherZ);
        platform::SpriteNode* mover = put(6, 4, 1);
        platform::SpriteNode* other = put(5, 4, 2);
        mover->setLocalZOrder(k.moverZ);
        other->setLocalZOrder(k.otherZ);
        // Both places are read before the swap, since each sprite is expected to end exactly where
        // the other one began.
        const platform::Vec2 from = mover->position();
        const platform::Vec2 to = other->position();
        swapCells(6, 4, 5, 4);
        EXPECT_EQ(mover->localZOrder(), k.wantMoverZ);
        EXPECT_EQ(other->localZOrder(), k.wantOtherZ);
        // m_ChangePos holds the destination (5, 4) first and the start (6, 4) after it; the swap
        // back later relies on this pair.
        EXPECT_EQ(board().m_ChangePos[0], 5);
        EXPECT_EQ(board().m_ChangePos[1], 4);
        EXPECT_EQ(board().m_ChangePos[2], 6);
        EXPECT_EQ(board().m_ChangePos[3], 4);

        // framesUntil(0.1) is 1 + 6 = 7 frames, the middle of the 0.2 s swap: the mover is at its
        // largest and the other block at its smallest.
        step(framesUntil(0.1f));
        EXPECT_FLOAT_EQ(mover->scale(), 0.6f);
        EXPECT_FLOAT_EQ(other->scale(), 0.4f);
        // Later waits are differences of two framesUntil values, here 13 - 7 = 6, because the
        // extra first frame at elapsed 0 was already spent in the first wait and must not be
        // counted twice.
        step(framesUntil(0.2f) - framesUntil(0.1f));
        EXPECT_EQ(mover->position(), to);
        EXPECT_EQ(other->position(), from);
        EXPECT_FLOAT_EQ(mover->scale(), 0.5f);
        EXPECT_FLOAT_EQ(other->scale(), 0.5f);
        board().stopActions();  // the match check is not this case's concern
        step(1);
    }
}

TEST_F(DemoBoardMatchTest, SwapWithoutASpriteOnEitherSideDoesNothing) {
    for (bool moverHasSprite : {true, false}) {
        SCOPED_TRACE(moverHasSprite ? "destination empty" : "mover empty");
        put(6, 4, 1);
        put(5, 4, 2);
        // One pass strips the destination and the other the mover, so a missing sprite is covered
        // on both sides of the call.
        BlockTypeTuto& bare = moverHasSprite ? at(5, 4) : at(6, 4);
        bare.m_pSprite->removeFromParent();
        bare.m_pSprite = nullptr;
        platform::SpriteNode* left = moverHasSprite ? at(6, 4).m_pSprite : at(5, 4).m_pSprite;
        // Taken before the call, so the comparison shows that the call itself scheduled nothing,
        // whatever the board was already running.
        const int actionsBefore = board().runningActionCount();
        board().m_SelectPos[0] = 6;
        board().m_SelectPos[1] = 4;
        board().Action_BlockChange(at(5, 4), at(6, 4), 5, 4);
        EXPECT_EQ(board().runningActionCount(), actionsBefore);
        EXPECT_EQ(left->runningActionCount(), 0);
        // The four entries are still zero: a refused swap must not leave a pair behind that a
        // later check would try to swap back.
        EXPECT_EQ(board().m_ChangePos[0] + board().m_ChangePos[1] + board().m_ChangePos[2] + board().m_ChangePos[3], 0);
    }
}

TEST_F(DemoBoardMatchTest, PlainSwapThatLinesUpNothingGoesBack) {
    platform::SpriteNode* mover = put(6, 4, 1);
    platform::SpriteNode* other = put(5, 4, 2);
    const platform::Vec2 home6 = mover->position();
    const platform::Vec2 home5 = other->position();
    // Starts at 3 so that the step down shows: the swap back takes one off, giving 2, and an extra
    // +1 on the way would have left it at 3.
    board().setUserMoveCount(3);
    swapCells(6, 4, 5, 4);
    // Two plain blocks are no special pair, so the flag stays down and the ordinary match check is
    // what the board has scheduled.
    EXPECT_FALSE(board().m_bComboAction);

    const std::size_t mark = logMark();
    // framesUntil(0.25) is 1 + 15 = 16 frames; after 15 the check must not have run, and the next
    // single frame must run it. Other delays here are pinned to their exact frame in the same way.
    step(framesUntil(0.25f) - 1);
    EXPECT_FALSE(hasLog(kCheckStart, mark));
    step(1);
    ASSERT_TRUE(hasLog(kCheckStart, mark));
    // The log tells the endings apart: 14 and 4 belong to the swap back, while 6 belongs to the
    // scheduling of the fall and must not appear.
    EXPECT_TRUE(hasLog("stopAllActions Point :: 14", mark));
    EXPECT_TRUE(hasLog("match bug log :: MatchCheck_Normal 4", mark));
    EXPECT_FALSE(hasLog("match bug log :: MatchCheck_Normal 6", mark));
    // The records are back, the move is taken back without any +1 before, the pair is zeroed.
    EXPECT_EQ(at(6, 4).m_pSprite, mover);
    EXPECT_EQ(at(5, 4).m_pSprite, other);
    EXPECT_EQ(board().getUserMoveCount(), 2);
    for (int v : board().m_ChangePos) EXPECT_EQ(v, 0);
    EXPECT_EQ(soundCount("Confirm Bubbles"), 0);
    // With nothing removed there is nothing to fall, so the swap back must not leave a fall start
    // waiting.
    EXPECT_EQ(board().actionByTag(PuzzlePlaytuto::kTagFallStart), nullptr);

    // Only CreateAction_End waits on the board: it comes 0.1 s after the check.
    EXPECT_EQ(board().runningActionCount(), 1);
    // Six frames leave the action waiting and the seventh ends it. That frame is also 0.1 s into
    // the way back, which is why the mover's scale reads 0.6 just below.
    step(framesUntil(0.1f) - 1);
    EXPECT_EQ(board().runningActionCount(), 1);
    step(1);
    EXPECT_EQ(board().runningActionCount(), 0);
    EXPECT_FLOAT_EQ(mover->scale(), 0.6f);  // the moved block swells on its way back too
    // More frames than the six still needed, so both sprites are certain to have arrived.
    step(framesUntil(0.2f));
    EXPECT_EQ(mover->position(), home6);
    EXPECT_EQ(other->position(), home5);
    EXPECT_FLOAT_EQ(mover->scale(), 0.5f);
}

// ---- the table of special pairs ----------------------------------------------------------------------

TEST_F(DemoBoardMatchTest, SpecialPairsScheduleTheirOperation) {
    struct Case {
        // The destination's values stand before the mover's, and several pairs appear with the
        // five on either side, since the choice must not depend on which block was moved.
        const char* name;
        int destSpecial, destType;
        int moverSpecial, moverType;
        const char* operation;  // null: the plain swap's match check
        float delay;
        int moveDelta;
    };
    const Case cases[] = {
        {"five and five", 8, 1, 8, 2, "CrashAction_Equal_Equal", 0.25f, 0},
        {"five and row clearer", 8, 1, 1, 2, "CrashAction_Equal_WH", 1.25f, 0},
        {"column clearer and five", 2, 1, 8, 2, "CrashAction_Equal_WH", 1.25f, 0},
        {"five and bomb", 8, 1, 5, 2, "CrashAction_Equal_Boom", 1.25f, 0},
        {"five and plain colour 6", 8, 1, 0, 6, "CrashAction_Equal_Normal", 0.3f, 0},
        {"plain and five", 0, 3, 8, 2, "CrashAction_Equal_Normal", 0.3f, 0},
        {"bomb and clearer", 5, 1, 2, 2, "CrashAction_WH_Boom", 0.25f, 0},
        {"bomb and bomb", 5, 1, 5, 2, "CrashAction_Boom_Boom", 0.25f, 0},
        {"row and column clearer", 1, 1, 2, 2, "CrashAction_WH_WH", 0.25f, 0},
        {"fish and fish", 9, 1, 9, 2, "CrashAction_Square_Square", 0.25f, 1},
        {"five and balloon", 8, 1, 0, 7, nullptr, 0.25f, 0},
        {"five and fish", 8, 1, 9, 2, nullptr, 0.25f, 0},
        {"fish and bomb", 9, 1, 5, 2, nullptr, 0.25f, 0},
        {"two plain blocks", 0, 1, 0, 2, nullptr, 0.25f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        put(5, 4, k.destType, k.destSpecial);
        put(6, 4, k.moverType, k.moverSpecial);
        // The flag and the move count are reset for each case, so a value left by the case before
        // cannot pass for this one's result.
        board().m_bComboAction = false;
        board().setUserMoveCount(0);
        swapCells(6, 4, 5, 4);
        // Flag and move count are settled by the swap call itself, before a frame has passed. A
        // fish pair adds its move here, while the other listed pairs leave the count at 0.
        EXPECT_EQ(board().m_bComboAction, k.operation != nullptr);
        EXPECT_EQ(board().getUserMoveCount(), k.moveDelta);
        // A null operation means the pair is not in the table: a five with a balloon or a fish,
        // for instance, falls through to the plain check after 0.25 s.
        const std::string expected =
            k.operation ? std::string("[PuzzlePlaytuto] swap pair: ") + k.operation : std::string(kCheckStart);
        const std::size_t mark = logMark();
        // For the 1.25 s pairs this is 1 + 75 - 1 = 75 frames without the line; the 76th brings
        // it, exactly once.
        step(framesUntil(k.delay) - 1);
        EXPECT_FALSE(hasLog(expected, mark));
        step(1);
        EXPECT_EQ(countLog(expected, mark), 1);
        if (k.operation) {
            // An operation takes the place of the match check. If both ran, the check could swap
            // the pair back while the operation works on it.
            EXPECT_FALSE(hasLog(kCheckStart, mark));
        }
        // Ends whatever this case still has scheduled, so it cannot write its log lines during the
        // next case.
        board().stopActions();
        step(1);
    }
}

// The bomb is the destination and the clearer the mover; the pair effect belongs to the
// destination cell, above the blocks.
TEST_F(DemoBoardMatchTest, BombWithAClearerFadesBothAndShowsThePairEffect) {
    platform::SpriteNode* bomb = put(5, 4, 1, 5);
    platform::SpriteNode* clearer = put(6, 4, 2, 1);
    swapCells(6, 4, 5, 4);
    platform::SkeletonNode* effect = nullptr;
    for (platform::Node* child : board().children()) {
        // Goes through all children without stopping, so the last skeleton found is kept; null
        // afterwards means that the swap showed no effect.
        if (auto* s = dynamic_cast<platform::SkeletonNode*>(child)) effect = s;
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->localZOrder(), 10000);
    EXPECT_EQ(effect->position(), board().m_posCell[4][5]);
    // Full opacity after 12 frames and none after the 13th show a sudden disappearance at 0.2 s,
    // the moment the swap's movement ends, and not a gradual fade.
    step(framesUntil(0.2f) - 1);
    EXPECT_EQ(bomb->opacity(), 255);
    step(1);
    EXPECT_EQ(bomb->opacity(), 0);
    EXPECT_EQ(clearer->opacity(), 0);
}

// ---- shapes ---------------------------------------------------------------------------------------------

TEST_F(DemoBoardMatchTest, ShapesMakeTheirSpecial) {
    // Eight shapes in one colour. A crossed shape makes a bomb unless one arm has five cells,
    // which makes the five-match special; a straight row of four makes the column clearer (2) and
    // a straight column of four the row clearer (1).
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        // It need not be where the arms cross: in the case with the column of five from the row's
        // end it is (2, 2), at the other end of the row, and the special still lands there.
        Cell swapped;  // the swap cell that belongs to the shape
        int special;
        const char* frame;
        int score;
    };
    const Case cases[] = {
        {"row of four", {{2, 4}, {3, 4}, {4, 4}, {5, 4}}, {3, 4}, 2, "block_vec_rocket0000.png", 50},
        {"column of four", {{4, 2}, {4, 3}, {4, 4}, {4, 5}}, {4, 3}, 1, "block_vec_rocket0003.png", 50},
        {"row of four crossed by a column of three",
         {{2, 4}, {3, 4}, {4, 4}, {5, 4}, {3, 5}, {3, 6}},
         {3, 4},
         5,
         "block_bomb0000.png",
         100},
        {"row of three crossed by a column of five",
         {{3, 4}, {5, 4}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}},
         {4, 4},
         8,
         "block_spe.png",
         200},
        {"row of three crossed by a column of four from its middle",
         {{2, 2}, {3, 2}, {4, 2}, {3, 3}, {3, 4}, {3, 5}},
         {3, 2},
         5,
         "block_bomb0000.png",
         100},
        {"row of three crossed by a column of five from its end",
         {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}},
         {2, 2},
         8,
         "block_spe.png",
         200},
        {"row of five", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {5, 0}, 8, "block_spe.png", 200},
        {"column of three crossed by a row of three",
         {{2, 6}, {3, 6}, {4, 6}, {4, 7}, {4, 8}},
         {4, 6},
         5,
         "block_bomb0000.png",
         100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clearCells();
        putAll(k.cells, 3);
        put(0, 8, 1);  // an unrelated block that takes no part
        // The second swap cell lies outside the shape and in row 8 on purpose: its column is 0 and
        // would look the same spent or kept, so the row is what shows that it was kept.
        setSwapCells(k.swapped, {0, 8});
        board().setScore(0);
        // A match raises the delete score for the next one, so without this reset the later cases
        // would be scored with a higher value than the expectation uses.
        board().m_nDeleteScore = PuzzlePlaytuto::kBaseDeleteScore;
        // Called directly, without the swap and its delay, so records, marks and score can be read
        // as soon as it returns.
        board().MatchCheck_Normal();

        const std::vector<Cell> made = specials();
        // Stops the test when the count is not one, since made[0] is read next.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].col, k.swapped.col);
        EXPECT_EQ(made[0].row, k.swapped.row);
        const BlockTypeTuto& special = at(k.swapped);
        EXPECT_EQ(special.m_eSpecialType, k.special);
        EXPECT_EQ(special.m_eBlockType, 3);  // the colour stays
        ASSERT_NE(special.m_pSprite, nullptr);
        EXPECT_EQ(special.m_pSprite->frameName(), k.frame);
        EXPECT_EQ(special.m_pSprite->localZOrder(), 10);
        EXPECT_EQ(special.m_pSprite->position(), board().m_posCell[k.swapped.row][k.swapped.col]);
        // The special's score, and the delete score for every other cell of the shape, which goes.
        EXPECT_EQ(board().getScore(), k.score + (static_cast<int>(k.cells.size()) - 1) * PuzzlePlaytuto::kBaseDeleteScore);
        // The special's own cell stays.
        EXPECT_FALSE(board().m_bMatchChecked[k.swapped.row][k.swapped.col]);
        EXPECT_EQ(matchedCount(), static_cast<int>(k.cells.size()) - 1);
        // The used swap cell is spent, the other one is kept.
        EXPECT_EQ(board().m_MovePos[0], 0);
        EXPECT_EQ(board().m_MovePos[1], 0);
        EXPECT_EQ(board().m_MovePos[3], 8);
        // The two extra pictures are tied to their specials: the glowing front only on a
        // five-match special, the spark only on a bomb, and neither on a clearer.
        EXPECT_EQ(childSprite(special.m_pSprite, "eff_block_spe_front.png") != nullptr, k.special == 8);
        EXPECT_EQ(childSprite(special.m_pSprite, "eff_block_bomb.png") != nullptr, k.special == 5);
        // Drops the fall and the other steps the check has scheduled; the next case clears the
        // cells they would work on.
        board().stopActions();
    }
}

TEST_F(DemoBoardMatchTest, ThreeInALineMakesNothingAndTheCheckPlaysItsMatchEnding) {
    putAll({{2, 4}, {3, 4}, {4, 4}}, 2);
    // These two blocks lie away from the line and show that the removal takes only the matched
    // cells.
    put(0, 0, 5);
    put(8, 8, 6);
    setSwapCells({3, 4}, {3, 5});
    board().m_nDeleteScore = 10;
    // A new node is visible, so finding it hidden afterwards shows that the match ending hid it.
    platform::Node* tutorial = platform::Node::create();
    board().addChild(tutorial);
    board().m_pTutorialNode4 = tutorial;
    const std::size_t mark = logMark();
    board().MatchCheck_Normal();
    EXPECT_TRUE(specials().empty());
    // No special keeps a cell back here, so all three cells of the line are marked.
    EXPECT_EQ(matchedCount(), 3);
    EXPECT_EQ(soundCount("Confirm Bubbles"), 1);
    // The delete score goes from 10 to 15 with the match, which makes the next match of a chain
    // worth more per cell.
    EXPECT_EQ(board().m_nDeleteScore, 15);
    EXPECT_FALSE(tutorial->isVisible());
    EXPECT_TRUE(hasLog("match bug log :: MatchCheck_Normal 5", mark));
    EXPECT_TRUE(hasLog("match bug log :: MatchCheck_Normal 5.5 0, 0", mark));
    EXPECT_FALSE(hasLog("match bug log :: MatchCheck_Normal 4", mark));
    // Nothing is swapped back: the removal has emptied the line's cells at once, and the blocks
    // outside the line keep their cells.
    for (int col : {2, 3, 4}) EXPECT_EQ(at(col, 4).m_eBlockType, 0);
    EXPECT_EQ(at(0, 0).m_eBlockType, 5);
    EXPECT_EQ(at(8, 8).m_eBlockType, 6);
    board().m_pTutorialNode4 = nullptr;
}

TEST_F(DemoBoardMatchTest, SquareWithAnExtensionMakesOneFishOverItsLineOfThree) {
    // The extension makes a row of three with the square's top row: the line is found first, then
    // the square over its matched cells.
    const std::vector<Cell> cells = {{3, 3}, {4, 3}, {3, 4}, {4, 4}, {5, 4}};
    // Several seeds let the random choice fall on different cells; the result must be one fish
    // inside the shape each time.
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        platform::random::seed(seed);
        clearCells();
        putAll(cells, 4);
        // Both cells lie outside the five, so the choice cannot be settled by the swap.
        setSwapCells({8, 8}, {8, 7});  // no swap cell in the shape: a random cell takes the fish
        board().setScore(0);
        board().m_nDeleteScore = PuzzlePlaytuto::kBaseDeleteScore;
        board().MatchCheck_Normal();
        const std::vector<Cell> made = specials();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(at(made[0]).m_eSpecialType, 9);
        EXPECT_EQ(at(made[0]).m_pSprite->frameName(), "block_rocket0000.png");
        bool inShape = false;
        for (const Cell& x : cells) inShape = inShape || (x.col == made[0].col && x.row == made[0].row);
        EXPECT_TRUE(inShape);
        // The fish's 50 and the delete score of each of the four cells that go.
        EXPECT_EQ(board().getScore(), 50 + 4 * PuzzlePlaytuto::kBaseDeleteScore);
        EXPECT_EQ(matchedCount(), 4);
        board().stopActions();
    }
}

TEST_F(DemoBoardMatchTest, SquareTakesOnlyTheSideExtensionsOfItsKind) {
    // The square at (2, 2) with all eight side cells of its kind, and two more cells that touch it
    // only at a corner.
    const std::vector<Cell> square = {{2, 2}, {3, 2}, {2, 3}, {3, 3}};
    // Two cells on each side of the square, all sharing an edge with it; (1, 1) and (4, 4) share
    // only a corner and must stay unmarked.
    const std::vector<Cell> sides = {{2, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 3}, {4, 2}, {3, 1}};
    putAll(square, 5);
    putAll(sides, 5);
    putAll({{1, 1}, {4, 4}}, 5);
    at(4, 2).m_nTopType = 2;  // a boxed side cell is no extension
    // Runs the square step alone, so the rows and columns of three that these cells also form are
    // not marked by the line check.
    board().Check_Block_for_Square(2, 2);
    // A cell belongs to the shape if it is marked or carries the fish, because the cell that gets
    // the fish is left unmarked and may be any of the chosen ones.
    for (const Cell& x : square) EXPECT_TRUE(board().m_bMatchChecked[x.row][x.col] || at(x).m_eSpecialType == 9);
    for (const Cell& x : sides) {
        const bool boxed = x.col == 4 && x.row == 2;
        // Of the eight side cells only the boxed one at (4, 2) is left out; the other seven go
        // with the square.
        EXPECT_EQ(board().m_bMatchChecked[x.row][x.col] || at(x).m_eSpecialType == 9, !boxed)
            << x.col << ", " << x.row;
    }
    EXPECT_FALSE(board().m_bMatchChecked[1][1]);
    EXPECT_FALSE(board().m_bMatchChecked[4][4]);
    EXPECT_EQ(specials().size(), 1u);
}

TEST_F(DemoBoardMatchTest, SpecialGoesToTheSwappedCellElseARandomCellWithoutSpecialOrTop) {
    // A row of four with webs on three cells and no swap cell in it: the draws end on the bare one.
    for (std::uint32_t seed : {1u, 5u, 9u, 12u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        platform::random::seed(seed);
        clearCells();
        putAll({{2, 4}, {3, 4}, {4, 4}, {5, 4}}, 1);
        // Only column 4 stays bare. A web does not keep a cell out of the line, but it does keep
        // the cell out of the random draw for the special.
        for (int c : {2, 3, 5}) at(c, 4).m_nTopType = 1;
        setSwapCells({0, 0}, {8, 8});
        // The arguments are row, then column: this starts at the left end of the row, cell (2, 4)
        // in the test's own order.
        board().Check_Block(4, 2);
        const std::vector<Cell> made = specials();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].col, 4);
        EXPECT_EQ(made[0].row, 4);
    }
    // The second swap cell counts as well; the first listed cell that is a swap cell wins.
    clearCells();
    putAll({{2, 4}, {3, 4}, {4, 4}, {5, 4}}, 1);
    // Both swap cells are in the row now. The shape lists its cells from column 2 upwards, so (3,
    // 4) is met before (5, 4) and wins although it is the second pair.
    setSwapCells({5, 4}, {3, 4});
    board().Check_Block(4, 2);
    ASSERT_EQ(specials().size(), 1u);
    EXPECT_EQ(specials()[0].col, 3);
    EXPECT_EQ(board().m_MovePos[0], 5);  // the pair not used is kept
    EXPECT_EQ(board().m_MovePos[2], 0);
    EXPECT_EQ(board().m_MovePos[3], 0);
}

TEST_F(DemoBoardMatchTest, ColumnShapeUnderAWebMakesNothingButARowShapeDoes) {
    // Column of four whose swapped cell carries a web: no special, no gather, every cell still goes.
    putAll({{4, 2}, {4, 3}, {4, 4}, {4, 5}}, 2);
    at(4, 3).m_nTopType = 1;
    setSwapCells({4, 3}, {8, 8});
    // Starts at the column's lowest cell, row 2 of column 4.
    board().Check_Block(2, 4);
    EXPECT_TRUE(specials().empty());
    // With no special to keep a cell back all four are marked; the webbed cell is removed with the
    // others.
    EXPECT_EQ(matchedCount(), 4);
    EXPECT_TRUE(boardSprites("block_basic0002.png").empty());
    // This step scores only the special it makes; the delete score of the cells comes with the
    // removal, which is not run here.
    EXPECT_EQ(board().getScore(), 0);

    // Row of four whose swapped cell carries a web: the clearer is made under the web.
    clearCells();
    putAll({{2, 6}, {3, 6}, {4, 6}, {5, 6}}, 2);
    at(3, 6).m_nTopType = 1;
    setSwapCells({3, 6}, {8, 8});
    board().Check_Block(6, 2);
    ASSERT_EQ(specials().size(), 1u);
    EXPECT_EQ(at(3, 6).m_eSpecialType, 2);
    EXPECT_EQ(at(3, 6).m_nTopType, 1);
    // Four copies for four cells: the special's own cell sends one as well.
    EXPECT_EQ(boardSprites("block_basic0002.png").size(), 4u);
}

// Changes one inner cell of a row of four. A cell that breaks the line leaves runs of two and one,
// both too short, so nothing at all is matched.
TEST_F(DemoBoardMatchTest, LinesStopAtBusyCellsSpecialsAndBoxesButNotAtWebs) {
    struct Case {
        const char* name;
        int special, top;
        bool busy;
        int wantMatched;
    };
    // A row of four at (1..4, 5) whose third cell is changed.
    const Case cases[] = {
        {"plain", 0, 0, false, 4},  {"web", 0, 1, false, 4}, {"box", 0, 2, false, 0},
        {"busy", 0, 0, true, 0},    {"special", 2, 0, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clearCells();
        board().m_bMoveLock[5][3] = false;
        putAll({{1, 5}, {2, 5}, {3, 5}, {4, 5}}, 6);
        at(3, 5).m_eSpecialType = k.special;
        at(3, 5).m_nTopType = k.top;
        board().m_bMoveLock[5][3] = k.busy;
        setSwapCells({8, 8}, {8, 7});
        board().Check_Block(5, 1);
        // Adds the cell that holds a new special, which is not marked, and takes off the special
        // the test placed. The plain row gives 3 + 1 - 0 = 4, and the row broken by a special
        // gives 0 + 1 - 1 = 0.
        int matched = matchedCount() + static_cast<int>(specials().size()) - (k.special ? 1 : 0);
        EXPECT_EQ(matched, k.wantMatched);
        board().stopActions();
    }
    board().m_bMoveLock[5][3] = false;
}

// The line check looks only towards higher columns and rows from its start cell. A line ending at
// the edge is therefore found from its low end, and a start at index 8 has nothing ahead of it in
// that direction.
TEST_F(DemoBoardMatchTest, CheckBlockAtTheEdges) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        Cell start;
        int wantMatched;
    };
    const Case cases[] = {
        {"column in column 8", {{8, 2}, {8, 3}, {8, 4}}, {8, 2}, 3},
        {"row in row 8", {{2, 8}, {3, 8}, {4, 8}}, {2, 8}, 3},
        {"column 8 cannot start a row", {{6, 5}, {7, 5}, {8, 5}}, {8, 5}, 0},
        {"row 8 cannot start a column", {{5, 6}, {5, 7}, {5, 8}}, {5, 8}, 0},
        {"corner", {{8, 8}, {7, 8}, {8, 7}}, {8, 8}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clearCells();
        putAll(k.cells, 1);
        board().Check_Block(k.start.row, k.start.col);
        // Lines of three make no special, so the marks alone give the exact count.
        EXPECT_EQ(matchedCount(), k.wantMatched);
    }
    // A square's corner in row 8 or column 8 is refused.
    clearCells();
    putAll({{7, 7}, {8, 7}, {7, 8}, {8, 8}}, 1);
    // Row and column are the square's low corner. From row 8 or column 8 its other cells would lie
    // outside the board, so the call must refuse before it reads them.
    board().Check_Block_for_Square(8, 7);
    board().Check_Block_for_Square(7, 8);
    EXPECT_EQ(matchedCount(), 0);
    board().Check_Block_for_Square(7, 7);
    // Three marked cells and the one with the fish make the four.
    EXPECT_EQ(matchedCount() + static_cast<int>(specials().size()), 4);
}

TEST_F(DemoBoardMatchTest, NewSpecialTakesTheBadInfectionUnderIt) {
    putAll({{2, 4}, {3, 4}, {4, 4}, {5, 4}}, 1);
    // The reference keeps the sprite alive after the board lets go of it, so its parent can still
    // be read below.
    const platform::Ref<platform::SpriteNode> infection = platform::SpriteNode::create();
    board().addChild(infection.get(), 1);
    Object_Ice_TypeTuto& ice = board().m_Ice[4][3];
    // Row 4, column 3 is the swap cell, where the special lands. Being a reference, ice shows the
    // board's own record after the check.
    ice.m_pSprite = infection.get();
    ice.m_eIceType = ICE_BAD_INFECTION;
    ice.m_nLevel = 1;
    setSwapCells({3, 4}, {8, 8});
    board().setBreakIceInfectionObject(0);
    board().Check_Block(4, 2);
    EXPECT_EQ(ice.m_pSprite, nullptr);
    EXPECT_EQ(ice.m_eIceType, 0);
    EXPECT_EQ(ice.m_nLevel, 0);
    EXPECT_EQ(infection->parent(), nullptr);
    EXPECT_TRUE(board().m_bBadInfectionCleared);
    // The counter was set to 0 before, so 1 means that the infection was counted exactly once.
    EXPECT_EQ(board().getBreakIceInfectionObject(), 1);
}

TEST_F(DemoBoardMatchTest, ThreeBalloonsBurstIntoTheChosenCell) {
    putAll({{2, 4}, {3, 4}, {4, 4}}, BLOCK_BALLOON);
    setSwapCells({3, 4}, {8, 8});
    // Cell (0, 0) has no part in the line; its speed dropping to 0 shows that the burst's reset
    // reaches beyond the balloons' own cells.
    board().m_MoveInfo[0][0].m_fSpeed = 500.f;
    board().Check_Block(4, 2);
    EXPECT_TRUE(specials().empty());
    EXPECT_TRUE(board().m_bMoveLock[4][3]);  // busy until its burst ends
    // Only the chosen cell is held busy; the other balloons' cells are free at once.
    EXPECT_FALSE(board().m_bMoveLock[4][2]);
    EXPECT_EQ(board().m_MoveInfo[0][0].m_fSpeed, 0.f);
    // framesUntil(1.2) is 73 frames. If the lock outlived the burst, the cell would stop every
    // later line that runs through it.
    step(framesUntil(1.2f));
    EXPECT_FALSE(board().m_bMoveLock[4][3]);
}

// ---- making the special --------------------------------------------------------------------------------

TEST_F(DemoBoardMatchTest, UnionFlashBlinksFiveTimesUnlessLeftOut) {
    // Held so that the old sprite outlives its removal: its parent can be read, and its address
    // cannot be reused by the new picture and spoil the comparison.
    const platform::Ref<platform::SpriteNode> old = put(4, 4, 2);
    board().Make_SpecialBlockInfo(at(4, 4), 2, 0, 0, 0, false);
    EXPECT_EQ(old->parent(), nullptr);
    platform::SpriteNode* picture = at(4, 4).m_pSprite;
    ASSERT_NE(picture, old.get());
    EXPECT_EQ(soundCount("Special"), 1);
    const platform::Ref<platform::SpriteNode> flash = childSprite(picture, "eff_union.png");
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->localZOrder(), 10000);
    EXPECT_FLOAT_EQ(flash->scale(), 2.f);
    // Spends the frame at elapsed 0, so that each step of 6 frames below is one half of a blink,
    // 0.1 s.
    step(1);
    for (int i = 0; i < 5; ++i) {
        step(6);
        EXPECT_EQ(flash->opacity(), 50) << "dim " << i;
        step(6);
        EXPECT_EQ(flash->opacity(), 255) << "lit " << i;
    }
    // Five dim and lit pairs take 60 frames, one second, and then the flash has nothing left to
    // run.
    EXPECT_EQ(flash->runningActionCount(), 0);

    put(5, 5, 2);
    // The fifth argument is 1 here where the call above passed 0, and that leaves the union flash
    // out. Shape code 3 makes the bomb with its spark.
    board().Make_SpecialBlockInfo(at(5, 5), 3, 0, 0, 1, false);
    EXPECT_EQ(childSprite(at(5, 5).m_pSprite, "eff_union.png"), nullptr);
    // The bomb's spark blinks whatever the flash says.
    platform::SpriteNode* spark = childSprite(at(5, 5).m_pSprite, "eff_block_bomb.png");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->localZOrder(), 1);
    // The spark is looked at after 7, 19 and 31 frames: shown, hidden, shown again.
    step(framesUntil(0.1f));
    EXPECT_TRUE(spark->isVisible());
    step(framesUntil(0.3f) - framesUntil(0.1f));
    EXPECT_FALSE(spark->isVisible());
    step(framesUntil(0.5f) - framesUntil(0.3f));
    EXPECT_TRUE(spark->isVisible());
}

TEST_F(DemoBoardMatchTest, EveryCallPopsTheSpriteEvenWithoutAShape) {
    // Codes 1 and 4 stand for the shapes that make a special; 0 and 6 lie just outside the range 1
    // to 5 and must leave picture, record and score alone.
    for (int code : {1, 4, 0, 6}) {
        SCOPED_TRACE(testing::Message() << "shape code " << code);
        const platform::Ref<platform::SpriteNode> old = put(4, 4, 3);
        board().setScore(0);
        board().Make_SpecialBlockInfo(at(4, 4), code, 0, 0, 1, false);
        const bool makes = code >= 1 && code <= 5;
        EXPECT_EQ(at(4, 4).m_pSprite == old.get(), !makes);
        EXPECT_EQ(at(4, 4).m_eSpecialType != 0, makes);
        if (!makes) {
            EXPECT_EQ(board().getScore(), 0);
        }
        // Read again after the call, because a shape that makes a special has put a new sprite in
        // place of the old one, and the pop runs on whichever is there now.
        platform::SpriteNode* sprite = at(4, 4).m_pSprite;
        // The pop takes 0.8 s: 25 frames up to 0.75 and 24 more back to the resting 0.5.
        step(framesUntil(0.4f));
        EXPECT_FLOAT_EQ(sprite->scale(), 0.75f);
        step(framesUntil(0.8f) - framesUntil(0.4f));
        EXPECT_FLOAT_EQ(sprite->scale(), 0.5f);
    }
}

TEST_F(DemoBoardMatchTest, EndingBonusClearersScore200) {
    struct Case {
        int code;
        int score;
    };
    // Only the clearers, codes 1 and 2, change with the ending flag, from 50 to 200. The bomb's
    // 100, the five-match special's 200 and the fish's 50 are the same as in play.
    const Case cases[] = {{1, 200}, {2, 200}, {3, 100}, {4, 200}, {5, 50}};
    board().m_bEndingSpecialMake = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "shape code " << k.code);
        put(4, 4, 1);
        board().setScore(0);
        board().Make_SpecialBlockInfo(at(4, 4), k.code, 0, 0, 1, false);
        EXPECT_EQ(board().getScore(), k.score);
    }
}

TEST_F(DemoBoardMatchTest, FiveMatchFrontIsAdditiveAndFadesForEver) {
    put(4, 4, 1);
    board().Make_SpecialBlockInfo(at(4, 4), 4, 0, 0, 1, false);
    platform::SpriteNode* front = childSprite(at(4, 4).m_pSprite, "eff_block_spe_front.png");
    ASSERT_NE(front, nullptr);
    // Source colour added to what is already drawn: dark parts of the picture add almost nothing,
    // bright parts light up the block below.
    EXPECT_EQ(front->blend().src, platform::blend::kSrcColor);
    EXPECT_EQ(front->blend().dst, platform::blend::kOne);
    step(framesUntil(0.3f));
    EXPECT_EQ(front->opacity(), 0);
    // Sampled after 19, 61 and 91 frames. A single fade out and in would stay at 255 after the
    // second sample, so the return to 0 is what shows the repeat.
    step(framesUntil(1.0f) - framesUntil(0.3f));
    EXPECT_EQ(front->opacity(), 255);
    step(framesUntil(1.5f) - framesUntil(1.0f));
    EXPECT_EQ(front->opacity(), 0);  // the second round
}

TEST_F(DemoBoardMatchTest, GatherCopiesFlyIntoTheSpecialCell) {
    struct Case {
        int type;
        const char* frame;
    };
    // The last case checks the fallback: a stone has no gather picture of its own and uses that of
    // colour 1.
    const Case cases[] = {{1, "block_basic0001.png"}, {6, "block_basic0006.png"},
                          {BLOCK_BALLOON, "block_special_balloon.png"}, {BLOCK_STONE, "block_basic0001.png"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        // The arguments are type, source column and row, then target column and row. The first
        // copy starts two columns away, the second in the target cell itself.
        board().Make_SpecialBlock_Action(k.type, 2, 4, 4, 4);
        board().Make_SpecialBlock_Action(k.type, 4, 4, 4, 4);
        const std::vector<platform::SpriteNode*> found = boardSprites(k.frame);
        ASSERT_EQ(found.size(), 2u);
        // Held here: the copies take themselves off the board when they arrive.
        const std::vector<platform::Ref<platform::SpriteNode>> copies(found.begin(), found.end());
        // The two copies are told apart by their order: the one from another cell has z 11, the
        // special cell's own copy 12, above it.
        const platform::Ref<platform::SpriteNode> other = found[0]->localZOrder() == 11 ? found[0] : found[1];
        const platform::Ref<platform::SpriteNode> own = other.get() == found[0] ? found[1] : found[0];
        EXPECT_EQ(other->localZOrder(), 11);
        EXPECT_EQ(own->localZOrder(), 12);
        EXPECT_EQ(other->position(), board().m_posCell[4][2]);
        EXPECT_FLOAT_EQ(other->scale(), 0.5f);
        EXPECT_TRUE(other->isVisible());
        // After 4 frames the copy has grown from 0.5 to 0.665 and not yet moved: it swells first
        // and flies afterwards.
        step(framesUntil(0.05f));
        EXPECT_FLOAT_EQ(other->scale(), 0.665f);
        EXPECT_EQ(other->position(), board().m_posCell[4][2]);
        step(framesUntil(0.25f) - framesUntil(0.05f));
        EXPECT_EQ(other->position(), board().m_posCell[4][4]);
        for (const auto& s : copies) {
            // A copy left behind would be found by the next case with the same frame; types 1 and
            // stone share one, and the count there would exceed two.
            if (s->parent()) s->removeFromParent();
        }
    }
}

TEST_F(DemoBoardMatchTest, SwapHighlightOnlyOnColours1To6) {
    // 1 and 6 are the two ends of the colour range; the balloon and the stone lie above it and get
    // no ring.
    for (int type : {1, 6, int(BLOCK_BALLOON), int(BLOCK_STONE)}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        put(3, 3, type);
        board().Make_Effect_Blocks(3, 3);
        std::vector<platform::SpriteNode*> rings = boardSprites("eff_move_circle0001.png");
        ASSERT_EQ(rings.size(), type <= 6 ? 1u : 0u);
        // The types without a ring end here, since the checks below read rings[0].
        if (rings.empty()) continue;
        EXPECT_EQ(rings[0]->localZOrder(), 30);
        EXPECT_EQ(rings[0]->position(), board().m_posCell[3][3]);
        EXPECT_EQ(rings[0]->blend().src, platform::blend::kOneMinusDstColor);
        EXPECT_EQ(rings[0]->blend().dst, platform::blend::kOne);
        step(framesUntil(0.3f));
        // The ring takes itself off the board, so the following type starts its count from none.
        EXPECT_TRUE(boardSprites("eff_move_circle0001.png").empty());
    }
}

TEST_F(DemoBoardMatchTest, CheatTurnsTheOnlyPlainBlockIntoASpecialAndGivesUpOnABoardWithoutOne) {
    clearCells();
    put(2, 7, BLOCK_STONE);
    put(6, 1, 4, 0, 1);  // webbed: not a candidate
    const std::size_t mark = logMark();
    // The cell is drawn at random, so without a candidate the drawing would never end by itself;
    // the call has to notice this, log it and return.
    board().Cheat_Make_Block();  // returns: no cell can ever be drawn
    EXPECT_TRUE(specials().empty());
    EXPECT_TRUE(hasLog("[PuzzlePlaytuto] Cheat_Make_Block: no plain block to turn into a special", mark));

    put(5, 3, 4);
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        platform::random::seed(seed);
        // The special made in the round before is taken back; otherwise this cell would no longer
        // be plain and the board would again have no candidate.
        at(5, 3).m_eSpecialType = 0;
        board().Cheat_Make_Block();
        const std::vector<Cell> made = specials();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].col, 5);
        EXPECT_EQ(made[0].row, 3);
        const int special = at(5, 3).m_eSpecialType;
        // The kind is drawn too, so any of the two clearers, the bomb and the five-match special
        // is accepted; a fish is not.
        EXPECT_TRUE(special == 1 || special == 2 || special == 5 || special == 8) << special;
    }
}

// ---- the fall start -------------------------------------------------------------------------------

TEST_F(DemoBoardMatchTest, FallStartAfterTheCheck) {
    struct Case {
        const char* name;
        // Only the lowest bit counts as fired: 1 and 3 have it, 0 and 2 do not, even though 2 is
        // not zero.
        int fireResult;
        bool pending;
        bool keepsPending;
        float wait;  // of the new start; 0 with none
    };
    const Case cases[] = {
        {"fired, none pending", 1, false, false, 0.4f},
        {"fired, one pending", 3, true, true, 0.f},
        {"none fired, one pending", 0, true, false, 0.3f},
        {"none fired, none pending", 2, false, false, 0.3f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        board().stopActions();
        platform::Action* old = nullptr;
        if (k.pending) {
            // A wait of 10 s is far longer than the frames stepped here, so the old start can only
            // vanish because it was replaced.
            old = act::sequence({act::wait(10.f), act::call([] {})});
            old->setTag(PuzzlePlaytuto::kTagFallStart);
            board().run(old);
        }
        const std::size_t mark = logMark();
        board().scheduleFallAfterMatch(k.fireResult);
        EXPECT_TRUE(hasLog("stopAllActions Point :: 15", mark));
        EXPECT_TRUE(hasLog("match bug log :: MatchCheck_Normal 6", mark));
        // One start under this tag in every case: a second would make the fall begin twice.
        EXPECT_EQ(board().runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 1);
        platform::Action* now = board().actionByTag(PuzzlePlaytuto::kTagFallStart);
        // With none pending, old is null and the new start is not, so the comparison is false as
        // the table expects; with one pending it tells a kept start from a replaced one.
        EXPECT_EQ(now == old, k.keepsPending);
        // A kept start still has its 10 s ahead, so there is no new delay to measure.
        if (k.wait == 0.f) continue;
        // For 0.4 s this is 24 frames with the start still waiting; the 25th runs it and takes its
        // tag off the board.
        step(framesUntil(k.wait) - 1);
        EXPECT_EQ(board().runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 1);
        step(1);
        EXPECT_EQ(board().runningActionCountByTag(PuzzlePlaytuto::kTagFallStart), 0);
    }
}

TEST_F(DemoBoardMatchTest, MatchCheckEndsWithTheFallOrTheShufflesFall) {
    // A match replaces a pending start with the 0.3 s one (the stubbed fire result has no bit set),
    // and Crash_Stone_Play follows the match after 0.2 s on its own action.
    putAll({{2, 4}, {3, 4}, {4, 4}}, 2);
    platform::Action* old = act::sequence({act::wait(10.f), act::call([] {})});
    old->setTag(PuzzlePlaytuto::kTagFallStart);
    board().run(old);
    setSwapCells({3, 4}, {3, 5});
    board().MatchCheck_Normal();
    EXPECT_NE(board().actionByTag(PuzzlePlaytuto::kTagFallStart), old);
    // The new fall start and Crash_Stone_Play. After 13 frames the second is done and the fall
    // start is still waiting; 6 frames later it has gone too.
    EXPECT_EQ(board().runningActionCount(), 2);
    step(framesUntil(0.2f));
    EXPECT_EQ(board().runningActionCount(), 1);
    step(framesUntil(0.3f) - framesUntil(0.2f));
    EXPECT_EQ(board().runningActionCount(), 0);

    // After a shuffle: no swap back, no sound, only the fall, and the flag is consumed.
    clearCells();
    put(6, 4, 1);
    put(5, 4, 2);
    setSwapCells({5, 4}, {6, 4});
    // Without this flag the same two blocks would be swapped back, since they line up nothing and
    // the pair names two filled cells.
    board().m_bShuffleMatchCheck = true;
    // The match in the first half has already played this sound, so the count is compared and not
    // expected to be 0.
    const int sounds = soundCount("Confirm Bubbles");
    board().MatchCheck_Normal();
    EXPECT_FALSE(board().m_bShuffleMatchCheck);
    EXPECT_EQ(at(5, 4).m_eBlockType, 2);
    EXPECT_EQ(soundCount("Confirm Bubbles"), sounds);
    EXPECT_NE(board().actionByTag(PuzzlePlaytuto::kTagFallStart), nullptr);

    // No swap pair (or an empty side): the fall, not a swap back.
    board().stopActions();
    // An all-zero pair means that no swap was played. The move count staying at 4 shows that no
    // move was taken back.
    setSwapCells({0, 0}, {0, 0});
    board().setUserMoveCount(4);
    board().MatchCheck_Normal();
    EXPECT_EQ(board().getUserMoveCount(), 4);
    EXPECT_NE(board().actionByTag(PuzzlePlaytuto::kTagFallStart), nullptr);
}

TEST_F(DemoBoardMatchTest, SwappedSpecialCountsAsActivityAndKeepsTheSwap) {
    // The destination's special fires (and only that one); the firing counts as activity: the swap
    // stays.
    put(5, 4, 1, 2);
    // The moved block carries a special as well, the row clearer, to show that a special in the
    // second swap cell is not fired by the check.
    put(6, 4, 2, 1);
    setSwapCells({5, 4}, {6, 4});
    board().setUserMoveCount(1);
    board().MatchCheck_Normal();
    // A swap back would have taken the count to 0.
    EXPECT_EQ(board().getUserMoveCount(), 1);
    EXPECT_EQ(soundCount("Confirm Bubbles"), 1);
    // Special 2 counts under height and special 1 under width, so 1 and 0 show that the
    // destination's column clearer fired and the other block's row clearer did not.
    EXPECT_EQ(board().getBreakSpecialLineHeight(), 1);
    EXPECT_EQ(board().getBreakSpecialLineWidth(), 0);
    EXPECT_EQ(at(6, 4).m_eBlockType, 2);
    EXPECT_EQ(at(6, 4).m_eSpecialType, 1);
}

// ---- the touch path ------------------------------------------------------------------------------------

TEST_F(DemoBoardMatchTest, CellPredicates) {
    struct Case {
        int type, special, top;
        bool move, matchPossible, normal;
    };
    const Case cases[] = {
        {1, 0, 0, true, true, true},        {7, 0, 0, true, true, true},     {7, 8, 0, true, false, false},
        {3, 2, 0, true, true, false},       {3, 0, 1, false, false, false},  {3, 0, 2, false, false, false},
        {BLOCK_STONE, 0, 0, false, false, false},     {BLOCK_PINWHEEL, 0, 0, false, false, false},
        {BLOCK_POST_BOX, 0, 0, false, false, false},  {BLOCK_STRONG_BOX_PART, 0, 0, false, false, false},
        {BLOCK_DROP_OBJECT_1, 0, 0, true, false, false}, {BLOCK_MAGIC_HAT, 0, 0, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " special " << k.special << " top " << k.top);
        // The record is not on the board, so the answers depend on its three fields alone, not on
        // its position or neighbours.
        BlockTypeTuto b;
        b.m_eBlockType = k.type;
        b.m_eSpecialType = k.special;
        b.m_nTopType = k.top;
        EXPECT_EQ(board().isPossible_MoveBlock(b), k.move);
        EXPECT_EQ(board().isPossible_MatchPossibleBlock(b), k.matchPossible);
        EXPECT_EQ(board().isPossible_NormalBlock(b), k.normal);
    }
}

TEST_F(DemoBoardMatchTest, DragSwapsWithTheNeighbourOrClearsTheSelection) {
    struct Case {
        const char* name;
        platform::Vec2 drag;
        Cell neighbour;
        int neighbourType;
        bool swaps;
    };
    // Up leads to the next higher row, from (4, 4) to (4, 5). An even diagonal is taken as
    // sideways: (-40, -40) goes to (3, 4).
    const Case cases[] = {
        {"right", {40.f, 0.f}, {5, 4}, 2, true},
        {"up", {0.f, 40.f}, {4, 5}, 2, true},
        {"left beats down", {-40.f, -40.f}, {3, 4}, 2, true},
        {"onto a stone", {0.f, -40.f}, {4, 3}, BLOCK_STONE, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        board().stopActions();
        clearCells();
        platform::SpriteNode* selected = put(4, 4, 1);
        platform::SpriteNode* neighbour = put(k.neighbour.col, k.neighbour.row, k.neighbourType);
        platform::Touch touch;
        touch.startLocation = touch.location = board().toWorld(board().m_posCell[4][4]);
        ASSERT_TRUE(board().TouchBegin_CheckPuzzle(touch));
        EXPECT_EQ(board().m_pSelectSprite, selected);
        EXPECT_EQ(board().m_nDeleteScore, 10);
        // The drag is added in the board's own coordinates and converted afterwards, so 40 means
        // board points whatever the board's place or scale on screen.
        touch.location = board().toWorld(board().m_posCell[4][4] + k.drag);
        EXPECT_TRUE(board().TouchMove_CheckPuzzle(touch));
        // The selection is dropped whether or not the swap happened, so further movement of the
        // same touch cannot start a second one.
        EXPECT_EQ(board().m_pSelectSprite, nullptr);
        EXPECT_EQ(board().m_nMoveDirection, 0);
        if (k.swaps) {
            EXPECT_EQ(at(k.neighbour).m_pSprite, selected);
            EXPECT_EQ(at(4, 4).m_pSprite, neighbour);
            // Here m_MovePos names the cell the drag began in first and the neighbour second,
            // while m_ChangePos has them the other way round. Code that reads both must not assume
            // one order.
            EXPECT_EQ(board().m_MovePos[0], 4);
            EXPECT_EQ(board().m_MovePos[1], 4);
            EXPECT_EQ(board().m_MovePos[2], k.neighbour.col);
            EXPECT_EQ(board().m_MovePos[3], k.neighbour.row);
            EXPECT_EQ(board().m_ChangePos[0], k.neighbour.col);
            EXPECT_EQ(board().m_ChangePos[2], 4);
        } else {
            EXPECT_EQ(at(4, 4).m_pSprite, selected);
            // The stone refuses to move: no swap is started and no match check is left waiting on
            // the board.
            EXPECT_EQ(board().runningActionCount(), 0);
        }
    }
}

TEST_F(DemoBoardMatchTest, DoubleTapFiresAndCountsAMove) {
    put(4, 4, 1, 2);
    put(2, 2, 1, 0, 1);
    platform::Touch touch;
    // One tap is a begin and an end at the same cell centre, with no movement between. A failed
    // ASSERT leaves only this lambda, not the test.
    auto tap = [&](int col, int row) {
        touch.startLocation = touch.location = board().toWorld(board().m_posCell[row][col]);
        ASSERT_TRUE(board().TouchBegin_CheckPuzzle(touch));
        EXPECT_TRUE(board().TouchEnd_CheckPuzzle(touch));
    };
    board().setUserMoveCount(0);
    tap(4, 4);
    // The first tap only remembers its cell; the second one on the same cell is what fires.
    EXPECT_EQ(board().m_TapPos[0], 4);
    tap(4, 4);
    EXPECT_EQ(board().getUserMoveCount(), 1);
    // 100 is no column of the board, so after firing the next tap cannot count as the second half
    // of a pair.
    EXPECT_EQ(board().m_TapPos[0], 100);
    // A cell with a top object waits for ever.
    tap(2, 2);
    tap(2, 2);
    EXPECT_EQ(board().getUserMoveCount(), 1);
    // The cell is still remembered after two taps: the web holds back the firing and the move, not
    // the tap itself.
    EXPECT_EQ(board().m_TapPos[0], 2);
    // A locked board refuses every touch.
    board().m_bTouchLock = true;
    EXPECT_FALSE(board().TouchBegin_CheckPuzzle(touch));
    EXPECT_FALSE(board().TouchMove_CheckPuzzle(touch));
    EXPECT_FALSE(board().TouchEnd_CheckPuzzle(touch));
}

}  // namespace
}  // namespace velmora::test
