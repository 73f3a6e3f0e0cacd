// The stage tutorial on the booted game with a small tutorial table of its own: preparing a stage,
// the idle retry, board and mission-panel steps with their production and analytics, the hand,
// the swipe and tap rules, display steps, the next step, the finish and the skip, rows found by
// their step number, the pending delay that a new level cancels, hand cells off the board, the
// bounded shape name, the manager's own production and the HUD's refusals while a lesson runs.
#include <cmath>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "common/MathManager.h"
#include "game_fixture.h"
#include "hud/HudTypes.h"
#include "hud/UIInGameItemHud.h"
#include "hud/UIInGameOptionButton.h"
#include "platform/clip.h"
#include "platform/input.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/UserSaveData.h"
#include "tutorial/GameProductionFocusingBallon.h"
#include "tutorial/ProductionManager.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using platform::Vec2;
using Row = DataInfo::tagTUTORIALDATACELL;

constexpr const char* kTablePath = "data/tutorial/tutorial_info.csv";
// Stage 1: a board swipe, a board display step, a mission-panel step, a tap step. Stage 2 starts
// at step 2. Stage 3 lists step 2 before step 1. Stage 4 is the single row the tables rewrite.
// Stage 5: a mission-panel first step with hand cells. Stage 6: a display step with a tap hand,
// then a mission-panel step. Stage 7 has no rows.
constexpr const char* kTable =
    "stage,shape,shape_type,hand_action,step,use_hand,hand_start_mappos_x,hand_start_mappos_y,hand_end_mappos_x,"
    "hand_end_mappos_y,shape_pos_x,shape_pos_y,shape_size_w,shape_size_h,shape_rotation,shape_achor_x,shape_achor_y,"
    "ballon_pos_y,ballon_text\r\n"
    "1,tuto_shape_a.png,0,1,1,1,4,5,4,4,4,4,1.5,2,90,0,0.5,500,901\r\n"
    "1,tuto_shape_b.png,2,0,2,0,-1,-1,-1,-1,2,2,1,1,0,0.5,0,450,902\r\n"
    "1,tuto_shape_c.png,1,0,3,0,-1,-1,-1,-1,0,0,1,1,0,0,0,400,903\r\n"
    "1,tuto_shape_d.png,0,2,4,1,2,3,-1,-1,2,3,1,1,0,0,0,420,904\r\n"
    "2,tuto_shape_b.png,2,0,2,0,-1,-1,-1,-1,2,2,1,1,0,0,0,450,902\r\n"
    "3,tuto_shape_d.png,0,2,2,1,1,1,-1,-1,1,1,1,1,0,0,0,420,904\r\n"
    "3,tuto_shape_b.png,2,0,1,0,-1,-1,-1,-1,2,2,1,1,0,0,0,450,902\r\n"
    "4,tuto_shape_a.png,0,1,1,1,4,5,4,4,4,4,1,1,0,0,0,500,901\r\n"
    "5,tuto_shape_c.png,1,1,1,1,3,3,4,3,0,0,2,2,45,0,0,400,903\r\n"
    "6,tuto_shape_b.png,2,2,1,1,2,3,-1,-1,2,3,1,1,0,0,0,450,902\r\n"
    "6,tuto_shape_c.png,1,0,2,0,-1,-1,-1,-1,0,0,1,1,0,0,0,400,903\r\n";

// The board's first call comes 0.5 s after the start of play; a few frames past it.
constexpr int kFirstStepFrames = 34;
constexpr int kSecond = 60;
// The balloon's 0.3 s wait and 0.5 s rise, with room.
constexpr int kBalloonFrames = 55;
// The factor of a board hole on a 1560 x 720 screen, and of a mission-panel hole.
constexpr float kBoardFactor = 0.97f;
constexpr float kPositionTolerance = 0.01f;
constexpr const char* kAnalyticsMethod = "FirebaseAnalyticsSendLog";
constexpr const char* kOffBoardLog = "[PuzzleTutorialManager] step 1: hand cell off the board";

class StageTutorialTest : public velmora::test::GameFixture {
protected:
    // The screen the game boots on.
    virtual platform::Size frameSize() const { return platform::Size(1560.f, 720.f); }

    void SetUp() override {
        velmora::test::GameBootOptions options;
        options.assetOverrides[kTablePath] = kTable;
        options.frameSize = frameSize();
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(60 * 8);
        UIManager::GetInstance()->CloseAllPopup();
        for (int i = 0; i < 120 && UIManager::GetInstance()->IsOpenPopup(); ++i) step(1);
        ASSERT_FALSE(UIManager::GetInstance()->IsOpenPopup());
        // The first launch's own lesson of level 1 is put away; each test starts the stage it needs.
        manager()->fnTutorialGetOutByForced();
        step(2);
        ASSERT_FALSE(productionPlaying());
    }

    static PuzzleTutorialManager* manager() { return PuzzleTutorialManager::GetInstance(); }
    static PuzzlePlay* board() { return game()->getPuzzlePlay(); }
    static Vec2 cell(int col, int row) { return game()->fnGetBlockOriPos_WorldPosition(col, row); }
    static platform::Size pitch() { return manager()->getCellPitch(); }
    static GameProductionFocusingBallon* production() {
        ProductionManager* productions = ProductionManager::PeekInstance();
        return productions ? productions->getProduction() : nullptr;
    }
    static bool productionPlaying() {
        ProductionManager* productions = ProductionManager::PeekInstance();
        return productions && productions->fnProductionPlaying(false);
    }
    static DataInfo::tagTUTORIALDATA* stageRows(int stage) {
        return UserSaveData::GetInstance()->fnGetTutorialDataAtStage(stage);
    }
    // The single row of stage 4, rewritten by a table case.
    static Row* rewritableRow() {
        DataInfo::tagTUTORIALDATA* rows = stageRows(4);
        return rows && rows->vecCells.size() == 1 ? rows->vecCells[0] : nullptr;
    }
    static void setHandCells(Row* row, int action, Vec2 start, Vec2 end) {
        row->nHandAction = action;
        row->fHandStartMapPosX = start.x;
        row->fHandStartMapPosY = start.y;
        row->fHandEndMapPosX = end.x;
        row->fHandEndMapPosY = end.y;
    }

    // Waits for a still board, then starts play of level `stage` as the board does after its
    // start show (its first step is due 0.5 s later).
    void prepareStage(int stage) {
        for (int i = 0; i < 600 && !game()->fnPuzzlePlayMatchCheck(false, false); ++i) step(1);
        ASSERT_TRUE(game()->fnPuzzlePlayMatchCheck(false, false)) << "the board does not settle";
        UserSaveData::GetInstance()->setGameClearCount(stage - 1);
        board()->PlayTutorial_at_MapIndex();
    }
    // The same, run until the first step shows.
    void startStage(int stage) {
        prepareStage(stage);
        step(kFirstStepFrames);
        // A board still settling from the case before shows it at a later check.
        for (int i = 0; i < 3 * kSecond && manager()->getStep() != 1; ++i) step(1);
        ASSERT_EQ(manager()->getStep(), 1);
        ASSERT_TRUE(manager()->isRoutingTouches());
    }

    void down(const Vec2& p) { harness().touchDown(p.x, p.y); }
    void moveTo(const Vec2& p) { harness().touchMove(p.x, p.y); }
    void up(const Vec2& p) { harness().touchUp(p.x, p.y); }
    void tapAt(const Vec2& p) {
        down(p);
        up(p);
    }

    std::vector<std::string> lastAnalytics() const {
        const auto sent = javaCalls(kAnalyticsMethod);
        return sent.empty() ? std::vector<std::string>() : sent.back().args;
    }
    // True when a touch begun now reaches the board's own handling.
    bool touchReachesBoard(const Vec2& p) {
        const std::size_t mark = logMark();
        tapAt(p);
        return !logStartingWith("[PuzzlePlay] TouchBegin_CheckPuzzle", mark).empty();
    }
};

// ---- set-up and the idle retry ----------------------------------------------------------------

TEST_F(StageTutorialTest, PreparingAStageLoadsItsRowsAtStepZeroAndMeasuresTheBoardPitch) {
    prepareStage(1);
    ASSERT_NE(stageRows(1), nullptr);
    EXPECT_EQ(manager()->getTutorialData(), stageRows(1));
    EXPECT_EQ(manager()->getTutorialData()->vecCells.size(), 4u);
    EXPECT_EQ(manager()->getStep(), 0);
    EXPECT_FALSE(manager()->getisTutorialFinish());
    EXPECT_TRUE(manager()->isRoutingTouches());
    EXPECT_FLOAT_EQ(pitch().width, cell(5, 4).x - cell(4, 4).x);
    EXPECT_FLOAT_EQ(pitch().height, cell(4, 5).y - cell(4, 4).y);
    EXPECT_NEAR(pitch().width, 76.f * kBoardFactor, 0.01f);
    EXPECT_NEAR(pitch().height, 75.f * kBoardFactor, 0.01f);  // rows grow upward

    // A stage without rows: nothing routed, nothing shown, the board takes the touch. (Level 7
    // would start the first item's lesson instead: it counts as done here.)
    DataInfo* open = UserSaveData::GetInstance()->GetDataInfo(UserSaveData::OPEN_INFO);
    ASSERT_NE(open, nullptr);
    open->SetFinishEventInfo(DataInfo::OPEN_TUTO_INGAME_ITEM_1, true);
    prepareStage(7);
    EXPECT_EQ(manager()->getTutorialData(), nullptr);
    EXPECT_FALSE(manager()->isRoutingTouches());
    step(kFirstStepFrames + kSecond);
    EXPECT_EQ(manager()->getStep(), 0);
    EXPECT_FALSE(productionPlaying());
    EXPECT_TRUE(touchReachesBoard(cell(0, 0)));
}

TEST_F(StageTutorialTest, AStepWaitsForTheIdleBoardAndLooksAgainEverySecond) {
    prepareStage(1);
    board()->setIsBalloonAction(true);  // a balloon action keeps the board busy
    step(kFirstStepFrames);  // the first call finds the board busy
    EXPECT_EQ(manager()->getStep(), 0);
    EXPECT_FALSE(productionPlaying());
    step(40);  // about 1.2 s: the retry is due at 1.5 s
    board()->setIsBalloonAction(false);
    step(8);
    EXPECT_EQ(manager()->getStep(), 0) << "shown before the next check";
    step(14);
    EXPECT_EQ(manager()->getStep(), 1);
    EXPECT_TRUE(productionPlaying());
    // One pending check only: nothing more shows on its own.
    step(3 * kSecond);
    EXPECT_EQ(manager()->getStep(), 1);
}

// ---- what a step shows --------------------------------------------------------------------------

TEST_F(StageTutorialTest, BoardAndMissionPanelStepsAskTheProductionForTheirHoleAndReportTheStep) {
    struct Case {
        const char* name;
        int stage;
        bool board;            // a board step (else the mission panel)
        Vec2 anchor;           // the hole's offset in pitches (board steps)
        Vec2 scale;            // the stencil's scale
        float rotation;
        float balloonY;
        bool bowwow;
        bool hand;
    };
    const Case cases[] = {
        {"board swipe", 1, true, Vec2(0.f, 0.5f), Vec2(1.5f * kBoardFactor, 2.f * kBoardFactor), 90.f, 500.f, true,
         true},
        // The mission panel passes step 0 and size 1, so it is silent and the row's size is unused.
        {"mission panel", 5, false, Vec2(), Vec2(kBoardFactor, kBoardFactor), 0.f, 400.f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t sounds = soundPlays("sound/Bowwow.ogg").size();
        startStage(c.stage);
        GameProductionFocusingBallon* shown = production();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->getShapeStencil(), nullptr);
        ASSERT_NE(shown->getShapeClipper(), nullptr);
        Vec2 centre;
        if (c.board) {
            centre = cell(4, 4) + Vec2(c.anchor.x * pitch().width, c.anchor.y * pitch().height);
        } else {
            UIBaseBtn* panel = UIManager::GetInstance()->FindUIBtn(UI_TYPE_INGAME_MISSION_HUD);
            ASSERT_NE(panel, nullptr);
            centre = panel->parent()->toWorld(panel->position()) + Vec2(0.f, 20.f);
        }
        const Vec2 hole = shown->getShapeClipper()->toWorld(shown->getShapeStencil()->position());
        EXPECT_NEAR(hole.x, centre.x, kPositionTolerance);
        EXPECT_NEAR(hole.y, centre.y, kPositionTolerance);
        EXPECT_FLOAT_EQ(shown->getShapeStencil()->scaleX(), c.scale.x);
        EXPECT_FLOAT_EQ(shown->getShapeStencil()->scaleY(), c.scale.y);
        EXPECT_FLOAT_EQ(shown->getShapeStencil()->rotation(), c.rotation);
        EXPECT_EQ(lastAnalytics(), (std::vector<std::string>{"Tutorial InGame", "tutorial_index", "0", "tutorial_step",
                                                             "1", "Empty", "Empty"}));
        EXPECT_EQ(manager()->getTutorialHand() != nullptr, c.hand);
        step(kBalloonFrames);
        // "Bowwow" starts with the balloon's rise.
        EXPECT_EQ(soundPlays("sound/Bowwow.ogg").size(), sounds + (c.bowwow ? 1u : 0u));
        ASSERT_NE(shown->getBallon(), nullptr);
        EXPECT_TRUE(shown->getBallon()->isVisible());
        EXPECT_NEAR(shown->getBallon()->position().x, 0.4f * 1560.f, kPositionTolerance);
        EXPECT_NEAR(shown->getBallon()->position().y, c.balloonY, kPositionTolerance);
        if (!c.board) {
            // The mission panel ignores the swipe of its row's hand cells; the release ends it.
            const std::size_t mark = logMark();
            down(cell(3, 3));
            moveTo(cell(4, 3) + Vec2(pitch().width, 0.f));
            EXPECT_TRUE(logStartingWith("[PuzzlePlay] Tutorial_MoveBlock", mark).empty());
            EXPECT_FALSE(manager()->getisTutorialFinish());
            up(cell(4, 3));
            EXPECT_TRUE(manager()->getisTutorialFinish());
        }
        manager()->fnTutorialGetOutByForced();
        step(2);
    }
}

// A screen 1872 x 720 shows 1560 x 600 of the design, from (0, 60): board holes shrink with the
// height, mission-panel holes do not, and the balloon stands at the table's height over the
// visible origin, counted once.
class StageTutorialShortScreenTest : public StageTutorialTest {
protected:
    platform::Size frameSize() const override { return platform::Size(1872.f, 720.f); }
};

TEST_F(StageTutorialShortScreenTest, BoardHolesFollowTheScreenAndTheBalloonStandsOverTheVisibleOrigin) {
    const Vec2 origin = runtime().visibleOrigin();
    ASSERT_NEAR(runtime().visibleSize().height, 600.f, 0.01f);
    ASSERT_NEAR(origin.y, 60.f, 0.01f);
    const float factor = kBoardFactor * 600.f / 720.f;
    struct Case {
        const char* name;
        int stage;
        Vec2 scale;
        float balloonY;
    };
    const Case cases[] = {
        {"board", 1, Vec2(1.5f * factor, 2.f * factor), 500.f},
        {"mission panel", 5, Vec2(kBoardFactor, kBoardFactor), 400.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startStage(c.stage);
        GameProductionFocusingBallon* shown = production();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->getShapeStencil(), nullptr);
        EXPECT_NEAR(shown->getShapeStencil()->scaleX(), c.scale.x, 1e-4f);
        EXPECT_NEAR(shown->getShapeStencil()->scaleY(), c.scale.y, 1e-4f);
        step(kBalloonFrames);
        ASSERT_NE(shown->getBallon(), nullptr);
        const Vec2 balloon = shown->toWorld(shown->getBallon()->position());
        EXPECT_NEAR(balloon.x, origin.x + 0.4f * runtime().visibleSize().width, kPositionTolerance);
        EXPECT_NEAR(balloon.y, origin.y + c.balloonY, kPositionTolerance);
        manager()->fnTutorialGetOutByForced();
        step(2);
    }
}

TEST_F(StageTutorialTest, TheHandPlaysTheSwipeOfItsDirectionOrTheTap) {
    struct Case {
        const char* name;
        int action;
        Vec2 start, end;
        const char* animation;  // null: the hand stands at its start
        bool hand;
    };
    const Case cases[] = {
        {"left", 1, Vec2(4, 4), Vec2(3, 4), "01", true},
        {"right", 1, Vec2(4, 4), Vec2(5, 4), "02", true},
        {"down", 1, Vec2(4, 5), Vec2(4, 4), "03", true},
        {"up", 1, Vec2(4, 4), Vec2(4, 5), nullptr, true},
        {"diagonal", 1, Vec2(4, 4), Vec2(5, 3), nullptr, true},
        {"tap", 2, Vec2(2, 3), Vec2(-1, -1), "04", true},
        {"no hand", 0, Vec2(4, 4), Vec2(3, 4), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row* row = rewritableRow();
        ASSERT_NE(row, nullptr);
        setHandCells(row, c.action, c.start, c.end);
        startStage(4);
        platform::SkeletonNode* hand = manager()->getTutorialHand();
        ASSERT_EQ(hand != nullptr, c.hand);
        if (hand) {
            EXPECT_EQ(hand->parent(), manager());
            EXPECT_EQ(hand->localZOrder(), 100);
            EXPECT_FLOAT_EQ(hand->globalZOrder(), 10.f);
            EXPECT_FLOAT_EQ(hand->scale(), 0.29f * MathManager::getShareGameMath()->fnScreenViewSizeScale());
            EXPECT_EQ(hand->anchorPoint(), Vec2(0.5f, 0.5f));
            const Vec2 at = manager()->toWorld(hand->position());
            const Vec2 start = cell(int(c.start.x), int(c.start.y));
            EXPECT_NEAR(at.x, start.x, kPositionTolerance);
            EXPECT_NEAR(at.y, start.y, kPositionTolerance);
            platform::TrackState* track = hand->current(0);
            if (c.animation) {
                ASSERT_NE(track, nullptr);
                EXPECT_EQ(track->name(), c.animation);
                EXPECT_TRUE(track->loop());
            } else {
                EXPECT_EQ(track, nullptr);
            }
        }
        manager()->fnTutorialGetOutByForced();
        step(2);
    }
}

// ---- the touch rules ----------------------------------------------------------------------------

TEST_F(StageTutorialTest, ASwipeThatBeginsOnAStepCellAndTravelsPastItsShareSwapsTheCells) {
    struct Case {
        const char* name;
        Vec2 start, end;  // the hand cells
        Vec2 began;       // the cell the touch begins on
        Vec2 travel;      // in pitches; the exact share when `exact`
        bool exact;
        const char* swap;  // the board's swap, null for none
    };
    const Case cases[] = {
        {"down from the start cell", Vec2(4, 5), Vec2(4, 4), Vec2(4, 5), Vec2(0.f, -0.56f), false, "4 5 4 4"},
        {"at the share", Vec2(4, 5), Vec2(4, 4), Vec2(4, 5), Vec2(0.f, -1.f), true, nullptr},
        {"from the end cell swaps back", Vec2(4, 5), Vec2(4, 4), Vec2(4, 4), Vec2(0.f, -0.6f), false, "4 4 4 5"},
        {"the other way along the axis", Vec2(4, 5), Vec2(4, 4), Vec2(4, 4), Vec2(0.f, 0.6f), false, "4 4 4 5"},
        {"across the axis", Vec2(4, 5), Vec2(4, 4), Vec2(4, 5), Vec2(2.f, 0.f), false, nullptr},
        {"begun outside both cells", Vec2(4, 5), Vec2(4, 4), Vec2(6, 6), Vec2(0.f, -3.f), false, nullptr},
        {"leftward from the end cell", Vec2(3, 4), Vec2(4, 4), Vec2(4, 4), Vec2(-0.6f, 0.f), false, "4 4 3 4"},
        {"diagonal cells", Vec2(4, 4), Vec2(5, 5), Vec2(4, 4), Vec2(1.f, 1.f), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row* row = rewritableRow();
        ASSERT_NE(row, nullptr);
        setHandCells(row, 1, c.start, c.end);
        startStage(4);
        const Vec2 from = cell(int(c.began.x), int(c.began.y));
        Vec2 to = from + Vec2(c.travel.x * pitch().width, c.travel.y * pitch().height);
        if (c.exact) {
            // A move of 0.55 pitch heights, as close as floats measure it without passing it.
            const float limit = PuzzleTutorialManager::kSwipeShare * pitch().height;
            float y = from.y - limit;
            while (std::fabs(y - from.y) > limit) y = std::nextafter(y, from.y);
            ASSERT_LE(std::fabs(y - from.y), limit);
            ASSERT_GT(std::fabs(std::nextafter(y, -1.0e9f) - from.y), limit);
            to = Vec2(from.x, y);
        }
        const std::size_t mark = logMark();
        down(from);
        moveTo(to);
        up(to);
        const auto swaps = logStartingWith("[PuzzlePlay] Tutorial_MoveBlock", mark);
        if (c.swap) {
            ASSERT_EQ(swaps.size(), 1u);
            EXPECT_EQ(swaps[0], std::string("[PuzzlePlay] Tutorial_MoveBlock ") + c.swap);
            EXPECT_TRUE(manager()->getisTutorialFinish()) << "the only step ended";
        } else {
            EXPECT_TRUE(swaps.empty());
            EXPECT_FALSE(manager()->getisTutorialFinish());
            EXPECT_TRUE(logStartingWith("[PuzzlePlay] TouchBegin_CheckPuzzle", mark).empty());
            manager()->fnTutorialGetOutByForced();
        }
        step(2);
    }
}

TEST_F(StageTutorialTest, ATapStepEndsOnlyOnAReleaseInsideTheSquareWhereItBegan) {
    struct Case {
        const char* name;
        Vec2 downOffset, upOffset;  // from the tap cell's centre, in pitches
        bool fires;
    };
    const Case cases[] = {
        {"released inside", Vec2(0.2f, 0.f), Vec2(-0.3f, 0.3f), true},
        {"released outside", Vec2(0.f, 0.f), Vec2(1.2f, 0.f), false},
        {"begun outside", Vec2(0.f, 1.5f), Vec2(0.f, 0.f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row* row = rewritableRow();
        ASSERT_NE(row, nullptr);
        setHandCells(row, 2, Vec2(2, 3), Vec2(-1, -1));
        startStage(4);
        const Vec2 centre = cell(2, 3);
        const std::size_t mark = logMark();
        down(centre + Vec2(c.downOffset.x * pitch().width, c.downOffset.y * pitch().height));
        up(centre + Vec2(c.upOffset.x * pitch().width, c.upOffset.y * pitch().height));
        const auto fired = logStartingWith("[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem", mark);
        EXPECT_EQ(fired.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            EXPECT_EQ(fired[0], "[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem 2 3");
        }
        EXPECT_EQ(manager()->getisTutorialFinish(), c.fires);
        if (!c.fires) manager()->fnTutorialGetOutByForced();
        step(2);
    }
}

TEST_F(StageTutorialTest, ADisplayStepEndsOnAnyTapAndTheNextFollowsOneSecondLaterThenTheBoardIsFree) {
    startStage(6);
    platform::SkeletonNode* hand = manager()->getTutorialHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->isVisible());
    ASSERT_TRUE(productionPlaying());

    tapAt(Vec2(60.f, 660.f));  // far from any step cell
    EXPECT_TRUE(manager()->getStepClosing());
    EXPECT_FALSE(hand->isVisible());
    step(1);
    EXPECT_FALSE(productionPlaying()) << "released at once";
    // Touches while the step closes change nothing.
    tapAt(Vec2(60.f, 660.f));
    EXPECT_EQ(manager()->getStep(), 1);
    step(kSecond - 6);
    EXPECT_EQ(manager()->getStep(), 1);
    step(8);
    EXPECT_EQ(manager()->getStep(), 2);
    EXPECT_FALSE(manager()->getStepClosing());
    EXPECT_EQ(manager()->getTutorialHand(), nullptr) << "the mission panel has no hand";
    EXPECT_TRUE(productionPlaying());

    // The last step: any tap finishes the lesson, and the next touch is the board's.
    tapAt(Vec2(60.f, 660.f));
    EXPECT_TRUE(manager()->getisTutorialFinish());
    EXPECT_FALSE(manager()->isRoutingTouches());
    step(1);
    EXPECT_FALSE(productionPlaying());
    EXPECT_TRUE(touchReachesBoard(cell(0, 0)));
    step(2 * kSecond);
    EXPECT_EQ(manager()->getStep(), 2) << "nothing more is scheduled";
}

TEST_F(StageTutorialTest, TheSkipButtonReportsTheStepAndFinishesTheLesson) {
    startStage(1);
    step(kBalloonFrames);
    GameProductionFocusingBallon* shown = production();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getSkipButton(), nullptr);
    auto tapped = harness().tapNode(shown->getSkipButton());
    ASSERT_TRUE(tapped) << tapped.error;
    EXPECT_EQ(lastAnalytics(), (std::vector<std::string>{"Tutorial InGame", "tutorial_index", "0", "tutorial_step", "1",
                                                         "tutorial_skip", "1"}));
    EXPECT_TRUE(manager()->getisTutorialFinish());
    EXPECT_EQ(manager()->getTutorialHand(), nullptr);
    step(1);
    EXPECT_FALSE(productionPlaying());
    EXPECT_TRUE(touchReachesBoard(cell(4, 4)));
    step(2 * kSecond);
    EXPECT_EQ(manager()->getStep(), 1);
}

// ---- rows by step number, the pending delay, cells off the board --------------------------------

TEST_F(StageTutorialTest, AStepNumberNoRowCarriesFinishesTheLessonAndRowsAreFoundByTheirStep) {
    // Stage 2 starts at step 2: step 1 has no row.
    prepareStage(2);
    step(kFirstStepFrames);
    EXPECT_TRUE(manager()->getisTutorialFinish());
    EXPECT_FALSE(manager()->isRoutingTouches());
    EXPECT_FALSE(productionPlaying());
    EXPECT_TRUE(touchReachesBoard(cell(0, 0)));

    // Stage 3 lists step 2 first: step 1 is the display row at position 1.
    startStage(3);
    int index = -1;
    ASSERT_NE(manager()->getCurrentCell(&index), nullptr);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(lastAnalytics().size(), 7u);
    EXPECT_EQ(lastAnalytics()[2], "1");
    tapAt(Vec2(60.f, 660.f));  // a display step: any tap
    step(kSecond + 4);
    ASSERT_EQ(manager()->getStep(), 2);
    ASSERT_NE(manager()->getCurrentCell(&index), nullptr);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(lastAnalytics().size(), 7u);
    EXPECT_EQ(lastAnalytics()[2], "0");
    ASSERT_NE(manager()->getTutorialHand(), nullptr);
    const Vec2 at = manager()->toWorld(manager()->getTutorialHand()->position());
    EXPECT_NEAR(at.x, cell(1, 1).x, kPositionTolerance);
    EXPECT_NEAR(at.y, cell(1, 1).y, kPositionTolerance);
    ASSERT_NE(manager()->getTutorialHand()->current(0), nullptr);
    EXPECT_EQ(manager()->getTutorialHand()->current(0)->name(), "04");
}

TEST_F(StageTutorialTest, ANewLevelCancelsAStepThatWasStillDue) {
    struct Case {
        const char* name;
        bool retry;  // the board settles (a retry is due) rather than a step closing
    };
    for (const Case& c : {Case{"next step", false}, Case{"retry", true}}) {
        SCOPED_TRACE(c.name);
        if (c.retry) {
            prepareStage(6);
            board()->setIsBalloonAction(true);
            step(kFirstStepFrames);  // a check finds the board busy: the next is due in 1 s
            ASSERT_EQ(manager()->getStep(), 0);
            board()->setIsBalloonAction(false);
        } else {
            startStage(6);
            tapAt(Vec2(60.f, 660.f));  // step 2 is due in 1 s
            ASSERT_TRUE(manager()->getStepClosing());
        }
        step(40);
        // The next level begins: its first step is due 0.5 s later, after the old delay's time.
        UserSaveData::GetInstance()->setGameClearCount(0);
        board()->PlayTutorial_at_MapIndex();
        EXPECT_FALSE(manager()->getStepClosing());
        step(24);  // the old delay would have fired by now
        EXPECT_EQ(manager()->getStep(), 0);
        step(kFirstStepFrames - 24);
        EXPECT_EQ(manager()->getStep(), 1);
        EXPECT_EQ(manager()->getTutorialData(), stageRows(1));
        step(2 * kSecond);
        EXPECT_EQ(manager()->getStep(), 1) << "the stage's first step was not skipped";
        manager()->fnTutorialGetOutByForced();
        step(2);
    }
}

TEST_F(StageTutorialTest, AHandCellOffTheBoardIsNoCellAndIsLoggedOncePerStep) {
    struct Case {
        const char* name;
        int action;
        Vec2 start, end;
        Vec2 touch;  // a board cell touched and swiped down from
    };
    const Case cases[] = {
        {"the defaults", 1, Vec2(-1, -1), Vec2(-1, -1), Vec2(0, 0)},
        {"past the top edge", 1, Vec2(4, 9), Vec2(4, 8), Vec2(4, 8)},
        {"a tap off the right edge", 2, Vec2(9, 0), Vec2(-1, -1), Vec2(8, 0)},
        {"a negative column", 1, Vec2(-2, 3), Vec2(-1, 3), Vec2(0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row* row = rewritableRow();
        ASSERT_NE(row, nullptr);
        setHandCells(row, c.action, c.start, c.end);
        const std::size_t mark = logMark();
        startStage(4);
        EXPECT_EQ(manager()->getTutorialHand(), nullptr);
        const Vec2 from = cell(int(c.touch.x), int(c.touch.y));
        for (int i = 0; i < 2; ++i) {
            down(from);
            moveTo(from + Vec2(0.f, -2.f * pitch().height));
            up(from);
        }
        EXPECT_TRUE(logStartingWith("[PuzzlePlay] Tutorial_MoveBlock", mark).empty());
        EXPECT_TRUE(logStartingWith("[PuzzlePlay] fnTutorialDelay_SpecialCrash_for_UseItem", mark).empty());
        EXPECT_FALSE(manager()->getisTutorialFinish());
        EXPECT_EQ(logStartingWith(kOffBoardLog, mark).size(), 1u);
        manager()->fnTutorialGetOutByForced();
        step(2);
    }
}

TEST_F(StageTutorialTest, AShapeNameIsBoundedAndNeverFormatted) {
    struct Case {
        const char* name;
        std::string shape;
        bool hole;
    };
    const Case cases[] = {
        {"the longest name", std::string(PuzzleTutorialManager::kMaxShapeName - 4, 's') + ".png", true},
        {"one byte more", std::string(PuzzleTutorialManager::kMaxShapeName - 3, 's') + ".png", false},
        {"format characters", "tuto_%s%n%d.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row* row = rewritableRow();
        ASSERT_NE(row, nullptr);
        row->strShape = c.shape;
        setHandCells(row, 1, Vec2(4, 5), Vec2(4, 4));
        const std::size_t mark = logMark();
        startStage(4);
        GameProductionFocusingBallon* shown = production();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getShapeStencil() != nullptr, c.hole);
        if (c.hole) {
            EXPECT_EQ(shown->getShapeStencil()->frameName(), c.shape);
        }
        EXPECT_EQ(logStartingWith("[PuzzleTutorialManager] step 1: a shape name of", mark).size(), c.hole ? 0u : 1u);
        // The step's balloon and rules stay.
        step(kBalloonFrames);
        ASSERT_NE(shown->getBallon(), nullptr);
        EXPECT_TRUE(shown->getBallon()->isVisible());
        EXPECT_TRUE(manager()->isRoutingTouches());
        manager()->fnTutorialGetOutByForced();
        step(2);
    }
}

// ---- the manager's own production and the HUD's refusals ---------------------------------------

TEST_F(StageTutorialTest, TheOwnProductionIsOpenExactlyWhileItExistsAndIsVisible) {
    EXPECT_FALSE(manager()->IsOpenTutorial());
    EXPECT_FLOAT_EQ(manager()->fnGameProductionFocusingBallonGetOutAction(3), 0.f);
    // A running stage step is the shared production's, not the manager's own.
    startStage(1);
    EXPECT_FALSE(manager()->IsOpenTutorial());
    manager()->fnTutorialGetOutByForced();
    step(2);

    manager()->fnGameProductionFocusingBallon(true, Vec2(780.f, 360.f), platform::Size(200.f, 100.f), 3, 901,
                                              Vec2(260.f, 400.f), true);
    GameProductionFocusingBallon* own = manager()->getOwnProduction();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->parent(), manager());
    EXPECT_NE(own->getFocusTouchButton(), nullptr);
    EXPECT_TRUE(manager()->IsOpenTutorial());
    EXPECT_FALSE(TutorialManager::GetInstance()->IsOpenTutorial());
    EXPECT_FALSE(productionPlaying());
    EXPECT_FLOAT_EQ(manager()->fnGameProductionFocusingBallonGetOutAction(3), 0.3f);
    own->setVisible(false);
    EXPECT_FALSE(manager()->IsOpenTutorial());
    own->setVisible(true);
    // Hide: the plain focus asked for removal, so the production goes.
    manager()->fnGameProductionFocusingBallon(false, Vec2(), platform::Size(), 0, 0, Vec2(), false);
    EXPECT_EQ(manager()->getOwnProduction(), nullptr);
    EXPECT_FALSE(manager()->IsOpenTutorial());
    step(2);
}

TEST_F(StageTutorialTest, TheBackKeyTheItemBarAndTheOptionButtonRefuseWhileTheLessonRuns) {
    startStage(6);
    auto* items = dynamic_cast<UIInGameItemHud*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_INGAME_ITEM_HUD));
    auto* option = dynamic_cast<UIInGameOptionButton*>(UIManager::GetInstance()->FindUIBtn(UI_TYPE_INGAME_OPTION_BTN));
    ASSERT_NE(items, nullptr);
    ASSERT_NE(option, nullptr);
    step(10);
    harness().key(platform::kKeyBack);
    step(12);
    EXPECT_EQ(option->globalZOrder(), 0.f) << "the back key opened the options";
    EXPECT_FALSE(items->touchEvent(items->GetInGameItemBtn(0), platform::ui::kTouchEnded));
    EXPECT_FALSE(option->touchEvent(option, platform::ui::kTouchEnded));
    EXPECT_EQ(option->globalZOrder(), 0.f);

    // Once the lesson is over the same back key opens the options.
    manager()->fnTutorialGetOutByForced();
    step(12);
    harness().key(platform::kKeyBack);
    step(12);
    EXPECT_EQ(option->globalZOrder(), 1.f);
}

}  // namespace
