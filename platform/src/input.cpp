// Event routing: listener registration, the priority order (kept between events and rebuilt only
// when the tree, a z, the running scene or the listener set changed), touch claiming, keys and
// custom events. Dispatch walks a retained copy of the order, so call-backs may change anything.
#include "platform/input.h"

#include <algorithm>
#include <functional>

#include "platform/log.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace platform {

const char* const kEventContextRecreated = "graphics-context-recreated";

TouchListener* TouchListener::create() { return platform::create<TouchListener>(); }

KeyListener* KeyListener::create() { return platform::create<KeyListener>(); }

CustomListener* CustomListener::create(const std::string& eventName, std::function<void()> fn) {
    return platform::create<CustomListener>(eventName, std::move(fn));
}

bool CustomListener::init(const std::string& eventName, std::function<void()> f) {
    if (eventName.empty()) {
        log("CustomListener: empty event name");
        return false;
    }
    m_event = eventName;
    fn = std::move(f);
    return true;
}

namespace {

enum class TouchPhase { Moved, Ended, Cancelled };

const char* typeLabel(ListenerType t) {
    switch (t) {
        case ListenerType::TouchOneByOne: return "touch";
        case ListenerType::Keyboard: return "keyboard";
        case ListenerType::Custom: return "custom";
    }
    return "?";
}

}  // namespace

InputRouter::~InputRouter() { removeAll(); }

// ---- registration ---------------------------------------------------------------------------

void InputRouter::addListener(EventListener* l, Node* node) {
    if (!l || !node) {
        log("InputRouter::addListener: null %s", l ? "node" : "listener");
        return;
    }
    if (l->m_registered) {
        log("InputRouter::addListener: %s listener already registered", typeLabel(l->type()));
        return;
    }
    l->m_node = node;
    l->m_fixedPriority = 0;
    l->m_registered = true;
    l->m_order = ++m_seq;
    m_listeners.emplace_back(l);
    listenersChanged();
}

void InputRouter::addListenerFixed(EventListener* l, int priority) {
    if (!l) {
        log("InputRouter::addListenerFixed: null listener");
        return;
    }
    if (priority == 0) {
        log("InputRouter::addListenerFixed: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (l->m_registered) {
        log("InputRouter::addListenerFixed: %s listener already registered", typeLabel(l->type()));
        return;
    }
    l->m_node = nullptr;
    l->m_fixedPriority = priority;
    l->m_registered = true;
    l->m_order = ++m_seq;
    m_listeners.emplace_back(l);
    listenersChanged();
}

void InputRouter::removeListener(EventListener* l) {
    if (!l) return;
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [l](const Ref<EventListener>& r) { return r.get() == l; });
    if (it == m_listeners.end()) return;
    // Unlink first, release after: the listener's destructor may free nodes that come back here.
    Ref<EventListener> hold = std::move(*it);
    m_listeners.erase(it);
    listenersChanged();
    hold->m_registered = false;
    hold->m_node = nullptr;
}

void InputRouter::removeListenersOf(Node* node) {
    if (!node) return;
    std::vector<Ref<EventListener>> gone;
    for (auto it = m_listeners.begin(); it != m_listeners.end();) {
        if ((*it)->m_node == node) {
            (*it)->m_registered = false;
            (*it)->m_node = nullptr;
            gone.push_back(std::move(*it));
            it = m_listeners.erase(it);
            listenersChanged();
        } else {
            ++it;
        }
    }
    gone.clear();
}

void InputRouter::removeListenersOfType(ListenerType t) {
    std::vector<Ref<EventListener>> gone;
    for (auto it = m_listeners.begin(); it != m_listeners.end();) {
        if ((*it)->type() == t) {
            (*it)->m_registered = false;
            (*it)->m_node = nullptr;
            gone.push_back(std::move(*it));
            it = m_listeners.erase(it);
            listenersChanged();
        } else {
            ++it;
        }
    }
    gone.clear();
}

void InputRouter::removeAll() {
    std::vector<Ref<EventListener>> gone;
    gone.swap(m_listeners);
    listenersChanged();
    for (auto& r : gone) {
        r->m_registered = false;
        r->m_node = nullptr;
    }
    std::vector<Active> active;
    active.swap(m_active);
    gone.clear();
    active.clear();
}

// ---- priority -------------------------------------------------------------------------------

void InputRouter::refreshRanks(Node* scene) const {
    const std::uint64_t tree = treeGeneration();
    if (m_ranksValid && m_ranksTree == tree && m_ranksScene == scene) return;
    m_ranks.clear();
    if (scene) {
        const std::vector<Node*> order = drawOrder(scene);
        m_ranks.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) m_ranks.emplace_back(order[i], i);
        std::sort(m_ranks.begin(), m_ranks.end());
    }
    m_ranksValid = true;
    m_ranksTree = tree;
    m_ranksScene = scene;
}

bool InputRouter::rankOf(const Node* node, std::size_t& rank) const {
    auto it = std::lower_bound(m_ranks.begin(), m_ranks.end(), node,
                               [](const std::pair<const Node*, std::size_t>& e, const Node* n) {
                                   return std::less<const Node*>()(e.first, n);
                               });
    if (it == m_ranks.end() || it->first != node) return false;
    rank = it->second;
    return true;
}

const std::vector<EventListener*>& InputRouter::priorityOrder(ListenerType t) const {
    Node* scene = Runtime::exists() ? Runtime::instance().runningScene() : nullptr;
    const std::uint64_t tree = treeGeneration();
    OrderCache& cache = m_orders[static_cast<std::size_t>(t)];
    if (cache.valid && cache.tree == tree && cache.listeners == m_listenerGeneration && cache.scene == scene) {
        return cache.order;
    }
    std::vector<EventListener*> negative, positive;
    std::vector<std::pair<std::size_t, EventListener*>> ranked;
    bool anyGraph = false;
    for (const auto& r : m_listeners) {
        if (r->type() == t && r->m_node) anyGraph = true;
    }
    // Draw-order positions of every node of the running scene, visible or not.
    if (anyGraph) refreshRanks(scene);
    for (const auto& r : m_listeners) {
        if (r->type() != t) continue;
        if (r->m_node) {
            std::size_t rank = 0;
            if (rankOf(r->m_node, rank)) ranked.emplace_back(rank, r.get());  // outside the scene: none
        } else if (r->m_fixedPriority < 0) {
            negative.push_back(r.get());
        } else {
            positive.push_back(r.get());
        }
    }
    auto byFixed = [](const EventListener* a, const EventListener* b) {
        return a->m_fixedPriority < b->m_fixedPriority;
    };
    std::stable_sort(negative.begin(), negative.end(), byFixed);
    std::stable_sort(positive.begin(), positive.end(), byFixed);
    // Later in draw order (which is sorted by global z first) goes first; listeners of one node
    // keep their registration order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    cache.order.clear();
    cache.order.reserve(negative.size() + ranked.size() + positive.size());
    cache.order.insert(cache.order.end(), negative.begin(), negative.end());
    for (const auto& r : ranked) cache.order.push_back(r.second);
    cache.order.insert(cache.order.end(), positive.begin(), positive.end());
    cache.valid = true;
    cache.tree = tree;
    cache.listeners = m_listenerGeneration;
    cache.scene = scene;
    return cache.order;
}

// A retained copy of a type's priority order for one dispatch, in a buffer reused from event to
// event: call-backs may add, remove or release listeners while the walk goes on.
class InputRouter::Snapshot {
public:
    Snapshot(const InputRouter& router, ListenerType t) : m_router(router) {
        const std::vector<EventListener*>& order = router.priorityOrder(t);
        take().assign(order.begin(), order.end());
    }
    // A copy of a touch's claimants.
    Snapshot(const InputRouter& router, const std::vector<Ref<EventListener>>& listeners) : m_router(router) {
        take().assign(listeners.begin(), listeners.end());
    }
    ~Snapshot() {
        m_list->clear();
        --m_router.m_snapshotDepth;
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    const std::vector<Ref<EventListener>>& list() const { return *m_list; }

private:
    std::vector<Ref<EventListener>>& take() {
        if (m_router.m_snapshotDepth == m_router.m_snapshots.size()) m_router.m_snapshots.emplace_back();
        m_list = &m_router.m_snapshots[m_router.m_snapshotDepth++];
        return *m_list;
    }

    const InputRouter& m_router;
    std::vector<Ref<EventListener>>* m_list = nullptr;
};

std::vector<EventListener*> InputRouter::orderedListeners(ListenerType t) const { return priorityOrder(t); }

bool InputRouter::dispatchable(const EventListener* l) const {
    if (!l->m_registered || !l->m_enabled) return false;
    if (!l->m_node) return true;  // fixed priority
    return l->m_node->isRunning() && !l->m_node->isPaused();
}

// ---- touches --------------------------------------------------------------------------------

bool InputRouter::hasActiveTouch(int id) const {
    return std::any_of(m_active.begin(), m_active.end(), [id](const Active& a) { return a.id == id; });
}

std::vector<EventListener*> InputRouter::claimants(int touchId) const {
    std::vector<EventListener*> out;
    for (const auto& a : m_active) {
        if (a.id != touchId) continue;
        for (const auto& r : a.claimants) {
            if (r->m_registered) out.push_back(r.get());
        }
    }
    return out;
}

void InputRouter::touchBegan(int id, const Vec2& p) {
    if (hasActiveTouch(id)) {
        log("InputRouter: touch %d began while it is still active; ignored", id);
        return;
    }
    Touch touch;
    touch.id = id;
    touch.location = touch.startLocation = touch.previousLocation = p;
    std::vector<Ref<EventListener>> claimed;
    const Snapshot snapshot(*this, ListenerType::TouchOneByOne);
    for (const auto& r : snapshot.list()) {
        auto* l = static_cast<TouchListener*>(r.get());
        if (!dispatchable(l) || !l->onBegan) continue;
        Ref<Node> nodeHold(l->m_node);  // the call-back may remove or release its own node
        Touch t = touch;
        if (!l->onBegan(t)) continue;
        // A listener removed inside its own began does not become a claimant.
        if (l->m_registered) claimed.push_back(r);
        if (l->isSwallowTouches()) break;
    }
    if (claimed.empty()) return;
    if (hasActiveTouch(id)) {
        log("InputRouter: touch %d was begun again inside its own began; the inner one is kept", id);
        return;
    }
    m_active.push_back(Active{id, touch, std::move(claimed)});
}

namespace {

void deliver(TouchListener* l, Touch& t, TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Moved:
            if (l->onMoved) l->onMoved(t);
            break;
        case TouchPhase::Ended:
            if (l->onEnded) l->onEnded(t);
            break;
        case TouchPhase::Cancelled:
            if (l->onCancelled) l->onCancelled(t);
            break;
    }
}

}  // namespace

void InputRouter::touchMoved(int id, const Vec2& p) {
    auto it = std::find_if(m_active.begin(), m_active.end(), [id](const Active& a) { return a.id == id; });
    if (it == m_active.end()) return;  // nobody claimed it
    it->touch.previousLocation = it->touch.location;
    it->touch.location = p;
    // Copies: call-backs may start or end other touches, which changes m_active.
    const Touch touch = it->touch;
    const Snapshot claimants(*this, it->claimants);
    for (const auto& r : claimants.list()) {
        auto* l = static_cast<TouchListener*>(r.get());
        if (!dispatchable(l)) continue;
        Ref<Node> nodeHold(l->m_node);
        Touch t = touch;
        deliver(l, t, TouchPhase::Moved);
        if (l->isSwallowTouches()) break;  // read now, after the call-back
    }
}

void InputRouter::touchEnded(int id, const Vec2& p) { finishTouch(id, p, false); }

void InputRouter::touchCancelled(int id, const Vec2& p) { finishTouch(id, p, true); }

void InputRouter::finishTouch(int id, const Vec2& p, bool cancelled) {
    auto it = std::find_if(m_active.begin(), m_active.end(), [id](const Active& a) { return a.id == id; });
    if (it == m_active.end()) return;
    Active a = std::move(*it);
    m_active.erase(it);
    a.touch.previousLocation = a.touch.location;
    a.touch.location = p;
    // The claimants in began's order: a listener above the pressed widget sees it still pressed.
    for (const auto& r : a.claimants) {
        auto* l = static_cast<TouchListener*>(r.get());
        if (!dispatchable(l)) continue;
        Ref<Node> nodeHold(l->m_node);
        Touch t = a.touch;
        deliver(l, t, cancelled ? TouchPhase::Cancelled : TouchPhase::Ended);
        if (l->isSwallowTouches()) break;  // read now: a listener may turn it on for this event
    }
}

// ---- keys and custom events -----------------------------------------------------------------

void InputRouter::keyPressed(int code) {
    KeyEvent ev;
    ev.code = code;
    const Snapshot snapshot(*this, ListenerType::Keyboard);
    for (const auto& r : snapshot.list()) {
        auto* l = static_cast<KeyListener*>(r.get());
        if (!dispatchable(l) || !l->onPressed) continue;
        Ref<Node> nodeHold(l->m_node);
        l->onPressed(code, ev);
        if (ev.stopped) break;
    }
}

void InputRouter::keyReleased(int code) {
    KeyEvent ev;
    ev.code = code;
    const Snapshot snapshot(*this, ListenerType::Keyboard);
    for (const auto& r : snapshot.list()) {
        auto* l = static_cast<KeyListener*>(r.get());
        if (!dispatchable(l) || !l->onReleased) continue;
        Ref<Node> nodeHold(l->m_node);
        l->onReleased(code, ev);
        if (ev.stopped) break;
    }
}

void InputRouter::dispatchCustom(const std::string& eventName) {
    const Snapshot snapshot(*this, ListenerType::Custom);
    for (const auto& r : snapshot.list()) {
        auto* l = static_cast<CustomListener*>(r.get());
        if (l->eventName() != eventName || !dispatchable(l) || !l->fn) continue;
        Ref<Node> nodeHold(l->m_node);
        l->fn();
    }
}

}  // namespace platform
