// The runner's --demo-move option: which texts name a swap or a tap, the move made on the demo
// board 2.0 s after the build (as the popup's first move), its line, and the board printed at each
// settle (each end of a fall after the move) with its one heading line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/runner/runner_demo.h"
#include "game_fixture.h"
#include "level/CMapParser.h"
#include "platform/sprite.h"
#include "tutorialboard/PuzzlePlaytuto.h"

namespace velmora::test {
namespace {

using velmora::runner::DemoBoard;
using velmora::runner::DemoMove;

// The frame in which the runner makes the demo board, counted from the title's end.
constexpr int kFramesToDemo = 2;
// The move's 2.0 s: the sequence's first step comes in the frame after the build, and the delay
// is reached 120 frames after that step.
constexpr int kFramesBeforeMove = 120;

TEST(RunnerDemoMoveOption, ParsesTwoOrFourCellNumbersFrom0To8) {
    const std::string notNumbers = "give whole numbers joined by commas: C,R (a tap) or C1,R1,C2,R2 (a swap)";
    const auto count = [](int n) {
        return "give two numbers C,R (a tap) or four C1,R1,C2,R2 (a swap), not " + std::to_string(n);
    };
    const auto outside = [](const char* n) {
        return std::string("cell numbers are columns and rows from 0 to 8, not ") + n;
    };
    const struct {
        const char* text;
        bool ok;
        DemoMove move;
        std::string error;
    } cases[] = {
        {"4,5,4,4", true, {false, 4, 5, 4, 4}, ""},
        {"0,0,8,8", true, {false, 0, 0, 8, 8}, ""},
        {"4,4", true, {true, 4, 4, 0, 0}, ""},
        {"8,0", true, {true, 8, 0, 0, 0}, ""},
        {"04,005", true, {true, 4, 5, 0, 0}, ""},
        {"9,0", false, {}, outside("9")},
        {"4,5,4,9", false, {}, outside("9")},
        {"4,10", false, {}, outside("10")},
        {"4,99999999999999999999", false, {}, outside("99999999999999999999")},
        {"4", false, {}, count(1)},
        {"4,5,4", false, {}, count(3)},
        {"4,5,4,4,1", false, {}, count(5)},
        {"-1,2", false, {}, notNumbers},
        {"4,,5", false, {}, notNumbers},
        {"4,5,", false, {}, notNumbers},
        {"", false, {}, notNumbers},
        {" 4,5", false, {}, notNumbers},
        {"4.5,1", false, {}, notNumbers},
        {"+4,5", false, {}, notNumbers},
        {"a,b", false, {}, notNumbers},
        {"4;5", false, {}, notNumbers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        DemoMove move{true, 7, 7, 7, 7};
        std::string error;
        EXPECT_EQ(velmora::runner::parseDemoMove(c.text, move, error), c.ok);
        EXPECT_EQ(error, c.error);
        const DemoMove expected = c.ok ? c.move : DemoMove{true, 7, 7, 7, 7};
        EXPECT_EQ(move.tap, expected.tap) << "a refused text leaves the move as it was";
        EXPECT_EQ(move.c1, expected.c1);
        EXPECT_EQ(move.r1, expected.r1);
        EXPECT_EQ(move.c2, expected.c2);
        EXPECT_EQ(move.r2, expected.r2);
    }
    EXPECT_EQ(velmora::runner::describeDemoMove({false, 4, 5, 4, 4}), "swap (4, 5) into (4, 4)");
    EXPECT_EQ(velmora::runner::describeDemoMove({true, 4, 4, 0, 0}), "tap (4, 4)");
}

class RunnerDemoMoveTest : public GameFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(kFramesToDemo);
    }

    // Steps one frame and returns what the runner prints after it.
    std::string frame(DemoBoard& demo, bool printSettles = true) {
        step(1);
        return demo.afterFrame(runtime().frameIndex(), printSettles);
    }

    static std::string atFrame(std::uint64_t f) {
        char text[64];
        std::snprintf(text, sizeof(text), "at frame %llu (%.2f s)", static_cast<unsigned long long>(f), double(f) / 60.0);
        return text;
    }
};

// The swap of demo level 1's colour-5 block into row 4 is made 2.0 s after the build, not a frame
// earlier: the two cells' records change places then, and one line says so in that frame.
TEST_F(RunnerDemoMoveTest, TheSwapIsMade2SecondsAfterTheBuild) {
    DemoBoard demo(1, DemoMove{false, 4, 5, 4, 4});
    const std::string built = demo.make(runtime().frameIndex());
    ASSERT_TRUE(demo.built()) << built;
    PuzzlePlaytuto* board = demo.board();
    const platform::SpriteNode* upper = board->m_Block[5][4].m_pSprite;
    const platform::SpriteNode* lower = board->m_Block[4][4].m_pSprite;
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);

    for (int f = 0; f < kFramesBeforeMove; ++f) {
        ASSERT_EQ(frame(demo), "") << "frame " << f;
    }
    EXPECT_FALSE(demo.moveMade());
    EXPECT_EQ(board->m_Block[5][4].m_pSprite, upper) << "nothing moved before 2.0 s";

    const std::string line = frame(demo);
    EXPECT_TRUE(demo.moveMade());
    EXPECT_EQ(line, "demo: swap (4, 5) into (4, 4) " + atFrame(runtime().frameIndex()) + "\n");
    EXPECT_EQ(board->m_Block[4][4].m_pSprite, upper);
    EXPECT_EQ(board->m_Block[5][4].m_pSprite, lower);
    EXPECT_EQ(board->m_SelectPos[0], 4);
    EXPECT_EQ(board->m_SelectPos[1], 5);
}

// A tap is made at the same moment; on a block under a web or a box its line says nothing fires.
// A move on a level that built nothing is still made, and its line says nothing moved.
TEST_F(RunnerDemoMoveTest, TheMovesLineSaysWhatTheMoveDid) {
    const struct {
        const char* name;
        int level;
        DemoMove move;
        int top;  // put on the tapped block before the move
        const char* said;
    } cases[] = {
        {"a tap", 1, {true, 4, 4, 0, 0}, 0, "demo: tap (4, 4) "},
        {"a tap under a box", 1, {true, 4, 4, 0, 0}, 2, "demo: tap (4, 4) "},
        {"a swap on an empty board", 8, {false, 4, 5, 4, 4}, 0, "demo: swap (4, 5) into (4, 4) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected;
        {
            // The holder goes before the game does.
            DemoBoard demo(c.level, c.move);
            demo.make(runtime().frameIndex());
            if (c.top) demo.board()->m_Block[c.move.r1][c.move.c1].m_nTopType = c.top;
            std::string line;
            for (int f = 0; f <= kFramesBeforeMove && line.empty(); ++f) line = frame(demo);
            expected = c.said + atFrame(runtime().frameIndex());
            if (c.top) expected += ": a web or a box lies on the block, nothing fires";
            if (c.level == 8) expected += ": a cell without a block, nothing moves";
            EXPECT_EQ(line, expected + "\n");
            EXPECT_TRUE(demo.moveMade());
        }
        harness().teardown();
        ASSERT_TRUE(bootGame());
        runToTitleEnd();
        step(kFramesToDemo);
    }
}

// After the move, each time the board's Moving goes from true to false the board is printed under
// "demo board: demo level N, settle K at frame F (S s)"; a fall still running prints nothing, a
// fall that ended before the move is no settle, and without --print-board the settle is counted
// but not printed. (Demo level 8 builds nothing, so no fall of the board's own comes between the
// falls set here.)
TEST_F(RunnerDemoMoveTest, EachEndOfAFallAfterTheMoveIsPrintedAsASettle) {
    DemoBoard demo(8, DemoMove{false, 4, 5, 4, 4});
    demo.make(runtime().frameIndex());
    PuzzlePlaytuto* board = demo.board();
    ASSERT_NE(board, nullptr);
    board->setMoving(true);
    EXPECT_EQ(frame(demo), "");
    board->setMoving(false);
    EXPECT_EQ(frame(demo), "") << "a fall before the move";
    std::string line;
    for (int f = 0; f < kFramesBeforeMove && line.empty(); ++f) line = frame(demo);
    ASSERT_TRUE(demo.moveMade()) << line;
    EXPECT_EQ(demo.settles(), 0);

    for (int settle = 1; settle <= 2; ++settle) {
        SCOPED_TRACE(settle);
        board->setMoving(true);
        EXPECT_EQ(frame(demo), "");
        EXPECT_EQ(frame(demo), "") << "still falling";
        board->setMoving(false);
        const std::string printed = frame(demo);
        EXPECT_EQ(printed, "demo board: demo level 8, settle " + std::to_string(settle) + " " +
                               atFrame(runtime().frameIndex()) + "\n" + board->DebugBoardText());
        EXPECT_EQ(frame(demo), "") << "a board at rest prints once";
        EXPECT_EQ(demo.settles(), settle);
    }

    board->setMoving(true);
    demo.afterFrame(runtime().frameIndex(), false);
    board->setMoving(false);
    EXPECT_EQ(frame(demo, false), "");
    EXPECT_EQ(demo.settles(), 3) << "counted without --print-board";
}

}  // namespace
}  // namespace velmora::test
