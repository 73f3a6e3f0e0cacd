#include "popups/shop/UIBuyBoosterPopup.h"

bool UIBuyBoosterPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIBuyBoosterPopup::UITouchBegan(platform::Touch&) { return true; }

void UIBuyBoosterPopup::UITouchEnded(platform::Touch&) {}

void UIBuyBoosterPopup::RunShowAction() {
    runDefaultShow();
}

void UIBuyBoosterPopup::RunCloseAction() { runDefaultClose(); }

void UIBuyBoosterPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIBuyBoosterPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIBuyBoosterPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIBuyBoosterPopup::GetCollisionRect() { return m_rectCollision; }

void UIBuyBoosterPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIBuyBoosterPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIBuyBoosterPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIBuyBoosterPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIBuyBoosterPopup::onAfterHideAction() {}

platform::Action* UIBuyBoosterPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIBuyBoosterPopup::actionHide() { return makeDefaultHideAction(); }
