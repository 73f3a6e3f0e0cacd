// The special-block lessons on a still board: each lesson's hole by the board's scale, its held
// event and the flags it holds; the guided swap of feature 27 and its hand-over to feature 38 from
// inside the queue's own release; a skip, which starts no successor and does not carry over to
// the next run; the lessons without a follow-up; a lesson without a board; and the queue rules the
// hand-over rests on (a queued record never starts at once, a release action may stop the queue
// node's actions, itself among them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "game_fixture.h"
#include "tutorial_hole.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/clip.h"
#include "platform/nineslice.h"
#include "platform/ui_button.h"
#include "savedata/DataInfo.h"
#include "savedata/UserSaveData.h"
#include "tutorial/TutorialActionBlock.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"
#include "ui/UIManager.h"

namespace velmora::test {
namespace {

constexpr float kNear = 0.01f;
// Frames that let a started lesson's event start and its mask open (0.2 s + 0.5 s).
constexpr int kFramesToHold = 60;

EventManager* queue() { return EventManager::GetInstance(); }
std::size_t queued() { return queue()->GetEventCount(); }

using tutorial_test::Hole;
using tutorial_test::holeOf;

// What the lessons are expected to frame: the cell, the offset (times the board's scale) and the
// size in cells.
struct LessonCase {
    const char* name;
    int feature;  // -1: the rocket lesson, which the manager does not make
    int col, row;
    float offX, offY;
    int wide, high;
};
const LessonCase kLessons[] = {
    {"TutorialActionBlock", 27, 3, 6, 36.5f, 0.f, 4, 1},
    {"TutorialActionBomb", 29, 4, 6, 36.5f, 0.f, 4, 3},
    {"TutorialActionEqual", 30, 4, 5, 0.f, 36.5f, 5, 2},
    {"TutorialActionMissile", 31, 3, 5, 0.f, 36.5f, 3, 2},
    {"TutorialActionPowerfulBomb", 32, 4, 3, 0.f, 36.5f, 1, 2},
    {"TutorialActionBalloon", 33, 4, 4, 0.f, 36.5f, 3, 2},
    {"TutorialActionSecondBlock", 38, 4, 4, 36.5f, 36.5f, 4, 2},
    {"TutorialActionRocket", -1, 4, 6, 36.5f, 36.5f, 4, 2},
};

class BlockLessonTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        if (HasFatalFailure()) return;
        fillQuiet();
        unmetMissions(20);
        setFlags(false);
        queue()->PopAllEvent();
        UIManager::GetInstance()->SetHudMode(HUD_MODE_PLAY_GAME);
        UserSaveData::GetInstance()->setGameClearCount(0);
        step(2);
    }
    void TearDown() override {
        if (m_rocket) {
            m_rocket->removeFromParentAndCleanup(true);
            m_rocket = nullptr;
        }
        StillBoardTest::TearDown();
    }

    static void setFlags(bool on) {
        game()->setTouchDisable(TOUCH_DISABLE_FIRST, on);
        game()->setTouchDisable(TOUCH_DISABLE_SECOND, on);
    }
    static bool bothFlags() {
        return game()->getTouchDisable(TOUCH_DISABLE_FIRST) && game()->getTouchDisable(TOUCH_DISABLE_SECOND);
    }
    static bool noFlag() {
        return !game()->getTouchDisable(TOUCH_DISABLE_FIRST) && !game()->getTouchDisable(TOUCH_DISABLE_SECOND);
    }
    static TutorialAction* filed(int feature) { return TutorialManager::GetInstance()->getTutorialAction(feature); }

    // The lesson of a case: the filed one, or for the rocket one made here as the manager's child.
    TutorialAction* lessonOf(const LessonCase& c) {
        if (c.feature >= 0) return filed(c.feature);
        if (!m_rocket) {
            m_rocket = TutorialActionRocket::createTutorialAction();
            if (m_rocket) TutorialManager::GetInstance()->addChild(m_rocket);
        }
        return m_rocket;
    }

    // A drag from the centre of one cell to another, the finger still down.
    void dragBetween(int fromCol, int fromRow, int toCol, int toRow) {
        const platform::Vec2 a = board()->getWorldPos_at_MapXY(fromCol, fromRow);
        const platform::Vec2 b = board()->getWorldPos_at_MapXY(toCol, toRow);
        harness().touchDown(a.x, a.y);
        harness().touchMove((a.x + b.x) / 2.f, (a.y + b.y) / 2.f);
        harness().touchMove(b.x, b.y);
    }
    void lift(int col, int row) {
        const platform::Vec2 p = board()->getWorldPos_at_MapXY(col, row);
        harness().touchUp(p.x, p.y);
    }

    // The board still again after a swap, with the lessons' flags down.
    void settle() {
        step(60 * 3);
        queue()->PopAllEvent();
        fillQuiet();
        inPlay();
        setFlags(false);
        step(2);
    }

    TutorialAction* m_rocket = nullptr;
};

// Every lesson, at board scale 1 and 0.9: the hole over its cells, both flags, one held event
// released by skip or the dummy button, and the mask opened with the skip button and the frame.
TEST_F(BlockLessonTest, EachLessonHolesItsCellsByTheBoardScaleAndHoldsOneEvent) {
    for (float s : {1.f, 0.9f}) {
        board()->setScale(s);
        for (const LessonCase& c : kLessons) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(s));
            TutorialAction* lesson = lessonOf(c);
            ASSERT_NE(lesson, nullptr);
            EXPECT_STREQ(lesson->typeName(), c.name);
            setFlags(false);
            lesson->setActionEnd(true);
            lesson->RunTutorialAction();
            EXPECT_TRUE(bothFlags());
            EXPECT_FALSE(lesson->getActionEnd());

            const Hole hole = holeOf(lesson);
            ASSERT_TRUE(hole.exists);
            EXPECT_NEAR(hole.size.width, c.wide * 76.f * s + 10.f, kNear);
            EXPECT_NEAR(hole.size.height, c.high * 76.f * s + 10.f, kNear);
            const platform::Vec2 cell = board()->getWorldPos_at_MapXY(c.col, c.row);
            EXPECT_NEAR(hole.centre.x, cell.x + c.offX * s, kNear);
            EXPECT_NEAR(hole.centre.y, cell.y + c.offY * s, kNear);

            ASSERT_EQ(queued(), 1u);
            const EventManager::tEvent e = queue()->GetTopEvent();
            EXPECT_EQ(e.nPriority, 0);
            EXPECT_TRUE(e.bHold);
            EXPECT_FALSE(e.bReleaseAnyTap);
            EXPECT_FALSE(e.bWaitPopup);
            EXPECT_FLOAT_EQ(e.fDelayBefore, 0.f);
            EXPECT_FLOAT_EQ(e.fDelayAfter, 0.f);
            EXPECT_EQ(e.pHighlightWidget, nullptr);
            EXPECT_TRUE(e.strName.empty());
            const platform::Action* main = e.pCallbackAction ? e.pCallbackAction : e.pSeqAction;
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(main->tag(), EventManager::kTagPopupAction);
            EXPECT_TRUE(e.pReleaseCallback || e.pSeqReleaseAction);
            ASSERT_NE(lesson->getSkipButton(), nullptr);
            EXPECT_EQ(e.vecButtons,
                      (std::vector<platform::ui::PushButton*>{lesson->getSkipButton(), lesson->getDummyButton()}));

            step(kFramesToHold);
            EXPECT_TRUE(queue()->IsEventRunning());
            EXPECT_TRUE(lesson->getSkipButton()->isVisible());
            EXPECT_TRUE(lesson->getDimButton()->isVisible());
            ASSERT_NE(lesson->getClippingSprite(), nullptr);
            EXPECT_TRUE(lesson->getClippingSprite()->isVisible());
            EXPECT_NEAR(lesson->getHoleStencil()->scale(), 1.f, kNear);
            EXPECT_TRUE(bothFlags());

            // An end that no skip came before: only feature 27 hands over (to 38, which raises the
            // flags again).
            queue()->PopAllEvent();
            queue()->stopActions();
            lesson->RunNextTutorialAction();
            EXPECT_TRUE(lesson->getActionEnd());
            EXPECT_EQ(lesson->getClipper(), nullptr);
            EXPECT_EQ(lesson->getSkipButton(), nullptr);
            if (c.feature == 27) {
                EXPECT_EQ(queued(), 1u);
                EXPECT_TRUE(bothFlags());
                EXPECT_NE(filed(38)->getClipper(), nullptr);
                queue()->PopAllEvent();
                filed(38)->RunNextTutorialAction();
            } else {
                EXPECT_EQ(queued(), 0u);
            }
            EXPECT_TRUE(noFlag());
            step(2);
        }
    }
    // The sizes as the table gives them.
    board()->setScale(0.9f);
    filed(27)->RunTutorialAction();
    EXPECT_NEAR(holeOf(filed(27)).size.width, 283.6f, kNear);
    EXPECT_NEAR(holeOf(filed(27)).size.height, 78.4f, kNear);
    queue()->PopAllEvent();
    filed(27)->RunNextTutorialAction();
    board()->setScale(1.f);
    filed(29)->RunTutorialAction();
    EXPECT_NEAR(holeOf(filed(29)).size.width, 314.f, kNear);
    EXPECT_NEAR(holeOf(filed(29)).size.height, 238.f, kNear);
    queue()->PopAllEvent();
    filed(29)->RunNextTutorialAction();
}

// The manager files the seven numbered lessons under their features and never the rocket.
TEST_F(BlockLessonTest, ManagerFilesTheNumberedLessonsOnly) {
    for (const LessonCase& c : kLessons) {
        if (c.feature < 0) continue;
        SCOPED_TRACE(c.name);
        TutorialAction* lesson = filed(c.feature);
        ASSERT_NE(lesson, nullptr);
        EXPECT_STREQ(lesson->typeName(), c.name);
        EXPECT_EQ(lesson->parent(), TutorialManager::GetInstance());
    }
    for (const auto& entry : TutorialManager::GetInstance()->getTutorialActions()) {
        EXPECT_EQ(dynamic_cast<TutorialActionRocket*>(entry.second), nullptr) << "feature " << entry.first;
    }
}

// At clear count 0 the drag (2, 6) -> (3, 6) swaps those cells, the same touch's end releases
// feature 27, and its end, run by the queue's release action, hands over to feature 38, whose
// event starts on the next frame from an idle queue; 38's own swap ends it with no successor.
TEST_F(BlockLessonTest, GuidedSwapEndsFeature27AndStartsFeature38FromInsideTheRelease) {
    TutorialAction* first = filed(27);
    TutorialAction* second = filed(38);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    TutorialManager::GetInstance()->StartTutorial(DataInfo::OPEN_TUTO_BLOCK);
    step(kFramesToHold);
    ASSERT_TRUE(queue()->IsEventRunning());

    std::size_t mark = logMark();
    dragBetween(2, 6, 3, 6);
    EXPECT_EQ(countLog("[PuzzlePlay] Tutorial_MoveBlock 2 6 3 6", mark), 1);
    EXPECT_TRUE(first->getDummyButton()->isHighlighted());
    // A further move of the same run swaps nothing more.
    const platform::Vec2 far = board()->getWorldPos_at_MapXY(2, 6);
    harness().touchMove(far.x, far.y);
    harness().touchMove(board()->getWorldPos_at_MapXY(3, 6).x, board()->getWorldPos_at_MapXY(3, 6).y);
    EXPECT_EQ(logStartingWith("[PuzzlePlay] Tutorial_MoveBlock", mark).size(), 1u);
    EXPECT_EQ(queued(), 1u) << "the hold lasts until the touch ends";
    EXPECT_TRUE(bothFlags());

    lift(3, 6);
    EXPECT_EQ(queued(), 0u) << "the touch's end released the hold";
    EXPECT_FALSE(hasLog("[TutorialManager] StartTutorial 38", mark)) << "the end runs one frame later";
    step(1);
    EXPECT_EQ(countLog("[TutorialManager] StartTutorial 38", mark), 1);
    EXPECT_TRUE(first->getActionEnd());
    EXPECT_FALSE(first->getDummyButton()->isHighlighted());
    EXPECT_EQ(first->getClipper(), nullptr);
    EXPECT_EQ(dynamic_cast<TutorialActionBlock*>(first)->getSkipped(), false);
    // 38 is queued, not started: the queue node runs nothing, the release action stopped too.
    ASSERT_EQ(queued(), 1u);
    EXPECT_EQ(queue()->runningActionCount(), 0);
    EXPECT_EQ(queue()->GetTopEvent().vecButtons,
              (std::vector<platform::ui::PushButton*>{second->getSkipButton(), second->getDummyButton()}));
    EXPECT_TRUE(bothFlags()) << "38 holds the flags again";
    const Hole hole = holeOf(second);
    ASSERT_TRUE(hole.exists);
    const float s = board()->scale();
    EXPECT_NEAR(hole.size.width, 4 * 76.f * s + 10.f, kNear);
    EXPECT_NEAR(hole.size.height, 2 * 76.f * s + 10.f, kNear);
    const platform::Vec2 cell = board()->getWorldPos_at_MapXY(4, 4);
    EXPECT_NEAR(hole.centre.x, cell.x + 36.5f * s, kNear);
    EXPECT_NEAR(hole.centre.y, cell.y + 36.5f * s, kNear);

    step(1);
    EXPECT_TRUE(queue()->IsEventRunning()) << "38's event starts on the next frame";
    step(kFramesToHold);
    EXPECT_TRUE(second->getSkipButton()->isVisible());
    EXPECT_TRUE(second->getDimButton()->isVisible());

    mark = logMark();
    dragBetween(5, 5, 5, 4);
    EXPECT_EQ(countLog("[PuzzlePlay] Tutorial_MoveBlock 5 5 5 4", mark), 1);
    lift(5, 4);
    step(2);
    EXPECT_EQ(queued(), 0u);
    EXPECT_TRUE(second->getActionEnd());
    EXPECT_EQ(second->getClipper(), nullptr);
    EXPECT_TRUE(noFlag());
    EXPECT_TRUE(logStartingWith("[TutorialManager] StartTutorial", mark).empty());
}

// A tap away from the hole and the skip button leaves feature 27 holding; skip ends it without a
// swap and without 38, and the next start of 27 is not taken as skipped.
TEST_F(BlockLessonTest, SkipEndsFeature27WithoutItsSuccessorForThatRunOnly) {
    TutorialAction* first = filed(27);
    ASSERT_NE(first, nullptr);
    TutorialManager::GetInstance()->StartTutorial(DataInfo::OPEN_TUTO_BLOCK);
    step(kFramesToHold);
    std::size_t mark = logMark();
    const platform::Vec2 away = board()->getWorldPos_at_MapXY(7, 1);
    harness().tap(away.x, away.y);
    step(3);
    EXPECT_EQ(queued(), 1u);
    EXPECT_TRUE(queue()->IsEventRunning());
    EXPECT_TRUE(bothFlags());

    ASSERT_TRUE(harness().tapNode(first->getSkipButton()));
    EXPECT_TRUE(dynamic_cast<TutorialActionBlock*>(first)->getSkipped());
    step(2);
    EXPECT_EQ(queued(), 0u);
    EXPECT_TRUE(noFlag());
    EXPECT_TRUE(first->getActionEnd());
    EXPECT_EQ(first->getClipper(), nullptr);
    EXPECT_FALSE(dynamic_cast<TutorialActionBlock*>(first)->getSkipped());
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] Tutorial_MoveBlock", mark).empty());
    EXPECT_FALSE(hasLog("[TutorialManager] StartTutorial 38", mark));
    EXPECT_EQ(filed(38)->getClipper(), nullptr);

    // The next run ends by its swap and hands over.
    TutorialManager::GetInstance()->StartTutorial(DataInfo::OPEN_TUTO_BLOCK);
    step(kFramesToHold);
    mark = logMark();
    dragBetween(2, 6, 3, 6);
    lift(3, 6);
    step(1);
    EXPECT_EQ(countLog("[TutorialManager] StartTutorial 38", mark), 1);
    EXPECT_EQ(queued(), 1u);
}

// The lessons without a follow-up end, by skip or by the guided swap, with nothing queued after
// them and both flags down.
TEST_F(BlockLessonTest, OtherLessonsStartNoSuccessorBySkipOrBySwap) {
    for (const LessonCase& c : kLessons) {
        if (c.feature == 27) continue;
        for (bool bySkip : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (bySkip ? " by skip" : " by swap"));
            TutorialAction* lesson = lessonOf(c);
            ASSERT_NE(lesson, nullptr);
            lesson->RunTutorialAction();
            step(kFramesToHold);
            ASSERT_TRUE(queue()->IsEventRunning());
            const std::size_t mark = logMark();
            if (bySkip) {
                ASSERT_TRUE(harness().tapNode(lesson->getSkipButton()));
            } else {
                dragBetween(2, 6, 3, 6);
                lift(3, 6);
            }
            step(2);
            EXPECT_EQ(queued(), 0u);
            EXPECT_TRUE(noFlag());
            EXPECT_TRUE(lesson->getActionEnd());
            EXPECT_EQ(lesson->getClipper(), nullptr);
            EXPECT_EQ(logStartingWith("[PuzzlePlay] Tutorial_MoveBlock", mark).size(), bySkip ? 0u : 1u);
            EXPECT_TRUE(logStartingWith("[TutorialManager] StartTutorial", mark).empty());
            settle();
        }
    }
}

// A clear count the swipe table has no row for: no drag releases the lesson, only skip does.
TEST_F(BlockLessonTest, WithoutASwipeRowOnlySkipEndsTheLesson) {
    UserSaveData::GetInstance()->setGameClearCount(7);
    TutorialAction* lesson = filed(29);
    TutorialManager::GetInstance()->StartTutorial(DataInfo::OPEN_TUTO_BOMB);
    step(kFramesToHold);
    const std::size_t mark = logMark();
    dragBetween(2, 6, 3, 6);
    lift(3, 6);
    step(3);
    EXPECT_TRUE(logStartingWith("[PuzzlePlay] Tutorial_MoveBlock", mark).empty());
    EXPECT_EQ(queued(), 1u);
    EXPECT_TRUE(bothFlags());
    ASSERT_TRUE(harness().tapNode(lesson->getSkipButton()));
    step(2);
    EXPECT_EQ(queued(), 0u);
    EXPECT_TRUE(noFlag());
}

TEST_F(BlockLessonTest, WithoutABoardNothingIsQueuedAndTheTouchesGoBack) {
    PuzzlePlay* kept = board();
    setFlags(true);
    const std::size_t mark = logMark();
    game()->setPuzzlePlay(nullptr);
    TutorialManager::GetInstance()->StartTutorial(DataInfo::OPEN_TUTO_EQUAL);
    game()->setPuzzlePlay(kept);
    EXPECT_EQ(queued(), 0u);
    EXPECT_TRUE(noFlag());
    EXPECT_EQ(filed(30)->getClipper(), nullptr);
    EXPECT_EQ(logStartingWith("[Tutorial] TutorialActionEqual", mark).size(), 1u);
}

// ---- the queue rules the hand-over rests on ---------------------------------------------------

// A record is only filed: its action runs at the queue's start rule of a later frame.
TEST_F(BlockLessonTest, AddEventNeverStartsARecordAtOnce) {
    int ran = 0;
    EventManager::tEvent e;
    e.pCallbackAction = platform::act::call([&ran] { ++ran; });
    queue()->AddEvent(e);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(queue()->runningActionCount(), 0);
    EXPECT_EQ(queued(), 1u);
    step(1);
    EXPECT_EQ(queued(), 0u) << "an unheld record leaves the queue as it starts";
    step(1);
    EXPECT_EQ(ran, 1);
}

// A release action that stops every action of the queue node, itself among them, after queuing a
// new record: it runs once, the node is idle after its frame, and the new record starts next.
TEST_F(BlockLessonTest, ReleaseActionMayStopTheQueueNodeItRunsOn) {
    int releases = 0;
    int nextRan = 0;
    platform::ui::PushButton* button = filed(27)->getDummyButton();
    ASSERT_NE(button, nullptr);
    EventManager::tEvent held;
    held.bHold = true;
    held.vecButtons = {button};
    held.pCallbackAction = platform::act::call([] {});
    held.pReleaseCallback = platform::act::call([&releases, &nextRan] {
        ++releases;
        EventManager::tEvent next;
        next.pCallbackAction = platform::act::call([&nextRan] { ++nextRan; });
        EventManager::GetInstance()->AddEvent(next);
        EventManager::GetInstance()->stopActions();
    });
    queue()->AddEvent(held);
    step(2);
    ASSERT_TRUE(queue()->IsEventRunning());
    button->setHighlighted(true);
    harness().tap(10.f, 10.f);
    button->setHighlighted(false);
    EXPECT_EQ(queued(), 0u) << "released; the release action waits for the next frame";
    EXPECT_EQ(releases, 0);
    step(1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(nextRan, 0);
    EXPECT_EQ(queue()->runningActionCount(), 0);
    EXPECT_EQ(queued(), 1u);
    step(3);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(nextRan, 1);
    EXPECT_EQ(queued(), 0u);
}

}  // namespace
}  // namespace velmora::test
