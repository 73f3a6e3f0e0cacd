// The node tree: child order and tags, removal order and cleanup, entering, ownership, geometry,
// cascading opacity and draw order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/action.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scheduler.h"

using namespace platform;

namespace {

// A node that journals its hooks.
class Probe : public Node {
public:
    // Hands back a probe that the caller does not own yet: its single reference goes with the next
    // frame unless a parent or a Ref takes another. A null journal is allowed and simply mutes the
    // notes.
    static Probe* make(const std::string& name, std::vector<std::string>* journal) {
        Probe* p = platform::create<Probe>();
        p->setName(name);
        p->m_journal = journal;
        return p;
    }
    const char* typeName() const override { return "Probe"; }
    // The base call comes first because it enters the children. A probe therefore notes itself
    // after its descendants, which is why "button enter" precedes "popup enter" in the tests
    // below.
    void onEnter() override {
        Node::onEnter();
        note("enter");
        // Runs after the note, so whatever the hook sets off is journaled behind this node's own
        // entry.
        if (enterHook) enterHook(this);
    }
    // Notes before calling the base, the reverse of onEnter(), so a parent's line comes ahead of
    // its children's. The suffix records whether the parent link still existed at that moment,
    // which lets a test prove that detaching happens after the hooks.
    void onExit() override {
        note(std::string("exit") + (parent() ? " attached" : " detached"));
        Node::onExit();
    }
    // Same order and suffix as onExit(): the note is taken before the base passes the cleanup down
    // to the children.
    void cleanup() override {
        note(std::string("cleanup") + (parent() ? " attached" : " detached"));
        Node::cleanup();
    }
    ~Probe() override {
        if (destroyed) *destroyed = true;
    }
    std::function<void(Probe*)> enterHook;
    // Shared with the test so that the flag can still be read once the probe itself is gone. Left
    // empty, the destructor reports nothing.
    std::shared_ptr<bool> destroyed;

private:
    void note(const std::string& what) {
        if (m_journal) m_journal->push_back(name() + " " + what);
    }
    std::vector<std::string>* m_journal = nullptr;
};

// The result is unretained, so it has to be added to a parent before the next frame ends.
Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

// Joins the names in the order children() yields them, so one string comparison checks both
// membership and order. A parent without children gives "".
std::string childNames(const Node* parent) {
    std::string out;
    for (const Node* c : parent->children()) {
        if (!out.empty()) out += ",";
        out += c->name();
    }
    return out;
}

// Gives each test a booted runtime with a running scene, and turns each test into a leak check by
// comparing live object counts around it.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counted before boot, so objects the runtime creates for itself must also be gone by the
        // check in TearDown().
        m_baseline = registry::liveCount();
        clock::reset();
        Runtime::boot();
        scene = SceneRoot::create();
        rt().runScene(scene);
        // The scene has to be running before a test body starts, because the tests rely on
        // addChild() entering nodes at once.
        rt().stepFrames(1);
    }
    void TearDown() override {
        // Shutdown has to come before the count, since until then the runtime still holds the
        // scene and whatever the test left in it.
        Runtime::shutdown();
        EXPECT_EQ(registry::liveCount(), m_baseline) << "objects left alive after shutdown";
    }
    static Runtime& rt() { return Runtime::instance(); }

    // Not owned by the fixture. The runtime keeps it alive until shutdown, so the pointer must not
    // be used after that.
    SceneRoot* scene = nullptr;
    // Outlives TearDown, where the scene exits with the probes still in it.
    std::vector<std::string> journal;

private:
    std::size_t m_baseline = 0;
};

// ---- child order ----------------------------------------------------------------------------

struct OrderOp {
    // Add creates a child called name at z. SetZ looks up an existing child by that name and moves
    // it to z, so its Add has to come earlier in the list.
    enum Kind { Add, SetZ } kind;
    const char* name;
    int z;
};

struct OrderCase {
    const char* title;
    std::vector<OrderOp> ops;
    const char* expected;
};

// Children sort by local z, and ties go by arrival, where a real change of z counts as a new
// arrival. With a, b, c at 0, moving a to 1 gives b,c,a; moving it back to 0 puts it behind b and
// c, so the order stays b,c,a. Setting the z it already has leaves its place alone.
TEST_F(NodeTest, ChildOrderIsLocalZThenArrival) {
    const std::vector<OrderCase> cases = {
        {"equal z keeps arrival", {{OrderOp::Add, "a", 0}, {OrderOp::Add, "b", 0}, {OrderOp::Add, "c", 0}}, "a,b,c"},
        {"lower z first", {{OrderOp::Add, "a", 1}, {OrderOp::Add, "b", 0}, {OrderOp::Add, "c", -1}}, "c,b,a"},
        {"same z value is a no-op",
         {{OrderOp::Add, "a", 0}, {OrderOp::Add, "b", 0}, {OrderOp::Add, "c", 0}, {OrderOp::SetZ, "a", 0}},
         "a,b,c"},
        {"z change and back makes it the newest",
         {{OrderOp::Add, "a", 0}, {OrderOp::Add, "b", 0}, {OrderOp::Add, "c", 0}, {OrderOp::SetZ, "a", 1},
          {OrderOp::SetZ, "a", 0}},
         "b,c,a"},
        {"moving to an occupied z goes last there",
         {{OrderOp::Add, "a", 0}, {OrderOp::Add, "b", 1}, {OrderOp::Add, "c", 0}, {OrderOp::SetZ, "b", 0}},
         "a,c,b"},
        {"moving below",
         {{OrderOp::Add, "a", 2}, {OrderOp::Add, "b", 2}, {OrderOp::Add, "c", 1}, {OrderOp::SetZ, "b", -3}},
         "b,c,a"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        // Stays outside the scene: sorting does not depend on the parent running.
        Node* parent = Node::create();
        for (const auto& op : tc.ops) {
            if (op.kind == OrderOp::Add) {
                parent->addChild(named(op.name), op.z);
            } else {
                parent->childByName(op.name)->setLocalZOrder(op.z);
            }
        }
        EXPECT_EQ(childNames(parent), tc.expected);
    }
}

TEST_F(NodeTest, AddChildWithoutZUsesTheChildsOwnZ) {
    Node* parent = Node::create();
    Node* a = named("a");
    // Set before the node has a parent. The addChild() overload without a z must keep this 3
    // rather than reset it, so b with its default z sorts ahead although it is added later.
    a->setLocalZOrder(3);
    Node* b = named("b");
    parent->addChild(a);
    parent->addChild(b);
    EXPECT_EQ(childNames(parent), "b,a");
    EXPECT_EQ(a->localZOrder(), 3);
}

TEST_F(NodeTest, TagZeroIsARealTagAndLookupsTakeTheFirstInChildOrder) {
    Node* parent = Node::create();
    Node* untagged = named("untagged");
    parent->addChild(untagged, 0);
    // The third argument is the tag. Zero must be told apart from "no tag", or the lookup below
    // would stop at the untagged child that arrived first.
    parent->addChild(named("zero"), 0, 0);
    parent->addChild(named("five-late"), 1, 5);
    // Added after "five-late" but at z -1 against 1, so it is first in child order and wins the
    // lookup for tag 5.
    parent->addChild(named("five-early"), -1, 5);
    parent->addChild(named("Btn"), 0);

    EXPECT_EQ(untagged->tag(), kNoTag);
    ASSERT_NE(parent->childByTag(0), nullptr);
    EXPECT_EQ(parent->childByTag(0)->name(), "zero");
    EXPECT_EQ(parent->childByTag(5)->name(), "five-early");
    // Asking for kNoTag finds nothing, even though untagged children carry exactly that value.
    EXPECT_EQ(parent->childByTag(kNoTag), nullptr);
    EXPECT_EQ(parent->childByTag(7), nullptr);
    // Names are compared with case, so "btn" does not match "Btn".
    EXPECT_EQ(parent->childByName("btn"), nullptr);
    EXPECT_NE(parent->childByName("Btn"), nullptr);

    parent->removeChildByTag(0);
    EXPECT_EQ(childNames(parent), "five-early,untagged,Btn,five-late");
    // Only direct children are searched.
    Node* grand = named("grand");
    grand->setTag(9);
    parent->childByName("Btn")->addChild(grand);
    EXPECT_EQ(parent->childByTag(9), nullptr);
    EXPECT_EQ(parent->childByName("grand"), nullptr);
}

// ---- removal --------------------------------------------------------------------------------

struct RemovalCase {
    const char* title;
    // Gets both nodes because some cases remove through the parent and others through the child
    // itself.
    std::function<void(Node* parent, Node* child)> remove;
    std::vector<std::string> expected;
};

// Each way of removal must give the same sequence: exit for the subtree, cleanup if asked for,
// then the parent link cleared and the reference dropped. The "attached" in each expected line
// proves that the hooks still see a parent.
TEST_F(NodeTest, RemovalRunsExitThenCleanupThenDetachesThenReleases) {
    const std::vector<RemovalCase> cases = {
        {"removeFromParent cleans up",
         [](Node*, Node* c) { c->removeFromParent(); },
         {"c exit attached", "g exit attached", "c cleanup attached", "g cleanup attached"}},
        {"removeFromParentAndCleanup(false)",
         [](Node*, Node* c) { c->removeFromParentAndCleanup(false); },
         {"c exit attached", "g exit attached"}},
        {"removeChild(cleanup)",
         [](Node* p, Node* c) { p->removeChild(c, true); },
         {"c exit attached", "g exit attached", "c cleanup attached", "g cleanup attached"}},
        {"removeChildByName(no cleanup)",
         [](Node* p, Node*) { p->removeChildByName("c", false); },
         {"c exit attached", "g exit attached"}},
        {"removeAllChildren()",
         [](Node* p, Node*) { p->removeAllChildren(); },
         {"c exit attached", "g exit attached", "c cleanup attached", "g cleanup attached"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        journal.clear();
        Node* parent = Node::create();
        scene->addChild(parent);
        Probe* child = Probe::make("c", &journal);
        child->addChild(Probe::make("g", &journal));
        parent->addChild(child);
        rt().stepFrames(1);  // the pool's reference is gone: the parent holds the only one
        // Without this reference the removal would destroy the child, and the checks after it
        // would read a dead object. The count of 2 is the parent's reference plus this one; after
        // the removal only this one remains.
        Ref<Node> hold(child);
        ASSERT_EQ(child->referenceCount(), 2);
        // Drops the enter lines written while the subtree was built, leaving just what the removal
        // causes.
        journal.clear();

        tc.remove(parent, child);

        EXPECT_EQ(journal, tc.expected);
        EXPECT_EQ(child->parent(), nullptr);
        EXPECT_FALSE(child->isRunning());
        EXPECT_EQ(child->referenceCount(), 1) << "the parent's reference is released";
        EXPECT_EQ(parent->childCount(), 0u);
        parent->removeFromParent();
    }
}

TEST_F(NodeTest, CleanupStopsTheActionsAndTimersOfTheWholeSubtree) {
    Node* top = Node::create();
    Ref<Node> mid(Node::create());  // kept to query it after removal
    Node* leaf = Node::create();
    scene->addChild(top);
    top->addChild(mid.get());
    mid->addChild(leaf);
    int fired = 0;
    // The wait outlasts the single frame stepped below, so the action is still pending when the
    // subtree is removed.
    leaf->run(act::sequence({act::wait(0.1f), act::call([&] { ++fired; })}));
    mid->run(act::forever(act::wait(1.f)));
    leaf->schedule("tick", [&](float) { ++fired; }, 0.f);
    leaf->scheduleUpdate();
    rt().stepFrames(1);
    ASSERT_EQ(leaf->runningActionCount(), 1);
    // The timer may already have fired during the first frame; from here on, any count means
    // something survived the cleanup.
    fired = 0;

    // Only mid is removed, yet the checks are mostly on leaf, since the cleanup has to reach
    // descendants. leaf stays valid to query because mid, held by the Ref, still owns it.
    mid->removeFromParent();

    EXPECT_EQ(leaf->runningActionCount(), 0);
    EXPECT_EQ(mid->runningActionCount(), 0);
    EXPECT_FALSE(leaf->isScheduled("tick"));
    EXPECT_FALSE(leaf->isUpdateScheduled());
    // Twenty frames go well beyond the 0.1 s wait, so a surviving action would have had time to
    // fire.
    rt().stepFrames(20);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesActionsUntilReentry) {
    Node* holder = Node::create();
    scene->addChild(holder);
    Ref<Node> leaf(Node::create());
    holder->addChild(leaf.get());
    std::vector<std::uint64_t> firedAt;
    // Records the frame index instead of a plain count, so the test can tell resuming from
    // restarting.
    leaf->run(act::sequence({act::wait(0.1f), act::call([&] { firedAt.push_back(rt().frameIndex()); })}));
    rt().stepFrames(3);  // first step plus two more

    leaf->removeFromParentAndCleanup(false);
    EXPECT_EQ(leaf->runningActionCount(), 1) << "actions survive, paused";
    // Far more frames than the wait needs: had the action gone on counting while detached, it
    // would fire here.
    rt().stepFrames(30);
    EXPECT_TRUE(firedAt.empty());

    const std::uint64_t back = rt().frameIndex();
    holder->addChild(leaf.get());
    rt().stepFrames(10);
    ASSERT_EQ(firedAt.size(), 1u);
    // 0.1 s = 6 steps after the first; 3 steps were done before the pause.
    EXPECT_EQ(firedAt[0], back + 4);
}

TEST_F(NodeTest, StopActionsIsPerNode) {
    Node* board = Node::create();
    Node* sprite = Node::create();
    scene->addChild(board);
    board->addChild(sprite);
    int calls = 0;
    sprite->run(act::sequence({act::wait(0.05f), act::call([&] { ++calls; })}));
    board->run(act::wait(1.f));
    // Stops the board's own wait only. The child's sequence must go on, as stopActions() does not
    // descend the way a cleanup does.
    board->stopActions();
    EXPECT_EQ(board->runningActionCount(), 0);
    EXPECT_EQ(sprite->runningActionCount(), 1);
    // 0.05 s is 3 steps after the first, so the call is due on the fourth; five frames leave one
    // to spare.
    rt().stepFrames(5);
    EXPECT_EQ(calls, 1);
}

// ---- entering -------------------------------------------------------------------------------

TEST_F(NodeTest, ChildrenAddedToARunningParentEnterAtOnce) {
    Probe* popup = Probe::make("popup", &journal);
    Probe* button = Probe::make("button", &journal);
    // Neither node is in a running tree yet, so this adds no journal line. Both enter together
    // when the popup joins the scene.
    popup->addChild(button);
    int updates = 0;
    // Scheduling from inside the enter hook checks that a timer registered while the node is
    // entering still fires in the following frame.
    popup->enterHook = [&](Probe* self) { self->schedule("u", [&](float) { ++updates; }); };
    EXPECT_FALSE(popup->isRunning());

    scene->addChild(popup);

    EXPECT_EQ(journal, (std::vector<std::string>{"button enter", "popup enter"}));
    EXPECT_TRUE(popup->isRunning());
    EXPECT_TRUE(button->isRunning());
    rt().stepFrames(1);
    EXPECT_EQ(updates, 1) << "a lazily added popup starts its timers with the next frame";

    // A parent that is not running does not enter its new children; they enter with it.
    journal.clear();
    Node* detached = Node::create();
    Probe* later = Probe::make("later", &journal);
    detached->addChild(later);
    EXPECT_TRUE(journal.empty());
    scene->addChild(detached);
    EXPECT_EQ(journal, (std::vector<std::string>{"later enter"}));
}

TEST_F(NodeTest, ASiblingAddedDuringEnterAlsoEnters) {
    Node* parent = Node::create();
    Probe* first = Probe::make("first", &journal);
    Probe* extra = Probe::make("extra", &journal);
    // Adds a sibling while the parent is still entering its children. The new node must enter
    // exactly once, whether through addChild() or through the walk in progress; the journal would
    // show a missing or doubled entry. The parent check keeps a repeated call from adding it
    // twice, which would abort.
    first->enterHook = [&](Probe* self) {
        if (!extra->parent()) self->parent()->addChild(extra);
    };
    parent->addChild(first);
    scene->addChild(parent);
    EXPECT_TRUE(extra->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"first enter", "extra enter"}));
}

TEST_F(NodeTest, AddingANodeThatHasAParentAborts) {
    // In this style the death test runs its statement in a freshly started process instead of a
    // bare fork, which matters if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(c);
    EXPECT_DEATH(b->addChild(c), "already has a parent");
    // Here a has no parent, so the first check cannot catch it. It is refused because a already
    // contains c, and the link would close a cycle.
    EXPECT_DEATH(c->addChild(a), "own subtree");
}

// ---- ownership ------------------------------------------------------------------------------

TEST_F(NodeTest, DestroyedNodeReleasesChildrenUnschedulesAndDropsListeners) {
    auto parentGone = std::make_shared<bool>(false);
    Probe* parent = Probe::make("parent", nullptr);
    parent->destroyed = parentGone;
    Ref<Node> keptChild(Node::create());
    parent->addChild(keptChild.get());
    parent->addChild(Node::create());
    scene->addChild(parent);
    parent->scheduleUpdate();
    parent->schedule("t", [](float) {}, 0.5f);
    // Held by the test so that its registration can still be queried after the node it was bound
    // to is destroyed.
    Ref<TouchListener> l(TouchListener::create());
    rt().input().addListener(l.get(), parent);
    // These counts are taken with the parent's own registrations included, so destroying it must
    // lower each of them by exactly one.
    const std::size_t listeners = rt().input().listenerCount();
    const std::size_t updates = rt().scheduler().updateCount();
    const std::size_t timers = rt().scheduler().timerCount();
    rt().stepFrames(1);
    // The frame took away the creation reference, leaving the scene's as the last one. The kept
    // child has two: the parent's and the Ref's.
    EXPECT_EQ(parent->referenceCount(), 1);
    EXPECT_EQ(keptChild->referenceCount(), 2);

    parent->removeFromParentAndCleanup(false);  // keeps its registrations; the last ref goes

    EXPECT_TRUE(*parentGone);
    // A child that outlives its parent must have its back pointer cleared, or it would point at
    // freed memory.
    EXPECT_EQ(keptChild->parent(), nullptr);
    EXPECT_EQ(keptChild->referenceCount(), 1);
    EXPECT_EQ(rt().input().listenerCount(), listeners - 1);
    EXPECT_FALSE(l->isRegistered());
    EXPECT_EQ(rt().scheduler().updateCount(), updates - 1);
    EXPECT_EQ(rt().scheduler().timerCount(), timers - 1);
    rt().stepFrames(2);
}

class TidyParent : public Node {
public:
    // Works because the Node part is still whole while the subclass destructor runs; the base
    // destructor comes afterwards and must cope with an empty child list.
    ~TidyParent() override { removeAllChildren(); }  // game classes tidy up like this
};

TEST_F(NodeTest, ASubclassDestructorMayRemoveItsChildren) {
    auto gone = std::make_shared<bool>(false);
    TidyParent* parent = platform::create<TidyParent>();
    Probe* child = Probe::make("child", &journal);
    child->destroyed = gone;
    parent->addChild(child);
    scene->addChild(parent);
    rt().stepFrames(1);
    journal.clear();
    parent->removeFromParentAndCleanup(false);  // the last reference: the destructor runs now
    // The child goes as well, since the parent held the last reference to it.
    EXPECT_TRUE(*gone);
    // The exit comes from the removal, the cleanup from the destructor's removeAllChildren().
    EXPECT_EQ(journal, (std::vector<std::string>{"child exit attached", "child cleanup attached"}));
}

TEST_F(NodeTest, UnretainedNodeLivesUntilTheEndOfTheNextFrame) {
    auto gone = std::make_shared<bool>(false);
    Probe* p = Probe::make("p", nullptr);
    p->destroyed = gone;
    // The single reference is the one creation leaves pending, released when the frame ends.
    EXPECT_EQ(p->referenceCount(), 1);
    EXPECT_FALSE(*gone);
    rt().stepFrames(1);
    EXPECT_TRUE(*gone);
}

// ---- geometry -------------------------------------------------------------------------------

struct GeometryCase {
    const char* title;
    std::function<Node*()> build;  // returns the node to query (in the scene)
    // Checked in both directions: toWorld(local) must give world, and toLocal(world) must give
    // local back.
    Vec2 local;                    // a local point
    Vec2 world;                    // where it lands
    Rect box;                      // bounding box in the parent's space
};

// Compares with a tolerance because rotation and scaling leave small float errors.
void expectNear(const Vec2& a, const Vec2& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(NodeTest, TransformsFollowPositionAnchorRotationAndScale) {
    const std::vector<GeometryCase> cases = {
        {"plain node",
         [] {
             Node* n = Node::create();
             n->setPosition(10, 20);
             n->setContentSize(Size(30, 40));
             return n;
         },
         {0, 0}, {10, 20}, Rect(10, 20, 30, 40)},
        {"centre anchor",
         [] {
             // The anchor is a fraction of the size, so local (50,25) sits on the position
             // (200,100). The box starts half a size back: 200 - 50 = 150 and 100 - 25 = 75.
             Node* n = Node::create();
             n->setAnchorPoint(Vec2(0.5f, 0.5f));
             n->setContentSize(Size(100, 50));
             n->setPosition(200, 100);
             return n;
         },
         {50, 25}, {200, 100}, Rect(150, 75, 100, 50)},
        {"layer ignores its anchor for position but scales about its centre",
         [] {
             // The layer gets its size by itself: the halved box of 780 x 360 means 1560 x 720
             // unscaled. Scaling by 0.5 about the centre (780,360) moves the origin corner to
             // (390,180).
             LayerNode* n = LayerNode::create();
             n->setScale(0.5f);
             return static_cast<Node*>(n);
         },
         {0, 0}, {390, 180}, Rect(390, 180, 780, 360)},
        {"rotation is clockwise about the anchor",
         [] {
             // Local (100,50) lies (50,0) from the anchor. A clockwise quarter turn with y
             // pointing up takes that to (0,-50), and the node's position is the origin.
             Node* n = Node::create();
             n->setAnchorPoint(Vec2(0.5f, 0.5f));
             n->setContentSize(Size(100, 100));
             n->setRotation(90.f);
             return n;
         },
         {100, 50}, {0, -50}, Rect(-50, -50, 100, 100)},
        {"negative x scale mirrors",
         [] {
             // The corner (0,0) lies (-50,-50) from the anchor, and mirroring x gives (50,-50).
             // The box is unchanged because the square is symmetric about its anchor, and its
             // width must stay positive.
             Node* n = Node::create();
             n->setAnchorPoint(Vec2(0.5f, 0.5f));
             n->setContentSize(Size(100, 100));
             n->setScaleX(-1.f);
             return n;
         },
         {0, 0}, {50, -50}, Rect(-50, -50, 100, 100)},
        {"nested",
         [] {
             // World goes through both nodes: (1,1) + (10,10) = (11,11), doubled to (22,22), then
             // shifted by 100 to (122,22). The bounding box is in the outer node's space, so the
             // outer scale and position do not show in it.
             Node* outer = Node::create();
             outer->setPosition(100, 0);
             outer->setScale(2.f);
             Node* inner = Node::create();
             inner->setPosition(10, 10);
             inner->setContentSize(Size(5, 5));
             outer->addChild(inner);
             return inner;
         },
         {1, 1}, {122, 22}, Rect(10, 10, 5, 5)},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        Node* n = tc.build();
        // A case may return a nested node, and only a node without a parent can be added, so the
        // topmost ancestor is what joins the scene.
        Node* top = n;
        while (top->parent()) top = top->parent();
        scene->addChild(top);
        expectNear(n->toWorld(tc.local), tc.world);
        expectNear(n->toLocal(tc.world), tc.local);
        const Rect b = n->boundingBox();
        EXPECT_NEAR(b.minX(), tc.box.minX(), 1e-3f);
        EXPECT_NEAR(b.minY(), tc.box.minY(), 1e-3f);
        EXPECT_NEAR(b.size.width, tc.box.size.width, 1e-3f);
        EXPECT_NEAR(b.size.height, tc.box.size.height, 1e-3f);
        top->removeFromParent();
    }
}

TEST_F(NodeTest, AnchorRelativeConversionsAndExactStores) {
    Node* n = Node::create();
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setContentSize(Size(80, 40));
    n->setPosition(300, 200);
    // One call sets both axes. -0.75 has an exact binary form, and the equality checks below
    // demand that it is stored without a round trip through other values.
    n->setScale(-0.75f);
    n->setGlobalZOrder(1.0f);
    scene->addChild(n);
    // Anchor-relative coordinates start at the anchor, so their origin lands on the position
    // whatever the scale or size.
    expectNear(n->toWorldAR(Vec2(0, 0)), Vec2(300, 200));
    expectNear(n->toLocalAR(Vec2(300, 200)), Vec2(0, 0));
    EXPECT_EQ(n->scale(), -0.75f);
    EXPECT_EQ(n->scaleY(), -0.75f);
    EXPECT_TRUE(n->globalZOrder() == 1.0f);
    EXPECT_TRUE(n->isVisible());
    n->setVisible(false);
    Node* c = Node::create();
    n->addChild(c);
    EXPECT_TRUE(c->isVisible()) << "the node's own flag";
    // The answer depends on the ancestors too: the child's own flag is still true, but its parent
    // is hidden.
    EXPECT_FALSE(c->isVisibleInTree());
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grand = Node::create();
    parent->addChild(child);
    child->addChild(grand);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    grand->setOpacity(128);
    EXPECT_FALSE(parent->isCascadeOpacityEnabled());
    EXPECT_EQ(child->displayedOpacity(), 255) << "off by default";
    EXPECT_EQ(child->displayedColor(), Color3B::white());

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->displayedOpacity(), 128);
    EXPECT_EQ(child->displayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(grand->displayedOpacity(), 128) << "the child does not cascade";
    // Switched on after the opacities were set and the children attached, so the displayed value
    // has to follow the flag without another setOpacity().
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grand->displayedOpacity(), 64);  // 128 * 128 / 255, truncated
    // Cascading changes only the displayed value; the node's own opacity stays as it was set.
    EXPECT_EQ(grand->opacity(), 128);
}

// ---- draw order and render capture ------------------------------------------------------------

TEST_F(NodeTest, DrawOrderVisitsNegativeZFirstThenSortsByGlobalZ) {
    Node* a = named("a");
    Node* a1 = named("a1");
    Node* b = named("b");
    Node* b1 = named("b1");
    Node* c = named("c");
    scene->setName("scene");
    scene->addChild(b, 0);
    scene->addChild(a, -1);
    scene->addChild(c, 0);
    a->addChild(a1, 0);
    b->addChild(b1, -2);
    auto names = [](const std::vector<Node*>& v) {
        std::string out;
        for (const Node* n : v) out += (out.empty() ? "" : ",") + n->name();
        return out;
    };
    // Children with negative z come before their parent, the rest after it. So a (z -1) and its
    // child a1 precede the scene, b1 (z -2) precedes b, and b stays ahead of c by arrival.
    EXPECT_EQ(names(drawOrder(scene)), "a,a1,scene,b1,b,c");
    a->setGlobalZOrder(1.f);
    c->setVisible(false);  // visibility does not matter here
    // Null stands for the running scene. Only a moves to the end: global z is not inherited, so a1
    // keeps its place in the traversal.
    EXPECT_EQ(names(drawOrder(nullptr)), "a1,scene,b1,b,c,a");
    b1->setGlobalZOrder(-1.f);
    // A negative global z pulls b1 ahead of the whole tree, while nodes of equal global z keep
    // their traversal order.
    EXPECT_EQ(names(drawOrder(scene)), "b1,a1,scene,b,c,a");
}

class Drawn : public Node {
public:
    const char* typeName() const override { return "Drawn"; }
    // Records one quad named after the node, then the custom command if one is set, so "y.png"
    // precedes "custom" in the capture.
    void draw(RenderRecorder& r) override {
        r.addQuad(this, name() + ".png", BlendFunc{}, "position-texture-colour");
        if (custom) r.addCustom(this, globalZOrder(), custom, 2);
    }
    std::function<void()> custom;
};

TEST_F(NodeTest, CaptureRenderDrawsVisibleNodesInDrawOrder) {
    Drawn* x = platform::create<Drawn>();
    x->setName("x");
    Drawn* hiddenParent = platform::create<Drawn>();
    hiddenParent->setName("hidden");
    Drawn* underHidden = platform::create<Drawn>();
    underHidden->setName("under");
    Drawn* y = platform::create<Drawn>();
    y->setName("y");
    int customRuns = 0;
    y->custom = [&] { ++customRuns; };
    scene->addChild(y, 1);
    scene->addChild(x, 0);
    scene->addChild(hiddenParent, 0);
    hiddenParent->addChild(underHidden);
    // Hides the whole branch: "under" keeps its own visible flag but must be missing from the
    // capture as well.
    hiddenParent->setVisible(false);
    scene->addChild(ColorLayer::create(Color4B(10, 20, 30, 40), 100, 50), -1);

    RenderRecorder r = captureRender(scene);
    std::vector<std::string> got;
    for (const auto& cmd : r.commands()) {
        // Reduces each command to one string: the texture for a quad, a fixed word for a custom
        // command, and the detail text for other types such as the colour layer.
        got.push_back(cmd.type == RenderCommand::Type::Quad ? cmd.texture
                      : cmd.type == RenderCommand::Type::Custom ? "custom"
                                                                 : cmd.detail);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"colour-layer rgba(10,20,30,40) size=(100.00,50.00)",
                                             "x.png", "y.png", "custom"}));
    // The callback must already have run during the capture, and just once.
    EXPECT_EQ(customRuns, 1);
    EXPECT_EQ(r.drawCalls(), 4u);   // two quads, one custom command of two quads
    EXPECT_EQ(r.vertices(), 24u);
}

}  // namespace
