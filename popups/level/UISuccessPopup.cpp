#include "popups/level/UISuccessPopup.h"

bool UISuccessPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UISuccessPopup::UITouchBegan(platform::Touch&) { return true; }

void UISuccessPopup::UITouchEnded(platform::Touch&) {}

void UISuccessPopup::RunShowAction() {
    runDefaultShow();
}

void UISuccessPopup::RunCloseAction() { runDefaultClose(); }

void UISuccessPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UISuccessPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UISuccessPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UISuccessPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UISuccessPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UISuccessPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UISuccessPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UISuccessPopup::onAfterHideAction() {}

platform::Action* UISuccessPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UISuccessPopup::actionHide() { return makeDefaultHideAction(); }
