#pragma once
// Popup 6, full hearts: a full heart panel, a line of text and an OK button that leads to the
// level start popup; also the shape popup 7 (UIHeartInfPopup) builds on, with its own heart
// picture, body place and size, and whatever it adds to the panel.
//
// Popup POPUP_HEART_FULL of the popup manager, which makes it once and keeps it. A tap outside its
// board closes it. The heart buttons open it when the hearts are full.
//
// Invariants: the chained-close flag is clear at every show and set only by the OK button, whose
// close leaves the HUD and the dark back to the level start popup; every other close brings the
// home HUD back. Buttons act only on touch-ended while the popup is visible and no popup action
// runs, and play "OK_Btn" first.
#include "platform/geometry.h"
#include "popups/shop/UIHeartPopup.h"
#include "ui/UIManager.h"

class UIHeartFullPopup : public UIHeartPopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_HEART_FULL;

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

protected:
    // heartFrame: the heart at the panel's centre (kept, not copied); bodyPosition and
    // bodyFontSize: where the body stands on the board and its size.
    UIHeartFullPopup(const char* heartFrame, const platform::Vec2& bodyPosition, float bodyFontSize);

    // What a popup adds to its heart panel once the heart is on it; false (logged) when it cannot
    // be made. Here nothing; true.
    virtual bool decorateHeartPanel(platform::SpriteNode* panel);

private:
    // The builders, in build order; each false (logged) when its nodes cannot be made.
    bool initHeartPanel();
    bool initOkButton();

    const char* m_pHeartFrame;
    platform::Vec2 m_bodyPosition;
    float m_fBodyFontSize;
    CustomLabel* m_pBodyLabel = nullptr;
    platform::ui::PushButton* m_pOkButton = nullptr;
};
