// The runner's bot: the legal swaps it finds, the drag it injects through the touch input, how it
// reads the board's state, its answer to each kind of stage lesson step, and a whole sample level
// played to its outcome after the level's stage lesson.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/runner/bot.h"
#include "app/runner/bot_stage_lesson.h"
#include "board/PuzzlePlay.h"
#include "game_fixture.h"
#include "level/CMapParser.h"
#include "level/MapData.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace {

using velmora::runner::BotBoardState;
using velmora::runner::BotOptions;
using velmora::runner::BotOutcome;
using velmora::runner::BotResult;
using velmora::runner::BotSwap;
using velmora::runner::StageLessonAnswerer;
using velmora::test::GameBootOptions;

constexpr int kFps = 60;
// The header of the tutorial table.
constexpr const char* kTutorialHeader =
    "stage,shape,shape_type,hand_action,step,use_hand,hand_start_mappos_x,hand_start_mappos_y,hand_end_mappos_x,"
    "hand_end_mappos_y,shape_pos_x,shape_pos_y,shape_size_w,shape_size_h,shape_rotation,shape_achor_x,shape_achor_y,"
    "ballon_pos_y,ballon_text\r\n";

bool stageLessonOver() {
    const PuzzleTutorialManager* m = PuzzleTutorialManager::PeekInstance();
    return m && m->getTutorialData() && m->getisTutorialFinish();
}

class RunnerBotTest : public velmora::test::GameFixture {
protected:
    PuzzlePlay* board() { return game()->getPuzzlePlay(); }

    // The first launch's level 1 at rest after its opening and its stage lesson (answered as the
    // bot answers it), the popups closed, every flag clear.
    void bootToStillBoard() {
        ASSERT_TRUE(bootToFirstLevel());
        StageLessonAnswerer lesson;
        for (int i = 0; i < 30 * kFps && !stageLessonOver(); ++i) {
            lesson.beforeFrame(*board(), nullptr);
            step(1);
        }
        ASSERT_TRUE(stageLessonOver()) << velmora::runner::botBusyReason(*board());
        ASSERT_EQ(lesson.answers().size(), 2u);
        // The popups' close actions end too: the root layer keeps drags from the board until then.
        auto busy = [] { return UIManager::GetInstance()->IsOpenPopup() || EventManager::GetInstance()->IsEventRunning(); };
        for (int i = 0; i < 120 && busy(); ++i) step(1);
        ASSERT_FALSE(busy());
        MapDataLight* head = CMapParser::_sm_SharedMapParser->getMapDataLight();
        ASSERT_NE(head, nullptr);
        head->Move_Count = 30;
        PuzzlePlay* b = board();
        b->stopActions();
        b->setIsPlayGame(true);
        b->setMoving(false);
        b->WasMoving = false;
        b->IsTickMoving = false;
        b->TouchLock = false;
        b->setUseItemIndex(0);
        b->setUserMoveCount(0);
        b->setBlockPDGuideLock(true);  // no idle hint
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, false);
    }

    // Fills the board from a picture, top row first: '.' a background of colours 1 to 4 that holds
    // no move ((column + 2 x row) mod 4), a digit that colour, 'S' a stone, '#' off the board.
    void fill(const std::vector<std::string>& picture) {
        PuzzlePlay* b = board();
        ASSERT_EQ(picture.size(), 9u);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                b->releaseCellSpriteFor(c, r);
                b->Blocks[r][c] = BlockType();
                b->BlockMoveLock[r][c] = b->MatchChecked[r][c] = b->CellFlagA[r][c] = false;
                b->FallingBlocks[r][c] = FallingBlock();
                const char ch = picture[std::size_t(8 - r)][std::size_t(c)];
                b->UseBlock[r][c] = ch != '#';
                int code = 0;
                if (ch == '.') code = 1 + (c + 2 * r) % 4;
                if (ch >= '1' && ch <= '6') code = ch - '0';
                if (ch == 'S') code = 10;
                if (code != 0) b->MakeBlockSprite(c, r, code, b->getBatchNode(), false);
            }
        }
    }

    // Two moves: colour 5 at (0,0), (1,0), (3,0) (drag (2,0) right) and colour 6 at (8,8), (8,7),
    // (8,5) (drag (8,5) up).
    static std::vector<std::string> twoMoves() {
        return {
            "........6",
            "........6",
            ".........",
            "........6",
            ".........",
            ".........",
            ".........",
            ".........",
            "55.5.....",
        };
    }

    std::vector<std::string> lines;
    std::function<void(const std::string&)> collect() {
        return [this](const std::string& l) { lines.push_back(l); };
    }
};

TEST_F(RunnerBotTest, FindsTheAcceptedSwapsInScanOrderAndLeavesTheRecords) {
    bootToStillBoard();
    fill(std::vector<std::string>(9, "........."));
    EXPECT_TRUE(velmora::runner::findLegalSwaps(*board()).empty()) << "the background holds no move";

    fill(twoMoves());
    std::vector<std::pair<ENUM_BLOCK_TYPE, const void*>> before;
    for (const auto& row : board()->Blocks) {
        for (const BlockType& b : row) before.emplace_back(b.Type, b.Sprite);
    }
    const std::vector<BotSwap> swaps = velmora::runner::findLegalSwaps(*board());
    ASSERT_EQ(swaps.size(), 2u);
    EXPECT_EQ(swaps[0], (BotSwap{2, 0, 3, 0}));
    EXPECT_EQ(swaps[1], (BotSwap{8, 5, 8, 6}));
    EXPECT_EQ(velmora::runner::describeSwap(swaps[1]), "(8,5)->(8,6)");
    std::size_t i = 0;
    for (const auto& row : board()->Blocks) {
        for (const BlockType& b : row) {
            EXPECT_EQ(b.Type, before[i].first);
            EXPECT_EQ(static_cast<const void*>(b.Sprite), before[i].second);
            ++i;
        }
    }

    // Busy cells refuse: a locked cell, a falling cell; a stone never moves.
    board()->BlockMoveLock[0][3] = true;
    board()->FallingBlocks[6][8].IsFalling = true;
    EXPECT_TRUE(velmora::runner::findLegalSwaps(*board()).empty());
    board()->BlockMoveLock[0][3] = false;
    board()->FallingBlocks[6][8].IsFalling = false;
    std::vector<std::string> stone = twoMoves();
    stone[8][2] = 'S';
    fill(stone);
    const std::vector<BotSwap> left = velmora::runner::findLegalSwaps(*board());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], (BotSwap{8, 5, 8, 6}));
}

TEST_F(RunnerBotTest, TheInjectedDragSwapsThroughTheTouchPathAndEndsTheTurn) {
    bootToStillBoard();
    fill(twoMoves());
    ASSERT_EQ(velmora::runner::botBoardState(*board()), BotBoardState::Ready);
    const int scoreBefore = board()->getScore();
    velmora::runner::injectSwap(*board(), BotSwap{2, 0, 3, 0});
    EXPECT_EQ(board()->SwapCells[0], 2);
    EXPECT_EQ(board()->SwapCells[1], 0);
    EXPECT_EQ(board()->SwapCells[2], 3);
    EXPECT_EQ(board()->SwapCells[3], 0);
    EXPECT_EQ(velmora::runner::botBoardState(*board()), BotBoardState::Busy);
    for (int i = 0; i < 60 * 20 && velmora::runner::botBoardState(*board()) != BotBoardState::Ready; ++i) step(1);
    EXPECT_EQ(velmora::runner::botBoardState(*board()), BotBoardState::Ready)
        << velmora::runner::botBusyReason(*board());
    EXPECT_EQ(board()->getUserMoveCount(), 1);
    // The three blocks of colour 5 were removed and scored.
    EXPECT_GE(board()->getScore(), scoreBefore + 30);
}

TEST_F(RunnerBotTest, ASwapWhoseFirstCellIsCoveredIsDraggedFromItsOtherCell) {
    bootToStillBoard();
    fill(twoMoves());
    // A touch on a cell selects the first block (in scan order) whose sprite holds it: the sprite
    // of (1,0) moved over (2,0) takes the touches there, as a big block's sprite covers its
    // neighbours.
    board()->Blocks[0][1].Sprite->setPosition(board()->BlockPos[0][2]);
    const BotSwap swap{2, 0, 3, 0};
    BotSwap drag;
    ASSERT_TRUE(velmora::runner::dragFor(*board(), swap, drag));
    EXPECT_EQ(drag, (BotSwap{3, 0, 2, 0}));
    // The other swap is reached from its first cell and stays as it is.
    ASSERT_TRUE(velmora::runner::dragFor(*board(), BotSwap{8, 5, 8, 6}, drag));
    EXPECT_EQ(drag, (BotSwap{8, 5, 8, 6}));

    // The drag from the other cell plays the swap: colour 5 is cleared and the turn ends.
    velmora::runner::injectSwap(*board(), BotSwap{3, 0, 2, 0});
    EXPECT_EQ(velmora::runner::botBoardState(*board()), BotBoardState::Busy);
    for (int i = 0; i < 60 * 20 && velmora::runner::botBoardState(*board()) != BotBoardState::Ready; ++i) step(1);
    EXPECT_EQ(board()->getUserMoveCount(), 1);

    // Both cells covered: no drag plays the swap.
    fill(twoMoves());
    board()->Blocks[0][1].Sprite->setPosition(board()->BlockPos[0][2]);
    board()->Blocks[0][2].Sprite->setPosition(board()->BlockPos[0][3]);
    EXPECT_FALSE(velmora::runner::dragFor(*board(), swap, drag));
}

TEST_F(RunnerBotTest, ATurnInPlayAndTheLevelsEndingHaveCapsOfTheirOwn) {
    struct Case {
        const char* name;
        bool ending;  // the turn starts the level's ending
        const char* reason;
        long frames;  // frames of the cap that ran out; the drag's start adds a few
    };
    const std::vector<Case> cases = {
        {"a turn in play", false, "turn 1 did not end within 1 s (", 60},
        {"the ending", true, "the level's ending (end bonus and result) did not finish within 3 s (", 180},
    };
    for (const Case& c : cases) {
        bootToStillBoard();
        fill(twoMoves());
        lines.clear();
        BotOptions options;
        options.turnCapSeconds = 1.0;
        options.endingCapSeconds = 3.0;
        options.printBoards = false;
        // Once the drag has started the turn, the board never comes to rest again.
        bool turnStarted = false;
        const BotResult r = velmora::runner::playLevel(*board(), options, collect(), [&] {
            step(1);
            turnStarted = turnStarted || board()->getUserMoveCount() > 0;
            if (!turnStarted) return;
            board()->setMoving(true);
            if (c.ending) board()->setIsMakeEnding(true);
        });
        EXPECT_EQ(r.outcome, BotOutcome::Stalled) << c.name;
        EXPECT_EQ(r.reason.rfind(c.reason, 0), 0u) << c.name << ": " << r.reason;
        EXPECT_EQ(r.turns, 1) << c.name;
        EXPECT_GE(r.frames, c.frames) << c.name;
        EXPECT_LE(r.frames, c.frames + 30) << c.name;
        harness().teardown();
    }
}

TEST_F(RunnerBotTest, AStopEndsTheRunBetweenFrames) {
    bootToStillBoard();
    fill(std::vector<std::string>(9, "........."));
    BotOptions options;
    long frames = 0;
    options.stopRequested = [&frames] { return frames >= 10; };
    const BotResult r = velmora::runner::playLevel(*board(), options, collect(), [&] {
        step(1);
        ++frames;
    });
    EXPECT_EQ(r.outcome, BotOutcome::Interrupted);
    EXPECT_EQ(r.reason, "the run was stopped");
    EXPECT_EQ(r.frames, 10);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("outcome: interrupted (", 0), 0u) << lines.back();
}

TEST_F(RunnerBotTest, BoardStateReadsPopupsAndFlags) {
    bootToStillBoard();
    PuzzlePlay* b = board();
    EXPECT_EQ(velmora::runner::botBoardState(*b), BotBoardState::Ready);
    EXPECT_EQ(velmora::runner::botBusyReason(*b), "ready");
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const std::vector<Case> busy = {
        {"not in play", [b](bool on) { b->setIsPlayGame(!on); }},
        {"blocks moving", [b](bool on) { b->setMoving(on); }},
        {"a swap running", [b](bool on) { b->IsTickMoving = on; }},
        {"touch-disable flag 1 set", [](bool on) { game()->setTouchDisable(TOUCH_DISABLE_SECOND, on); }},
    };
    for (const Case& c : busy) {
        c.set(true);
        EXPECT_EQ(velmora::runner::botBoardState(*b), BotBoardState::Busy) << c.name;
        EXPECT_EQ(velmora::runner::botBusyReason(*b), c.name);
        c.set(false);
        EXPECT_EQ(velmora::runner::botBoardState(*b), BotBoardState::Ready) << c.name;
    }
    // Touch-disable flag 0 alone does not hold the player back.
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, true);
    EXPECT_EQ(velmora::runner::botBoardState(*b), BotBoardState::Ready);
    game()->setTouchDisable(TOUCH_DISABLE_FIRST, false);

    UIManager::GetInstance()->OpenPopup(POPUP_FAIL);
    EXPECT_EQ(velmora::runner::botBoardState(*b), BotBoardState::Failure);
    UIManager::GetInstance()->CloseAllPopup();
    for (int i = 0; i < 120 && UIManager::GetInstance()->IsOpenPopup(); ++i) step(1);
    UIManager::GetInstance()->OpenPopup(POPUP_SUCCESS);
    EXPECT_EQ(velmora::runner::botBoardState(*b), BotBoardState::Success);
}

TEST_F(RunnerBotTest, ARunWithoutAMoveOrPastItsCapStallsWithAReason) {
    bootToStillBoard();
    fill(std::vector<std::string>(9, "........."));
    BotOptions options;
    options.noSwapWaitSeconds = 0.5;
    BotResult r = velmora::runner::playLevel(*board(), options, collect());
    EXPECT_EQ(r.outcome, BotOutcome::Stalled);
    EXPECT_EQ(r.reason, "no legal swap on a board at rest");
    EXPECT_EQ(r.turns, 0);
    EXPECT_EQ(r.frames, 30);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("outcome: stalled (turns 0, score ", 0), 0u) << lines.back();

    // A board that never comes to rest: the frame cap ends the run.
    lines.clear();
    board()->setMoving(true);
    board()->setIsPlayGame(false);
    options.maxFrames = 10;
    r = velmora::runner::playLevel(*board(), options, collect());
    EXPECT_EQ(r.outcome, BotOutcome::Stalled);
    EXPECT_EQ(r.frames, 10);
    EXPECT_EQ(r.reason, "the frame cap was reached during the level's opening");
}

TEST_F(RunnerBotTest, PlaysSampleLevelOneToItsOutcome) {
    // A first launch starts level 1 when the title ends.
    ASSERT_TRUE(bootGame());
    runToTitleEnd();
    step(2);
    ASSERT_EQ(board()->getMapIndex(), 1);
    BotOptions options;
    const BotResult r = velmora::runner::playLevel(*board(), options, collect());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(r.outcome, BotOutcome::Stalled) << lines.back();
    EXPECT_GT(r.turns, 0);
    EXPECT_EQ(lines.back().rfind(std::string("outcome: ") + velmora::runner::outcomeName(r.outcome), 0), 0u)
        << lines.back();
    // The level opens with its stage lesson: both steps answered, one line each, before any turn.
    const std::vector<std::string> lesson = {"step 1 dragged (4, 5) to (4, 4)", "step 2 tapped the board's centre"};
    EXPECT_EQ(r.stageLesson, lesson);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "bot: the stage lesson of level 1, step 1: dragged (4, 5) to (4, 4)");
    EXPECT_EQ(lines[1], "bot: the stage lesson of level 1, step 2: tapped the board's centre");
    EXPECT_EQ(lines[2].rfind("turn 1: swap (", 0), 0u) << lines[2];
    EXPECT_TRUE(stageLessonOver());
    // Each turn prints its swap, the nine rows of the board and the status line.
    std::size_t turnLine = 0;
    while (turnLine < lines.size() && lines[turnLine].rfind("turn 1: swap (", 0) != 0) ++turnLine;
    ASSERT_LT(turnLine + 2, lines.size());
    const std::string& boardText = lines[turnLine + 1];
    EXPECT_EQ(std::count(boardText.begin(), boardText.end(), '\n'), 8);
    EXPECT_EQ(lines[turnLine + 2].rfind("score ", 0), 0u) << lines[turnLine + 2];
    EXPECT_NE(lines[turnLine + 2].find("moves left "), std::string::npos);
    EXPECT_NE(lines[turnLine + 2].find(" 1:"), std::string::npos) << "level 1's mission counts colour 1";
    if (r.outcome == BotOutcome::Success) {
        EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(POPUP_SUCCESS));
    } else {
        EXPECT_TRUE(UIManager::GetInstance()->IsOpenPopup(POPUP_FAIL));
    }
}

// The lesson's swipe on sample level 1 is a real match, whatever the random fill drew: the three
// blocks of row 4 are removed and scored before the next step shows.
TEST_F(RunnerBotTest, TheFirstLessonsSwipeMatchesOnSampleLevelOneForAnySeed) {
    for (std::uint32_t seed : {1u, 2u, 7u, 12345u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameBootOptions o;
        o.randomSeed = seed;
        ASSERT_TRUE(bootGame(o));
        runToTitleEnd();
        StageLessonAnswerer lesson;
        velmora::runner::StageLessonStep shown;
        int frames = 0;
        while (frames < 30 * kFps && lesson.answers().empty()) {
            lesson.beforeFrame(*board(), nullptr);
            step(1);
            ++frames;
        }
        ASSERT_EQ(lesson.answers(), std::vector<std::string>{"step 1 dragged (4, 5) to (4, 4)"});
        // Until the next step shows the blocks fall and refill; then the matched row is scored.
        while (frames < 30 * kFps && !(velmora::runner::stageLessonStep(shown) && shown.step == 2)) {
            step(1);
            ++frames;
        }
        ASSERT_EQ(shown.step, 2);
        EXPECT_GT(board()->getScore(), 0);
        EXPECT_TRUE(hasLog("[PuzzlePlay] Tutorial_MoveBlock 4 5 4 4")) << "the manager swapped the hand's cells";
        harness().teardown();
    }
}

// Each kind of step gets its touch (one line, the step ends, the lesson ends after its only row),
// or none when it asks for nothing a touch can do; then the bot's opening cap stalls the run and
// names the step. A stage without rows is no lesson: the bot plays its turns at once.
TEST_F(RunnerBotTest, EachKindOfStageLessonStepGetsItsTouchOrStallsWithTheStep) {
    struct Case {
        const char* name;
        const char* row;     // stage 1's only row, from "shape" to "ballon_text"
        const char* answer;  // the answer's text; null: no touch (a stall), "" no lesson at all
    };
    const std::vector<Case> cases = {
        {"a swipe to the right", "tuto_shape_t.png,0,1,1,1,3,4,4,4,4,4,1,1,0,0,0,170,150", "dragged (3, 4) to (4, 4)"},
        {"a swipe up", "tuto_shape_t.png,0,1,1,1,4,4,4,5,4,4,1,1,0,0,0,170,150", "dragged (4, 4) to (4, 5)"},
        {"a swipe without a hand", "tuto_shape_t.png,0,0,1,0,5,4,4,4,4,4,1,1,0,0,0,170,150", "dragged (5, 4) to (4, 4)"},
        {"a tap", "tuto_shape_circle.png,0,2,1,1,4,4,4,4,4,4,1,1,0,0,0,170,152", "tapped (4, 4)"},
        {"a board display", "tuto_shape_board.png,2,0,1,0,-1,-1,-1,-1,4,4,1,1,0,0,0,120,151",
         "tapped the board's centre"},
        {"the mission panel", "tuto_shape_mission.png,1,0,1,0,-1,-1,-1,-1,0,0,1,1,0,0,0,360,153",
         "tapped the board's centre"},
        {"a balloon without text", "tuto_shape_board.png,2,0,1,0,-1,-1,-1,-1,4,4,1,1,0,0,0,120,0",
         "tapped the board's centre"},
        {"a diagonal swipe", "tuto_shape_t.png,0,1,1,1,3,3,4,4,4,4,1,1,0,0,0,170,150", nullptr},
        {"a tap off the board", "tuto_shape_circle.png,0,2,1,1,9,4,9,4,4,4,1,1,0,0,0,170,152", nullptr},
        {"no hand cells", "tuto_shape_t.png,0,1,1,1,-1,-1,-1,-1,4,4,1,1,0,0,0,170,150", nullptr},
        {"rows of another stage only", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBootOptions o;
        o.assetOverrides["data/tutorial/tutorial_info.csv"] =
            std::string(kTutorialHeader) + (c.row ? std::string("1,") + c.row : std::string("5,-1,0,0,1,0,4,4,4,5,0,0,0,0,0,0,0,0,150")) + "\r\n";
        ASSERT_TRUE(bootGame(o));
        runToTitleEnd();
        step(2);
        ASSERT_EQ(board()->getMapIndex(), 1);
        lines.clear();
        BotOptions options;
        options.printBoards = false;
        options.openingCapSeconds = 20.0;
        options.maxFrames = 40 * kFps;
        const BotResult r = velmora::runner::playLevel(*board(), options, collect());
        ASSERT_FALSE(lines.empty());
        if (!c.answer) {
            EXPECT_EQ(r.outcome, BotOutcome::Stalled);
            EXPECT_EQ(r.reason.rfind("play did not begin within 20 s (", 0), 0u) << r.reason;
            EXPECT_NE(r.reason.find("the stage lesson holds the board (step 1 on show, shape_type 0, hand_action "),
                      std::string::npos)
                << r.reason;
            EXPECT_NE(r.reason.find("which asks for no touch the bot makes)"), std::string::npos) << r.reason;
            EXPECT_TRUE(r.stageLesson.empty());
            EXPECT_EQ(r.turns, 0);
            EXPECT_TRUE(velmora::runner::stageLessonRoutesTouches());
        } else if (*c.answer == 0) {
            EXPECT_TRUE(r.stageLesson.empty());
            EXPECT_EQ(lines[0].rfind("turn 1: swap (", 0), 0u) << lines[0];
        } else {
            EXPECT_EQ(r.stageLesson, std::vector<std::string>{std::string("step 1 ") + c.answer});
            EXPECT_EQ(lines[0], std::string("bot: the stage lesson of level 1, step 1: ") + c.answer);
            EXPECT_TRUE(stageLessonOver());
            EXPECT_GT(r.turns, 0) << "the bot plays on after the lesson: " << lines.back();
        }
        harness().teardown();
    }
}

}  // namespace
