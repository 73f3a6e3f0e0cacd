#pragma once
// Popup 7, infinite hearts: an infinite heart on its panel with the infinite time left, a line of
// text and an OK button that leads to the level start popup.
//
// Popup POPUP_HEART_INF of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it. The heart buttons open it while infinite hearts run.
//
// Invariants: the timer shows the heart topic's timer text as of each show and of each frame
// while the popup is visible, so it counts down while open and is current whenever it opens
// again. The chained-close flag is clear at every show and set only by the OK button, whose close
// leaves the HUD and the dark back to the level start popup. Buttons act only on touch-ended
// while the popup is visible and no popup action runs, and play "OK_Btn" first.
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIHeartInfPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_HEART_INF;
    static constexpr const char* kBoardFrame = "a_board.png";
    // The sheet of the heart popups ("X.plist" with "X.png").
    static constexpr const char* kHeartSheet = "Img/popup/popup_heartpopup";

    UIHeartInfPopup();
    const char* typeName() const override { return "UIHeartInfPopup"; }

    // The heart sheet (only when not loaded yet), the base, the board and the layout, then the
    // title, the heart panel with its timer, the OK button, the body and the close button. False
    // when a step fails.
    bool init() override;
    // The timer is refreshed each frame while the popup is in the scene.
    void onEnter() override;
    void onExit() override;
    // While visible: the timer refreshed.
    void update(float dt) override;
    // The common refresh, then the timer; true.
    bool setInfoBeforeShowAction() override;
    // The OK and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    bool getChainedClose() const { return m_bChainedClose; }

    // For tests.
    CustomLabel* getTitleLabel() const { return m_pTitle; }
    CustomLabel* getTimerLabel() const { return m_pTimerLabel; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    platform::ui::PushButton* getOkButton() const { return m_pOkButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

private:
    // The builders, in build order; each false (logged) when its nodes cannot be made.
    bool initTitle();
    bool initHeartPanel();
    bool initOkButton();
    bool initBody();
    bool initCloseButton();
    // The timer from the heart topic.
    void refreshTimer();

    CustomLabel* m_pTimerLabel = nullptr;  // child of the timer plate
    CustomLabel* m_pBodyLabel = nullptr;
    platform::ui::PushButton* m_pOkButton = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
};
