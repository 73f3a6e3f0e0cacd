// Touch, key and custom event routing: scene-graph priority, claiming, swallowing read at dispatch
// time, the ended order, changes during dispatch and removal.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/object.h"
#include "platform/runtime.h"

using namespace platform;

namespace {

using Journal = std::vector<std::string>;

// A node that reports its own destruction, so a test can tell whether something still holds it
// without touching a pointer that may be dead.
class Tracked : public Node {
public:
    const char* typeName() const override { return "Tracked"; }
    ~Tracked() override {
        if (destroyed) *destroyed = true;
    }
    // Shared with the test, because the flag has to be readable after the node is gone. Left
    // empty, the destructor reports nothing.
    std::shared_ptr<bool> destroyed;
};

class InputTest : public ::testing::Test {
protected:
    // The baseline is taken before boot, so objects that boot and the test create both count as
    // leaks if they outlive shutdown. The frame stepped at the end means each test body starts
    // with the scene already set running.
    void SetUp() override {
        m_baseline = registry::liveCount();
        clock::reset();
        Runtime::boot();
        scene = SceneRoot::create();
        rt().runScene(scene);
        rt().stepFrames(1);
    }
    // Runs after the test body's locals are destroyed, so any Ref held there has let go by now.
    // The count is compared only after shutdown, since the runtime and the scene hold objects
    // until then.
    void TearDown() override {
        Runtime::shutdown();
        EXPECT_EQ(registry::liveCount(), m_baseline) << "objects left alive after shutdown";
    }
    // Fetched anew on each call, because every test boots and shuts down the runtime and a stored
    // reference would not carry over.
    static Runtime& rt() { return Runtime::instance(); }
    static InputRouter& input() { return Runtime::instance().input(); }

    // With a null parent the node stays outside any tree and nothing here holds it. A global z
    // other than 0 outranks the tree position given by z, which lets tests fix an exact order: 3,
    // 2 and 1 come first, second and third.
    static Node* place(Node* parent, const std::string& name, int z, float globalZ = 0.f) {
        Node* n = Node::create();
        n->setName(name);
        n->setGlobalZOrder(globalZ);
        if (parent) parent->addChild(n, z);
        return n;
    }

    // A listener that journals every call; `claims` is began's answer.
    static TouchListener* listen(Node* node, const std::string& name, Journal& j, bool claims = true,
                                 bool swallow = false) {
        // The callbacks keep a reference to the journal but their own copy of the name, so the
        // journal must outlive every dispatch that can reach this listener. Tests replace single
        // callbacks afterwards, and the replaced ones journal only what they push themselves.
        TouchListener* l = TouchListener::create();
        l->setDebugName(name);
        l->setSwallowTouches(swallow);
        l->onBegan = [&j, name, claims](Touch&) {
            j.push_back("began " + name);
            return claims;
        };
        l->onMoved = [&j, name](Touch&) { j.push_back("moved " + name); };
        l->onEnded = [&j, name](Touch&) { j.push_back("ended " + name); };
        l->onCancelled = [&j, name](Touch&) { j.push_back("cancelled " + name); };
        // Without a node the listener comes back unregistered. The caller then has to hold it in a
        // Ref and register it itself.
        if (node) input().addListener(l, node);
        return l;
    }

    // Joins the debug names in the router's own order, for example "c,b,b1,a". It asks the router
    // directly, so no callback runs and no journal changes.
    static std::string order(ListenerType t) {
        std::string out;
        for (const EventListener* l : input().orderedListeners(t)) {
            out += (out.empty() ? "" : ",") + l->debugName();
        }
        return out;
    }

    // Press and release at one point with no move between. Id 0 can be used again for the next tap
    // because this one has ended.
    static void tap(const Vec2& p, int id = 0) {
        input().touchBegan(id, p);
        input().touchEnded(id, p);
    }

    // Taps and returns the names whose began ran, in order ("a,b"); the journal starts afresh.
    static std::string tapOrder(Journal& j) {
        j.clear();
        tap(Vec2(1, 1));
        std::string began;
        for (const auto& s : j) {
            // The prefix is six characters long, so "began popup1" yields "popup1". Entries for
            // ended are passed over.
            if (s.compare(0, 6, "began ") == 0) began += (began.empty() ? "" : ",") + s.substr(6);
        }
        return began;
    }

    SceneRoot* scene = nullptr;

private:
    // Live objects before boot; compared for equality, so an object too few fails the test as well
    // as one too many.
    std::size_t m_baseline = 0;
};

// Keeps the matching entries in order with the prefix still on them. Callers cut it off with
// substr(6), which fits "began ", "moved " and "ended " alike.
Journal only(const Journal& j, const std::string& prefix) {
    Journal out;
    for (const auto& s : j) {
        if (s.compare(0, prefix.size(), prefix) == 0) out.push_back(s);
    }
    return out;
}

// ---- priority -------------------------------------------------------------------------------

struct PriorityCase {
    const char* title;
    // Applied once the listeners are registered; null leaves the tree as built. It gets the
    // journal because one case adds a further listener that has to write to it.
    std::function<void(Node* root, Journal& j)> change;
    // Debug names in the order expected both from the router's list and from a real tap.
    const char* expected;
};

// Nodes drawn last are asked first. The tree draws bg, cell, board, ui, popup1, popup2, hidden,
// with cell before its parent because its z is -1, so the reverse is hidden, popup2, popup1, ui,
// board, cell, bg. The queue goes ahead of them by its global z, negative fixed priorities run
// before the nodes and positive ones after.
TEST_F(InputTest, ScenePriorityIsReverseDrawOrderBetweenNegativeAndPositiveFixed) {
    // Each case builds the whole tree afresh, so the changes do not add up. In the second, popup1
    // moves to z 1, where hidden already is; as the newest there it is drawn after hidden and
    // therefore asked before it.
    const std::vector<PriorityCase> cases = {
        {"as built", nullptr, "fixA,fixB,queue,hidden,popup2,popup1,ui,board,cell,bg,fixC"},
        {"a z change makes the popup the newest at its new z",
         [](Node* root, Journal&) { root->childByName("ui")->childByName("popup1")->setLocalZOrder(1); },
         "fixA,fixB,queue,popup1,hidden,popup2,ui,board,cell,bg,fixC"},
        {"global z beats the tree position",
         [](Node* root, Journal&) { root->childByName("bg")->setGlobalZOrder(1.f); },
         "fixA,fixB,queue,bg,hidden,popup2,popup1,ui,board,cell,fixC"},
        {"listeners of one node keep their registration order",
         [](Node* root, Journal& j) { listen(root->childByName("board"), "board#2", j); },
         "fixA,fixB,queue,hidden,popup2,popup1,ui,board,board#2,cell,bg,fixC"},
        {"a node outside the running scene has no place",
         [](Node* root, Journal&) { root->childByName("board")->removeFromParentAndCleanup(false); },
         "fixA,fixB,queue,hidden,popup2,popup1,ui,bg,fixC"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        Journal j;
        Node* root = place(scene, "root", 0);
        Node* bg = place(root, "bg", 0);
        Node* board = place(root, "board", 1);
        Node* cell = place(board, "cell", -1);
        Node* ui = place(root, "ui", 2);
        Node* popup1 = place(ui, "popup1", 0);
        Node* popup2 = place(ui, "popup2", 0);
        Node* hidden = place(ui, "hidden", 1);
        hidden->setVisible(false);  // invisible nodes keep their place
        Node* queue = place(root, "queue", 0, 100000.f);
        // It gets a listener like the others but no parent, so its name must be absent from every
        // expected list.
        Node* offstage = place(nullptr, "offstage", 0);
        for (Node* n : {bg, board, cell, ui, popup1, popup2, hidden, queue, offstage}) listen(n, n->name(), j);
        // These have no node to hold them, so the test does, and it must also unregister them by
        // hand further down.
        std::vector<Ref<TouchListener>> fixed;
        fixed.emplace_back(listen(nullptr, "fixC", j));
        fixed.emplace_back(listen(nullptr, "fixB", j));
        fixed.emplace_back(listen(nullptr, "fixA", j));
        // Registered in the order 3, -1, -5 but expected as fixA, fixB, then fixC after the nodes,
        // which shows that the number decides and not the time of registration.
        input().addListenerFixed(fixed[0].get(), 3);
        input().addListenerFixed(fixed[1].get(), -1);
        input().addListenerFixed(fixed[2].get(), -5);
        if (tc.change) tc.change(root, j);

        EXPECT_EQ(order(ListenerType::TouchOneByOne), tc.expected);
        // Dispatch follows the same order.
        EXPECT_EQ(tapOrder(j), tc.expected);

        // Removing root does not take the fixed listeners along. Left registered, they would
        // appear in the next case's order and write to a journal that no longer exists.
        for (auto& f : fixed) input().removeListener(f.get());
        root->removeFromParent();
        // The frame lets the removed tree be destroyed, and its listeners with it, before this
        // case's journal goes out of scope.
        rt().stepFrames(1);
    }
}

// The order is kept from event to event: every change between two events must show in the next.
TEST_F(InputTest, ThePriorityFollowsEveryTreeAndZChangeBetweenEvents) {
    Journal j;
    Node* root = place(scene, "root", 0);
    Node* a = place(root, "a", 0);
    Node* b = place(root, "b", 1);
    Node* b1 = place(b, "b1", -1);
    Node* c = place(root, "c", 2);
    for (Node* n : {a, b, b1, c}) listen(n, n->name(), j);
    // One step takes c out of the tree and the next puts it back under b. This reference keeps it
    // alive in between, when no parent holds it.
    Ref<Node> keep(c);
    struct Change {
        const char* title;
        std::function<void()> change;
        const char* expected;
    };
    // The steps add up, so their sequence matters. With a at local z 3 the order is a,c,b,b1;
    // raising b to global z 5 then gives b,a,c,b1, where b1 stays behind because a global z moves
    // the node alone and not its children.
    const std::vector<Change> changes = {
        {"as built", [] {}, "c,b,b1,a"},
        {"a local z moves a node", [&] { a->setLocalZOrder(3); }, "a,c,b,b1"},
        {"a global z moves a node", [&] { b->setGlobalZOrder(5.f); }, "b,a,c,b1"},
        {"the same global z again changes nothing", [&] { b->setGlobalZOrder(5.f); }, "b,a,c,b1"},
        {"a removed node leaves", [&] { c->removeFromParentAndCleanup(false); }, "b,a,b1"},
        {"added elsewhere, it comes back at its new place", [&] { b->addChild(c, 0); }, "b,a,c,b1"},
        {"a parent's z carries its subtree", [&] { b->setGlobalZOrder(0.f); a->setLocalZOrder(-1); }, "c,b,b1,a"},
        {"a new listener of a node already there", [&] { listen(a, "a#2", j); }, "c,b,b1,a,a#2"},
        {"a node added in between", [&] { listen(place(root, "d", 2), "d", j); }, "d,c,b,b1,a,a#2"},
        {"a destroyed node leaves with its listeners",
         [&] { root->childByName("d")->removeFromParent(); rt().stepFrames(1); }, "c,b,b1,a,a#2"},
    };
    for (const auto& ch : changes) {
        SCOPED_TRACE(ch.title);
        ch.change();
        EXPECT_EQ(order(ListenerType::TouchOneByOne), ch.expected);
        // The tap follows the query, so both must see the change made since the previous step.
        EXPECT_EQ(tapOrder(j), ch.expected);
    }

    // Another scene: the listeners of the old one have no place any more.
    SceneRoot* next = SceneRoot::create();
    listen(place(next, "e", 0), "e", j);
    rt().runScene(next);
    rt().stepFrames(1);
    EXPECT_EQ(order(ListenerType::TouchOneByOne), "e");
    EXPECT_EQ(tapOrder(j), "e");
}

// ---- claiming and swallowing ------------------------------------------------------------------

struct Behaviour {
    // The answer began returns. Only a listener that answers true gets the touch's moves and its
    // end.
    bool claims;
    // Takes effect only together with a claim; a listener that declines lets the walk go on even
    // with this set.
    bool swallow;
    bool enabled;
};

struct ClaimCase {
    const char* title;
    std::vector<Behaviour> listeners;  // in priority order
    // Bare names of the listeners whose began ran, whether or not they claimed.
    Journal began;
    // The claimants. The same list is expected for moved, since both go to whoever claimed the
    // touch.
    Journal ended;
};

// Each case runs one touch through began, moved and ended. In the third, L0 and L1 decline and L2
// claims and swallows, so began reaches L0, L1, L2 while moved and ended reach L2 alone.
TEST_F(InputTest, ClaimantsGetTheRestOfTheTouchAndSwallowingStopsTheWalk) {
    // The disabled one would claim if it were asked, so a call to it would show up in both lists.
    const Behaviour claim{true, false, true}, claimSwallow{true, true, true}, decline{false, false, true},
        declineSwallow{false, true, true}, disabled{true, false, false};
    const std::vector<ClaimCase> cases = {
        {"all claim", {claim, claim, claim, claim}, {"L0", "L1", "L2", "L3"}, {"L0", "L1", "L2", "L3"}},
        {"a swallowing claimant stops the walk", {claim, claimSwallow, claim, claim}, {"L0", "L1"}, {"L0", "L1"}},
        {"a swallowing listener that declines does not",
         {decline, declineSwallow, claimSwallow, claim},
         {"L0", "L1", "L2"},
         {"L2"}},
        {"disabled listeners are skipped", {disabled, claim, claimSwallow, claim}, {"L1", "L2"}, {"L1", "L2"}},
        {"nobody claims", {decline, decline, decline, decline}, {"L0", "L1", "L2", "L3"}, {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        Journal j;
        Node* root = place(scene, "root", 0);
        for (std::size_t i = 0; i < tc.listeners.size(); ++i) {
            const std::string name = "L" + std::to_string(i);
            // Global z falls from 10 for L0 to 7 for L3, so the order of the case's list is the
            // order of priority, whatever the order of insertion.
            Node* n = place(root, name, 0, static_cast<float>(10 - i));
            TouchListener* l = listen(n, name, j, tc.listeners[i].claims, tc.listeners[i].swallow);
            l->setEnabled(tc.listeners[i].enabled);
        }
        input().touchBegan(3, Vec2(5, 5));
        Journal began;
        for (const auto& s : only(j, "began ")) began.push_back(s.substr(6));
        EXPECT_EQ(began, tc.began);
        // A touch nobody claimed is not kept as active, so its later move and end reach no
        // listener.
        EXPECT_EQ(input().hasActiveTouch(3), !tc.ended.empty());
        input().touchMoved(3, Vec2(6, 6));
        input().touchEnded(3, Vec2(6, 6));
        Journal moved, ended;
        for (const auto& s : only(j, "moved ")) moved.push_back(s.substr(6));
        for (const auto& s : only(j, "ended ")) ended.push_back(s.substr(6));
        EXPECT_EQ(moved, tc.ended);
        EXPECT_EQ(ended, tc.ended);
        // The end forgets the touch, which also frees id 3 for the next case.
        EXPECT_FALSE(input().hasActiveTouch(3));
        root->removeFromParent();
        rt().stepFrames(1);
    }
}

// A listener above a widget can look at the widget's pressed state in its own ended, because ended
// runs in began order and the widget clears the state only when its turn comes.
TEST_F(InputTest, TheQueuesEndedSeesThePressedWidgetStillHighlighted) {
    Journal j;
    Node* board = place(scene, "board", 0);
    Node* widgetNode = place(scene, "widget", 1);
    Node* queueNode = place(scene, "queue", 0, 100000.f);
    listen(board, "board", j);
    bool highlighted = false;
    bool queueSawHighlighted = false;
    // Both callbacks are replaced below, so the names "began widget" and "ended widget" cannot
    // appear in the journal.
    TouchListener* widget = listen(widgetNode, "widget", j, true, true);
    widget->onBegan = [&](Touch&) {
        highlighted = true;
        return true;
    };
    widget->onEnded = [&](Touch&) {
        // Written before the flag is cleared, so "clicked" records that the press was still in
        // force when the widget's turn came.
        j.push_back(highlighted ? "clicked" : "not clicked");
        highlighted = false;
    };
    TouchListener* queue = listen(queueNode, "queue", j);
    // Takes the place of the journalling ended, which is why the expected journal has no "ended
    // queue".
    queue->onEnded = [&](Touch&) { queueSawHighlighted = highlighted; };

    tap(Vec2(100, 100));
    EXPECT_TRUE(queueSawHighlighted);
    EXPECT_FALSE(highlighted);
    EXPECT_EQ(j, (Journal{"began queue", "clicked"})) << "the widget swallows: the board gets nothing";
}

// The claimants are fixed in the order began reached them. Here b rises above a in mid-touch, yet
// a still gets its ended first; the next touch asks b first.
TEST_F(InputTest, EndedFollowsBeganOrderEvenIfPrioritiesChangedMeanwhile) {
    Journal j;
    Node* a = place(scene, "a", 0, 2.f);
    Node* b = place(scene, "b", 0, 1.f);
    listen(a, "a", j);
    listen(b, "b", j);
    input().touchBegan(0, Vec2(0, 0));
    b->setGlobalZOrder(5.f);
    input().touchEnded(0, Vec2(0, 0));
    // A new id starts a fresh walk, and this one uses the priorities as they stand now.
    input().touchBegan(1, Vec2(0, 0));
    EXPECT_EQ(j, (Journal{"began a", "began b", "ended a", "ended b", "began b", "began a"}));
}

struct SwallowCase {
    const char* title;
    const char* setter;  // whose ended turns swallowing on ("" = nobody)
    const char* target;  // whose listener gets it
    Journal ended;
};

// All three listeners claim without swallowing, so each is due an ended. The flag is then looked
// at after each ended returns: if the queue sets it on the widget, the widget still gets its call
// and the board below does not.
TEST_F(InputTest, SwallowingIsReadAtDispatchTime) {
    // The third and fourth cases pin down the moment of reading. A listener that turns on its own
    // flag inside its ended already stops the walk, so a value read before the call would be too
    // old.
    const std::vector<SwallowCase> cases = {
        {"nothing changes", "", "", {"queue", "widget", "board"}},
        {"the queue makes the widget swallow again", "queue", "widget", {"queue", "widget"}},
        {"the queue turns its own swallowing on", "queue", "queue", {"queue"}},
        {"the widget turns its own swallowing on", "widget", "widget", {"queue", "widget"}},
        {"swallowing by the last claimant changes nothing", "queue", "board", {"queue", "widget", "board"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.title);
        Journal j;
        Node* root = place(scene, "root", 0);
        // Looked up with operator[], which would insert a null pointer for an unknown name, so
        // setter and target in the cases must be one of these three keys or empty.
        std::map<std::string, TouchListener*> ls;
        ls["board"] = listen(place(root, "board", 0), "board", j);
        ls["widget"] = listen(place(root, "widget", 1), "widget", j);
        ls["queue"] = listen(place(root, "queue", 0, 100000.f), "queue", j);
        const std::string setter = tc.setter, target = tc.target;
        if (!setter.empty()) {
            TouchListener* t = ls[target];
            // Replaces the journalling callback, so it has to write its own entry for the expected
            // list to be complete.
            ls[setter]->onEnded = [&j, setter, t](Touch&) {
                j.push_back("ended " + setter);
                t->setSwallowTouches(true);
            };
        }
        tap(Vec2(10, 10));
        Journal ended;
        for (const auto& s : only(j, "ended ")) ended.push_back(s.substr(6));
        // Began must reach all three in every case; otherwise a short ended list could come from a
        // missing claim and not from swallowing.
        EXPECT_EQ(only(j, "began ").size(), 3u);
        EXPECT_EQ(ended, tc.ended);
        root->removeFromParent();
        rt().stepFrames(1);
    }
}

// ---- changes during dispatch ------------------------------------------------------------------

TEST_F(InputTest, ListenersRemovedDuringDispatchAreSkippedAndAddedOnesWaitForTheNextEvent) {
    Journal j;
    Node* n0 = place(scene, "n0", 0, 3.f);
    Node* n1 = place(scene, "n1", 0, 2.f);
    Node* n2 = place(scene, "n2", 0, 1.f);
    Node* top = place(scene, "top", 0, 10.f);
    TouchListener* l0 = listen(n0, "L0", j);
    // Removal may drop the last other reference, and the test still asks this listener whether it
    // is registered.
    Ref<TouchListener> l1(listen(n1, "L1", j));
    TouchListener* l2 = listen(n2, "L2", j);
    // Has no node yet, so nothing but this reference keeps it until L0's began registers it.
    Ref<TouchListener> added(listen(nullptr, "added", j));
    // Confines the changes to the first tap, so the second shows their result and does not
    // register the added listener twice.
    bool first = true;
    l0->onBegan = [&](Touch&) {
        j.push_back("began L0");
        if (first) {
            input().removeListener(l1.get());
            input().addListener(added.get(), top);
        }
        return true;
    };
    l0->onEnded = [&](Touch&) {
        j.push_back("ended L0");
        if (first) input().removeListener(l2);  // a claimant below: it gets no ended
    };
    // Taken before the tap, since L0's ended removes this listener while it is still among the
    // touch's claimants.
    Ref<TouchListener> hold2(l2);
    tap(Vec2(0, 0));
    EXPECT_EQ(j, (Journal{"began L0", "began L2", "ended L0"}));
    EXPECT_FALSE(l1->isRegistered());

    first = false;
    j.clear();
    tap(Vec2(0, 0));
    // Both removals last: L1 and L2 are gone for good, and the added listener leads by its global
    // z of 10.
    EXPECT_EQ(j, (Journal{"began added", "began L0", "ended added", "ended L0"}));
}

// A callback may drop the last reference to the node it belongs to. The node has to survive until
// the callback returns, and must then really be destroyed and not stay held by the router.
TEST_F(InputTest, CallBacksMayRemoveAndReleaseTheirOwnNode) {
    Journal j;
    auto beganGone = std::make_shared<bool>(false);
    auto endedGone = std::make_shared<bool>(false);
    Tracked* inBegan = platform::create<Tracked>();
    inBegan->destroyed = beganGone;
    inBegan->setGlobalZOrder(3.f);
    Tracked* inEnded = platform::create<Tracked>();
    inEnded->destroyed = endedGone;
    inEnded->setGlobalZOrder(2.f);
    scene->addChild(inBegan);
    scene->addChild(inEnded);
    listen(place(scene, "below", 0, 1.f), "below", j);
    rt().stepFrames(1);  // the scene holds the only references

    TouchListener* a = listen(inBegan, "a", j);
    // The node is captured as a plain pointer. A counted reference in the callback would keep it
    // alive and hide what is tested.
    a->onBegan = [&, inBegan](Touch&) {
        j.push_back("began a");
        inBegan->removeFromParent();
        EXPECT_FALSE(*beganGone) << "held during the call";
        return true;
    };
    TouchListener* b = listen(inEnded, "b", j);
    b->onEnded = [&, inEnded](Touch&) {
        j.push_back("ended b");
        inEnded->removeFromParent();
        EXPECT_FALSE(*endedGone);
    };

    input().touchBegan(0, Vec2(0, 0));
    // No frame is stepped first, so whatever kept the node alive during the call must have let go
    // by the time touchBegan returned.
    EXPECT_TRUE(*beganGone);
    input().touchEnded(0, Vec2(0, 0));
    EXPECT_TRUE(*endedGone);
    // The first listener claimed the touch, but its node died during began, so it gets no ended.
    // Those after it are served in both walks as if nothing had happened.
    EXPECT_EQ(j, (Journal{"began a", "began b", "began below", "ended b", "ended below"}));
}

// ---- touch data -------------------------------------------------------------------------------

TEST_F(InputTest, TouchDataAndSeparatelyClaimedTouchIds) {
    Journal j;
    std::vector<std::string> seen;
    auto fmt = [](const char* what, const Touch& t) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s id=%d at=(%g,%g) prev=(%g,%g) start=(%g,%g) d=(%g,%g)", what, t.id,
                      t.location.x, t.location.y, t.previousLocation.x, t.previousLocation.y,
                      t.startLocation.x, t.startLocation.y, t.delta().x, t.delta().y);
        return std::string(buf);
    };
    // Claims and swallows touches left of x = 500 and declines the rest. Touch 1 at x = 10
    // therefore never gets to the listener below, while touch 2 at x = 900 passes on to it.
    TouchListener* left = listen(place(scene, "left", 0, 2.f), "left", j, true, true);
    left->onBegan = [&](Touch& t) {
        if (t.location.x >= 500) return false;
        seen.push_back(fmt("began", t));
        return true;
    };
    left->onMoved = [&](Touch& t) { seen.push_back(fmt("moved", t)); };
    left->onEnded = [&](Touch& t) { seen.push_back(fmt("ended", t)); };
    TouchListener* any = listen(place(scene, "any", 0, 1.f), "any", j);

    input().touchBegan(1, Vec2(10, 10));
    input().touchBegan(2, Vec2(900, 10));
    // Claimants are kept per id, so one listener's claim on touch 1 says nothing about touch 2.
    EXPECT_EQ(input().claimants(1), (std::vector<EventListener*>{left}));
    EXPECT_EQ(input().claimants(2), (std::vector<EventListener*>{any}));
    input().touchMoved(1, Vec2(15, 20));
    input().touchMoved(2, Vec2(901, 10));
    input().touchMoved(1, Vec2(30, 25));
    input().touchEnded(2, Vec2(902, 10));
    input().touchEnded(1, Vec2(31, 26));
    input().touchMoved(7, Vec2(0, 0));  // never began: ignored
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "began id=1 at=(10,10) prev=(10,10) start=(10,10) d=(0,0)",
                        "moved id=1 at=(15,20) prev=(10,10) start=(10,10) d=(5,10)",
                        "moved id=1 at=(30,25) prev=(15,20) start=(10,10) d=(15,5)",
                        "ended id=1 at=(31,26) prev=(30,25) start=(10,10) d=(1,1)",
                    }));
    // One began, one move and one end, all from touch 2.
    EXPECT_EQ(j, (Journal{"began any", "moved any", "ended any"}));
    EXPECT_FALSE(input().hasActiveTouch(1));
    EXPECT_FALSE(input().hasActiveTouch(2));
}

// Both silent nodes stand above the live one and were registered in working order. Pausing keeps a
// node in the scene and detaching keeps its listener attached, yet either is enough to shut it
// out.
TEST_F(InputTest, PausedOrDetachedNodesGetNoEvents) {
    Journal j;
    Node* paused = place(scene, "paused", 0, 2.f);
    listen(paused, "paused", j);
    // The reference keeps the detached node alive, so its silence comes from being out of the
    // scene and not from having been destroyed.
    Ref<Node> away(place(scene, "away", 0, 1.f));
    listen(away.get(), "away", j);
    listen(place(scene, "live", 0), "live", j);
    paused->pause();
    away->removeFromParentAndCleanup(false);
    tap(Vec2(0, 0));
    EXPECT_EQ(j, (Journal{"began live", "ended live"}));
}

// ---- keys, custom events, removal -------------------------------------------------------------

TEST_F(InputTest, KeysReachEveryListenerUntilOneStopsPropagation) {
    Journal j;
    auto keyListener = [&](const std::string& name, bool stopOnRelease) {
        KeyListener* k = KeyListener::create();
        k->setDebugName(name);
        k->onPressed = [&j, name](int code, KeyEvent&) { j.push_back(name + " pressed " + std::to_string(code)); };
        k->onReleased = [&j, name, stopOnRelease](int code, KeyEvent& e) {
            j.push_back(name + " released " + std::to_string(code));
            // Affects this one event only. The press before it went through to "low".
            if (stopOnRelease) e.stopPropagation();
        };
        return k;
    };
    input().addListener(keyListener("low", false), place(scene, "low", 0, 1.f));
    input().addListener(keyListener("high", true), place(scene, "high", 0, 2.f));
    // Has the highest global z of the three nodes, so it would come first among them if pausing
    // did not exclude it.
    Node* pausedNode = place(scene, "sleepy", 0, 3.f);
    input().addListener(keyListener("sleepy", false), pausedNode);
    pausedNode->pause();
    input().addListenerFixed(keyListener("fixed", false), -1);

    input().keyPressed(kKeyBack);
    input().keyReleased(kKeyBack);
    EXPECT_EQ(j, (Journal{"fixed pressed 6", "high pressed 6", "low pressed 6", "fixed released 6",
                          "high released 6"}));
}

// Only listeners created for the dispatched name run. The fixed one was registered second but runs
// first, because -1 goes before the scene graph.
TEST_F(InputTest, CustomEventsGoByNameInPriorityOrder) {
    Journal j;
    Node* n = place(scene, "n", 0);
    input().addListener(CustomListener::create(kEventContextRecreated, [&] { j.push_back("graph"); }), n);
    input().addListenerFixed(CustomListener::create(kEventContextRecreated, [&] { j.push_back("fixed"); }), -1);
    input().addListener(CustomListener::create("other", [&] { j.push_back("other"); }), n);
    // An empty name is refused at creation, so no listener can exist without an event to wait for.
    EXPECT_EQ(CustomListener::create("", [] {}), nullptr);
    input().dispatchCustom(kEventContextRecreated);
    EXPECT_EQ(j, (Journal{"fixed", "graph"}));
}

// Covers two ways to lose listeners. Removal by type reaches across nodes and fixed priorities
// alike, while the end of a node takes whatever is left on it, of any type.
TEST_F(InputTest, RemoveListenersOfTypeIsGlobalAndNodeDestructionRemovesListeners) {
    Journal j;
    Node* widget = place(scene, "widget", 0);
    listen(widget, "widget", j);
    listen(place(scene, "board", 0), "board", j);
    input().addListenerFixed(listen(nullptr, "fixed", j), 5);
    KeyListener* key = KeyListener::create();
    input().addListener(key, widget);
    input().addListener(CustomListener::create("e", [] {}), widget);
    // Three touch listeners (widget, board, fixed), one for keys and one custom. Removal by type
    // must take the first three and leave two.
    EXPECT_EQ(input().listenerCount(), 5u);

    input().removeListenersOfType(ListenerType::TouchOneByOne);
    EXPECT_EQ(input().listenerCount(), 2u);
    EXPECT_TRUE(order(ListenerType::TouchOneByOne).empty());
    tap(Vec2(0, 0));
    EXPECT_TRUE(j.empty());

    // Keeps the key listener past its node's death, so its state can still be read below.
    Ref<KeyListener> keyHold(key);
    widget->removeFromParent();
    rt().stepFrames(1);  // the widget's last reference goes with the pool
    EXPECT_EQ(input().listenerCount(), 0u);
    EXPECT_FALSE(key->isRegistered());
    // The surviving listener must not keep a pointer to the destroyed node.
    EXPECT_EQ(key->node(), nullptr);
}

}  // namespace
