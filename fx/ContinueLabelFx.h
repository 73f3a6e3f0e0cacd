#pragma once
// The shared base of the two "Tap to continue" overlays (2, the end of a room's view replay, and
// 15, the end of the room-complete show): the blinking label near the bottom of the screen and the
// touch listener that acts on the next tap while the label shows.
//
// Invariants: the label, when it could be made, is the overlay's only child (so the event queue's
// busy test sees its actions) and is hidden until a show; the touch listener is installed once,
// when the overlay first enters the scene, never swallows, and its began handler claims every
// touch; a tap acts only while the label exists and is visible, and each overlay's tap hides it,
// so one tap acts once.
#include <cstdint>

#include "fx/BaseFx.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/object.h"

class CustomLabel;

namespace platform {
class Action;
}  // namespace platform

class ContinueLabelFx : public BaseFx {
public:
    static constexpr const char* kContinueText = "Tap to continue";
    static constexpr float kContinueFontSize = 50.f;
    static constexpr float kContinueMaxWidth = 500.f;
    // The label's centre: visible origin + these fractions of the visible size.
    static constexpr float kLabelXFraction = 0.5f;
    static constexpr float kLabelYFraction = 0.15f;
    // The blink: down to this opacity, then back to full, each in kBlinkSeconds.
    static constexpr std::uint8_t kBlinkOpacity = 100;
    static constexpr float kBlinkSeconds = 1.f;

    // The base initialisation, then the label (initOkLB). A label that cannot be made is logged;
    // the overlay is still made and its show and tap then do nothing.
    bool init() override;
    // The base's entry, then the touch listener (once).
    void onEnter() override;
    // Only the base's exit: the listener stays with the node, which lives for the whole run.
    void onExit() override;

    // The touch handlers. Began always claims the touch and, while the label shows, runs the
    // overlay's tap; the others do nothing.
    bool onTouchBegan(platform::Touch& touch) override;
    void onTouchEnded(platform::Touch& touch) override;
    void onTouchMoved(platform::Touch& touch) override;
    void onTouchCancelled(platform::Touch& touch) override;

    CustomLabel* getContinueLabel() const { return m_pContinueLabel; }
    // Whether the label shows, so that a tap would act.
    bool isWaiting() const;

protected:
    ContinueLabelFx();
    // Makes the hidden label at its place and adds it; each overlay adds its own start.
    virtual void initOkLB();
    // What the overlay does on a tap while the label shows.
    virtual void continueTap() = 0;
    // A new blink (repeat forever: fade to kBlinkOpacity, fade in).
    static platform::Action* makeBlink();

    float m_fContinueFontSize = kContinueFontSize;
    platform::Size m_sizeVisible;
    platform::Vec2 m_posVisibleOrigin;
    platform::Vec2 m_posContinueLabel;
    CustomLabel* m_pContinueLabel = nullptr;  // a child of the overlay, owned by the node tree

private:
};
