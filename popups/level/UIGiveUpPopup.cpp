#include "popups/level/UIGiveUpPopup.h"

bool UIGiveUpPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIGiveUpPopup::UITouchBegan(platform::Touch&) { return true; }

void UIGiveUpPopup::UITouchEnded(platform::Touch&) {}

void UIGiveUpPopup::RunShowAction() {
    runDefaultShow();
}

void UIGiveUpPopup::RunCloseAction() { runDefaultClose(); }

void UIGiveUpPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIGiveUpPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIGiveUpPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIGiveUpPopup::GetCollisionRect() { return m_rectCollision; }

void UIGiveUpPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIGiveUpPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIGiveUpPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIGiveUpPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIGiveUpPopup::onAfterHideAction() {}

platform::Action* UIGiveUpPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIGiveUpPopup::actionHide() { return makeDefaultHideAction(); }
