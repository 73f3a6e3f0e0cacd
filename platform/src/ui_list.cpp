/*
 * Shows a scrolling row or column of widgets by moving one inner container behind the clipped view
 * of the list. Items are children of that container, while m_items keeps their order as plain
 * pointers and is pruned against the container's children before use. Any change to items or
 * settings ends in layoutItems(), which sizes the container, places the items and clamps the
 * scroll. Jumps, timed scrolls and drags all change m_scroll, and applyScroll() turns it into a
 * container position. m_scroll is 0 at the start of the list and grows towards its end, in both
 * directions.
 */
#include "platform/ui_list.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/runtime.h"

namespace platform {
namespace ui {
namespace {

// One fixed name, so stopAnim() can unschedule exactly the timer that startAnim() set.
const char* const kScrollTimer = "ui.list.scroll";

}  // namespace

ListBox::ListBox() = default;
ListBox::~ListBox() = default;

ListBox* ListBox::create() { return platform::create<ListBox>(); }

bool ListBox::init() {
    if (!PanelWidget::init()) return false;
    setTouchEnabled(true);
    setClippingEnabled(true);
    // Made after the base init, so until then the other methods have to cope with a null
    // container.
    m_container = PanelWidget::create();
    if (!m_container) return false;
    m_container->setName("innerContainer");
    addChild(m_container);
    layoutItems();
    return true;
}

// ---- settings -------------------------------------------------------------------------------

void ListBox::setDirection(ListDirection d) {
    // The same direction again keeps the scroll and a running animation; a real change resets
    // both, since an offset along one axis means nothing on the other.
    if (m_direction == d) return;
    m_direction = d;
    m_scroll = 0.f;
    stopAnim();
    layoutItems();
}

void ListBox::setItemsMargin(float margin) {
    m_margin = margin;
    layoutItems();
}

void ListBox::setLeadingPadding(float padding) {
    m_padding = padding;
    layoutItems();
}

void ListBox::setContentSize(const Size& s) {
    PanelWidget::setContentSize(s);
    // Called by the base init before the container exists.
    if (m_container) layoutItems();
}

// ---- items ----------------------------------------------------------------------------------

void ListBox::pruneItems() const {
    if (!m_container) {
        // Without a container there is nothing that could hold an item.
        m_items.clear();
        return;
    }
    const auto& kids = m_container->children();
    // Compares pointers only: an entry the container no longer holds may already be destroyed.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [&kids](WidgetNode* item) {
                                     return std::find(kids.begin(), kids.end(),
                                                      static_cast<Node*>(item)) == kids.end();
                                 }),
                  m_items.end());
}

bool ListBox::pushBack(WidgetNode* item) {
    // Stale entries must go before the size is read: with three entries of which one is stale,
    // index 3 would be out of range once insert() has pruned the list to two.
    pruneItems();
    return insert(item, static_cast<int>(m_items.size()));
}

bool ListBox::insert(WidgetNode* item, int index) {
    pruneItems();
    if (item == nullptr) {
        log("ListBox: refused to add a null item");
        return false;
    }
    if (item->parent() != nullptr) {
        log("ListBox: refused to add an item that already has a parent");
        return false;
    }
    // An index equal to the number of items is allowed and appends.
    if (index < 0 || index > static_cast<int>(m_items.size())) {
        log("ListBox: insert index %d out of range (0..%zu)", index, m_items.size());
        return false;
    }
    // The container gets the item as its newest child whatever the index; only the place in
    // m_items decides where it is laid out.
    m_container->addChild(item);
    m_items.insert(m_items.begin() + index, item);
    layoutItems();
    return true;
}

bool ListBox::removeItem(int index) {
    pruneItems();
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        log("ListBox: removeItem index %d out of range (%zu items)", index, m_items.size());
        return false;
    }
    WidgetNode* item = m_items[static_cast<std::size_t>(index)];
    // The entry goes before the node, so m_items holds no pointer to an item that the removal
    // destroys.
    m_items.erase(m_items.begin() + index);
    // May destroy the item at once, unless a dispatch in progress still holds it.
    item->removeFromParent();
    layoutItems();
    return true;
}

// The pointer is only compared, not followed, in the lookup; null gives index -1 and is refused as
// well.
bool ListBox::removeItem(WidgetNode* item) {
    const int index = indexOf(item);
    if (index < 0) {
        log("ListBox: removeItem of a node that is not an item of this list");
        return false;
    }
    return removeItem(index);
}

void ListBox::removeAll() {
    pruneItems();
    // The references keep the items alive until the loop is done, and m_items is emptied first so
    // that code run by a removal sees an empty list.
    std::vector<Ref<WidgetNode>> held(m_items.begin(), m_items.end());
    m_items.clear();
    for (const auto& item : held) item->removeFromParent();
    held.clear();
    layoutItems();
}

// Returns a copy, so the caller may add or remove items while walking through it.
std::vector<WidgetNode*> ListBox::items() const {
    pruneItems();
    return m_items;
}

int ListBox::itemCount() const {
    pruneItems();
    return static_cast<int>(m_items.size());
}

WidgetNode* ListBox::itemAt(int index) const {
    pruneItems();
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        log("ListBox: itemAt index %d out of range (%zu items)", index, m_items.size());
        return nullptr;
    }
    return m_items[static_cast<std::size_t>(index)];
}

int ListBox::indexOf(const WidgetNode* item) const {
    pruneItems();
    if (item == nullptr) return -1;
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

// For use after an item has changed its own size, which the list does not notice by itself.
void ListBox::relayout() {
    pruneItems();
    layoutItems();
}

// ---- layout ---------------------------------------------------------------------------------

float ListBox::viewLength() const {
    const Size& v = contentSize();
    return m_direction == ListDirection::Vertical ? v.height : v.width;
}

// Does not prune, so the callers do that first. The padding counts once, at the start, and the
// margin only between items: padding 10, three items of 50 and margin 5 give 10 + 150 + 10 = 170.
float ListBox::contentLength() const {
    float len = m_padding;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Rect box = m_items[i]->boundingBox();
        len += m_direction == ListDirection::Vertical ? box.size.height : box.size.width;
        if (i > 0) len += m_margin;
    }
    return len;
}

// Content shorter than the view gives 0, so it cannot scroll. A length of 170 in a view of 100
// gives 70.
float ListBox::maxScroll() const {
    pruneItems();
    return std::max(0.f, contentLength() - viewLength());
}

// The lower bound is applied first; as maxScroll() is at least 0, the result lies between 0 and
// that value.
float ListBox::clampScroll(float s) const { return std::min(std::max(s, 0.f), maxScroll()); }

void ListBox::layoutItems() {
    if (!m_container) return;
    pruneItems();
    const Size view = contentSize();
    const bool vertical = m_direction == ListDirection::Vertical;
    // The container is at least as long as the view, so a short column still starts at the top
    // edge.
    const float length = std::max(viewLength(), contentLength());
    const Size inner = vertical ? Size(view.width, length) : Size(length, view.height);
    m_container->setContentSize(inner);

    // With y pointing up, a column is filled from the top down. For a length of 170, padding 10,
    // margin 5 and items of 50, the cursor starts at 160 and the items get their bottom edges at
    // 110, 55 and 0.
    float cursor = vertical ? inner.height - m_padding : m_padding;
    for (WidgetNode* item : m_items) {
        const Rect box = item->boundingBox();
        Vec2 corner;  // the wanted bottom-left of the item's box in the container
        if (vertical) {
            corner = Vec2((inner.width - box.size.width) * 0.5f, cursor - box.size.height);
            cursor -= box.size.height + m_margin;
        } else {
            corner = Vec2(cursor, (inner.height - box.size.height) * 0.5f);
            cursor += box.size.width + m_margin;
        }
        // Moves the item by the gap between its box and the wanted corner, so its anchor point and
        // scale need no special handling.
        item->setPosition(item->position() + (corner - box.origin));
    }
    // A drag past the ends keeps its place while the touch lasts.
    if (!(m_track.dragging && m_bounce)) m_scroll = clampScroll(m_scroll);
    applyScroll();
}

void ListBox::applyScroll() {
    if (!m_container) return;
    if (m_direction == ListDirection::Vertical) {
        // At scroll 0 the container's top edge meets the view's. With a view of 100 and a
        // container of 170 the base is -70, and a scroll of 70 brings y to 0, which shows the end.
        const float base = contentSize().height - m_container->contentSize().height;
        m_container->setPosition(Vec2(0.f, base + m_scroll));
    } else {
        m_container->setPosition(Vec2(-m_scroll, 0.f));
    }
}

// A running animation has to stop, or its next step would overwrite the offset.
void ListBox::setScrollOffset(float offset) {
    stopAnim();
    m_scroll = clampScroll(offset);
    applyScroll();
}

// ---- jumps and scrolls ----------------------------------------------------------------------

bool ListBox::targetScrollFor(int index, const Vec2& ratio, const Vec2& anchor, float* out) {
    // Finds the scroll that puts the item's anchor point at the given ratio of the view; both are
    // fractions measured from the bottom left. In a view of 100 and a container of 170, an item
    // with bottom 55 and height 50, centred with 0.5 and 0.5, has its point at 80, so the
    // container needs y = 50 - 80 = -30 and the scroll is -30 + 70 = 40.
    WidgetNode* item = itemAt(index);
    if (item == nullptr) return false;
    const Rect box = item->boundingBox();
    const Size view = contentSize();
    float scroll = 0.f;
    if (m_direction == ListDirection::Vertical) {
        const float point = box.origin.y + anchor.y * box.size.height;
        const float containerY = ratio.y * view.height - point;
        scroll = containerY - (view.height - m_container->contentSize().height);
    } else {
        const float point = box.origin.x + anchor.x * box.size.width;
        scroll = point - ratio.x * view.width;
    }
    *out = clampScroll(scroll);
    return true;
}

bool ListBox::jumpToItem(int index, const Vec2& ratio, const Vec2& anchor) {
    float target = 0.f;
    if (!targetScrollFor(index, ratio, anchor, &target)) return false;
    // Stopped only once the index is known to be good, so a failed call leaves a running scroll
    // alone.
    stopAnim();
    m_scroll = target;
    applyScroll();
    return true;
}

bool ListBox::scrollToItem(int index, const Vec2& ratio, const Vec2& anchor, float seconds) {
    float target = 0.f;
    if (!targetScrollFor(index, ratio, anchor, &target)) return false;
    // No time to animate means a jump, which also keeps a zero duration out of the division in
    // stepAnim().
    if (seconds <= 0.f) {
        stopAnim();
        m_scroll = target;
        applyScroll();
        return true;
    }
    // True here means that the scroll has started, not that it has arrived.
    startAnim(target, seconds, true);
    return true;
}

void ListBox::startAnim(float to, float seconds, bool clampAtEnd) {
    // Comes first so that an earlier run gives up its timer before the same name is scheduled
    // again.
    stopAnim();
    m_anim.active = true;
    m_anim.from = m_scroll;
    m_anim.to = to;
    m_anim.seconds = seconds;
    m_anim.steps = 0;
    m_anim.clampAtEnd = clampAtEnd;
    schedule(kScrollTimer, [this](float) { stepAnim(); }, 0.f);
}

void ListBox::stopAnim() {
    if (!m_anim.active) return;
    m_anim.active = false;
    unschedule(kScrollTimer);
}

void ListBox::stepAnim() {
    if (!m_anim.active) return;
    ++m_anim.steps;
    // Progress is counted in timer calls of a fixed frame length. The small tolerance below keeps
    // rounding from adding one more step at the end.
    const double elapsed = static_cast<double>(m_anim.steps) * kFrameDtD;
    if (elapsed + 1e-6 >= static_cast<double>(m_anim.seconds)) {
        // Items may have changed since the start: a scroll ends inside the range.
        m_scroll = m_anim.clampAtEnd ? clampScroll(m_anim.to) : m_anim.to;
        stopAnim();
    } else {
        // The movement is linear: from 0 to 70, half of the time gives 35.
        const float t = static_cast<float>(elapsed / static_cast<double>(m_anim.seconds));
        m_scroll = m_anim.from + (m_anim.to - m_anim.from) * t;
    }
    applyScroll();
}

// ---- touches --------------------------------------------------------------------------------

bool ListBox::track(int type, const Touch& touch) {
    switch (type) {
    case kTouchBegan:
        // A touch whose end never reached the list (its item was removed mid-touch) is dropped.
        if (m_track.id != -1 &&
            !(Runtime::exists() && Runtime::instance().input().hasActiveTouch(m_track.id))) {
            m_track = Track();
        }
        // A second finger is ignored while the first is followed. The same touch arriving again,
        // through both interceptTouch() and handleTouchBegan(), is also harmless: it ends here.
        if (m_track.id != -1 || !isEnabled()) return false;
        // Touching the list halts a running scroll where it is, and the drag starts from that
        // offset.
        stopAnim();
        m_track = Track();
        m_track.id = touch.id;
        m_track.start = touch.location;
        m_track.startScroll = m_scroll;
        return false;
    case kTouchMoved: {
        if (touch.id != m_track.id) return false;
        // Positive towards the end of the list: up for a column, left for a row.
        const float along = m_direction == ListDirection::Vertical
                                ? touch.location.y - m_track.start.y
                                : m_track.start.x - touch.location.x;
        // Once set, the flag stays until the touch ends, so moving back within the threshold goes
        // on dragging.
        if (!m_track.dragging && std::fabs(along) > kDragThreshold) m_track.dragging = true;
        if (m_track.dragging) {
            // Measured from the start of the touch rather than from the last move, so errors do
            // not add up. A start at scroll 20 followed by 30 upwards in a column gives 50.
            const float s = m_track.startScroll + along;
            // With bounce on, the content may leave the range here; the end of the touch brings it
            // back.
            m_scroll = m_bounce ? s : clampScroll(s);
            applyScroll();
        }
        return m_track.dragging;
    }
    case kTouchEnded:
    case kTouchCancelled: {
        if (touch.id != m_track.id) return false;
        // The touch is forgotten before the return starts, so a layout during the animation clamps
        // as usual instead of treating it as a drag.
        m_track = Track();
        const float inRange = clampScroll(m_scroll);
        if (inRange != m_scroll) startAnim(inRange, kBounceBackSeconds, true);
        return false;
    }
    default:
        return false;
    }
}

bool ListBox::interceptTouch(int type, WidgetNode*, const Touch& touch) { return track(type, touch); }

bool ListBox::handleTouchBegan(Touch& touch) {
    // If the base refuses the touch, the list does not follow it either.
    if (!WidgetNode::handleTouchBegan(touch)) return false;
    track(kTouchBegan, touch);
    return true;
}

void ListBox::handleTouchMoved(Touch& touch) {
    WidgetNode::handleTouchMoved(touch);
    track(kTouchMoved, touch);
}

void ListBox::handleTouchEnded(Touch& touch) {
    // The list finishes its own tracking before the base handler runs, the reverse of the order
    // used for a move.
    track(kTouchEnded, touch);
    WidgetNode::handleTouchEnded(touch);
}

void ListBox::handleTouchCancelled(Touch& touch) {
    track(kTouchCancelled, touch);
    WidgetNode::handleTouchCancelled(touch);
}

void ListBox::onExit() {
    PanelWidget::onExit();
    // A touch still held when the list leaves would otherwise keep its id and its drag.
    m_track = Track();
}

void ListBox::cleanup() {
    PanelWidget::cleanup();
    // Only the flag is cleared here, after the base has cleaned up: stopAnim() then returns early,
    // and a step would do nothing.
    m_anim.active = false;
}

}  // namespace ui
}  // namespace platform
