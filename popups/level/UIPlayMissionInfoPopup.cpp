#include "popups/level/UIPlayMissionInfoPopup.h"

bool UIPlayMissionInfoPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIPlayMissionInfoPopup::UITouchBegan(platform::Touch&) { return true; }

void UIPlayMissionInfoPopup::UITouchEnded(platform::Touch&) {}

void UIPlayMissionInfoPopup::RunShowAction() {
    runDefaultShow();
}

void UIPlayMissionInfoPopup::RunCloseAction() { runDefaultClose(); }

void UIPlayMissionInfoPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIPlayMissionInfoPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIPlayMissionInfoPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

void UIPlayMissionInfoPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIPlayMissionInfoPopup::setDefaultInfo() {
    placeAtCentre();
    // A tap outside never closes this popup.
    m_bEnableRectCollision = false;
    return true;
}

bool UIPlayMissionInfoPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIPlayMissionInfoPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIPlayMissionInfoPopup::onAfterHideAction() {}

platform::Action* UIPlayMissionInfoPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIPlayMissionInfoPopup::actionHide() { return makeDefaultHideAction(); }
