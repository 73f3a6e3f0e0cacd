#include "popups/shop/UINoAdsPopup.h"

bool UINoAdsPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UINoAdsPopup::UITouchBegan(platform::Touch&) { return true; }

void UINoAdsPopup::UITouchEnded(platform::Touch&) {}

void UINoAdsPopup::RunShowAction() {
    runDefaultShow();
}

void UINoAdsPopup::RunCloseAction() { runDefaultClose(); }

void UINoAdsPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UINoAdsPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UINoAdsPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UINoAdsPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UINoAdsPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UINoAdsPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UINoAdsPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UINoAdsPopup::onAfterHideAction() {}

platform::Action* UINoAdsPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UINoAdsPopup::actionHide() { return makeDefaultHideAction(); }
