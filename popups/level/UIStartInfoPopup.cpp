#include "popups/level/UIStartInfoPopup.h"

bool UIStartInfoPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIStartInfoPopup::UITouchBegan(platform::Touch&) { return true; }

void UIStartInfoPopup::UITouchEnded(platform::Touch&) {}

void UIStartInfoPopup::RunShowAction() {
    m_eCloseType = CLOSE_TYPE_NONE;
    runDefaultShow();
}

void UIStartInfoPopup::RunCloseAction() { runDefaultClose(); }

void UIStartInfoPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIStartInfoPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIStartInfoPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIStartInfoPopup::GetCollisionRect() { return m_rectCollision; }

void UIStartInfoPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIStartInfoPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIStartInfoPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIStartInfoPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIStartInfoPopup::onAfterHideAction() {}

platform::Action* UIStartInfoPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIStartInfoPopup::actionHide() { return makeDefaultHideAction(); }
