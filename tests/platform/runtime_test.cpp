// The frame loop: phase order, frame counts, the cross-thread queue, scene switches, the end of
// the run, background stepping, screen sizes and shutdown.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/action.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scheduler.h"

using namespace platform;

namespace {

// A node that hands its update and its destruction to optional functions, so a test can record
// when the runtime calls or frees it. An unset function is skipped.
class Hooked : public Node {
public:
    const char* typeName() const override { return "Hooked"; }
    void update(float) override {
        if (onUpdate) onUpdate();
    }
    ~Hooked() override {
        // This runs when the last owner lets go, which can be in the middle of a frame when the
        // pool drains. Whatever the function refers to must still exist then.
        if (onDestroy) onDestroy();
    }
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
};

// Kept apart from TestApp so that a test can still read the counters and the destroyed flag once
// the runtime has deleted the app object.
struct AppState {
    int launched = 0;
    int background = 0;
    int foreground = 0;
    bool destroyed = false;
    bool launchResult = true;
};

// Behaves like the game's application object: background stops the frame loop.
class TestApp : public AppHooks {
public:
    explicit TestApp(AppState& s) : m_s(s) {}
    ~TestApp() override { m_s.destroyed = true; }
    bool didFinishLaunching() override {
        ++m_s.launched;
        return m_s.launchResult;
    }
    void didEnterBackground() override {
        ++m_s.background;
        Runtime::instance().stopFrameLoop();
    }
    void willEnterForeground() override {
        ++m_s.foreground;
        Runtime::instance().startFrameLoop();
    }

private:
    AppState& m_s;
};

class RuntimeTest : public ::testing::Test {
protected:
    // The live count is taken before boot, so everything the runtime makes for itself is part of
    // the leak check in TearDown. The scene is only requested here: it enters in the first stepped
    // frame, which is why many tests begin with stepFrames(1).
    void SetUp() override {
        m_baseline = registry::liveCount();
        clock::reset();
        Runtime::boot();
        scene = SceneRoot::create();
        rt().runScene(scene);
    }
    // Google Test calls this after the test body has returned, so a Ref held in a local variable
    // has already been released and does not disturb the count.
    void TearDown() override {
        Runtime::shutdown();
        EXPECT_EQ(registry::liveCount(), m_baseline) << "objects left alive after shutdown";
    }
    static Runtime& rt() { return Runtime::instance(); }

    // Passing nullptr still registers the node for updates, so a caller whose function needs the
    // node's own pointer can set onUpdate afterwards. The scene keeps the node alive; the returned
    // pointer owns nothing.
    Hooked* hooked(std::function<void()> onUpdate) {
        Hooked* h = platform::create<Hooked>();
        h->onUpdate = std::move(onUpdate);
        scene->addChild(h);
        h->scheduleUpdate();
        return h;
    }

    // Owns nothing. A test that switches scenes or ends the run has to repoint or clear it.
    SceneRoot* scene = nullptr;
    std::size_t m_baseline = 0;
};

// Stamps an event with the phase and frame in which it happened: "timer:4@2" means phase 4 of
// frame 2. Comparing such strings checks order, phase and frame at once.
std::string at(const std::string& what) {
    return what + ":" + std::to_string(Runtime::instance().currentPhase()) + "@" +
           std::to_string(Runtime::instance().frameIndex());
}

// ---- frame order ----------------------------------------------------------------------------

TEST_F(RuntimeTest, TheFirstSceneEntersAtTheStartOfTheFirstFrameBeforePostedWork) {
    // runScene only records a request, so nothing has entered before the first frame.
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(rt().frameIndex(), 0u);
    bool sawRunning = false;
    std::string seen;
    rt().post([&] {
        sawRunning = scene->isRunning() && rt().runningScene() == scene;
        seen = at("post");
    });
    rt().stepFrames(1);
    EXPECT_TRUE(sawRunning);
    // The index moves from 0 to 1 before posted work runs, so the first frame is number 1. Outside
    // a frame the phase reads 0.
    EXPECT_EQ(seen, "post:2@1");
    EXPECT_EQ(rt().frameIndex(), 1u);
    EXPECT_EQ(rt().currentPhase(), 0);
    EXPECT_FALSE(rt().inFrame());
}

TEST_F(RuntimeTest, PhasesRunPostedWorkUpdatesTimersActionsThenThePool) {
    // Uses up frame 1 on the scene's entry, so the journal starts with a running scene in frame 2.
    rt().stepFrames(1);
    std::vector<std::string> journal;
    Hooked* node = hooked(nullptr);
    node->onUpdate = [&] {
        journal.push_back(at("update"));
        // Limits the extra action and the temporary node to one frame; without it each update
        // would add more of them.
        if (rt().frameIndex() == 2) {
            // Started during frame 2: its first step (and the call) is in frame 3.
            node->run(act::call([&] { journal.push_back(at("late-action")); }));
            // Unretained: dies when the pool drains at the end of this frame.
            Hooked* temp = platform::create<Hooked>();
            temp->onDestroy = [&] { journal.push_back(at("pool")); };
        }
    };
    // An interval of 0 fires in each frame, so the timer shows up in both frames below.
    node->schedule("timer", [&](float) { journal.push_back(at("timer")); }, 0.f);
    node->run(act::call([&] { journal.push_back(at("action")); }));
    rt().post([&] { journal.push_back(at("post")); });

    rt().stepFrames(2);
    // The posted work and the first action are used up in frame 2. The late action was started in
    // phase 3 of frame 2, before that frame's action phase, yet it waits for frame 3, whereas the
    // action started between frames already steps in frame 2.
    EXPECT_EQ(journal, (std::vector<std::string>{"post:2@2", "update:3@2", "timer:4@2", "action:5@2",
                                                 "pool:6@2", "update:3@3", "timer:4@3",
                                                 "late-action:5@3"}));
}

struct AdvanceCase {
    double seconds;
    std::uint64_t frames;
};

// The frame count is seconds times 60, less a small tolerance, rounded up, and never below 0.
// 0.017 s is 1.02 frames and gives 2, while 1e-8 s is 6e-7 of a frame and falls within the
// tolerance, giving 0. The tolerance also keeps rounding noise in a product such as 0.3 * 60 from
// adding a frame.
TEST_F(RuntimeTest, AdvanceRunsCeilOfSecondsTimes60MinusEpsilonFrames) {
    const std::vector<AdvanceCase> cases = {
        {0.0, 0},  {1e-8, 0}, {1.0 / 60.0, 1}, {0.016, 1}, {0.017, 2},  {0.1, 6},
        {0.15, 9}, {0.3, 18}, {1.0, 60},        {2.5, 150}, {-1.0, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.seconds);
        // The cases share one runtime and its index keeps growing, so only the difference is
        // compared.
        const std::uint64_t before = rt().frameIndex();
        rt().advance(tc.seconds);
        EXPECT_EQ(rt().frameIndex() - before, tc.frames);
    }
    const std::uint64_t before = rt().frameIndex();
    rt().stepFrames(7);
    EXPECT_EQ(rt().frameIndex() - before, 7u);
}

// ---- cross-thread queue ---------------------------------------------------------------------

TEST_F(RuntimeTest, PostedWorkFromAnotherThreadRunsInArrivalOrderInPhaseTwo) {
    rt().stepFrames(1);
    constexpr int kCount = 500;
    std::vector<int> got;
    std::vector<int> phases;
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) {
            // The loop counter is copied because the work runs long after the loop has moved on.
            // The vectors are taken by reference without a lock: only the test's thread touches
            // them, inside stepFrames.
            rt().post([&got, &phases, i] {
                got.push_back(i);
                phases.push_back(Runtime::instance().currentPhase());
            });
        }
    });
    // Joining first makes the pending count final, and no frame has been stepped yet, so all 500
    // items must still be waiting.
    producer.join();
    EXPECT_EQ(rt().pendingPosts(), static_cast<std::size_t>(kCount));
    EXPECT_TRUE(got.empty()) << "posting never runs the work";
    rt().stepFrames(1);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], i);
    for (int p : phases) EXPECT_EQ(p, 2);
    EXPECT_EQ(rt().pendingPosts(), 0u);
}

TEST_F(RuntimeTest, PostingWhileFramesRunKeepsOrderAndLosesNothing) {
    rt().stepFrames(1);
    constexpr int kCount = 2000;
    std::vector<int> got;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) rt().post([&got, i] { got.push_back(i); });
        // Set after the last post. The stepping loop reads this flag first and the queue length
        // second, so once it sees true, every item is already counted. Checked the other way
        // round, the queue could look empty just before the last post, and the loop would stop too
        // early.
        done = true;
    });
    while (!done.load() || rt().pendingPosts() > 0) rt().stepFrames(1);
    producer.join();
    // Asserted rather than expected, because the loop below indexes the vector up to this size.
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[static_cast<std::size_t>(i)], i);
}

TEST_F(RuntimeTest, WorkPostedWhileDrainingWaitsAndNothingDrainsWhileStopped) {
    rt().stepFrames(1);
    std::vector<std::string> journal;
    rt().post([&] {
        journal.push_back(at("first"));
        // Posted while the queue of frame 2 is being drained. It runs in frame 3, so work that
        // posts itself again cannot keep one frame from finishing.
        rt().post([&] { journal.push_back(at("second")); });
    });
    rt().stepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:2@2", "second:2@3"}));

    journal.clear();
    rt().stopFrameLoop();
    rt().post([&] { journal.push_back(at("while-stopped")); });
    // Steps taken while the loop is stopped leave the frame index at 3, so the waiting item runs
    // in frame 4 after the restart, not in frame 9.
    rt().stepFrames(5);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(rt().pendingPosts(), 1u);
    rt().startFrameLoop();
    rt().stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"while-stopped:2@4"}));
}

TEST_F(RuntimeTest, CountdownSetByPostedWorkInFrameFFiresInFramePlusFour) {
    rt().stepFrames(3);
    int countdown = 0;
    std::uint64_t postedFrame = 0;
    std::uint64_t followUpFrame = 0;
    hooked([&] {
        // Posted work comes before updates in a frame, so the first decrement happens in the very
        // frame that sets the value. Set to 5 in frame 4, the countdown is 4 after that frame's
        // update, then 3, 2 and 1, and reaches 0 in frame 8, which is 4 + 4.
        if (countdown > 0 && --countdown == 0) followUpFrame = rt().frameIndex();
    });
    // A native entry point: copies its argument and posts, from a helper thread.
    std::thread entry([&] {
        int value = 5;  // not const: the post must copy it, as an entry point copies its argument
        rt().post([&, value] {
            countdown = value;
            postedFrame = rt().frameIndex();
        });
    });
    // Without the join, the post could arrive after frame 4 has drained its queue and postedFrame
    // would vary from run to run.
    entry.join();
    rt().stepFrames(10);
    EXPECT_EQ(postedFrame, 4u);
    EXPECT_EQ(followUpFrame, postedFrame + 4);
}

// ---- scenes ---------------------------------------------------------------------------------

TEST_F(RuntimeTest, APendingSceneEntersAtTheNextFrameStartAndTheOldOneIsCleanedUp) {
    rt().stepFrames(1);
    Node* child = Node::create();
    scene->addChild(child);
    // An endless action and a repeating timer give the scene's cleanup something to drop; neither
    // would end by itself in this test.
    child->run(act::forever(act::wait(1.f)));
    child->schedule("t", [](float) {}, 1.f);

    // Held by a Ref so that it can still be queried after the second request has replaced it.
    Ref<SceneRoot> ignored(SceneRoot::create());
    SceneRoot* next = SceneRoot::create();
    rt().runScene(ignored.get());
    rt().runScene(next);  // the last request wins
    EXPECT_EQ(rt().runningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_FALSE(next->isRunning());
    bool nextRanAtPost = false;
    rt().post([&] { nextRanAtPost = next->isRunning() && !scene->isRunning(); });

    // Keeps the old scene, and through it the child, alive once the runtime lets go, so the checks
    // below can look at both.
    Ref<SceneRoot> old(scene);
    rt().stepFrames(1);
    EXPECT_TRUE(nextRanAtPost);
    EXPECT_EQ(rt().runningScene(), next);
    EXPECT_FALSE(ignored->isRunning());
    EXPECT_FALSE(old->isRunning());
    EXPECT_EQ(child->runningActionCount(), 0) << "the old scene exits with cleanup";
    EXPECT_FALSE(child->isScheduled("t"));
    scene = next;
}

struct EndCase {
    const char* title;
    bool fromUpdate;  // requested inside frame k's update, else between frames
};

TEST_F(RuntimeTest, RequestEndFinishesTheFrameThenExitsTheSceneAndDestroysTheApp) {
    const std::vector<EndCase> cases = {{"between frames", false}, {"inside an update", true}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        // An ended run stays ended, so each case needs a fresh runtime. The first pass shuts down
        // the one made by SetUp.
        if (Runtime::exists()) Runtime::shutdown();
        Runtime::boot();
        scene = SceneRoot::create();
        rt().runScene(scene);
        AppState app;
        ASSERT_TRUE(rt().launch(std::make_unique<TestApp>(app)));
        int hookRuns = 0;
        rt().addEndHook([&] {
            ++hookRuns;
            EXPECT_TRUE(app.destroyed) << "the app hooks go before the audio end";
        });
        rt().stepFrames(1);
        // The Ref lets the child be inspected after its scene has been dropped.
        Ref<Node> child(Node::create());
        scene->addChild(child.get());
        child->run(act::forever(act::wait(1.f)));
        std::vector<std::string> journal;
        Hooked* h = hooked([&] {
            journal.push_back(at("update"));
            if (tc.fromUpdate) rt().requestEnd();
        });
        h->schedule("timer", [&](float) { journal.push_back(at("timer")); }, 0.f);
        if (!tc.fromUpdate) rt().requestEnd();
        const std::uint64_t frame = rt().frameIndex();
        const std::uint64_t ticks = rt().tickCount();

        // More steps than needed: both branches below also prove that the surplus steps have no
        // effect.
        rt().stepFrames(3);

        EXPECT_TRUE(rt().hasEnded());
        EXPECT_TRUE(app.destroyed);
        EXPECT_EQ(hookRuns, 1);
        EXPECT_EQ(rt().runningScene(), nullptr);
        EXPECT_FALSE(child->isRunning());
        EXPECT_EQ(child->runningActionCount(), 0) << "exit with cleanup";
        if (tc.fromUpdate) {
            // The request came in phase 3 of frame 2, but phase 4 still ran: the frame is
            // completed before the run ends, so both counters grow by one.
            EXPECT_EQ(journal, (std::vector<std::string>{"update:3@2", "timer:4@2"}));
            EXPECT_EQ(rt().frameIndex(), frame + 1);
            EXPECT_EQ(rt().tickCount(), ticks + 1);
        } else {
            // A request made between frames takes effect before another frame starts, so no update
            // runs and neither counter moves.
            EXPECT_TRUE(journal.empty());
            EXPECT_EQ(rt().frameIndex(), frame);
            EXPECT_EQ(rt().tickCount(), ticks);
        }
        const std::uint64_t ended = rt().tickCount();
        rt().stepFrames(5);
        rt().advance(1.0);
        EXPECT_EQ(rt().tickCount(), ended) << "later steps do nothing";
        child.reset();
        // The runtime has let go of the scene, so the pointer is cleared before the next boot.
        scene = nullptr;
    }
}

TEST_F(RuntimeTest, BackgroundSteppingOnlyMovesTheClocks) {
    AppState app;
    ASSERT_TRUE(rt().launch(std::make_unique<TestApp>(app)));
    EXPECT_EQ(app.launched, 1);
    rt().stepFrames(1);
    int updates = 0;
    int timers = 0;
    Hooked* h = hooked([&] { ++updates; });
    h->schedule("t", [&](float) { ++timers; }, 0.f);
    h->run(act::forever(act::wait(1.f)));
    bool posted = false;

    rt().enterBackground();
    EXPECT_EQ(app.background, 1);
    EXPECT_FALSE(rt().isFrameLoopRunning());
    rt().post([&] { posted = true; });
    const std::uint64_t frame = rt().frameIndex();
    const std::uint64_t ticks = rt().tickCount();
    const std::int64_t mono = clock::monotonicMicros();
    const std::int64_t wall = clock::nowMicros();
    rt().stepFrames(30);
    EXPECT_EQ(rt().frameIndex(), frame);
    EXPECT_EQ(rt().tickCount(), ticks + 30);
    // 30 steps of 1/60 s are exactly 500000 microseconds. One step is 16666.67, so adding a
    // truncated 16666 each time would end at 499980 and fail here.
    EXPECT_EQ(clock::monotonicMicros() - mono, 500000);
    EXPECT_EQ(clock::nowMicros() - wall, 500000);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(timers, 0);
    EXPECT_FALSE(posted);

    rt().enterForeground();
    EXPECT_EQ(app.foreground, 1);
    // One step after the return handles the waiting post, one update and one timer firing. The 30
    // background steps are not made up for.
    rt().stepFrames(1);
    EXPECT_EQ(rt().frameIndex(), frame + 1);
    EXPECT_TRUE(posted);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(timers, 1);
}

// ---- screen, launch, ownership --------------------------------------------------------------

struct ScreenCase {
    float frameW, frameH;
    float visW, visH;
    float originX, originY;
};

// The larger of the two frame-to-design ratios becomes the scale, so the design area covers the
// whole frame and the excess is cut off evenly. For 2400x1080 the ratios are 1.538 and 1.5.
// Dividing by 1.538 leaves 1560x702 visible, and the origin is (720 - 702) / 2 = 9 up.
TEST_F(RuntimeTest, VisibleAreaFollowsTheNoBorderRule) {
    const std::vector<ScreenCase> cases = {
        {1560, 720, 1560, 720, 0, 0},  {1400, 720, 1400, 720, 80, 0}, {2340, 1080, 1560, 720, 0, 0},
        {2400, 1080, 1560, 702, 0, 9}, {1024, 768, 960, 720, 300, 0}, {780, 360, 1560, 720, 0, 0},
    };
    rt().setDesignResolution(1560, 720, ResolutionPolicy::NoBorder);
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::to_string(tc.frameW) + "x" + std::to_string(tc.frameH));
        rt().setFrameSize(tc.frameW, tc.frameH);
        EXPECT_NEAR(rt().visibleSize().width, tc.visW, 1e-3);
        EXPECT_NEAR(rt().visibleSize().height, tc.visH, 1e-3);
        EXPECT_NEAR(rt().visibleOrigin().x, tc.originX, 1e-3);
        EXPECT_NEAR(rt().visibleOrigin().y, tc.originY, 1e-3);
        // The design size stays fixed whatever the frame is; only the visible part changes.
        EXPECT_EQ(rt().winSize(), Size(1560, 720));
        EXPECT_EQ(rt().frameSize(), Size(tc.frameW, tc.frameH));
    }
    EXPECT_EQ(rt().displayDensity(), 1.f);
}

TEST_F(RuntimeTest, LaunchReportsTheAppsAnswerAndShutdownDestroysTheApp) {
    AppState app;
    app.launchResult = false;
    EXPECT_FALSE(rt().launch(std::make_unique<TestApp>(app)));
    EXPECT_EQ(app.launched, 1);
    AppState second;
    // The first app answered false but still takes the run's only place. The refused app is
    // destroyed during the call, while the first one lives until shutdown.
    EXPECT_FALSE(rt().launch(std::make_unique<TestApp>(second))) << "one app per run";
    EXPECT_TRUE(second.destroyed);
    EXPECT_FALSE(app.destroyed);
    Runtime::shutdown();
    EXPECT_TRUE(app.destroyed);
    EXPECT_FALSE(Runtime::exists());

    // Objects made before boot get their pool release when the runtime boots.
    bool gone = false;
    Hooked* early = platform::create<Hooked>();
    early->onDestroy = [&] { gone = true; };
    // This boot also gives TearDown a runtime to shut down.
    Runtime::boot();
    EXPECT_TRUE(gone);
}

// Sets up a different holder for each object, such as a running action, a timer, a touch listener,
// a queued post, a pending scene or the pool, and checks that shutdown releases them all.
TEST_F(RuntimeTest, ShutdownLeavesNoLiveObjects) {
    rt().stepFrames(1);
    // Removed without cleanup while an action runs: kept alive by the runner only.
    Node* parked = Node::create();
    scene->addChild(parked);
    parked->run(act::forever(act::sequence({act::wait(0.1f), act::call([] {})})));
    parked->removeFromParentAndCleanup(false);
    // Call-backs that own nodes.
    Ref<Node> owned(Node::create());
    Node* timerOwner = Node::create();
    scene->addChild(timerOwner);
    timerOwner->schedule("t", [owned](float) {}, 0.5f);
    TouchListener* l = TouchListener::create();
    Ref<Node> touchOwned(Node::create());
    l->onBegan = [touchOwned](Touch&) { return true; };
    rt().input().addListener(l, timerOwner);
    rt().post([owned] {});
    rt().stepFrames(2);
    rt().post([owned] {});  // never runs
    rt().runScene(SceneRoot::create());  // never enters
    Node::create();                      // never retained
    // With the local references gone, only the call-backs still hold these nodes.
    owned.reset();
    touchOwned.reset();
    // Makes sure something is still alive before shutdown; otherwise the final comparison would
    // prove nothing.
    EXPECT_GT(registry::liveCount(), m_baseline);

    Runtime::shutdown();
    EXPECT_EQ(registry::liveCount(), m_baseline);
    Runtime::boot();
}

}  // namespace
