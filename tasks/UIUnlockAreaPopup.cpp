#include "tasks/UIUnlockAreaPopup.h"

bool UIUnlockAreaPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIUnlockAreaPopup::UITouchBegan(platform::Touch&) { return true; }

void UIUnlockAreaPopup::UITouchEnded(platform::Touch&) {}

void UIUnlockAreaPopup::RunShowAction() {
    runDefaultShow();
}

void UIUnlockAreaPopup::RunCloseAction() { runDefaultClose(); }

void UIUnlockAreaPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIUnlockAreaPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIUnlockAreaPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIUnlockAreaPopup::GetCollisionRect() { return m_rectCollision; }

void UIUnlockAreaPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIUnlockAreaPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIUnlockAreaPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIUnlockAreaPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIUnlockAreaPopup::onAfterHideAction() {}

platform::Action* UIUnlockAreaPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIUnlockAreaPopup::actionHide() { return makeDefaultHideAction(); }
