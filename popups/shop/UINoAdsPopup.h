#pragma once
// Popup 34, the no-ads offer: a full-screen page with the offer's title, a picture, a line of
// text, a close button and an offer board whose buy button grants the no-ads pack ("noads")
// through the purchase listener, the one place that hands out a pack's contents.
//
// Popup POPUP_NO_ADS of the popup manager, which makes it once and keeps it; only the home event
// that a cleared level queues opens it.
//
// Invariants:
// - the board is an invisible "a_board.png" stretched over the visible screen, so the board's own
//   coordinates are the screen's; a tap outside never closes the popup and it keeps no collision
//   rectangle;
// - the close type is 0 at every show and 2 once the buy button was pressed, until the next show;
//   the close reads it: 0 turns the dark back off and brings the home HUD back, 2 only brings the
//   HUD back and leaves the dark back to the reward overlay the grant started;
// - the buy button plays no sound and leaves the popup open.
#include "platform/geometry.h"
#include "ui/UIManager.h"
#include "ui/UIStandardPopup.h"

class CustomLabel;
namespace platform {
class SpriteNode;
namespace ui {
class PushButton;
}  // namespace ui
}  // namespace platform

class UINoAdsPopup : public UIStandardPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_NO_ADS;
    static constexpr const char* kBoardFrame = "a_board.png";
    // The sheet the popup draws from (added only when not loaded yet).
    static constexpr const char* kSheet = "Img/popup/popup_noads";
    // The pack the buy button grants.
    static constexpr const char* kPackName = "noads";

    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NORMAL = 0,
        CLOSE_TYPE_BUY = 2,
    };

    UINoAdsPopup();
    ~UINoAdsPopup() override;
    const char* typeName() const override { return "UINoAdsPopup"; }

    // The build: the sheet, the base, the board and the layout, then the title, the picture, the
    // offer board with its label and buy button, the body text and the close button. False when
    // a step fails.
    bool init() override;
    // The invisible full-screen board. False when its frame cannot be made.
    bool initBackGround() override;
    // Close type 0: HUD mode 8 and the dark back off; 2: HUD mode 8 only; then the hide.
    void RunCloseAction() override;
    // The buy and close buttons.
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;

    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }

    // For tests.
    CustomLabel* getTitleLabel() const { return m_pTitle; }
    CustomLabel* getBodyLabel() const { return m_pBodyLabel; }
    CustomLabel* getOfferLabel() const { return m_pOfferLabel; }
    platform::SpriteNode* getNoAdsPicture() const { return m_pNoAdsPicture; }
    platform::SpriteNode* getOfferBoard() const { return m_pOfferBoard; }
    platform::ui::PushButton* getBuyButton() const { return m_pBuyButton; }
    platform::ui::PushButton* getCloseButton() const { return m_pCloseButton; }

protected:
    void resetCloseMarker() override;
    bool closesPlainly() const override;

private:
    // The builders, in build order; each false (logged) when its pictures or labels cannot be made.
    bool initTitle();
    bool initPicture();
    bool initOfferBoard();
    bool initBody();
    bool initCloseButton();

    // The buy button's work: close type 2, no interstitial on the next return to the app, the
    // pack granted.
    void buy();

    // Layout from the visible size W x H, set by the constructor.
    float m_fWidth = 0.f;
    float m_fHeight = 0.f;
    platform::Vec2 m_posCloseBtn;
    platform::Vec2 m_posPicture;
    platform::Vec2 m_posOfferBoard;
    platform::Vec2 m_posBody;

    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NORMAL;
    CustomLabel* m_pBodyLabel = nullptr;
    CustomLabel* m_pOfferLabel = nullptr;
    platform::SpriteNode* m_pNoAdsPicture = nullptr;
    platform::SpriteNode* m_pOfferBoard = nullptr;
    platform::ui::PushButton* m_pBuyButton = nullptr;
    platform::ui::PushButton* m_pCloseButton = nullptr;
};
