// Per-frame updates and interval timers: order, registration during the walk, pausing, and
// call-backs that remove or release their own node.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scheduler.h"

using namespace platform;

namespace {

// A named node that remembers the last time step and passes itself to a function on each update.
// Receiving the node as an argument lets the function act on it before the test has a pointer to
// capture.
class Updater : public Node {
public:
    // The node comes back without a parent and without a registered update. The caller has to add
    // it to the scene, or hold a Ref, before the pool drains.
    static Updater* make(const std::string& name, std::function<void(Updater*)> fn) {
        Updater* u = platform::create<Updater>();
        u->setName(name);
        u->fn = std::move(fn);
        return u;
    }
    const char* typeName() const override { return "Updater"; }
    void update(float dt) override {
        lastDt = dt;
        if (fn) fn(this);
    }
    ~Updater() override {
        // The flag is shared, so the test can read it after the node is gone. It stays null in
        // tests that do not ask for it.
        if (destroyed) *destroyed = true;
    }
    std::function<void(Updater*)> fn;
    std::shared_ptr<bool> destroyed;
    float lastDt = 0.f;
};

class SchedulerTest : public ::testing::Test {
protected:
    // Steps one frame so that the scene is already running when a test body starts. Frame numbers
    // in the tests are therefore taken relative to a base.
    void SetUp() override {
        m_baseline = registry::liveCount();
        clock::reset();
        Runtime::boot();
        scene = SceneRoot::create();
        rt().runScene(scene);
        rt().stepFrames(1);
    }
    void TearDown() override {
        Runtime::shutdown();
        EXPECT_EQ(registry::liveCount(), m_baseline) << "objects left alive after shutdown";
    }
    static Runtime& rt() { return Runtime::instance(); }

    // A scene child that appends its name to `order` on every update.
    Updater* recorder(const std::string& name, std::vector<std::string>& order) {
        // Refers to the caller's vector, so the node must not update after that vector is gone.
        // Updates are not scheduled here: tests choose the registration order themselves.
        Updater* u = Updater::make(name, [&order](Updater* self) { order.push_back(self->name()); });
        scene->addChild(u);
        return u;
    }

    SceneRoot* scene = nullptr;

private:
    std::size_t m_baseline = 0;
};

// Turns a journal into one string for comparison: {"a", "b"} gives "a,b" and an empty journal
// gives "".
std::string join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : ",") + s;
    return out;
}

// ---- per-frame updates ----------------------------------------------------------------------

struct Registration {
    const char* name;
    int priority;
};

// A name that occurs again in regs means another scheduleUpdate call on the same node, not a
// second node.
struct UpdateOrderCase {
    const char* title;
    std::vector<Registration> regs;
    const char* expected;
};

// Lower priorities run first and ties keep their registration order: a=5, b=-1, c=0, d=-1 gives b,
// d, c, a. Scheduling again with the same priority changes nothing, while a new priority moves the
// node, so it never runs twice in a frame.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistrationOrder) {
    const std::vector<UpdateOrderCase> cases = {
        {"registration order", {{"a", 0}, {"b", 0}, {"c", 0}}, "a,b,c"},
        {"ascending priority", {{"a", 5}, {"b", -1}, {"c", 0}, {"d", -1}}, "b,d,c,a"},
        {"same priority again keeps the place", {{"a", 0}, {"b", 0}, {"a", 0}}, "a,b"},
        {"another priority re-registers", {{"a", 0}, {"b", 0}, {"a", 0}, {"b", 0}, {"a", 1}}, "b,a"},
        {"lower priority again moves it first", {{"a", 1}, {"b", 0}, {"a", -1}}, "a,b"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        std::vector<std::string> order;
        std::vector<Node*> made;
        for (const auto& r : tc.regs) {
            // Finds the node made earlier in this case, if there is one, so a repeated name
            // registers it again.
            Node* n = scene->childByName(r.name);
            if (!n) {
                n = recorder(r.name, order);
                made.push_back(n);
            }
            n->scheduleUpdate(r.priority);
        }
        rt().stepFrames(1);
        EXPECT_EQ(join(order), tc.expected);
        // The next case uses the same names and must not find these nodes. Their functions also
        // refer to this pass's vector, which is about to go.
        for (Node* n : made) n->removeFromParent();
    }
}

TEST_F(SchedulerTest, RegistrationsDuringUpdatesStartNextFrameAndUnschedulingIsImmediate) {
    std::vector<std::string> order;
    Updater* late = Updater::make("late", [&](Updater* self) { order.push_back(self->name()); });
    scene->addChild(late);
    Updater* c = recorder("c", order);
    Updater* b = Updater::make("b", [&](Updater* self) {
        order.push_back(self->name());
        self->unscheduleUpdate();
    });
    scene->addChild(b);
    Updater* a = Updater::make("a", [&](Updater* self) {
        order.push_back(self->name());
        // True only in the first of the two frames. The new node's priority of -10 sorts before
        // the node now running, yet its first update comes in the next frame. Removing c takes
        // effect at once, although c was still due in this walk.
        if (!late->isUpdateScheduled()) {
            late->scheduleUpdate(-10);
            EXPECT_TRUE(late->isUpdateScheduled());
            c->unscheduleUpdate();
            EXPECT_FALSE(c->isUpdateScheduled());
        }
    });
    scene->addChild(a);
    // Priorities, not the order of creation, put a before b and c, so a can act on c before its
    // turn comes.
    a->scheduleUpdate(0);
    b->scheduleUpdate(1);
    c->scheduleUpdate(2);

    rt().stepFrames(1);
    EXPECT_EQ(join(order), "a,b");
    order.clear();
    rt().stepFrames(1);
    // b removed itself in the previous frame and c was removed by a, which leaves the newcomer,
    // first because of its priority, and a.
    EXPECT_EQ(join(order), "late,a");
    EXPECT_FLOAT_EQ(a->lastDt, 1.0f / 60.0f);
    EXPECT_EQ(a->lastDt, kFrameDt);
}

TEST_F(SchedulerTest, HiddenNodesUpdatePausedAndDetachedNodesDoNot) {
    std::vector<std::string> order;
    Updater* hidden = recorder("hidden", order);
    // Visibility has no influence on updates; only pausing or being outside a running scene stops
    // them.
    hidden->setVisible(false);
    Updater* paused = recorder("paused", order);
    Updater* detached = Updater::make("detached", [&](Updater* s) { order.push_back(s->name()); });
    // This node never gets a parent, so without the Ref it would be freed when the pool drains.
    Ref<Updater> keep(detached);
    Updater* parked = recorder("parked", order);
    Ref<Updater> keepParked(parked);
    for (Node* n : std::vector<Node*>{hidden, paused, detached, parked}) n->scheduleUpdate();
    paused->pause();
    // Without cleanup the update stays registered while the node is away. Adding the node back
    // below is enough to bring it back in its old place, with no second scheduleUpdate.
    parked->removeFromParentAndCleanup(false);

    rt().stepFrames(2);
    EXPECT_EQ(join(order), "hidden,hidden");

    order.clear();
    paused->resume();
    scene->addChild(parked);
    rt().stepFrames(1);
    EXPECT_EQ(join(order), "hidden,paused,parked");
}

TEST_F(SchedulerTest, UpdateMayRemoveItsOwnNodeOrReleaseALaterOne) {
    std::vector<std::string> order;
    auto selfGone = std::make_shared<bool>(false);
    auto victimGone = std::make_shared<bool>(false);
    Updater* victim = recorder("victim", order);
    victim->destroyed = victimGone;
    Updater* self = Updater::make("self", [&](Updater* u) {
        order.push_back(u->name());
        u->removeFromParent();  // drops the last owning reference
        EXPECT_FALSE(*selfGone) << "the scheduler holds the node during its update";
    });
    self->destroyed = selfGone;
    scene->addChild(self);
    Updater* killer = Updater::make("killer", [&](Updater* u) {
        order.push_back(u->name());
        // The victim is still due in this walk. Once removed, it must not be updated in the same
        // frame.
        if (victim) victim->removeFromParent();
        // The function runs again in the next frame, when the victim no longer exists, so the
        // pointer is cleared.
        victim = nullptr;
    });
    scene->addChild(killer);
    Updater* last = recorder("last", order);
    rt().stepFrames(1);  // the pool's references are gone now: the scene owns them
    self->scheduleUpdate(0);
    killer->scheduleUpdate(1);
    victim->scheduleUpdate(2);
    last->scheduleUpdate(3);

    rt().stepFrames(1);
    EXPECT_EQ(join(order), "self,killer,last");
    // The hold taken for the update has ended with the frame, so the node is really gone by now.
    EXPECT_TRUE(*selfGone);
    EXPECT_TRUE(*victimGone);
    rt().stepFrames(1);
    EXPECT_EQ(join(order), "self,killer,last,killer,last");
}

// ---- timers ---------------------------------------------------------------------------------

struct Firing {
    int frame;  // frames after the scheduling frame
    float arg;
};

struct TimerCase {
    const char* title;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<Firing> expected;
};

constexpr float kDt = 1.0f / 60.0f;

// A firing needs its interval's worth of steps, and its argument is the time since the previous
// firing. With a delay of 0.1 s and an interval of 0.05 s, 6 steps give the first call at frame 6
// and 3 more the second at frame 9. The repeat count is the number of firings after the first, so
// 2 means three calls. An interval below one frame fires once per frame, with no catching up.
TEST_F(SchedulerTest, TimersFireWhenTheirElapsedStepsReachTheInterval) {
    const std::vector<TimerCase> cases = {
        {"interval 0 fires every frame", 0.f, Node::kRepeatForever, 0.f, 4,
         {{1, kDt}, {2, kDt}, {3, kDt}, {4, kDt}}},
        {"0.05 s is 3 steps", 0.05f, Node::kRepeatForever, 0.f, 10, {{3, 0.05f}, {6, 0.05f}, {9, 0.05f}}},
        {"repeat 2 fires three times", 0.1f, 2, 0.f, 40, {{6, 0.1f}, {12, 0.1f}, {18, 0.1f}}},
        {"repeat 0 fires once", 0.05f, 0, 0.f, 20, {{3, 0.05f}}},
        {"once after 0.15 s is 9 steps", 0.f, 0, 0.15f, 30, {{9, 0.15f}}},
        {"the delay first, then the interval", 0.05f, 1, 0.1f, 30, {{6, 0.1f}, {9, 0.05f}}},
        {"an interval shorter than a frame fires once per frame", 0.01f, Node::kRepeatForever, 0.f, 3,
         {{1, kDt}, {2, kDt}, {3, kDt}}},
        {"0.3 s is 18 steps", 0.3f, Node::kRepeatForever, 0.f, 36, {{18, 0.3f}, {36, 0.3f}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        Node* n = Node::create();
        scene->addChild(n);
        // Scheduled between frames, a timer counts its first step in frame base + 1, so base
        // itself is frame 0 of the expected lists.
        const auto base = static_cast<int>(rt().frameIndex());
        std::vector<Firing> got;
        n->schedule("t", [&](float elapsed) { got.push_back({static_cast<int>(rt().frameIndex()) - base, elapsed}); },
                    tc.interval, tc.repeat, tc.delay);
        rt().stepFrames(tc.frames);
        ASSERT_EQ(got.size(), tc.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].frame, tc.expected[i].frame) << "firing " << i;
            EXPECT_NEAR(got[i].arg, tc.expected[i].arg, 1e-6f) << "firing " << i;
        }
        const bool finite = tc.repeat != Node::kRepeatForever;
        // A timer with a limited repeat count unregisters itself after its last firing; an endless
        // one stays until it is removed.
        EXPECT_EQ(n->isScheduled("t"), !finite);
        // Endless timers refer to this pass's locals, so the node must leave the scene before the
        // next case steps frames.
        n->removeFromParent();
    }
}

// In frame base + 1 one timer is added in each of the phases 2, 3 and 4. All three wait for frame
// base + 2, even those added before that frame's timer phase, and then fire in the order they were
// registered.
TEST_F(SchedulerTest, ScheduleOnceAndTimersMadeInsideAFrameCountFromTheNextFrame) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::string> fired;
    const std::uint64_t base = rt().frameIndex();
    auto tag = [&](const std::string& what) {
        fired.push_back(what + "@" + std::to_string(rt().frameIndex() - base));
    };
    Updater* u = Updater::make("u", [&](Updater* self) {
        // Keeps the update from scheduling a new timer in each later frame.
        if (rt().frameIndex() == base + 1) {
            // Phase 3 of frame base+1: the first count is in frame base+2.
            self->schedule("from-update", [&](float) { tag("update"); }, 0.f, 0);
        }
    });
    scene->addChild(u);
    u->scheduleUpdate();
    n->scheduleOnce("once", [&](float) {
        tag("once");
        // Phase 4: the new timer starts counting in the next frame.
        n->schedule("from-timer", [&](float) { tag("timer"); }, 0.f, 0);
    }, 0.f);
    rt().post([&] { n->schedule("from-post", [&](float) { tag("post"); }, 0.f, 0); });

    // Two more frames than the firings need, to show that a repeat count of 0 gives no second
    // call.
    rt().stepFrames(4);
    EXPECT_EQ(fired, (std::vector<std::string>{"once@1", "post@2", "update@2", "timer@2"}))
        << "registration order: posted work (phase 2), then update (3), then timer (4)";
}

TEST_F(SchedulerTest, TimerCallBacksMayRemoveTheirNodeOrChangeTimers) {
    std::vector<std::string> fired;
    auto gone = std::make_shared<bool>(false);
    Updater* doomed = Updater::make("doomed", nullptr);
    doomed->destroyed = gone;
    scene->addChild(doomed);
    Node* other = Node::create();
    scene->addChild(other);
    rt().stepFrames(1);  // the scene holds the only references now

    doomed->schedule("self-remove", [&](float) {
        fired.push_back("self-remove");
        // Without cleanup the timer itself remains registered, yet the node is freed after the
        // call. The check that follows shows that it is held while its call-back runs.
        doomed->removeFromParentAndCleanup(false);  // last reference; timers stay registered
        EXPECT_FALSE(*gone);
    });
    other->schedule("once-only", [&](float) {
        fired.push_back("once-only");
        other->unschedule("once-only");
    });
    other->schedule("kill-next", [&](float) {
        fired.push_back("kill-next");
        // The victim comes later in the same walk and must be skipped at once. In later frames the
        // key is already gone and the call has no effect.
        other->unschedule("victim");
    });
    other->schedule("victim", [&](float) { fired.push_back("victim"); });
    other->schedule("replace", [&](float) {
        fired.push_back("replace-old");
        // Reuses the key of the timer that is now running. The old timer ends with this call, and
        // the new one fires once, in the next frame.
        other->schedule("replace", [&](float) { fired.push_back("replace-new"); }, 0.f, 0);
    });
    rt().stepFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"self-remove", "once-only", "kill-next", "replace-old"}));
    EXPECT_TRUE(*gone);
    fired.clear();
    rt().stepFrames(2);
    // Only kill-next repeats. The replacement fires in the first of these two frames and is then
    // unregistered.
    EXPECT_EQ(fired, (std::vector<std::string>{"kill-next", "replace-new", "kill-next"}));
    EXPECT_FALSE(other->isScheduled("replace"));
}

TEST_F(SchedulerTest, TimersPauseOutsideTheSceneAndKeepTheirElapsedTime) {
    Ref<Node> n(Node::create());
    scene->addChild(n.get());
    std::vector<std::uint64_t> at;
    n->schedule("t", [&](float) { at.push_back(rt().frameIndex()); }, 0.1f, 0);
    rt().stepFrames(3);
    // Three of the six steps that make up 0.1 s are already counted. The 20 frames outside the
    // scene add nothing, so the timer needs three more after the return.
    n->removeFromParentAndCleanup(false);
    rt().stepFrames(20);
    EXPECT_TRUE(at.empty());
    const std::uint64_t back = rt().frameIndex();
    scene->addChild(n.get());
    // Steps past the expected firing, so a second call would show up in the size check.
    rt().stepFrames(5);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], back + 3) << "6 steps in all, 3 of them before the pause";

    // A paused node's timer does not move either.
    at.clear();
    n->schedule("t", [&](float) { at.push_back(rt().frameIndex()); }, 0.f);
    // Here the node stays in the scene and is paused directly, which must hold its timer back in
    // the same way.
    n->pause();
    rt().stepFrames(3);
    EXPECT_TRUE(at.empty());
    n->resume();
    rt().stepFrames(1);
    EXPECT_EQ(at.size(), 1u);
}

TEST_F(SchedulerTest, UnscheduleAllAndCleanupDropEverything) {
    Node* n = Node::create();
    scene->addChild(n);
    // Counts are compared with these starting values, so entries that are already in the scheduler
    // do not matter.
    const std::size_t timers = rt().scheduler().timerCount();
    const std::size_t updates = rt().scheduler().updateCount();
    n->scheduleUpdate();
    n->schedule("a", [](float) {}, 1.f);
    n->schedule("b", [](float) {}, 1.f);
    n->schedule("a", [](float) {}, 2.f);  // same key replaces
    // Three schedule calls but only two keys: the second "a" took the place of the first.
    EXPECT_EQ(rt().scheduler().timerCount(), timers + 2);
    EXPECT_EQ(rt().scheduler().updateCount(), updates + 1);
    // Despite being called on a node with timers, this drops its per-frame update as well.
    n->unscheduleAll();
    EXPECT_EQ(rt().scheduler().timerCount(), timers);
    EXPECT_EQ(rt().scheduler().updateCount(), updates);
    EXPECT_FALSE(n->isUpdateScheduled());

    n->schedule("c", [](float) {}, 1.f);
    n->scheduleUpdate();
    // cleanup has to drop the same two kinds of registration while the node stays in the scene.
    n->cleanup();
    EXPECT_FALSE(n->isScheduled("c"));
    EXPECT_FALSE(n->isUpdateScheduled());
}

}  // namespace
