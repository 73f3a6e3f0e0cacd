#include "platform/input.h"

#include <algorithm>
#include <unordered_map>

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
}

void InputRouter::removeListener(EventListener* l) {
    if (!l) return;
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [l](const Ref<EventListener>& r) { return r.get() == l; });
    if (it == m_listeners.end()) return;
    // Unlink first, release after: the listener's destructor may free nodes that come back here.
    Ref<EventListener> hold = std::move(*it);
    m_listeners.erase(it);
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
        } else {
            ++it;
        }
    }
    gone.clear();
}

void InputRouter::removeAll() {
    std::vector<Ref<EventListener>> gone;
    gone.swap(m_listeners);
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

std::vector<Ref<EventListener>> InputRouter::ordered(ListenerType t) const {
    std::vector<Ref<EventListener>> negative, graph, positive;
    bool anyGraph = false;
    for (const auto& r : m_listeners) {
        if (r->type() == t && r->m_node) anyGraph = true;
    }
    // Draw-order positions of every node of the running scene, visible or not.
    std::unordered_map<const Node*, std::size_t> rank;
    if (anyGraph && Runtime::exists()) {
        if (SceneRoot* scene = Runtime::instance().runningScene()) {
            const std::vector<Node*> order = drawOrder(scene);
            rank.reserve(order.size());
            for (std::size_t i = 0; i < order.size(); ++i) rank.emplace(order[i], i);
        }
    }
    std::vector<std::pair<std::size_t, Ref<EventListener>>> ranked;
    for (const auto& r : m_listeners) {
        if (r->type() != t) continue;
        if (r->m_node) {
            auto it = rank.find(r->m_node);
            if (it != rank.end()) ranked.emplace_back(it->second, r);  // outside the scene: none
        } else if (r->m_fixedPriority < 0) {
            negative.push_back(r);
        } else {
            positive.push_back(r);
        }
    }
    auto byFixed = [](const Ref<EventListener>& a, const Ref<EventListener>& b) {
        return a->m_fixedPriority < b->m_fixedPriority;
    };
    std::stable_sort(negative.begin(), negative.end(), byFixed);
    std::stable_sort(positive.begin(), positive.end(), byFixed);
    // Later in draw order (which is sorted by global z first) goes first; listeners of one node
    // keep their registration order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Ref<EventListener>> out;
    out.reserve(negative.size() + ranked.size() + positive.size());
    for (auto& r : negative) out.push_back(std::move(r));
    for (auto& r : ranked) out.push_back(std::move(r.second));
    for (auto& r : positive) out.push_back(std::move(r));
    return out;
}

std::vector<EventListener*> InputRouter::orderedListeners(ListenerType t) const {
    std::vector<EventListener*> out;
    for (const auto& r : ordered(t)) out.push_back(r.get());
    return out;
}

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
    for (const auto& r : ordered(ListenerType::TouchOneByOne)) {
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
    const std::vector<Ref<EventListener>> claimants = it->claimants;
    for (const auto& r : claimants) {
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
    for (const auto& r : ordered(ListenerType::Keyboard)) {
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
    for (const auto& r : ordered(ListenerType::Keyboard)) {
        auto* l = static_cast<KeyListener*>(r.get());
        if (!dispatchable(l) || !l->onReleased) continue;
        Ref<Node> nodeHold(l->m_node);
        l->onReleased(code, ev);
        if (ev.stopped) break;
    }
}

void InputRouter::dispatchCustom(const std::string& eventName) {
    for (const auto& r : ordered(ListenerType::Custom)) {
        auto* l = static_cast<CustomListener*>(r.get());
        if (l->eventName() != eventName || !dispatchable(l) || !l->fn) continue;
        Ref<Node> nodeHold(l->m_node);
        l->fn();
    }
}

}  // namespace platform
