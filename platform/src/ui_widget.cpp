/*
 * Turns routed touches into a widget's look and its callback. init() wires one TouchListener to
 * the four handlers, and registration with the input router waits until touch is switched on or
 * the widget enters. Each handler offers the touch to the ancestor widgets; when one takes a move,
 * the touch id joins m_stolenTouches, the callback gets one cancel, and later events of that touch
 * are merely relayed upwards. The highlight flag links moves to the end: its last value decides
 * whether the callback hears ended or cancelled.
 */
#include "platform/ui_widget.h"

#include <algorithm>

#include "platform/clip.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {
namespace ui {
namespace {

// The world point inside the node's local rectangle (0,0,w,h), edges included. A node whose
// transform cannot be inverted (a zero scale) covers no point.
bool localRectContains(const Node* node, const Vec2& worldPoint) {
    const Affine toWorld = node->nodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.f) return false;
    // With the local origin at world (0,0) and a scale of 2, world (150,60) becomes local (75,30),
    // which lies inside a 100 by 50 node.
    const Vec2 local = toWorld.inverse().apply(worldPoint);
    const Size& s = node->contentSize();
    return Rect(0.f, 0.f, s.width, s.height).contains(local);
}

// False when a clip node that clips keeps the point out of the widgets inside it.
bool clipNodeAdmits(const Node* node, const Vec2& worldPoint) {
    const auto* clip = dynamic_cast<const ClipNode*>(node);
    return clip == nullptr || !clip->isClipping() || clip->boxContains(worldPoint);
}

}  // namespace

WidgetNode::WidgetNode() = default;

WidgetNode::~WidgetNode() {
    if (!m_listener) return;
    if (m_listener->isRegistered() && Runtime::exists()) {
        Runtime::instance().input().removeListener(m_listener.get());
    }
    // The router may still hold the listener for a moment; it must not reach this widget.
    m_listener->onBegan = nullptr;
    m_listener->onMoved = nullptr;
    m_listener->onEnded = nullptr;
    m_listener->onCancelled = nullptr;
}

WidgetNode* WidgetNode::create() { return platform::create<WidgetNode>(); }

bool WidgetNode::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    m_listener = TouchListener::create();
    if (!m_listener) return false;
    m_listener->setSwallowTouches(true);
    m_listener->setDebugName("widget");
    // Each handler holds the widget: a callback may remove or release it mid-dispatch.
    m_listener->onBegan = [this](Touch& t) {
        Ref<WidgetNode> hold(this);
        return handleTouchBegan(t);
    };
    m_listener->onMoved = [this](Touch& t) {
        Ref<WidgetNode> hold(this);
        handleTouchMoved(t);
    };
    m_listener->onEnded = [this](Touch& t) {
        Ref<WidgetNode> hold(this);
        handleTouchEnded(t);
    };
    m_listener->onCancelled = [this](Touch& t) {
        Ref<WidgetNode> hold(this);
        handleTouchCancelled(t);
    };
    return true;
}

// ---- flags ----------------------------------------------------------------------------------

void WidgetNode::setTouchEnabled(bool on) {
    // Switching off leaves the listener registered; acceptsTouchAt() then turns touches down. A
    // touch claimed earlier loses its highlight at its next move.
    m_touchEnabled = on;
    if (on) registerListener();
}

void WidgetNode::setEnabled(bool on) {
    m_enabled = on;
    setBright(on);
}

void WidgetNode::setBright(bool on) {
    if (m_bright == on) return;
    m_bright = on;
    refreshLook();
}

void WidgetNode::setHighlighted(bool on) {
    if (m_highlighted == on) return;
    // Kept even while the look is disabled, so a later setBright(true) shows the right state.
    m_highlighted = on;
    // Without brightness the look stays disabled whatever the highlight.
    if (m_bright) refreshLook();
}

void WidgetNode::setSwallowTouches(bool on) {
    if (m_listener) m_listener->setSwallowTouches(on);
}

bool WidgetNode::isSwallowTouches() const { return m_listener && m_listener->isSwallowTouches(); }

void WidgetNode::addTouchEventListener(TouchCallback fn) { m_callback = std::move(fn); }

void WidgetNode::refreshLook() {
    if (!m_bright) {
        onStateDisabled();
    } else if (m_highlighted) {
        onStatePressed();
    } else {
        onStateNormal();
    }
}

void WidgetNode::fireCallback(int type) {
    if (!m_callback) return;
    // A copy: the callback may replace itself or destroy the widget's other state.
    TouchCallback fn = m_callback;
    fn(this, type);
}

// ---- hit test -------------------------------------------------------------------------------

bool WidgetNode::hitTest(const Vec2& worldPoint) const { return localRectContains(this, worldPoint); }

// Asked at began and again at each move the widget still owns, so both follow the same rules. A
// disabled ancestor widget blocks its children, but an ancestor with touch merely switched off
// does not.
bool WidgetNode::acceptsTouchAt(const Vec2& worldPoint) const {
    if (!m_touchEnabled || !m_enabled || !isVisible()) return false;
    if (!hitTest(worldPoint)) return false;
    for (const Node* p = parent(); p != nullptr; p = p->parent()) {
        if (!p->isVisible()) return false;
        if (const auto* w = dynamic_cast<const WidgetNode*>(p)) {
            if (!w->isEnabled()) return false;
            // A child spanning x 80 to 140 in a clipping container 100 wide is hit at 90 but not
            // at 120, although its own box holds both.
            if (w->isClippingContainer() && !localRectContains(w, worldPoint)) return false;
        } else if (!clipNodeAdmits(p, worldPoint)) {
            return false;
        }
    }
    return true;
}

// ---- life cycle -----------------------------------------------------------------------------

void WidgetNode::registerListener() {
    // Repeated calls add the listener once. When no runtime exists yet, nothing happens here and
    // onEnter() tries again.
    if (!m_listener || m_listener->isRegistered() || !Runtime::exists()) return;
    Runtime::instance().input().addListener(m_listener.get(), this);
}

void WidgetNode::onEnter() {
    Node::onEnter();
    if (m_touchEnabled) registerListener();
}

void WidgetNode::onExit() {
    Node::onExit();
    m_stolenTouches.clear();
}

// ---- touch handling -------------------------------------------------------------------------

bool WidgetNode::isStolen(int touchId) const {
    return std::find(m_stolenTouches.begin(), m_stolenTouches.end(), touchId) !=
           m_stolenTouches.end();
}

void WidgetNode::forgetTouch(int touchId) {
    m_stolenTouches.erase(std::remove(m_stolenTouches.begin(), m_stolenTouches.end(), touchId),
                          m_stolenTouches.end());
}

bool WidgetNode::offerToAncestors(int type, const Touch& touch) {
    // A retained snapshot: an ancestor's handling may rearrange or release the chain.
    std::vector<Ref<WidgetNode>> ancestors;
    for (Node* p = parent(); p != nullptr; p = p->parent()) {
        if (auto* w = dynamic_cast<WidgetNode*>(p)) ancestors.emplace_back(w);
    }
    bool taken = false;
    // Nearest ancestor first, and the rest still see the touch after one has taken it.
    for (const auto& w : ancestors) {
        if (w->interceptTouch(type, this, touch)) taken = true;
    }
    return taken;
}

bool WidgetNode::interceptTouch(int, WidgetNode*, const Touch&) { return false; }

bool WidgetNode::handleTouchBegan(Touch& touch) {
    if (!acceptsTouchAt(touch.location)) return false;
    // Touch ids are reused: a stale stolen mark would silence the new touch.
    forgetTouch(touch.id);
    m_touchBeganPos = touch.location;
    m_touchMovePos = touch.location;
    offerToAncestors(kTouchBegan, touch);  // a take at began is not honoured: the widget claims
    m_highlighted = true;
    // Called directly because setHighlighted() skips the refresh when the flag is already set.
    refreshLook();
    fireCallback(kTouchBegan);
    return true;
}

void WidgetNode::handleTouchMoved(Touch& touch) {
    if (isStolen(touch.id)) {
        offerToAncestors(kTouchMoved, touch);
        return;
    }
    if (offerToAncestors(kTouchMoved, touch)) {
        // Press, a taken move, further moves and release give the callback just began and
        // cancelled, since the mark keeps the later handlers from firing it.
        m_stolenTouches.push_back(touch.id);
        setHighlighted(false);
        fireCallback(kTouchCancelled);
        return;
    }
    m_touchMovePos = touch.location;
    // Leaving the widget drops the highlight and coming back restores it; the moved callback fires
    // either way.
    setHighlighted(acceptsTouchAt(touch.location));
    fireCallback(kTouchMoved);
}

void WidgetNode::handleTouchEnded(Touch& touch) {
    if (isStolen(touch.id)) {
        forgetTouch(touch.id);
        offerToAncestors(kTouchEnded, touch);
        return;
    }
    m_touchEndPos = touch.location;
    offerToAncestors(kTouchEnded, touch);
    // Read after the offer, since an ancestor's handling may have dropped the highlight. Press
    // inside, move out and release gives cancelled; moving back in first gives ended. The release
    // position itself is not tested.
    if (m_highlighted) {
        setHighlighted(false);
        fireCallback(kTouchEnded);
    } else {
        fireCallback(kTouchCancelled);
    }
}

void WidgetNode::handleTouchCancelled(Touch& touch) {
    if (isStolen(touch.id)) {
        forgetTouch(touch.id);
        offerToAncestors(kTouchCancelled, touch);
        return;
    }
    offerToAncestors(kTouchCancelled, touch);
    setHighlighted(false);
    fireCallback(kTouchCancelled);
}

}  // namespace ui
}  // namespace platform
