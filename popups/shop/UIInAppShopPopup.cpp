#include "popups/shop/UIInAppShopPopup.h"

bool UIInAppShopPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIInAppShopPopup::UITouchBegan(platform::Touch&) { return true; }

void UIInAppShopPopup::UITouchEnded(platform::Touch&) {}

void UIInAppShopPopup::RunShowAction() {
    runDefaultShow();
}

void UIInAppShopPopup::RunCloseAction() { runDefaultClose(); }

void UIInAppShopPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIInAppShopPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIInAppShopPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UIInAppShopPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIInAppShopPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UIInAppShopPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIInAppShopPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIInAppShopPopup::onAfterHideAction() {}

platform::Action* UIInAppShopPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIInAppShopPopup::actionHide() { return makeDefaultHideAction(); }
