#pragma once
// The shuffle item confirmation: one OK button over an invisible full-screen backdrop.
//
// Popup POPUP_SHUFFLE_ITEM of the popup manager, which makes it once and keeps it. The HUD opens it
// when it arms the shuffle item. OK confirms and starts the shuffle show; a tap anywhere else is
// outside the popup's (empty) collision rectangle, so the popup manager closes it, which cancels.
//
// Invariants:
// - confirmed is 0 from every show; only an accepted OK tap sets it to 1, and a close with
//   confirmed 0 cancels the armed item;
// - an OK tap is taken only while no action tagged 5585 runs; this popup's own show and hide are
//   built anew at every call and carry no tag, so a tap during its own show counts;
// - every close puts the HUD back in play mode and hides the dark back.
#include "platform/geometry.h"
#include "platform/sprite.h"
#include "platform/ui_button.h"
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class UIShuffleItemPopup : public UIBasePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_SHUFFLE_ITEM;

    static constexpr const char* kBasketSheet = "Img/popup/popup_basket.plist";
    static constexpr const char* kBasketSheetTexture = "Img/popup/popup_basket.png";
    static constexpr const char* kBackdropFrame = "back_bg.png";
    static constexpr const char* kOkFrame = "a_bt_01.png";

    UIShuffleItemPopup();
    const char* typeName() const override { return "UIShuffleItemPopup"; }

    // Loads the basket sheet, then the base initialisation, the backdrop and the layout, each of
    // which must succeed; then the OK button.
    bool init() override;

    // ---- popup operations ----------------------------------------------------------------------
    bool UITouchBegan(platform::Touch& touch) override;  // true
    void UITouchEnded(platform::Touch& touch) override;  // nothing
    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    float GetTimeShowAction() override;
    float GetTimeCloseAction() override;
    platform::Rect GetCollisionRect() override;  // always empty
    void SetInfo() override;                     // nothing
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    bool setDefaultInfo() override;
    bool initBackGround() override;
    bool setInfoBeforeShowAction() override;
    void onAfterHideAction() override;  // nothing
    platform::Action* actionShow() override;
    platform::Action* actionHide() override;
    // Never called; the popup has no body text.
    bool initBodyLabel() { return true; }

    // ---- read access (tests and the runner) ----------------------------------------------------
    int getConfirmed() const { return m_nConfirmed; }
    platform::SpriteNode* getBackdrop() const { return m_pBackdrop; }
    platform::ui::PushButton* getOkBtn() const { return m_pOkBtn; }

private:
    void initOkBtn();
    // The shuffle step for a close without confirmation (the cancel), through the root layer.
    static void cancelItem();

    float m_fButtonFontSize = 45.f;
    platform::Size m_visibleSize;
    platform::Vec2 m_buttonPosition;
    platform::SpriteNode* m_pBackdrop = nullptr;  // child of the popup
    platform::ui::PushButton* m_pOkBtn = nullptr;  // child of the backdrop
    int m_nConfirmed = 0;
};
