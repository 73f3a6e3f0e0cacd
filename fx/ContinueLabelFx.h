#pragma once
// The shared base of the overlays that wait under a blinking label near the bottom of the screen:
// the two "Tap to continue" overlays (2, the end of a room's view replay, and 15, the end of the
// room-complete show) and the room-complete reward box (12, "Tap to Open"). It holds the label,
// its place and blink, and the touch listener that acts on the next tap while the label shows.
//
// Invariants: the label, when it could be made, is made at initialisation before anything else is
// added, so it is the overlay's first child and the event queue's busy test (which looks down the
// first-child chain) sees its actions; overlays 2 and 15 add nothing else, the reward box adds its
// box nodes after it. The label is hidden until a show. The touch listener is installed when the
// overlay enters the scene (at most one at a time), never swallows, and its began handler claims
// every touch; a tap acts only while the label exists and is visible, and each overlay's tap hides
// it, so one tap acts once.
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
    // the overlay is still made, and a tap that waits for the shown label then never acts.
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
    // Makes the "Tap to continue" label (makeContinueLabel); each overlay adds its own start.
    virtual void initOkLB();
    // Makes the hidden label with `text` (shown as it stands, without a lookup in the language
    // table) in the current language's font at m_fContinueFontSize, centred, at most
    // kContinueMaxWidth wide, places it at m_posContinueLabel, adds it and keeps it as
    // m_pContinueLabel. Null (logged) when it cannot be made.
    CustomLabel* makeContinueLabel(const char* text);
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
