#include "events/UIPiggyBankPopup.h"

bool UIPiggyBankPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIPiggyBankPopup::UITouchBegan(platform::Touch&) { return true; }

void UIPiggyBankPopup::UITouchEnded(platform::Touch&) {}

void UIPiggyBankPopup::RunShowAction() {
    runDefaultShow();
}

void UIPiggyBankPopup::RunCloseAction() { runDefaultClose(); }

void UIPiggyBankPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIPiggyBankPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIPiggyBankPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UIPiggyBankPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIPiggyBankPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UIPiggyBankPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIPiggyBankPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIPiggyBankPopup::onAfterHideAction() {}

platform::Action* UIPiggyBankPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIPiggyBankPopup::actionHide() { return makeDefaultHideAction(); }
