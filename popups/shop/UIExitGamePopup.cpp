#include "popups/shop/UIExitGamePopup.h"

bool UIExitGamePopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIExitGamePopup::UITouchBegan(platform::Touch&) { return true; }

void UIExitGamePopup::UITouchEnded(platform::Touch&) {}

void UIExitGamePopup::RunShowAction() {
    runDefaultShow();
}

void UIExitGamePopup::RunCloseAction() { runDefaultClose(); }

void UIExitGamePopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIExitGamePopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIExitGamePopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIExitGamePopup::GetCollisionRect() { return m_rectCollision; }

void UIExitGamePopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIExitGamePopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIExitGamePopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIExitGamePopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIExitGamePopup::onAfterHideAction() {}

platform::Action* UIExitGamePopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIExitGamePopup::actionHide() { return makeDefaultHideAction(); }
