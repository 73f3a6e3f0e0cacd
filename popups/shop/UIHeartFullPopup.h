#pragma once
// Popup 6, full hearts: a full heart panel, a line of text and an OK button that leads to the
// level start popup.
//
// Popup POPUP_HEART_FULL of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it. The heart buttons open it when the hearts are full.
//
// Invariants: the chained-close flag is clear at every show and set only by the OK button, whose
// close leaves the HUD and the dark back to the level start popup; every other close brings the
// home HUD back. Buttons act only on touch-ended while the popup is visible and no popup action
// runs, and play "OK_Btn" first.
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIHeartFullPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_HEART_FULL;
    static constexpr const char* kBoardFrame = "a_board.png";
    // The sheet of the heart popups ("X.plist" with "X.png").
    static constexpr const char* kHeartSheet = "Img/popup/popup_heartpopup";

    UIHeartFullPopup();
    const char* typeName() const override { return "UIHeartFullPopup"; }

    // The heart sheet (only when not loaded yet), the base, the board and the layout, then the
    // title, the heart panel, the OK button, the body and the close button. False when a step
    // fails.
    bool init() override;
    // The OK and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    bool getChainedClose() const { return m_bChainedClose; }

    // For tests.
    CustomLabel* getTitleLabel() const { return m_pTitle; }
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

    CustomLabel* m_pBodyLabel = nullptr;
    platform::ui::PushButton* m_pOkButton = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
};
