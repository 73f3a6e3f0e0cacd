#pragma once
// How a HUD button comes into view and leaves it.
//
// A strategy is a small node that a button adds as its child at its initialisation; the button
// hands itself to every operation. Every show and hide action a strategy builds carries the
// button-action tag (0): the button's touch guard refuses taps while one runs.
#include "platform/node.h"

namespace platform {
class Action;
}  // namespace platform

class UIBaseBtn;

class ButtonShowStrategy : public platform::Node {
public:
    // The tag of every show and hide action a strategy builds.
    static constexpr int kButtonActionTag = 0;

    const char* typeName() const override { return "ButtonShowStrategy"; }

    // The button's state when it enters the scene.
    virtual void InitState(UIBaseBtn* button) = 0;
    // Seconds of a freshly built show action.
    virtual float GetTimeShowAction(UIBaseBtn* button) = 0;
    // Asks the button for its contents (SetInfo); only when it has something to show, runs the
    // show action on it.
    virtual void RunShowAction(UIBaseBtn* button) = 0;
    // Seconds of a freshly built hide action.
    virtual float GetTimeHideAction(UIBaseBtn* button) = 0;
    // Runs the hide action on the button.
    virtual void RunHideAction(UIBaseBtn* button) = 0;
    // A new show action (tagged 0).
    virtual platform::Action* actionShow(UIBaseBtn* button) = 0;
    // A new hide action (tagged 0) that ends with the button's AfterSetInfo.
    virtual platform::Action* actionHide(UIBaseBtn* button) = 0;

protected:
    ButtonShowStrategy() = default;
    ~ButtonShowStrategy() override = default;

    // The shared bodies of the operations above.
    static float durationOf(platform::Action* action);
    void runShow(UIBaseBtn* button);
    void runHide(UIBaseBtn* button);
    // Tags the action with the button-action tag (null stays null).
    static platform::Action* tagged(platform::Action* action);
};

// Fades in while scaling to the rest scale; hides at once.
class ButtonShowNormal : public ButtonShowStrategy {
public:
    ButtonShowNormal() = default;
    static ButtonShowNormal* create();
    const char* typeName() const override { return "ButtonShowNormal"; }

    // Hides the button.
    void InitState(UIBaseBtn* button) override;
    float GetTimeShowAction(UIBaseBtn* button) override;
    void RunShowAction(UIBaseBtn* button) override;
    float GetTimeHideAction(UIBaseBtn* button) override;
    void RunHideAction(UIBaseBtn* button) override;
    // Show, then fade in over 1 s together with a scale to the rest scale over 1 s.
    platform::Action* actionShow(UIBaseBtn* button) override;
    // Fade out and scale to 0 at once, hide, AfterSetInfo.
    platform::Action* actionHide(UIBaseBtn* button) override;
};

// Companions of another button: shown and hidden after half a second.
class ButtonShowFollow : public ButtonShowStrategy {
public:
    ButtonShowFollow() = default;
    static ButtonShowFollow* create();
    const char* typeName() const override { return "ButtonShowFollow"; }

    void InitState(UIBaseBtn* button) override;
    float GetTimeShowAction(UIBaseBtn* button) override;
    void RunShowAction(UIBaseBtn* button) override;
    float GetTimeHideAction(UIBaseBtn* button) override;
    void RunHideAction(UIBaseBtn* button) override;
    // Show, then wait 0.5 s.
    platform::Action* actionShow(UIBaseBtn* button) override;
    // Wait 0.5 s, hide, AfterSetInfo.
    platform::Action* actionHide(UIBaseBtn* button) override;
};

// The main home and play buttons: fly to their destination and back to their source.
class ButtonShowMove : public ButtonShowStrategy {
public:
    ButtonShowMove() = default;
    static ButtonShowMove* create();
    const char* typeName() const override { return "ButtonShowMove"; }

    void InitState(UIBaseBtn* button) override;
    float GetTimeShowAction(UIBaseBtn* button) override;
    void RunShowAction(UIBaseBtn* button) override;
    float GetTimeHideAction(UIBaseBtn* button) override;
    void RunHideAction(UIBaseBtn* button) override;
    // Show, then move to the destination over 0.5 s, eased back-out.
    platform::Action* actionShow(UIBaseBtn* button) override;
    // Move to the source over 0.2 s (no easing), hide, AfterSetInfo.
    platform::Action* actionHide(UIBaseBtn* button) override;
};

// The side buttons of the live events: they never hide as nodes, they turn transparent at their
// source so that they can still be found and re-laid out.
class ButtonShowSideBtnMove : public ButtonShowStrategy {
public:
    ButtonShowSideBtnMove() = default;
    static ButtonShowSideBtnMove* create();
    const char* typeName() const override { return "ButtonShowSideBtnMove"; }

    void InitState(UIBaseBtn* button) override;
    float GetTimeShowAction(UIBaseBtn* button) override;
    void RunShowAction(UIBaseBtn* button) override;
    float GetTimeHideAction(UIBaseBtn* button) override;
    void RunHideAction(UIBaseBtn* button) override;
    // Full opacity at once, then move to the destination over 0.5 s, eased back-out.
    platform::Action* actionShow(UIBaseBtn* button) override;
    // Move to the source over 0.5 s, eased back-out, transparent at once, AfterSetInfo.
    platform::Action* actionHide(UIBaseBtn* button) override;
};
