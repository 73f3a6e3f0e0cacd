#include "popups/shop/UIDailyRewardPopup.h"

bool UIDailyRewardPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIDailyRewardPopup::UITouchBegan(platform::Touch&) { return true; }

void UIDailyRewardPopup::UITouchEnded(platform::Touch&) {}

void UIDailyRewardPopup::RunShowAction() {
    runDefaultShow();
}

void UIDailyRewardPopup::RunCloseAction() { runDefaultClose(); }

void UIDailyRewardPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIDailyRewardPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIDailyRewardPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIDailyRewardPopup::GetCollisionRect() { return m_rectCollision; }

void UIDailyRewardPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIDailyRewardPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIDailyRewardPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIDailyRewardPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIDailyRewardPopup::onAfterHideAction() {}

platform::Action* UIDailyRewardPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIDailyRewardPopup::actionHide() { return makeDefaultHideAction(); }
