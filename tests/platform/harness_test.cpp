// The test harness itself: boot and restart, background time, taps on nodes, native entry points
// from another thread, tree dumps, leak reports and look-ups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/action.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/java.h"
#include "platform/kvstore.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite.h"
#include "platform/testing/harness.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace {

using platform::Node;
using platform::Runtime;
using platform::SceneRoot;
using platform::Vec2;
using platform::test::Harness;
namespace act = platform::act;

// A minimal app: builds its scene in didFinishLaunching and stops the frame loop in the
// background, as the game does.
class SceneApp : public platform::AppHooks {
public:
    // The counters are borrowed pointers and null means "do not count". The caller's ints must
    // outlive the app, because the hooks write through them whenever the app goes to or returns
    // from the background.
    explicit SceneApp(std::function<void(SceneRoot*)> build, int* backgrounds = nullptr,
                      int* foregrounds = nullptr)
        : m_build(std::move(build)), m_backgrounds(backgrounds), m_foregrounds(foregrounds) {}
    // The build callback fills the scene before runScene gets it, so a callback must use the
    // SceneRoot it is handed and not scene(), which reads the running one. An empty callback
    // leaves a bare scene.
    bool didFinishLaunching() override {
        SceneRoot* scene = SceneRoot::create();
        if (m_build) m_build(scene);
        Runtime::instance().runScene(scene);
        return true;
    }
    // Stops the frame loop and then pauses the audio. The background test relies on the stopped
    // loop: no frame may run while the clocks move on.
    void didEnterBackground() override {
        if (m_backgrounds) ++*m_backgrounds;
        Runtime::instance().stopFrameLoop();
        platform::audio().pauseAll();
    }
    // Mirrors didEnterBackground: whatever is stopped or paused there has to be started or resumed
    // here, or the app would come back without frames or sound.
    void willEnterForeground() override {
        if (m_foregrounds) ++*m_foregrounds;
        Runtime::instance().startFrameLoop();
        platform::audio().resumeAll();
    }

private:
    std::function<void(SceneRoot*)> m_build;
    int* m_backgrounds;
    int* m_foregrounds;
};

// The factory keeps its own copy of build and gives another copy to each app it makes, so it can
// be called again on a reboot and builds the same scene anew. Anything build captures by reference
// must live as long as the harness may call it.
platform::test::AppFactory sceneApp(std::function<void(SceneRoot*)> build = nullptr) {
    return [build] { return std::make_unique<SceneApp>(build); };
}

// Asks the runtime each time and does not cache, so a test that restarts the app does not go on
// using a scene from before the restart.
SceneRoot* scene() { return Runtime::instance().runningScene(); }

// The parent is dereferenced unchecked and must not be null. The z value goes to addChild and
// settles the place among siblings, which the touch order and look-up tests depend on.
Node* namedNode(const std::string& name, Node* parent, int z = 0) {
    Node* n = Node::create();
    n->setName(name);
    parent->addChild(n, z);
    return n;
}

// A node counting its per-frame updates.
class CountingNode : public Node {
public:
    static CountingNode* create() { return platform::create<CountingNode>(); }
    void update(float) override { ++updates; }
    int updates = 0;
};

// ---- boot and restart ------------------------------------------------------------------------

TEST(HarnessBoot, RebootKeepsOnlyFlushedWrites) {
    // The two cases differ only in whether the reboot flushes first: without the flush the stored
    // 1 is gone and getInt falls back to 0, with it the 1 is read back.
    struct Case {
        bool flushFirst;
        bool survives;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.flushFirst ? "flushed" : "not flushed");
        // A harness per case, so the value flushed at the end of the first case does not decide
        // the outcome of the second.
        Harness h;
        ASSERT_TRUE(h.boot(sceneApp()));
        platform::store().setInt("NotFirstLogin", 1);
        ASSERT_TRUE(h.reboot({c.flushFirst}));
        EXPECT_EQ(platform::store().has("NotFirstLogin"), c.survives);
        EXPECT_EQ(platform::store().getInt("NotFirstLogin"), c.survives ? 1 : 0);
        // A later flush of the restarted app is what keeps it from then on.
        platform::store().setInt("NotFirstLogin", 2);
        ASSERT_TRUE(platform::store().flush());
        // This reboot is told not to flush, so only the explicit flush before it can carry the 2
        // across.
        ASSERT_TRUE(h.reboot({false}));
        EXPECT_EQ(platform::store().getInt("NotFirstLogin"), 2);
    }
}

// Takes a baseline from each service just after boot, disturbs it, reboots and expects the
// baseline again. The comparisons work only because both boots use the same options, including the
// fixed random seed.
TEST(HarnessBoot, RebootStartsEveryServiceClean) {
    platform::BootOptions options;
    options.randomSeed = 77;
    Harness h(options);
    ASSERT_TRUE(h.boot(sceneApp()));
    // Both clocks are read before any step, since the 30 frames and the setWall call below move
    // them away from their boot values.
    const std::int64_t wallAtBoot = platform::clock::nowMicros();
    const std::int64_t monoAtBoot = platform::clock::monotonicMicros();
    // The range is wide so that drawing the same number after the reboot points to a restarted
    // sequence and not to chance. No other draw may be added to the test before this one or its
    // partner below, or the two would stand at different places in the sequence.
    const int firstDraw = platform::random::randInt(0, 1 << 30);
    // The returned id is kept because sound ids must start over too: the same first play after the
    // reboot has to give the same id.
    const int soundBefore = platform::audio().play("sound/a.ogg");
    // Scripts a reply that must not outlive the restart; the call after the reboot must still
    // answer, but with something other than JP.
    ASSERT_TRUE(h.scriptJava("getLocaleInfo", [](const std::vector<platform::JavaValue>&) {
        return platform::JavaValue(std::string("JP"));
    }));
    h.step(30);
    h.setWall(5);

    ASSERT_TRUE(h.reboot());
    // A fresh boot stands at frame 1, not 0, so the 30 frames stepped before the restart have left
    // no trace.
    EXPECT_EQ(Runtime::instance().frameIndex(), 1u);
    EXPECT_EQ(platform::clock::nowMicros(), wallAtBoot);
    EXPECT_EQ(platform::clock::monotonicMicros(), monoAtBoot);
    EXPECT_EQ(platform::random::randInt(0, 1 << 30), firstDraw);
    EXPECT_EQ(platform::audio().play("sound/a.ogg"), soundBefore);
    const auto locale = platform::java().callStatic<std::string>(
        platform::kActivityClass, "getLocaleInfo", "()Ljava/lang/String;");
    ASSERT_TRUE(locale.has_value());
    EXPECT_NE(*locale, "JP");
    ASSERT_EQ(h.sounds().size(), 1u);  // only the play after the restart
}

// ---- background --------------------------------------------------------------------------------

TEST(HarnessTime, BackgroundMovesOnlyTheClocks) {
    // These variables are declared ahead of the harness because the app and its timer hold
    // references or pointers to them; destroyed in reverse order, they outlast it.
    int backgrounds = 0;
    int foregrounds = 0;
    CountingNode* counter = nullptr;
    int timerFires = 0;
    Harness h;
    ASSERT_TRUE(h.boot([&] {
        return std::make_unique<SceneApp>(
            [&](SceneRoot* s) {
                counter = CountingNode::create();
                s->addChild(counter);
                counter->scheduleUpdate();
                counter->schedule("tick", [&](float) { ++timerFires; });
                // The move lasts 10 s and only a handful of frames are stepped, so the action is
                // still running at each later look-up; at(0) would throw if it had ended.
                counter->run(act::moveBy(10.f, Vec2(600.f, 0.f)));
            },
            &backgrounds, &foregrounds);
    }));
    h.step(5);
    int posted = 0;
    // Posted before the app goes to the background, so that the test can tell a waiting post from
    // a lost one: it must stay pending throughout and run in the first frame afterwards.
    Runtime::instance().post([&] { ++posted; });

    const std::uint64_t frame = Runtime::instance().frameIndex();
    const int updates = counter->updates;
    const int fires = timerFires;
    const Vec2 pos = counter->position();
    const double elapsed = h.runningActions(counter).at(0)->elapsed();
    const std::int64_t wall = platform::clock::nowMicros();
    const std::int64_t mono = platform::clock::monotonicMicros();

    // An hour is 3600 s, or 3600 * 1,000,000 = 3,600,000,000 microseconds, the exact difference
    // expected of both clocks below.
    h.background(3600.0);

    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(foregrounds, 1);
    EXPECT_EQ(platform::clock::nowMicros() - wall, 3600000000LL);
    EXPECT_EQ(platform::clock::monotonicMicros() - mono, 3600000000LL);
    EXPECT_EQ(Runtime::instance().frameIndex(), frame);
    EXPECT_EQ(counter->updates, updates);
    EXPECT_EQ(timerFires, fires);
    EXPECT_EQ(counter->position(), pos);
    // Exact equality of doubles is intended: the action must not have been stepped at all, not
    // even by a tiny amount.
    EXPECT_EQ(h.runningActions(counter).at(0)->elapsed(), elapsed);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(Runtime::instance().pendingPosts(), 1u);

    // Back in the foreground, the next step is an ordinary frame.
    h.step(1);
    EXPECT_EQ(posted, 1);
    // Exactly one update, not a burst to catch up with the hour that passed.
    EXPECT_EQ(counter->updates, updates + 1);
    EXPECT_EQ(Runtime::instance().frameIndex(), frame + 1);
}

// ---- taps on nodes -----------------------------------------------------------------------------

// ---- log journal ------------------------------------------------------------------------------

TEST(HarnessLog, JournalStaysAtItsBoundOverAHundredThousandFramesOfLogging) {
    constexpr int kFrames = 100000;
    Harness h;
    // Checked before boot: the limit must already be in force once the harness is constructed, so
    // that the boot's own lines fall under it.
    ASSERT_EQ(platform::logging::journalLimit(), Harness::kJournalLines);
    ASSERT_TRUE(h.boot(sceneApp([](SceneRoot* s) {
        s->schedule("log", [](float) {
            platform::log("frame %llu", static_cast<unsigned long long>(Runtime::instance().frameIndex()));
        });
    })));
    h.clearJournals();
    h.step(kFrames);
    const std::uint64_t last = Runtime::instance().frameIndex();
    const auto& lines = h.logLines();
    ASSERT_EQ(lines.size(), Harness::kJournalLines);
    // The newest lines are kept, oldest first.
    EXPECT_EQ(lines.back().text, "frame " + std::to_string(last));
    EXPECT_EQ(lines.back().frame, last);
    // The front line proves that nothing but the oldest lines was dropped. With a bound of 4 and a
    // last frame of 10, the lines kept would be 7, 8, 9 and 10, and the front is 10 - 4 + 1 = 7.
    // This holds only while each frame logs exactly one line, so any other per-frame logging would
    // break it.
    EXPECT_EQ(lines.front().text, "frame " + std::to_string(last - Harness::kJournalLines + 1));
    h.teardown();
}

// Runs the same tap on a visible node, a hidden node and a node under a hidden parent. The visible
// case is the control: it shows that the listener and position are right, so zero touches in the
// other two come from the refusal.
TEST(HarnessInput, TapNodeRefusesHiddenNodesBeforeSendingAnything) {
    enum class Hide { None, Self, Ancestor };
    struct Case {
        const char* label;
        Hide hide;
    };
    for (const Case c : {Case{"visible", Hide::None}, Case{"hidden itself", Hide::Self},
                         Case{"hidden parent", Hide::Ancestor}}) {
        SCOPED_TRACE(c.label);
        Harness h;
        ASSERT_TRUE(h.boot(sceneApp()));
        Node* panel = namedNode("panel", scene());
        // The world box of the target starts at (100 + 20, 100 + 10) = (120, 110) and measures 80
        // by 40, so its centre is (120 + 40, 110 + 20) = (160, 130), the point the tap must hit.
        panel->setPosition(100.f, 100.f);
        Node* target = namedNode("target", panel);
        target->setContentSize(platform::Size(80.f, 40.f));
        target->setPosition(20.f, 10.f);
        // Scene-graph listeners get touches whether their node is visible or not, so a raw tap
        // at the same place would reach this one: only the harness's check stops it.
        int began = 0;
        Vec2 at;
        auto* listener = platform::TouchListener::create();
        // Returning true claims the touch, which is what claimedBy checks later. The location is
        // copied out because the assertion runs after the tap is over.
        listener->onBegan = [&](platform::Touch& t) {
            ++began;
            at = t.location;
            return true;
        };
        Runtime::instance().input().addListener(listener, target);
        if (c.hide == Hide::Self) target->setVisible(false);
        if (c.hide == Hide::Ancestor) panel->setVisible(false);

        const auto result = h.tapNode(target);
        if (c.hide == Hide::None) {
            ASSERT_TRUE(result) << result.error;
            EXPECT_EQ(began, 1);
            EXPECT_EQ(at, Vec2(160.f, 130.f));  // the centre of the world box
            EXPECT_TRUE(result.claimedBy(listener));
        } else {
            EXPECT_FALSE(result);
            EXPECT_NE(result.error.find(c.hide == Hide::Self ? "hidden" : "hidden ancestor"),
                      std::string::npos)
                << result.error;
            EXPECT_EQ(began, 0);
            // The refusal must come before the touch goes down; a touch 0 left active would show
            // that the tap had been started and then dropped.
            EXPECT_FALSE(Runtime::instance().input().hasActiveTouch(0));
        }
    }
}

// One tap passes through three claimants in z order: overlay at 10, button at 0, board at -10. The
// result must list claims and ends in that order, even though the button leaves the tree in the
// middle of the ending.
TEST(HarnessInput, TapNodeReportsClaimantsEndedOrderAndWidgetCallbacks) {
    Harness h;
    ASSERT_TRUE(h.boot(sceneApp()));
    auto* button = platform::ui::WidgetNode::create();
    button->setName("button");
    button->setContentSize(platform::Size(100.f, 50.f));
    button->setPosition(400.f, 300.f);
    button->setTouchEnabled(true);
    // Without this the button could keep the touch from the board below it, and the third claim
    // would be missing.
    button->setSwallowTouches(false);
    std::vector<int> fired;
    // The widget removes itself when its tap ends: the harness's bookkeeping must survive it.
    button->addTouchEventListener([&](platform::ui::WidgetNode* sender, int type) {
        // The type is recorded before the removal, so the ended callback is counted even though
        // the sender then leaves its parent.
        fired.push_back(type);
        if (type == platform::ui::kTouchEnded) sender->removeFromParent();
    });
    scene()->addChild(button);
    // A listener above the widget that claims without swallowing; one below it.
    Node* overlay = namedNode("overlay", scene(), 10);
    Node* board = namedNode("board", scene(), -10);
    // Sets up a listener that claims every touch but is not told to swallow, and returns it so
    // that creation and set-up fit in one expression.
    auto claimer = [](platform::TouchListener* l) {
        l->onBegan = [](platform::Touch&) { return true; };
        l->onEnded = [](platform::Touch&) {};
        return l;
    };
    auto* top = claimer(platform::TouchListener::create());
    auto* bottom = claimer(platform::TouchListener::create());
    Runtime::instance().input().addListener(top, overlay);
    Runtime::instance().input().addListener(bottom, board);

    const auto result = h.tapNode(button);
    ASSERT_TRUE(result) << result.error;
    ASSERT_EQ(result.claimed.size(), 3u);
    EXPECT_EQ(result.claimed[0].listener, top);
    // The widget makes its own listener, which the test has no pointer to, so this entry is
    // recognised by node name while its neighbours are compared by listener.
    EXPECT_EQ(result.claimed[1].nodeName, "button");
    EXPECT_EQ(result.claimed[2].listener, bottom);
    ASSERT_EQ(result.ended.size(), 3u);
    EXPECT_EQ(result.ended[0].listener, top);
    EXPECT_EQ(result.ended[1].nodeName, "button");
    EXPECT_EQ(result.ended[2].listener, bottom);
    // The harness's record and the test's own list must agree: 0 when the tap begins and 2 when it
    // ends, with nothing between, as the tap does not move.
    EXPECT_EQ(result.callbacksOf(result.claimed[1].node), (std::vector<int>{0, 2}));
    EXPECT_EQ(fired, (std::vector<int>{0, 2}));
    // Shows that the removal inside the callback really took place, so the checks above did cover
    // a widget that vanished during its own tap.
    EXPECT_EQ(h.find("button"), nullptr);
}

// ---- native entry points -----------------------------------------------------------------------

TEST(HarnessJava, NativesFromAnyThreadPostAndRunNextFrameInOrder) {
    Harness h;
    ASSERT_TRUE(h.boot(sceneApp()));
    struct Ran {
        int value;
        std::uint64_t frame;
        int phase;
    };
    std::vector<Ran> ran;
    // The signature (I)V means one int argument and no result, which is why the handler reads a
    // 32-bit integer from args.at(0).
    ASSERT_TRUE(platform::java().registerNative(
        platform::kActivityClass, "nativeOnValue", "(I)V",
        [&ran](const std::vector<platform::JavaValue>& args) {
            const int value = std::get<std::int32_t>(args.at(0));  // copied, then posted
            // The vector is touched only inside the posted function, which runs during a frame.
            // The handler itself may be on the helper thread, so a push_back directly there would
            // race with the test's reads.
            Runtime::instance().post([&ran, value] {
                ran.push_back({value, Runtime::instance().frameIndex(),
                               Runtime::instance().currentPhase()});
            });
        }));
    using Caller = Harness::Caller;
    // The callers alternate between threads so that the order of the posts has to follow the order
    // of the calls, 1, 2, 3, and not the thread they came from.
    EXPECT_TRUE(h.invokeNative(Caller::HelperThread, platform::kActivityClass, "nativeOnValue", 1));
    EXPECT_TRUE(h.invokeNative(Caller::ThisThread, platform::kActivityClass, "nativeOnValue", 2));
    EXPECT_TRUE(h.invokeNative(Caller::HelperThread, platform::kActivityClass, "nativeOnValue", 3));
    // A name that was never registered is reported as false and posts nothing, so the pending
    // count below stays at 3.
    EXPECT_FALSE(h.invokeNative(Caller::HelperThread, platform::kActivityClass, "nativeMissing", 4));
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Runtime::instance().pendingPosts(), 3u);

    // Worked out before the step, because the posts must run inside the very next frame and not
    // merely some later one.
    const std::uint64_t next = Runtime::instance().frameIndex() + 1;
    h.step(1);
    ASSERT_EQ(ran.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ran[i].value, i + 1);
        EXPECT_EQ(ran[i].frame, next);
        EXPECT_EQ(ran[i].phase, 2);
    }
}

// ---- tree dumps --------------------------------------------------------------------------------

TEST(HarnessDump, GoldenTextOfASmallTree) {
    Harness h;
    ASSERT_TRUE(h.boot(sceneApp([](SceneRoot* s) {
        Node* board = Node::create();
        board->setName("board");
        board->setTag(7);
        board->setPosition(10.5f, 20.25f);
        s->addChild(board, 2);
        // Added first at z 0, then a z -1 sibling: child order is z, then arrival.
        Node* late = Node::create();
        late->setName("late \"quoted\"");
        // A large global z shows up in the gz field, but the dump still places the node by its
        // local z among its siblings.
        late->setGlobalZOrder(100000.f);
        board->addChild(late, 0);
        Node* cell = Node::create();
        cell->setName("cell");
        cell->setVisible(false);
        cell->setOpacity(128);
        // Unequal factors are printed as a pair, (0.50,2.00), while nodes with equal factors show
        // a single number.
        cell->setScale(0.5f, 2.f);
        cell->setRotation(45.f);
        // Rounded to two decimals, -0.001 could print as -0.00; the expected text has 0.00, so the
        // dump must drop the sign of a rounded zero.
        cell->setPosition(-3.f, -0.001f);
        cell->setContentSize(platform::Size(76.f, 75.f));
        board->addChild(cell, -1);
        // The listener sits on a hidden node on purpose: the dump lists it in braces all the same,
        // with its swallow flag and debug name.
        auto* touch = platform::TouchListener::create();
        touch->setSwallowTouches(true);
        touch->setDebugName("cell-touch");
        Runtime::instance().input().addListener(touch, cell);
    })));
    Node* board = h.find("board");
    ASSERT_NE(board, nullptr);
    // The total is 1.0 + 0.2 = 1.20 s. At 0.35 s the sequence is still in its wait, so the board
    // is printed at its original (10.50,20.25).
    platform::Action* seq = act::sequence({act::wait(1.f), act::moveBy(0.2f, Vec2(5.f, 0.f))});
    seq->setTag(5585);
    board->run(seq);
    h.step(22);  // first step at elapsed 0, then 21 more frames: 0.35 s

    const std::string expected =
        "Scene name=\"\" tag=-1 z=0 gz=0.00 vis=1 pos=(0.00,0.00) scale=1.00 rot=0.00 op=255 "
        "size=1560.00x720.00\n"
        "  Node name=\"board\" tag=7 z=2 gz=0.00 vis=1 pos=(10.50,20.25) scale=1.00 rot=0.00 "
        "op=255 size=0.00x0.00 [tag 5585 sequence 1.20s at 0.35s]\n"
        "    Node name=\"cell\" tag=-1 z=-1 gz=0.00 vis=0 pos=(-3.00,0.00) scale=(0.50,2.00) "
        "rot=45.00 op=128 size=76.00x75.00 {touch swallow \"cell-touch\"}\n"
        "    Node name=\"late \\\"quoted\\\"\" tag=-1 z=0 gz=100000.00 vis=1 pos=(0.00,0.00) "
        "scale=1.00 rot=0.00 op=255 size=0.00x0.00\n";
    EXPECT_EQ(h.dumpTree(), expected);
    // The same subtree dumped from its own root starts at depth 0.
    EXPECT_EQ(h.dumpTree(board).substr(0, 19), "Node name=\"board\" t");
    // Internals add to each line without changing what comes first.
    const std::string internals = h.dumpTree(nullptr, true);
    EXPECT_NE(internals.find("refs="), std::string::npos);
    EXPECT_NE(internals.find("[tag 5585 sequence 1.20s at 0.35s steps "), std::string::npos);
}

// ---- leak reports ------------------------------------------------------------------------------

TEST(HarnessLeaks, ReportShowsLiveObjectsAndNodesKeptByPausedActions) {
    // The three endings separate the two lists of the report: a clean removal fills neither, a
    // removal without cleanup fills keptByPausedActions only, and an extra retain fills live only.
    enum class Ending { CleanRemoval, RemovalWithoutCleanup, ExtraRetain };
    struct Case {
        const char* label;
        Ending ending;
    };
    for (const Case c : {Case{"removed with cleanup", Ending::CleanRemoval},
                         Case{"removed without cleanup", Ending::RemovalWithoutCleanup},
                         Case{"retained by the test", Ending::ExtraRetain}}) {
        SCOPED_TRACE(c.label);
        Harness h;
        ASSERT_TRUE(h.boot(sceneApp([](SceneRoot* s) {
            // Objects of every cache-backed kind, so a service that keeps one shows up.
            s->addChild(platform::SpriteNode::createWithFrameName("block_01.png"));
            s->addChild(platform::SpriteNode::createWithFile("Img/bg.png"));
            s->addChild(platform::TextItem::createSystem("Tap to continue", "Arial", 40.f));
            auto* w = platform::ui::WidgetNode::create();
            w->setTouchEnabled(true);
            s->addChild(w);
        })));
        Node* floating = namedNode("floating", scene());
        // A repeating action never finishes by itself, so it is certain to be still attached to
        // the node when the removal comes.
        floating->run(act::forever(act::sequence({act::moveBy(0.5f, Vec2(0.f, 4.f)),
                                                  act::moveBy(0.5f, Vec2(0.f, -4.f))})));
        h.step(3);
        Node* kept = nullptr;
        switch (c.ending) {
            case Ending::CleanRemoval:
                floating->removeFromParent();
                break;
            case Ending::RemovalWithoutCleanup:
                // Leaves the action behind, paused, and the action keeps the node alive outside
                // the tree; this is the leak that the report must trace to its cause.
                floating->removeFromParentAndCleanup(false);
                break;
            case Ending::ExtraRetain:
                kept = floating;
                // The extra reference keeps the node alive past the shutdown, so its address can
                // still be compared with the report. It must be given back by the release at the
                // end of this case.
                kept->retain();
                break;
        }
        h.step(3);
        // Making the report shuts the platform down, as the next check confirms. From here on no
        // node pointer may be used except kept, which the test itself retains.
        const auto report = h.leakReport();
        EXPECT_FALSE(h.isBooted());
        switch (c.ending) {
            case Ending::CleanRemoval:
                EXPECT_TRUE(report.empty()) << report.text();
                break;
            case Ending::RemovalWithoutCleanup:
                EXPECT_TRUE(report.live.empty()) << report.text();
                ASSERT_EQ(report.keptByPausedActions.size(), 1u) << report.text();
                EXPECT_EQ(report.keptByPausedActions[0].name, "floating");
                // One action, not four: the sequence and the two moves inside the forever are not
                // counted separately.
                EXPECT_EQ(report.keptByPausedActions[0].actions, 1);
                break;
            case Ending::ExtraRetain:
                EXPECT_TRUE(report.keptByPausedActions.empty()) << report.text();
                ASSERT_EQ(report.live.size(), 1u) << report.text();
                EXPECT_EQ(report.live[0].object, kept);
                // Comes after the last use of kept, since giving up this reference may destroy the
                // node.
                kept->release();
                break;
        }
    }
}

// ---- look-ups ----------------------------------------------------------------------------------

TEST(HarnessFind, ByNamePathAndTag) {
    Harness h;
    ASSERT_TRUE(h.boot(sceneApp([](SceneRoot* s) {
        // The hud keeps the default z of 0 and the popup gets 5, so a depth-first search reaches
        // the hud's "ok" before the one in the popup.
        Node* hud = namedNode("hud", s);
        Node* early = namedNode("ok", hud);  // first "ok" depth first
        early->setTag(3);
        Node* popup = namedNode("popup", s, 5);
        Node* body = namedNode("body", popup);
        namedNode("ok", body)->setTag(0);  // tag 0 is a real tag
        body->addChild(Node::create());    // unnamed
    })));
    Node* popup = scene()->childByName("popup");
    ASSERT_NE(popup, nullptr);
    Node* deepOk = popup->childByName("body")->childByName("ok");
    Node* hudOk = scene()->childByName("hud")->childByName("ok");

    struct Case {
        std::string query;
        Node* expected;
    };
    // A plain name searches the whole tree depth first, while a query with slashes walks from
    // child to child. An empty step, as in "popup//ok" or after a trailing slash, matches nothing.
    const std::vector<Case> cases = {
        {"ok", hudOk},
        {"popup/body/ok", deepOk},
        {"popup/body", popup->childByName("body")},
        {"body", popup->childByName("body")},
        {"popup/ok", nullptr},  // a path names direct children at each step
        {"popup//ok", nullptr},
        {"popup/body/ok/", nullptr},
        {"missing", nullptr},
        {"", nullptr},  // not "the first unnamed node"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(h.find(c.query), c.expected);
    }
    // With a start node given, the path begins at that node's children, so popup itself is not
    // part of the query.
    EXPECT_EQ(h.find("body/ok", popup), deepOk);
    EXPECT_EQ(h.find(0), deepOk);
    EXPECT_EQ(h.find(3), hudOk);
    // Most nodes here carry no tag, yet asking for kNoTag must give null and not the first
    // untagged node.
    EXPECT_EQ(h.find(platform::kNoTag), nullptr);
}

}  // namespace
