#pragma once
// A scrolling list of widgets: a clipping view (the list's own rectangle) over an inner container
// that holds the items in a row (horizontal) or a column (vertical, first item at the top).
//
// Layout is synchronous: every change to the items, the margin, the padding or the view size lays
// the items out again at once. Items are placed by their bounding boxes (any anchor or scale), one
// after another from the leading edge with the leading padding first and the margin between
// neighbours, centred across the axis.
//
// Scrolling is kept as a distance from the start (0 = the first item's edge at the view's leading
// edge; the largest value shows the end). Jumps and scrolls are clamped to that range.
//
// Touches: the list takes part in the touches its item widgets claim (every phase is offered to it
// before the item acts; see ui_widget.h) and in the touches on its own rectangle through its own
// listener. A move of more than 10 units along the axis from where the touch began starts a drag:
// the item loses its highlight and gets callback 3, and the content follows the touch until it
// ends. No inertia; with bounce on the content may be dragged past either end and returns in 0.3 s
// after the touch ends, with bounce off it stops at the ends. A disabled list takes no touches and
// its items refuse taps (their hit test needs every ancestor widget enabled).
#include <vector>

#include "platform/ui_panel.h"

namespace platform {
namespace ui {

enum class ListDirection { Vertical, Horizontal };

class ListBox : public PanelWidget {
public:
    static constexpr float kDragThreshold = 10.f;   // units along the axis
    static constexpr float kBounceBackSeconds = 0.3f;

    ListBox();
    ~ListBox() override;

    static ListBox* create();
    // Touch on, clipping on, bounce off, scroll bar shown, vertical.
    bool init() override;
    const char* typeName() const override { return "ListBox"; }

    // ---- settings ---------------------------------------------------------------------------
    void setDirection(ListDirection d);
    ListDirection direction() const { return m_direction; }
    void setItemsMargin(float margin);
    float itemsMargin() const { return m_margin; }
    // Space before the first item (top for vertical, left for horizontal).
    void setLeadingPadding(float padding);
    float leadingPadding() const { return m_padding; }
    void setBounce(bool on) { m_bounce = on; }
    bool isBounceEnabled() const { return m_bounce; }
    // Recorded only (nothing is drawn).
    void setScrollBarVisible(bool on) { m_scrollBarVisible = on; }
    bool isScrollBarVisible() const { return m_scrollBarVisible; }
    // The view size; lays the items out again.
    void setContentSize(const Size& s) override;

    PanelWidget* innerContainer() const { return m_container; }

    // ---- items ------------------------------------------------------------------------------
    // False (and a log line) for a null item or one that already has a parent.
    bool pushBack(WidgetNode* item);
    // Inserts before `index` (index == count appends). False for a bad index or item.
    bool insert(WidgetNode* item, int index);
    // Removes with cleanup. Safe from a callback of that very item. False for a bad index / item.
    bool removeItem(int index);
    bool removeItem(WidgetNode* item);
    void removeAll();
    // The items in list order. Items removed from the container by other means drop out.
    std::vector<WidgetNode*> items() const;
    int itemCount() const;
    WidgetNode* itemAt(int index) const;   // null (and a log line) when out of range
    int indexOf(const WidgetNode* item) const;  // -1 when not an item
    // Lays the items out again (after an item changed its own size, for instance).
    void relayout();

    // ---- scrolling --------------------------------------------------------------------------
    // Puts the point `anchor` of the item (0..1 of its box) at `ratio` of the view (0..1, y up),
    // clamped to the scroll range. Stops a running scroll. False for a bad index.
    bool jumpToItem(int index, const Vec2& ratio, const Vec2& anchor);
    // The same target reached linearly in `seconds`, one step per frame, ending exactly on it.
    // seconds <= 0 jumps at once.
    bool scrollToItem(int index, const Vec2& ratio, const Vec2& anchor, float seconds);
    // Distance scrolled from the start; 0 .. maxScroll() unless bouncing.
    float scrollOffset() const { return m_scroll; }
    float maxScroll() const;
    void setScrollOffset(float offset);   // clamped; stops a running scroll
    bool isScrolling() const { return m_anim.active; }
    // True from the move that started a drag until the touch ends. (When the touch's end cannot
    // reach the list, because the item that claimed it was removed, the next touch resets it.)
    bool isDragging() const { return m_track.dragging; }

    // A touch in progress no longer scrolls the list once it leaves the scene.
    void onExit() override;
    // Also ends a running scroll (its frame timer is gone).
    void cleanup() override;

protected:
    bool handleTouchBegan(Touch& touch) override;
    void handleTouchMoved(Touch& touch) override;
    void handleTouchEnded(Touch& touch) override;
    void handleTouchCancelled(Touch& touch) override;
    bool interceptTouch(int type, WidgetNode* sender, const Touch& touch) override;

private:
    struct Track {
        int id = -1;
        Vec2 start;
        float startScroll = 0.f;
        bool dragging = false;
    };
    struct Anim {
        bool active = false;
        float from = 0.f;
        float to = 0.f;
        float seconds = 0.f;
        unsigned steps = 0;
        bool clampAtEnd = false;
    };

    // Follows one touch; true when this phase starts a drag.
    bool track(int type, const Touch& touch);
    void pruneItems() const;
    void layoutItems();
    void applyScroll();
    float clampScroll(float s) const;
    bool targetScrollFor(int index, const Vec2& ratio, const Vec2& anchor, float* out);
    void startAnim(float to, float seconds, bool clampAtEnd);
    void stopAnim();
    void stepAnim();
    float contentLength() const;
    float viewLength() const;

    PanelWidget* m_container = nullptr;       // a child (owned by the tree)
    // Not retained: the container holds the items; entries it no longer holds are pruned by
    // pointer comparison only.
    mutable std::vector<WidgetNode*> m_items;
    ListDirection m_direction = ListDirection::Vertical;
    float m_margin = 0.f;
    float m_padding = 0.f;
    bool m_bounce = false;
    bool m_scrollBarVisible = true;
    float m_scroll = 0.f;
    Track m_track;
    Anim m_anim;
};

}  // namespace ui
}  // namespace platform
