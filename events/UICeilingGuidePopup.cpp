#include "events/UICeilingGuidePopup.h"

bool UICeilingGuidePopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UICeilingGuidePopup::UITouchBegan(platform::Touch&) { return true; }

void UICeilingGuidePopup::UITouchEnded(platform::Touch&) {}

void UICeilingGuidePopup::RunShowAction() {
    runDefaultShow();
}

void UICeilingGuidePopup::RunCloseAction() { runDefaultClose(); }

void UICeilingGuidePopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UICeilingGuidePopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UICeilingGuidePopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UICeilingGuidePopup::GetCollisionRect() { return m_rectCollision; }

void UICeilingGuidePopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UICeilingGuidePopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UICeilingGuidePopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UICeilingGuidePopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UICeilingGuidePopup::onAfterHideAction() {}

platform::Action* UICeilingGuidePopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UICeilingGuidePopup::actionHide() { return makeDefaultHideAction(); }
