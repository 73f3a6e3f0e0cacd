#include "tasks/UINewAreaPopup.h"

bool UINewAreaPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UINewAreaPopup::UITouchBegan(platform::Touch&) { return true; }

void UINewAreaPopup::UITouchEnded(platform::Touch&) {}

void UINewAreaPopup::RunShowAction() {
    runDefaultShow();
}

void UINewAreaPopup::RunCloseAction() { runDefaultClose(); }

void UINewAreaPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UINewAreaPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UINewAreaPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UINewAreaPopup::GetCollisionRect() { return m_rectCollision; }

void UINewAreaPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UINewAreaPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UINewAreaPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UINewAreaPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UINewAreaPopup::onAfterHideAction() {}

platform::Action* UINewAreaPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UINewAreaPopup::actionHide() { return makeDefaultHideAction(); }
