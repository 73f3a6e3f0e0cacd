#include "popups/shop/UIHeartFullPopup.h"

bool UIHeartFullPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIHeartFullPopup::UITouchBegan(platform::Touch&) { return true; }

void UIHeartFullPopup::UITouchEnded(platform::Touch&) {}

void UIHeartFullPopup::RunShowAction() {
    runDefaultShow();
}

void UIHeartFullPopup::RunCloseAction() { runDefaultClose(); }

void UIHeartFullPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIHeartFullPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIHeartFullPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIHeartFullPopup::GetCollisionRect() { return m_rectCollision; }

void UIHeartFullPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIHeartFullPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIHeartFullPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIHeartFullPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIHeartFullPopup::onAfterHideAction() {}

platform::Action* UIHeartFullPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIHeartFullPopup::actionHide() { return makeDefaultHideAction(); }
