#include "popups/level/UILosePropellerFailPopup.h"

bool UILosePropellerFailPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UILosePropellerFailPopup::UITouchBegan(platform::Touch&) { return true; }

void UILosePropellerFailPopup::UITouchEnded(platform::Touch&) {}

void UILosePropellerFailPopup::RunShowAction() {
    runDefaultShow();
}

void UILosePropellerFailPopup::RunCloseAction() { runDefaultClose(); }

void UILosePropellerFailPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UILosePropellerFailPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UILosePropellerFailPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UILosePropellerFailPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UILosePropellerFailPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UILosePropellerFailPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UILosePropellerFailPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UILosePropellerFailPopup::onAfterHideAction() {}

platform::Action* UILosePropellerFailPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UILosePropellerFailPopup::actionHide() { return makeDefaultHideAction(); }
