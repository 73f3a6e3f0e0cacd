#pragma once
// The notice of a newly opened area.
//
// Popup POPUP_NEW_AREA of the popup manager, which makes it once and keeps it. A tap outside its board closes it.
// It has the layout every popup shares (the board at the centre of the visible area, the usual
// show and hide tagged with the popup-action tag); its contents and buttons come with its
// feature.
#include "ui/UIBasePopup.h"
#include "ui/UIManager.h"

class UINewAreaPopup : public UIBasePopup {
public:
    static constexpr ePOPUPTYPE kPopupType = POPUP_NEW_AREA;
    static constexpr const char* kBoardFrame = "a_board.png";

    bool init() override;
    const char* typeName() const override { return "UINewAreaPopup"; }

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
};
