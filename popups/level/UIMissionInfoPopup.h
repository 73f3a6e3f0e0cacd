#pragma once
// A mission popup of the level popup family that holds no contents: its creation initialises the
// base and centres it, and nothing else.
//
// It has no popup number, so the popup manager never makes it; whoever makes it owns it.
//
// Invariants:
// - after init the popup sits at the centre of the visible area with a collision rectangle of
//   zero size at that centre, and a tap outside never closes it (the rectangle-collision flag is
//   false, as setDefaultInfo also writes);
// - every other operation does nothing: no show or hide is built (null actions, 0 s), no touch is
//   taken, no child is made.
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/ui_widget.h"
#include "ui/UIBasePopup.h"

class UIMissionInfoPopup : public UIBasePopup {
public:
    UIMissionInfoPopup() = default;
    const char* typeName() const override { return "UIMissionInfoPopup"; }

    // The base initialisation, then the centring above. False when the base fails.
    bool init() override;

    // ---- popup operations ----------------------------------------------------------------------
    bool UITouchBegan(platform::Touch& touch) override;  // false: takes no touch
    void UITouchEnded(platform::Touch& touch) override;  // nothing
    void RunShowAction() override;                       // nothing
    void RunCloseAction() override;                      // nothing
    void RunCloseActionOutSideRect() override;           // nothing
    float GetTimeShowAction() override;                  // 0
    float GetTimeCloseAction() override;                 // 0
    platform::Rect GetCollisionRect() override;          // the zero-size rectangle at the centre
    void SetInfo() override;                             // nothing
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;  // nothing
    // Writes false into the rectangle-collision flag; true.
    bool setDefaultInfo() override;
    bool initBackGround() override;          // no board; true
    bool setInfoBeforeShowAction() override;  // nothing to prepare; true
    void onAfterHideAction() override;       // nothing
    platform::Action* actionShow() override;  // null
    platform::Action* actionHide() override;  // null
};
