#include "tasks/UITaskPopup.h"

bool UITaskPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UITaskPopup::UITouchBegan(platform::Touch&) { return true; }

void UITaskPopup::UITouchEnded(platform::Touch&) {}

void UITaskPopup::RunShowAction() {
    runDefaultShow();
}

void UITaskPopup::RunCloseAction() { runDefaultClose(); }

void UITaskPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UITaskPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UITaskPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UITaskPopup::GetCollisionRect() { return m_rectCollision; }

void UITaskPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UITaskPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UITaskPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UITaskPopup::setInfoBeforeShowAction() {
    // The task rows decide this per show once they exist; until then an outside tap closes.
    setCanOutSideCollison(true);
    SetInfo();
    revealContents();
    return true;
}

void UITaskPopup::onAfterHideAction() {}

platform::Action* UITaskPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UITaskPopup::actionHide() { return makeDefaultHideAction(); }
