#pragma once
// The bonus level notice: a board with the bonus title picture, a coin picture with two rays
// turning behind it, a text about the bonus level, a start button and a close button. The board
// opens it once a start of level 30 has finished its opening animation, on every play of it.
//
// Popup POPUP_BONUS_LEVEL of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it, the same way as its buttons.
//
// Invariants:
// - the build order is fixed: the heart sheet (when not loaded), the base, the board, the layout,
//   the title picture, the start button, the body, the close button, the coin picture with its rays;
//   every element is a child of the board, built at its final place;
// - the show sets HUD mode 12 (HUD_MODE_HIDE_ALL) with the dark back on and the close flag to 0;
//   nothing sets the flag otherwise, so every close (a button or a tap outside) brings the board's
//   play HUD back (HUD mode 3) and turns the dark back off before the hide action;
// - both buttons go through the common button rule and only close the popup.
#include "events/TurningRays.h"
#include "ui/UIStandardPopup.h"
#include "ui/UIManager.h"

class CustomLabel;
namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UIBonusLevelPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_BONUS_LEVEL;
    static constexpr const char* kBoardFrame = "a_board.png";
    // The heart sheet (".plist" with the ".png" of the same name).
    static constexpr const char* kHeartSheet = "Img/popup/popup_heartpopup";
    // Language texts: the start button's caption and the body.
    static constexpr int kTextStart = 3;
    static constexpr int kTextBody = 252;

    UIBonusLevelPopup();
    const char* typeName() const override { return "UIBonusLevelPopup"; }

    // The build in the order above. False (logged) when a step fails.
    bool init() override;
    // While the close flag is 0 (always): HUD mode 3 and the dark back off; then the hide action.
    void RunCloseAction() override;
    // The start and close buttons: both close the popup.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // For tests.
    platform::SpriteNode* getTitlePicture() const { return m_pTitlePicture; }
    platform::SpriteNode* getCoinPicture() const { return m_pCoinPicture; }
    const turningrays::tRays& getRays() const { return m_tRays; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    platform::ui::PushButton* getStartButton() const { return m_pStartButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }
    int getCloseFlag() const { return m_nCloseFlag; }

protected:
    void resetCloseMarker() override;
    bool closesPlainly() const override;

private:
    bool initTitlePicture();
    bool initStartButton();
    bool initBody();
    bool initCloseButton();
    bool initCoinPicture();

    int m_nCloseFlag = 0;
    platform::SpriteNode* m_pTitlePicture = nullptr;     // child of the board
    platform::SpriteNode* m_pCoinPicture = nullptr;      // child of the board
    turningrays::tRays m_tRays{};                        // children of the coin picture
    CustomLabel* m_pBodyLabel = nullptr;                 // child of the board
    platform::ui::PushButton* m_pStartButton = nullptr;  // child of the board
    platform::ui::PushButton* m_pCloseButton = nullptr;  // child of the board
};
