#include "popups/level/UILosePropellerGiveUpPopup.h"

bool UILosePropellerGiveUpPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UILosePropellerGiveUpPopup::UITouchBegan(platform::Touch&) { return true; }

void UILosePropellerGiveUpPopup::UITouchEnded(platform::Touch&) {}

void UILosePropellerGiveUpPopup::RunShowAction() {
    runDefaultShow();
}

void UILosePropellerGiveUpPopup::RunCloseAction() { runDefaultClose(); }

void UILosePropellerGiveUpPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UILosePropellerGiveUpPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UILosePropellerGiveUpPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UILosePropellerGiveUpPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UILosePropellerGiveUpPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UILosePropellerGiveUpPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UILosePropellerGiveUpPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UILosePropellerGiveUpPopup::onAfterHideAction() {}

platform::Action* UILosePropellerGiveUpPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UILosePropellerGiveUpPopup::actionHide() { return makeDefaultHideAction(); }
