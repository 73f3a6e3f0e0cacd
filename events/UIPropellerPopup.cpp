#include "events/UIPropellerPopup.h"

bool UIPropellerPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIPropellerPopup::UITouchBegan(platform::Touch&) { return true; }

void UIPropellerPopup::UITouchEnded(platform::Touch&) {}

void UIPropellerPopup::RunShowAction() {
    runDefaultShow();
}

void UIPropellerPopup::RunCloseAction() { runDefaultClose(); }

void UIPropellerPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIPropellerPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIPropellerPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UIPropellerPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIPropellerPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UIPropellerPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIPropellerPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIPropellerPopup::onAfterHideAction() {}

platform::Action* UIPropellerPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIPropellerPopup::actionHide() { return makeDefaultHideAction(); }
