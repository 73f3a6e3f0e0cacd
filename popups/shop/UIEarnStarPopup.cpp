#include "popups/shop/UIEarnStarPopup.h"

bool UIEarnStarPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIEarnStarPopup::UITouchBegan(platform::Touch&) { return true; }

void UIEarnStarPopup::UITouchEnded(platform::Touch&) {}

void UIEarnStarPopup::RunShowAction() {
    runDefaultShow();
}

void UIEarnStarPopup::RunCloseAction() { runDefaultClose(); }

void UIEarnStarPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIEarnStarPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIEarnStarPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIEarnStarPopup::GetCollisionRect() { return m_rectCollision; }

void UIEarnStarPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIEarnStarPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIEarnStarPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIEarnStarPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIEarnStarPopup::onAfterHideAction() {}

platform::Action* UIEarnStarPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIEarnStarPopup::actionHide() { return makeDefaultHideAction(); }
