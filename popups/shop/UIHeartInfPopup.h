#pragma once
// Popup 7, infinite hearts: popup 6's board with an infinite heart on the panel, a timer plate on
// it with the infinite time left, and the body set lower and smaller; its OK button leads to the
// level start popup like popup 6's.
//
// Popup POPUP_HEART_INF of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it. The heart buttons open it while infinite hearts run.
//
// Invariants: the timer shows the heart topic's timer text as of each show and of each frame
// while the popup is visible, so it counts down while open and is current whenever it opens
// again. The buttons and the chained-close flag keep popup 6's rules.
#include "popups/shop/UIHeartFullPopup.h"

class UIHeartInfPopup : public UIHeartFullPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_HEART_INF;

    UIHeartInfPopup();
    const char* typeName() const override { return "UIHeartInfPopup"; }

    // The timer is refreshed each frame while the popup is in the scene.
    void onEnter() override;
    void onExit() override;
    // While visible: the timer refreshed.
    void update(float dt) override;
    // The common refresh, then the timer; true.
    bool setInfoBeforeShowAction() override;

    // For tests.
    CustomLabel* getTimerLabel() const { return m_pTimerLabel; }

protected:
    // The timer plate with the timer on the panel.
    bool decorateHeartPanel(platform::SpriteNode* panel) override;

private:
    // The timer from the heart topic.
    void refreshTimer();

    CustomLabel* m_pTimerLabel = nullptr;  // child of the timer plate
};
