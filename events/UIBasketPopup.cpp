#include "events/UIBasketPopup.h"

bool UIBasketPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIBasketPopup::UITouchBegan(platform::Touch&) { return true; }

void UIBasketPopup::UITouchEnded(platform::Touch&) {}

void UIBasketPopup::RunShowAction() {
    runDefaultShow();
}

void UIBasketPopup::RunCloseAction() { runDefaultClose(); }

void UIBasketPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIBasketPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIBasketPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UIBasketPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIBasketPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UIBasketPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIBasketPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIBasketPopup::onAfterHideAction() {}

platform::Action* UIBasketPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIBasketPopup::actionHide() { return makeDefaultHideAction(); }
