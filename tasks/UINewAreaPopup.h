#pragma once
// Popup 14, a small board with the fixed title "TITLE", a picture, a start button that only
// sounds and a close button. No flow of the game opens it; it is made only when the popup
// manager is asked for its number.
//
// Popup POPUP_NEW_AREA of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it; it has no closing marker (shows with HUD mode 12, closes with mode 8).
//
// Invariants: the board is not scaled by the popup scale and the collision rectangle is the
// board's own box around the popup's centre; the title is never replaced.
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UINewAreaPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_NEW_AREA;
    static constexpr const char* kBoardFrame = "a_board.png";
    static constexpr const char* kTitleText = "TITLE";

    UINewAreaPopup();
    const char* typeName() const override { return "UINewAreaPopup"; }

    // The start-popup sheet (on every build), the base, the board, the title, the layout, then the
    // start button, the close button and the picture. False when a step fails.
    bool init() override;
    // The start button (sound only) and the close button.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    // The board "a_board.png" with cascading opacity, at scale 1.
    bool initBackGround() override;
    // The common layout with the collision rectangle of the unscaled board.
    bool setDefaultInfo() override;

    // For tests.
    platform::ui::PushButton* getStartButton() const { return m_pStartButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }
    platform::SpriteNode* getCenterImg() const { return m_pCenterImg; }

private:
    // The builders; each false (logged) when its node cannot be made.
    bool initTitleLB();
    bool initStartBtn();
    bool initCloseBtn();
    bool initCenterImg();

    platform::ui::PushButton* m_pStartButton = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
    platform::SpriteNode* m_pCenterImg = nullptr;
};
