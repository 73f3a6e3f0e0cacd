#include "popups/level/UIShuffleItemPopup.h"

bool UIShuffleItemPopup::init() {
    if (!UIBasePopup::init()) return false;
    if (!initBackGround()) return false;
    return setDefaultInfo();
}

bool UIShuffleItemPopup::UITouchBegan(platform::Touch&) { return true; }

void UIShuffleItemPopup::UITouchEnded(platform::Touch&) {}

void UIShuffleItemPopup::RunShowAction() {
    runDefaultShow();
}

void UIShuffleItemPopup::RunCloseAction() { runDefaultClose(); }

void UIShuffleItemPopup::RunCloseActionOutSideRect() { runDefaultClose(); }

float UIShuffleItemPopup::GetTimeShowAction() {
    platform::Action* show = actionShow();
    return show ? show->duration() : 0.f;
}

float UIShuffleItemPopup::GetTimeCloseAction() {
    platform::Action* hide = actionHide();
    return hide ? hide->duration() : 0.f;
}

platform::Rect UIShuffleItemPopup::GetCollisionRect() { return m_rectCollision; }

void UIShuffleItemPopup::touchEvent(platform::Node*, platform::ui::TouchEventType) {}

bool UIShuffleItemPopup::setDefaultInfo() {
    placeAtCentre();
    return true;
}

bool UIShuffleItemPopup::initBackGround() { return makeBoard(kBoardFrame); }

bool UIShuffleItemPopup::setInfoBeforeShowAction() {
    SetInfo();
    revealContents();
    return true;
}

void UIShuffleItemPopup::onAfterHideAction() {}

platform::Action* UIShuffleItemPopup::actionShow() { return makeDefaultShowAction(); }

platform::Action* UIShuffleItemPopup::actionHide() { return makeDefaultHideAction(); }
