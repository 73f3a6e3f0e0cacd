#include "events/UIMagicPassGuidePopup.h"

bool UIMagicPassGuidePopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIMagicPassGuidePopup::UITouchBegan(platform::Touch&) { return true; }

void UIMagicPassGuidePopup::UITouchEnded(platform::Touch&) {}

void UIMagicPassGuidePopup::RunShowAction() {
    runDefaultShow();
}

void UIMagicPassGuidePopup::RunCloseAction() { runDefaultClose(); }

void UIMagicPassGuidePopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIMagicPassGuidePopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIMagicPassGuidePopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIMagicPassGuidePopup::GetCollisionRect() { return m_rectCollision; }

void UIMagicPassGuidePopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIMagicPassGuidePopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIMagicPassGuidePopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIMagicPassGuidePopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIMagicPassGuidePopup::onAfterHideAction() {}

platform::Action* UIMagicPassGuidePopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIMagicPassGuidePopup::actionHide() { return makeDefaultHideAction(); }
