// The demo board's scripted moves: the swap the popup's scripts make (which cells it notes, that the
// two records are exchanged as soon as the call returns, the swap played on the records as they
// stood) and the scripted tap's refusal of a block under a web or a box; both refuse cells without
// a sprite or outside the grid without touching anything.
//
// The board is made bare (as the popup makes it) and put into the running scene, so that its
// actions run; the tests set its cell records directly, with empty platform sprites at the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "demo_board_fixture.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace velmora::test {
namespace {

constexpr int kRows = PuzzlePlaytuto::kRows;
constexpr int kCols = PuzzlePlaytuto::kCols;
// The swap's moves last 0.2 s: 12 frames, and one for the first step.
constexpr int kSwapFrames = 13;
// Its first scales last 0.1 s: 6 frames, and one for the first step.
constexpr int kHalfSwapFrames = 7;
// Values the tests leave in the noted cells, so a call that notes nothing shows.
const int kSelectBefore[2] = {7, 7};
const int kMoveBefore[4] = {1, 2, 3, 4};
const int kChangeBefore[4] = {8, 8, 8, 8};

// What a record holds, sprite included, for comparing records as wholes.
struct RecordText {
    const platform::SpriteNode* sprite;
    int type, top, special, hp;
    bool operator==(const RecordText& o) const {
        return sprite == o.sprite && type == o.type && top == o.top && special == o.special && hp == o.hp;
    }
};
RecordText textOf(const BlockTypeTuto& b) {
    return {b.m_pSprite, b.m_eBlockType, b.m_nTopType, b.m_eSpecialType, b.m_nHp};
}

class DemoBoardScriptsTest : public DemoBoardFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        m_board = makeDemoBoard();
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) m_board->m_bUseBlock[r][c] = true;
        }
        std::copy(std::begin(kSelectBefore), std::end(kSelectBefore), m_board->m_SelectPos);
        std::copy(std::begin(kMoveBefore), std::end(kMoveBefore), m_board->m_MovePos);
        std::copy(std::begin(kChangeBefore), std::end(kChangeBefore), m_board->m_ChangePos);
    }

    PuzzlePlaytuto& board() { return *m_board; }
    BlockTypeTuto& at(int col, int row) { return m_board->m_Block[row][col]; }

    // A block with a sprite at its cell's centre (or without a sprite).
    platform::SpriteNode* put(int col, int row, int type, int special = 0, int top = 0, int hp = 0,
                              bool withSprite = true) {
        return putDemoBlock(m_board, col, row, type, special, top, hp, withSprite ? "" : nullptr, 0);
    }

    void expectNothingNoted() {
        EXPECT_TRUE(std::equal(std::begin(kSelectBefore), std::end(kSelectBefore), m_board->m_SelectPos));
        EXPECT_TRUE(std::equal(std::begin(kMoveBefore), std::end(kMoveBefore), m_board->m_MovePos));
        EXPECT_TRUE(std::equal(std::begin(kChangeBefore), std::end(kChangeBefore), m_board->m_ChangePos));
    }

    PuzzlePlaytuto* m_board = nullptr;
};

// The swap notes the starting cell, then the pair with the destination first, and the two whole
// records (sprite, type, special, top object, hit points) have changed cells when the call
// returns: no frame has run, so none of the swap's call-backs has.
TEST_F(DemoBoardScriptsTest, SwapNotesTheCellsAndExchangesTheRecordsBeforeAnyCallBack) {
    put(6, 4, 3, 2, 0, 0);  // the mover: a column clearer of colour 3
    put(5, 4, 5, 0, 1, 2);  // under a web
    const RecordText mover = textOf(at(6, 4));
    const RecordText other = textOf(at(5, 4));

    board().Tutorial_MoveBlock(6, 4, 5, 4);

    EXPECT_EQ(board().m_SelectPos[0], 6);
    EXPECT_EQ(board().m_SelectPos[1], 4);
    const int movePos[4] = {5, 4, 6, 4};
    EXPECT_TRUE(std::equal(std::begin(movePos), std::end(movePos), board().m_MovePos))
        << board().m_MovePos[0] << "," << board().m_MovePos[1] << "," << board().m_MovePos[2] << ","
        << board().m_MovePos[3];
    EXPECT_TRUE(textOf(at(5, 4)) == mover) << "the mover's record is in the destination";
    EXPECT_TRUE(textOf(at(6, 4)) == other) << "the other record is in the starting cell";
}

// The swap is played on the records as they stood: the mover's sprite goes over to the other
// cell's place in front of it (scale 0.6, then 0.5) and the other sprite comes back to the mover's
// (0.4, then 0.5), and the swap takes its starting cell from the one noted before it. The swap's animation is the swap operation's; on
// a board where it plays nothing there is nothing to see.
TEST_F(DemoBoardScriptsTest, TheMoversSpriteGoesToTheOtherCell) {
    platform::SpriteNode* mover = put(6, 4, 1);
    platform::SpriteNode* other = put(5, 4, 2);
    const platform::Vec2 from = mover->position();
    const platform::Vec2 to = other->position();

    board().Tutorial_MoveBlock(6, 4, 5, 4);
    ASSERT_GT(mover->runningActionCount(), 0);
    ASSERT_GT(other->runningActionCount(), 0);
    const int changePos[4] = {5, 4, 6, 4};
    EXPECT_TRUE(std::equal(std::begin(changePos), std::end(changePos), board().m_ChangePos))
        << "the swap read the starting cell noted before it";
    EXPECT_EQ(mover->localZOrder(), 11) << "the mover, not above the other, passes in front";
    EXPECT_EQ(other->localZOrder(), 10);
    step(kHalfSwapFrames);
    EXPECT_NEAR(mover->scaleX(), 0.6f, 0.01f) << "the mover grows on its way over";
    EXPECT_NEAR(other->scaleX(), 0.4f, 0.01f) << "the other shrinks on its way back";
    step(kSwapFrames - kHalfSwapFrames);
    EXPECT_NEAR(mover->scaleX(), 0.5f, 0.01f);
    EXPECT_NEAR(other->scaleX(), 0.5f, 0.01f);
    EXPECT_NEAR(mover->position().x, to.x, 0.01f);
    EXPECT_NEAR(mover->position().y, to.y, 0.01f);
    EXPECT_NEAR(other->position().x, from.x, 0.01f);
    EXPECT_NEAR(other->position().y, from.y, 0.01f);
    EXPECT_EQ(at(5, 4).m_pSprite, mover);
    EXPECT_EQ(at(6, 4).m_pSprite, other);
}

// A swap with a cell without a sprite, or with a cell outside the grid, changes nothing: no cell
// is noted, no record moves, nothing is scheduled; only a cell outside the grid is logged.
TEST_F(DemoBoardScriptsTest, ASwapWithoutTwoSpritesOrOutsideTheGridChangesNothing) {
    const struct {
        const char* name;
        bool moverSprite, otherSprite;
        int c1, r1, c2, r2;
        const char* logged;  // the line said, or none
    } cases[] = {
        {"no sprite on the mover", false, true, 6, 4, 5, 4, nullptr},
        {"no sprite on the destination", true, false, 6, 4, 5, 4, nullptr},
        {"no sprite on either", false, false, 6, 4, 5, 4, nullptr},
        {"a column past the grid", true, true, 9, 4, 5, 4, "[PuzzlePlaytuto] Tutorial_MoveBlock: no cell pair 9 4 -> 5 4"},
        {"a row below the grid", true, true, 6, 4, 5, -1, "[PuzzlePlaytuto] Tutorial_MoveBlock: no cell pair 6 4 -> 5 -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(6, 4, 1, 0, 0, 0, c.moverSprite);
        put(5, 4, 2, 0, 0, 0, c.otherSprite);
        const RecordText mover = textOf(at(6, 4));
        const RecordText other = textOf(at(5, 4));
        const int boardActions = board().runningActionCount();
        const std::size_t mark = logMark();

        board().Tutorial_MoveBlock(c.c1, c.r1, c.c2, c.r2);

        expectNothingNoted();
        EXPECT_TRUE(textOf(at(6, 4)) == mover);
        EXPECT_TRUE(textOf(at(5, 4)) == other);
        EXPECT_EQ(board().runningActionCount(), boardActions);
        for (const BlockTypeTuto* b : {&at(6, 4), &at(5, 4)}) {
            if (b->m_pSprite) {
                EXPECT_EQ(b->m_pSprite->runningActionCount(), 0);
            }
        }
        EXPECT_EQ(logStartingWith("[PuzzlePlaytuto] Tutorial_MoveBlock", mark),
                  c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
        step(30);
        EXPECT_TRUE(textOf(at(6, 4)) == mover) << "nothing comes later either";
        EXPECT_TRUE(textOf(at(5, 4)) == other);
        for (const BlockTypeTuto* b : {&at(6, 4), &at(5, 4)}) {
            if (b->m_pSprite) b->m_pSprite->removeFromParent();
        }
        at(6, 4) = BlockTypeTuto();
        at(5, 4) = BlockTypeTuto();
    }
}

// A tap on a block under a web or a box fires nothing, whatever special the block holds: the
// record, its sprite and the counters stay, and nothing is scheduled. A tap outside the grid is
// logged and does nothing.
TEST_F(DemoBoardScriptsTest, ATapUnderAWebOrABoxOrOutsideTheGridDoesNothing) {
    const struct {
        const char* name;
        int top, special;
        int col, row;
        const char* logged;  // the line said, or none
    } cases[] = {
        {"a row clearer under a web", 1, 1, 4, 4, nullptr},
        {"a bomb under a box", 2, 5, 4, 4, nullptr},
        {"a plain block under a box", 2, 0, 4, 4, nullptr},
        {"a column past the grid", 0, 1, 9, 4, "[PuzzlePlaytuto] Tutorial_Touched: no cell 9 4"},
        {"a row below the grid", 0, 1, 4, -1, "[PuzzlePlaytuto] Tutorial_Touched: no cell 4 -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SpriteNode* sprite = put(4, 4, 3, c.special, c.top, 1);
        const RecordText before = textOf(at(4, 4));
        const int score = board().getScore();
        const int moves = board().getUserMoveCount();
        const int boardActions = board().runningActionCount();
        const std::size_t mark = logMark();

        board().Tutorial_Touched(c.col, c.row);
        EXPECT_EQ(board().runningActionCount(), boardActions) << "nothing scheduled";
        step(30);

        EXPECT_TRUE(textOf(at(4, 4)) == before);
        EXPECT_EQ(sprite->parent(), m_board) << "the block stays on the board";
        EXPECT_EQ(sprite->runningActionCount(), 0);
        EXPECT_EQ(board().getScore(), score);
        EXPECT_EQ(board().getUserMoveCount(), moves);
        expectNothingNoted();
        EXPECT_EQ(logStartingWith("[PuzzlePlaytuto] Tutorial_Touched", mark),
                  c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
        sprite->removeFromParent();
        at(4, 4) = BlockTypeTuto();
    }
}

}  // namespace
}  // namespace velmora::test
