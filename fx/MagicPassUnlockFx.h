#pragma once
// Overlay 11: the magic pass lock opening. A show makes a padlock skeleton at the centre of the
// visible screen with a turning light behind it and a caption above it, pops them in after the
// caller's delay over the HUD's front dark back, plays the opening, shrinks them away and empties
// the overlay. The call returns the length of the lock's show, so the magic pass popup can time
// its own steps by it.
//
// Invariants: the lock and caption pointers are set anew by every show and cleared when the
// overlay is emptied, so they never point at a node that has left the overlay; no action of the
// show carries a tag, so the home event queue does not wait for it.
#include "fx/BaseFx.h"
#include "platform/geometry.h"

namespace platform {
class SkeletonNode;
}  // namespace platform
class CustomLabel;

class MagicPassUnlockFx : public BaseFx {
public:
    // The lock's skeleton files and its animations: waiting, opening (once), opened (looping).
    static constexpr const char* kLockSkeletonFile = "spine/lock/lock.skel";
    static constexpr const char* kLockAtlasFile = "spine/lock/lock.atlas";
    static constexpr const char* kWaitAnimation = "1";
    static constexpr const char* kOpenAnimation = "2";
    static constexpr const char* kOpenedAnimation = "3";
    static constexpr const char* kLightFrame = "unlock_light_l.png";
    static constexpr const char* kOpenParticle = "Particles/twinkle_lock.plist";
    static constexpr const char* kOpenSound = "Big_Get";
    // The caption: language index, font size and height above the visible origin.
    static constexpr int kCaptionTextIndex = 56;
    static constexpr float kCaptionFontSize = 40.f;
    static constexpr float kCaptionHeight = 250.f;
    // Draw order across the scene.
    static constexpr float kLockGlobalZ = 5.f;
    static constexpr float kLightGlobalZ = 4.f;
    static constexpr float kCaptionGlobalZ = 4.f;
    static constexpr float kParticleGlobalZ = 3.f;
    static constexpr int kLightLocalZ = -1;
    static constexpr int kParticleLocalZ = 3;
    // The light turns a full circle in this many seconds.
    static constexpr float kLightTurnTime = 10.f;
    // The show's steps after the delay: pop-in, opening, shrink.
    static constexpr float kPopInTime = 0.2f;
    static constexpr float kOpenTime = 1.f;
    static constexpr float kShrinkTime = 0.25f;

    MagicPassUnlockFx();
    static MagicPassUnlockFx* create();
    const char* typeName() const override { return "MagicPassUnlockFx"; }
    void update(float dt) override;

    // Shows the lock after `delay` seconds; the whole length of the show in seconds, or 0 (and
    // nothing shown) when the lock's skeleton cannot be made.
    float RunFxUnlockMagicPassLockBtn(float delay) override;

    // Makes the lock with its light and the caption; leaves both null when the skeleton fails.
    void createLockSpine();
    // Plays the opening: the sound, animation "2" then "3" looping, and the twinkle.
    void openLock();
    // Hides the front dark back and empties the overlay.
    void finishAction();

    platform::SkeletonNode* getLockSpine() const { return m_pLockSpine; }
    CustomLabel* getLockLabel() const { return m_pLockLabel; }

private:
    platform::Size m_sizeVisible;
    platform::Vec2 m_posVisibleOrigin;
    platform::SkeletonNode* m_pLockSpine = nullptr;
    CustomLabel* m_pLockLabel = nullptr;
};
