// The tutorial step base on a booted board, through a probe step filed in the manager: the mask
// (stencil, inverted clipper, dim button, frame, skip button) and its opening timeline, the
// guided swipe over every row of its table through the platform's touch dispatch, the hold event
// and its release, the skip that acts only once the queue has released its hold in the same
// touch, the bubble group, hand and arrow, and the teardown that forgets every part it frees.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "board/PuzzlePlay.h"
#include "board_still_fixture.h"
#include "common/CustomLabel.h"
#include "platform/action.h"
#include "platform/clip.h"
#include "platform/nineslice.h"
#include "platform/runtime.h"
#include "platform/shader.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "savedata/UserSaveData.h"
#include "tutorial/TutorialAction.h"
#include "tutorial/PuzzleTutorialManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/EventManager.h"

namespace velmora::test {
namespace {

// A feature number no real step uses.
constexpr int kProbeFeature = 1100;
constexpr float kFrame = 1.f / 60.f;

// A part that notes when it leaves the scene.
template <class T>
class ExitRecorder : public T {
public:
    // The log is borrowed, not owned: onExit writes through the pointer, so the vector has to
    // outlive every recorder that is still in the scene.
    ExitRecorder(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    void onExit() override {
        // The name goes in before the base class reacts, so the log holds the order in which the
        // exits began.
        m_log->push_back(m_name);
        T::onExit();
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// A step whose end can be observed. It counts the calls that would end the step and the skip taps,
// so a test can tell a tap that never arrived from one that arrived and was refused.
class ProbeStep : public TutorialAction {
public:
    static TutorialAction* make() { return createStep<ProbeStep>(); }

    // Every part the teardown removes, as recorders added in the reverse of the teardown's order.
    void plantRecorders(std::vector<std::string>* log) {
        // The step's own part pointers are filled here, because the teardown finds its parts
        // through them. The child order is the opposite of the expected exits, so a teardown that
        // simply walked its children from front to back would log "skip" first and fail.
        m_pSkipButton = plant<platform::ui::PushButton>("skip", log);
        m_pHand = plant<platform::SkeletonNode>("hand", log);
        m_pMoveHand = plant<platform::SpriteNode>("sliding hand", log);
        m_pClipper = plant<platform::ClipNode>("clipper", log);
        m_pClippingSprite = plant<platform::NineSliceNode>("frame", log);
        m_pArrow = plant<platform::SpriteNode>("arrow", log);
        m_pPopupNode = plant<platform::Node>("popup node", log);
    }
    template <class T>
    T* plant(const std::string& name, std::vector<std::string>* log) {
        // After autorelease the parent's reference is what keeps the node alive, so the returned
        // pointer is for use, not ownership.
        auto* node = new ExitRecorder<T>(name, log);
        node->init();
        node->autorelease();
        addChild(node);
        return node;
    }

    // The base is deliberately not called: the end of a hold only raises the counter and this
    // method tears nothing down, so a test can still read the parts afterwards.
    void RunNextTutorialAction() override { ++m_nNextRuns; }

    // A skip handler as the board steps install it: on the tap's end, and only once the queue
    // runs nothing.
    void installSkip() {
        // The button exists only after addClipperSprite has built it, and the teardown drops it.
        // Call this after openMask, and again after each teardown, or no listener is installed.
        if (!m_pSkipButton) return;
        m_pSkipButton->addTouchEventListener([this](platform::ui::WidgetNode*, int type) {
            if (type != platform::ui::kTouchEnded) return;
            ++m_nSkipTaps;
            if (canSkipNow()) ++m_nSkipsActed;
        });
    }

    // The counters run for the whole test and are not reset between taps, so expectations are
    // totals: the skip test reads 1 tap with 0 acted, then 2 taps with 1 acted.
    int m_nNextRuns = 0;
    int m_nSkipTaps = 0;
    int m_nSkipsActed = 0;
};

// The probe is created and filed by the manager like any other step, so its parent, teardown and
// touch path are those of a step in play. The manager holds it, and the fixture keeps a plain
// pointer.
class TutorialActionTest : public StillBoardTest {
protected:
    void SetUp() override {
        StillBoardTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the failure has to
        // be asked for here before a board that may not exist is used.
        if (HasFatalFailure()) return;
        TutorialManager* manager = TutorialManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        manager->initTutorialAction({{kProbeFeature, &ProbeStep::make}});
        // The downcast is valid because ProbeStep::make is the maker registered under this number
        // in the line above.
        probe = static_cast<ProbeStep*>(manager->getTutorialAction(kProbeFeature));
        ASSERT_NE(probe, nullptr);
        const platform::Runtime& rt = platform::Runtime::instance();
        visible = rt.visibleSize();
        origin = rt.visibleOrigin();
    }

    // An open mask over the whole screen's centre, ready for touches.
    void openMask(bool showSkip = true, bool showFrame = true) {
        // The parts must exist before the timeline can open them, so the order of these calls
        // matters. 60 frames are 1 s, longer than the 0.8 s (48 frames) after which the timeline
        // test finds everything settled.
        probe->addClipperSprite(centre(), platform::Size(200.f, 120.f));
        probe->showTutorialClipping(showSkip, showFrame);
        step(60);
    }
    // The visible area need not start at (0, 0), so the origin is added to get a world point.
    platform::Vec2 centre() const { return origin + platform::Vec2(visible.width * 0.5f, visible.height * 0.5f); }
    static platform::Vec2 cell(int col, int row) { return board()->getWorldPos_at_MapXY(col, row); }

    // The scripted swaps asked of the board since the mark (one log line per call).
    int moves(std::size_t mark) const {
        // The prefix ends in a space, before the arguments, so every scripted swap counts whatever
        // its cells are. Tests that care about the cells check the full line as well.
        return static_cast<int>(logStartingWith("[PuzzlePlay] Tutorial_MoveBlock ", mark).size());
    }

    // The finger jumps to its goal in a single move event. The touch is over before the frame is
    // stepped, so a test that needs the state between the two sends the touches itself.
    void swipe(const platform::Vec2& from, const platform::Vec2& to) {
        harness().touchDown(from.x, from.y);
        harness().touchMove(to.x, to.y);
        harness().touchUp(to.x, to.y);
        step(1);
    }

    ProbeStep* probe = nullptr;
    platform::Size visible;
    platform::Vec2 origin;
};

TEST_F(TutorialActionTest, TheMaskIsBuiltClosedWithItsPartsInPlace) {
    // The hole is off the centre on both axes, 100 to the left and 50 up, while the clipper stays
    // at mid-screen. A stencil left at the clipper's own centre would therefore fail the position
    // checks.
    const platform::Vec2 hole = centre() + platform::Vec2(-100.f, 50.f);
    probe->addClipperSprite(hole, platform::Size(300.f, 90.f));

    platform::ClipNode* clipper = probe->getClipper();
    ASSERT_NE(clipper, nullptr);
    EXPECT_EQ(clipper->parent(), probe);
    EXPECT_EQ(clipper->tag(), 101);
    EXPECT_TRUE(clipper->isInverted());
    EXPECT_FLOAT_EQ(clipper->alphaThreshold(), 0.05f);
    EXPECT_FLOAT_EQ(clipper->position().x, visible.width * 0.5f);
    EXPECT_FLOAT_EQ(clipper->position().y, visible.height * 0.5f);

    platform::NineSliceNode* stencil = probe->getHoleStencil();
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(clipper->stencil(), stencil);
    EXPECT_EQ(stencil->tag(), 100);
    ASSERT_NE(stencil->frame(), nullptr);
    EXPECT_EQ(stencil->frame()->name(), "ui_tutorial_01.png");
    // Closed means scale 0 at full content size: opening only has to bring the scale to 1 for the
    // hole to measure 300 by 90.
    EXPECT_FLOAT_EQ(stencil->scaleX(), 0.f);
    EXPECT_FLOAT_EQ(stencil->contentSize().width, 300.f);
    EXPECT_FLOAT_EQ(stencil->contentSize().height, 90.f);
    // The hole lands on the asked world point.
    const platform::Vec2 at = clipper->stencilToWorld(stencil->position());
    EXPECT_NEAR(at.x, hole.x, 0.01f);
    EXPECT_NEAR(at.y, hole.y, 0.01f);

    platform::ui::PushButton* dim = probe->getDimButton();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->parent(), clipper);
    EXPECT_EQ(dim->normalImageName(), "back_white.png");
    EXPECT_EQ(dim->pressedImageNode(), nullptr);
    EXPECT_FALSE(dim->isPressedZoom());
    // The dim button must let touches through, since other listeners need the same touch.
    EXPECT_FALSE(dim->isSwallowTouches());
    EXPECT_FALSE(dim->isVisible());
    EXPECT_EQ(dim->opacity(), 0);
    // This 300 is not the width of the hole. The timeline test opens a hole of 125 and reads the
    // same 300.
    EXPECT_FLOAT_EQ(dim->scaleX(), 300.f);
    EXPECT_EQ(dim->color().r, 0);
    EXPECT_EQ(dim->color().g, 0);
    EXPECT_EQ(dim->color().b, 0);

    platform::NineSliceNode* frame = probe->getClippingSprite();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parent(), probe);
    EXPECT_EQ(frame->localZOrder(), 3);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FLOAT_EQ(frame->scaleX(), 0.f);
    EXPECT_FLOAT_EQ(frame->scaleY(), 0.f);
    EXPECT_FLOAT_EQ(frame->contentSize().width, 300.f);
    // The frame is a child of the step and the stencil belongs to the clipper, so each position is
    // converted to world space by its own route before it is compared with the same point.
    const platform::Vec2 frameAt = probe->toWorld(frame->position());
    EXPECT_NEAR(frameAt.x, hole.x, 0.01f);
    EXPECT_NEAR(frameAt.y, hole.y, 0.01f);

    platform::ui::PushButton* skip = probe->getSkipButton();
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->normalImageName(), "tutorial_skip.png");
    EXPECT_EQ(skip->localZOrder(), 2);
    EXPECT_FLOAT_EQ(skip->globalZOrder(), 3.f);
    EXPECT_FALSE(skip->isVisible());
    const platform::Vec2 skipAt = probe->toWorld(skip->position());
    // The place is a share of the visible area counted from its origin: for a width of 1000 the
    // button stands 870 to the right of the left edge.
    EXPECT_NEAR(skipAt.x, origin.x + 0.87f * visible.width, 0.01f);
    EXPECT_NEAR(skipAt.y, origin.y + 0.87f * visible.height, 0.01f);

    // A second mask keeps the frame and the skip button and replaces the clipper.
    probe->addClipperSprite(hole, platform::Size(10.f, 10.f));
    EXPECT_EQ(probe->getClippingSprite(), frame);
    EXPECT_EQ(probe->getSkipButton(), skip);
    EXPECT_EQ(probe->getClipper()->parent(), probe);
    int clippers = 0;
    // The children are counted by tag because getClipper shows the newest clipper only and would
    // not reveal an old one left in the scene.
    for (platform::Node* child : probe->children()) clippers += child->tag() == 101 ? 1 : 0;
    EXPECT_EQ(clippers, 1);
}

TEST_F(TutorialActionTest, OpeningTheMaskFollowsItsTimeline) {
    struct Case {
        const char* name;
        bool showSkip;
        bool showFrame;
    };
    for (const Case c : {Case{"all", true, true}, Case{"no skip", false, true}, Case{"no frame", true, false}}) {
        SCOPED_TRACE(c.name);
        // On a step this call frees the parts but leaves the step under the manager, so probe
        // stays usable. It is needed between cases because addClipperSprite keeps an existing
        // frame and skip button, which would start already opened.
        probe->removeFromParent();
        probe->addClipperSprite(centre(), platform::Size(125.f, 125.f));
        probe->showTutorialClipping(c.showSkip, c.showFrame);
        platform::ui::PushButton* dim = probe->getDimButton();
        EXPECT_TRUE(dim->isVisible());
        EXPECT_EQ(probe->getClippingSprite()->isVisible(), c.showFrame);
        // The manager's open state follows the frame, not the mask: in the "no frame" case the
        // screen is dimmed and the manager still reports no open tutorial.
        EXPECT_EQ(TutorialManager::GetInstance()->IsOpenTutorial(), c.showFrame);

        // The steps add up: 7, 13, 28 and 48 frames since the opening. At the first stop the
        // dimming has reached its final 165 while the hole is still shut.
        step(7);  // 0.117 s
        EXPECT_EQ(dim->opacity(), 165);
        EXPECT_FLOAT_EQ(probe->getHoleStencil()->scaleX(), 0.f);
        EXPECT_FALSE(probe->getSkipButton()->isVisible());
        step(6);  // 0.217 s
        EXPECT_EQ(probe->getSkipButton()->isVisible(), c.showSkip);
        step(15);  // 0.467 s: the back-out ease has passed 1
        EXPECT_GT(probe->getHoleStencil()->scaleX(), 1.f);
        // Both sides are booleans: without a frame its scale stays 0, so the test expects false on
        // both sides.
        EXPECT_EQ(probe->getClippingSprite()->scaleX() > 1.f, c.showFrame);
        step(20);  // 0.8 s: all settled
        EXPECT_FLOAT_EQ(probe->getHoleStencil()->scaleX(), 1.f);
        EXPECT_FLOAT_EQ(probe->getHoleStencil()->scaleY(), 1.f);
        EXPECT_FLOAT_EQ(probe->getClippingSprite()->scaleX(), c.showFrame ? 1.f : 0.f);
        EXPECT_FLOAT_EQ(dim->scaleX(), 300.f);
        EXPECT_EQ(dim->opacity(), 165);
    }
}

TEST_F(TutorialActionTest, EveryRowOfTheSwipeTableSwapsItsCellsOnce) {
    UserSaveData* save = UserSaveData::GetInstance();
    const auto& rules = TutorialAction::swipeRules();
    // The size is pinned because the checks at the end address rows by index. A row added or moved
    // has to be reflected there too.
    ASSERT_EQ(rules.size(), 16u);
    // Level 1's own stage lesson is over: its swipe would answer a drag from (4, 5) as well.
    ASSERT_NE(PuzzleTutorialManager::PeekInstance(), nullptr);
    PuzzleTutorialManager::PeekInstance()->setisTutorialFinish(true);
    for (const TutorialAction::SwipeRule& rule : rules) {
        const std::string args = std::to_string(rule.moveArgs[0]) + " " + std::to_string(rule.moveArgs[1]) + " " +
                                 std::to_string(rule.moveArgs[2]) + " " + std::to_string(rule.moveArgs[3]);
        SCOPED_TRACE("clear count " + std::to_string(rule.clearCount) + ": " + args);
        // The row before has swapped cells, so the board is made ready and refilled before each
        // new one.
        inPlay();
        fillQuiet();
        save->setGameClearCount(rule.clearCount);
        probe->removeFromParent();
        // The dummy button survives the teardown, so its highlight is lowered by hand. One left
        // over from the previous row would satisfy the check after the swipe without any swipe
        // being taken.
        probe->getDummyButton()->setHighlighted(false);
        openMask();
        const std::size_t mark = logMark();
        // Near, not on, the cells: 40 units off each centre.
        swipe(cell(rule.fromColumn, rule.fromRow) + platform::Vec2(0.f, 40.f),
              cell(rule.toColumn, rule.toRow) + platform::Vec2(40.f, 0.f));
        // An offset of 40 lies within the reach of 70 that the next test measures. Exactly one
        // line also shows that no second row with the same clear count answered the drag.
        EXPECT_EQ(moves(mark), 1);
        EXPECT_TRUE(hasLog("[PuzzlePlay] Tutorial_MoveBlock " + args, mark));
        EXPECT_TRUE(probe->getSwipeDone());
        EXPECT_TRUE(probe->getDummyButton()->isHighlighted());
        // A second swipe of the same run does nothing.
        inPlay();
        // The mark is not renewed, so the total staying at 1 means this swipe added nothing,
        // although it starts and ends exactly on the cells.
        swipe(cell(rule.fromColumn, rule.fromRow), cell(rule.toColumn, rule.toRow));
        EXPECT_EQ(moves(mark), 1);
    }
    // The three clear counts of the examples, with their swap arguments.
    EXPECT_EQ(rules[6].clearCount, 2);
    // The arguments read column, row, column, row: this row swaps (4, 6) with (4, 5).
    EXPECT_EQ(std::vector<int>(rules[6].moveArgs, rules[6].moveArgs + 4), (std::vector<int>{4, 6, 4, 5}));
    EXPECT_EQ(rules[10].clearCount, 4);
    EXPECT_EQ(std::vector<int>(rules[10].moveArgs, rules[10].moveArgs + 4), (std::vector<int>{4, 3, 4, 4}));
}

TEST_F(TutorialActionTest, SwipesOutsideTheTableOrTheStepsStateDoNothing) {
    UserSaveData* save = UserSaveData::GetInstance();
    struct Case {
        const char* name;
        int clearCount;
        platform::Vec2 from;
        platform::Vec2 to;
        // Run between the touch's begin and its move; null means that nothing changes.
        std::function<void(ProbeStep*)> prepare;
        bool accepted;
    };
    const platform::Vec2 c46 = cell(4, 6), c45 = cell(4, 5), c55 = cell(5, 5), c54 = cell(5, 4), c26 = cell(2, 6),
                         c36 = cell(3, 6);
    // For clear count 2 the row goes from (4, 6) to (4, 5), and the reach around each cell is
    // strict: a begin 69.5 to the side is taken, one at exactly 70 is refused, and the end point
    // obeys the same limit.
    const std::vector<Case> cases = {
        {"no row for the clear count", 5, c46, c45, nullptr, false},
        {"the other pair of count 0 at 99998", 99998, c26, c36, nullptr, false},
        {"99998 takes its own pair", 99998, c55, c54, nullptr, true},
        {"a begin exactly 70 from the cell", 2, c46 + platform::Vec2(70.f, 0.f), c45, nullptr, false},
        {"a begin just inside 70", 2, c46 + platform::Vec2(69.5f, 0.f), c45, nullptr, true},
        {"an end exactly 70 from the cell", 2, c46, c45 + platform::Vec2(0.f, -70.f), nullptr, false},
        {"a hidden step", 2, c46, c45, [](ProbeStep* s) { s->setVisible(false); }, false},
        {"an ended step", 2, c46, c45, [](ProbeStep* s) { s->setActionEnd(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inPlay();
        fillQuiet();
        save->setGameClearCount(c.clearCount);
        probe->removeFromParent();
        // Visibility and the end flag belong to the step, not to its parts, so the teardown is not
        // relied on to undo what an earlier case's prepare changed.
        probe->setVisible(true);
        probe->setActionEnd(false);
        probe->getDummyButton()->setHighlighted(false);
        openMask();
        const std::size_t mark = logMark();
        // The state changes after the touch began, so the dim button still reports the move.
        harness().touchDown(c.from.x, c.from.y);
        if (c.prepare) c.prepare(probe);
        harness().touchMove(c.to.x, c.to.y);
        harness().touchUp(c.to.x, c.to.y);
        step(1);
        // The swap, the highlight and the done flag must agree: a refused swipe that still
        // highlighted the dummy button could release a hold with no swap made.
        EXPECT_EQ(moves(mark), c.accepted ? 1 : 0);
        EXPECT_EQ(probe->getDummyButton()->isHighlighted(), c.accepted);
        EXPECT_EQ(probe->getSwipeDone(), c.accepted);
    }
    probe->setVisible(true);
    probe->setActionEnd(false);
    // Events other than a move do nothing, and so does the handler with no mask.
    probe->removeFromParent();
    save->setGameClearCount(2);
    const std::size_t mark = logMark();
    // After the teardown there is no dim button, so the handler is given null and has to return
    // without reading a touch from it.
    probe->touchEvent(nullptr, platform::ui::kTouchMoved);
    openMask();
    harness().touchDown(c46.x, c46.y);
    harness().touchMove(c45.x, c45.y);
    probe->touchEvent(probe->getDimButton(), platform::ui::kTouchEnded);
    probe->touchEvent(probe->getDimButton(), platform::ui::kTouchBegan);
    harness().touchUp(c45.x, c45.y);
    EXPECT_EQ(moves(mark), 1);  // the real move event only
}

TEST_F(TutorialActionTest, AHoldEventWaitsForItsReleaseWidgetThenEndsTheStepAFrameLater) {
    UserSaveData::GetInstance()->setGameClearCount(2);
    EventManager* queue = EventManager::GetInstance();
    // The checks below read the top record and the count, which describe this hold only if the
    // queue starts empty.
    ASSERT_EQ(queue->GetEventCount(), 0u);
    openMask();
    int started = 0;
    TutorialAction::HoldEvent hold;
    hold.onStart = [&started] { ++started; };
    hold.pReleaseWidget = probe->getDummyButton();
    hold.nActionTag = EventManager::kTagPopupAction;
    ASSERT_TRUE(probe->addHoldEvent(hold));
    EXPECT_EQ(probe->getHoldReleaseWidget(), probe->getDummyButton());
    const EventManager::tEvent top = queue->GetTopEvent();
    EXPECT_TRUE(top.bHold);
    EXPECT_EQ(top.nPriority, 0);
    EXPECT_FALSE(top.bWaitPopup);
    ASSERT_NE(top.pCallbackAction, nullptr);
    EXPECT_EQ(top.pCallbackAction->tag(), EventManager::kTagPopupAction);
    // The hold's release widget becomes the record's highlight widget: the queue lets go when a
    // touch ends while that widget is highlighted.
    EXPECT_EQ(top.pHighlightWidget, probe->getDummyButton());

    // Adding only files the record. One frame starts it and the next runs its action, hence two.
    step(2);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(queue->IsEventRunning());
    // A tap that does not swipe leaves the hold in place.
    harness().tap(centre().x, centre().y);
    step(2);
    // A held record stays in the queue while it runs, whereas a plain one leaves as it starts, so
    // a count of 1 means the hold is still in force.
    EXPECT_EQ(queue->GetEventCount(), 1u);
    EXPECT_EQ(probe->m_nNextRuns, 0);
    // The guided swipe highlights the dummy button; the end of that touch releases the hold and
    // the step ends on a later frame.
    inPlay();
    // The touches are sent one by one because swipe() would step a frame and hide the moment
    // between the release and the step's end.
    harness().touchDown(cell(4, 6).x, cell(4, 6).y);
    harness().touchMove(cell(4, 5).x, cell(4, 5).y);
    harness().touchUp(cell(4, 5).x, cell(4, 5).y);
    EXPECT_EQ(queue->GetEventCount(), 0u);
    EXPECT_EQ(probe->m_nNextRuns, 0);
    step(2);
    EXPECT_EQ(probe->m_nNextRuns, 1);
    EXPECT_FALSE(queue->IsEventRunning());
}

TEST_F(TutorialActionTest, SkipActsOnlyOnceTheQueueHasReleasedItsHoldInTheSameTouch) {
    EventManager* queue = EventManager::GetInstance();
    openMask();
    probe->installSkip();
    platform::ui::PushButton* skip = probe->getSkipButton();
    ASSERT_TRUE(skip->isVisible());

    // A plain event still running: the skip's tap is seen but does nothing.
    EventManager::tEvent busy;
    // The delay of 1 s is 60 frames: after 2 frames the event is still running, and the 90 frames
    // stepped later outlast it.
    busy.fDelayBefore = 1.f;
    busy.pCallbackAction = platform::act::call([] {});
    queue->AddEvent(busy);
    step(2);
    ASSERT_TRUE(queue->IsEventRunning());
    ASSERT_TRUE(harness().tapNode(skip));
    EXPECT_EQ(probe->m_nSkipTaps, 1);
    EXPECT_EQ(probe->m_nSkipsActed, 0);
    step(90);
    ASSERT_FALSE(queue->IsEventRunning());

    // The step's hold with the skip button in its list: the queue sees the end of the tap first,
    // releases the hold, and the skip's own call-back then finds nothing running.
    TutorialAction::HoldEvent hold;
    // Either button can release the hold: the skip button by being tapped, the dummy button by the
    // highlight of a guided swipe.
    hold.vecButtons = {skip, probe->getDummyButton()};
    ASSERT_TRUE(probe->addHoldEvent(hold));
    EXPECT_EQ(probe->getHoldButtons().size(), 2u);
    step(2);
    ASSERT_TRUE(queue->IsEventRunning());
    // The result is kept because it lists the nodes in the order in which they received the
    // touch's end.
    const auto tap = harness().tapNode(skip);
    ASSERT_TRUE(tap) << tap.error;
    EXPECT_EQ(probe->m_nSkipTaps, 2);
    EXPECT_EQ(probe->m_nSkipsActed, 1);
    EXPECT_EQ(queue->GetEventCount(), 0u);
    // The queue's listener got the end before the skip button.
    ASSERT_GE(tap.ended.size(), 2u);
    EXPECT_EQ(tap.ended.front().node, queue);
    step(2);
    // The skip handler only counts, so this single end comes from the queue's release action and
    // not from the tap's own call-back.
    EXPECT_EQ(probe->m_nNextRuns, 1);
}

TEST_F(TutorialActionTest, BubblesHandAndArrowAreBuiltAsAsked) {
    // One bubble is made per entry whatever its value: 55 and -3 get a bubble and a label just as
    // 1 does.
    probe->addTutorialPopup(platform::Vec2(300.f, 200.f), {1.f, 55.f, -3.f});
    ASSERT_NE(probe->getPopupNode(), nullptr);
    EXPECT_FALSE(probe->getPopupNode()->isVisible());
    EXPECT_EQ(probe->getPopupNode()->children().size(), 4u);  // the character and three bubbles
    ASSERT_EQ(probe->getPopupSprites().size(), 3u);
    ASSERT_EQ(probe->getPopupLabels().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        platform::SpriteNode* bubble = probe->getPopupSprites()[i];
        EXPECT_FALSE(bubble->isVisible());
        EXPECT_FLOAT_EQ(bubble->position().x, 110.f);
        EXPECT_EQ(probe->getPopupLabels()[i]->parent(), bubble);
        EXPECT_EQ(probe->getPopupLabels()[i]->color().r, 0);
    }
    // A new call replaces the earlier group. With an empty list the character alone remains, and
    // the bubble and label lists must not keep entries from the old group.
    probe->addTutorialPopup(platform::Vec2(), {});
    EXPECT_EQ(probe->getPopupNode()->children().size(), 1u);
    EXPECT_TRUE(probe->getPopupSprites().empty());

    probe->addClipperSprite(centre(), platform::Size(125.f, 125.f));
    // Each argument is tried alone with a non-zero value, and either is enough for no hand to be
    // built.
    probe->addTutorialHand(platform::Vec2(1.f, 0.f), platform::Vec2());
    EXPECT_EQ(probe->getHand(), nullptr);
    probe->addTutorialHand(platform::Vec2(), platform::Vec2(0.f, 2.f));
    EXPECT_EQ(probe->getHand(), nullptr);
    probe->addTutorialHand(platform::Vec2(), platform::Vec2());
    platform::SkeletonNode* hand = probe->getHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_FLOAT_EQ(hand->scaleX(), 0.29f);
    EXPECT_FLOAT_EQ(hand->globalZOrder(), 10.f);
    EXPECT_EQ(hand->localZOrder(), 100);
    const platform::Vec2 frameAt = probe->getClippingSprite()->position();
    EXPECT_FLOAT_EQ(hand->position().x, frameAt.x);
    // The hand is placed from the frame, which is why the mask was built first. With the frame at
    // y 400 and a hand 100 high, it would stand at 300.
    EXPECT_FLOAT_EQ(hand->position().y, frameAt.y - hand->contentSize().height);
    probe->addTutorialHand(platform::Vec2(), platform::Vec2());
    EXPECT_EQ(probe->getHand(), hand);

    platform::Node* target = probe->getSkipButton();
    probe->addTutorialArrow(target, 0.8f, TutorialAction::DIRECTION_TOP);
    ASSERT_NE(probe->getArrow(), nullptr);
    EXPECT_EQ(probe->getArrow()->parent(), target);
    EXPECT_FALSE(probe->getArrow()->isVisible());
    // The arrow is a child of its target, so its position is in the target's own space: the top
    // edge is at y = height and the right edge at x = width.
    EXPECT_FLOAT_EQ(probe->getArrow()->position().y, target->contentSize().height);
    probe->addTutorialArrow(target, 0.8f, TutorialAction::DIRECTION_RIGHT);
    EXPECT_FLOAT_EQ(probe->getArrow()->rotation(), 90.f);
    EXPECT_FLOAT_EQ(probe->getArrow()->position().x, target->contentSize().width);
    // No target: the arrow belongs to nothing, and the teardown still lets it go.
    probe->addTutorialArrow(nullptr, 1.f, TutorialAction::DIRECTION_TOP);
    ASSERT_NE(probe->getArrow(), nullptr);
    EXPECT_EQ(probe->getArrow()->parent(), nullptr);
    // No parent keeps this arrow alive, so the step needs a reference of its own. The frames give
    // pending releases time to run before the teardown uses the pointer.
    step(3);
    probe->removeFromParent();
    EXPECT_EQ(probe->getArrow(), nullptr);
}

TEST_F(TutorialActionTest, TheTeardownRemovesThePartsInItsOrder) {
    std::vector<std::string> exits;
    probe->plantRecorders(&exits);
    probe->removeFromParent();
    EXPECT_EQ(exits, (std::vector<std::string>{"popup node", "arrow", "frame", "clipper", "sliding hand", "hand", "skip"}));
    EXPECT_EQ(probe->getDummyButton()->parent(), probe);
    probe->removeFromParent();  // nothing left to remove
    // Still seven: the first teardown cleared the pointers, so the second finds no part to remove
    // again.
    EXPECT_EQ(exits.size(), 7u);
}

TEST_F(TutorialActionTest, TheTeardownFreesEveryPartForgetsItAndKeepsTheStepAndItsDummy) {
    UserSaveData::GetInstance()->setGameClearCount(2);
    openMask();
    probe->addTutorialPopup(centre(), {1.f, 2.f});
    probe->addTutorialArrow(probe->getSkipButton(), 1.f, TutorialAction::DIRECTION_TOP);
    probe->addTutorialHand(platform::Vec2(), platform::Vec2());
    probe->tutorialMoveHand(cell(4, 6), cell(4, 5));
    // The swipe raises the done flag first, so that finding it lowered after the teardown proves
    // something.
    swipe(cell(4, 6), cell(4, 5));
    ASSERT_TRUE(probe->getSwipeDone());
    TutorialAction::HoldEvent hold;
    hold.vecButtons = {probe->getSkipButton()};
    probe->addHoldEvent(hold);
    // The queue's record names the skip button that is about to be freed, so it is dropped first.
    // The step's own button list stays filled for the teardown to empty.
    EventManager::GetInstance()->PopAllEvent();

    // Held by the test so their state can be read after the teardown.
    std::vector<platform::Ref<platform::Node>> parts = {
        platform::Ref<platform::Node>(probe->getPopupNode()),      platform::Ref<platform::Node>(probe->getArrow()),
        platform::Ref<platform::Node>(probe->getClippingSprite()), platform::Ref<platform::Node>(probe->getClipper()),
        platform::Ref<platform::Node>(probe->getMoveHand()),       platform::Ref<platform::Node>(probe->getHand()),
        platform::Ref<platform::Node>(probe->getSkipButton()),
    };
    // A part that was never built would make the later null checks pass for nothing, and reading
    // its parent would go through a null pointer.
    for (const auto& part : parts) ASSERT_NE(part.get(), nullptr);
    platform::ui::PushButton* dummy = probe->getDummyButton();

    probe->removeFromParent();
    for (const auto& part : parts) EXPECT_EQ(part->parent(), nullptr);
    EXPECT_EQ(probe->getPopupNode(), nullptr);
    EXPECT_EQ(probe->getArrow(), nullptr);
    EXPECT_EQ(probe->getClippingSprite(), nullptr);
    EXPECT_EQ(probe->getClipper(), nullptr);
    // The stencil and the dim button go with the clipper and are not removed one by one, so their
    // pointers have to be cleared together with it.
    EXPECT_EQ(probe->getHoleStencil(), nullptr);
    EXPECT_EQ(probe->getDimButton(), nullptr);
    EXPECT_EQ(probe->getMoveHand(), nullptr);
    EXPECT_EQ(probe->getHand(), nullptr);
    EXPECT_EQ(probe->getSkipButton(), nullptr);
    EXPECT_TRUE(probe->getPopupSprites().empty());
    EXPECT_TRUE(probe->getPopupLabels().empty());
    EXPECT_TRUE(probe->getHoldButtons().empty());
    EXPECT_FALSE(probe->getSwipeDone());
    EXPECT_EQ(probe->parent(), TutorialManager::GetInstance());
    EXPECT_EQ(probe->getDummyButton(), dummy);
    EXPECT_EQ(dummy->parent(), probe);
    // Dropping these references lets the nodes really be destroyed. The frames that follow would
    // then bring out an action or listener still reaching for one.
    parts.clear();
    step(2);

    // Nothing reaches a freed part afterwards, and the next run builds frame and skip anew.
    probe->showTutorialClipping(true, true);
    probe->touchEvent(nullptr, platform::ui::kTouchMoved);
    probe->removeFromParent();
    EXPECT_FALSE(TutorialManager::GetInstance()->IsOpenTutorial());
    openMask();
    EXPECT_NE(probe->getClippingSprite(), nullptr);
    EXPECT_NE(probe->getSkipButton(), nullptr);
    EXPECT_TRUE(TutorialManager::GetInstance()->IsOpenTutorial());
    inPlay();
    fillQuiet();
    const std::size_t mark = logMark();
    swipe(cell(4, 6), cell(4, 5));
    // A swap in the new run shows that the done flag did not carry over; had it stayed up, the
    // swipe would have been ignored.
    EXPECT_EQ(moves(mark), 1);
}

}  // namespace
}  // namespace velmora::test
