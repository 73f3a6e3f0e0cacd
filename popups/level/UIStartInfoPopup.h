#pragma once
// The level start popup (hearts and start boosters).
//
// Popup POPUP_START_INFO of the popup manager, which makes it once and keeps it. A tap outside its board closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class UIStartInfoPopup : public UIBasePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_START_INFO;
    static constexpr const char* kBoardFrame = "a_board.png";

    bool init() override;
    const char* typeName() const override { return "UIStartInfoPopup"; }

    // How the popup closes; reset to CLOSE_TYPE_NONE at every show.
    enum eCLOSE_TYPE : int {
        CLOSE_TYPE_NONE = 0,
        // A rewarded video granted the start with an ad.
        CLOSE_TYPE_START_WITH_ADS = 2,
    };
    void setCloseType(eCLOSE_TYPE type) { m_eCloseType = type; }
    eCLOSE_TYPE getCloseType() const { return m_eCloseType; }

    bool UITouchBegan(platform::Touch& touch) override;
    void UITouchEnded(platform::Touch& touch) override;
    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    float GetTimeShowAction() override;
    float GetTimeCloseAction() override;
    platform::Rect GetCollisionRect() override;
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    bool setDefaultInfo() override;
    bool initBackGround() override;
    bool setInfoBeforeShowAction() override;
    void onAfterHideAction() override;
    platform::Action* actionShow() override;
    platform::Action* actionHide() override;

private:
    eCLOSE_TYPE m_eCloseType = CLOSE_TYPE_NONE;
};
