#include "tasks/UIAreaPopup.h"

bool UIAreaPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIAreaPopup::UITouchBegan(platform::Touch&) { return true; }

void UIAreaPopup::UITouchEnded(platform::Touch&) {}

void UIAreaPopup::RunShowAction() {
    runDefaultShow();
}

void UIAreaPopup::RunCloseAction() { runDefaultClose(); }

void UIAreaPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIAreaPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIAreaPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UIAreaPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIAreaPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UIAreaPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIAreaPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIAreaPopup::onAfterHideAction() {}

platform::Action* UIAreaPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIAreaPopup::actionHide() { return makeDefaultHideAction(); }
