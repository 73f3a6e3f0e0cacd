#pragma once
// The common shape of the popup classes: a board made from one sprite frame at the centre of the
// visible area, the usual show and hide tagged with the popup-action tag, touches swallowed and
// both closes running the usual hide.
//
// A popup passes its board frame and whether a tap outside its board may close it; a popup whose
// rectangle collision is off reports the base's empty collision rectangle. A popup with its own
// per-show work overrides the operation and calls this class's body.
#include "ui/UIBasePopup.h"

class UIStandardPopup : public UIBasePopup {
public:
    // The base initialisation, then the board, then the initial layout.
    bool init() override;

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

protected:
    // boardFrame: the sprite frame of the board (kept, not copied). rectCollision: false when a
    // tap outside never closes the popup.
    UIStandardPopup(const char* boardFrame, bool rectCollision);

private:
    const char* m_pBoardFrame;
    bool m_bRectCollision;
};
