#pragma once
// The coin shortage popup: a title, a full-heart panel, one button and a close button. No popup
// number leads to it: the popup manager has no case for it and no flow makes it, since a shortage of
// coins opens the coin shop directly. It is kept complete so that it behaves like its siblings if
// it is ever made.
//
// A tap outside its board closes it.
//
// Invariants:
// - its button and its close button only close it (ClosePopup(false)); neither opens anything;
// - every close brings back the home HUD (mode 8) and turns the dark back off, whatever the
//   chained-close flag says.
#include "ui/UIStandardPopup.h"

namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UICoinLackPopup : public UIStandardPopup {
public:
    static constexpr const char* kBoardFrame = "a_board.png";
    // The heart popups' sheet, added when it is not loaded yet.
    static constexpr const char* kHeartPopupSheet = "Img/popup/popup_heartpopup";

    UICoinLackPopup();
    const char* typeName() const override { return "UICoinLackPopup"; }

    // The sheet, the base, the board and the layout, then the title, the panel, the button and the
    // close button. False when a step fails.
    bool init() override;

    // The home HUD and the dark back off, always; then the hide.
    void RunCloseAction() override;
    // The button and the close button.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // For tests.
    platform::SpriteNode* getPanel() const { return m_pPanel; }
    platform::ui::PushButton* getButton() const { return m_pButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

protected:
    eHUD_MOD showHudMode() const override { return HUD_MODE_HIDE_ALL_NOT_UPPER_UI; }

private:
    // The builders, in build order; each false (logged) when its nodes cannot be made.
    bool initTitleLB();
    bool initPanel();
    bool initButton();
    bool initCloseBtn();

    platform::SpriteNode* m_pPanel = nullptr;            // child of the board, the heart on it
    platform::ui::PushButton* m_pButton = nullptr;       // child of the board
    platform::ui::PushButton* m_pCloseButton = nullptr;  // child of the board
};
