#include "events/UIMagicPassPopup.h"

bool UIMagicPassPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIMagicPassPopup::UITouchBegan(platform::Touch&) { return true; }

void UIMagicPassPopup::UITouchEnded(platform::Touch&) {}

void UIMagicPassPopup::RunShowAction() {
    runDefaultShow();
}

void UIMagicPassPopup::RunCloseAction() { runDefaultClose(); }

void UIMagicPassPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIMagicPassPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIMagicPassPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UIMagicPassPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIMagicPassPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UIMagicPassPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIMagicPassPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIMagicPassPopup::onAfterHideAction() {}

platform::Action* UIMagicPassPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIMagicPassPopup::actionHide() { return makeDefaultHideAction(); }
