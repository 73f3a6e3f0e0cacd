#pragma once
// The ceiling system guide: a board with its title, a picture with two rays turning behind it, a
// text about the ceiling stages, a start button and a close button. No flow of the game opens it.
//
// Popup POPUP_CEILING_GUIDE of the popup manager, which makes it once and keeps it. A tap outside
// its board closes it.
//
// Invariants:
// - the build order is fixed: the two pass sheets (each only when not loaded), the base, the board,
//   the title (before the layout), the layout, the start button, the close button, the picture
//   with its rays, the body; every element is a child of the board, built at its final place (the
//   title is put back at its place on every show);
// - it never closes on the way to another popup: every close (its buttons, a tap outside, the
//   outside variant) sets HUD mode 8 (HUD_MODE_POPUP_CLOSE_IN_HOME) and turns the dark back off
//   before the hide action;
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

class UICeilingGuidePopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_CEILING_GUIDE;
    static constexpr const char* kBoardFrame = "a_board.png";
    // The pass sheets (".plist" with the ".png" of the same name).
    static constexpr const char* kPassSheet1 = "Img/popup/popup_premiumpass_01";
    static constexpr const char* kPassSheet2 = "Img/popup/popup_premiumpass_02";
    // Language texts: the title, the start button's caption and the body.
    static constexpr int kTextTitle = 125;
    static constexpr int kTextStart = 13;
    static constexpr int kTextBody = 132;

    UICeilingGuidePopup();
    const char* typeName() const override { return "UICeilingGuidePopup"; }

    // The build in the order above. False (logged) when a step fails.
    bool init() override;
    // The start and close buttons: both close the popup.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    // For tests.
    CustomLabel* getTitleLabel() const { return m_pTitle; }
    platform::SpriteNode* getCentrePicture() const { return m_pCentrePicture; }
    const turningrays::tRays& getRays() const { return m_tRays; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    platform::ui::PushButton* getStartButton() const { return m_pStartButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

protected:
    // Always a plain close: it has no closing marker.
    bool closesPlainly() const override;

private:
    bool initStartButton();
    bool initCloseButton();
    bool initCentrePicture();
    bool initBody();

    platform::SpriteNode* m_pCentrePicture = nullptr;    // child of the board
    turningrays::tRays m_tRays{};                        // children of the centre picture
    CustomLabel* m_pBodyLabel = nullptr;                 // child of the board
    platform::ui::PushButton* m_pStartButton = nullptr;  // child of the board
    platform::ui::PushButton* m_pCloseButton = nullptr;  // child of the board
};
