#include "popups/level/UILoseBasketGiveUpPopup.h"

bool UILoseBasketGiveUpPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UILoseBasketGiveUpPopup::UITouchBegan(platform::Touch&) { return true; }

void UILoseBasketGiveUpPopup::UITouchEnded(platform::Touch&) {}

void UILoseBasketGiveUpPopup::RunShowAction() {
    runDefaultShow();
}

void UILoseBasketGiveUpPopup::RunCloseAction() { runDefaultClose(); }

void UILoseBasketGiveUpPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UILoseBasketGiveUpPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UILoseBasketGiveUpPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UILoseBasketGiveUpPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UILoseBasketGiveUpPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UILoseBasketGiveUpPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UILoseBasketGiveUpPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UILoseBasketGiveUpPopup::onAfterHideAction() {}

platform::Action* UILoseBasketGiveUpPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UILoseBasketGiveUpPopup::actionHide() { return makeDefaultHideAction(); }
