#include "events/UIMagicPassBuyPopup.h"

bool UIMagicPassBuyPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIMagicPassBuyPopup::UITouchBegan(platform::Touch&) { return true; }

void UIMagicPassBuyPopup::UITouchEnded(platform::Touch&) {}

void UIMagicPassBuyPopup::RunShowAction() {
    runDefaultShow();
}

void UIMagicPassBuyPopup::RunCloseAction() { runDefaultClose(); }

void UIMagicPassBuyPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIMagicPassBuyPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIMagicPassBuyPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIMagicPassBuyPopup::GetCollisionRect() { return m_rectCollision; }

void UIMagicPassBuyPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIMagicPassBuyPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIMagicPassBuyPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIMagicPassBuyPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIMagicPassBuyPopup::onAfterHideAction() {}

platform::Action* UIMagicPassBuyPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIMagicPassBuyPopup::actionHide() { return makeDefaultHideAction(); }
