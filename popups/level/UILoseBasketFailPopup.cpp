#include "popups/level/UILoseBasketFailPopup.h"

bool UILoseBasketFailPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UILoseBasketFailPopup::UITouchBegan(platform::Touch&) { return true; }

void UILoseBasketFailPopup::UITouchEnded(platform::Touch&) {}

void UILoseBasketFailPopup::RunShowAction() {
    runDefaultShow();
}

void UILoseBasketFailPopup::RunCloseAction() { runDefaultClose(); }

void UILoseBasketFailPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UILoseBasketFailPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UILoseBasketFailPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UILoseBasketFailPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UILoseBasketFailPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UILoseBasketFailPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UILoseBasketFailPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UILoseBasketFailPopup::onAfterHideAction() {}

platform::Action* UILoseBasketFailPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UILoseBasketFailPopup::actionHide() { return makeDefaultHideAction(); }
