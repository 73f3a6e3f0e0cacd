#pragma once
// Overlay 12: the room-complete reward box. The box picture flies in from the top right, gives way
// to the box skeleton and waits under a blinking "Tap to Open"; the tap (or the back key) opens
// the box, hands the rewards to the reward reveal (overlay 1) and queues the room-complete show
// (the HUD hidden, then BackGround::BuildAllAction). It only shows: the caller grants the rewards.
//
// Invariants:
// - the overlay never owns the box skeleton it refers to; the node tree does, and the reward
//   reveal removes it and clears the reference when its items are collected;
// - from a show until the tap the overlay runs an idle cycle under the busy tag, and the label's
//   blink carries it until the box has opened, so no home event starts meanwhile;
// - a touch or key acts only while touch is enabled (from the box's landing until the tap), and
//   the tap clears it first, so one tap opens one box;
// - the box pictures stay on the overlay, invisible after their landing, only until the box is
//   opened: the opening stops the idle cycle that moves them, then removes them.
#include <vector>

#include "fx/ContinueLabelFx.h"

namespace platform {
class SkeletonNode;
class SpriteNode;
}  // namespace platform

class SceneCompleteFx : public ContinueLabelFx {
public:
    static constexpr const char* kOpenText = "Tap to Open";
    // The number of reward kinds a show reads.
    static constexpr int kRewardKinds = 11;

    static SceneCompleteFx* create();
    const char* typeName() const override { return "SceneCompleteFx"; }

    // Starts the show of a room's reward box (the first kRewardKinds counts are kept).
    void RunSceneCompleteFx(const std::vector<int>& rewards) override;
    // Shows the HUD's dark back layer (nothing without a HUD); no flow calls it.
    virtual void RunFxCompleteTaskLevel();

    // The entry adds a keyboard listener to the touch listener; the exit removes both.
    void onEnter() override;
    void onExit() override;
    // Began claims the touch and does nothing; ended opens the box while touch is enabled.
    bool onTouchBegan(platform::Touch& touch) override;
    void onTouchEnded(platform::Touch& touch) override;
    void onTouchMoved(platform::Touch& touch) override;
    void onTouchCancelled(platform::Touch& touch) override;
    // The back and backspace keys open the box as a tap does; other keys are ignored.
    void onKeyReleased(int code, platform::KeyEvent& event) override;

    virtual platform::SkeletonNode* getSkeletonSpine() const { return m_pSkeletonSpine; }
    virtual void setSkeletonSpine(platform::SkeletonNode* spine) { m_pSkeletonSpine = spine; }

    // A new box skeleton ("normal" looping, hidden), stored and added to the overlay.
    void initBoxSpine();
    void setEnableTouch(bool enable) { m_bEnableTouch = enable; }
    bool isEnableTouch() const { return m_bEnableTouch; }
    // Shows or hides the open label (nothing without one).
    void showContinueLabel(bool shown);
    // Stops every action of the open label (its tagged blink).
    void stopOpenLabelAction();
    // Queues the HUD's hiding (unless the last room is complete) and the room-complete show.
    void BuildAllAction();
    // Shows or hides the HUD's dark back layer (nothing without a HUD); no step of the show calls it.
    void showBackBG(bool shown);
    // Adds "Particles/result.plist" at scale 0.5 at `point`; no flow calls it.
    void createArriveParticle(const platform::Vec2& point);

    // The counts of the current show, and its box picture (null when none is on the overlay).
    const std::vector<int>& getRewardCount() const { return m_vecRewardCount; }
    platform::SpriteNode* getBoxPicture() const { return m_pBoxPicture; }

protected:
    // The open label, "Tap to Open" (initContinueLabel).
    void initOkLB() override;
    void initContinueLabel();
    // Opens the box: the tap of a waiting box.
    void continueTap() override;

private:
    // Removes the box picture and any picture of an earlier show still on the overlay.
    void removeBoxPictures();

    std::vector<int> m_vecRewardCount;
    platform::SkeletonNode* m_pSkeletonSpine = nullptr;
    platform::SpriteNode* m_pBoxPicture = nullptr;
    // Pictures of earlier shows that had not been opened when a new show began; children of the
    // overlay that only removeBoxPictures takes away.
    std::vector<platform::SpriteNode*> m_vecEarlierPictures;
    bool m_bEnableTouch = false;
};
