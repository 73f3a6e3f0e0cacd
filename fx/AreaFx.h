#pragma once
// Overlay 2: the "Tap to continue" that closes a room's view replay. The label blinks from
// start-up on (untagged, so the event queue never waits for it); the replay's end makes it
// visible, and the tap takes the home back to the highest room reached, under the title cover.
//
// Invariants: the blink is the label's only action and never stops; the tap writes the room it
// returns to as the current room at once, and rebuilds that room kReturnDelaySeconds later by a
// sequence on this overlay that captures the room number, never a room.
#include "fx/ContinueLabelFx.h"

class AreaFx : public ContinueLabelFx {
public:
    // From the tap to the rebuilt room and the home HUD.
    static constexpr float kReturnDelaySeconds = 1.f;

    static AreaFx* create();
    const char* typeName() const override { return "AreaFx"; }

    // Makes the label visible at whatever opacity its blink has reached.
    void RunShowContinueLabel() override;

protected:
    // The label, then its blink for good.
    void initOkLB() override;
    // Hides the label, shows the title cover, makes the highest room the current one and, after
    // kReturnDelaySeconds, rebuilds it and sets the home HUD mode.
    void continueTap() override;
};
