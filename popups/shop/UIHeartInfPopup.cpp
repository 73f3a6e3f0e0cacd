#include "popups/shop/UIHeartInfPopup.h"

bool UIHeartInfPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIHeartInfPopup::UITouchBegan(platform::Touch&) { return true; }

void UIHeartInfPopup::UITouchEnded(platform::Touch&) {}

void UIHeartInfPopup::RunShowAction() {
    runDefaultShow();
}

void UIHeartInfPopup::RunCloseAction() { runDefaultClose(); }

void UIHeartInfPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIHeartInfPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIHeartInfPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIHeartInfPopup::GetCollisionRect() { return m_rectCollision; }

void UIHeartInfPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIHeartInfPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIHeartInfPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIHeartInfPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIHeartInfPopup::onAfterHideAction() {}

platform::Action* UIHeartInfPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIHeartInfPopup::actionHide() { return makeDefaultHideAction(); }
