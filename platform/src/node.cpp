/*
 * Keeps the scene tree: children sorted by local z and then arrival, life-cycle hooks that run
 * down the tree, and transforms and displayed colours computed on request from the parent chain. A
 * parent owns one reference to each child, while the child's pointer back is plain. Hooks may run
 * game code that changes the tree, so the walks work on held snapshots and check the parent again
 * before each step. Actions and timers are forwarded to the runtime's services, and those calls do
 * nothing, or just log, when no runtime exists.
 */
#include "platform/node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "platform/action_runner.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scheduler.h"

namespace platform {
namespace {

// Order of arrival is global and only grows, so (local z, arrival) is a total order and a new
// arrival always goes after every sibling with the same z.
std::uint64_t g_nextArrival = 0;

// Counts the changes that can move a node in the draw order (see treeGeneration()).
std::uint64_t g_treeGeneration = 0;

void treeChanged() { ++g_treeGeneration; }

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

FrameScheduler* schedulerOrNull() {
    return Runtime::exists() ? &Runtime::instance().scheduler() : nullptr;
}

ActionRunner* runnerOrNull() { return Runtime::exists() ? &Runtime::instance().actions() : nullptr; }

InputRouter* routerOrNull() { return Runtime::exists() ? &Runtime::instance().input() : nullptr; }

// A temporary hold that keeps a node alive through hooks that may release it. A node already in
// its destructor (a subclass destructor tidying up) is not held: it cannot be retained any more.
Ref<Node> holdIfAlive(Node* n) { return n && n->referenceCount() > 0 ? Ref<Node>(n) : Ref<Node>(); }

// Multiplies two 0..255 channels as fractions and drops the remainder: 200 under 128 is 25600 /
// 255 = 100.39, stored as 100. A parent at 255 leaves the value unchanged.
std::uint8_t scaleChannel(std::uint8_t own, std::uint8_t parent) {
    return static_cast<std::uint8_t>(static_cast<double>(own) * parent / 255.0);
}

}  // namespace

std::uint64_t treeGeneration() { return g_treeGeneration; }

Node::Node() = default;

Node::~Node() {
    // A new node may take this address: caches of the draw order must not take it for this one.
    treeChanged();
    // The scheduler and the input router keep plain pointers: drop them before the memory goes.
    if (FrameScheduler* s = schedulerOrNull()) s->unscheduleAll(this);
    if (InputRouter* r = routerOrNull()) r->removeListenersOf(this);
    // The list is swapped out first, so code run by a child's destructor finds no half-released
    // children here. Each child loses its parent pointer before the release, because one that is
    // held elsewhere outlives this node.
    std::vector<Node*> kids;
    kids.swap(m_children);
    for (Node* c : kids) {
        c->m_parent = nullptr;
        c->release();
    }
}

Node* Node::create() { return platform::create<Node>(); }

// ---- children -------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    // Reuses the z the child already carries, for example one set while it had no parent.
    addChild(child, child->m_localZ);
}

// The other overloads end here. The child must have no parent and must not be this node or one of
// its ancestors; breaking either rule aborts the process, while a null child is only logged.
void Node::addChild(Node* child, int localZ) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->m_parent) {
        log("Node::addChild: %s (serial %llu) already has a parent", child->typeName(),
            static_cast<unsigned long long>(child->CountedObject::serial()));
        std::abort();
    }
    // Walks from this node to the root. A child found on that path would close a loop, and the
    // walks that follow m_parent would never end.
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == child) {
            log("Node::addChild: adding %s to itself or to its own subtree", child->typeName());
            std::abort();
        }
    }
    // The child is retained, listed and given its parent before onEnter runs, so the hook sees a
    // complete link. If this node is not running, the child waits for this node's own onEnter.
    child->retain();
    insertChild(child, localZ);
    child->m_parent = this;
    if (m_running) child->onEnter();
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    // Set before the child is added, so an onEnter triggered by the add can already read the tag.
    child->setTag(tag);
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    child->setName(name);
    addChild(child, localZ);
}

// Links only the list side; the reference and m_parent are the caller's business. The list must
// already be sorted by z for the binary search to work. With siblings at z 0, 0 and 5, a new child
// at z 0 lands at index 2.
void Node::insertChild(Node* child, int z) {
    child->m_localZ = z;
    child->m_arrival = ++g_nextArrival;
    // The newest arrival goes after every sibling whose z is not greater.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), z,
                                [](int value, const Node* n) { return value < n->m_localZ; });
    m_children.insert(pos, child);
    treeChanged();
}

// Usually just a linear check, as insertChild already places children in order. The tree
// generation moves only when a sort was needed, so caches of the draw order survive a call that
// finds nothing to do.
void Node::sortChildrenIfNeeded() const {
    auto less = [](const Node* a, const Node* b) {
        return a->m_localZ != b->m_localZ ? a->m_localZ < b->m_localZ : a->m_arrival < b->m_arrival;
    };
    if (!std::is_sorted(m_children.begin(), m_children.end(), less)) {
        std::stable_sort(m_children.begin(), m_children.end(), less);
        treeChanged();
    }
}

void Node::setGlobalZOrder(float z) {
    // Compared bit for bit, so a NaN set again is no change.
    if (std::memcmp(&z, &m_globalZ, sizeof z) == 0) return;
    m_globalZ = z;
    treeChanged();
}

// A real change also takes a new arrival number, so the node goes after siblings already at that
// z. With A before B at z 0, moving A to 1 and back to 0 leaves it after B. Setting the same z
// changes nothing.
void Node::setLocalZOrder(int z) {
    if (z == m_localZ) return;
    if (!m_parent) {
        m_localZ = z;
        m_arrival = ++g_nextArrival;
        return;
    }
    auto& siblings = m_parent->m_children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // Taken out before insertChild puts it back, or it would be listed twice. The parent and its
    // reference stay as they are, and no hook runs.
    if (it != siblings.end()) siblings.erase(it);
    m_parent->insertChild(this, z);
}

// Looks at direct children only; when several share a tag, the first in list order is returned.
Node* Node::childByTag(int tag) const {
    if (tag == kNoTag) {
        log("Node::childByTag: kNoTag (-1) is not a tag");
        return nullptr;
    }
    for (Node* c : m_children) {
        if (c->m_tag == tag) return c;
    }
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    if (name.empty()) {
        log("Node::childByName: empty name");
        return nullptr;
    }
    for (Node* c : m_children) {
        if (c->m_name == name) return c;
    }
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (!m_parent) return;
    Ref<Node> parentHold = holdIfAlive(m_parent);
    m_parent->removeChild(this, cleanup);
}

// Runs the hooks while the child is still linked, then unlinks it. True means this very call did
// the unlinking, and the caller then owes the child one release. The caller must hold the child,
// since a hook may drop other references to it.
bool Node::detachChild(std::size_t index, bool doCleanup) {
    if (index >= m_children.size()) return false;
    Node* child = m_children[index];
    // The hooks below may run game code that changes this list; the child is found again after.
    if (child->m_running) child->onExit();
    if (doCleanup) child->cleanup();
    if (child->m_parent != this) return false;  // a hook already removed it
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return false;
    m_children.erase(it);
    child->m_parent = nullptr;
    treeChanged();
    return true;
}

// With cleanup false the child still exits if it was running, but its actions and timers are not
// removed.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end() || child->m_parent != this) {
        log("Node::removeChild: %s is not a child of this %s", child->typeName(), typeName());
        return;
    }
    // A hook may drop the last outside reference to either node. These holds keep both valid until
    // the function returns, including for the release below.
    Ref<Node> selfHold = holdIfAlive(this);
    Ref<Node> childHold = holdIfAlive(child);
    // The parent's reference goes only when this call did the detaching (a nested removal from a
    // hook released it already).
    if (detachChild(static_cast<std::size_t>(it - m_children.begin()), cleanup)) child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* c = childByTag(tag);
    if (!c) {
        log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* c = childByName(name);
    if (!c) {
        log("Node::removeChildByName: no child named \"%s\"", name.c_str());
        return;
    }
    removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    if (m_children.empty()) return;
    Ref<Node> selfHold = holdIfAlive(this);
    // The snapshot fixes what is removed: a child added by a hook during the loop stays, and one
    // that a hook has already moved away is skipped.
    std::vector<Ref<Node>> snapshot(m_children.begin(), m_children.end());
    for (auto& c : snapshot) {
        if (c->m_parent == this) removeChild(c.get(), cleanup);
    }
}

// ---- properties -----------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (!n->m_visible) return false;
    }
    return true;
}

void Node::setOpacity(std::uint8_t o) { m_opacity = o; }

// The parent's cascade flag decides, not this node's own, and the climb stops at the first parent
// with it off. Opacity 128 under a displayed 128 gives 64.
std::uint8_t Node::displayedOpacity() const {
    if (m_parent && m_parent->m_cascadeOpacity) {
        return scaleChannel(m_opacity, m_parent->displayedOpacity());
    }
    return m_opacity;
}

void Node::setColor(const Color3B& c) { m_color = c; }

// Same rule as displayedOpacity(), applied per channel under its own cascade flag.
Color3B Node::displayedColor() const {
    if (m_parent && m_parent->m_cascadeColor) {
        const Color3B p = m_parent->displayedColor();
        return Color3B(scaleChannel(m_color.r, p.r), scaleChannel(m_color.g, p.g),
                       scaleChannel(m_color.b, p.b));
    }
    return m_color;
}

// ---- geometry -------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    // In the product the rightmost factor acts first on a local point: shift by the anchor, scale,
    // skew, rotate, then place. For size 100x50, anchor (0.5, 0.5), position (200, 100) and scale
    // 2, local (0, 0) goes to (-50, -25), then (-100, -50), then (100, 50). Steps that would
    // change nothing are skipped.
    const Vec2 anchorPts(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
    Affine t;
    t.tx = m_position.x;
    t.ty = m_position.y;
    // Cancels the anchor shift made at the end, so the position names the local origin of an
    // unscaled, unrotated node. Scaling and rotation still pivot on the anchor.
    if (m_ignoreAnchor) {
        t.tx += anchorPts.x;
        t.ty += anchorPts.y;
    }
    if (m_rotX != 0.f || m_rotY != 0.f) {
        // Clockwise degrees: the x axis turns by the rotation skew Y, the y axis by skew X.
        const float ry = -m_rotY * kDegToRad;
        const float rx = -m_rotX * kDegToRad;
        // With both angles at 90 the x axis maps to (0, -1) and the y axis to (1, 0), a clockwise
        // quarter turn when y points up. Unequal angles shear the node as well.
        Affine r;
        r.a = std::cos(ry);
        r.b = std::sin(ry);
        r.c = -std::sin(rx);
        r.d = std::cos(rx);
        t = t * r;
    }
    if (m_skewX != 0.f || m_skewY != 0.f) {
        // Skew X moves points along x in proportion to their y: at 45 degrees, x grows by y. The
        // tangent grows without bound near 90.
        Affine k;
        k.c = std::tan(m_skewX * kDegToRad);
        k.b = std::tan(m_skewY * kDegToRad);
        t = t * k;
    }
    if (m_scaleX != 1.f || m_scaleY != 1.f) {
        Affine s;
        s.a = m_scaleX;
        s.d = m_scaleY;
        t = t * s;
    }
    if (anchorPts.x != 0.f || anchorPts.y != 0.f) {
        Affine a;
        a.tx = -anchorPts.x;
        a.ty = -anchorPts.y;
        t = t * a;
    }
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so it acts after everything below it. Nothing is
    // cached, so the cost of a call grows with the depth of the node.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

Affine Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::toWorld(const Vec2& local) const { return nodeToWorldTransform().apply(local); }

Vec2 Node::toLocal(const Vec2& world) const { return worldToNodeTransform().apply(world); }

// Takes a point measured from the anchor: on a 100x50 node with anchor (0.5, 0.5), (0, 0) means
// local (50, 25).
Vec2 Node::toWorldAR(const Vec2& local) const {
    const Vec2 anchorPts(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
    return toWorld(local + anchorPts);
}

Vec2 Node::toLocalAR(const Vec2& world) const {
    const Vec2 anchorPts(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
    // Subtracted after the conversion, because the anchor offset is in local units.
    return toLocal(world) - anchorPts;
}

// Given in the parent's space and built from this node's content size alone; children that stick
// out do not count.
Rect Node::boundingBox() const {
    return nodeToParentTransform().applyRect(Rect(0.f, 0.f, m_contentSize.width, m_contentSize.height));
}

// ---- life cycle -----------------------------------------------------------------------------

void Node::onEnter() {
    Ref<Node> selfHold = holdIfAlive(this);
    std::vector<Ref<Node>> snapshot(m_children.begin(), m_children.end());
    std::unordered_set<const Node*> offered;
    for (auto& c : snapshot) {
        offered.insert(c.get());
        if (c->m_parent == this && !c->m_running) c->onEnter();
    }
    // A child's onEnter may add siblings while this node is not running yet; addChild did not
    // enter them, so they are entered here (each is offered once).
    for (bool added = true; added;) {
        // Ends at the first pass that meets no new child. If A's onEnter adds B and B's adds C,
        // the first pass enters B, the second enters C and the third stops.
        added = false;
        std::vector<Ref<Node>> again(m_children.begin(), m_children.end());
        for (auto& c : again) {
            if (!offered.insert(c.get()).second) continue;
            added = true;
            if (c->m_parent == this && !c->m_running) c->onEnter();
        }
    }
    // Set after the children, so additions made by their hooks are left to the loop above. The
    // resume() that follows also ends a pause set before entering.
    m_running = true;
    resume();
}

void Node::onExit() {
    Ref<Node> selfHold = holdIfAlive(this);
    // Cleared first, so a child added by a hook meanwhile is not entered, and a nested removal of
    // this node does not run onExit a second time.
    m_running = false;
    pause();
    std::vector<Ref<Node>> snapshot(m_children.begin(), m_children.end());
    for (auto& c : snapshot) {
        if (c->m_parent == this && c->m_running) c->onExit();
    }
}

// Drops actions and timers for the whole subtree but detaches nothing; removal is up to
// detachChild.
void Node::cleanup() {
    Ref<Node> selfHold = holdIfAlive(this);
    if (ActionRunner* r = runnerOrNull()) r->removeAllFrom(this);
    if (FrameScheduler* s = schedulerOrNull()) s->unscheduleAll(this);
    std::vector<Ref<Node>> snapshot(m_children.begin(), m_children.end());
    for (auto& c : snapshot) {
        if (c->m_parent == this) c->cleanup();
    }
}

void Node::update(float) {}

// ---- actions --------------------------------------------------------------------------------

Action* Node::run(Action* action) {
    if (!action) {
        log("Node::run: null action ignored");
        return nullptr;
    }
    ActionRunner* r = runnerOrNull();
    // A null result tells the caller that the action was not handed to a runner.
    if (!r) {
        log("Node::run: no runtime; action ignored");
        return nullptr;
    }
    r->add(action, this);
    return action;
}

void Node::stopActions() {
    if (ActionRunner* r = runnerOrNull()) r->removeAllFrom(this);
}

void Node::stopAction(Action* action) {
    if (!action) return;
    if (ActionRunner* r = runnerOrNull()) r->remove(action);
}

void Node::stopActionByTag(int tag) {
    if (ActionRunner* r = runnerOrNull()) r->removeByTag(this, tag);
}

void Node::stopActionsByTag(int tag) {
    if (ActionRunner* r = runnerOrNull()) r->removeAllByTag(this, tag);
}

Action* Node::actionByTag(int tag) const {
    ActionRunner* r = runnerOrNull();
    return r ? r->byTag(this, tag) : nullptr;
}

int Node::runningActionCount() const {
    // With no held actions the answer is known without asking the runner.
    if (m_heldActions == 0) return 0;
    ActionRunner* r = runnerOrNull();
    return r ? r->count(this) : 0;
}

int Node::runningActionCountByTag(int tag) const {
    // A kNoTag query skips the shortcut, so it reaches the runner even when no action is held.
    if (m_heldActions == 0 && tag != kNoTag) return 0;
    ActionRunner* r = runnerOrNull();
    return r ? r->countByTag(this, tag) : 0;
}

// ---- scheduling -----------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    if (FrameScheduler* s = schedulerOrNull()) {
        s->scheduleUpdate(this, priority);
    } else {
        log("Node::scheduleUpdate: no runtime");
    }
}

void Node::unscheduleUpdate() {
    if (FrameScheduler* s = schedulerOrNull()) s->unscheduleUpdate(this);
}

bool Node::isUpdateScheduled() const {
    FrameScheduler* s = schedulerOrNull();
    return s && s->isUpdateScheduled(this);
}

void Node::schedule(const std::string& key, TimerFn fn, float interval, unsigned repeat, float delay) {
    if (FrameScheduler* s = schedulerOrNull()) {
        s->schedule(this, key, std::move(fn), interval, repeat, delay);
    } else {
        log("Node::schedule: no runtime; timer \"%s\" ignored", key.c_str());
    }
}

// Interval and repeat are both 0, which leaves the delay as the only timing. The key goes through
// schedule(), so unschedule() and isScheduled() take it as well.
void Node::scheduleOnce(const std::string& key, TimerFn fn, float delay) {
    schedule(key, std::move(fn), 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    if (FrameScheduler* s = schedulerOrNull()) s->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    FrameScheduler* s = schedulerOrNull();
    return s && s->isScheduled(this, key);
}

// Covers this node's timers only, whereas cleanup() also drops actions and goes down the subtree.
void Node::unscheduleAll() {
    if (FrameScheduler* s = schedulerOrNull()) s->unscheduleAll(this);
}

// Changes this node's flag only, not its children's.
void Node::pause() { m_paused = true; }

void Node::resume() { m_paused = false; }

void Node::draw(RenderRecorder&) {}

// ---- layers ---------------------------------------------------------------------------------

LayerNode* LayerNode::create() { return platform::create<LayerNode>(); }

// Ignoring the anchor puts the lower-left corner, not the centre, at the layer's position, so
// position (0, 0) covers the design area from the parent's origin. Scaling and rotation still turn
// about the centre.
bool LayerNode::init() {
    setContentSize(Size(static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorForPosition(true);
    return true;
}

SceneRoot* SceneRoot::create() { return platform::create<SceneRoot>(); }

bool SceneRoot::init() {
    setContentSize(Size(static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorForPosition(true);
    return true;
}

ColorLayer* ColorLayer::create(const Color4B& c) { return platform::create<ColorLayer>(c); }

ColorLayer* ColorLayer::create(const Color4B& c, float w, float h) {
    return platform::create<ColorLayer>(c, w, h);
}

// Alpha is stored as the node's opacity, so it takes part in the opacity cascade like that of
// other nodes.
bool ColorLayer::init(const Color4B& c) {
    if (!LayerNode::init()) return false;
    setColor(Color3B(c.r, c.g, c.b));
    setOpacity(c.a);
    return true;
}

bool ColorLayer::init(const Color4B& c, float w, float h) {
    if (!init(c)) return false;
    // Must follow init(c), which sets the design size and would overwrite this one.
    setContentSize(Size(w, h));
    return true;
}

void ColorLayer::draw(RenderRecorder& recorder) {
    // Records the displayed values, not the node's own: alpha 200 under a cascading parent with
    // displayed opacity 128 is written as 100.
    const Color3B c = displayedColor();
    recorder.addPrimitive(this, format("colour-layer rgba(%d,%d,%d,%d) size=(%.2f,%.2f)", c.r, c.g,
                                       c.b, displayedOpacity(), contentSize().width,
                                       contentSize().height));
}

}  // namespace platform
