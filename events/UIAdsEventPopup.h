#pragma once
// The daily rewarded videos event.
//
// Popup POPUP_ADS_EVENT of the popup manager, which makes it once and keeps it. A tap outside it never closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class UIAdsEventPopup : public UIBasePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_ADS_EVENT;
    static constexpr const char* kBoardFrame = "a_board.png";

    bool init() override;
    const char* typeName() const override { return "UIAdsEventPopup"; }

    bool UITouchBegan(platform::Touch& touch) override;
    void UITouchEnded(platform::Touch& touch) override;
    void RunShowAction() override;
    void RunCloseAction() override;
    void RunCloseActionOutSideRect() override;
    float GetTimeShowAction() override;
    float GetTimeCloseAction() override;
    void touchEvent(platform::Node* sender, platform::ui::TouchEventType type) override;
    bool setDefaultInfo() override;
    bool initBackGround() override;
    bool setInfoBeforeShowAction() override;
    void onAfterHideAction() override;
    platform::Action* actionShow() override;
    platform::Action* actionHide() override;

    // After a watched video: counts one more watched ad, fills the gauge, closes the popup and
    // runs its reward. The daily-ads event fills this in; until then it only logs.
    void GaugeAction();
};
