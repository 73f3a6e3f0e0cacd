#pragma once
// The base of every UI widget: a node that takes touches through its own touch listener and turns
// them into the widget callbacks 0 began, 1 moved, 2 ended, 3 cancelled.
//
// Hit test (all required): the point lies in the local rectangle (0,0,w,h), edges included; the
// widget and every ancestor are visible; the widget and every ancestor widget are enabled and the
// widget's touch is on; the point lies inside every clipping container above the widget (a panel
// with clipping on, a list, a clip node that clips).
//
// Touch handling:
//   began on a hit  -> highlight on (pressed look), callback 0, the touch is claimed;
//   moved           -> highlight = hit test of the current point, callback 1;
//   ended           -> highlighted: highlight off and callback 2; otherwise callback 3;
//   cancelled       -> highlight off, callback 3.
// Every phase is first offered to the ancestor widgets (a list uses this to take a dragging touch
// away from its item: the item then gets callback 3 and ignores the rest of that touch).
// Callbacks run synchronously inside the dispatch and may remove or release the widget itself.
#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/node.h"

namespace platform {
namespace ui {

// The `type` argument of a widget touch callback.
enum TouchEventType : int {
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchEnded = 2,
    kTouchCancelled = 3,
};

// Where a widget's picture comes from: a file under the asset root or a sprite-frame name.
enum class TextureSource { File, Frame };

class WidgetNode : public Node {
public:
    using TouchCallback = std::function<void(WidgetNode* sender, int type)>;

    WidgetNode();
    ~WidgetNode() override;

    static WidgetNode* create();
    // Anchor (0.5,0.5), cascading opacity and colour on, touch off, swallowing on.
    bool init() override;
    const char* typeName() const override { return "Widget"; }

    // ---- flags ------------------------------------------------------------------------------
    // Touch on registers the widget's listener (bound to the widget) if it is not registered yet.
    // Touch off keeps the listener but refuses new touches, so a touch in progress still ends.
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Off: the widget and its descendant widgets take no new touches. Also sets the brightness to
    // the same value (off = disabled look); a later setBright changes only the look.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // Off: the disabled look (onStateDisabled). On: the pressed or normal look, by highlight.
    void setBright(bool on);
    bool isBright() const { return m_bright; }
    // Changing the highlight switches between the pressed and the normal look (when bright).
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }
    // Default on. Written to the listener at once: the router reads it at dispatch time, so a
    // change inside a callback already applies to the event being dispatched.
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const;

    // One callback per widget; a new one replaces the old one (null removes it).
    void addTouchEventListener(TouchCallback fn);

    // ---- hit test ---------------------------------------------------------------------------
    // The point (world coordinates) inside the local rectangle (0,0,w,h), edges included.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The full test: hitTest plus visibility, enabled flags, touch on and every clipping container.
    bool acceptsTouchAt(const Vec2& worldPoint) const;
    // True for containers whose rectangle clips the hit tests of the widgets inside them.
    virtual bool isClippingContainer() const { return false; }

    TouchListener* touchListener() const { return m_listener.get(); }

    // Where the widget's latest touch began, last moved and ended (world coordinates), recorded
    // before the callback of that phase runs; zero before the first touch.
    const Vec2& touchBeganPosition() const { return m_touchBeganPos; }
    const Vec2& touchMovePosition() const { return m_touchMovePos; }
    const Vec2& touchEndPosition() const { return m_touchEndPos; }

    // ---- life cycle ------------------------------------------------------------------------
    // Registers the listener again when touch is on and it was removed (e.g. by a removal of all
    // touch listeners).
    void onEnter() override;
    void onExit() override;

    // ---- looks (overridable) ----------------------------------------------------------------
    virtual void onStateNormal() {}
    virtual void onStatePressed() {}
    virtual void onStateDisabled() {}

protected:
    // The widget's own touch handling (see the top of this file). Subclasses extend these.
    virtual bool handleTouchBegan(Touch& touch);
    virtual void handleTouchMoved(Touch& touch);
    virtual void handleTouchEnded(Touch& touch);
    virtual void handleTouchCancelled(Touch& touch);
    // Offered every phase of a touch claimed by a descendant widget, before the descendant acts on
    // it. Returning true from a move takes the touch away from the sender (it gets callback 3 once
    // and ignores the rest of that touch); at began the sender claims regardless.
    virtual bool interceptTouch(int type, WidgetNode* sender, const Touch& touch);
    // Calls the touch callback (if any) with this widget as sender.
    void fireCallback(int type);
    // Applies the look for the current bright / highlight state.
    void refreshLook();

private:
    void registerListener();
    bool offerToAncestors(int type, const Touch& touch);
    bool isStolen(int touchId) const;
    void forgetTouch(int touchId);

    Ref<TouchListener> m_listener;
    TouchCallback m_callback;
    bool m_touchEnabled = false;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    // Touches an ancestor took away from this widget; their remaining phases are only offered on.
    std::vector<int> m_stolenTouches;
    Vec2 m_touchBeganPos;
    Vec2 m_touchMovePos;
    Vec2 m_touchEndPos;
};

}  // namespace ui
}  // namespace platform
