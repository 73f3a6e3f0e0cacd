#pragma once
// Overlay 11: the magic pass lock opening during the pass popup's level-up. A show makes the
// shared padlock (MagicPassLockFx) with a caption above it, pops them in after the caller's delay
// over the HUD's front dark back, plays the opening, shrinks them away and empties the overlay.
// The call returns the length of the lock's show, so the magic pass popup can time its own steps
// by it. Without the lock's skeleton nothing is shown and the call returns 0.
//
// Invariants: those of MagicPassLockFx; the front dark back comes on only once the delay is over.
#include "fx/MagicPassLockFx.h"

class MagicPassUnlockFx : public MagicPassLockFx {
public:
    // The caption: language index, font size and height above the visible origin.
    static constexpr int kCaptionTextIndex = 56;
    static constexpr float kCaptionFontSize = 40.f;
    static constexpr float kCaptionHeight = 250.f;

    static MagicPassUnlockFx* create();
    const char* typeName() const override { return "MagicPassUnlockFx"; }
    void update(float dt) override;

    // Shows the lock after `delay` seconds; the whole length of the show in seconds, or 0 (and
    // nothing shown) when the lock's skeleton cannot be made.
    float RunFxUnlockMagicPassLockBtn(float delay) override;

    // Makes the lock with its light and the caption; leaves both null when the skeleton fails.
    void createLockSpine();
};
