#include "events/UICeilingPopup.h"

bool UICeilingPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UICeilingPopup::UITouchBegan(platform::Touch&) { return true; }

void UICeilingPopup::UITouchEnded(platform::Touch&) {}

void UICeilingPopup::RunShowAction() {
    runDefaultShow();
}

void UICeilingPopup::RunCloseAction() { runDefaultClose(); }

void UICeilingPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UICeilingPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UICeilingPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UICeilingPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UICeilingPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UICeilingPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UICeilingPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UICeilingPopup::onAfterHideAction() {}

platform::Action* UICeilingPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UICeilingPopup::actionHide() { return makeDefaultHideAction(); }
