#pragma once
// Popup 8, the star shortage popup: tells the player that stars come from cleared levels and offers
// to start one. The HUD star buttons open it, and so does a task row whose task the held stars do
// not pay for (after it has closed the task popup).
//
// Popup POPUP_EARN_STAR of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it.
//
// Invariants:
// - while the popup is open the star HUD button (UI_TYPE_STAR_BTN) and its whole subtree sit at
//   global z kStarButtonRaisedZ, above the dark back, so the star count stays readable; every close
//   puts them back at kStarButtonRestZ;
// - the start button closes the popup on the chained-close flag and opens the level start popup,
//   which takes the HUD and the dark back over; any other close brings back the home HUD (mode 8)
//   and turns the dark back off;
// - the title is built before the initial layout, at its final place.
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIEarnStarPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_EARN_STAR;
    static constexpr const char* kBoardFrame = "a_board.png";
    // The sheet of the star picture, added on every build.
    static constexpr const char* kStartPopupSheet = "Img/popup/popup_startpopup";
    // The global z of the star HUD button while the popup is open, and after.
    static constexpr int kStarButtonRaisedZ = 1;
    static constexpr int kStarButtonRestZ = 0;

    UIEarnStarPopup();
    const char* typeName() const override { return "UIEarnStarPopup"; }

    // The sheet, the base, the board, the title, the layout, then the star picture, the body text,
    // the start button and the close button. False when a step fails.
    bool init() override;

    // The common show with the star button raised above the dark back before the back comes on.
    void RunShowAction() override;
    // Unless chained: the home HUD and the dark back off; then the star button back among the HUD;
    // then the hide.
    void RunCloseAction() override;
    // The star button back among the HUD, then the common outside close.
    void RunCloseActionOutSideRect() override;
    // The start and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // For tests.
    CustomLabel* getTitleLabel() const { return m_pTitle; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    platform::SpriteNode* getStarPicture() const { return m_pStarPicture; }
    platform::ui::PushButton* getStartButton() const { return m_pStartButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

protected:
    eHUD_MOD showHudMode() const override { return HUD_MODE_HIDE_ALL_NOT_UPPER_UI; }

private:
    // The builders, in build order; each false (logged) when its nodes cannot be made.
    bool initTitleLB();
    bool initStarPicture();
    bool initBodyLB();
    bool initStartBtn();
    bool initCloseBtn();

    CustomLabel* m_pBodyLabel = nullptr;               // child of the board
    platform::SpriteNode* m_pStarPicture = nullptr;    // child of the board
    platform::ui::PushButton* m_pStartButton = nullptr;  // child of the board
    platform::ui::PushButton* m_pCloseButton = nullptr;  // child of the board
};
