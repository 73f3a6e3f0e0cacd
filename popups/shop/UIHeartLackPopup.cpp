#include "popups/shop/UIHeartLackPopup.h"

bool UIHeartLackPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIHeartLackPopup::UITouchBegan(platform::Touch&) { return true; }

void UIHeartLackPopup::UITouchEnded(platform::Touch&) {}

void UIHeartLackPopup::RunShowAction() {
    runDefaultShow();
}

void UIHeartLackPopup::RunCloseAction() { runDefaultClose(); }

void UIHeartLackPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIHeartLackPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIHeartLackPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIHeartLackPopup::GetCollisionRect() { return m_rectCollision; }

void UIHeartLackPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIHeartLackPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIHeartLackPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIHeartLackPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIHeartLackPopup::onAfterHideAction() {}

platform::Action* UIHeartLackPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIHeartLackPopup::actionHide() { return makeDefaultHideAction(); }
