#include "popups/level/UIFailPopup.h"

bool UIFailPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIFailPopup::UITouchBegan(platform::Touch&) { return true; }

void UIFailPopup::UITouchEnded(platform::Touch&) {}

void UIFailPopup::RunShowAction() {
    runDefaultShow();
}

void UIFailPopup::RunCloseAction() { runDefaultClose(); }

void UIFailPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIFailPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIFailPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UIFailPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIFailPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UIFailPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIFailPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIFailPopup::onAfterHideAction() {}

platform::Action* UIFailPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIFailPopup::actionHide() { return makeDefaultHideAction(); }
