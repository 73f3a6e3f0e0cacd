#pragma once
// Overlay 15: the "Tap to continue" that closes the room-complete show. The show starts the blink
// under the busy tag the event queue watches, so no queued home event starts until the tap; the
// tap brings back the title music and the home HUD.
//
// Invariants: every blink of this overlay carries kBusyTag; the tap stops every action of the
// label, so one tap frees the queue however many shows came before it.
#include "fx/ContinueLabelFx.h"

class BuildAllContinueFx : public ContinueLabelFx {
public:
    static constexpr const char* kTitleMusic = "BGM_Title";

    static BuildAllContinueFx* create();
    const char* typeName() const override { return "BuildAllContinueFx"; }

    // Starts a tagged blink on the label and makes it visible (each call adds a blink).
    void RunShowContinueLabel() override;

protected:
    // Restarts the title music, stops the label's actions, hides it and sets the home HUD mode.
    void continueTap() override;
};
