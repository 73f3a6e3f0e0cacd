// The home cat's state machine on a booted game at home in room 3: the twelve states, running a
// state now, drawing the next one from the point's states and the rules of the one that ended,
// the pause, the timed states' chains, the per-frame step (cooldowns, tap window, floor check),
// and the smoke.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "home/BackGround.h"
#include "home/Cat.h"
#include "home/CatState.h"
#include "hud/HudTypes.h"
#include "platform/action.h"
#include "platform/particle.h"
#include "platform/skeleton.h"
#include "ui/UIBaseBtn.h"
#include "ui/UIManager.h"

namespace {

using velmora::test::GameBootOptions;
using velmora::test::GameFixture;
using velmora::test::StoreEntry;

// Drives a live cat inside a booted game and reads back the state number, state object, animation
// track, running actions and log lines that result. Two small tables written here replace room 3's
// points and the state rules, so the states that can follow are known in advance. SetUp leaves the
// cat in the endless idle, which runs no chain; from there a test sets the point, cooldowns or
// position, starts or draws a state, and steps whole frames. Tests that study a single draw stop
// the cat's actions first, because a state's own chain would otherwise draw again by itself.
constexpr int kFps = 60;
// Goes into the saved CurrentTaskLevel, while SetUp spells out Room3 in the table's file name; the
// two have to change together.
constexpr int kRoom = 3;
// Room 3's points (lines end in CR LF, as the shipped tables do): the floor and three raised points, each row listing the states it allows.
enum Point : int { kFloor = 0, kWalkOrTeleport = 1, kZeroWeight = 2, kTeleportDownOnly = 3, kTimedChain = 4, kNoRow = 9 };
// A draw weighs the states in a point's EnableState by the rule of the state that ended. Point 1
// lists 5 twice, so its weight counts twice; point 3 lists 8 alone, so a cooldown on 8 leaves
// nothing to draw.
const char* const kRoomPoints =
    "Index,Unlock,Percent,EnableInteract,IsSpecial,Point,EnableState,Position\r\n"
    "0,0,100,0,0,780#100,0#4#8,780#160\r\n"
    "1,2,50,1,0,500#420,1#5#5#7,500#480\r\n"
    "2,4,50,1,0,1100#380,0#4#6,1100#440\r\n"
    "3,4,50,1,0,1200#380,8,1200#440\r\n"
    "4,4,50,1,0,1250#380,4#5#6#10,1250#440\r\n";
// The rules by finished state; on point 4 the timed states chain 0 -> 4 -> 5 -> 6 -> 4.
const char* const kActionRules =
    "State,Dst,Percent\r\n"
    "0,0#4#8,3#1#2\r\n"
    "1,1#5#7,2#1#4\r\n"
    "4,5,1\r\n"
    "5,6,1\r\n"
    "6,0#4,0#3\r\n"
    "8,8,1\r\n";

// SetUp boots a game for each test, so a cooldown, point or pause set by one test does not reach
// the next.
class CatStateMachineTest : public GameFixture {
protected:
    void SetUp() override {
        GameBootOptions options;
        options.assetOverrides = {{"data/Cat/Cat_Move_Sub_Point_Room3.csv", kRoomPoints},
                                  {"data/Cat/Cat_Action_Rule.csv", kActionRules}};
        options.store = {StoreEntry::Bool("IsFirstOpened", true), StoreEntry::Bool("NotFirstLogin", true),
                         StoreEntry::String("OptionInfo", "0#1#1#1#"), StoreEntry::Int("CurrentTaskLevel", kRoom),
                         StoreEntry::String("CatOpenInfo", "(2#1)(3#1)(4#0)(5#0)(6#0)(7#0)")};
        // A fatal assertion in SetUp makes gtest skip the test body, so the tests can use game()
        // and cat() without checking them again.
        ASSERT_TRUE(bootGame(options));
        runToTitleEnd();
        step(30);
        UIManager::GetInstance()->CloseAllPopup();
        step(kFps * 3);
        ASSERT_NE(game()->getBackGround(), nullptr);
        ASSERT_NE(cat(), nullptr);
        // A still cat in the middle of the floor, clear of both side buttons.
        cat()->ChangeState(Cat::CAT_STATE_INF_IDLE);
        // The same spot as point 0 in the table. With the cat on the floor point it has to lie
        // between the two side buttons, or the per-frame floor check would start a walk on the
        // first step.
        cat()->setPosition(platform::Vec2(780.f, 100.f));
    }

    static Cat* cat() { return game()->getBackGround()->getCat(); }
    // Finds a state by the number it reports, not by its place among the children, since the two
    // differ from the third state on. Null when no state has that number.
    static CatState* stateObject(int number) {
        for (platform::Node* child : cat()->children())
            if (auto* s = dynamic_cast<CatState*>(child); s && s->getState() == number) return s;
        return nullptr;
    }
    // Null when the cat has no skeleton or nothing plays on track 0, so callers check it before
    // reading the name.
    static const platform::TrackState* track() {
        return cat()->GetSpine() ? cat()->GetSpine()->current(0) : nullptr;
    }
    // How often each state is drawn after `finished` from `point`, each draw on a fresh cat: its
    // chain stopped, the point and cooldowns put back.
    static std::map<int, int> draws(int finished, int point, float downCooldown, float upCooldown, int times) {
        std::map<int, int> seen;
        for (int i = 0; i < times; ++i) {
            cat()->stopActions();
            cat()->setCatPointIndex(point);
            cat()->setTimeDeltaTeleportDown(downCooldown);
            cat()->setTimeDeltaTeleportUp(upCooldown);
            // The finished state is an argument, so the cat need not be in it. No frame is stepped
            // between setting the cooldowns and drawing, which keeps their values exact.
            cat()->ChangeStateRandom(static_cast<Cat::eCatState>(finished));
            ++seen[cat()->getCurrentStateNumber()];
        }
        cat()->stopActions();
        return seen;
    }
};

TEST_F(CatStateMachineTest, TheTwelveStatesAreTheCatsChildrenInTheirMakingOrder) {
    std::vector<int> numbers;
    for (platform::Node* child : cat()->children())
        if (auto* s = dynamic_cast<CatState*>(child)) numbers.push_back(s->getState());
    // Comparing whole lists checks count, order and duplicates at once. States 2 and 3 come after
    // 6, so a child's position must not be used as its state number.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 4, 5, 6, 2, 3, 7, 8, 9, 10, 11}));
}

TEST_F(CatStateMachineTest, ChangeStateStopsTheCatRunsTheStateAndRecordsTheNumberAsked) {
    struct Case {
        int asked;
        int objectAfter;  // the state object current afterwards
    };
    // The rows build on each other. 42 and -1 match no state object, so the number is recorded as
    // asked while the object stays the sleep state of the row before; the last row shows that a
    // valid number still works afterwards.
    const Case cases[] = {{Cat::CAT_STATE_INF_IDLE, 10}, {Cat::CAT_STATE_SLEEP, 4}, {42, 4}, {-1, 4}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Leaves a 100 s wait, and below a triple animation speed, for ChangeState to clear. If
        // either survived, the action count or the time scale checked after the change would show
        // it.
        platform::Action* leftover = cat()->run(platform::act::wait(100.f));
        if (cat()->GetSpine()) cat()->GetSpine()->setTimeScale(3.f);
        cat()->ChangeState(static_cast<Cat::eCatState>(c.asked));
        EXPECT_EQ(cat()->getCurrentStateNumber(), c.asked);
        EXPECT_EQ(cat()->getCurrentState(), stateObject(c.objectAfter));
        if (cat()->GetSpine()) {
            EXPECT_FLOAT_EQ(cat()->GetSpine()->timeScale(), 1.f);
        }
        (void)leftover;
        // The leftover wait is gone: only the new state's own chain (if any) runs.
        EXPECT_LE(cat()->runningActionCount(), 1);
    }
}

TEST_F(CatStateMachineTest, DrawsFollowThePointsStatesWeightedByTheFinishedStatesRules) {
    constexpr int kTimes = 800;
    // With 800 draws a share of one half has a standard deviation of about 0.018, so 0.06 is more
    // than three of them: wide enough for chance, narrow enough to tell 0.25 from 0.5.
    constexpr double kTolerance = 0.06;
    struct Case {
        const char* what;
        int finished;
        int point;
        float downCooldown;
        float upCooldown;
        std::map<int, double> expected;  // every state drawn, with its share
    };
    // A share is the state's weight over the sum of the weights that remain. After state 0 on the
    // floor the weights are 3, 1 and 2, giving 3/6, 1/6 and 2/6; with 8 cooling, 3/4 and 1/4 are
    // left. After state 1 on point 1 they are 2 for state 1, 1 + 1 for state 5 and 4 for state 7,
    // so 2/8, 2/8 and 4/8.
    const Case cases[] = {
        {"teleport down cooling", 0, kFloor, 12.f, 0.f, {{0, 0.75}, {4, 0.25}}},
        {"both cooldowns out", 0, kFloor, 0.f, 0.f, {{0, 3.0 / 6}, {4, 1.0 / 6}, {8, 2.0 / 6}}},
        {"a state listed twice counts twice, teleport up cooling", 1, kWalkOrTeleport, 0.f, 5.f,
         {{1, 0.5}, {5, 0.5}}},
        {"teleport up ready", 1, kWalkOrTeleport, 0.f, 0.f, {{1, 0.25}, {5, 0.25}, {7, 0.5}}},
        {"weight 0 and no rule never come", 6, kZeroWeight, 0.f, 0.f, {{4, 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<int, int> seen = draws(c.finished, c.point, c.downCooldown, c.upCooldown, kTimes);
        for (const auto& [state, count] : seen) {
            SCOPED_TRACE(state);
            ASSERT_TRUE(c.expected.count(state)) << "drawn " << count << " times";
            EXPECT_NEAR(static_cast<double>(count) / kTimes, c.expected.at(state), kTolerance);
        }
        // The loop above rejects states that should not come; the equal sizes add that every
        // expected state came at least once.
        EXPECT_EQ(seen.size(), c.expected.size());
    }
}

TEST_F(CatStateMachineTest, AnEmptyBagKeepsTheStateStandsIdleAndDrawsAgainAfterThreeSeconds) {
    struct Case {
        const char* what;
        int point;
        float downCooldown;
        int finished;
    };
    // Point 3 allows only state 8; state 8's rule allows 8. A cooldown of 1 s runs out before
    // the second draw, which then comes for the same finished state.
    const Case cases[] = {{"only a cooling teleport", kTeleportDownOnly, 1.f, 8},
                          {"a point without a row", kNoRow, 0.f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cat()->ChangeState(Cat::CAT_STATE_SLEEP);
        // Drops the sleep state's own chain, so a later change can come only from the draw being
        // tested.
        cat()->stopActions();
        cat()->setCatPointIndex(c.point);
        cat()->setTimeDeltaTeleportDown(c.downCooldown);
        CatState* before = cat()->getCurrentState();
        // The cat is recorded as sleeping (4) while 8 is passed as finished. Rule 4 leads to 5,
        // which point 3 does not list, so the later change to 8 shows that the second draw kept
        // the finished number and did not take the current one.
        cat()->ChangeStateRandom(static_cast<Cat::eCatState>(c.finished));
        EXPECT_EQ(cat()->getCurrentStateNumber(), Cat::CAT_STATE_SLEEP);
        EXPECT_EQ(cat()->getCurrentState(), before);
        if (track()) {
            EXPECT_EQ(track()->name(), "idle");
            EXPECT_TRUE(track()->loop());
        }
        // 178 frames stop just short of the 3 s wait, so the state must still be unchanged; three
        // more frames carry the cat past it.
        step(3 * kFps - 2);
        EXPECT_EQ(cat()->getCurrentStateNumber(), Cat::CAT_STATE_SLEEP);
        if (c.point == kTeleportDownOnly) {
            EXPECT_EQ(cat()->getTimeDeltaTeleportDown(), 0.f);
            step(3);
            EXPECT_EQ(cat()->getCurrentStateNumber(), Cat::CAT_STATE_TELEPORT_DOWN);
        } else {
            // No row: the same empty draw again, every 3 s.
            step(3 * kFps);
            EXPECT_EQ(cat()->getCurrentStateNumber(), Cat::CAT_STATE_SLEEP);
            // One action means that the new wait replaced the old one, and repeated empty draws do
            // not pile up.
            EXPECT_EQ(cat()->runningActionCount(), 1);
        }
        cat()->stopActions();
    }
}

TEST_F(CatStateMachineTest, ThePauseEndsTheChainWithoutANextStateWhileForcedStatesStillRun) {
    cat()->setCatPointIndex(kFloor);
    cat()->ChangeState(Cat::CAT_STATE_SPECIAL_01);
    cat()->SetActionAnimation(true);
    EXPECT_TRUE(cat()->getPause());
    EXPECT_FALSE(cat()->isEnabled());
    // The draw does nothing at all while paused.
    cat()->ChangeStateRandom(Cat::CAT_STATE_IDLE);
    // On the floor the rule of idle offers 0, 4 and 8, none of them the special state, so a draw
    // that had run would show here.
    EXPECT_EQ(cat()->getCurrentStateNumber(), Cat::CAT_STATE_SPECIAL_01);
    // The running chain ends without a next state.
    step(kFps * 30);
    // The number stays although the chain has run out: it names the last state started, not one
    // still in progress.
    EXPECT_EQ(cat()->getCurrentStateNumber(), Cat::CAT_STATE_SPECIAL_01);
    EXPECT_EQ(cat()->runningActionCount(), 0);
    // A forced state still runs.
    cat()->ChangeState(Cat::CAT_STATE_TELEPORT_ALL_BUILD_ACTION);
    EXPECT_EQ(cat()->getCurrentStateNumber(), Cat::CAT_STATE_TELEPORT_ALL_BUILD_ACTION);
    EXPECT_EQ(cat()->getCurrentState(), stateObject(Cat::CAT_STATE_TELEPORT_ALL_BUILD_ACTION));

    // No chain is left that could draw a state, so lifting the pause has to start one itself. It
    // starts the idle state and does not return to the state that was forced during the pause.
    cat()->SetActionAnimation(false);
    EXPECT_FALSE(cat()->getPause());
    EXPECT_TRUE(cat()->isEnabled());
    EXPECT_EQ(cat()->getCurrentStateNumber(), Cat::CAT_STATE_IDLE);
    EXPECT_EQ(cat()->getCurrentState(), stateObject(Cat::CAT_STATE_IDLE));
}

TEST_F(CatStateMachineTest, TimedStatesPlayTheirAnimationForTheirTimeAndDrawWithTheirOwnNumber) {
    ASSERT_NE(cat()->GetSpine(), nullptr);
    platform::SkeletonNode* spine = cat()->GetSpine();
    struct Case {
        int state;
        const char* animation;
        bool loop;
        float minSeconds;
        float maxSeconds;
    };
    // Each row is one link of point 4's chain; the next row's state must follow.
    const float special01 = spine->animationDuration("special01");
    const float special02 = spine->animationDuration("special02");
    // The last two rows use these lengths as both minimum and maximum time, so a length of 0 would
    // leave nothing to measure.
    ASSERT_GT(special01, 0.f);
    ASSERT_GT(special02, 0.f);
    // On point 4 each link has a single possible successor: after 0 the rule offers 0, 4 and 8 but
    // the point lists only 4; 4 leads to 5 and 5 to 6; after 6 state 0 is not listed and 4
    // remains. The order of the rows is therefore fixed, without chance.
    const Case cases[] = {{0, "idle", true, 10.f, 15.f},
                          {4, "sleep", true, 10.f, 20.f},
                          {5, "special01", false, special01, special01},
                          {6, "special02", false, special02, special02}};
    const float frame = 1.f / kFps;
    cat()->setCatPointIndex(kTimedChain);
    cat()->ChangeState(Cat::CAT_STATE_IDLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        ASSERT_EQ(cat()->getCurrentStateNumber(), c.state);
        ASSERT_NE(track(), nullptr);
        EXPECT_EQ(track()->name(), c.animation);
        EXPECT_EQ(track()->loop(), c.loop);
        int frames = 0;
        // Stops at the first change of number. The cap of 30 s lies above the longest idle or
        // sleep, so a state that never ends fails the upper limit below and does not hang the
        // test.
        while (cat()->getCurrentStateNumber() == c.state && frames < 30 * kFps) {
            step();
            ++frames;
        }
        const float seconds = frames * frame;
        // Time is counted in whole frames, so a state can appear up to a frame short, or a little
        // long when its end and the next draw fall on later frames.
        EXPECT_GE(seconds, c.minSeconds - frame);
        EXPECT_LE(seconds, c.maxSeconds + 2 * frame);
    }
}

TEST_F(CatStateMachineTest, TheEndlessIdleNeverEnds) {
    ASSERT_NE(cat()->GetSpine(), nullptr);
    cat()->ChangeState(Cat::CAT_STATE_INF_IDLE);
    // Two minutes is far beyond the 20 s upper limit of the timed sleep and the 3 s wait after an
    // empty draw, so either kind of chain would have acted by now.
    step(kFps * 120);
    EXPECT_EQ(cat()->getCurrentStateNumber(), Cat::CAT_STATE_INF_IDLE);
    ASSERT_NE(track(), nullptr);
    EXPECT_EQ(track()->name(), "idle");
    EXPECT_TRUE(track()->loop());
    EXPECT_EQ(cat()->runningActionCount(), 0);
}

TEST_F(CatStateMachineTest, CooldownsRunDownToZeroOnlyWhileTheCatNodeShows) {
    struct Case {
        bool visible;
        float start;
        int frames;
        float expected;
    };
    // Sixty frames take one second off 5. The 0.001 s start is shorter than one frame of about
    // 0.0167 s, so plain subtraction would go below zero; the third row is hidden and keeps its 5.
    const Case cases[] = {{true, 5.f, kFps, 4.f}, {true, 0.001f, 1, 0.f}, {false, 5.f, kFps, 5.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << " " << c.start);
        cat()->setVisible(c.visible);
        cat()->setTimeDeltaTeleportDown(c.start);
        cat()->setTimeDeltaTeleportUp(c.start);
        step(c.frames);
        EXPECT_NEAR(cat()->getTimeDeltaTeleportDown(), c.expected, 1e-3);
        EXPECT_NEAR(cat()->getTimeDeltaTeleportUp(), c.expected, 1e-3);
        // The tolerance above would let a tiny negative value pass, so the lower limit is checked
        // on its own.
        EXPECT_GE(cat()->getTimeDeltaTeleportDown(), 0.f);
        EXPECT_GE(cat()->getTimeDeltaTeleportUp(), 0.f);
    }
    cat()->setVisible(true);
}

TEST_F(CatStateMachineTest, TheTapWindowRunsDownOnlyWhileTheCatNodeShowsAndTakesTheCountWithIt) {
    cat()->setCatPointIndex(kTimedChain);
    cat()->touchEvent(cat(), platform::ui::kTouchEnded);
    cat()->touchEvent(cat(), platform::ui::kTouchEnded);
    // The second tap adds to the count, and no frame passes between the taps, so the window is
    // still at its full 5 s.
    ASSERT_FLOAT_EQ(cat()->getTouchTime(), 5.f);
    ASSERT_EQ(cat()->getTouchCount(), 2);
    struct Case {
        bool visible;
        int frames;
        float window;
        int count;
    };
    // The rows share one window and must stay in this order. Hidden, it keeps its 5 s; 60 visible
    // frames leave 4 s; 239 more leave a single frame with both taps still counted; two more
    // frames pass the end, where the window stops at 0 and the count is cleared.
    const Case cases[] = {{false, kFps, 5.f, 2}, {true, kFps, 4.f, 2}, {true, 4 * kFps - 1, 1.f / kFps, 2},
                          {true, 2, 0.f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << " " << c.frames);
        cat()->setVisible(c.visible);
        step(c.frames);
        EXPECT_NEAR(cat()->getTouchTime(), c.window, 1e-3);
        EXPECT_GE(cat()->getTouchTime(), 0.f);
        EXPECT_EQ(cat()->getTouchCount(), c.count);
    }
    cat()->setVisible(true);
}

TEST_F(CatStateMachineTest, TheFloorCheckSendsTheCatAwayFromTheSideButtonsOnlyOnTheFloor) {
    const UIBaseBtn* area = UIManager::GetInstance()->FindUIBtn(UI_TYPE_AREA_BTN);
    const UIBaseBtn* start = UIManager::GetInstance()->FindUIBtn(UI_TYPE_START_BTN);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(start, nullptr);
    // A button's position is taken as its centre, so half the width plus a margin of 10 gives the
    // edge of the allowed band.
    const float left = area->position().x + area->contentSize().width * 0.5f + 10.f;
    const float right = start->position().x - start->contentSize().width * 0.5f - 10.f;
    ASSERT_LT(left + 2.f, right - 2.f);
    struct Case {
        const char* what;
        float x;
        int point;
        int stateBefore;
        bool visible;
        bool walks;
    };
    // The edges belong to the band: exactly on one the cat stays, one unit outside it walks. The
    // last three rows stand 50 units outside, where the cat would walk but for the raised point,
    // the walk already under way or the hidden node.
    const Case cases[] = {
        {"just left of the band", left - 1.f, kFloor, 10, true, true},
        {"at the left edge", left, kFloor, 10, true, false},
        {"just right of the band", right + 1.f, kFloor, 10, true, true},
        {"at the right edge", right, kFloor, 10, true, false},
        {"on a raised point", left - 50.f, kWalkOrTeleport, 10, true, false},
        {"already walking away", left - 50.f, kFloor, 3, true, false},
        {"hidden cat", left - 50.f, kFloor, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cat()->ChangeState(static_cast<Cat::eCatState>(c.stateBefore));
        // Without its chain the state before cannot move the cat or draw a new state, so a change
        // in the next frame comes from the floor check.
        cat()->stopActions();
        cat()->setCatPointIndex(c.point);
        cat()->setPosition(platform::Vec2(c.x, 100.f));
        cat()->setVisible(c.visible);
        // Taken after the ChangeState above, whose own log line would otherwise count in the row
        // that starts in state 3.
        const std::size_t mark = logMark();
        step();
        // The number alone cannot tell a cat still in state 3 from one sent into it again; the log
        // can.
        EXPECT_EQ(countLog("[Cat] ChangeState 3", mark), c.walks ? 1 : 0);
        EXPECT_EQ(cat()->getCurrentStateNumber(), c.walks ? 3 : c.stateBefore);
        cat()->setVisible(true);
    }
}

TEST_F(CatStateMachineTest, TheStatesSmokeAppearsOnTheCatsParentAndRemovesItselfWhenDone) {
    CatState* state = stateObject(Cat::CAT_STATE_TELEPORT_UP);
    ASSERT_NE(state, nullptr);
    // The smoke is added beside the cat, not under it, so its position can be compared directly
    // with the cat's.
    platform::Node* home = cat()->parent();
    ASSERT_NE(home, nullptr);
    // Reads the children afresh on each call. The pointers are good only until the next step,
    // since a finished smoke removes itself.
    auto smokes = [home] {
        std::vector<platform::ParticleNode*> found;
        for (platform::Node* child : home->children())
            if (auto* p = dynamic_cast<platform::ParticleNode*>(child)) found.push_back(p);
        return found;
    };
    // The home may hold other particles, so the checks compare with this count and not with zero.
    const std::size_t before = smokes().size();
    // No cat: nothing.
    state->showCatSmoke(nullptr);
    EXPECT_EQ(smokes().size(), before);
    ASSERT_TRUE(cat()->GetShow());
    cat()->setPosition(platform::Vec2(640.f, 90.f));
    state->showCatSmoke(cat());
    const auto after = smokes();
    ASSERT_EQ(after.size(), before + 1);
    // A new child is last in the list, so back() is the smoke just made.
    EXPECT_EQ(after.back()->position(), platform::Vec2(640.f, 90.f));
    step(kFps * 10);
    EXPECT_EQ(smokes().size(), before);
}

}  // namespace
