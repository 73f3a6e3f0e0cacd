#include "popups/shop/UIBuyItemPopup.h"

bool UIBuyItemPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIBuyItemPopup::UITouchBegan(platform::Touch&) { return true; }

void UIBuyItemPopup::UITouchEnded(platform::Touch&) {}

void UIBuyItemPopup::RunShowAction() {
    runDefaultShow();
}

void UIBuyItemPopup::RunCloseAction() { runDefaultClose(); }

void UIBuyItemPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIBuyItemPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIBuyItemPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIBuyItemPopup::GetCollisionRect() { return m_rectCollision; }

void UIBuyItemPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIBuyItemPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIBuyItemPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIBuyItemPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIBuyItemPopup::onAfterHideAction() {}

platform::Action* UIBuyItemPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIBuyItemPopup::actionHide() { return makeDefaultHideAction(); }
