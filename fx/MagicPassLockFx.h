#pragma once
// The padlock show that the magic pass's two lock overlays share (overlay 9, the gold ticket's
// unlock, and overlay 11, the pass popup's level-up lock): a padlock skeleton at the centre of the
// visible screen playing "1" with a turning light behind it, a caption, the three timed steps
// (pop in, hold while the lock opens, shrink away), the opening itself (the sound, "2" once then
// "3" looping, the twinkle) and the end that hides the HUD's front dark back and empties the
// overlay. Each overlay picks its own caption, when the front dark back comes on and what runs
// when the skeleton is missing.
//
// Invariants: the lock and caption pointers are set anew by every show and cleared when the
// overlay is emptied, so they never point at a node that has left the overlay; no action of the
// show carries a tag, so the home event queue does not wait for it.
#include <functional>
#include <string>
#include <vector>

#include "fx/BaseFx.h"
#include "platform/geometry.h"

namespace platform {
class Action;
class SkeletonNode;
}  // namespace platform
class CustomLabel;

class MagicPassLockFx : public BaseFx {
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
    // Draw order across the scene.
    static constexpr float kLockGlobalZ = 5.f;
    static constexpr float kLightGlobalZ = 4.f;
    static constexpr float kCaptionGlobalZ = 4.f;
    static constexpr float kParticleGlobalZ = 3.f;
    static constexpr int kLightLocalZ = -1;
    static constexpr int kParticleLocalZ = 3;
    // The light turns a full circle in this many seconds.
    static constexpr float kLightTurnTime = 10.f;
    // The show's timed steps: pop-in, opening, shrink; together the show's length after any delay.
    static constexpr float kPopInTime = 0.2f;
    static constexpr float kOpenTime = 1.f;
    static constexpr float kShrinkTime = 0.25f;
    static constexpr float kShowLength = kPopInTime + kOpenTime + kShrinkTime;

    MagicPassLockFx();

    // Plays the opening when a lock is shown: the sound, animation "2" then "3" looping, and the
    // twinkle at the visible centre.
    void openLock();
    // Hides the front dark back (when there is a HUD) and empties the overlay.
    void finishAction();

    platform::SkeletonNode* getLockSpine() const { return m_pLockSpine; }
    CustomLabel* getLockLabel() const { return m_pLockLabel; }

protected:
    // Makes the lock with its light at the visible centre, scale 1, "1" looping, and adds it at
    // local z 0; null (logged) when the skeleton cannot be made. Sets the lock pointer either way.
    platform::SkeletonNode* makeLock();
    // Makes the caption in the current language's font (fitted to `maxWidth` when above 0), white,
    // anchored at its middle at `position`, scale 1, and adds it at local z 0; null (logged with
    // the overlay's name) when it cannot be made. Sets the caption pointer either way.
    CustomLabel* makeCaption(const std::string& text, float fontSize, float maxWidth, const platform::Vec2& position);
    // The three timed steps after `lead`: a back-out pop-in to scale 1, the hold (together with
    // `open` at its start when given), a back-in shrink to 0, then `end` when given.
    static platform::Action* timedSteps(std::vector<platform::Action*> lead, std::function<void()> open,
                                        std::function<void()> end);
    // Shows or hides the HUD's front dark back; nothing without a HUD.
    static void showFrontBack(bool show);

    platform::Vec2 visibleCentre() const;
    const platform::Size& visibleSize() const { return m_sizeVisible; }
    const platform::Vec2& visibleOrigin() const { return m_posVisibleOrigin; }

    platform::SkeletonNode* m_pLockSpine = nullptr;
    CustomLabel* m_pLockLabel = nullptr;

private:
    platform::Size m_sizeVisible;
    platform::Vec2 m_posVisibleOrigin;
};
