#pragma once
// Overlay 0: the star flight of a bought task. One star per star spent flies from the HUD's star
// icon to the bought row's star with a particle trail; the HUD star button and the row's star
// pulse, each star lands with a burst, and the last one plays "Star_Get".
//
// Invariants: each star's flight runs on the overlay under the busy tag, so the home event queue
// waits until the last star has landed; a call without a start or target button, or with a count
// of 0, makes nothing; a missing pulse button only skips its pulse.
#include "fx/BaseFx.h"

class TaskFx : public BaseFx {
public:
    static TaskFx* create();
    const char* typeName() const override { return "TaskFx"; }

    // start: the HUD star icon (6); pulse: the HUD star button (5); target: the row's star;
    // value: the number of stars.
    void RunFxUnlockTaskBtn(platform::ui::PushButton* start, platform::ui::PushButton* pulse,
                            platform::ui::PushButton* target, const int& value) override;
    // Shows the HUD's dark back and reads the current room's reward without using it; no flow
    // calls it.
    virtual void RunFxCompleteTaskLevel();

    // Adds "Particles/result.plist" at scale 0.5 at `point`.
    void createArriveParticle(const platform::Vec2& point);
};
