#include "popups/shop/UISpecialPackPopup.h"

bool UISpecialPackPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UISpecialPackPopup::UITouchBegan(platform::Touch&) { return true; }

void UISpecialPackPopup::UITouchEnded(platform::Touch&) {}

void UISpecialPackPopup::RunShowAction() {
    runDefaultShow();
}

void UISpecialPackPopup::RunCloseAction() { runDefaultClose(); }

void UISpecialPackPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UISpecialPackPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UISpecialPackPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UISpecialPackPopup::GetCollisionRect() { return m_rectCollision; }

void UISpecialPackPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UISpecialPackPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UISpecialPackPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UISpecialPackPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UISpecialPackPopup::onAfterHideAction() {}

platform::Action* UISpecialPackPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UISpecialPackPopup::actionHide() { return makeDefaultHideAction(); }
