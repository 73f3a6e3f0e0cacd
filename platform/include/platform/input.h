#pragma once
// Touch (one by one), keyboard and custom events.
//
// Priority: fixed listeners with priority < 0 first (ascending), then scene-graph listeners
// (higher global z first; at equal global z later in draw order first), then fixed > 0.
// The scene-graph order covers every node in the running scene, visible or not. It is kept from
// event to event and rebuilt only when the tree, a z, the running scene or the set of listeners
// changed, so every event sees the order a fresh computation would give.
//
// Began: the walk offers the touch to each enabled listener of a running, unpaused node; one that
// returns true claims it; a swallowing claimant stops the walk. Moved / ended / cancelled go only
// to the claimants, in the same priority order, and the walk stops after a claimant whose swallow
// flag is set at that moment. Listeners removed during dispatch are not called; listeners added
// during dispatch wait for the next event.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/object.h"

namespace platform {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;       // design / world coordinates, bottom-left origin
    Vec2 startLocation;
    Vec2 previousLocation;
    Vec2 delta() const { return location - previousLocation; }
};

enum class ListenerType { TouchOneByOne, Keyboard, Custom };

class EventListener : public CountedObject {
public:
    virtual ListenerType type() const = 0;
    const char* typeName() const override { return "Listener"; }
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    Node* node() const { return m_node; }          // null for fixed priority
    int fixedPriority() const { return m_fixedPriority; }
    bool isRegistered() const { return m_registered; }
    std::uint64_t serial() const { return m_order; }
    // A label for dumps.
    void setDebugName(const std::string& n) { m_debugName = n; }
    const std::string& debugName() const { return m_debugName; }

private:
    friend class InputRouter;
    bool m_enabled = true;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    bool m_registered = false;
    std::uint64_t m_order = 0;
    std::string m_debugName;
};

class TouchListener : public EventListener {
public:
    static TouchListener* create();
    bool init() { return true; }
    ListenerType type() const override { return ListenerType::TouchOneByOne; }
    std::function<bool(Touch&)> onBegan;
    std::function<void(Touch&)> onMoved;
    std::function<void(Touch&)> onEnded;
    std::function<void(Touch&)> onCancelled;
    void setSwallowTouches(bool s) { m_swallow = s; }
    bool isSwallowTouches() const { return m_swallow; }

private:
    bool m_swallow = false;
};

// Key codes the game uses: 6 = back / escape, 7 = backspace. The game acts on release.
constexpr int kKeyBack = 6;
constexpr int kKeyBackspace = 7;

struct KeyEvent {
    int code = 0;
    bool stopped = false;
    void stopPropagation() { stopped = true; }
};

class KeyListener : public EventListener {
public:
    static KeyListener* create();
    bool init() { return true; }
    ListenerType type() const override { return ListenerType::Keyboard; }
    std::function<void(int code, KeyEvent&)> onPressed;
    std::function<void(int code, KeyEvent&)> onReleased;
};

class CustomListener : public EventListener {
public:
    static CustomListener* create(const std::string& eventName, std::function<void()> fn);
    bool init(const std::string& eventName, std::function<void()> fn);
    ListenerType type() const override { return ListenerType::Custom; }
    const std::string& eventName() const { return m_event; }
    std::function<void()> fn;

private:
    std::string m_event;
};

// The custom event sent when the graphics context is recreated.
extern const char* const kEventContextRecreated;

class InputRouter {
public:
    ~InputRouter();
    // Scene-graph priority: bound to a node (does not retain the node; the node's destructor
    // removes its listeners).
    void addListener(EventListener* l, Node* node);
    // Fixed priority (must not be 0).
    void addListenerFixed(EventListener* l, int priority);
    void removeListener(EventListener* l);
    void removeListenersOf(Node* node);
    // Removes every listener of that type, widgets' included (used only at shutdown).
    void removeListenersOfType(ListenerType t);
    void removeAll();

    // Dispatch (called by the harness / runner between frames).
    void touchBegan(int id, const Vec2& p);
    void touchMoved(int id, const Vec2& p);
    void touchEnded(int id, const Vec2& p);
    void touchCancelled(int id, const Vec2& p);
    void keyPressed(int code);
    void keyReleased(int code);
    void dispatchCustom(const std::string& eventName);

    // Listeners of the given type in the current priority order (enabled or not); scene-graph
    // listeners of nodes outside the running scene have no place and are left out.
    std::vector<EventListener*> orderedListeners(ListenerType t) const;
    // Claimants of an active touch.
    std::vector<EventListener*> claimants(int touchId) const;
    std::size_t listenerCount() const { return m_listeners.size(); }
    bool hasActiveTouch(int id) const;

private:
    struct Active {
        int id;
        Touch touch;
        std::vector<Ref<EventListener>> claimants;
    };
    // The priority order of one listener type and what it was computed from.
    struct OrderCache {
        bool valid = false;
        std::uint64_t tree = 0;        // treeGeneration() then
        std::uint64_t listeners = 0;   // m_listenerGeneration then
        const Node* scene = nullptr;   // the running scene then
        std::vector<EventListener*> order;
    };
    class Snapshot;

    std::vector<Ref<EventListener>> m_listeners;
    std::vector<Active> m_active;
    std::uint64_t m_seq = 0;
    std::uint64_t m_listenerGeneration = 0;  // grows with every registration and removal
    mutable OrderCache m_orders[3];          // by ListenerType
    // Draw-order positions of the nodes of the running scene, sorted by node, and their key.
    mutable std::vector<std::pair<const Node*, std::size_t>> m_ranks;
    mutable bool m_ranksValid = false;
    mutable std::uint64_t m_ranksTree = 0;
    mutable const Node* m_ranksScene = nullptr;
    // Retained copies of the order that dispatch walks, one per nesting level (a call-back may
    // dispatch again); a deque, so a deeper level never moves the buffers of the outer ones.
    mutable std::deque<std::vector<Ref<EventListener>>> m_snapshots;
    mutable std::size_t m_snapshotDepth = 0;
    void finishTouch(int id, const Vec2& p, bool cancelled);
    bool dispatchable(const EventListener* l) const;
    void listenersChanged() { ++m_listenerGeneration; }
    // The listeners of a type in priority order (scene-graph listeners whose node is outside the
    // running scene are left out), from the cache when nothing it depends on changed.
    const std::vector<EventListener*>& priorityOrder(ListenerType t) const;
    // The draw-order position of a node of the running scene, or false when it is not in it.
    bool rankOf(const Node* node, std::size_t& rank) const;
    void refreshRanks(Node* scene) const;
};

}  // namespace platform
