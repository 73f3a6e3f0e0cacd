#pragma once
// The base of every one-shot tutorial step: one node that the step manager makes once at
// start-up and keeps as its child for the whole run. It owns the parts the steps share and that a
// step arranges in its own order: the dimming mask with its hole (an inverted clipping node
// carrying a black dim button, cut by a nine-slice stencil), the frame around the hole, the skip
// button, the bubble group, the arrow, the tapping and the sliding hand, the invisible dummy
// button whose highlight releases a board step's hold event, and the guided-swipe touch handler.
//
// Invariants: every part pointer is either null or a live node of this step's subtree (or, for
// the arrow, of its target); the teardown detaches each part and forgets its pointer, the
// stencil and the dim button with the clipper, so no later call reaches a freed node. The dummy
// button is made once and stays for the whole run. `m_bSwipeDone` is set only by an accepted
// swipe and cleared only by the teardown, so each run of a step accepts one swipe.
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/node.h"

namespace platform {
class Action;
class ClipNode;
class NineSliceNode;
class SkeletonNode;
class SpriteNode;
namespace ui {
class PushButton;
class WidgetNode;
}  // namespace ui
}  // namespace platform

class CustomLabel;

class TutorialAction : public platform::Node {
public:
    // Where the arrow stands on its target.
    enum eDirection : int {
        DIRECTION_TOP = 0,    // on the top centre, bouncing
        DIRECTION_RIGHT = 3,  // at the right edge, turned 90 degrees, pulsing in place
    };

    // One row of the guided-swipe table: at `clearCount` a touch that began near cell
    // (fromColumn, fromRow) and is now near (toColumn, toRow) swaps the listed cells.
    struct SwipeRule {
        int clearCount;
        int fromColumn, fromRow;
        int toColumn, toRow;
        int moveArgs[4];
    };
    // The whole table, in test order.
    static const std::vector<SwipeRule>& swipeRules();

    // The hold event a step queues last: it runs `onStart` (may be empty) when the home event
    // queue reaches it, then holds the queue until a touch ends on the release widget or on one
    // of the buttons; its release action calls RunNextTutorialAction one frame later.
    struct HoldEvent {
        int nPriority = 0;
        bool bWaitPopup = false;
        // Tag of the main action (0: untagged); a tag watched by the queue marks a popup action.
        int nActionTag = 0;
        std::function<void()> onStart;
        platform::ui::WidgetNode* pReleaseWidget = nullptr;
        std::vector<platform::ui::PushButton*> vecButtons;
        std::string strName;
    };

    ~TutorialAction() override;
    const char* typeName() const override { return "TutorialAction"; }

    // Loads the two tutorial sheets (each only once), initialises the node and makes the dummy
    // button. False only when the node cannot be initialised.
    bool init() override;

    // ---- the step's own operations (empty here; steps override them) ------------------------
    virtual void RunTutorialAction() {}
    virtual void RunNextTutorialAction() {}
    virtual bool getActionEnd() const { return m_bActionEnd; }
    virtual void setActionEnd(bool end) { m_bActionEnd = end; }
    virtual platform::NineSliceNode* getClippingSprite() const { return m_pClippingSprite; }
    virtual void setClippingSprite(platform::NineSliceNode* sprite) { m_pClippingSprite = sprite; }

    // ---- building blocks ---------------------------------------------------------------------
    // The invisible dummy button, one screen below and to the left of the visible area.
    void initDummyBtn();
    // Builds the mask around a hole of `size` centred on the world point `centre` (closed: the
    // stencil at scale 0, the dim button hidden); makes the frame and the skip button when they
    // do not exist yet.
    void addClipperSprite(const platform::Vec2& centre, const platform::Size& size);
    // Opens the mask: stencil (and the frame when asked) after 0.2 s with a 0.5 s back-out scale
    // to 1; the skip button shown after 0.2 s when asked; the dim button shown, faded to 165 in
    // 0.1 s, then scaled back-out to 300 over 0.5 s. A frame asked for is also shown, so that
    // IsOpenTutorial reports the step while it holds.
    void showTutorialClipping(bool showSkip, bool showFrame);
    // The hidden bubble group at `position` (step coordinates): the character picture and one
    // bubble with its label per element of `widths` (only the count is used).
    void addTutorialPopup(const platform::Vec2& position, const std::vector<float>& widths);
    // The hidden arrow on `target`; with no target or a target without a parent it belongs to
    // nothing.
    void addTutorialArrow(platform::Node* target, float scale, int direction);
    // The same, added to the target's parent; `size` is ignored.
    void addTutorialArrow(platform::Node* target, float scale, int direction, const platform::Size& size);
    // The tapping hand at the frame's place; only when all four coordinates are 0 and there is no
    // hand yet.
    void addTutorialHand(const platform::Vec2& from, const platform::Vec2& to);
    // The flat sliding hand moving between two world points, forever.
    void tutorialMoveHand(const platform::Vec2& from, const platform::Vec2& to);
    // Shows or hides the HUD's dark back; nothing without a HUD.
    void showBackBG(bool show);
    // Queues `event` on the home event queue and remembers its release list. False (logged) when
    // there is no queue.
    bool addHoldEvent(const HoldEvent& event);

    // The touch call-back on the dim and the skip button: recognises the guided swipe.
    virtual void touchEvent(platform::ui::WidgetNode* sender, int type);

    // Tears the step's parts down in order: bubble group, arrow, frame, clipper (with stencil and
    // dim button), sliding hand, hand, skip button; clears the swipe flag and the bubble lists.
    // The step node stays with the manager and keeps its dummy button.
    void removeFromParent() override;

    // ---- read access for the steps, the bot and the tests ------------------------------------
    platform::SpriteNode* getArrow() const { return m_pArrow; }
    platform::Node* getPopupNode() const { return m_pPopupNode; }
    const std::vector<platform::SpriteNode*>& getPopupSprites() const { return m_vecPopupSprites; }
    const std::vector<CustomLabel*>& getPopupLabels() const { return m_vecPopupLabels; }
    platform::ui::PushButton* getDimButton() const { return m_pDimButton; }
    platform::ui::PushButton* getSkipButton() const { return m_pSkipButton; }
    platform::SpriteNode* getMoveHand() const { return m_pMoveHand; }
    platform::NineSliceNode* getHoleStencil() const { return m_pHoleStencil; }
    platform::ClipNode* getClipper() const { return m_pClipper; }
    platform::ui::PushButton* getDummyButton() const { return m_pDummyButton; }
    platform::SkeletonNode* getHand() const { return m_pHand; }
    bool getSwipeDone() const { return m_bSwipeDone; }
    // The release widget and buttons of the last hold event this step queued (cleared by the
    // teardown).
    platform::ui::WidgetNode* getHoldReleaseWidget() const { return m_pHoldReleaseWidget; }
    const std::vector<platform::ui::PushButton*>& getHoldButtons() const { return m_vecHoldButtons; }

protected:
    TutorialAction() = default;

    // True when the home event queue runs nothing: the queue sees a touch's end before the
    // buttons below it and releases a hold first, so a skip handler that asks this in the same
    // touch acts only once its hold is released.
    static bool canSkipNow();

    // Makes, initialises and autoreleases a step of class T; null when allocation or
    // initialisation fails (the object is destroyed first).
    template <class T>
    static T* createStep();

    const int m_nStencilTag = 100;
    const int m_nClipperTag = 101;
    const float m_fCellSize = 76.f;
    const float m_fTouchRadius = 70.f;
    const float m_fHoleMarginX = 10.f;
    const float m_fHoleMarginY = 10.f;
    bool m_bActionEnd = false;
    platform::SpriteNode* m_pArrow = nullptr;
    platform::Node* m_pPopupNode = nullptr;
    std::vector<platform::SpriteNode*> m_vecPopupSprites;
    std::vector<CustomLabel*> m_vecPopupLabels;
    platform::NineSliceNode* m_pClippingSprite = nullptr;
    platform::ui::PushButton* m_pDimButton = nullptr;
    platform::ui::PushButton* m_pSkipButton = nullptr;
    platform::SpriteNode* m_pMoveHand = nullptr;
    platform::NineSliceNode* m_pHoleStencil = nullptr;
    platform::ClipNode* m_pClipper = nullptr;
    bool m_bSwipeDone = false;
    platform::ui::PushButton* m_pDummyButton = nullptr;
    platform::SkeletonNode* m_pHand = nullptr;

private:
    void addTutorialArrow(platform::Node* target, float scale, int direction, const platform::Size& size,
                          bool toTargetParent);
    // Drops the arrow, releasing the step's own reference on an arrow that belongs to nothing.
    void dropArrow();

    // The arrow has no parent and is kept alive by the step's own reference.
    bool m_bArrowRetained = false;
    platform::ui::WidgetNode* m_pHoldReleaseWidget = nullptr;
    std::vector<platform::ui::PushButton*> m_vecHoldButtons;
};

template <class T>
T* TutorialAction::createStep() {
    T* step = new (std::nothrow) T();
    if (!step) return nullptr;
    if (!step->init()) {
        step->release();
        return nullptr;
    }
    step->autorelease();
    return step;
}
