// One scripted turn from start to finish on a small fixed board: a drag, the swap, the match,
// the removal, the fall and the end of the turn, with the exact board, score and frame timings
// that the turn's own delays and fall speeds give.
#include <string>
#include <vector>

#include "board_still_fixture.h"
#include "platform/log.h"
#include "platform/sprite.h"

namespace {

class BoardScenarioTest : public velmora::test::StillBoardTest {
protected:
    // A 3 x 5 board in the lower-left corner (columns 0-2, rows 0-4), everything else off the
    // board; the area has no create point and no connection, so nothing refills and the cells
    // that the fall empties stay empty. Rows are given top row first.
    void fillSmall(const std::vector<std::string>& rows) {
        std::vector<std::string> picture(9, "#########");
        for (std::size_t i = 0; i < rows.size(); ++i) picture[9 - rows.size() + i] = rows[i] + "######";
        fill(picture);
        MapData* area = CMapParser::_sm_SharedMapParser->getMapData(board()->getMapSubIndex());
        ASSERT_NE(area, nullptr);
        area->CreatePoint.clear();
        area->CreatePointRate.clear();
        area->ConnectPoint.clear();
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) area->GravityLayer[MapCellIndex(r, c)] = MAP_GRAVITY_DOWN;
        }
    }
    // The small board as text, top row first: the colour of each cell, '-' for an empty cell.
    std::vector<std::string> smallBoard() const {
        std::vector<std::string> out;
        for (int r = 4; r >= 0; --r) {
            std::string line;
            for (int c = 0; c < 3; ++c) {
                const BlockType& b = board()->Blocks[r][c];
                line += b.Type == BLOCK_EMPTY ? '-' : static_cast<char>('0' + b.Type);
            }
            out.push_back(line);
        }
        return out;
    }
    platform::Touch touchAt(int col, int row, platform::Vec2 delta) {
        platform::Touch t;
        t.startLocation = board()->toWorld(board()->getBlockPos(col, row));
        t.location = board()->toWorld(board()->getBlockPos(col, row) + delta);
        t.previousLocation = t.startLocation;
        return t;
    }
};

TEST_F(BoardScenarioTest, OneSwapPlaysItsWholeTurnWithTheExactBoardScoreAndTimings) {
    unmetMissions(20);
    fillSmall({
        "232",
        "142",
        "343",
        "232",  // row 1: dragging the 2 of (1, 0) up makes 2 2 2 here
        "221",
    });
    PuzzlePlay* b = board();
    const auto mark = logMark();

    // The drag: down on (1, 0), 50 board points up, up.
    platform::Touch down = touchAt(1, 0, {});
    ASSERT_TRUE(b->TouchBegin_CheckPuzzle(&down));
    platform::Touch moved = touchAt(1, 0, {0.f, 50.f});
    EXPECT_FALSE(b->TouchMove_CheckPuzzle(&moved));
    b->TouchEnd_CheckPuzzle(&moved);
    EXPECT_EQ(plays("Block_swipe"), 1);
    // The swap exchanged the records at once; the move is counted by the match check.
    EXPECT_EQ(smallBoard(), (std::vector<std::string>{"232", "142", "343", "222", "231"}));
    EXPECT_EQ(b->getUserMoveCount(), 0);
    EXPECT_TRUE(b->IsTickMoving);

    // Step frame by frame and note when each stage of the turn happens.
    int matchFrame = -1, fallFrame = -1, landFrame = -1, endFrame = -1, readyFrame = -1;
    for (int f = 1; f <= 120 && readyFrame < 0; ++f) {
        step(1);
        if (matchFrame < 0 && hasLog("match bug log :: MatchCheck_Normal 1", mark)) matchFrame = f;
        if (fallFrame < 0 && b->getMoving()) fallFrame = f;
        if (landFrame < 0 && plays("Block_drop") > 0) landFrame = f;
        if (endFrame < 0 && hasLog("CreateBlock_EmptyPos() Call", mark)) endFrame = f;
        if (endFrame >= 0 && !game()->getTouchDisable(TOUCH_DISABLE_SECOND)) readyFrame = f;
        if (f == matchFrame) {
            // Three blocks removed at 10 points each; the match raises the step to 15.
            EXPECT_EQ(b->getScore(), 30);
            EXPECT_EQ(b->ScorePerBlock, 15);
            EXPECT_EQ(b->getUserMoveCount(), 1);
            EXPECT_EQ(smallBoard(), (std::vector<std::string>{"232", "142", "343", "---", "231"}));
            EXPECT_EQ(plays("Combo_1"), 1);
        }
    }
    // A timed action takes its first step in the frame after it was started, at elapsed 0. The
    // swap's end waits 0.15 s (9 steps); the fall starts 0.3 s (18 steps) after the match. The
    // fall step scans rows from the bottom, so a record that moves down into a cell already
    // scanned in that frame starts on screen one frame later; leaving rest, a block needs 10
    // frames for one cell (5.83, 6.31, 6.80 ... points a frame at 350, 378.75, 408.22 ...
    // points a second). The board is still in the frame after the landing.
    EXPECT_EQ(matchFrame, 1 + 9);
    EXPECT_EQ(fallFrame, matchFrame + 1 + 18);
    EXPECT_EQ(landFrame, fallFrame + 1 + 10);
    EXPECT_EQ(endFrame, landFrame + 1);
    EXPECT_EQ(readyFrame, endFrame);

    // Every column fell by one cell; nothing refilled the top row and no cascade followed.
    EXPECT_EQ(smallBoard(), (std::vector<std::string>{"---", "232", "142", "343", "231"}));
    EXPECT_EQ(plays("Block_drop"), 1);
    EXPECT_EQ(b->getScore(), 30);
    EXPECT_EQ(b->ScorePerBlock, 10);
    EXPECT_EQ(b->getUserMoveCount(), 1);
    EXPECT_FALSE(b->getMoving());
    EXPECT_TRUE(hasLog("PlayPuzzle::is_EndGame_Check 8", mark));
    // The sprites stand on their cells once the landing bounce (0.2 s) is over.
    step(12);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            ASSERT_NE(b->Blocks[r][c].Sprite, nullptr);
            EXPECT_EQ(b->Blocks[r][c].Sprite->position(), b->getBlockPos(c, r)) << c << "," << r;
        }
    }
}

}  // namespace
